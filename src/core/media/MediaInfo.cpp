/*
 * Loads the MediaInfo library once per path and calls its C functions through resolved pointers,
 * with TMediaInfoLib wrapping handles and wide strings. GetFileInfo_MediaInfo opens a file under
 * the shared options lock and copies named parameters of the general part and of each video and
 * audio stream into TVideoFileInfo, turning text into numbers with the MediaInfoText helpers.
 * TMediaInfo takes the lock alone, switches the process-wide options to read a text and a JSON
 * report, then restores brief text. Its text report is split into per-kind section lists that
 * AsHtml renders as tables.
 */
#include "core/media/MediaInfo.h"

#include "core/base/Procs.h"
#include "core/platform/Platform.h"

#include <QFileInfo>
#include <QHash>
#include <QJsonDocument>
#include <QLibrary>
#include <QMutex>
#include <QMutexLocker>
#include <QReadWriteLock>
#include <QRegularExpression>

#include <cmath>
#include <limits>
#include <string>
#include <utility>

namespace {

// The library's options are process-wide. Analyses read with the options the library is
// loaded with (brief text) and share the lock, so they run at once; a full report
// changes the options and holds the lock alone until it has put them back.
QReadWriteLock &optionsLock()
{
    // A function-local static: built on first use, thread-safely, and shared by every caller in
    // the process.
    static QReadWriteLock l;
    return l;
}

QString fromWide(const wchar_t *s)
{
    // A null result from the library reads as an empty string instead of being dereferenced.
    return s ? QString::fromWCharArray(s) : QString();
}

} // namespace

// ---------------------------------------------------------------------------

TMediaInfoLib *TMediaInfoLib::get(const QString &path)
{
    // An empty path yields null and is never recorded in the table.
    if (path.isEmpty())
        return nullptr;
    static QMutex mutex;
    static QHash<QString, TMediaInfoLib *> loaded; // kept until the program ends
    // The mutex spans both the lookup and the load, so two threads asking for the same path load
    // it once.
    QMutexLocker lock(&mutex);
    const auto it = loaded.constFind(path);
    if (it != loaded.constEnd())
        return *it;
    TMediaInfoLib *lib = new TMediaInfoLib;
    // A path that fails is stored as null, so later calls return null at once without loading
    // again, even after the file changes.
    if (!lib->load(path)) {
        delete lib;
        lib = nullptr;
    }
    loaded.insert(path, lib);
    return lib;
}

bool TMediaInfoLib::load(const QString &path)
{
    if (!QFileInfo(path).isFile())
        return false;
    auto *lib = new QLibrary(path);
    if (!lib->load()) {
        delete lib;
        return false;
    }
    // Each entry point is looked up by its exported name; an absent one resolves to null and fails
    // the check below.
    const auto sym = [lib](const char *name) { return lib->resolve(name); };
    m_new = reinterpret_cast<NewFn>(sym("MediaInfo_New"));
    m_delete = reinterpret_cast<DeleteFn>(sym("MediaInfo_Delete"));
    m_open = reinterpret_cast<OpenFn>(sym("MediaInfo_Open"));
    m_close = reinterpret_cast<CloseFn>(sym("MediaInfo_Close"));
    m_inform = reinterpret_cast<InformFn>(sym("MediaInfo_Inform"));
    m_getI = reinterpret_cast<GetIFn>(sym("MediaInfo_GetI"));
    m_get = reinterpret_cast<GetFn>(sym("MediaInfo_Get"));
    m_option = reinterpret_cast<OptionFn>(sym("MediaInfo_Option"));
    m_stateGet = reinterpret_cast<StateGetFn>(sym("MediaInfo_State_Get"));
    m_countGet = reinterpret_cast<CountGetFn>(sym("MediaInfo_Count_Get"));
    if (!m_new || !m_delete || !m_open || !m_close || !m_inform || !m_getI || !m_get || !m_option || !m_stateGet
        || !m_countGet) {
        // Not the library we need; unloading is unsafe once code may have run, so it stays.
        return false;
    }
    // The options every analysis reads with (a full report puts them back).
    m_option(nullptr, L"Complete", L"0");
    // Set with a null handle, these options hold for every handle of the library; brief text is
    // what GetFileInfo_MediaInfo's Inform call puts into MediaInfoFull_Text.
    m_option(nullptr, L"Output", L"Text");
    return true; // the QLibrary stays loaded for the life of the process
}

