#include "core/conversion/OutputCheck.h"

#include <QFile>
#include <QFileInfo>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/avutil.h>
}

#include <sys/stat.h>

#include <cmath>
#include <memory>
#include <mutex>

TFFmpegReport ReadFFmpegReport(const QStringList &lines)
{
    TFFmpegReport r;
    for (const QString &line : lines) {
        if (line.contains(QLatin1String("Estimating duration from bitrate")))
            r.InputEstimated = true;
        if (line.contains(QLatin1String("Output file is empty, nothing was encoded")))
            r.OutputEmpty = true;
    }
    return r;
}

qint64 ExpectedOutputMs(const TEncodingParams &p, bool chapter, double inputDurationMs, bool inputEstimated,
                        bool userArguments)
{
    if (userArguments)
        return -1;
    const qint64 input = !inputEstimated && inputDurationMs > 0 ? qint64(std::llround(inputDurationMs)) : -1;
    const qint64 start = qMax(0, p.StartOffsetMs);
    // A range that starts past the input's end asks for nothing: 0.
    if (chapter && p.DurationMs > 0)
        return input > 0 ? qBound(qint64(0), input - start, qint64(p.DurationMs)) : p.DurationMs;
    if (input < 0)
        return -1;
    if (p.EndOffsetMs >= 0 && p.DurationMs >= 0 && (p.StartOffsetMs > 0 || p.EndOffsetMs > 0))
        return qBound(qint64(0), input - start, qint64(p.DurationMs));
    return qMax<qint64>(0, input - start);
}

namespace {

// The libraries' own console messages would land on our stderr; what the program shows
// of them it collects itself (the in-process analysis installs its own log callback).
void quietLibraries()
{
    static std::once_flag once;
    std::call_once(once, [] { av_log_set_level(AV_LOG_QUIET); });
}

QString avErrorText(int code)
{
    char buf[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, buf, sizeof buf);
    return QString::fromUtf8(buf);
}

struct FormatCloser {
    void operator()(AVFormatContext *c) const { avformat_close_input(&c); }
};
struct CodecFreer {
    void operator()(AVCodecContext *c) const { avcodec_free_context(&c); }
};
struct PacketFreer {
    void operator()(AVPacket *p) const { av_packet_free(&p); }
};
struct FrameFreer {
    void operator()(AVFrame *f) const { av_frame_free(&f); }
};

// Counts the samples of packets that carry no duration of their own, by decoding them.
class SampleCounter
{
public:
    explicit SampleCounter(const AVCodecParameters *par) : m_par(par) {}

    void add(const AVPacket *pkt)
    {
        if (!ready())
            return;
        if (avcodec_send_packet(m_codec.get(), pkt) < 0)
            return; // a packet the decoder refuses holds no audio a player would hear
        receive();
    }
    qint64 finish()
    {
        if (m_codec && avcodec_send_packet(m_codec.get(), nullptr) >= 0)
            receive();
        return m_samples;
    }
    int sampleRate() const { return m_codec ? m_codec->sample_rate : 0; }

private:
    bool ready()
    {
        if (m_codec || m_failed)
            return !m_failed;
        m_failed = true;
        const AVCodec *decoder = avcodec_find_decoder(m_par->codec_id);
        if (!decoder)
            return false;
        m_codec.reset(avcodec_alloc_context3(decoder));
        m_frame.reset(av_frame_alloc());
        if (!m_codec || !m_frame || avcodec_parameters_to_context(m_codec.get(), m_par) < 0
            || avcodec_open2(m_codec.get(), decoder, nullptr) < 0) {
            m_codec.reset();
            return false;
        }
        m_failed = false;
        return true;
    }
    void receive()
    {
        while (avcodec_receive_frame(m_codec.get(), m_frame.get()) >= 0) {
            m_samples += m_frame->nb_samples;
            av_frame_unref(m_frame.get());
        }
    }

