#include "core/media/FFprobe.h"

#include "core/base/IniFile.h"
#include "core/media/AVFormatReader.h"
#include "core/media/FFmpegInfo.h"
#include "core/process/ConRun.h"

#include <QFileInfo>

#include <cmath>
#include <limits>

namespace {

const QString CRLF = QStringLiteral("\r\n");

// A key or value as ffprobe meant it. An escaped line break ends it: what follows is
// part of the same text, never a key or section of its own.
QString unescapedText(const QString &escaped)
{
    QString t = UnescapeFFprobeIni(escaped);
    for (qsizetype i = 0; i < t.size(); ++i) {
        if (t.at(i) == QLatin1Char('\r') || t.at(i) == QLatin1Char('\n')) {
            t.truncate(i);
            break;
        }
    }
    return t;
}

// ffprobe's INI text is parsed as it is escaped, so no escaped text can start a line;
// each pair is unescaped afterwards. Every pair stays, duplicates and keys that differ
// only in letter case included.
TIniFile loadEscapedIni(const QString &text)
{
    TIniFile ini;
    ini.loadFromText(text, TIniFile::DuplicateKeys::KeepAll);
    return ini;
}

// Keys are trimmed and empty keys skipped.
TFFKeyValueList sectionPairs(const TIniFile &ini, const QString &section)
{
    TFFKeyValueList out;
    for (const auto &[key, value] : ini.pairs(section)) {
        const QString k = unescapedText(key).trimmed();
        if (!k.isEmpty())
            out.append({k, unescapedText(value)});
    }
    return out;
}

// The value of the first key named key (letter case ignored), unescaped.
QString sectionValue(const TIniFile &ini, const QString &section, const QString &key)
{
    for (const TFFKeyValue &kv : sectionPairs(ini, section))
        if (kv.first.compare(key, Qt::CaseInsensitive) == 0)
            return kv.second;
    return {};
}

QString pairsText(const QString &heading, const TFFKeyValueList &list, const QString &sep)
{
    if (list.isEmpty())
        return {};
    QString s = sep + heading + CRLF;
    for (const TFFKeyValue &kv : list)
        s += sep + sep + kv.first + QLatin1Char('=') + kv.second + CRLF;
    return s;
}

} // namespace

int FFprobeSecondsToMs(const QString &text)
{
    QString t = text.trimmed();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double s = t.toDouble(&ok);
    if (!ok || !std::isfinite(s))
        return -1;
    const double ms = std::nearbyint(s * 1000.0);
    if (ms < double(std::numeric_limits<int>::min()) || ms > double(std::numeric_limits<int>::max()))
        return -1;
    return int(ms);
}

namespace {

// ffprobe reads every name after "-i" as the input; an absolute path can never be
// taken for a protocol prefix such as "http:".
QString toolPath(const QString &fileName)
{
    return QFileInfo(fileName).absoluteFilePath();
}

} // namespace

QString UnescapeFFprobeIni(const QString &s)
{
    // One pass from left to right: an escaped backslash is never read again as the start
    // of another escape ("C\:\\new" is "C:\new", not "C:" and a line break).
    QString r;
    r.reserve(s.size());
    const qsizetype n = s.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = s.at(i);
        if (c != QLatin1Char('\\') || i + 1 >= n) {
            r += c;
            continue;
        }
        switch (s.at(i + 1).unicode()) {
        case 'n':
        case 'r':
            r += CRLF;
            break;
        // ffprobe also escapes the INI characters "=", "#" and ";" (a title "Intro=One"
        // comes as "Intro\=One").
        case ':': case '\'': case '"': case '?': case '=': case '#': case ';': case '\\':
            r += s.at(i + 1);
            break;
        default:
            r += c; // not an escape: the backslash stays and the next character is read as usual
            continue;
        }
        ++i;
    }
    return r;
}

QStringList CleanFFprobeLines(const QStringList &lines)
{
    // One pass that keeps what is INI data: removing lines one by one from a large
    // report (thousands of chapters) would move the rest of the list each time.
    QStringList out;
    out.reserve(lines.size());
    for (const QString &s : lines) {
        if (s.isEmpty() || s.startsWith(QLatin1Char(' ')) || s.startsWith(QLatin1String("Input #"), Qt::CaseInsensitive))
            continue;
        const bool bracket = s.startsWith(QLatin1Char('['));
        if ((bracket && !s.endsWith(QLatin1Char(']'))) || (!bracket && !s.contains(QLatin1Char('='))))
            continue;
        out.append(s);
    }
    return out;
}