// Thin forwarders with no null checks; get only hands out objects whose load succeeded.
void *TMediaInfoLib::New() const { return m_new(); }
void TMediaInfoLib::Delete(void *h) const { m_delete(h); }

bool TMediaInfoLib::Open(void *h, const QString &fileName) const
{
    // The wide copy lives until the function returns, so the pointer passed below stays valid
    // through the call.
    const std::wstring w = fileName.toStdWString();
    // The library opens the file, and any file beside it, inside this call.
    const Platform::Utf8CtypeScope utf8;
    return m_open(h, w.c_str()) != 0;
}

void TMediaInfoLib::Close(void *h) const { m_close(h); }
QString TMediaInfoLib::Inform(void *h) const { return fromWide(m_inform(h, 0)); }

QString TMediaInfoLib::Get(void *h, int streamKind, int streamNumber, const QString &parameter) const
{
    // As in Open, the wide parameter name outlives the call that reads it, and the returned text
    // is copied into a QString at once by fromWide.
    const std::wstring p = parameter.toStdWString();
    return fromWide(m_get(h, streamKind, size_t(streamNumber), p.c_str(), 1 /* text */, 0 /* by name */));
}

QString TMediaInfoLib::Option(void *h, const QString &option, const QString &value) const
{
    const std::wstring o = option.toStdWString();
    const std::wstring v = value.toStdWString();
    return fromWide(m_option(h, o.c_str(), v.c_str()));
}

bool MediaInfoLibraryValid(const QString &path)
{
    // Checking loads the library through get, so a valid path stays loaded and a failing one is
    // remembered as failing.
    return TMediaInfoLib::get(path) != nullptr;
}

// ---------------------------------------------------------------------------

namespace MediaInfoText {

bool toInt64(const QString &s, qint64 &value)
{
    return StrToInt64Strict(s, value);
}

bool toInt(const QString &s, int &value)
{
    return StrToIntStrict(s, value);
}

bool toDouble(const QString &s, double &value)
{
    return StrToFloatStrict(s, value, true);
}

bool parseBitrate(const QString &s, int &bitsPerSecond)
{
    // Without a slash the whole text must read as one int.
    const qsizetype slash = s.indexOf(QLatin1Char('/'));
    if (slash < 0)
        return toInt(s, bitsPerSecond);
    // Two values ("128000 / 192000"): their average, from the whole-number parts.
    const auto wholePart = [](QString t) {
        // Each side is trimmed and cut at its decimal point, so "96000.7 / 128000" gives 96000 and
        // 128000 and an average of 112000.
        t = t.trimmed();
        const qsizetype dot = t.indexOf(QLatin1Char('.'));
        return dot >= 0 ? t.left(dot) : t;
    };
    qint64 a = 0, b = 0;
    if (!toInt64(wholePart(s.left(slash)), a) || !toInt64(wholePart(s.mid(slash + 1)), b))
        return false;
    // Integer division truncates: 128000 and 192001 average to 160000; a result outside int fails
    // and leaves bitsPerSecond unchanged.
    const qint64 avg = (a + b) / 2;
    if (avg < std::numeric_limits<int>::min() || avg > std::numeric_limits<int>::max())
        return false;
    bitsPerSecond = int(avg);
    return true;
}

int audioBitrateKbps(const QString &bitRate, const QString &mode, int current)
{
    // A rate that fails to parse or is not positive keeps the caller's current value.
    int br = 0;
    int kbps = current;
    if (parseBitrate(bitRate, br) && br > 0)
        kbps = br / 1000;
    // Then a negative result becomes 0, and an odd CBR rate rises by one: "191999" with "CBR"
    // gives 191, then 192; any other mode, even "cbr", keeps 191.
    if (kbps < 0)
        kbps = 0;
    // Constant rates are whole kilobits; an odd value comes from rounding down.
    if (mode == QLatin1String("CBR") && kbps % 2 != 0)
        kbps += 1;
    return kbps;
}

void parseStreamSizeText(const QString &s, QString &sizeStr, int &percent)
{
    QString t = s;
    const auto replaceFirst = [&t](const char *from, const char *to) {
        // Each unit is matched ignoring letter case, but only its first occurrence is replaced,
        // always by the fixed spelling.
        const qsizetype i = t.indexOf(QLatin1String(from), 0, Qt::CaseInsensitive);
        if (i >= 0)
            t.replace(i, qsizetype(qstrlen(from)), QLatin1String(to));
    };
    replaceFirst("MiB", "MB");
    replaceFirst("KiB", "KB");
    replaceFirst("GiB", "GB");
    const qsizetype open = t.indexOf(QLatin1Char('('));
    // Without a parenthesis the whole text is the size and percent keeps its value.
    if (open < 0) {
        sizeStr = t;
        return;
    }
    sizeStr = t.left(open).trimmed();
    QString rest = t.mid(open + 1);
    // Example: "12.3 MiB (45%)" gives the size "12.3 MB" and leaves "45%)", from which the first
    // "%)" is removed to read 45.
    const qsizetype close = rest.indexOf(QLatin1String("%)"));
    if (close >= 0)
        rest.remove(close, 2);
    int p = 0;
    // Percent changes only when the rest reads as an int.
    if (toInt(rest, p))
        percent = p;
}

} // namespace MediaInfoText

