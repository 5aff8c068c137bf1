#include "core/media/FFprobe.h"

#include "core/base/IniFile.h"
#include "core/process/ConRun.h"

#include <QFileInfo>

#include <cmath>
#include <limits>

namespace {

const QString CRLF = QStringLiteral("\r\n");

// Keys are trimmed and empty keys skipped; values stay as the INI engine gives them.
void appendSection(const TIniFile &ini, const QString &section, TFFKeyValueList &out)
{
    for (const QString &key : ini.keys(section)) {
        const QString k = key.trimmed();
        if (!k.isEmpty())
            out.append({k, ini.readString(section, k)});
    }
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

// Seconds with "." or "," as the decimal sign to milliseconds; -1 when unreadable.
int secondsTextToMs(const QString &text)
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

// ffprobe reads every name after "-i" as the input; an absolute path can never be
// taken for a protocol prefix such as "http:".
QString toolPath(const QString &fileName)
{
    return QFileInfo(fileName).absoluteFilePath();
}

} // namespace

QString UnescapeFFprobeIni(const QString &s)
{
    QString r = s;
    r.replace(QStringLiteral("\\:"), QStringLiteral(":"));
    r.replace(QStringLiteral("\\'"), QStringLiteral("'"));
    r.replace(QStringLiteral("\\\""), QStringLiteral("\""));
    r.replace(QStringLiteral("\\?"), QStringLiteral("?"));
    r.replace(QStringLiteral("\\n"), CRLF);
    r.replace(QStringLiteral("\\r"), CRLF);
    // ffprobe also escapes these INI characters in values (a title "Intro=One" comes as
    // "Intro\=One").
    r.replace(QStringLiteral("\\="), QStringLiteral("="));
    r.replace(QStringLiteral("\\#"), QStringLiteral("#"));
    r.replace(QStringLiteral("\\;"), QStringLiteral(";"));
    r.replace(QStringLiteral("\\\\"), QStringLiteral("\\"));
    return r;
}

QStringList CleanFFprobeLines(const QStringList &lines)
{
    QStringList l = lines;
    for (qsizetype i = l.size() - 1; i >= 0; --i) {
        const QString &s = l.at(i);
        if (s.isEmpty() || s.startsWith(QLatin1Char(' ')) || s.startsWith(QLatin1String("Input #"), Qt::CaseInsensitive))
            l.removeAt(i);
    }
    for (qsizetype i = l.size() - 1; i >= 0; --i) {
        const QString &s = l.at(i);
        const bool bracket = s.startsWith(QLatin1Char('['));
        if ((bracket && !s.endsWith(QLatin1Char(']'))) || (!bracket && !s.contains(QLatin1Char('='))))
            l.removeAt(i);
    }
    return l;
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
    TIniFile ini;
    ini.loadFromText(s);
    appendSection(ini, QStringLiteral("format"), m_formatInfo);
    appendSection(ini, QStringLiteral("format.tags"), m_formatTags);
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

void TFFStreams::ClearAll()
{
    m_items.clear();
}

void TFFStreams::ParseIniString(const QString &s)
{
    TIniFile ini;
    ini.loadFromText(s);
    for (int n = 0; n < MaxFFprobeItems; ++n) {
        const QString section = QStringLiteral("streams.stream.%1").arg(n);
        if (!ini.sectionExists(section))
            break;
        TFFStream st;
        for (const QString &key : ini.keys(section)) {
            const QString k = key.trimmed();
            if (k.isEmpty())
                continue;
            const QString v = ini.readString(section, k);
            st.m_streamInfo.append({k, v});
            if (k.toLower() == QLatin1String("codec_type")) {
                const QString t = v.toLower();
                st.m_streamType = t == QLatin1String("audio")      ? ffstAudio
                                : t == QLatin1String("video")      ? ffstVideo
                                : t == QLatin1String("subtitle")   ? ffstSubtitle
                                                                   : ffstUnknown;
            }
        }
        appendSection(ini, section + QStringLiteral(".disposition"), st.m_streamDisposition);
        appendSection(ini, section + QStringLiteral(".tags"), st.m_streamTags);
        m_items.append(st);
    }
}

QString TFFStreams::AsText(const QString &sep) const
{
    QString s = QStringLiteral("STREAMS (%1) ").arg(m_items.size()) + CRLF;
    for (qsizetype i = 0; i < m_items.size(); ++i)
        s += sep + QStringLiteral("STREAM %1").arg(i + 1) + CRLF + m_items.at(i).AsText(sep + sep) + CRLF;
    return s;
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

void TFFChapters::ClearAll()
{
    m_items.clear();
}

void TFFChapters::ParseIniString(const QString &s)
{
    TIniFile ini;
    ini.loadFromText(s);
    for (int n = 0; n < MaxFFprobeItems; ++n) {
        const QString section = QStringLiteral("chapters.chapter.%1").arg(n);
        if (!ini.sectionExists(section))
            break;
        TFFChapter ch;
        appendSection(ini, section, ch.m_chapterInfo);
        appendSection(ini, section + QStringLiteral(".tags"), ch.m_chapterTags);
        m_items.append(ch);
    }
}

QString TFFChapters::AsText(const QString &sep) const
{
    QString s = QStringLiteral("CHAPTERS (%1) ").arg(m_items.size()) + CRLF;
    for (qsizetype i = 0; i < m_items.size(); ++i)
        s += sep + QStringLiteral("CHAPTER %1").arg(i + 1) + CRLF + m_items.at(i).AsText(sep + sep) + CRLF;
    return s;
}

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
    return UnescapeFFprobeIni(CleanFFprobeLines(lines).join(CRLF));
}

bool TFFProbe::ReadFile(const QString &ffprobeExe, const QString &fileName)
{
    ClearAll();
    m_fileName = fileName;
    if (fileName.isEmpty() || ffprobeExe.isEmpty() || !QFileInfo::exists(fileName) || !QFileInfo::exists(ffprobeExe))
        return false;
    const QString input = toolPath(fileName);
    const auto run = [&](const char *show) {
        const QStringList args = {QStringLiteral("-pretty"), QStringLiteral("-hide_banner"), QString::fromLatin1(show),
                                  QStringLiteral("-print_format"), QStringLiteral("ini"), QStringLiteral("-i"), input};
        return PrepareOutput(RunConsoleAppWait(ffprobeExe, args).Lines);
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

    TIniFile ini;
    ini.loadFromText(UnescapeFFprobeIni(iniText));
    // The first missing or unreadable chapter ends the list.
    for (int i = 0; i < MaxChapters; ++i) {
        const QString section = QStringLiteral("chapters.chapter.%1").arg(i);
        if (!ini.sectionExists(section))
            break;
        TMediaChapter c;
        c.IDStr = ini.readString(section, QStringLiteral("id"));
        c.StartTimeStr = ini.readString(section, QStringLiteral("start_time"));
        c.StartTimeMs = secondsTextToMs(c.StartTimeStr);
        c.EndTimeStr = ini.readString(section, QStringLiteral("end_time"));
        c.EndTimeMs = secondsTextToMs(c.EndTimeStr);
        if (c.StartTimeMs < 0 || c.EndTimeMs < 0)
            break;
        c.DurationMs = c.EndTimeMs - c.StartTimeMs;
        c.Exists = true;
        const QString tags = section + QStringLiteral(".tags");
        if (ini.sectionExists(tags)) {
            c.Title = ini.readString(tags, QStringLiteral("title"));
            if (c.Title.isEmpty())
                c.Title = QStringLiteral("Chapter %1").arg(i + 1);
        }
        info.Chapters.append(c);
    }
    info.ChapterCount = int(info.Chapters.size());
}

void GetChapters_FFprobe(const QString &fileName, const QString &ffprobeExe, TVideoFileInfo &info)
{
    if (fileName.isEmpty() || ffprobeExe.isEmpty() || !QFileInfo::exists(fileName) || !QFileInfo::exists(ffprobeExe))
        return;
    const QStringList args = {QStringLiteral("-show_chapters"), QStringLiteral("-print_format"), QStringLiteral("ini"),
                              QStringLiteral("-i"), toolPath(fileName)};
    const TConsoleRunResult r = RunConsoleAppWait(ffprobeExe, args);
    ParseChapters_FFprobe(r.Lines.join(CRLF), info);
}