// ---------------------------------------------------------------------------

void TFFFormat::ClearAll()
{
    m_formatInfo.clear();
    m_formatTags.clear();
}

void TFFFormat::ParseIniString(const QString &s)
{
    ClearAll();
    const TIniFile ini = loadEscapedIni(s);
    m_formatInfo = sectionPairs(ini, QStringLiteral("format"));
    m_formatTags = sectionPairs(ini, QStringLiteral("format.tags"));
}

QString TFFFormat::AsText(const QString &sep) const
{
    return QStringLiteral("FORMAT") + CRLF + pairsText(QStringLiteral("FORMAT INFO"), m_formatInfo, sep)
        + pairsText(QStringLiteral("FORMAT TAGS"), m_formatTags, sep);
}

void TFFStream::ClearAll()
{
    m_streamInfo.clear();
    m_streamDisposition.clear();
    m_streamTags.clear();
    m_streamType = ffstUnknown;
}

QString TFFStream::AsText(const QString &sep) const
{
    return pairsText(QStringLiteral("STREAM INFO"), m_streamInfo, sep)
        + pairsText(QStringLiteral("STREAM DISPOSITION"), m_streamDisposition, sep)
        + pairsText(QStringLiteral("STREAM TAGS"), m_streamTags, sep);
}

TFFStream TFFStream::FromSection(const TIniFile &ini, const QString &section)
{
    TFFStream st;
    st.m_streamInfo = sectionPairs(ini, section);
    for (const auto &[k, v] : std::as_const(st.m_streamInfo)) {
        if (k.toLower() == QLatin1String("codec_type")) {
            const QString t = v.toLower();
            st.m_streamType = t == QLatin1String("audio")      ? ffstAudio
                            : t == QLatin1String("video")      ? ffstVideo
                            : t == QLatin1String("subtitle")   ? ffstSubtitle
                                                               : ffstUnknown;
        }
    }
    st.m_streamDisposition = sectionPairs(ini, section + QStringLiteral(".disposition"));
    st.m_streamTags = sectionPairs(ini, section + QStringLiteral(".tags"));
    return st;
}

void TFFChapter::ClearAll()
{
    m_chapterInfo.clear();
    m_chapterTags.clear();
}

QString TFFChapter::AsText(const QString &sep) const
{
    return pairsText(QStringLiteral("CHAPTER INFO"), m_chapterInfo, sep)
        + pairsText(QStringLiteral("CHAPTER TAGS"), m_chapterTags, sep);
}

TFFChapter TFFChapter::FromSection(const TIniFile &ini, const QString &section)
{
    TFFChapter ch;
    ch.m_chapterInfo = sectionPairs(ini, section);
    ch.m_chapterTags = sectionPairs(ini, section + QStringLiteral(".tags"));
    return ch;
}

template <class Item>
void TFFItems<Item>::ParseIniString(const QString &s)
{
    const TIniFile ini = loadEscapedIni(s);
    for (int n = 0; n < MaxFFprobeItems; ++n) {
        const QString section = QLatin1String(Item::SectionPrefix) + QString::number(n);
        if (!ini.sectionExists(section))
            break;
        m_items.append(Item::FromSection(ini, section));
    }
}

template <class Item>
QString TFFItems<Item>::AsText(const QString &sep) const
{
    QString s = QStringLiteral("%1 (%2) ").arg(QLatin1String(Item::ListTitle)).arg(m_items.size()) + CRLF;
    for (qsizetype i = 0; i < m_items.size(); ++i)
        s += sep + QStringLiteral("%1 %2").arg(QLatin1String(Item::ItemTitle)).arg(i + 1) + CRLF +
             m_items.at(i).AsText(sep + sep) + CRLF;
    return s;
}

template class TFFItems<TFFStream>;
template class TFFItems<TFFChapter>;

// ---------------------------------------------------------------------------

void TFFProbe::ClearAll()
{
    m_format.ClearAll();
    m_streams.ClearAll();
    m_chapters.ClearAll();
    m_fileName.clear();
}

QString TFFProbe::PrepareOutput(const QStringList &lines)
{
    return CleanFFprobeLines(lines).join(CRLF);
}