// ---------------------------------------------------------------------------

bool GetFileInfo_MediaInfo(const QString &fileName, const QString &mediaInfoDll, TVideoFileInfo &info)
{
    using namespace MediaInfoText;
    // Each early false leaves info untouched: a missing library, a name that is no regular file,
    // or an empty file.
    if (fileName.isEmpty() || mediaInfoDll.isEmpty() || !QFileInfo::exists(mediaInfoDll))
        return false;
    const QFileInfo fi(fileName);
    if (!fi.isFile() || fi.size() == 0)
        return false;
    TMediaInfoLib *lib = TMediaInfoLib::get(mediaInfoDll);
    if (!lib)
        return false;

    // The shared lock is held to the end of the function, through Close and Delete, so no full
    // report changes the options meanwhile.
    QReadLocker lock(&optionsLock());
    void *h = lib->New();
    if (!h)
        return false;
    // A handle that fails to open is still closed and deleted before returning false.
    if (!lib->Open(h, fileName)) {
        lib->Close(h);
        lib->Delete(h);
        return false;
    }
    // From here on info is written and the function returns true.
    info.MediaInfoFull_Text = lib->Inform(h);

    const auto get = [lib, h](int kind, int i, const char *param) {
        return lib->Get(h, kind, i, QString::fromLatin1(param));
    };
    // These setters leave the target as it was when the value is empty or not a number, so earlier
    // contents of info survive.
    const auto setInt = [&get](int kind, int i, const char *param, int &target) {
        int v = 0;
        if (toInt(get(kind, i, param), v))
            target = v;
    };
    const auto setInt64 = [&get](int kind, int i, const char *param, qint64 &target) {
        qint64 v = 0;
        if (toInt64(get(kind, i, param), v))
            target = v;
    };
    // The first parameter's value, or the second's when the first is empty.
    const auto getEither = [&get](int kind, int i, const char *param, const char *fallback) {
        const QString v = get(kind, i, param);
        return v.isEmpty() ? get(kind, i, fallback) : v;
    };
    // The count is read from stream 0 of a kind; a non-numeric answer means false.
    const auto streamCount = [&get](int kind, int &n) { return toInt(get(kind, 0, "StreamCount"), n); };
    // Each stream of a kind, up to its list's cap, with the element it fills and its index.
    const auto eachStream = [&streamCount](int kind, auto &list, int cap, auto fill) {
        int count = 0;
        // Streams past cap are not read even when the library reports more.
        if (streamCount(kind, count) && count > 0)
            for (int i = 0; i < qMin(count, cap); ++i)
                fill(ElementToFill(list, i), i);
    };

    // Counts add onto the value info already holds; starting from 0, one general part, one video
    // and two audio streams sum to 4, lowered below to 3.
    for (int k = TMediaInfoLib::General; k <= TMediaInfoLib::Menu; ++k) {
        int n = 0;
        if (!streamCount(k, n))
            continue;
        info.NumberOfDataStreams += n;
        if (k == TMediaInfoLib::Video)
            info.NumberOfVideoStreams = n;
        else if (k == TMediaInfoLib::Audio)
            info.NumberOfAudioStreams = n;
    }
    if (info.NumberOfDataStreams != 0)
        --info.NumberOfDataStreams; // the general part is not a stream
    int menus = 0;
    info.MenuExists = streamCount(TMediaInfoLib::Menu, menus) && menus > 0;

    int n = 0;
    if (streamCount(TMediaInfoLib::General, n) && n > 0) {
        info.Format = get(0, 0, "Format");
        info.FormatInfo = get(0, 0, "Format/Info");
        int br = 0;
        // Bits per second become whole kilobits by truncation, so 1411200 gives 1411.
        if (toInt(get(0, 0, "OverallBitRate"), br))
            info.OverallBitrate = br / 1000;
        info.EncodedApplication = getEither(0, 0, "Encoded_Application", "Encoded_Library");
    }

    // Video streams are read before audio ones, so info.Duration below is only what info held on
    // entry; the audio fallback comes later.
    eachStream(TMediaInfoLib::Video, info.VideoStreams, MaxVideoStreams, [&](TVideoStreamInfo &v, int i) {
        const int k = TMediaInfoLib::Video;
        const QString f = get(k, i, "Format");
        const QString ver = get(k, i, "Format_Version");
        v.CodecID = getEither(k, i, "CodecID/Hint", "CodecID");
        // Format and version join as "Format - Version"; an empty version leaves the format alone.
        v.Codec = ver.isEmpty() ? f : f + QStringLiteral(" - ") + ver;
        v.Profile = get(k, i, "Format_Profile");
        int br = 0;
        if (toInt(get(k, i, "BitRate"), br))
            v.Bitrate = br / 1000;
        if (v.Bitrate < 0)
            v.Bitrate = 0;
        setInt(k, i, "Width", v.Width);
        setInt(k, i, "Height", v.Height);
        double d = 0;
        if (toDouble(get(k, i, "DisplayAspectRatio"), d))
            v.DAR = d;
        v.DARStr = get(k, i, "DisplayAspectRatio/String");
        if (toDouble(get(k, i, "FrameRate"), d))
            v.FPS = d;
        qint64 frames = 0;
        // A negative count with a known duration is replaced by duration in seconds times FPS,
        // rounded: 120000 ms at 25 fps gives 3000 frames.
        if (toInt64(get(k, i, "FrameCount"), frames)) {
            if (frames < 0 && info.Duration > 0)
                frames = qint64(std::nearbyint(info.Duration / 1000.0 * v.FPS));
            v.Frames = frames;
        }
        // A computed estimate first: 5000 kbps at 1920x1080 and 25 fps gives 5000000 / 51840000,
        // about 0.0965; the library's own value replaces it when it parses.
        if (v.Bitrate > 0 && v.Width > 0 && v.Height > 0 && v.FPS > 0)
            v.BitsPerPixel = double(v.Bitrate) * 1000.0 / (double(v.Width) * v.Height * v.FPS);
        if (toDouble(get(k, i, "Bits-(Pixel*Frame)"), d))
            v.BitsPerPixel = d;
        v.ScanType = get(k, i, "ScanType/String");
        setInt64(k, i, "StreamSize", v.StreamSize);
        parseStreamSizeText(get(k, i, "StreamSize/String"), v.StreamSizeStr, v.StreamSizeInPercent);
        v.EncodedLibrary = getEither(k, i, "Encoded_Application", "Encoded_Library/String");
    });

    eachStream(TMediaInfoLib::Audio, info.AudioStreams, MaxAudioStreams, [&](TAudioStreamInfo &a, int i) {
        const int k = TMediaInfoLib::Audio;
        const QString f = get(k, i, "Format");
        const QString ver = get(k, i, "Format_Version");
        // A hint that is empty or a bare number gives way to CodecID/Info, and a hint equal to the
        // format is dropped, so the codec reads like "MPEG Audio - Version 1 (MP3)" or just the
        // format.
        QString hint = get(k, i, "CodecID/Hint");
        int dummy = 0;
        if (toInt(hint, dummy) || hint.isEmpty())
            hint = get(k, i, "CodecID/Info");
        a.CodecID = get(k, i, "CodecID");
        if (f == hint)
            hint.clear();
        a.Codec = f;
        if (!ver.isEmpty())
            a.Codec += QStringLiteral(" - ") + ver;
        if (!hint.isEmpty())
            a.Codec += QStringLiteral(" (") + hint + QLatin1Char(')');

        a.DurationMs = 0;
        // Some containers give the duration with decimals ("2023.000000").
        double dur = 0;
        // The duration is rounded to whole milliseconds and used only when it fits in an int;
        // otherwise DurationMs stays 0.
        if (toDouble(get(k, i, "Duration"), dur) && std::fabs(dur) < double(std::numeric_limits<int>::max())) {
            const int d = int(std::nearbyint(dur));
            // The first audio stream with a duration supplies the file's duration when info has no
            // positive one yet; later streams do not change it.
            if (!(info.Duration > 0)) {
                info.Duration = d;
                info.DurationStr = MsToTimeStr(d, true);
            }
            a.DurationMs = d;
        }
        a.Profile = get(k, i, "Format_Profile");
        a.BitrateMode = get(k, i, "BitRate_Mode");
        a.Bitrate = audioBitrateKbps(get(k, i, "BitRate"), a.BitrateMode, a.Bitrate);
        setInt(k, i, "Channel(s)_Original", a.Channels);
        // The plain channel count is asked for only when the original count left Channels at 0.
        if (a.Channels == 0)
            setInt(k, i, "Channel(s)", a.Channels);
        a.ChannelsStr = get(k, i, "Channel(s)/String");
        setInt(k, i, "SamplingRate", a.SamplingRate);
        setInt(k, i, "BitDepth", a.BitsPerSample);
        setInt64(k, i, "SamplingCount", a.Frames);
        setInt(k, i, "Video_Delay", a.VideoDelay);
        a.Language = get(k, i, "Language/String");
        setInt64(k, i, "StreamSize", a.StreamSize);
        parseStreamSizeText(get(k, i, "StreamSize/String"), a.StreamSizeStr, a.StreamSizeInPercent);
        a.EncodedLibrary = getEither(k, i, "Encoded_Library", "Encoded_Library/String");
        a.EncodedLibrary.remove(QChar(0x015E));
    });

    // With a lone audio stream as the only stream, its rate is raised to the overall rate when
    // that is at least as high: 127 kbps audio in a 128 kbps file becomes 128.
    if (info.NumberOfAudioStreams == 1 && info.NumberOfDataStreams == 1
        && info.OverallBitrate >= ElementOrEmpty(info.AudioStreams, 0).Bitrate)
        ElementToFill(info.AudioStreams, 0).Bitrate = info.OverallBitrate;

    // The handle is released before the read lock falls at return.
    lib->Close(h);
    lib->Delete(h);
    return true;
}

