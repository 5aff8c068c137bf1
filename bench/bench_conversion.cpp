// Wall time of "wavelore-cli convert" with one and two jobs (start, analysis and
// conversion), against a plain loop that runs the same FFmpeg commands one after another,
// in the same run; the engine alone on entries analysed beforehand (the window's case) is
// printed beside it. The same commands two at a time show what two cores allow, and
// SoundConverter (a peer, when installed) converts the same files with the same settings. Two sets: 16 stereo
// WAV files of 30 s, and six of 3 minutes (pink noise), to MP3 at 192 kbit/s CBR.

#include "BenchMedia.h"
#include "core/conversion/ConversionEngine.h"
#include "core/conversion/EncoderSetup.h"
#include "core/media/FFmpegInfo.h"
#include "core/media/MediaRecords.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <deque>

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

// Runs every command with at most `parallel` at a time; the number that succeeded.
int runCommands(const QString &exe, const QList<QStringList> &commands, int parallel)
{
    std::deque<QStringList> queue(commands.begin(), commands.end());
    QList<QProcess *> running;
    int ok = 0;
    while (!queue.empty() || !running.isEmpty()) {
        while (!queue.empty() && running.size() < parallel) {
            auto *p = new QProcess;
            p->setStandardOutputFile(QProcess::nullDevice());
            p->setStandardErrorFile(QProcess::nullDevice());
            p->start(exe, queue.front());
            queue.pop_front();
            running << p;
        }
        // Whichever ends first frees its place at once.
        for (qsizetype i = running.size() - 1; i >= 0; --i) {
            QProcess *p = running.at(i);
            if (p->state() == QProcess::NotRunning || p->waitForFinished(running.size() > 1 ? 2 : -1)) {
                ok += p->exitStatus() == QProcess::NormalExit && p->exitCode() == 0 ? 1 : 0;
                running.removeAt(i);
                delete p;
            }
        }
    }
    return ok;
}

struct TSet {
    QString Label;
    int Count;
    QString Source; // lavfi source of each file
    double TargetOne;
    double TargetTwo;
};

QString ratioText(double r, double target)
{
    return QStringLiteral("%1 x the loop (target <= %2): %3")
        .arg(r, 0, 'f', 3).arg(target, 0, 'f', 2).arg(r <= target ? QStringLiteral("met") : QStringLiteral("NOT met"));
}

