// "convert": converts files, folders and list files with the encoder defaults or a
// profile, through the same engine as the program's window; or writes the commands to
// a script.

#include "cli/CliCommand.h"
#include "core/conversion/BatchScript.h"
#include "core/conversion/ConversionEngine.h"
#include "core/session/AppSession.h"
#include "core/conversion/EncoderSetup.h"
#include "core/encoding/NamePattern.h"
#include "core/filelist/FileAdder.h"
#include "core/filelist/FileListModel.h"
#include "core/loudness/LoudnessSettings.h"
#include "core/media/CodecTables.h"
#include "core/platform/TerminationSignals.h"
#include "core/settings/AppContext.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>

#include <cstdio>
#include <unistd.h>

namespace {

// Printed after the options in "convert --help". Its status words are the ones that statusWord and
// notTaken print, and its exit codes are the ones runConvert returns.
const char *const epilogue =
    "Prints one line per input as it is done with: STATUS, TAB, input, TAB, output (empty when\n"
    "there is none). In names a tab, line feed, carriage return and backslash are written as\n"
    "\\t, \\n, \\r and \\\\, and a byte that is not UTF-8 as \\xHH, so each status is one line.\n"
    "STATUS is one of these words, in English whatever the language:\n"
    "  Done               converted\n"
    "  OK - Renamed       converted; the output got a free name, as one existed or the output\n"
    "                     would have been the input itself\n"
    "  OK - Overwritten   converted; the output replaced an existing file\n"
    "  Skipped            the output exists and --if-exists skip left it alone\n"
    "  Up to date         the output exists and is not older than its input (--if-exists update);\n"
    "                     with album loudness or album ReplayGain, neither is any other output of\n"
    "                     its album (an album is converted whole or not at all)\n"
    "  Done, original in trash\n"
    "                     converted and checked; the input went to the trash (--trash-originals)\n"
    "  Error (N)          FFmpeg ended with exit code N; \"Error\" alone when the output\n"
    "                     could not be made or written, or would replace another input\n"
    "  Aborted            interrupted, or the batch stopped before this file\n"
    "  Missing            no such file\n"
    "  Duplicate          another name of a file already in the batch\n"
    "  Unsupported        not a media file, not a regular file (a FIFO, a device), a name that\n"
    "                     is not valid UTF-8, or a folder or list with nothing to convert\n"
    "Why an input was not converted goes to standard error; the other inputs still convert.\n"
    "\n"
    "Exit status:\n"
    "  0    every input was converted (or skipped by --if-exists skip or update); with --script,\n"
    "       written; with --dry-run, every input would be converted\n"
    "  1    usage error, or --script FILE would replace an input or a file that is not a\n"
    "       Wavelore script (nothing is converted or written)\n"
    "  2    an input was not converted (error, missing, duplicate, unsupported), or the\n"
    "       script could not be written\n"
    "  3    FFmpeg is missing\n"
    "  130  interrupted (Ctrl+C, SIGTERM, SIGHUP)\n";

// Rounds to whole seconds and prints hours, minutes and seconds in two digits each: 3725.6 gives
// 3726, shown as "01:02:06". A negative time means unknown.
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

// A name as one field of a status line.
QString fieldText(const QString &name)
{
    QString out;
    out.reserve(name.size());
    // The backslash is escaped too, so "\t" in a status line always stands for a tab. A name that
    // holds a backslash followed by "t" is shown as "\\t".
    for (const QChar c : name) {
        switch (c.unicode()) {
        case '\\': out += QLatin1String("\\\\"); break;
        case '\t': out += QLatin1String("\\t"); break;
        case '\n': out += QLatin1String("\\n"); break;
        case '\r': out += QLatin1String("\\r"); break;
        default: out += c;
        }
    }
    return out;
}

// Length of the well-formed UTF-8 sequence at b[i], 0 when there is none.
int utf8Length(const QByteArray &b, qsizetype i)
{
    // Reading past the end gives 0, which is no continuation byte, so a sequence cut off at the
    // end gives 0.
    const auto at = [&](qsizetype k) { return k < b.size() ? uchar(b.at(k)) : 0; };
    const auto cont = [&](qsizetype k) { return (at(k) & 0xC0) == 0x80; };
    const uchar c = at(i);
    if (c < 0x80)
        return 1;
    // 0xC0 and 0xC1 are left out because they could only start overlong two-byte forms; lead bytes
    // from 0x80 to 0xC1 give 0.
    if (c >= 0xC2 && c <= 0xDF)
        return cont(i + 1) ? 2 : 0;
    if (c >= 0xE0 && c <= 0xEF) {
        // The allowed range of the second byte excludes overlong three-byte forms after 0xE0 and
        // surrogates after 0xED.
        const uchar lo = c == 0xE0 ? 0xA0 : 0x80;
        const uchar hi = c == 0xED ? 0x9F : 0xBF;
        return at(i + 1) >= lo && at(i + 1) <= hi && cont(i + 2) ? 3 : 0;
    }
    if (c >= 0xF0 && c <= 0xF4) {
        // After 0xF0 overlong forms are excluded, and after 0xF4 code points above U+10FFFF. Lead
        // bytes from 0xF5 up give 0.
        const uchar lo = c == 0xF0 ? 0x90 : 0x80;
        const uchar hi = c == 0xF4 ? 0x8F : 0xBF;
        return at(i + 1) >= lo && at(i + 1) <= hi && cont(i + 2) && cont(i + 3) ? 4 : 0;
    }
    return 0;
}

// A name given as bytes: what is UTF-8 as text, every other byte as \xHH.
QString nativeFieldText(const QByteArray &name)
{
    QString out;
    // Each well-formed sequence goes through fieldText. A byte that starts none is written as two
    // upper-case hex digits, and the walk moves on by one byte, so a lone 0xFF gives "\xFF".
    for (qsizetype i = 0; i < name.size();) {
        const int n = utf8Length(name, i);
        if (n == 0) {
            out += QLatin1String("\\x") + QString::number(uchar(name.at(i)), 16).rightJustified(2, QLatin1Char('0')).toUpper();
            ++i;
        } else {
            out += fieldText(QString::fromUtf8(name.mid(i, n)));
            i += n;
        }
    }
    return out;
}

bool validUtf8(const QByteArray &name)
{
    // Walks the same sequences as nativeFieldText and fails at the first byte that starts none. An
    // empty name passes.
    for (qsizetype i = 0; i < name.size();) {
        const int n = utf8Length(name, i);
        if (n == 0)
            return false;
        i += n;
    }
    return true;
}

// The fixed English word of a finished job; scripts read it, so it is never translated.
QString statusWord(const TConversionJob &job)
{
    // A word the job carries itself takes priority over the one made from its outcome.
    if (!job.StatusWord.isEmpty())
        return job.StatusWord;
    switch (job.Outcome) {
    case TJobOutcome::Done:
        return QStringLiteral("Done");
    case TJobOutcome::Renamed:
        return QStringLiteral("OK - Renamed");
    case TJobOutcome::Overwritten:
        return QStringLiteral("OK - Overwritten");
    case TJobOutcome::Skipped:
        return QStringLiteral("Skipped");
    case TJobOutcome::Failed:
        // Failed shows FFmpeg's exit code when there is one: exit code 1 gives "Error (1)", and 0
        // gives plain "Error".
        return job.ExitCode != 0 ? QStringLiteral("Error (%1)").arg(job.ExitCode) : QStringLiteral("Error");
    case TJobOutcome::Aborted:
    // An aborted job and a job that never ran both print "Aborted".
    case TJobOutcome::None:
        break;
    }
    return QStringLiteral("Aborted");
}

bool isConverted(TJobOutcome o)
{
    // Skipped counts as converted, so --if-exists skip does not raise the exit status to 2.
    return o == TJobOutcome::Done || o == TJobOutcome::Renamed || o == TJobOutcome::Overwritten
           || o == TJobOutcome::Skipped;
}

void statusLine(const QString &word, const QString &input, const QString &output)
{
    // Each line is written and flushed on its own, so a reader on a pipe gets each status as soon
    // as its input is done.
    cliOut(word + QLatin1Char('\t') + input + QLatin1Char('\t') + output + QLatin1Char('\n'));
    std::fflush(stdout); // a failed write (the reader went away) is no reason to stop
}

// One command-line operand, both as text and as the bytes the system passed, taken from the same
// index.
struct TInput {
    QString name;
    QByteArray native;
};

// A folder or list file named on the command line: whether it gave anything.
struct TInputGroup {
    QString path;
    bool isList = false;
    int added = 0;
    qsizetype skipped = 0;
    // Set when the group's run neither added a file nor reported one skipped; such a group is
    // reported as Unsupported.
    bool empty = false;
    // The adder's list-file error from this group's own run.
    QString error;
};

// Checks the options and builds the session's settings. It expands the inputs through the file
// adder and reports what cannot be taken. It then runs the engine in the application's event loop,
// printing one status line per entry, and maps the result to the exit status that the epilogue
// lists.
int runConvert(const TAppContext &context, const CliArgs &args)
{
    const QString profile = args.value(QStringLiteral("profile"));
    const QString outputDir = args.value(QStringLiteral("output-dir"));
    const QString outputFile = args.value(QStringLiteral("output"));
    QString script = args.value(QStringLiteral("script"));
    const bool keepDates = args.isSet(QStringLiteral("keep-dates"));
    const QString ifExists = args.value(QStringLiteral("if-exists"));
    // No --if-exists, or "rename", gives opRename. CliArgs has already refused any word outside
    // the choices.
    const TOverwriteParams policy = ifExists == QLatin1String("overwrite") ? opOverwrite
                                    : ifExists == QLatin1String("skip")    ? opSkip
                                    : ifExists == QLatin1String("update")  ? opUpdate
                                                                           : opRename;
    const QString namePattern = args.value(QStringLiteral("name-pattern"));
    const TNamePattern pattern(namePattern);
    // A bad pattern is a usage error before any file is looked at.
    if (!pattern.isValid())
        return args.usageError(pattern.errorText());
    const bool dryRun = args.isSet(QStringLiteral("dry-run"));
    // The two options are not an exclusive group in the option rows, so the pair is refused here
    // instead.
    if (dryRun && !script.isEmpty())
        return args.usageError(QStringLiteral("--dry-run and --script exclude each other"));
    int jobs = 0;
    // jobs stays 0 when the option is not given or is "auto". "8" gives 8, while "0" or "300" is a
    // usage error.
    if (args.isSet(QStringLiteral("jobs")) && args.value(QStringLiteral("jobs")) != QLatin1String("auto")) {
        bool ok = false;
        jobs = args.value(QStringLiteral("jobs")).toInt(&ok);
        if (!ok || jobs < 1 || jobs > 256)
            return args.usageError(QStringLiteral("--jobs takes a number from 1 to 256 or \"auto\""));
    }
    QList<TInput> inputs;
    for (qsizetype i = 0; i < args.operands().size(); ++i)
        inputs << TInput{args.operands().at(i), args.nativeOperands().at(i)};
    if (inputs.isEmpty())
        return args.usageError(QStringLiteral("no input"));

    // The session takes from the settings file only the tool locations: what the window
    // saved never changes what a script does.
    TAppSession session(context);
    const TAppParams &app = session.context().AppParams;
    TSessionSettings &ss = session.settings();
    QString profileError;
    if (!DefaultEncoderSettings(ss.Encoder, app.ffmpeg, profile, &profileError))
        return args.usageError(profileError);
    const TConversionTexts texts = ConversionTextsFrom(context.Strings);
    // Loudness options override the profile's; bad values and a stream copy are refused
    // before anything is read or written.
    {
        const TLoudnessTexts &lt = texts.Loudness;
        TLoudnessSettings &loud = ss.Encoder.Loudness;
        QString why;
        if (args.isSet(QStringLiteral("loudness")) && !ParseLoudnessMode(args.value(QStringLiteral("loudness")), loud.LoudnessMode, &why, lt))
            return args.usageError(why);
        if (args.isSet(QStringLiteral("loudness-target"))
            && !ParseLoudnessTarget(args.value(QStringLiteral("loudness-target")), loud.LoudnessTarget, &why, lt))
            return args.usageError(why);
        if (args.isSet(QStringLiteral("true-peak"))
            && !ParseTruePeak(args.value(QStringLiteral("true-peak")), loud.LoudnessTruePeak, &why, lt))
            return args.usageError(why);
        if (args.isSet(QStringLiteral("replaygain"))
            && !ParseReplayGainTags(args.value(QStringLiteral("replaygain")), loud.ReplayGainTags, &why, lt))
            return args.usageError(why);
        why = LoudnessRefusal(ss.Encoder, lt);
        if (!why.isEmpty())
            return args.usageError(why);
    }

    // The script never takes the place of an input or of a file it did not write.
    if (!script.isEmpty()) {
        script = QFileInfo(script).absoluteFilePath();
        QStringList named;
        for (const TInput &in : std::as_const(inputs))
            named << QFileInfo(in.name).absoluteFilePath();
        QString why;
        if (!TBatchScript::mayWriteTo(script, named, &why)) {
            cliErr(QStringLiteral("wavelore-cli convert: will not write the script: %1\n").arg(why));
            return 1;
        }
    }

    int notConverted = 0;
    // Used for every refusal: a status line with an empty output, the reason on standard error,
    // and a count that makes the exit status 2.
    const auto notTaken = [&](const QString &word, const QString &shown, const QString &why) {
        statusLine(word, shown, QString());
        cliErr(QStringLiteral("wavelore-cli convert: %1: %2\n").arg(why, shown));
        ++notConverted;
    };

    // The files as the list would hold them: folders searched and list files read by
    // the same adder, chapters split as the options say.
    TFileListModel &model = session.fileList();
    TFileAdder adder(&model);
    TAddOptions addOptions = AddOptionsFromParams(app);
    // One output per chapter when asked here or in the settings the program keeps.
    addOptions.SplitChapters = addOptions.SplitChapters || args.isSet(QStringLiteral("chapters"));
    addOptions.CueTexts = CueTextsFrom(context.Strings);
    // The batch's analysis is made here, side by side, and the engine takes it.
    addOptions.ForConversion = true;
    // Outputs of an earlier run in an output folder inside an input folder are no inputs.
    if (!outputDir.isEmpty())
        addOptions.SkipFolders << QFileInfo(outputDir).absoluteFilePath();
    adder.setOptions(addOptions);
    adder.setAnalysisCache(&session.analyses());
    QString listError;
    QObject::connect(&adder, &TFileAdder::listFileError, [&listError](const QString &, const QString &error) {
        listError = error;
    });
    // Plain files are added together, so their analyses run side by side; a folder or a
    // list is a run of its own, to tell whether it gave anything.
    QList<TSkippedFile> skipped;
    QStringList pending;
    const auto settle = [&] {
        // Waits up to 24 hours (86,400,000 ms) for the adder, then collects what its last run
        // skipped.
        adder.waitUntilIdle(24 * 3600 * 1000);
        skipped += adder.lastReport().Skipped;
    };
    const auto addPending = [&] {
        // Plain files wait in pending until a folder or list comes or the inputs end, so each
        // batch of them is added in one call.
        if (pending.isEmpty())
            return;
        adder.addFiles(pending);
        pending.clear();
        settle();
    };
    QList<TInputGroup> groups;
    for (const TInput &in : std::as_const(inputs)) {
        const QFileInfo fi(in.name);
        const QString full = QDir::cleanPath(fi.absoluteFilePath());
        // The bytes are checked first. A name that is not UTF-8 is refused and shown in the \xHH
        // form, with the current folder in front when it is relative.
        if (!validUtf8(in.native)) {
            QByteArray shown = in.native;
            if (!shown.startsWith('/'))
                shown.prepend(QFile::encodeName(QDir::currentPath()) + '/');
            notTaken(QStringLiteral("Unsupported"), nativeFieldText(shown), QStringLiteral("the name is not valid UTF-8"));
        } else if (!fi.exists()) {
            // A dangling link does not exist as a file, but isSymLink still reports the link, so
            // it gets its own reason.
            notTaken(QStringLiteral("Missing"), fieldText(full),
                     fi.isSymLink() ? QStringLiteral("a link to a missing file") : QStringLiteral("no such file"));
        } else if (fi.isDir() || (fi.isFile() && fi.suffix().compare(QLatin1String("lst"), Qt::CaseInsensitive) == 0)) {
            // Pending files are added first, so the counts taken next measure this group alone.
            addPending();
            TInputGroup g;
            g.path = full;
            g.isList = !fi.isDir();
            const int before = adder.addedCount();
            const qsizetype skippedBefore = skipped.size();
            listError.clear();
            if (g.isList)
                adder.addListFile(full);
            else
                adder.addFolder(full);
            settle();
            g.error = listError;
            // Compared with the counts taken before this run, so empty means this run added
            // nothing and skipped nothing.
            g.empty = adder.addedCount() == before && skipped.size() == skippedBefore;
            groups << g;
        } else if (!fi.isFile()) {
            // Reached for anything that exists but is neither a folder nor a regular file, such as
            // a FIFO or a device.
            notTaken(QStringLiteral("Unsupported"), fieldText(full), QStringLiteral("not a regular file"));
        } else if (!IsSupportedFileExt(full) && !IsCueSheetFile(full)) {
            // Cue sheets are let through even though their suffix is not a media one.
            notTaken(QStringLiteral("Unsupported"), fieldText(full), QStringLiteral("not a supported media file"));
        } else {
            pending << full;
        }
    }
    // Files after the last group are still waiting in pending.
    addPending();

    for (const TSkippedFile &s : std::as_const(skipped)) {
        // A skipped file that has native bytes is shown as bytes and refused as not UTF-8,
        // whatever its recorded reason.
        const QString shown = s.NativeName.isEmpty() ? fieldText(s.FileName) : nativeFieldText(s.NativeName);
        if (!s.NativeName.isEmpty())
            notTaken(QStringLiteral("Unsupported"), shown, QStringLiteral("the name is not valid UTF-8"));
        else if (s.Reason == TSkipReason::Duplicate)
            notTaken(QStringLiteral("Duplicate"), shown, QStringLiteral("another name of a file already in the batch"));
        else if (s.Reason == TSkipReason::NotMedia)
            notTaken(QStringLiteral("Unsupported"), shown, QStringLiteral("not a supported media file"));
        else
            notTaken(QStringLiteral("Missing"), shown, QStringLiteral("no such file"));
    }
    for (const TInputGroup &g : std::as_const(groups)) {
        // A read error takes priority over emptiness, so a list that could not be read reports its
        // error.
        if (!g.error.isEmpty())
            notTaken(QStringLiteral("Unsupported"), fieldText(g.path), QStringLiteral("cannot read the list (%1)").arg(g.error));
        else if (g.empty)
            notTaken(QStringLiteral("Unsupported"), fieldText(g.path),
                     g.isList ? QStringLiteral("no media file to convert in this list")
                              : QStringLiteral("no media file to convert in this folder"));
    }

    QList<TConversionEntry> entries = session.batchEntries();
    // Every refusal has already been printed. With nothing to run, the exit status is 2 and no
    // usage message is given.
    if (entries.isEmpty())
        return 2;
    // This is checked after expansion, so a folder that yields a single file can still take
    // --output.
    if (!outputFile.isEmpty() && entries.size() > 1)
        return args.usageError(QStringLiteral("--output takes a single input"));
    // The second script check, against every file the batch would read, including those found in
    // folders and lists.
    if (!script.isEmpty()) {
        QStringList files;
        for (const TConversionEntry &e : entries)
            files << e.Source.FullFileName;
        QString why;
        if (!TBatchScript::mayWriteTo(script, files, &why)) {
            cliErr(QStringLiteral("wavelore-cli convert: will not write the script: %1\n").arg(why));
            return 1;
        }
    }

    if (!outputDir.isEmpty()) {
        const QString dir = QFileInfo(outputDir).absoluteFilePath();
        // A dry run creates no folder.
        if (!dryRun)
            QDir().mkpath(dir);
        ss.Output.OutDirMode = 4;
        ss.Output.OutDir = dir;
    }
    if (!outputFile.isEmpty()) {
        ss.Run.bAutoConvert = true;
        ss.Run.OutFile = QFileInfo(outputFile).absoluteFilePath();
    }
    ss.Run.bOverwriteParams = true;
    ss.Run.Overwrite = policy;
    ss.Run.Silent = 2;
    ss.DeletePartialWhenSilent = true; // an interrupted run leaves no half files
    ss.Output.KeepFileDates = keepDates;
    ss.Output.OutputExists = policy;
    ss.Output.NamePattern = namePattern;
    ss.Output.KeepTree = args.isSet(QStringLiteral("keep-tree"));
    ss.Output.KeepCover = !args.isSet(QStringLiteral("no-cover"));
    ss.Output.CopySameFormat = args.isSet(QStringLiteral("copy-same-format"));
    // Only the switch turns it on: neither a profile nor the settings file does here.
    ss.TrashOriginals = args.isSet(QStringLiteral("trash-originals"));
    ss.DryRun = dryRun;
    ss.MaxJobs = jobs;
    ss.HideEncoderOutput = true;
    const TConversionSettings settings = session.batchSettings({!script.isEmpty(), script});
    // Updating, what an earlier run made beside its inputs is their output, not an input.
    entries = WithoutEarlierOutputs(entries, settings.Encoder, settings.Output, settings.Run);

    TConversionEngine &engine = session.engine();
    TUnattendedRequests requests(true);
    engine.setRequests(&requests);

    // The progress line is drawn only when standard error is a terminal, so redirected output gets
    // no control sequences.
    const bool live = ::isatty(STDERR_FILENO) == 1;
    bool liveShown = false;
    QElapsedTimer liveClock;
    liveClock.start();
    // Erases the progress line ("\r" returns to the start of the line, ESC [K clears to its end)
    // before anything else is printed, so status lines never mix with it.
    auto clearLive = [&] {
        if (liveShown) {
            cliErr(QStringLiteral("\r\033[K"));
            liveShown = false;
        }
    };
    if (live) {
        QObject::connect(&engine, &TConversionEngine::progressChanged, [&](const TJobProgress &) {
            // Redraws at most once every 250 ms, except for the first draw after the line was
            // cleared.
            if (liveClock.elapsed() < 250 && liveShown)
                return;
            liveClock.restart();
            QString line;
            // Builds one part per running job, such as " 42% file 3 of 10 1.5x  ". The time left
            // comes from the first running job's estimate for the whole batch.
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
            // Cut to 200 characters, since a line that wraps could not be redrawn in place by
            // "\r".
            cliErr(QStringLiteral("\r\033[K") + line.left(200));
            liveShown = true;
        });
    }
    if (live) {
        // The measuring phase before the files are converted (or the script written).
        QObject::connect(&engine, &TConversionEngine::measureProgressChanged, [&](const TMeasureProgress &p) {
            // The final update, where Done equals Total, is always shown.
            if (liveClock.elapsed() < 250 && liveShown && p.Done < p.Total)
                return;
            liveClock.restart();
            cliErr(QStringLiteral("\r\033[K") + QStringLiteral("%1 %2% file %3 of %4")
                                                    .arg(settings.Texts.Loudness.MeasuringPhase)
                                                    .arg(p.Percent, 3)
                                                    .arg(qMin(p.Done + 1, p.Total))
                                                    .arg(p.Total));
            liveShown = true;
        });
    }
    QObject::connect(&engine, &TConversionEngine::noteAdded, [&](int, const QString &, bool inLog) {
        if (inLog)
            return; // printed with the log at the end
        clearLive();
        // The note that was just added is the last one in the result's list.
        cliErr(QStringLiteral("wavelore-cli convert: %1\n").arg(fieldText(engine.result().Notes.constLast())));
    });
    // One flag per entry. entryFinished sets it, and afterwards it is read to give Aborted lines
    // to entries that never finished.
    QList<bool> reported(entries.size(), false);
    QObject::connect(&engine, &TConversionEngine::entryFinished, [&](int index) {
        // In script mode no status lines are printed, and an index outside the entries is ignored.
        if (settings.BatOnly || index < 0 || index >= reported.size())
            return;
        reported[index] = true;
        const TConversionJob &job = engine.job(index);
        clearLive();
        if (!isConverted(job.Outcome))
            ++notConverted;
        statusLine(statusWord(job), fieldText(job.Input), fieldText(job.Output));
    });

    bool interrupted = false;
    TTerminationSignals termination;
    termination.install();
    // A signal aborts the engine. The batch then ends through its finished signal, and the run
    // returns 130.
    QObject::connect(&termination, &TTerminationSignals::terminationRequested, [&](int) {
        interrupted = true;
        engine.abort();
    });
    // The end of the batch ends QCoreApplication::exec below.
    QObject::connect(&engine, &TConversionEngine::finished, [](const TBatchResult &) { QCoreApplication::quit(); });

    // The batch is started before exec, which blocks until finished is emitted.
    session.startBatch(settings, entries);
    QCoreApplication::exec();
    clearLive();

    const TBatchResult &r = engine.result();
    for (const QString &m : requests.messages())
        cliErr(m + QLatin1Char('\n'));
    // A missing FFmpeg returns 3 before the log, the kept partial files and the Aborted lines are
    // printed.
    if (r.FFmpegMissing)
        return 3;
    if (!engine.errorLog().isEmpty())
        cliErr(engine.errorLog().lines().join(QLatin1Char('\n')) + QLatin1Char('\n'));
    for (const QString &kept : r.KeptPartialFiles)
        cliErr(QStringLiteral("wavelore-cli convert: partial output kept as %1\n").arg(fieldText(kept)));
    if (!r.StopMessage.isEmpty())
        cliErr(QStringLiteral("wavelore-cli convert: stopped: %1\n").arg(r.StopMessage));
    // Entries the batch never reached still get their line.
    if (!settings.BatOnly) {
        // Every entry still unflagged gets an Aborted line and counts as not converted.
        for (int i = 0; i < reported.size(); ++i) {
            if (reported.at(i))
                continue;
            notTaken(QStringLiteral("Aborted"), fieldText(entries.at(i).Source.FullFileName),
                     QStringLiteral("not converted, the batch stopped before it"));
        }
    }
    // This message is printed only when the batch reached its end. The exit status below is 2 for
    // an unwritten script either way.
    if (settings.BatOnly && r.ReachedEnd && !r.ScriptWritten)
        cliErr(QStringLiteral("wavelore-cli convert: cannot write %1: %2\n").arg(settings.ScriptFile, r.ScriptError));
    // An interrupt takes priority over every failure except missing FFmpeg, so the run returns 130
    // even when inputs failed.
    if (interrupted)
        return 130;
    if (notConverted > 0 || r.ErrorCount > 0 || !r.StopMessage.isEmpty() || (settings.BatOnly && !r.ScriptWritten))
        return 2;
    return 0;
}

// Output-dir and output share exclusive group 1, so CliArgs refuses them together. The choices of
// if-exists, loudness and replaygain are checked before runConvert is called.
CliCommandRegistrar reg({
    .name = "convert",
    .summary = "convert files, folders and .lst lists with the default settings or a profile, "
               "or write the commands to a script",
    .options = {
        {{"profile"}, "FILE", "the encoder settings of a profile instead of the defaults"},
        {.names = {"output-dir", "o"}, .value = "DIR",
         .description = "folder for the outputs (made when missing); default: beside each input", .exclusive = 1},
        {.names = {"output"}, .value = "FILE", .description = "the output file, for a single input", .exclusive = 1},
        {.names = {"if-exists"}, .value = "POLICY",
         .description = "when the output exists: rename (default), overwrite, skip, or update (convert again only "
                        "when the output is older than its input; with album loudness or album ReplayGain, every "
                        "file of an album in which one is)",
         .choices = {"rename", "overwrite", "skip", "update"}},
        {{"name-pattern"}, "PATTERN",
         "name the outputs from tags, such as \"<Artist>/<Album>/<Track> <Title>\"; \"/\" makes folders below the "
         "output folder. Placeholders: <FileName> <Artist> <AlbumArtist> <Album> <Title> <Track> <TrackTotal> "
         "<Disc> <Year> <Genre> <Composer> <ChapterNo> <ChapterTitle> <OutputFormat> <TIMESTAMP>"},
        {{"keep-tree"}, "", "an input found in a folder given keeps its path below that folder under the output folder"},
        {{"no-cover"}, "", "carry no cover art into the outputs"},
        {{"copy-same-format"}, "", "copy the audio of an input already in the output's codec instead of encoding it"},
        {{"chapters"}, "", "one output per chapter of an input with chapters"},
        {{"trash-originals"}, "", "move each input to the trash after its output passed the check (a cue sheet and "
                                  "its audio after all their tracks)"},
        {{"dry-run"}, "", "print the status lines the conversion would give, with the output names, and convert "
                          "nothing"},
        {{"jobs", "j"}, "N|auto", "FFmpeg processes at once (default auto: one per CPU core)"},
        {{"keep-dates"}, "", "give each output the dates of its input"},
        {.names = {"loudness"}, .value = "MODE",
         .description = "normalise the loudness (EBU R128): off (default), track (each file) or album (one gain for "
                        "the files of a folder)",
         .choices = {"off", "track", "album"}},
        {{"loudness-target"}, "LUFS", "the loudness normalising aims at, from -70 to -5 (default -18)"},
        {{"true-peak"}, "DBTP", "the true-peak ceiling a gain is lowered to keep, from -9 to 0 (default -1)"},
        {.names = {"replaygain"}, .value = "MODE",
         .description = "write ReplayGain 2.0 tags (R128 gains in Opus): off (default), track, or album (track and album)",
         .choices = {"off", "track", "album"}},
        {{"script"}, "FILE",
         "write the commands to FILE instead of converting: \".bat\" gives a Windows batch file, any other name "
         "a POSIX shell script whose every command is one line that runs alone (sh -c LINE). FILE never replaces "
         "an input, nor an existing file that is not a script written by Wavelore."},
    },
    .operands = "INPUT...",
    .operandsHelp = "media files, .cue sheets (one output per track), folders (searched as \"Add folder...\" does) "
                    "and .lst file lists",
    .run = runConvert,
    .epilogue = epilogue,
    .dashWords = CliDashWords::Operand,
});

} // namespace
