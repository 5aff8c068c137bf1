/*
 * Turns a file's tags into a TTagRecord from one of two sources: libavformat's key/value list
 * (TagsFromMediaTags) or the General section of a MediaInfo text report (TagsFromGeneralSection).
 * ReadFileTags tries libavformat first and falls back to MediaInfo only when that record is empty.
 * It prefers the saved report in the TVideoFileInfo and loads the library only when none was
 * saved. TagsForTrack then derives one track's record from an album record. ParseNumberPair fills
 * every track and disc number in both paths.
 */
#include "core/media/MediaTags.h"

#include "core/media/AVFormatReader.h"

#include <QFileInfo>
#include <QRegularExpression>

QString TTagRecord::Year() const
{
    // Takes the first run of exactly four digits, so "2019-05-01" gives "2019", while "12019"
    // gives an empty string because every four-digit run there touches another digit.
    static const QRegularExpression year(QStringLiteral("(?<!\\d)(\\d{4})(?!\\d)"));
    const QRegularExpressionMatch m = year.match(Date);
    return m.hasMatch() ? m.captured(1) : QString();
}

bool TTagRecord::isEmpty() const
{
    // Numbers below zero mean unset, so a record counts as empty only when every text is empty and
    // every number is negative.
    return Artist.isEmpty() && AlbumArtist.isEmpty() && Album.isEmpty() && Title.isEmpty() && Genre.isEmpty()
        && Composer.isEmpty() && Date.isEmpty() && Track < 0 && TrackTotal < 0 && Disc < 0 && DiscTotal < 0
        && Extra.isEmpty();
}

// Reads "n" or "n/t"; a part that is missing, unreadable or negative leaves its target as it was,
// so "/12" sets only total, to 12. Callers may pass the same variable twice, and then the part
// after the slash is written last.
void ParseNumberPair(const QString &text, int &number, int &total)
{
    const auto readNumber = [](const QString &t) {
        bool ok = false;
        const int n = t.trimmed().toInt(&ok);
        return ok && n >= 0 ? n : -1;
    };
    const qsizetype slash = text.indexOf(QLatin1Char('/'));
    if (slash < 0) {
        const int n = readNumber(text);
        if (n >= 0)
            number = n;
        return;
    }
    const int n = readNumber(text.left(slash));
    const int t = readNumber(text.mid(slash + 1));
    if (n >= 0)
        number = n;
    if (t >= 0)
        total = t;
}

TTagRecord TagsFromMediaTags(const QList<TMediaTag> &tags)
{
    // Where a key has several names: the Vorbis, APE and Matroska spellings libavformat
    // leaves as they are.
    const auto value = [&tags](std::initializer_list<const char *> keys) {
        // Keys are tried in list order, and for each key the first non-empty tag in file order
        // wins, compared without regard to case.
        for (const char *key : keys)
            for (const TMediaTag &t : tags)
                if (t.first.compare(QLatin1String(key), Qt::CaseInsensitive) == 0 && !t.second.isEmpty())
                    return t.second;
        return QString();
    };
    TTagRecord r;
    r.Title = value({"title"});
    r.Artist = value({"artist"});
    r.AlbumArtist = value({"album_artist", "albumartist", "album artist"});
    r.Album = value({"album"});
    r.Genre = value({"genre"});
    r.Composer = value({"composer"});
    r.Date = value({"date", "year"});
    ParseNumberPair(value({"track"}), r.Track, r.TrackTotal);
    // Runs after "track", so a separate total overrides one written as "3/12": with "tracktotal" =
    // "10", TrackTotal ends as 10.
    ParseNumberPair(value({"tracktotal", "totaltracks"}), r.TrackTotal, r.TrackTotal);
    ParseNumberPair(value({"disc"}), r.Disc, r.DiscTotal);
    ParseNumberPair(value({"disctotal", "totaldiscs"}), r.DiscTotal, r.DiscTotal);
    return r;
}