// ---------------------------------------------------------------------------

TMediaInfo::TMediaInfo(const QString &dll, const QString &mediaFile, bool readCompleteInfo)
    : m_dll(dll)
    , m_mediaFile(mediaFile)
    , m_readCompleteInfo(readCompleteInfo)
{
    // Any early return skips both reports and the parsing, so the section lists stay as
    // constructed and m_valid is not set here.
    if (dll.isEmpty() || mediaFile.isEmpty() || !QFileInfo::exists(dll))
        return;
    const QFileInfo fi(mediaFile);
    if (!fi.isFile() || fi.size() <= 0)
        return;
    TMediaInfoLib *lib = TMediaInfoLib::get(dll);
    if (!lib)
        return;
    {
        // The write lock waits for running analyses and keeps new ones out until both options are
        // back to brief text.
        QWriteLocker lock(&optionsLock());
        void *h = lib->New();
        if (!h)
            return;
        if (!lib->Open(h, mediaFile)) {
            lib->Close(h);
            lib->Delete(h);
            return;
        }
        // Options change only after Open, and both reports come from the same open handle, one per
        // output setting.
        lib->Option(nullptr, QStringLiteral("Complete"), readCompleteInfo ? QStringLiteral("1") : QStringLiteral("0"));
        lib->Option(nullptr, QStringLiteral("Output"), QStringLiteral("Text"));
        m_fullTextReport = lib->Inform(h).trimmed();
        lib->Option(nullptr, QStringLiteral("Output"), QStringLiteral("JSON"));
        m_fullJsonReport = lib->Inform(h).trimmed();
        // Restoring Complete 0 and Text before unlocking matters: otherwise later analyses would
        // get JSON or complete text in MediaInfoFull_Text.
        lib->Option(nullptr, QStringLiteral("Output"), QStringLiteral("Text"));
        lib->Option(nullptr, QStringLiteral("Complete"), QStringLiteral("0"));
        // m_valid is set only once both reports have been read.
        m_valid = true;
        lib->Close(h);
        lib->Delete(h);
    }
    // Formatting and parsing touch no library state and run after the lock is released.
    m_fullJsonReport = FormatJson(m_fullJsonReport);
    ParseTextReport(m_fullTextReport);
}

