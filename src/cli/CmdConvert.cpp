// "convert": converts files, folders and list files with the encoder defaults or a
// profile, through the same engine as the program's window; or writes the commands to
// a script.

#include "cli/CliCommand.h"
#include "core/conversion/ConversionEngine.h"
#include "core/conversion/EncoderSetup.h"
#include "core/filelist/FileAdder.h"
#include "core/filelist/FileListModel.h"
#include "core/platform/TerminationSignals.h"
#include "core/settings/AppContext.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>

#include <cstdio>
#include <unistd.h>

namespace {

const char *const usageText =
    "Usage: wavelore-cli convert [--profile FILE] [--output-dir DIR | --output FILE]\n"
    "                            [--if-exists rename|overwrite|skip] [--jobs N|auto] [--keep-dates]\n"
    "                            [--script FILE] INPUT...\n"
    "  INPUT          media files, folders (searched as \"Add folder...\" does) and .lst file lists\n"
    "  --output-dir   folder for the outputs (made when missing); default: beside each input\n"
    "  --output       the output file, for a single input\n"
    "  --if-exists    when the output exists: rename (default), overwrite or skip\n"
    "  --jobs         FFmpeg processes at once (default auto: one per CPU core)\n"
    "  --keep-dates   give each output the dates of its input\n"
    "  --script       write the commands to FILE instead of converting: \".bat\" gives a Windows\n"
    "                 batch file, any other name a POSIX shell script (one command per line)\n"
    "Prints one line per file as it finishes: STATUS, TAB, input, TAB, output.\n"
    "Exit status: 0 nothing failed, 1 usage, 2 a file failed, 3 FFmpeg missing, 130 interrupted.\n";

int usageError(const QString &why)
{
    cliErr(QStringLiteral("wavelore-cli convert: %1\n").arg(why) + QString::fromLatin1(usageText));
    return 1;
}

QString clockText(double secs)
{
    if (secs < 0)
        return QStringLiteral("--:--:--");
    const qint64 s = qint64(secs + 0.5);
    return QStringLiteral("%1:%2:%3")
        .arg(s / 3600, 2, 10, QLatin1Char('0'))
        .arg(s / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(s % 60, 2, 10, QLatin1Char('0'));
}

int runConvert(const TAppContext &context, const QStringList &args)
{
    QString profile;
    QString outputDir;
    QString outputFile;
    QString script;
    TOverwriteParams policy = opRename;
    int jobs = 0;
    bool keepDates = false;
    QStringList inputs;
    bool optionsEnded = false;

    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &a = args.at(i);
        const bool hasValue = i + 1 < args.size();
        if (!optionsEnded && a == QLatin1String("--")) {
            optionsEnded = true;
        } else if (!optionsEnded && a == QLatin1String("--profile")) {
            if (!hasValue)
                return usageError(QStringLiteral("--profile needs a file"));
            profile = args.at(++i);
        } else if (!optionsEnded && a == QLatin1String("--output-dir")) {
            if (!hasValue)
                return usageError(QStringLiteral("--output-dir needs a folder"));
            outputDir = args.at(++i);
        } else if (!optionsEnded && a == QLatin1String("--output")) {
            if (!hasValue)
                return usageError(QStringLiteral("--output needs a file"));
            outputFile = args.at(++i);
        } else if (!optionsEnded && a == QLatin1String("--script")) {
            if (!hasValue)
                return usageError(QStringLiteral("--script needs a file"));
            script = args.at(++i);
        } else if (!optionsEnded && a == QLatin1String("--if-exists")) {
            const QString v = hasValue ? args.at(++i) : QString();
            if (v == QLatin1String("rename"))
                policy = opRename;
            else if (v == QLatin1String("overwrite"))
                policy = opOverwrite;
            else if (v == QLatin1String("skip"))
                policy = opSkip;
            else
                return usageError(QStringLiteral("--if-exists takes rename, overwrite or skip"));
        } else if (!optionsEnded && a == QLatin1String("--jobs")) {
            const QString v = hasValue ? args.at(++i) : QString();
            bool ok = false;
            const int n = v.toInt(&ok);
            if (v == QLatin1String("auto"))
                jobs = 0;
            else if (ok && n >= 1 && n <= 256)
                jobs = n;
            else
                return usageError(QStringLiteral("--jobs takes a number from 1 to 256 or \"auto\""));
        } else if (!optionsEnded && a == QLatin1String("--keep-dates")) {
            keepDates = true;
        } else if (!optionsEnded && a.startsWith(QLatin1String("--"))) {
            return usageError(QStringLiteral("unknown option \"%1\"").arg(a));
        } else {
            inputs << a;
        }
    }
    if (inputs.isEmpty())
        return usageError(QStringLiteral("no input"));
    if (!outputDir.isEmpty() && !outputFile.isEmpty())
        return usageError(QStringLiteral("--output-dir and --output exclude each other"));
    for (const QString &in : inputs)
        if (!QFileInfo::exists(in))
            return usageError(QStringLiteral("input not found: %1").arg(in));

    const TAppParams &app = context.AppParams;
    TConversionSettings settings;
    QString profileError;
    if (!DefaultEncoderSettings(settings.Encoder, app.ffmpeg, profile, &profileError))
        return usageError(profileError);

    // The files as the list would hold them: folders searched and list files read by
    // the same adder, chapters split as the options say.
    TFileListModel model;
    TFileAdder adder(&model);
    adder.setOptions(AddOptionsFromParams(app));
    QObject::connect(&adder, &TFileAdder::listFileError, [](const QString &file, const QString &error) {
        cliErr(QStringLiteral("wavelore-cli convert: cannot read %1: %2\n").arg(file, error));
    });
    for (const QString &in : inputs) {
        const QFileInfo fi(in);
        if (fi.isDir())
            adder.addFolder(fi.absoluteFilePath());
        else if (fi.suffix().compare(QLatin1String("lst"), Qt::CaseInsensitive) == 0)
            adder.addListFile(fi.absoluteFilePath());
        else if (AcceptedFilePath(fi.absoluteFilePath()).isEmpty())
            cliErr(QStringLiteral("wavelore-cli convert: not a supported media file, left out: %1\n").arg(in));
        else
            adder.addFiles({fi.absoluteFilePath()});
    }
    adder.waitUntilIdle(24 * 3600 * 1000);
    const QList<TConversionEntry> entries = EntriesFromFileList(model);
    if (entries.isEmpty()) {
        cliErr(QStringLiteral("wavelore-cli convert: no media files to convert\n"));
        return 1;
    }
    if (!outputFile.isEmpty() && entries.size() > 1)
        return usageError(QStringLiteral("--output takes a single input"));

    if (!outputDir.isEmpty()) {
        const QString dir = QFileInfo(outputDir).absoluteFilePath();
        QDir().mkpath(dir);
        settings.Output.OutDirMode = 4;
        settings.Output.OutDir = dir;
    }
    if (!outputFile.isEmpty()) {
        settings.Run.bAutoConvert = true;
        settings.Run.OutFile = QFileInfo(outputFile).absoluteFilePath();
    }
    settings.Run.bOverwriteParams = true;
    settings.Run.Overwrite = policy;
    settings.Run.Silent = 2;
    settings.DeletePartialWhenSilent = true; // an interrupted run leaves no half files
    settings.Output.KeepFileDates = keepDates;
    settings.Output.OutputExists = policy;
    settings.MaxJobs = jobs;
    settings.HideEncoderOutput = true;
    settings.Tools = ConversionToolsFrom(app);
    settings.Texts = ConversionTextsFrom(context.Strings);
    if (!script.isEmpty()) {
        settings.BatOnly = true;
        settings.ScriptFile = QFileInfo(script).absoluteFilePath();
    }

    TConversionEngine engine;
    TUnattendedRequests requests(true);
    engine.setRequests(&requests);

    const bool live = !settings.BatOnly && ::isatty(STDERR_FILENO) == 1;
    bool liveShown = false;
    QElapsedTimer liveClock;
    liveClock.start();
    auto clearLive = [&] {
        if (liveShown) {
            cliErr(QStringLiteral("\r\033[K"));
            liveShown = false;
        }
    };
    if (live) {
        QObject::connect(&engine, &TConversionEngine::progressChanged, [&](const TJobProgress &) {
            if (liveClock.elapsed() < 250 && liveShown)
                return;
            liveClock.restart();
            QString line;
            for (const TJobProgress &p : engine.runningProgress()) {
                line += QStringLiteral("%1% file %2 of %3 %4x  ")
                            .arg(p.Percent, 3)
                            .arg(p.FileNo)
                            .arg(p.FilesTotal)
                            .arg(p.Speed, 0, 'f', 1);
            }
            const QList<TJobProgress> running = engine.runningProgress();
            if (!running.isEmpty())
                line += QStringLiteral("left %1").arg(clockText(running.first().BatchSecondsLeft));
            cliErr(QStringLiteral("\r\033[K") + line.left(200));
            liveShown = true;
        });
    }
    QObject::connect(&engine, &TConversionEngine::entryFinished, [&](int index) {
        if (settings.BatOnly)
            return;
        const TConversionJob &job = engine.job(index);
        clearLive();
        cliOut(job.Status + QLatin1Char('\t') + job.Input + QLatin1Char('\t') + job.Output + QLatin1Char('\n'));
        std::fflush(stdout);
    });

    bool interrupted = false;
    TTerminationSignals termination;
    termination.install();
    QObject::connect(&termination, &TTerminationSignals::terminationRequested, [&](int) {
        interrupted = true;
        engine.abort();
    });
    QObject::connect(&engine, &TConversionEngine::finished, [](const TBatchResult &) { QCoreApplication::quit(); });

    engine.start(settings, entries);
    QCoreApplication::exec();
    clearLive();

    const TBatchResult &r = engine.result();
    for (const QString &m : requests.messages())
        cliErr(m + QLatin1Char('\n'));
    if (r.FFmpegMissing)
        return 3;
    if (!engine.errorLog().isEmpty())
        cliErr(engine.errorLog().lines().join(QLatin1Char('\n')) + QLatin1Char('\n'));
    if (!r.StopMessage.isEmpty())
        cliErr(QStringLiteral("wavelore-cli convert: stopped: %1\n").arg(r.StopMessage));
    if (settings.BatOnly && r.ReachedEnd && !r.ScriptWritten)
        cliErr(QStringLiteral("wavelore-cli convert: cannot write %1: %2\n").arg(settings.ScriptFile, r.ScriptError));
    if (interrupted)
        return 130;
    if (r.ErrorCount > 0 || !r.StopMessage.isEmpty() || (settings.BatOnly && !r.ScriptWritten))
        return 2;
    return 0;
}

CliCommandRegistrar reg({"convert",
                         "convert [--profile FILE] [--output-dir DIR | --output FILE] "
                         "[--if-exists rename|overwrite|skip] [--jobs N|auto] [--keep-dates] [--script FILE] INPUT...",
                         "convert files, folders and .lst lists with the default settings or a profile, "
                         "or write the commands to a script",
                         runConvert});

} // namespace