bool TFFProbe::ReadFile(const QString &ffprobeExe, const QString &fileName)
{
    ClearAll();
    m_fileName = fileName;
    if (fileName.isEmpty() || ffprobeExe.isEmpty() || !QFileInfo(fileName).isFile() || !QFileInfo::exists(ffprobeExe))
        return false;
    const QString input = toolPath(fileName);
    const auto run = [&](const char *show) {
        const QStringList args = {QStringLiteral("-pretty"), QStringLiteral("-hide_banner"), QString::fromLatin1(show),
                                  QStringLiteral("-print_format"), QStringLiteral("ini"), QStringLiteral("-i"), input};
        return PrepareOutput(DropNameLines(RunConsoleAppWait(ffprobeExe, args).Lines, input));
    };
    if (m_readFormatInfo)
        m_format.ParseIniString(run("-show_format"));
    if (m_readStreamsInfo)
        m_streams.ParseIniString(run("-show_streams"));
    if (m_readChapters)
        m_chapters.ParseIniString(run("-show_chapters"));
    return true;
}

QString TFFProbe::AsText(const QString &sep) const
{
    QString s = m_format.AsText(sep) + CRLF + m_streams.AsText(sep);
    if (!m_chapters.Items().isEmpty())
        s += CRLF + m_chapters.AsText(sep);
    return s;
}

// ---------------------------------------------------------------------------

void ParseChapters_FFprobe(const QString &iniText, TVideoFileInfo &info)
{
    info.Chapters.clear();

    const TIniFile ini = loadEscapedIni(iniText);
    // The first missing or unreadable chapter ends the list.
    for (int i = 0;; ++i) {
        const QString section = QStringLiteral("chapters.chapter.%1").arg(i);
        if (!ini.sectionExists(section))
            break;
        TMediaChapter c;
        c.IDStr = sectionValue(ini, section, QStringLiteral("id"));
        c.StartTimeStr = sectionValue(ini, section, QStringLiteral("start_time"));
        c.StartTimeMs = FFprobeSecondsToMs(c.StartTimeStr);
        c.EndTimeStr = sectionValue(ini, section, QStringLiteral("end_time"));
        c.EndTimeMs = FFprobeSecondsToMs(c.EndTimeStr);
        if (c.StartTimeMs < 0 || c.EndTimeMs < 0)
            break;
        c.DurationMs = c.EndTimeMs - c.StartTimeMs;
        c.Exists = true;
        const QString tags = section + QStringLiteral(".tags");
        if (ini.sectionExists(tags)) {
            c.Title = sectionValue(ini, tags, QStringLiteral("title"));
            if (c.Title.isEmpty())
                c.Title = QStringLiteral("Chapter %1").arg(i + 1);
        }
        info.Chapters.append(c);
    }
    info.ChapterCount = int(info.Chapters.size());
}

void GetChapters_FFprobe(const QString &fileName, const QString &ffprobeExe, TVideoFileInfo &info)
{
    // A FIFO or a device is never read: opening one can block for good.
    if (fileName.isEmpty() || ffprobeExe.isEmpty() || !QFileInfo(fileName).isFile() || !QFileInfo::exists(ffprobeExe))
        return;
    if (ToolMatchesLinkedLibraries(ffprobeExe))
        GetChapters_InProcess(fileName, info);
    else
        GetChapters_FFprobeTool(fileName, ffprobeExe, info);
}

void GetChapters_InProcess(const QString &fileName, TVideoFileInfo &info)
{
    if (fileName.isEmpty() || !QFileInfo(fileName).isFile())
        return;
    // What ffprobe gives for a file it cannot open, or that is not a regular file: no chapters.
    info.Chapters = ReadAVFormat(fileName, false, true).Chapters;
    info.ChapterCount = int(info.Chapters.size());
}

void GetChapters_FFprobeTool(const QString &fileName, const QString &ffprobeExe, TVideoFileInfo &info)
{
    if (fileName.isEmpty() || ffprobeExe.isEmpty() || !QFileInfo(fileName).isFile() || !QFileInfo::exists(ffprobeExe))
        return;
    const QString input = toolPath(fileName);
    const QStringList args = {QStringLiteral("-show_chapters"), QStringLiteral("-print_format"), QStringLiteral("ini"),
                              QStringLiteral("-i"), input};
    const TConsoleRunResult r = RunConsoleAppWait(ffprobeExe, args);
    ParseChapters_FFprobe(DropNameLines(r.Lines, input).join(CRLF), info);
}
