#include "core/media/AVFormatReader.h"

#include "core/media/FFmpegInfo.h"
#include "core/media/FFprobe.h"
#include "core/media/ToolFileMemo.h"
#include "core/process/ConRun.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/avutil.h>
#include <libavutil/channel_layout.h>
#include <libavutil/dict.h>
#include <libavutil/log.h>
}

#include <sys/stat.h>

#include <cstdarg>
#include <mutex>

namespace {

// The log callback is process-wide; each analysing thread collects its own lines.
struct TLogCollector {
    QByteArray Bytes;
    int PrintPrefix = 1;
};
thread_local TLogCollector *t_collector = nullptr;

void logToCollector(void *avcl, int level, const char *fmt, va_list vl)
{
    TLogCollector *c = t_collector;
    // ffmpeg shows messages up to "info"; lines from other threads (decoder threads)
    // and from outside an analysis are not ours to show.
    if (!c || level > AV_LOG_INFO)
        return;
    char line[1024];
    va_list copy;
    va_copy(copy, vl);
    int prefix = c->PrintPrefix;
    const int n = av_log_format_line2(avcl, level, fmt, copy, line, int(sizeof line), &prefix);
    va_end(copy);
    if (n < 0)
        return;
    if (n < int(sizeof line)) {
        c->Bytes.append(line, n);
    } else {
        QByteArray big(n + 1, '\0');
        va_copy(copy, vl);
        prefix = c->PrintPrefix;
        const int m = av_log_format_line2(avcl, level, fmt, copy, big.data(), int(big.size()), &prefix);
        va_end(copy);
        if (m < 0)
            return;
        c->Bytes.append(big.constData(), qMin(m, n));
    }
    c->PrintPrefix = prefix;
}

void installLogCallback()
{
    static std::once_flag once;
    std::call_once(once, [] { av_log_set_callback(logToCollector); });
}

class CollectorScope
{
public:
    explicit CollectorScope(TLogCollector &c) : m_previous(t_collector) { t_collector = &c; }
    ~CollectorScope() { t_collector = m_previous; }
    CollectorScope(const CollectorScope &) = delete;
    CollectorScope &operator=(const CollectorScope &) = delete;

private:
    TLogCollector *m_previous;
};

struct TInterruptState {
    QDeadlineTimer Deadline;
    bool Hit = false;
};

int interruptAtDeadline(void *opaque)
{
    auto *s = static_cast<TInterruptState *>(opaque);
    if (s->Deadline.hasExpired())
        s->Hit = true;
    return s->Hit ? 1 : 0;
}

QString avErrorText(int code)
{
    char buf[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, buf, sizeof buf);
    return QString::fromUtf8(buf);
}

// The tools print a line break inside a value as an escape; the chapter reader keeps
// the text up to it.
QString firstLineOf(const QString &s)
{
    for (qsizetype i = 0; i < s.size(); ++i)
        if (s.at(i) == QLatin1Char('\r') || s.at(i) == QLatin1Char('\n'))
            return s.left(i);
    return s;
}

QList<TMediaChapter> chaptersOf(const AVFormatContext *ic)
{
    QList<TMediaChapter> out;
    out.reserve(qsizetype(ic->nb_chapters));
    for (unsigned i = 0; i < ic->nb_chapters; ++i) {
        const AVChapter *ch = ic->chapters[i];
        QString title;
        const bool hasTags = av_dict_count(ch->metadata) > 0;
        if (hasTags) {
            // ffprobe prints every tag; the reader takes the first key named "title" in any case.
            const AVDictionaryEntry *e = nullptr;
            while ((e = av_dict_get(ch->metadata, "", e, AV_DICT_IGNORE_SUFFIX))) {
                if (qstricmp(e->key, "title") == 0) {
                    title = firstLineOf(QString::fromUtf8(e->value));
                    break;
                }
            }
        }
        TMediaChapter c;
        if (!ChapterFromTimes(ch->id, ch->start, ch->end, ch->time_base.num, ch->time_base.den, hasTags, title,
                              int(out.size()), c))
            break;
        out.append(c);
    }
    return out;
}

QList<TMediaTag> tagsOf(const AVDictionary *metadata)
{
    QList<TMediaTag> out;
    const AVDictionaryEntry *e = nullptr;
    while ((e = av_dict_get(metadata, "", e, AV_DICT_IGNORE_SUFFIX)))
        out.append({QString::fromUtf8(e->key), QString::fromUtf8(e->value)});
    return out;
}

// Ogg keeps its comments with the stream, not the container.
QList<TMediaTag> fileTagsOf(const AVFormatContext *ic)
{
    QList<TMediaTag> tags = tagsOf(ic->metadata);
    for (unsigned i = 0; tags.isEmpty() && i < ic->nb_streams; ++i)
        if (ic->streams[i]->codecpar->codec_type == AVMEDIA_TYPE_AUDIO)
            return tagsOf(ic->streams[i]->metadata);
    return tags;
}

// Streams whose channels have no order get the default layout for their count, as ffmpeg
// does before it describes an input ("stereo", not "2 channels").
void defaultChannelLayouts(AVFormatContext *ic)
{
    for (unsigned i = 0; i < ic->nb_streams; ++i) {
        AVCodecParameters *par = ic->streams[i]->codecpar;
        if (par->codec_type != AVMEDIA_TYPE_AUDIO || par->ch_layout.order != AV_CHANNEL_ORDER_UNSPEC
            || par->ch_layout.nb_channels <= 0)
            continue;
        const int channels = par->ch_layout.nb_channels;
        av_channel_layout_uninit(&par->ch_layout);
        av_channel_layout_default(&par->ch_layout, channels);
    }
}

// Run-time version of one library from a "-version" line such as
// "libavformat    59. 27.100 / 59. 27.100" (the numbers after "/").
bool runtimeVersionOf(const QStringList &lines, const QString &lib, unsigned &version)
{
    static const QRegularExpression re(QStringLiteral("^(\\w+)\\s+\\d+\\.\\s*\\d+\\.\\s*\\d+\\s*/\\s*(\\d+)\\.\\s*(\\d+)\\.\\s*(\\d+)\\s*$"));
    for (const QString &l : lines) {
        const QRegularExpressionMatch m = re.match(l.trimmed());
        if (m.hasMatch() && m.captured(1) == lib) {
            version = AV_VERSION_INT(m.captured(2).toUInt(), m.captured(3).toUInt(), m.captured(4).toUInt());
            return true;
        }
    }
    return false;
}

QString versionLine(const char *name, unsigned v)
{
    const QString numbers = QStringLiteral("%1.%2.%3")
                                .arg(AV_VERSION_MAJOR(v), 2).arg(AV_VERSION_MINOR(v), 3).arg(AV_VERSION_MICRO(v), 3);
    return QStringLiteral("%1 %2 / %2").arg(QString::fromLatin1(name).leftJustified(14), numbers);
}

// The chapters of the file this thread read last. An analysis reads the description and
// then, when MediaInfo saw a menu, the chapters: both come from one open. Keyed by the
// file's identity and time, so a changed file is read again.
struct TLastRead {
    QByteArray Path;
    dev_t Device = 0;
    ino_t Inode = 0;
    off_t Size = -1;
    qint64 ModifiedNs = 0;
    QList<TMediaChapter> Chapters;
    QList<TMediaTag> Tags;
};
thread_local TLastRead lastRead;

qint64 modifiedNs(const struct stat &st)
{
    return qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
}

bool sameFile(const TLastRead &r, const QByteArray &path, const struct stat &st)
{
    return r.Size >= 0 && r.Path == path && r.Device == st.st_dev && r.Inode == st.st_ino && r.Size == st.st_size
           && r.ModifiedNs == modifiedNs(st);
}

bool defaultLimits(const TAVFormatLimits &l)
{
    const TAVFormatLimits d;
    return l.ProbeSize == d.ProbeSize && l.AnalyzeDurationUs == d.AnalyzeDurationUs;
}

} // namespace