    const AVCodecParameters *m_par;
    std::unique_ptr<AVCodecContext, CodecFreer> m_codec;
    std::unique_ptr<AVFrame, FrameFreer> m_frame;
    bool m_failed = false;
    qint64 m_samples = 0;
};

qint64 toMs(int64_t value, AVRational tb)
{
    return av_rescale_q(value, tb, AVRational{1, 1000});
}

// The length the headers give: the stream's, else the container's; not an estimate.
qint64 announcedMs(const AVFormatContext *ic, const AVStream *st)
{
    if (ic->duration_estimation_method == AVFMT_DURATION_FROM_BITRATE)
        return -1;
    if (st->duration != AV_NOPTS_VALUE && st->duration > 0)
        return toMs(st->duration, st->time_base);
    if (ic->duration != AV_NOPTS_VALUE && ic->duration > 0)
        return toMs(ic->duration, AV_TIME_BASE_Q);
    return -1;
}

// Every packet of the stream, from the first: the audio really in the file, which a cut
// end or a damaged block shortens whatever the headers say. Durations in a coarse time
// base (ASF's milliseconds) add up short, so the span of the time stamps counts too.
qint64 countedMs(AVFormatContext *ic, const AVStream *st)
{
    std::unique_ptr<AVPacket, PacketFreer> pkt(av_packet_alloc());
    if (!pkt)
        return -1;
    SampleCounter decoded(st->codecpar);
    int64_t units = 0;
    int64_t first = AV_NOPTS_VALUE;
    int64_t end = AV_NOPTS_VALUE;
    qint64 packets = 0;
    while (av_read_frame(ic, pkt.get()) >= 0) {
        if (pkt->stream_index == st->index && pkt->size > 0) {
            ++packets;
            if (pkt->duration > 0)
                units += pkt->duration;
            else
                decoded.add(pkt.get());
            if (pkt->pts != AV_NOPTS_VALUE) {
                first = first == AV_NOPTS_VALUE ? pkt->pts : qMin(first, pkt->pts);
                end = end == AV_NOPTS_VALUE ? pkt->pts + pkt->duration : qMax(end, pkt->pts + pkt->duration);
            }
        }
        av_packet_unref(pkt.get());
    }
    if (packets == 0)
        return -1;
    qint64 ms = toMs(units, st->time_base);
    const qint64 samples = decoded.finish();
    if (samples > 0 && decoded.sampleRate() > 0)
        ms += samples * 1000 / decoded.sampleRate();
    if (first != AV_NOPTS_VALUE)
        ms = qMax(ms, toMs(end - first, st->time_base));
    return ms;
}

} // namespace

TMeasuredOutput MeasureOutput(const QString &file)
{
    TMeasuredOutput m;
    const QByteArray path = QFile::encodeName(QFileInfo(file).absoluteFilePath());
    // A FIFO or a device would block the open.
    struct stat st {};
    if (file.isEmpty() || ::stat(path.constData(), &st) != 0 || !S_ISREG(st.st_mode)) {
        m.Error = QStringLiteral("not a regular file");
        return m;
    }
    quietLibraries();
    AVDictionary *opts = nullptr;
    av_dict_set(&opts, "protocol_whitelist", "file", 0);
    AVFormatContext *opened = nullptr;
    // No format named: a file a player cannot recognise is no result. "file:" keeps a
    // name with a colon from reading as another protocol.
    const int code = avformat_open_input(&opened, QByteArray("file:" + path).constData(), nullptr, &opts);
    av_dict_free(&opts);
    if (code < 0) {
        m.Error = avErrorText(code);
        return m;
    }
    std::unique_ptr<AVFormatContext, FormatCloser> ic(opened);
    m.Read = true;
    m.Format = QString::fromLatin1(ic->iformat->name);
    const int found = avformat_find_stream_info(ic.get(), nullptr);
    if (found < 0)
        m.Error = avErrorText(found);
    for (unsigned i = 0; i < ic->nb_streams; ++i)
        if (ic->streams[i]->codecpar->codec_type == AVMEDIA_TYPE_AUDIO)
            ++m.AudioStreams;
    const int best = av_find_best_stream(ic.get(), AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    if (best < 0)
        return m;
    const AVStream *audio = ic->streams[best];
    m.AnnouncedMs = announcedMs(ic.get(), audio);
    m.DurationMs = countedMs(ic.get(), audio);
    return m;
}

bool LengthMatches(qint64 actualMs, qint64 expectedMs)
{
    const double tolerance = qMax(500.0, double(expectedMs) / 100.0);
    return std::abs(double(actualMs - expectedMs)) <= tolerance;
}

bool AudioCutShort(const TMeasuredOutput &m)
{
    // Packets may end a little before the announced length (a last packet without a
    // duration, rounding); a lost block is more than that.
    const qint64 slack = 20;
    return m.AnnouncedMs > 0 && m.DurationMs >= 0 && m.DurationMs < m.AnnouncedMs - slack;
}

TOutputVerdict CheckOutput(const QString &file, qint64 expectedMs, const TFFmpegReport &report)
{
    TOutputVerdict v;
    v.ExpectedMs = expectedMs;
    if (expectedMs == 0) {
        v.Fault = TOutputFault::NothingAsked;
        return v;
    }
    const QFileInfo fi(file);
    if (!fi.isFile()) {
        v.Fault = TOutputFault::Missing;
        return v;
    }
    if (fi.size() == 0 || report.OutputEmpty) {
        v.Fault = TOutputFault::Empty;
        return v;
    }
    const TMeasuredOutput m = MeasureOutput(file);
    v.ActualMs = m.DurationMs;
    v.Detail = m.Error;
    if (!m.Read || m.AudioStreams == 0 || m.DurationMs <= 0) {
        v.Fault = TOutputFault::NoAudio;
        return v;
    }
    if (AudioCutShort(m)) {
        // What the file announces is what FFmpeg wrote before the end went missing.
        if (v.ExpectedMs < 0)
            v.ExpectedMs = m.AnnouncedMs;
        v.Fault = TOutputFault::Length;
        return v;
    }
    if (expectedMs > 0 && !LengthMatches(m.DurationMs, expectedMs))
        v.Fault = TOutputFault::Length;
    return v;
}
