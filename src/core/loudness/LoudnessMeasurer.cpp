/*
 * Decodes one input with ffmpeg into raw float PCM on stdout and feeds whole frames to a
 * libebur128 state. It returns integrated loudness, the highest channel true peak and the state
 * itself, held by a non-copyable owner behind a shared pointer. AlbumLoudness later gates the kept
 * states of an album's tracks together. TLoudnessMeasurer runs MeasureLoudness on a thread pool
 * and shares an abort flag and a running flag with the task; its destructor waits on a condition
 * variable until the task has cleared running.
 */
#include "core/loudness/LoudnessMeasurer.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QThreadPool>

#include <ebur128.h>

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <vector>

// Owns one libebur128 state and destroys it once; copying is deleted so two owners never destroy
// the same state.
class TLoudnessState
{
public:
    explicit TLoudnessState(ebur128_state *st) : m_st(st) {}
    ~TLoudnessState()
    {
        if (m_st)
            ebur128_destroy(&m_st);
    }
    TLoudnessState(const TLoudnessState &) = delete;
    TLoudnessState &operator=(const TLoudnessState &) = delete;
    ebur128_state *get() const { return m_st; }

private:
    ebur128_state *m_st = nullptr;
};

namespace {

constexpr int DefaultChannels = 2;
constexpr int DefaultSampleRate = 48000;
constexpr int MaxChannels = 64;
// Frames per read: 16384 stereo floats are 128 KB, a few pipe buffers.
constexpr size_t ChunkFrames = 16384;
constexpr qint64 ProgressIntervalMs = 100;
// ffmpeg's error output kept for the message: the end of it says what went wrong.
constexpr qsizetype MaxErrorBytes = 4096;

// Channel counts above 64 are cut to 64; rates are held to 8000–768000 Hz, so 1000000 becomes
// 768000.
int channelsOf(const TLoudnessRequest &r)
{
    return r.Channels > 0 ? std::min(r.Channels, MaxChannels) : DefaultChannels;
}

int rateOf(const TLoudnessRequest &r)
{
    return r.SampleRate > 0 ? std::clamp(r.SampleRate, 8000, 768000) : DefaultSampleRate;
}

// 1500 ms gives "1.500", the form passed to -ss and -t.
QString seconds(qint64 ms)
{
    return QString::asprintf("%lld.%03lld", ms / 1000, ms % 1000);
}

// An explicit length wins. Otherwise the rest after the start is used: duration 60000 and start
// 15000 give 45000, and a start of -1 counts as 0.
qint64 expectedMs(const TLoudnessRequest &r)
{
    if (r.LengthMs > 0)
        return r.LengthMs;
    if (r.DurationMs > 0)
        return std::max<qint64>(0, r.DurationMs - std::max<qint64>(0, r.StartMs));
    return 0;
}

// FFmpeg's channel orders put the LFE fourth and the surround pairs after it; the
// library leaves channels beyond the sixth unused unless told.
void mapChannels(ebur128_state *st, int channels)
{
    if (channels < 7)
        return;
    // For 8 channels, index 6 becomes left surround and 7 right surround.
    for (int c = 6; c < channels; ++c)
        ebur128_set_channel(st, unsigned(c), c % 2 == 0 ? EBUR128_LEFT_SURROUND : EBUR128_RIGHT_SURROUND);
}

void keepTail(QByteArray &log, const QByteArray &more)
{
    log += more;
    // Older bytes are dropped from the front, so a long log still ends with the final error.
    if (log.size() > MaxErrorBytes)
        log.remove(0, log.size() - MaxErrorBytes);
}

void stop(QProcess &p)
{
    if (p.state() != QProcess::NotRunning) {
        p.kill();
        p.waitForFinished(5000);
    }
}

} // namespace

double TLoudnessMeasurement::truePeakDb() const
{
    return TruePeak > 0 ? 20.0 * std::log10(TruePeak) : -HUGE_VAL;
}

QStringList LoudnessCommandArgs(const TLoudnessRequest &r)
{
    QStringList a = {QStringLiteral("-nostdin"), QStringLiteral("-hide_banner"), QStringLiteral("-loglevel"),
                     QStringLiteral("error")};
    // -ss and -t sit before -i, so they limit the input that ffmpeg decodes.
    if (r.StartMs > 0)
        a << QStringLiteral("-ss") << seconds(r.StartMs);
    if (r.LengthMs > 0)
        a << QStringLiteral("-t") << seconds(r.LengthMs);
    a << QStringLiteral("-i") << r.Input;
    a << QStringLiteral("-map") << (r.StreamMap.isEmpty() ? QStringLiteral("0:a:0") : r.StreamMap);
    QString filters = r.Filters.trimmed();
    // Trailing commas are dropped so the -af chain does not end in an empty filter; an empty chain
    // adds no -af.
    while (filters.endsWith(QLatin1Char(',')))
        filters.chop(1);
    if (!filters.isEmpty())
        a << QStringLiteral("-af") << filters;
    // -ac and -ar come after the filters, so the PCM has the channel count and rate the state was
    // made for; "-" sends the raw little-endian floats to stdout.
    a << QStringLiteral("-ac") << QString::number(channelsOf(r)) << QStringLiteral("-ar") << QString::number(rateOf(r))
      << QStringLiteral("-f") << QStringLiteral("f32le") << QStringLiteral("-");
    return a;
}