bool ChapterFromTimes(qint64 id, qint64 start, qint64 end, int tbNum, int tbDen, bool hasTags, const QString &title,
                      int index, TMediaChapter &c)
{
    c = TMediaChapter();
    if (start == AV_NOPTS_VALUE || end == AV_NOPTS_VALUE || tbDen == 0)
        return false;
    const double tb = double(tbNum) / double(tbDen);
    c.IDStr = QString::number(id);
    // The text ffprobe prints ("%f"), and the milliseconds the reader takes from it.
    c.StartTimeStr = QString::number(double(start) * tb, 'f', 6);
    c.EndTimeStr = QString::number(double(end) * tb, 'f', 6);
    c.StartTimeMs = FFprobeSecondsToMs(c.StartTimeStr);
    c.EndTimeMs = FFprobeSecondsToMs(c.EndTimeStr);
    if (c.StartTimeMs < 0 || c.EndTimeMs < 0) {
        c = TMediaChapter();
        return false;
    }
    c.DurationMs = c.EndTimeMs - c.StartTimeMs;
    c.Exists = true;
    if (hasTags)
        c.Title = title.isEmpty() ? QStringLiteral("Chapter %1").arg(index + 1) : title;
    return true;
}

TAVFormatReport ReadAVFormat(const QString &fileName, bool banner, bool chapters, const TAVFormatLimits &limits,
                             const QString &displayName)
{
    TAVFormatReport r;
    if (fileName.isEmpty())
        return r;
    const QByteArray path = QFile::encodeName(QFileInfo(fileName).absoluteFilePath());
    // A FIFO or a device would block open() where no interrupt callback reaches.
    struct stat st {};
    if (::stat(path.constData(), &st) != 0 || !S_ISREG(st.st_mode)) {
        r.ErrorText = QStringLiteral("not a regular file");
        return r;
    }
    const bool remember = defaultLimits(limits);
    if (!banner && remember && sameFile(lastRead, path, st)) {
        r.Opened = true;
        r.Tags = lastRead.Tags;
        if (chapters)
            r.Chapters = lastRead.Chapters;
        return r;
    }
    lastRead = TLastRead();
    installLogCallback();
    TLogCollector collector;
    CollectorScope scope(collector);

    TInterruptState interrupt;
    interrupt.Deadline = QDeadlineTimer(qMax(0, limits.TimeoutMs));
    AVFormatContext *ic = avformat_alloc_context();
    if (!ic) {
        r.ErrorText = QStringLiteral("out of memory");
        return r;
    }
    ic->interrupt_callback.callback = interruptAtDeadline;
    ic->interrupt_callback.opaque = &interrupt;

    AVDictionary *opts = nullptr;
    av_dict_set(&opts, "protocol_whitelist", "file", 0);
    av_dict_set_int(&opts, "probesize", limits.ProbeSize, 0);
    av_dict_set_int(&opts, "analyzeduration", limits.AnalyzeDurationUs, 0);
    // What ffmpeg asks of an MPEG-TS input, so the same programs are found.
    av_dict_set(&opts, "scan_all_pmts", "1", 0);
    // "file:" keeps a name with a colon from reading as another protocol.
    const int opened = avformat_open_input(&ic, QByteArray("file:" + path).constData(), nullptr, &opts);
    av_dict_free(&opts);
    const QString shownName = displayName.isEmpty() ? QFileInfo(fileName).absoluteFilePath() : displayName;
    if (opened < 0) {
        // ffmpeg's message for an input it cannot open: "<name>: <reason>".
        r.ErrorText = avErrorText(opened);
        r.TimedOut = interrupt.Hit;
        if (banner) {
            collector.Bytes += shownName.toUtf8() + ": " + r.ErrorText.toUtf8() + '\n';
            TConsoleLineAssembler a;
            const auto sink = [&r](const QString &t, bool n) { AddConsoleLine(r.BannerLines, t, n); };
            a.feed(collector.Bytes, sink);
            a.finish(sink);
        }
        return r;
    }
    r.Opened = true;
    // Some chapters (Ogg's comments) only show once the first packets are read, so the
    // stream information is found for chapters too, as ffprobe does.
    const int found = avformat_find_stream_info(ic, nullptr);
    if (banner) {
        // ffmpeg gives up on an input without streams, and describes the others.
        if (found < 0)
            av_log(nullptr, AV_LOG_FATAL, "%s: could not find codec parameters\n", shownName.toUtf8().constData());
        if (found >= 0 || ic->nb_streams > 0) {
            defaultChannelLayouts(ic);
            av_dump_format(ic, 0, shownName.toUtf8().constData(), 0);
        }
        TConsoleLineAssembler a;
        const auto sink = [&r](const QString &t, bool n) { AddConsoleLine(r.BannerLines, t, n); };
        a.feed(collector.Bytes, sink);
        a.finish(sink);
    }
    if (chapters || remember)
        r.Chapters = chaptersOf(ic);
    r.Tags = fileTagsOf(ic);
    r.TimedOut = interrupt.Hit;
    avformat_close_input(&ic);
    if (remember && !r.TimedOut) {
        lastRead.Path = path;
        lastRead.Device = st.st_dev;
        lastRead.Inode = st.st_ino;
        lastRead.Size = st.st_size;
        lastRead.ModifiedNs = modifiedNs(st);
        lastRead.Chapters = r.Chapters;
        lastRead.Tags = r.Tags;
    }
    if (!chapters)
        r.Chapters.clear();
    return r;
}

