#pragma once

// The global tags of one input as a plain record: what names from tags and the tag
// writer need, filled from the tags libavformat read (values exactly as stored), else
// from a MediaInfo analysis.

#include "core/media/MediaInfo.h"
#include "core/media/MediaRecords.h"

#include <QMap>
#include <QString>

struct TTagRecord {
    QString Artist;
    QString AlbumArtist;
    QString Album;
    QString Title;
    QString Genre;
    QString Composer;
    QString Date;        // as tagged: "1980", "1980-07-25" ...
    int Track = -1;      // -1 when not given
    int TrackTotal = -1;
    int Disc = -1;
    int DiscTotal = -1;
    // Further fields written as they stand (REPLAYGAIN_TRACK_GAIN ...), upper-case keys.
    QMap<QString, QString> Extra;

    // The four digits of the year in Date, or empty.
    QString Year() const;
    bool isEmpty() const;
};

// Reads "3", "03" or "3/10" into number and, when given, total; -1 where nothing is read.
void ParseNumberPair(const QString &text, int &number, int &total);

// The record of a file's tags as libavformat names them ("title", "album_artist",
// "track" ...; letter case ignored, the first of equal keys wins). Values stay as they
// are, line breaks and tabs included.
TTagRecord TagsFromMediaTags(const QList<TMediaTag> &tags);

// The tags of a General section of MediaInfo's text report (its display names:
// "Performer", "Album/Performer", "Track name/Position", "Part" ...).
TTagRecord TagsFromGeneralSection(const TMediaInfoSection &general);

// The tags of the text report a MediaInfo analysis left in info; empty without one.
TTagRecord TagsFromFileInfo(const TVideoFileInfo &info);

// The tags of file for its outputs: those the analysis info read with libavformat, else
// read so now; MediaInfo's (from the report info holds, else from a run of the library
// mediaInfoDll) only when these give nothing.
TTagRecord ReadFileTags(const QString &file, const TVideoFileInfo &info, const QString &mediaInfoDll);

// Tags for one chapter or cue track cut from a source with the tags album: the title
// and track n/N of the piece; the album is albumTitle (the source's title or the sheet's
// TITLE), else the source's album; the artist the piece's performer, else the album's.
TTagRecord TagsForTrack(const TTagRecord &album, const QString &albumTitle, int trackNo, int trackTotal,
                        const QString &title, const QString &performer);
