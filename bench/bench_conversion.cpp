// Wall time of a batch through the conversion engine with one and two jobs, against a
// plain loop that runs the same FFmpeg commands one after another, in the same run:
// 16 stereo WAV files of 30 s to MP3 at 192 kbit/s CBR.

#include "BenchMedia.h"
#include "core/conversion/ConversionEngine.h"
#include "core/conversion/EncoderSetup.h"
#include "core/media/FFmpegInfo.h"
#include "core/media/MediaRecords.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

TBatchResult runEngine(const TConversionSettings &s, const QList<TConversionEntry> &entries, TConversionEngine &engine)
{
    QEventLoop loop;
    QObject::connect(&engine, &TConversionEngine::finished, &loop, &QEventLoop::quit);
    engine.start(s, entries);
    if (engine.state().bConverting)
        loop.exec();
    return engine.result();
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int count = 16;
    const double targetOne = 1.10;
    const double targetTwo = 0.60;

    const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
    if (ffmpeg.isEmpty()) {
        benchOut(QStringLiteral("needs ffmpeg"));
        return 2;
    }
    QTemporaryDir dir;
    if (!dir.isValid())
        return 2;
    const QDir d(dir.path());
    const QString first = d.filePath(QStringLiteral("in/00.wav"));
    d.mkpath(QStringLiteral("in"));
    if (!benchRunTool(ffmpeg, {"-y", "-hide_banner", "-loglevel", "error", "-f", "lavfi", "-i",
                               "sine=frequency=440:duration=30", "-f", "lavfi", "-i", "sine=frequency=660:duration=30",
                               "-filter_complex", "[0:a][1:a]amerge=inputs=2", "-ac", "2", first})) {
        benchOut(QStringLiteral("cannot make the input"));
        return 2;
    }

    // The entries as the file list holds them: analysed when they were added.
    QList<TConversionEntry> entries;
    for (int i = 0; i < count; ++i) {
        const QString name = d.filePath(QStringLiteral("in/%1.wav").arg(i, 2, 10, QLatin1Char('0')));
        if (i > 0 && !QFile::copy(first, name))
            return 2;
        TConversionEntry e = EntryForFile(name);
        TVideoFileInfo info;
        ClearFileInfo(info);
        GetFileInfo_FFmpeg(name, ffmpeg, QString(), info);
        SetEntryAnalysis(e, info);
        entries << e;
    }

    TConversionSettings s;
    DefaultEncoderSettings(s.Encoder, ffmpeg);
    s.Encoder.AudioBitrate = QStringLiteral("192");
    s.Tools.FFmpeg = ffmpeg;
    s.Output.OutDirMode = 4;
    s.HideEncoderOutput = true;

    // The commands the engine runs, for the plain loop.
    QList<QStringList> commands;
    {
        TConversionSettings script = s;
        script.BatOnly = true;
        script.Output.OutDir = d.filePath(QStringLiteral("loop"));
        TConversionEngine e;
        runEngine(script, entries, e);
        for (int i = 0; i < e.entryCount(); ++i)
            commands << e.job(i).Command.Args;
    }
    if (commands.size() != count || commands.first().isEmpty()) {
        benchOut(QStringLiteral("no commands"));
        return 2;
    }
    benchOut(QStringLiteral("%1 files of 30 s, command: ffmpeg %2").arg(count).arg(commands.first().join(QLatin1Char(' '))));
    d.mkpath(QStringLiteral("warm"));
    d.mkpath(QStringLiteral("loop"));
    benchRunTool(ffmpeg, QStringList(commands.first()).replaceInStrings(QStringLiteral("/loop/"), QStringLiteral("/warm/")));

    QElapsedTimer t;
    t.start();
    int loopOk = 0;
    for (const QStringList &args : commands)
        loopOk += benchRunTool(ffmpeg, args) ? 1 : 0;
    const double loopMs = double(t.nsecsElapsed()) / 1e6;

    double ms[2] = {0, 0};
    int errors = 0;
    for (int jobs : {1, 2}) {
        TConversionSettings run = s;
        run.MaxJobs = jobs;
        run.Output.OutDir = d.filePath(QStringLiteral("jobs%1").arg(jobs));
        TConversionEngine e;
        t.restart();
        const TBatchResult r = runEngine(run, entries, e);
        ms[jobs - 1] = double(t.nsecsElapsed()) / 1e6;
        errors += r.ErrorCount + (r.ReachedEnd ? 0 : 1);
    }

    const double r1 = ms[0] / loopMs;
    const double r2 = ms[1] / loopMs;
    benchOut(QStringLiteral("plain loop:      %1 ms (%2 of %3 converted)").arg(loopMs, 0, 'f', 0).arg(loopOk).arg(count));
    benchOut(QStringLiteral("engine, 1 job:   %1 ms = %2 x the loop (target <= %3): %4")
                 .arg(ms[0], 0, 'f', 0).arg(r1, 0, 'f', 3).arg(targetOne, 0, 'f', 2)
                 .arg(r1 <= targetOne ? QStringLiteral("met") : QStringLiteral("NOT met")));
    benchOut(QStringLiteral("engine, 2 jobs:  %1 ms = %2 x the loop (target <= %3): %4")
                 .arg(ms[1], 0, 'f', 0).arg(r2, 0, 'f', 3).arg(targetTwo, 0, 'f', 2)
                 .arg(r2 <= targetTwo ? QStringLiteral("met") : QStringLiteral("NOT met")));
    if (loopOk != count || errors != 0) {
        benchOut(QStringLiteral("not every file was converted"));
        return 1;
    }
    return r1 <= targetOne && r2 <= targetTwo ? 0 : 1;
}