QString TMediaInfo::FormatJson(const QString &json)
{
    QJsonParseError err;
    const QJsonDocument doc = QJsonDocument::fromJson(json.toUtf8(), &err);
    // Text that is not a JSON document, an empty report included, comes back unchanged.
    if (err.error != QJsonParseError::NoError || doc.isNull())
        return json;
    return QString::fromUtf8(doc.toJson(QJsonDocument::Indented)).trimmed();
}

void TMediaInfo::ParseTextReport(const QString &report)
{
    // Each kind's heading in the report, and the list its sections go to.
    static const std::pair<const char *, TMediaInfoSectionList TMediaInfo::*> kLists[] = {
        {"GENERAL", &TMediaInfo::m_textGeneralList}, {"VIDEO", &TMediaInfo::m_textVideoList},
        {"AUDIO", &TMediaInfo::m_textAudioList},     {"TEXT", &TMediaInfo::m_textTextList},
        {"MENU", &TMediaInfo::m_textMenuList},       {"IMAGE", &TMediaInfo::m_textImageList},
        {"OTHER", &TMediaInfo::m_textOtherList}};
    // All seven lists are emptied first, so parsing again replaces rather than appends.
    for (const auto &[heading, member] : kLists)
        (this->*member).clear();

    TMediaInfoSectionList *list = nullptr;
    TMediaInfoSection section;
    bool haveSection = false;
    const QStringList lines = report.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
    for (const QString &raw : lines) {
        const QString l = raw.trimmed();
        // A blank line closes the current section; it lands in a list only when its heading was
        // recognised.
        if (l.isEmpty()) {
            if (list && haveSection)
                list->append(section);
            list = nullptr;
            haveSection = false;
            section.clear();
            continue;
        }
        // A line without a colon is a heading: "Audio #2" is cut at "#" and read as AUDIO, which
        // selects the audio list.
        if (!l.contains(QLatin1Char(':'))) {
            QString heading = l;
            const qsizetype hash = heading.indexOf(QLatin1Char('#'));
            if (hash >= 0)
                heading = heading.left(hash);
            heading = heading.toUpper().trimmed();
            // An unknown heading after a blank line leaves list null, so that section's pairs are
            // skipped.
            for (const auto &[name, member] : kLists)
                if (heading == QLatin1String(name))
                    list = &(this->*member);
            section.clear();
            haveSection = true;
            continue;
        }
        if (list && haveSection) {
            // The report pads names and puts ": " after them; menu entries have times
            // with colons as their names, so the first ": " separates, not the first ":".
            qsizetype sep = l.indexOf(QLatin1String(": "));
            qsizetype skip = 2;
            if (sep < 0) {
                sep = l.indexOf(QLatin1Char(':'));
                skip = 1;
            }
            // Example: "Format   : AVC" gives Format and AVC; "00:00:05.000 : Chapter 2" keeps the
            // time whole as the key, since its own colons are followed by digits; "Width:1920"
            // falls back to the first colon.
            section.append({l.left(sep).trimmed(), l.mid(sep + skip).trimmed()});
        }
    }
    // A report that does not end in a blank line, such as the trimmed one the constructor passes,
    // has its last section appended here.
    if (list && haveSection)
        list->append(section);
}

