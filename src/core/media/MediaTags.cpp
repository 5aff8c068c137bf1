#include "core/media/MediaTags.h"

#include <QRegularExpression>

QString TTagRecord::Year() const
{
    static const QRegularExpression year(QStringLiteral("(?<!\\d)(\\d{4})(?!\\d)"));
    const QRegularExpressionMatch m = year.match(Date);
    return m.hasMatch() ? m.captured(1) : QString();
}

bool TTagRecord::isEmpty() const
{
    return Artist.isEmpty() && AlbumArtist.isEmpty() && Album.isEmpty() && Title.isEmpty() && Genre.isEmpty()
        && Composer.isEmpty() && Date.isEmpty() && Track < 0 && TrackTotal < 0 && Disc < 0 && DiscTotal < 0
        && Extra.isEmpty();
}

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

TTagRecord TagsFromGeneralSection(const TMediaInfoSection &general)
{
    TTagRecord r;
    QString trackName, title, movie, released;
    for (const auto &[key, value] : general) {
        if (value.isEmpty())
            continue;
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
    if (r.Date.isEmpty())
        r.Date = released;
    return r;
}

TTagRecord TagsFromFileInfo(const TVideoFileInfo &info)
{
    if (info.MediaInfoFull_Text.isEmpty())
        return {};
    TMediaInfo report(QString(), QString(), false);
    report.ParseTextReport(info.MediaInfoFull_Text);
    if (report.TextGeneralList().isEmpty())
        return {};
    return TagsFromGeneralSection(report.TextGeneralList().constFirst());
}

TTagRecord TagsForTrack(const TTagRecord &album, const QString &albumTitle, int trackNo, int trackTotal,
                        const QString &title, const QString &performer)
{
    TTagRecord r = album;
    r.Title = title;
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
