/*
 * Turns a name pattern into a relative output path. The constructor splits the pattern at "/" into
 * parts and each part into literal and placeholder pieces, keeping the first unknown tag. expand
 * then fills each piece from TNameValues, makes each part one name with SafeNamePart, and joins
 * the non-empty parts with "/". The last part is the file name and gets a byte limit shortened by
 * reservedBytes, while folder parts get the full MaxNamePartBytes.
 */
#include "core/encoding/NamePattern.h"

#include "core/base/Procs.h"
#include "core/encoding/AudioParams.h"
#include "core/encoding/OutputFormats.h"
#include "core/encoding/OutputNaming.h"

#include <QRegularExpression>

#include <iterator>

namespace {

// Order must match placeholderNames: placeholderIndex returns an array position that valueOf reads
// as one of these values.
enum Placeholder {
    phFileName,
    phArtist,
    phAlbumArtist,
    phAlbum,
    phTitle,
    phTrack,
    phTrackTotal,
    phDisc,
    phYear,
    phGenre,
    phComposer,
    phChapterNo,
    phChapterTitle,
    phOutputFormat,
    phTimestamp,
};

const char *const placeholderNames[] = {"FileName", "Artist",   "AlbumArtist", "Album",     "Title",
                                        "Track",    "TrackTotal", "Disc",      "Year",      "Genre",
                                        "Composer", "ChapterNo", "ChapterTitle", "OutputFormat", "TIMESTAMP"};

// Case-insensitive, so "<artist>" finds phArtist; -1 marks an unknown name.
int placeholderIndex(const QString &name)
{
    for (int i = 0; i < int(std::size(placeholderNames)); ++i)
        if (name.compare(QLatin1String(placeholderNames[i]), Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// Negative gives empty text; 7 gives "07", 123 stays "123".
QString twoDigits(int n)
{
    return n < 0 ? QString() : QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

QString number(int n)
{
    return n < 0 ? QString() : QString::number(n);
}

QString valueOf(int placeholder, const TNameValues &v)
{
    const TTagRecord &t = v.Tags;
    switch (placeholder) {
    case phFileName: return v.FileName;
    case phArtist: return t.Artist;
    case phAlbumArtist: return t.AlbumArtist;
    case phAlbum: return t.Album;
    case phTitle: return t.Title;
    case phTrack: return twoDigits(t.Track);
    case phTrackTotal: return number(t.TrackTotal);
    case phDisc: return number(t.Disc);
    case phYear: return t.Year();
    case phGenre: return t.Genre;
    case phComposer: return t.Composer;
    case phChapterNo: return twoDigits(v.ChapterNo);
    case phChapterTitle: return v.ChapterTitle;
    case phOutputFormat: return GetAudioCodecIniName(v.OutputFormat, QString());
    case phTimestamp:
        // The same form as the prefix's and suffix's <TIMESTAMP>.
        return MakeTimestamp(QStringLiteral("-"), QStringLiteral(";"), QStringLiteral("_"), true, QStringLiteral("."),
                             v.Moment.isValid() ? v.Moment : QDateTime::currentDateTime());
    default: return {};
    }
}

bool isBlankOrDot(QChar c)
{
    return c == QLatin1Char('.') || c.isSpace();
}

// Nothing but separators and blanks: no name a person would recognise.
bool onlySeparators(const QString &name)
{
    for (const QChar c : name)
        if (c != QLatin1Char('-') && c != QLatin1Char('_') && c != QLatin1Char('.') && !c.isSpace())
            return false;
    return true;
}

// Leading dots go, so no part is ".", ".." or hidden; trailing blanks and dots go too: "..a. "
// gives "a", "..." gives "".
QString stripEnds(QString s)
{
    qsizetype start = 0;
    while (start < s.size() && s.at(start) == QLatin1Char('.'))
        ++start;
    qsizetype end = s.size();
    while (end > start && isBlankOrDot(s.at(end - 1)))
        --end;
    return s.mid(start, end - start);
}

} // namespace

// Counts UTF-8 length per code point instead of encoding prefixes: a surrogate pair counts 4 bytes
// and advances two QChars. "aé€" cut to 4 bytes: a (1) and é (2) make 3, € (3) would make 6, so
// "aé".
QString CutToUtf8Bytes(const QString &text, int maxBytes)
{
    if (maxBytes <= 0)
        return {};
    if (text.toUtf8().size() <= maxBytes)
        return text;
    int bytes = 0;
    qsizetype i = 0;
    while (i < text.size()) {
        const char32_t cp = text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()
                                ? QChar::surrogateToUcs4(text.at(i), text.at(i + 1))
                                : text.at(i).unicode();
        const int len = cp < 0x80 ? 1 : cp < 0x800 ? 2 : cp < 0x10000 ? 3 : 4;
        if (bytes + len > maxBytes)
            break;
        bytes += len;
        i += cp >= 0x10000 ? 2 : 1;
    }
    return text.left(i);
}

QString SafeNamePart(const QString &text, int maxBytes)
{
    QString s = ReplaceInvalidFileNameChars(text, QStringLiteral("_"), true);
    // A tag can hold line breaks of any kind (CR, LF, NEL, U+2028) and tabs, and a NUL
    // would end the path early at the system call.
    for (QChar &c : s) {
        const QChar::Category cat = c.category();
        if (cat == QChar::Other_Control || cat == QChar::Separator_Line || cat == QChar::Separator_Paragraph)
            c = QLatin1Char('_');
    }
    s = stripEnds(s);
    // Stripped again because the cut can end on a blank or dot: "ab. c" cut to 3 bytes is "ab.",
    // then "ab".
    return stripEnds(CutToUtf8Bytes(s, maxBytes));
}

TNamePattern::TNamePattern(const QString &pattern)
    : m_text(pattern)
{
    // A tag cannot hold "<", ">" or "/", so "<<Artist>" keeps its first "<" as literal text.
    static const QRegularExpression tag(QStringLiteral("<([^<>/]*)>"));
    const QStringList parts = pattern.split(QLatin1Char('/'));
    for (const QString &part : parts) {
        QList<Piece> pieces;
        qsizetype pos = 0;
        auto it = tag.globalMatch(part);
        while (it.hasNext()) {
            const QRegularExpressionMatch m = it.next();
            if (m.capturedStart() > pos)
                pieces.append({-1, part.mid(pos, m.capturedStart() - pos)});
            const int index = placeholderIndex(m.captured(1));
            // Only the first unknown tag is kept; it still gets a piece, but isValid turns false
            // and expand returns empty.
            if (index < 0 && m_unknown.isEmpty())
                m_unknown = m.captured(0);
            pieces.append({index, QString()});
            pos = m.capturedEnd();
        }
        if (pos < part.size())
            pieces.append({-1, part.mid(pos)});
        m_parts.append(pieces);
    }
}

QStringList TNamePattern::placeholders()
{
    QStringList list;
    for (const char *name : placeholderNames)
        list << QLatin1Char('<') + QLatin1String(name) + QLatin1Char('>');
    return list;
}

QStringList TNamePattern::suggestions()
{
    return {QStringLiteral("<Artist>/<Album>/<Track> - <Title>"),
            QStringLiteral("<AlbumArtist>/<Year> - <Album>/<Disc>-<Track> - <Title>"),
            QStringLiteral("<Artist> - <Title>"),
            QStringLiteral("<Genre>/<Artist>/<Album>/<Track> - <Title>")};
}

QString TNamePattern::errorText(const TNamePatternTexts &texts) const
{
    return isValid() ? QString() : ExpandMessage(texts.UnknownPlaceholder, {m_unknown});
}

QString TNamePattern::expand(const TNameValues &values, int reservedBytes) const
{
    if (!isValid())
        return {};
    QStringList out;
    // At least one byte: reservedBytes 10 leaves 245, 300 leaves 1.
    const int nameBytes = qMax(1, MaxNamePartBytes - qMax(0, reservedBytes));
    for (qsizetype p = 0; p < m_parts.size(); ++p) {
        const bool isName = p == m_parts.size() - 1;
        QString text;
        for (const Piece &piece : m_parts.at(p)) {
            const QString raw = piece.Placeholder < 0 ? piece.Literal : valueOf(piece.Placeholder, values);
            // Replaced piece by piece so that "/" in a value never makes a folder.
            text += ReplaceInvalidFileNameChars(raw, QStringLiteral("_"), true);
        }
        QString part = SafeNamePart(text, isName ? nameBytes : MaxNamePartBytes);
        // Tags that fill nothing can leave only separators: "<Track> - <Title>" with neither set
        // gives " - ", stripped to " -", so the input's base name is used, or "_" when that is
        // empty too.
        if (isName && onlySeparators(part)) {
            part = SafeNamePart(values.FileName, nameBytes);
            if (part.isEmpty())
                part = QStringLiteral("_");
        }
        // Empty folder parts are dropped, so "<Genre>/<Artist>/x" without a genre gives
        // "artist/x", and "a//b" gives "a/b".
        if (!part.isEmpty())
            out << part;
    }
    return out.join(QLatin1Char('/'));
}