namespace {

QString htmlEscape(QString s)
{
    // The ampersand goes first, so the entities added next are not escaped again: "<&" becomes
    // "&lt;&amp;", not "&amp;lt;&amp;".
    s.replace(QLatin1Char('&'), QStringLiteral("&amp;"));
    s.replace(QLatin1Char('<'), QStringLiteral("&lt;"));
    s.replace(QLatin1Char('>'), QStringLiteral("&gt;"));
    return s;
}

void sectionTable(QStringList &out, const QString &title, const QString &style, const TMediaInfoSection &pairs)
{
    if (!title.isEmpty())
        out << QStringLiteral("<div style=\"font-weight: bold; margin-top: 12px; margin-bottom: 0px;\">") + title
                + QStringLiteral("</div>");
    out << QStringLiteral("<table>") << QStringLiteral("<th>Param</th><th>Value</th>");
    const QString paramCell = style.isEmpty() ? QStringLiteral("  <td class=\"tdParam\"><nobr>")
                                              : QStringLiteral("  <td class=\"tdParam\" style=\"") + style
                                                    + QStringLiteral("\"><nobr>");
    for (const auto &kv : pairs) {
        out << QStringLiteral("<tr>") << paramCell + htmlEscape(kv.first) + QStringLiteral("</nobr></td>")
            << QStringLiteral("  <td class=\"tdValue\">") + htmlEscape(kv.second) + QStringLiteral("</td>")
            << QStringLiteral("</tr>");
    }
    out << QStringLiteral("</table>");
}

} // namespace