TLoudnessMeasurement MeasureLoudness(const TLoudnessRequest &r, const std::atomic<bool> *abort,
                                     const TLoudnessProgress &progress)
{
    TLoudnessMeasurement m;
    m.Channels = channelsOf(r);
    m.SampleRate = rateOf(r);
    const auto aborted = [abort] { return abort && abort->load(std::memory_order_relaxed); };
    if (aborted()) {
        m.Aborted = true;
        return m;
    }

    ebur128_state *raw = ebur128_init(unsigned(m.Channels), (unsigned long)m.SampleRate,
                                      EBUR128_MODE_I | EBUR128_MODE_TRUE_PEAK);
    if (!raw) {
        m.Error = QStringLiteral("libebur128 cannot measure %1 channels at %2 Hz").arg(m.Channels).arg(m.SampleRate);
        return m;
    }
    auto state = std::make_shared<TLoudnessState>(raw);
    mapChannels(raw, m.Channels);

    QProcess p;
    p.setProgram(r.FFmpeg);
    p.setArguments(LoudnessCommandArgs(r));
    p.setReadChannel(QProcess::StandardOutput);
    p.start(QIODevice::ReadOnly);
    if (!p.waitForStarted(30000)) {
        m.Error = p.errorString();
        stop(p);
        return m;
    }

    const size_t frameBytes = sizeof(float) * size_t(m.Channels);
    std::vector<float> buffer(ChunkFrames * size_t(m.Channels));
    char *bytes = reinterpret_cast<char *>(buffer.data());
    const size_t capacity = buffer.size() * sizeof(float);
    size_t filled = 0;
    QByteArray errors;
    const qint64 expected = expectedMs(r);
    QElapsedTimer sinceProgress;
    sinceProgress.start();
    bool libraryFailed = false;

    for (;;) {
        if (aborted()) {
            m.Aborted = true;
            break;
        }
        // Waits at most 100 ms for data, so abort is polled often; the loop ends only when ffmpeg
        // has exited and no bytes remain.
        if (p.bytesAvailable() <= 0 && !p.waitForReadyRead(100)) {
            if (p.state() == QProcess::NotRunning && p.bytesAvailable() <= 0)
                break;
            continue;
        }
        while (p.bytesAvailable() > 0) {
            const qint64 n = p.read(bytes + filled, qint64(capacity - filled));
            if (n <= 0)
                break;
            filled += size_t(n);
            // Only whole frames reach the library. With stereo (8 bytes per frame), 1003 bytes
            // give 125 frames, and 3 bytes move to the front for the next read.
            const size_t frames = filled / frameBytes;
            if (frames > 0) {
                if (ebur128_add_frames_float(raw, buffer.data(), frames) != EBUR128_SUCCESS) {
                    libraryFailed = true;
                    break;
                }
                m.Frames += qint64(frames);
                const size_t rest = filled - frames * frameBytes;
                if (rest > 0)
                    std::memmove(bytes, bytes + frames * frameBytes, rest);
                filled = rest;
            }
        }
        if (libraryFailed)
            break;
        // Each pass drains stderr into the kept tail, then switches the read channel back to the
        // PCM on stdout.
        p.setReadChannel(QProcess::StandardError);
        if (p.bytesAvailable() > 0)
            keepTail(errors, p.readAll());
        p.setReadChannel(QProcess::StandardOutput);
        if (progress && sinceProgress.elapsed() >= ProgressIntervalMs) {
            // Position is frames over the rate: 96000 frames at 48000 Hz give 2000 ms.
            progress(m.Frames * 1000 / m.SampleRate, expected);
            sinceProgress.restart();
        }
    }

    // An abort or a library failure kills ffmpeg and returns without Ok or a loudness.
    if (m.Aborted || libraryFailed) {
        stop(p);
        if (libraryFailed)
            m.Error = QStringLiteral("libebur128 ran out of memory");
        return m;
    }
    p.waitForFinished(30000);
    keepTail(errors, p.readAllStandardError());
    // A crash or a non-zero exit gives the tail of stderr as the error, or a fixed text when
    // ffmpeg wrote nothing.
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        m.Error = QString::fromLocal8Bit(errors).trimmed();
        if (m.Error.isEmpty())
            m.Error = p.exitStatus() != QProcess::NormalExit ? QStringLiteral("ffmpeg crashed")
                                                             : QStringLiteral("ffmpeg ended with code %1").arg(p.exitCode());
        stop(p);
        return m;
    }

    double loudness = -HUGE_VAL;
    if (ebur128_loudness_global(raw, &loudness) == EBUR128_SUCCESS)
        m.Loudness = loudness;
    double peak = 0;
    for (int c = 0; c < m.Channels; ++c) {
        double v = 0;
        // Non-finite peaks are skipped, so TruePeak is the highest finite channel peak, or 0 when
        // there is none.
        if (ebur128_true_peak(raw, unsigned(c), &v) == EBUR128_SUCCESS && std::isfinite(v))
            peak = std::max(peak, v);
    }
    m.TruePeak = peak;
    // Only the gating blocks matter from here on: shrink the audio and true-peak
    // buffers, which are large at high rates, before the state is kept for the album.
    if (m.SampleRate != 8000 || m.Channels != 1) {
        // If shrinking runs out of memory the state is dropped; AlbumLoudness then still counts
        // this track and its peak but gets none of its blocks.
        if (ebur128_change_parameters(raw, 1, 8000) == EBUR128_ERROR_NOMEM)
            state.reset();
    }
    m.State = state;
    m.Ok = true;
    if (progress)
        progress(m.Frames * 1000 / m.SampleRate, expected);
    return m;
}

