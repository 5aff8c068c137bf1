#pragma once

// Integrated loudness (EBU R128) and true peak of one input, measured with libebur128
// on 32-bit float PCM that ffmpeg decodes into a pipe:
//   ffmpeg -nostdin -hide_banner -loglevel error [-ss S] [-t L] -i IN -map 0:a:0 [-af F]
//          -ac N -ar R -f f32le -
// The measurement keeps its libebur128 state, so an album's joint loudness comes from
// the states of its files. MeasureLoudness blocks and suits a worker thread;
// TLoudnessMeasurer runs it on a thread pool with progress signals and abort.

#include "core/loudness/LoudnessTexts.h"

#include <QList>
#include <QMetaType>
#include <QObject>
#include <QString>
#include <QStringList>

#include <atomic>
#include <cmath>
#include <functional>
#include <memory>

class QThreadPool;

struct TLoudnessRequest {
    QString FFmpeg;
    QString Input;
    QString StreamMap = QStringLiteral("0:a:0"); // "-map" value: the audio stream to measure
    int Channels = 0;       // as the output will have them; 0 or less: 2
    int SampleRate = 0;     // Hz; 0 or less: 48000
    qint64 StartMs = -1;    // a time range (a chapter): start, or -1 for the beginning
    qint64 LengthMs = -1;   // and length, or -1 to the end
    qint64 DurationMs = 0;  // the input's duration, for progress when there is no length
    QString Filters;        // audio filters the conversion applies before the gain (volume)
};

// ffmpeg's arguments for a request, as they are run (for the command-line view too).
QStringList LoudnessCommandArgs(const TLoudnessRequest &r);

// The libebur128 state of a finished measurement (opaque; shared by copies).
class TLoudnessState;

struct TLoudnessMeasurement {
    bool Ok = false;
    bool Aborted = false;
    QString Error;               // ffmpeg's own words when it failed
    double Loudness = -HUGE_VAL; // LUFS; -inf for silence and for less than one 400 ms block
    double TruePeak = 0;         // linear, 1.0 = full scale
    qint64 Frames = 0;
    int SampleRate = 0;
    int Channels = 0;
    std::shared_ptr<TLoudnessState> State;

    bool hasLoudness() const { return Ok && std::isfinite(Loudness); }
    bool isSilent() const { return Ok && Frames > 0 && !(TruePeak > 0); }
    double truePeakDb() const;
    qint64 durationMs() const { return SampleRate > 0 ? Frames * 1000 / SampleRate : 0; }
};
Q_DECLARE_METATYPE(TLoudnessMeasurement)

// Called with the position measured so far and the duration expected (0 when unknown),
// in milliseconds, at most about ten times a second, from the measuring thread.
using TLoudnessProgress = std::function<void(qint64 positionMs, qint64 durationMs)>;

// Runs ffmpeg and feeds its PCM to libebur128. abort (may be null) is polled between
// reads; when it turns true ffmpeg is killed and the result says Aborted.
TLoudnessMeasurement MeasureLoudness(const TLoudnessRequest &r, const std::atomic<bool> *abort = nullptr,
                                     const TLoudnessProgress &progress = {});

// An album's joint loudness (libebur128's gating over all blocks of all tracks) and its
// highest true peak. Measurements that failed are left out; -inf when nothing is left.
struct TAlbumLoudness {
    double Loudness = -HUGE_VAL;
    double TruePeak = 0;
    int Tracks = 0;
    bool hasLoudness() const { return std::isfinite(Loudness); }
};
TAlbumLoudness AlbumLoudness(const QList<TLoudnessMeasurement> &tracks);

// One measurement on a thread pool. Signals arrive on the thread that owns the object.
// Deleting it aborts a measurement still running and waits for it to end.
class TLoudnessMeasurer : public QObject
{
    Q_OBJECT
public:
    explicit TLoudnessMeasurer(QObject *parent = nullptr);
    ~TLoudnessMeasurer() override;

    // False when a measurement is still running. pool null: the global pool.
    bool start(const TLoudnessRequest &request, QThreadPool *pool = nullptr);
    void abort();
    bool isRunning() const;
    const TLoudnessRequest &request() const { return m_request; }

signals:
    void progress(qint64 positionMs, qint64 durationMs);
    void finished(const TLoudnessMeasurement &result);

private:
    struct Shared;
    TLoudnessRequest m_request;
    std::shared_ptr<Shared> m_shared;
};