QString TMediaInfo::AsHtml(bool dark) const
{
    QStringList h;
    h << QStringLiteral("<html>") << QString() << QStringLiteral("<head>")
      << QStringLiteral("<META http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\" />") << QString()
      << QStringLiteral("<style>");
    // Light and dark differ only in colours; sizes and fonts are the same.
    if (dark)
        h << QStringLiteral("  body {font-family: Verdana; font-size: 9pt; color: #DBDBDB; background-color: #3C3C3C;}");
    else
        h << QStringLiteral("  body {font-family: Verdana; font-size: 9pt; color: black; background-color: #f0f0f0;}");
    h << QStringLiteral("  h1 {font-family: Verdana; font-size: 13pt; font-weight: bold; margin: 10px 0px 8px 0px;}")
      << QStringLiteral("  h2 {font-family: Verdana; font-size: 10pt; font-weight: bold; margin: 10px 0px 6px 0px;}")
      << QStringLiteral("  h3 {font-family: Verdana; font-size: 9pt; font-weight: bold; margin: 10px 0px 3px 0px;}")
      << QStringLiteral("  table {border-collapse: collapse; margin-top: 4px;}");
    h << (dark ? QStringLiteral("  table, th, td {border: 1px solid #202020;}")
               : QStringLiteral("  table, th, td {border: 1px solid #c0c0c0;}"));
    h << (dark ? QStringLiteral("  th {font-family: Verdana; font-size: 8pt; font-weight: bold; padding: 3px; background-color: #484848;}")
               : QStringLiteral("  th {font-family: Verdana; font-size: 8pt; font-weight: bold; padding: 3px; background-color: #e2e2e2;}"));
    h << QStringLiteral("  td {padding: 2px 4px 2px 4px; background-color: white; font-size: 9pt;}")
      << QStringLiteral("  .tdParam {padding: 2px 4px 2px 4px; background-color: white; font-size: 9pt; font-family: Verdana; min-width: 120px;}");
    h << (dark ? QStringLiteral("  .tdValue {padding: 2px 4px 2px 4px; background-color: #585858; font-size: 10pt; font-family: Consolas;}")
               : QStringLiteral("  .tdValue {padding: 2px 4px 2px 4px; background-color: #fdfdfd; font-size: 10pt; font-family: Consolas;}"));
    h << QStringLiteral("</style>") << QString() << QStringLiteral("</head>") << QString() << QStringLiteral("<body>");

    const QString bg = QStringLiteral("background-color: ");
    // Only the first general section is shown, under a plain title.
    if (!m_textGeneralList.isEmpty())
        sectionTable(h, QStringLiteral("General"), bg + (dark ? QStringLiteral("#4d4931") : QStringLiteral("#FCFCE0")),
                     m_textGeneralList.first());

    struct Kind {
        const TMediaInfoSectionList *list;
        const char *title;
        const char *light;
        const char *dark;
    };
    const Kind kinds[] = {
        {&m_textVideoList, "Video", "#FAE4E4", "#593737"}, {&m_textAudioList, "Audio", "#DFF2E7", "#2f4a36"},
        {&m_textTextList, "Text", "#EFE2EF", "#452B4A"},   {&m_textMenuList, "Menu", "#D1E2F8", "#2C3749"},
        {&m_textImageList, "Image", "#DDFDFF", "#25829c"}, {&m_textOtherList, "Other", "#EFEFEF", "#3C3C3C"},
    };
    // Kinds without sections are skipped; each other kind starts after a rule and numbers its
    // sections, as "Audio 2 / 3".
    for (const Kind &k : kinds) {
        const qsizetype n = k.list->size();
        if (n == 0)
            continue;
        h << QStringLiteral("<hr>");
        for (qsizetype i = 0; i < n; ++i)
            sectionTable(h, QStringLiteral("%1 %2 / %3").arg(QString::fromLatin1(k.title)).arg(i + 1).arg(n),
                         bg + QString::fromLatin1(dark ? k.dark : k.light), k.list->at(i));
    }
    h << QStringLiteral("</body>") << QStringLiteral("</html>");
    return h.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}