TAlbumLoudness AlbumLoudness(const QList<TLoudnessMeasurement> &tracks)
{
    TAlbumLoudness a;
    std::vector<ebur128_state *> states;
    for (const TLoudnessMeasurement &t : tracks) {
        // Failed or aborted measurements are skipped; a track without a state still counts and can
        // raise the peak.
        if (!t.Ok)
            continue;
        a.TruePeak = std::max(a.TruePeak, t.TruePeak);
        ++a.Tracks;
        if (t.State && t.State->get())
            states.push_back(t.State->get());
    }
    double loudness = -HUGE_VAL;
    if (!states.empty() && ebur128_loudness_global_multiple(states.data(), states.size(), &loudness) == EBUR128_SUCCESS)
        a.Loudness = loudness;
    return a;
}

// The pool task holds its own copy of this block, so it can still unlock and notify after the
// destructor returns.
struct TLoudnessMeasurer::Shared {
    std::atomic<bool> abort{false};
    std::mutex mutex;
    std::condition_variable done;
    bool running = false;
};

TLoudnessMeasurer::TLoudnessMeasurer(QObject *parent) : QObject(parent), m_shared(std::make_shared<Shared>())
{
    // Registration lets finished carry a TLoudnessMeasurement through queued connections from the
    // pool thread.
    qRegisterMetaType<TLoudnessMeasurement>();
}

TLoudnessMeasurer::~TLoudnessMeasurer()
{
    // Asks a running task to stop, then blocks until it has emitted finished and cleared running;
    // with nothing running the wait returns at once.
    m_shared->abort = true;
    std::unique_lock lock(m_shared->mutex);
    m_shared->done.wait(lock, [this] { return !m_shared->running; });
}

bool TLoudnessMeasurer::isRunning() const
{
    std::lock_guard lock(m_shared->mutex);
    return m_shared->running;
}

void TLoudnessMeasurer::abort()
{
    m_shared->abort = true;
}

bool TLoudnessMeasurer::start(const TLoudnessRequest &request, QThreadPool *pool)
{
    {
        std::lock_guard lock(m_shared->mutex);
        // Checking and setting running under one lock makes a second start during a run return
        // false.
        if (m_shared->running)
            return false;
        m_shared->running = true;
    }
    // An abort left over from an earlier run does not carry into this one.
    m_shared->abort = false;
    m_request = request;
    const std::shared_ptr<Shared> shared = m_shared;
    // The destructor waits for the run to end, so this stays valid while it runs.
    TLoudnessMeasurer *self = this;
    (pool ? pool : QThreadPool::globalInstance())->start([shared, self, request] {
        const TLoudnessMeasurement m = MeasureLoudness(request, &shared->abort, [self](qint64 pos, qint64 dur) {
            emit self->progress(pos, dur);
        });
        // finished is emitted before running is cleared, so the destructor cannot return while the
        // task still uses self.
        emit self->finished(m);
        std::lock_guard lock(shared->mutex);
        shared->running = false;
        shared->done.notify_all();
    });
    return true;
}
