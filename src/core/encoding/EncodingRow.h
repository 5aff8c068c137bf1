#pragma once

// What the builders need to know about one row of the file list.

#include <QString>

struct TEncodingRow {
    QString FullFileName;   // the input file; for a chapter row the file the chapter belongs to
    bool IsChapter = false;
    int ChapterNo = -1;     // from 1; a cue sheet's track number for its track rows
    QString ChapterTitle;
    int ChapterStartMs = -1;
    int ChapterEndMs = -1;  // -1 on a cue track row whose file's length was not known: to the end

    // A cue sheet's track (IsChapter is set as well).
    QString CueSheet;       // the .cue file, or the media file whose embedded sheet it is; empty otherwise
    int TrackTotal = 0;     // tracks in the sheet, or chapters of the file
    QString Performer;      // the track's performer, else the sheet's
    QString AlbumTitle;     // the sheet's title
    QString AlbumPerformer; // the sheet's performer

    QString SourceRoot;     // the added folder the row came from; empty when the file was named directly
    QString ErrorText;      // not empty: the row cannot be converted, and why
};