// Converts one set every way; false when a target is missed or a file failed.
bool measure(const TSet &set, const QString &ffmpeg, const QString &cli, const QString &soundconverter, const QDir &d)
{
    const QString in = set.Label + QStringLiteral("-in");
    d.mkpath(in);
    const QString first = d.filePath(in + QStringLiteral("/00.wav"));
    if (!benchRunTool(ffmpeg, {"-y", "-hide_banner", "-loglevel", "error", "-f", "lavfi", "-i", set.Source, "-ac", "2",
                               "-c:a", "pcm_s16le", first})) {
        benchOut(QStringLiteral("cannot make the input"));
        return false;
    }
    // The entries as the file list holds them: analysed when they were added.
    QList<TConversionEntry> entries;
    QStringList inputs;
    for (int i = 0; i < set.Count; ++i) {
        const QString name = d.filePath(in + QStringLiteral("/%1.wav").arg(i, 2, 10, QLatin1Char('0')));
        if (i > 0 && !QFile::copy(first, name))
            return false;
        TConversionEntry e = EntryForFile(name);
        TVideoFileInfo info;
        ClearFileInfo(info);
        GetFileInfo_FFmpeg(name, ffmpeg, QString(), info);
        SetEntryAnalysis(e, info);
        entries << e;
        inputs << name;
    }

    TConversionSettings s;
    DefaultEncoderSettings(s.Encoder, ffmpeg);
    s.Encoder.Audio.Bitrate = QStringLiteral("192");
    s.Tools.FFmpeg = ffmpeg;
    s.Output.OutDirMode = 4;
    s.HideEncoderOutput = true;

    // The commands the engine runs, for the loops.
    const QString loopDir = set.Label + QStringLiteral("-loop");
    QList<QStringList> commands;
    {
        TConversionSettings script = s;
        script.BatOnly = true;
        script.Output.OutDir = d.filePath(loopDir);
        TConversionEngine e;
        runEngine(script, entries, e);
        for (int i = 0; i < e.entryCount(); ++i)
            commands << e.job(i).Command.Args;
    }
    if (commands.size() != set.Count || commands.first().isEmpty()) {
        benchOut(QStringLiteral("no commands"));
        return false;
    }
    benchOut(QStringLiteral("-- %1: %2 files, command: ffmpeg %3").arg(set.Label).arg(set.Count).arg(commands.first().join(QLatin1Char(' '))));
    d.mkpath(set.Label + QStringLiteral("-warm"));
    d.mkpath(loopDir);
    benchRunTool(ffmpeg, QStringList(commands.first()).replaceInStrings(QLatin1Char('/') + loopDir + QLatin1Char('/'),
                                                                        QLatin1Char('/') + set.Label + QStringLiteral("-warm/")));

    QElapsedTimer t;
    t.start();
    const int loopOk = runCommands(ffmpeg, commands, 1);
    const double loopMs = double(t.nsecsElapsed()) / 1e6;

    // The same commands two at a time into fresh names (what two cores allow at best).
    QList<QStringList> pairCommands;
    d.mkpath(set.Label + QStringLiteral("-pair"));
    for (const QStringList &c : std::as_const(commands))
        pairCommands << QStringList(c).replaceInStrings(QLatin1Char('/') + loopDir + QLatin1Char('/'),
                                                        QLatin1Char('/') + set.Label + QStringLiteral("-pair/"));
    t.restart();
    const int pairOk = runCommands(ffmpeg, pairCommands, 2);
    const double pairMs = double(t.nsecsElapsed()) / 1e6;

    // The window's case: the engine with entries the list analysed when they were added.
    double engineMs[2] = {0, 0};
    int errors = 0;
    for (int jobs : {1, 2}) {
        TConversionSettings run = s;
        run.MaxJobs = jobs;
        run.Output.OutDir = d.filePath(set.Label + QStringLiteral("-jobs%1").arg(jobs));
        TConversionEngine e;
        t.restart();
        const TBatchResult r = runEngine(run, entries, e);
        engineMs[jobs - 1] = double(t.nsecsElapsed()) / 1e6;
        errors += r.ErrorCount + (r.ReachedEnd ? 0 : 1);
    }
    // The whole program from the command line: start, analysis, conversion.
    const QString profile = d.filePath(QStringLiteral("mp3-192.ini"));
    {
        QFile f(profile);
        if (!f.open(QIODevice::WriteOnly) || f.write("[AUDIO]\r\nOutputFormat=MP3\r\nAudioBitrate=192\r\n") < 0)
            return false;
    }
    double ms[2] = {0, 0};
    for (int jobs : {1, 2}) {
        const QString out = d.filePath(set.Label + QStringLiteral("-cli%1").arg(jobs));
        t.restart();
        QByteArray printed;
        const bool ran = benchRunTool(cli, QStringList{"convert", "--jobs", QString::number(jobs), "--profile", profile,
                                                       "--output-dir", out} + inputs, &printed);
        ms[jobs - 1] = double(t.nsecsElapsed()) / 1e6;
        const int made = int(QDir(out).entryList({QStringLiteral("*.mp3")}, QDir::Files).size());
        if (!ran || made != set.Count)
            ++errors;
    }
    const double r1 = ms[0] / loopMs, r2 = ms[1] / loopMs;
    benchOut(QStringLiteral("plain loop:          %1 ms (%2 of %3 converted)").arg(loopMs, 0, 'f', 0).arg(loopOk).arg(set.Count));
    benchOut(QStringLiteral("two at a time:       %1 ms = %2 x the loop (%3 converted)")
                 .arg(pairMs, 0, 'f', 0).arg(pairMs / loopMs, 0, 'f', 3).arg(pairOk));
    benchOut(QStringLiteral("engine, 1 job:       %1 ms = %2 x the loop (entries analysed beforehand)")
                 .arg(engineMs[0], 0, 'f', 0).arg(engineMs[0] / loopMs, 0, 'f', 3));
    benchOut(QStringLiteral("engine, 2 jobs:      %1 ms = %2 x the loop (entries analysed beforehand)")
                 .arg(engineMs[1], 0, 'f', 0).arg(engineMs[1] / loopMs, 0, 'f', 3));
    benchOut(QStringLiteral("wavelore-cli, 1 job: %1 ms = %2").arg(ms[0], 0, 'f', 0).arg(ratioText(r1, set.TargetOne)));
    benchOut(QStringLiteral("wavelore-cli, 2 jobs: %1 ms = %2").arg(ms[1], 0, 'f', 0).arg(ratioText(r2, set.TargetTwo)));
    bool ok = loopOk == set.Count && errors == 0 && r1 <= set.TargetOne && r2 <= set.TargetTwo;

    if (soundconverter.isEmpty()) {
        benchOut(QStringLiteral("SoundConverter:      not installed, not compared"));
    } else {
        for (int jobs : {1, 2}) {
            const QString out = d.filePath(set.Label + QStringLiteral("-sc%1").arg(jobs));
            d.mkpath(out);
            QProcess p;
            p.setProcessChannelMode(QProcess::MergedChannels);
            p.setStandardOutputFile(QProcess::nullDevice());
            t.restart();
            p.start(soundconverter, QStringList{"-b", "-f", "mp3", "-m", "cbr", "-q", "192", "-j", QString::number(jobs),
                                                "-o", out} + inputs);
            const bool ran = p.waitForStarted(10000) && p.waitForFinished(3600 * 1000);
            const double scMs = double(t.nsecsElapsed()) / 1e6;
            int made = 0; // the peer may rebuild folders below its output folder
            for (QDirIterator it(out, {QStringLiteral("*.mp3")}, QDir::Files, QDirIterator::Subdirectories); it.hasNext(); it.next())
                ++made;
            const double ours = ms[jobs - 1];
            // Within 5 % of the peer with one job, ahead of it with two.
            const bool beat = jobs == 1 ? ours <= scMs * 1.05 : ours < scMs;
            benchOut(QStringLiteral("SoundConverter -j %1: %2 ms = %3 x the loop (%4 files); wavelore-cli: %5 x its time: %6")
                         .arg(jobs).arg(scMs, 0, 'f', 0).arg(scMs / loopMs, 0, 'f', 3).arg(made)
                         .arg(ours / scMs, 0, 'f', 3)
                         .arg(!ran || made != set.Count ? QStringLiteral("not comparable")
                              : beat                    ? QStringLiteral("met")
                                                        : QStringLiteral("NOT met")));
            if (ran && made == set.Count)
                ok = ok && beat;
        }
    }
    return ok;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
    if (ffmpeg.isEmpty()) {
        benchOut(QStringLiteral("needs ffmpeg"));
        return 2;
    }
    const QString cli = QCoreApplication::applicationDirPath() + QStringLiteral("/wavelore-cli");
    if (!QFile::exists(cli)) {
        benchOut(QStringLiteral("needs %1").arg(cli));
        return 2;
    }
    const QString soundconverter = QStandardPaths::findExecutable(QStringLiteral("soundconverter"));
    QTemporaryDir dir;
    if (!dir.isValid())
        return 2;
    const QDir d(dir.path());
    const TSet sets[] = {
        {QStringLiteral("30s"), 16, QStringLiteral("sine=frequency=440:duration=30"), 1.03, 0.55},
        {QStringLiteral("3min"), 6, QStringLiteral("anoisesrc=d=180:c=pink:r=44100"), 1.02, 0.53},
    };
    bool ok = true;
    for (const TSet &s : sets)
        ok = measure(s, ffmpeg, cli, soundconverter, d) && ok;
    return ok ? 0 : 1;
}