void GetTags_InProcess(const QString &fileName, TVideoFileInfo &info)
{
    const TAVFormatReport r = ReadAVFormat(fileName, false, false);
    info.TagsRead = r.Opened && !r.TimedOut;
    info.Tags = info.TagsRead ? r.Tags : QList<TMediaTag>();
}

bool VersionOutputMatchesLinked(const QStringList &lines)
{
    QString configuration;
    bool haveConfiguration = false;
    for (const QString &l : lines) {
        const QString t = l.trimmed();
        if (t.startsWith(QLatin1String("configuration:"))) {
            configuration = t.mid(14).trimmed();
            haveConfiguration = true;
            break;
        }
    }
    if (!haveConfiguration || configuration != QString::fromUtf8(avformat_configuration()).trimmed())
        return false;
    const struct {
        const char *name;
        unsigned linked;
    } libs[] = {{"libavutil", avutil_version()}, {"libavcodec", avcodec_version()}, {"libavformat", avformat_version()}};
    for (const auto &lib : libs) {
        unsigned v = 0;
        if (!runtimeVersionOf(lines, QString::fromLatin1(lib.name), v) || v != lib.linked)
            return false;
    }
    return true;
}

QStringList LinkedLibrariesVersionLines()
{
    return {QStringLiteral("configuration: ") + QString::fromUtf8(avformat_configuration()).trimmed(),
            versionLine("libavutil", avutil_version()), versionLine("libavcodec", avcodec_version()),
            versionLine("libavformat", avformat_version())};
}

