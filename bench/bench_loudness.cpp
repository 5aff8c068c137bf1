// The cost of normalising an MP3 batch, in one run: measuring every file (ffmpeg's PCM
// into libebur128 with true peak) against encoding it to MP3, against FFmpeg's own
// ebur128 filter with true peak, and a whole normalised batch (measure, then encode with
// the gain) against the same batch encoded plainly, first by hand and then through the
// program's own conversion engine (measuring phase, gains in the commands), whose ratio
// is the one held against the target. 8 stereo MP3 files of 60 s.

#include "BenchMedia.h"
#include "core/conversion/ConversionEngine.h"
#include "core/conversion/EncoderSetup.h"
#include "core/loudness/LoudnessGain.h"
#include "core/loudness/LoudnessMeasurer.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <sys/resource.h>

namespace {

// Builds a 192 kbit/s MP3 encode; -vn drops any video stream, and an empty filter gives the plain
// encode used for the baseline.
QStringList encodeArgs(const QString &in, const QString &out, const QString &filter)
{
    QStringList a = {"-y", "-nostdin", "-hide_banner", "-loglevel", "error", "-i", in, "-vn"};
    if (!filter.isEmpty())
        a << "-filter:a" << filter;
    a << "-c:a" << "libmp3lame" << "-b:a" << "192k" << out;
    return a;
}

// Processor seconds of this process and of the children it has waited for: on a
// machine others share, a steadier figure than the wall clock.
double cpuSeconds()
{
    // Sums user and system time; RUSAGE_CHILDREN holds only children already waited for, so each
    // tool run must have ended before a reading. For example, 1 s user, 0 s system, 200000 µs user
    // and 300000 µs system add to 1.5 s.
    double total = 0;
    for (int who : {RUSAGE_SELF, RUSAGE_CHILDREN}) {
        rusage u{};
        getrusage(who, &u);
        total += double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
    }
    return total;
}

// One batch through the engine, one job at a time as the hand-made runs above: wall
// milliseconds, or -1 when a file failed.
double engineBatch(const QString &ffmpeg, const QStringList &inputs, const QString &outDir, bool normalise)
{
    TConversionSettings s;
    DefaultEncoderSettings(s.Encoder, ffmpeg);
    // Matches the 192k that encodeArgs gives the hand-made encodes.
    s.Encoder.Audio.Bitrate = QStringLiteral("192");
    // The loudness mode is the only setting that differs between the plain and the normalised
    // engine batch.
    s.Encoder.Loudness.LoudnessMode = normalise ? lmTrack : lmOff;
    s.Tools.FFmpeg = ffmpeg;
    // One job at a time keeps the engine comparable with the sequential hand-made runs.
    s.MaxJobs = 1;
    s.Output.OutDirMode = 4;
    s.Output.OutDir = outDir;
    s.Run.bOverwriteParams = true;
    // Overwriting is set in both places so the normalised batch replaces the plain batch's files
    // in the same directory without stopping to ask.
    s.Run.Overwrite = opOverwrite;
    s.Output.OutputExists = opOverwrite;
    QList<TConversionEntry> entries;
    for (const QString &in : inputs)
        entries << EntryForFile(in);
    TConversionEngine engine;
    QEventLoop loop;
    QObject::connect(&engine, &TConversionEngine::finished, &loop, &QEventLoop::quit);
    QElapsedTimer t;
    t.start();
    engine.start(s, entries);
    // Waits only when start left the engine converting, so a start that never began does not block
    // on a finished signal.
    if (engine.state().bConverting)
        loop.exec();
    const double ms = double(t.nsecsElapsed()) / 1e6;
    // Any error or stop message turns the time into -1, which the final check treats as a failure.
    return engine.result().ErrorCount == 0 && engine.result().StopMessage.isEmpty() ? ms : -1;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int count = 8;
    // The normalised engine batch may take up to 1.7 times the plain one.
    const double target = 1.7;

    const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
    if (ffmpeg.isEmpty()) {
        benchOut(QStringLiteral("needs ffmpeg"));
        return 2;
    }
    QTemporaryDir dir;
    if (!dir.isValid())
        return 2;
    const QDir d(dir.path());
    d.mkpath(QStringLiteral("out"));
    QStringList inputs;
    for (int i = 0; i < count; ++i) {
        const QString in = d.filePath(QStringLiteral("%1.mp3").arg(i, 2, 10, QLatin1Char('0')));
        // Amplitudes rise by 0.05 per file, from 0.05 for file 0 to 0.40 for file 7, so the files
        // differ in loudness and need different gains; seed i+1 gives each file its own noise.
        const QString graph = QStringLiteral("anoisesrc=color=pink:amplitude=%1:duration=60:seed=%2:sample_rate=44100")
                                  .arg(0.05 + 0.05 * i)
                                  .arg(i + 1);
        if (!benchRunTool(ffmpeg, {"-y", "-hide_banner", "-loglevel", "error", "-f", "lavfi", "-i", graph, "-ac", "2",
                                   "-c:a", "libmp3lame", "-b:a", "192k", in})) {
            benchOut(QStringLiteral("cannot make the input"));
            return 2;
        }
        inputs << in;
    }
    const QString out = d.filePath(QStringLiteral("out/o.mp3"));
    // An untimed encode, so the first timed encode does not pay for loading ffmpeg and the first
    // input.
    benchRunTool(ffmpeg, encodeArgs(inputs.first(), out, {})); // warm the caches

    QElapsedTimer t;
    t.start();
    double cpu = cpuSeconds();
    // Each call returns the processor seconds since the previous call and moves the mark forward;
    // the first lap runs from the reading just above.
    const auto cpuLap = [&cpu] {
        const double now = cpuSeconds();
        const double lap = now - cpu;
        cpu = now;
        return lap;
    };
    int encoded = 0;
    for (const QString &in : inputs)
        encoded += benchRunTool(ffmpeg, encodeArgs(in, out, {})) ? 1 : 0;
    const double encodeMs = double(t.nsecsElapsed()) / 1e6;
    const double encodeCpu = cpuLap();

    t.restart();
    int filtered = 0;
    // FFmpeg's own loudness filter, decoded to a null output, is timed only for comparison with
    // the library measurement.
    for (const QString &in : inputs)
        filtered += benchRunTool(ffmpeg, {"-nostdin", "-hide_banner", "-loglevel", "error", "-i", in, "-map", "0:a:0",
                                          "-af", "ebur128=peak=true", "-f", "null", "-"})
            ? 1
            : 0;
    const double filterMs = double(t.nsecsElapsed()) / 1e6;
    const double filterCpu = cpuLap();

    t.restart();
    QList<TLoudnessMeasurement> measured;
    for (const QString &in : inputs) {
        TLoudnessRequest r;
        r.FFmpeg = ffmpeg;
        r.Input = in;
        // Channels and rate match the stereo 44100 Hz inputs made above.
        r.Channels = 2;
        r.SampleRate = 44100;
        measured << MeasureLoudness(r);
    }
    const double measureMs = double(t.nsecsElapsed()) / 1e6;
    const double measureCpu = cpuLap();

    t.restart();
    int normalised = 0;
    for (int i = 0; i < count; ++i) {
        // measured was appended in input order, so index i pairs each file with its own
        // measurement; when g.Apply is false the file is encoded with no filter, as in the plain
        // batch.
        const TGainDecision g = DecideGain(measured.at(i).Loudness, measured.at(i).TruePeak, -18, -1);
        normalised += benchRunTool(ffmpeg, encodeArgs(inputs.at(i), out, g.Apply ? GainFilter(g.GainDb) : QString())) ? 1 : 0;
    }
    const double secondPassMs = double(t.nsecsElapsed()) / 1e6;
    const double secondPassCpu = cpuLap();

    const QString engineOut = d.filePath(QStringLiteral("engine"));
    d.mkpath(QStringLiteral("engine"));
    // The plain engine batch runs first, and the normalised one then overwrites its outputs in the
    // same directory.
    const double enginePlainMs = engineBatch(ffmpeg, inputs, engineOut, false);
    const double engineNormalisedMs = engineBatch(ffmpeg, inputs, engineOut, true);
    // A failed plain batch leaves the ratio at -1 instead of dividing by -1.
    const double engineRatio = enginePlainMs > 0 ? engineNormalisedMs / enginePlainMs : -1;

    int ok = 0;
    for (const TLoudnessMeasurement &m : measured)
        ok += m.hasLoudness() ? 1 : 0;
    const double measureRatio = measureMs / encodeMs;
    const double filterRatio = filterMs / encodeMs;
    // The normalised batch counts both passes, the measurement and the encode with gain, against
    // the single plain encode.
    const double batchRatio = (measureMs + secondPassMs) / encodeMs;
    benchOut(QStringLiteral("%1 MP3 files of 60 s, encoded to MP3 at 192 kbit/s").arg(count));
    benchOut(QStringLiteral("encode:                 %1 ms, %2 s of processor").arg(encodeMs, 0, 'f', 0).arg(encodeCpu, 0, 'f', 2));
    benchOut(QStringLiteral("ffmpeg ebur128 filter:  %1 ms = %2 x the encode; processor %3 x")
                 .arg(filterMs, 0, 'f', 0).arg(filterRatio, 0, 'f', 3).arg(filterCpu / encodeCpu, 0, 'f', 3));
    benchOut(QStringLiteral("measure (libebur128):   %1 ms = %2 x the encode, %3 x the filter; processor %4 x the encode")
                 .arg(measureMs, 0, 'f', 0).arg(measureRatio, 0, 'f', 3).arg(measureMs / filterMs, 0, 'f', 3)
                 .arg(measureCpu / encodeCpu, 0, 'f', 3));
    benchOut(QStringLiteral("normalised batch, processor: %1 x the plain batch")
                 .arg((measureCpu + secondPassCpu) / encodeCpu, 0, 'f', 3));
    benchOut(QStringLiteral("normalised batch:       %1 ms = %2 x the plain batch")
                 .arg(measureMs + secondPassMs, 0, 'f', 0).arg(batchRatio, 0, 'f', 3));
    benchOut(QStringLiteral("engine, plain batch:    %1 ms").arg(enginePlainMs, 0, 'f', 0));
    benchOut(QStringLiteral("engine, normalised:     %1 ms = %2 x the plain batch (target <= %3): %4")
                 .arg(engineNormalisedMs, 0, 'f', 0).arg(engineRatio, 0, 'f', 3).arg(target, 0, 'f', 2)
                 .arg(engineRatio > 0 && engineRatio <= target ? QStringLiteral("met") : QStringLiteral("NOT met")));
    // Any failed encode, filter run or measurement, or a failed engine batch, returns 1 even when
    // the timing target was met.
    if (encoded != count || filtered != count || normalised != count || ok != count || enginePlainMs < 0
        || engineNormalisedMs < 0) {
        benchOut(QStringLiteral("not every file was encoded or measured"));
        return 1;
    }
    // Both engine batches succeeded to get here, so engineRatio is a real ratio and not the -1
    // marker.
    return engineRatio <= target ? 0 : 1;
}