TTagRecord TagsFromGeneralSection(const TMediaInfoSection &general)
{
    TTagRecord r;
    QString trackName, title, movie, released;
    for (const auto &[key, value] : general) {
        if (value.isEmpty())
            continue;
        // A key that repeats overwrites the earlier value, so the last one in the section wins.
        if (key == QLatin1String("Performer"))
            r.Artist = value;
        else if (key == QLatin1String("Album/Performer"))
            r.AlbumArtist = value;
        else if (key == QLatin1String("Album"))
            r.Album = value;
        else if (key == QLatin1String("Track name"))
            trackName = value;
        else if (key == QLatin1String("Title"))
            title = value;
        else if (key == QLatin1String("Movie name"))
            movie = value;
        else if (key == QLatin1String("Genre"))
            r.Genre = value;
        else if (key == QLatin1String("Composer"))
            r.Composer = value;
        else if (key == QLatin1String("Recorded date"))
            r.Date = value;
        else if (key == QLatin1String("Released date") || key == QLatin1String("Original/Released date"))
            released = value;
        else if (key == QLatin1String("Track name/Position"))
            ParseNumberPair(value, r.Track, r.TrackTotal);
        else if (key == QLatin1String("Track name/Total"))
            ParseNumberPair(value, r.TrackTotal, r.TrackTotal);
        else if (key == QLatin1String("Part/Position") || key == QLatin1String("Part"))
            ParseNumberPair(value, r.Disc, r.DiscTotal);
        else if (key == QLatin1String("Part/Total"))
            ParseNumberPair(value, r.DiscTotal, r.DiscTotal);
    }
    // Music files call the song "Track name"; videos and others have a title or a movie name.
    r.Title = !trackName.isEmpty() ? trackName : !title.isEmpty() ? title : movie;
    // The recorded date comes first, and a release date only fills a gap.
    if (r.Date.isEmpty())
        r.Date = released;
    return r;
}

TTagRecord TagsFromFileInfo(const TVideoFileInfo &info)
{
    if (info.MediaInfoFull_Text.isEmpty())
        return {};
    // Only ParseTextReport is used on this object, to split the saved report text into sections.
    TMediaInfo report(QString(), QString(), false);
    report.ParseTextReport(info.MediaInfoFull_Text);
    if (report.TextGeneralList().isEmpty())
        return {};
    return TagsFromGeneralSection(report.TextGeneralList().constFirst());
}

TTagRecord ReadFileTags(const QString &file, const TVideoFileInfo &info, const QString &mediaInfoDll)
{
    TTagRecord tags;
    if (info.TagsRead) {
        tags = TagsFromMediaTags(info.Tags);
    } else {
        // A scratch record, so info itself is never changed here.
        TVideoFileInfo own;
        GetTags_InProcess(file, own);
        tags = TagsFromMediaTags(own.Tags);
    }
    if (!tags.isEmpty())
        return tags;
    // MediaInfo's report joins lines and quotes values: only for what libavformat missed.
    tags = TagsFromFileInfo(info);
    // The library is run only when no report was saved; a saved report that gave no tags is not
    // read again.
    if (tags.isEmpty() && info.MediaInfoFull_Text.isEmpty() && !mediaInfoDll.isEmpty() && QFileInfo(file).isFile()) {
        const TMediaInfo report(mediaInfoDll, file, false);
        if (report.Valid() && !report.TextGeneralList().isEmpty())
            tags = TagsFromGeneralSection(report.TextGeneralList().constFirst());
    }
    return tags;
}

TTagRecord TagsForTrack(const TTagRecord &album, const QString &albumTitle, int trackNo, int trackTotal,
                        const QString &title, const QString &performer)
{
    TTagRecord r = album;
    r.Title = title;
    // Title, track and total are always replaced, even when empty or negative; the album name is
    // replaced only when the given one is not blank.
    r.Track = trackNo;
    r.TrackTotal = trackTotal;
    if (!albumTitle.trimmed().isEmpty())
        r.Album = albumTitle;
    // A track by a guest keeps the album together under the album's artist.
    if (r.AlbumArtist.isEmpty() && !performer.trimmed().isEmpty() && !album.Artist.isEmpty()
        && performer != album.Artist)
        r.AlbumArtist = album.Artist;
    if (!performer.trimmed().isEmpty())
        r.Artist = performer;
    return r;
}