namespace {

// What each tool's build is to the libraries linked here.
TToolFileMemo<TToolBuild> &toolChecks()
{
    static TToolFileMemo<TToolBuild> known;
    return known;
}

// Each program start would otherwise pay for one "-version" run (the tool loads every
// codec library): the answer is kept on disk under a name made of everything it depends on.
QString toolCheckCacheFile(const QFileInfo &fi)
{
    QString base = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (base.isEmpty())
        return {};
    QCryptographicHash h(QCryptographicHash::Sha1);
    h.addData(fi.canonicalFilePath().toUtf8());
    h.addData(QByteArray::number(fi.size()));
    h.addData(QByteArray::number(fi.lastModified().toMSecsSinceEpoch()));
    h.addData(LinkedLibrariesVersionLines().join(QLatin1Char('\n')).toUtf8());
    return base + QStringLiteral("/wavelore/toolcheck-") + QString::fromLatin1(h.result().toHex().left(20));
}

} // namespace

TToolBuild ToolBuildOf(const QString &toolExe)
{
    const QFileInfo fi(toolExe);
    if (toolExe.isEmpty() || !fi.isFile())
        return TToolBuild::Silent;
    {
        QMutexLocker lock(&toolChecks().mutex());
        if (const TToolBuild *known = toolChecks().find(fi))
            return *known;
    }
    bool matches = false;
    TToolBuild build = TToolBuild::Other;
    const QString cacheFile = toolCheckCacheFile(fi);
    QFile cached(cacheFile);
    QByteArray answer;
    if (!cacheFile.isEmpty() && cached.open(QIODevice::ReadOnly))
        answer = cached.read(16).trimmed();
    if (answer == "match" || answer == "differ") {
        matches = answer == "match";
        build = matches ? TToolBuild::Linked : TToolBuild::Other;
    } else {
        // Asked outside the lock: two threads may both ask at first, and agree.
        const TConsoleRunResult run = RunConsoleAppWait(toolExe, {QStringLiteral("-version")}, 15000);
        const bool answered = run.Started && !run.TimedOut && run.ExitCode == 0;
        const bool silent = !run.Started || run.TimedOut;
        matches = answered && VersionOutputMatchesLinked(run.Lines);
        build = silent ? TToolBuild::Silent : matches ? TToolBuild::Linked : TToolBuild::Other;
        if (answered && !cacheFile.isEmpty() && QDir().mkpath(QFileInfo(cacheFile).path())) {
            QSaveFile out(cacheFile);
            if (out.open(QIODevice::WriteOnly)) {
                out.write(matches ? "match\n" : "differ\n");
                out.commit();
            }
        }
    }
    QMutexLocker lock(&toolChecks().mutex());
    toolChecks().insert(fi, build);
    return build;
}

bool ToolMatchesLinkedLibraries(const QString &toolExe)
{
    return ToolBuildOf(toolExe) == TToolBuild::Linked;
}

void ForgetToolChecks()
{
    QMutexLocker lock(&toolChecks().mutex());
    toolChecks().clear();
}

QSet<QString> LinkedEncoderNames()
{
    QSet<QString> names;
    void *it = nullptr;
    while (const AVCodec *c = av_codec_iterate(&it)) {
        if (av_codec_is_encoder(c))
            names.insert(QString::fromLatin1(c->name));
    }
    return names;
}
