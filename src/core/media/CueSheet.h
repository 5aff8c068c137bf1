#pragma once

// Cue sheets: a .cue file (or the text of a FLAC's CUESHEET tag) that cuts one or more
// audio files into tracks. Each track runs from its INDEX 01 to the next track's INDEX 01
// in the same file, the last one to the end of its file.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

struct TCueTrack {
    int Number = -1;
    QString Title;
    QString Performer;
    QString SongWriter;
    qint64 Index00Ms = -1;
    qint64 Index01Ms = -1;
};

struct TCueFile {
    QString Name; // as the sheet writes it
    QString Type; // WAVE, MP3, AIFF ...
    QList<TCueTrack> Tracks;
};

struct TCueSheet {
    QString Title;
    QString Performer;
    QString SongWriter;
    QString Genre;  // REM GENRE
    QString Date;   // REM DATE
    QList<TCueFile> Files;

    int trackCount() const;
};

// One output a sheet asks for.
struct TCueEntry {
    QString FileName;     // the audio file (found under another extension if need be)
    qint64 StartMs = 0;
    qint64 EndMs = -1;    // -1: to the end of the file
    int TrackNo = -1;     // as numbered by the sheet
    int TrackTotal = 0;   // tracks in the whole sheet
    QString Title;        // the track's TITLE
    QString Performer;    // the track's PERFORMER, else the sheet's
    QString AlbumTitle;   // the sheet's TITLE
    QString AlbumPerformer;
    QString Genre;
    QString Date;
    QString Error;        // not empty: the track cannot be converted, and why
};

struct TCueTexts {
    QString FileMissing = QStringLiteral("The cue sheet names the file \"%s\", which does not exist.");
    QString NoStart = QStringLiteral("The cue sheet gives no start for track %s.");
    QString BadOrder = QStringLiteral("The cue sheet's track %s starts before the track before it.");
    QString NamesCueSheet = QStringLiteral("The cue sheet names \"%s\" as its audio file, but that is a cue sheet.");
};

// "mm:ss:ff" (75 frames a second; minutes may pass 99) in milliseconds. False when the
// text is no such time.
bool ParseCueTime(const QString &text, qint64 &ms);

// The sheet's text: by its byte-order mark, else as UTF-8 when it is valid UTF-8, else
// as Windows-1252 (the encoding of most sheets written on Windows).
QString DecodeCueSheetText(const QByteArray &bytes);

// Parses the text of a sheet; lines it does not know are passed over.
TCueSheet ParseCueSheet(const QString &text);

// Reads and parses a .cue file. False when it cannot be read or holds no track.
bool ReadCueSheet(const QString &cueFile, TCueSheet &sheet);

// The audio file a FILE line names, looked for beside the sheet: as written, else with
// the same base name and another audio extension (a sheet often names the .wav that
// became a .flac). Empty when there is none, and for a name that is a cue sheet (the
// sheet itself, say): no sheet is ever cut as audio.
QString ResolveCueFile(const QString &cueFolder, const QString &name);

// The tracks of a sheet read from cueFolder, in sheet order. Tracks whose file cannot be
// found, or whose times make no sense, carry an Error.
QList<TCueEntry> CueSheetEntries(const TCueSheet &sheet, const QString &cueFolder, const TCueTexts &texts = {});

// The tracks of a sheet embedded in mediaFile: every track is cut from mediaFile, whatever
// its FILE lines say.
QList<TCueEntry> EmbeddedCueSheetEntries(const TCueSheet &sheet, const QString &mediaFile,
                                         const TCueTexts &texts = {});

// The audio files the .cue sheets among files name (full paths, as resolved).
QStringList FilesNamedByCueSheets(const QStringList &files);

// A folder's listing without the audio files that a .cue sheet in it names, so adding
// the folder adds the sheet's tracks and not the whole file again.
QStringList DropFilesNamedByCueSheets(const QStringList &files);
