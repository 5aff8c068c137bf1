// The conversion engine with the real FFmpeg on short generated files: statuses, the
// error log, temporary outputs, abort, parallel jobs, scripts and bad input.

#include "LoudnessMedia.h"
#include "TestMedia.h"
#include "core/conversion/ConversionEngine.h"
#include "core/conversion/EncoderSetup.h"
#include "core/conversion/TempOutput.h"
#include "core/encoding/FFmpegEncoders.h"
#include "core/encoding/OutputNaming.h"
#include "core/media/FFmpegInfo.h"
#include "core/media/MediaRecords.h"
#include "core/process/ConRun.h"

#include <QDir>
#include <QElapsedTimer>
#include <QJsonObject>
#include <QRegularExpression>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <csignal>
#include <sys/types.h>
#include <unistd.h>

namespace {

// Answers the engine's questions to the user: it records every message and every list of files it
// is asked about, and replies to the deletion question with deleteAnswer after a 10 ms timer, so
// the engine has to cope with an answer that arrives later.
class TestRequests : public IConversionRequests
{
public:
    bool deleteAnswer = false;
    QStringList messages;
    QList<QStringList> asked;
    void showMessage(TConversionMessage, const QString &text) override { messages << text; }
    void askDeleteUnfinished(const QStringList &files, const QString &, std::function<void(bool)> answer) override
    {
        asked << files;
        // Copied now, so a change to deleteAnswer after the question is asked does not alter the
        // pending answer.
        const bool a = deleteAnswer;
        // Answered later, as a window would.
        QTimer::singleShot(10, [answer, a] { answer(a); });
    }
};

QByteArray readFile(const QString &name)
{
    QFile f(name);
    // A marker instead of an empty array, so a missing file can never match an expected empty
    // content.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

bool writeFile(const QString &name, const QByteArray &bytes)
{
    QFile f(name);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Finds leftover temporary outputs of the engine by either naming rule; hidden and system entries
// are included so dot-files are seen too.
QStringList tempFilesIn(const QString &dir)
{
    QStringList found;
    for (const QString &n : QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::System))
        if (IsTempOutputName(n) || n.contains(QLatin1String(".wavelore-")))
            found << n;
    return found;
}

// Seconds of audio in a file, by ffprobe; -1 when it cannot be read.
double mediaSeconds(const QString &file)
{
    const QJsonObject o = TestMedia::instance().probe(file);
    bool ok = false;
    // ffprobe reports format.duration as a string, so it is parsed and checked with ok.
    const double d = o.value(QStringLiteral("format")).toObject().value(QStringLiteral("duration")).toString().toDouble(&ok);
    return ok ? d : -1;
}

} // namespace

class TestConversionEngine : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void failingFileInTheMiddle_data();
    void failingFileInTheMiddle();
    void skipLeavesGapInBatchFile();
    void shScriptRuns();
    void abortKeepsTarget_data();
    void abortKeepsTarget();
    void keepDates();
    void overwriteThenFailureKeepsTarget();
    void twoInputsOneName_data();
    void twoInputsOneName();
    void badInput_data();
    void badInput();
    void unstartableFFmpegFailsEachFile();
    void analysisReusedWhileFileUnchanged();
    void analysisLeavesEventLoopFree();
    void liveOutputNamesTarget();
    void lingeringChildIsKilled();
    void destructorStopsFFmpeg();
    void ffmpegMissing();
    void builderErrorStopsBatch();
    void sameNameSameOutcomeForAnyJobs_data();
    void sameNameSameOutcomeForAnyJobs();
    void resultMustBeWhatWasAsked_data();
    void resultMustBeWhatWasAsked();
    void errorLogSaysWhyAndForWhat();
    void missingEncoderStopsBeforeAnyFile();
    void staleTempFilesOfDeadOwnersGo();
    void longestNamesConvert();
    void rowWithErrorFailsAtOnce_data();
    void rowWithErrorFailsAtOnce();
    void scriptTargetCheckedFirst_data();
    void scriptTargetCheckedFirst();
    void nextJobStartsWithoutIdleTurn_data();
    void nextJobStartsWithoutIdleTurn();
    void albumsMeasuredBeforeEncoding_data();
    void albumsMeasuredBeforeEncoding();
    void abortWhileMeasuring();
    void heldAnalysisServesTheBatch_data();
    void heldAnalysisServesTheBatch();

private:
    // An FFmpeg that notes each call's arguments in log, then runs the real one.
    QString loggingFFmpeg(const QString &dir, const QString &log) const;
    // Copies one of the two prepared files: any length above 1 gives the 20-second file, anything
    // else the 1-second one. The old target is removed first because QFile::copy does not
    // overwrite.
    QString wav(const QString &dir, const QString &name, int seconds = 1);
    TConversionSettings settings(int jobs = 1) const;
    TBatchResult run(TConversionEngine &engine, const TConversionSettings &s, const QList<TConversionEntry> &entries,
                     QStringList *statuses = nullptr, int timeoutMs = 90000);

    QString m_ffmpeg;
    QString m_wav1;
    QString m_wav20;
};

void TestConversionEngine::initTestCase()
{
    TestMedia &m = TestMedia::instance();
    m_ffmpeg = m.ffmpeg();
    QVERIFY2(!m_ffmpeg.isEmpty(), qPrintable(m.errorText()));
    m_wav1 = m.make(QStringLiteral("engine-1s.wav"), {"-f", "lavfi", "-i", "sine=frequency=440:duration=1", "-ac", "2"});
    m_wav20 = m.make(QStringLiteral("engine-20s.wav"), {"-f", "lavfi", "-i", "sine=frequency=440:duration=20", "-ac", "2"});
    QVERIFY2(!m_wav1.isEmpty() && !m_wav20.isEmpty(), qPrintable(m.errorText()));
}

QString TestConversionEngine::wav(const QString &dir, const QString &name, int seconds)
{
    const QString target = QDir(dir).filePath(name);
    QFile::remove(target);
    return QFile::copy(seconds > 1 ? m_wav20 : m_wav1, target) ? target : QString();
}

// Settings shared by most tests: encoder defaults for the real FFmpeg, the tool paths, and the
// number of parallel jobs.
TConversionSettings TestConversionEngine::settings(int jobs) const
{
    TConversionSettings s;
    DefaultEncoderSettings(s.Encoder, m_ffmpeg);
    s.Tools.FFmpeg = m_ffmpeg;
    s.Tools.MediaInfoDll = TestMedia::instance().mediaInfoLib();
    s.MaxJobs = jobs;
    return s;
}

// Starts a batch, waits for finished and returns its result together with the last status each
// entry showed. A refused start returns an empty result; a timeout only warns and returns whatever
// the engine holds.
TBatchResult TestConversionEngine::run(TConversionEngine &engine, const TConversionSettings &s,
                                       const QList<TConversionEntry> &entries, QStringList *statuses, int timeoutMs)
{
    // Sized up front so seen[index] is always valid; an entry that never changes status stays an
    // empty string.
    QStringList seen(entries.size());
    auto c = connect(&engine, &TConversionEngine::entryStatusChanged,
                     [&seen](int index, int, const QString &status) { seen[index] = status; });
    QSignalSpy finished(&engine, &TConversionEngine::finished);
    if (!engine.start(s, entries))
        return {};
    if (!finished.wait(timeoutMs))
        qWarning("the batch did not finish");
    // Needed because the lambda holds seen by reference; a later run on the same engine would
    // otherwise write into this finished stack frame.
    disconnect(c);
    if (statuses)
        *statuses = seen;
    return engine.result();
}

void TestConversionEngine::failingFileInTheMiddle_data()
{
    QTest::addColumn<int>("jobs");
    QTest::newRow("one after another") << 1;
    QTest::newRow("two at once") << 2;
}

// Two unreadable files between two good ones: the batch must go on past each failure, in one job
// or two, and leave no temporary files.
void TestConversionEngine::failingFileInTheMiddle()
{
    QFETCH(int, jobs);
    QTemporaryDir dir;
    const QString a = wav(dir.path(), QStringLiteral("a.wav"));
    const QString bad = dir.filePath(QStringLiteral("bad.wav"));
    QVERIFY(writeFile(bad, QByteArray(4000, 'x')));
    const QString bad2 = dir.filePath(QStringLiteral("bad2.wav"));
    QVERIFY(writeFile(bad2, QByteArray(4000, 'y')));
    const QString c = wav(dir.path(), QStringLiteral("c.wav"));

    TConversionEngine engine;
    QStringList statuses;
    const TBatchResult r = run(engine, settings(jobs), {EntryForFile(a), EntryForFile(bad), EntryForFile(bad2), EntryForFile(c)},
                               &statuses);
    QVERIFY(r.ReachedEnd);
    QCOMPARE(r.ErrorCount, 2);
    QCOMPARE(statuses.at(0), QStringLiteral("Done"));
    // A failure shows its exit code in brackets, and it must not be zero.
    QVERIFY2(statuses.at(1).startsWith(QLatin1String("Error (")) && statuses.at(1) != QLatin1String("Error (0)"),
             qPrintable(statuses.at(1)));
    QVERIFY(statuses.at(2).startsWith(QLatin1String("Error (")));
    QCOMPARE(statuses.at(3), QStringLiteral("Done"));
    QVERIFY(mediaSeconds(dir.filePath(QStringLiteral("a.mp3"))) > 0.9);
    QVERIFY(mediaSeconds(dir.filePath(QStringLiteral("c.mp3"))) > 0.9);
    QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("bad.mp3"))));
    QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("bad2.mp3"))));
    QCOMPARE(tempFilesIn(dir.path()), QStringList());

    const QStringList log = engine.errorLog().lines();
    // Errors are numbered from 1, one for each failed file.
    QCOMPARE(log.filter(QRegularExpression(QStringLiteral("^Error # "))), (QStringList{"Error # 1", "Error # 2"}));
    // The exit code line must start with a nonzero digit or a minus sign.
    QVERIFY(log.filter(QRegularExpression(QStringLiteral("^ExitCode: [1-9-]"))).size() == 2);
    QCOMPARE(engine.job(1).Outcome, TJobOutcome::Failed);
    // FFmpeg's output as the user reads it names the converted file, not the hidden one.
    const QString output = engine.job(0).ConOutList.join(QLatin1Char('\n'));
    QVERIFY2(output.contains(dir.filePath(QStringLiteral("a.mp3"))), qPrintable(output));
    QVERIFY2(!output.contains(QLatin1String(".wavelore-")), qPrintable(output));
}

// With b.mp3 already there and the skip policy, the script gets banners for files 1 and 3 only:
// each number keeps the file's place in the list and leaves a gap where the skipped file was.
void TestConversionEngine::skipLeavesGapInBatchFile()
{
    QTemporaryDir dir;
    const QString a = wav(dir.path(), QStringLiteral("a.wav"));
    const QString b = wav(dir.path(), QStringLiteral("b.wav"));
    const QString c = wav(dir.path(), QStringLiteral("c.wav"));
    QVERIFY(writeFile(dir.filePath(QStringLiteral("b.mp3")), "existing"));
    TConversionSettings s = settings();
    s.Output.OutputExists = opSkip;
    s.BatOnly = true;
    s.ScriptFile = dir.filePath(QStringLiteral("job.bat"));

    TConversionEngine engine;
    QSignalSpy statusSpy(&engine, &TConversionEngine::entryStatusChanged);
    const TBatchResult r = run(engine, s, {EntryForFile(a), EntryForFile(b), EntryForFile(c)});
    QVERIFY(r.ReachedEnd);
    QVERIFY(r.ScriptWritten);
    // The spy counts status changes over the whole run, so zero means no row was touched.
    QCOMPARE(statusSpy.count(), 0); // no status cell changes when only a script is written
    QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("a.mp3")))); // nothing ran

    const QString slashes(33, QLatin1Char('/'));
    // Builds the expected command for one input: its output is the input's folder and base name
    // with .mp3.
    auto command = [&](const QString &in) {
        return QStringLiteral("%ffmpeg% -y  -i \"") + in + QStringLiteral("\" -vn -sn -c:a libmp3lame -b:a 320k -ac 2 \"")
               + QFileInfo(in).path() + QLatin1Char('/') + QFileInfo(in).completeBaseName() + QStringLiteral(".mp3\"");
    };
    // The expected script byte for byte: CRLF line ends, the UTF-8 code page, the ffmpeg variable,
    // one banner and command for each converted file, and a closing pause.
    const QString expected = QStringLiteral("@echo off\r\nchcp 65001\r\nrem UTF-8 encoding\r\n\r\nset ffmpeg=\"") + m_ffmpeg
                             + QStringLiteral("\"\r\n\r\nrem ") + slashes + QStringLiteral(" file 1 ") + slashes
                             + QStringLiteral("\r\n") + command(a) + QStringLiteral("\r\n\r\nrem ") + slashes
                             + QStringLiteral(" file 3 ") + slashes + QStringLiteral("\r\n") + command(c)
                             + QStringLiteral("\r\n\r\npause\r\n");
    QCOMPARE(readFile(s.ScriptFile), expected.toUtf8());
}

// Inputs whose names hold blanks, quotes, a leading dash, non-ASCII letters and shell syntax; the
// script is run by /bin/sh and must produce every output, which only works if each name is quoted.
void TestConversionEngine::shScriptRuns()
{
    TestMedia &m = TestMedia::instance();
    QTemporaryDir out;
    QTemporaryDir in;
    QStringList inputs;
    for (const char *f : {"blank name", "quote", "dash", "nonascii"}) {
        const QString p = m.path(QString::fromLatin1(f));
        QVERIFY2(!p.isEmpty(), qPrintable(m.errorText()));
        inputs << p;
    }
    inputs << wav(in.path(), QStringLiteral("it's $(x) `y`.wav"));
    TConversionSettings s = settings();
    s.Output.OutDirMode = 4;
    // A folder name with a blank that does not exist yet when the script is written.
    s.Output.OutDir = out.filePath(QStringLiteral("sub folder"));
    s.BatOnly = true;
    s.ScriptFile = out.filePath(QStringLiteral("job.sh"));
    QList<TConversionEntry> entries;
    for (const QString &p : inputs)
        entries << EntryForFile(p);

    TConversionEngine engine;
    const TBatchResult r = run(engine, s, entries);
    QVERIFY(r.ScriptWritten);
    // A .sh script is marked executable by the engine.
    QVERIFY(QFileInfo(s.ScriptFile).isExecutable());

    QProcess sh;
    sh.setProcessChannelMode(QProcess::MergedChannels);
    sh.start(QStringLiteral("/bin/sh"), {s.ScriptFile});
    QVERIFY(sh.waitForFinished(120000));
    // A zero exit code alone is not enough: each output is checked below for real audio.
    QCOMPARE(sh.exitCode(), 0);
    for (const QString &p : inputs) {
        // The output keeps the input's base name and goes into OutDir, which the expected path
        // below relies on.
        const QString expected = s.Output.OutDir + QLatin1Char('/') + QFileInfo(p).completeBaseName() + QStringLiteral(".mp3");
        // On failure, the message shows the expected path and everything the script printed.
        QVERIFY2(mediaSeconds(expected) > 0.5, qPrintable(expected + QStringLiteral("\n") + QString::fromLocal8Bit(sh.readAll())));
    }
}

void TestConversionEngine::abortKeepsTarget_data()
{
    QTest::addColumn<bool>("deletePartial");
    QTest::newRow("partial file deleted") << true;
    QTest::newRow("partial file kept beside the target") << false;
}

// Aborts at the first progress above zero while a file of the same name already exists: that file
// must stay untouched, the user is asked once about the partial file, and depending on the answer
// it is deleted or kept under an "(incomplete)" name.
void TestConversionEngine::abortKeepsTarget()
{
    QFETCH(bool, deletePartial);
    QTemporaryDir dir;
    const QString input = wav(dir.path(), QStringLiteral("long.wav"), 20);
    const QString target = dir.filePath(QStringLiteral("long.mp3"));
    QVERIFY(writeFile(target, "the user's earlier file"));
    const QString next = wav(dir.path(), QStringLiteral("next.wav"));

    TConversionSettings s = settings();
    s.Output.OutputExists = opOverwrite;
    // Read at real speed (an input option: the user's first memo goes before the input),
    // so the abort lands mid-file.
    s.Encoder.Additional.UserParamsCL1 = QStringList{QStringLiteral("-re")};
    s.Encoder.Additional.ParamOrder = poUser1_App_User2;
    TConversionEngine engine;
    TestRequests requests;
    requests.deleteAnswer = deletePartial;
    engine.setRequests(&requests);
    // The engine is the receiver here, so this handler goes away together with the engine.
    connect(&engine, &TConversionEngine::progressChanged, &engine, [&engine](const TJobProgress &p) {
        if (p.Percent > 0)
            engine.abort();
    });
    QStringList statuses;
    const TBatchResult r = run(engine, s, {EntryForFile(input), EntryForFile(next)}, &statuses, 30000);
    QVERIFY(r.Aborted);
    QCOMPARE(statuses.at(0), QStringLiteral("Aborted"));
    // The second entry never gets a status, so run leaves its slot empty.
    QCOMPARE(statuses.at(1), QString()); // the batch stopped before it
    QCOMPARE(readFile(target), QByteArray("the user's earlier file"));
    // The partial file never takes a real output name; the question names it as kept.
    const QString kept = dir.filePath(QStringLiteral("long (incomplete).mp3"));
    QCOMPARE(requests.asked, QList<QStringList>{QStringList{kept}});
    QCOMPARE(tempFilesIn(dir.path()), QStringList());
    // Neither the existing target nor a renamed output may receive the partial file.
    QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("long_001.mp3"))));
    QCOMPARE(engine.job(0).StatusWord, QStringLiteral("Aborted"));
    if (deletePartial) {
        QVERIFY(!QFileInfo::exists(kept));
        QCOMPARE(r.KeptPartialFiles, QStringList());
    } else {
        const double secs = mediaSeconds(kept);
        // Less than 19 of the 20 seconds, which proves the abort cut the file short.
        QVERIFY2(secs > 0 && secs < 19, qPrintable(QString::number(secs)));
        QCOMPARE(engine.job(0).PartialFile, kept);
        QCOMPARE(r.KeptPartialFiles, QStringList{kept});
    }
    QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("next.mp3"))));
    QVERIFY(!engine.state().bConverting);
}

void TestConversionEngine::keepDates()
{
    QTemporaryDir dir;
    const QString input = wav(dir.path(), QStringLiteral("dated.wav"));
    // Both times are given in UTC and read back in UTC, so the machine's time zone plays no part.
    const QDateTime modified(QDate(2001, 2, 3), QTime(4, 5, 6), Qt::UTC);
    const QDateTime accessed(QDate(2002, 3, 4), QTime(5, 6, 7), Qt::UTC);
    QVERIFY(SetFileDates(input, accessed, modified));
    TConversionSettings s = settings();
    s.Output.KeepFileDates = true;
    TConversionEngine engine;
    run(engine, s, {EntryForFile(input)});
    const QFileInfo out(dir.filePath(QStringLiteral("dated.mp3")));
    QVERIFY(out.exists());
    QCOMPARE(out.lastModified().toUTC(), modified);
    QCOMPARE(out.lastRead().toUTC(), accessed);

    // dated.mp3 is still there from the first run, so the new output is named dated_001.mp3 under
    // the default existing-output policy of these settings.
    s.Output.KeepFileDates = false;
    const TBatchResult r = run(engine, s, {EntryForFile(input)});
    QCOMPARE(r.ErrorCount, 0);
    const QFileInfo renamed(dir.filePath(QStringLiteral("dated_001.mp3")));
    QVERIFY(renamed.exists());
    // More than ten years after the input's date means the output has the time of the conversion,
    // not the input's date.
    QVERIFY(renamed.lastModified().toUTC() > modified.addYears(10));
}

// A failing conversion under the overwrite policy: the existing song.mp3 must keep its old bytes,
// and no temporary output may remain.
void TestConversionEngine::overwriteThenFailureKeepsTarget()
{
    QTemporaryDir dir;
    const QString bad = dir.filePath(QStringLiteral("song.wav"));
    // 8000 bytes of one letter, which FFmpeg cannot read as a WAV.
    QVERIFY(writeFile(bad, QByteArray(8000, 'z')));
    const QString target = dir.filePath(QStringLiteral("song.mp3"));
    QVERIFY(writeFile(target, "good old song"));
    TConversionSettings s = settings();
    s.Output.OutputExists = opOverwrite;
    TConversionEngine engine;
    QStringList statuses;
    const TBatchResult r = run(engine, s, {EntryForFile(bad)}, &statuses);
    QCOMPARE(r.ErrorCount, 1);
    QVERIFY(statuses.at(0).startsWith(QLatin1String("Error (")));
    QCOMPARE(readFile(target), QByteArray("good old song"));
    QCOMPARE(tempFilesIn(dir.path()), QStringList());
}

void TestConversionEngine::twoInputsOneName_data()
{
    QTest::addColumn<int>("policy");
    QTest::addColumn<QStringList>("statuses");
    QTest::addColumn<QStringList>("outputs");
    // The second takes the next name the batch has not claimed, whatever the policy, and
    // both run side by side.
    QTest::newRow("rename") << int(opRename) << QStringList{"Done", "Done"}
                            << QStringList{"a.flac", "a.mp3", "a.wav", "a_001.mp3"};
    QTest::newRow("overwrite") << int(opOverwrite) << QStringList{"Done", "Done"}
                               << QStringList{"a.flac", "a.mp3", "a.wav", "a_001.mp3"};
    QTest::newRow("skip") << int(opSkip) << QStringList{"Done", "Done"}
                          << QStringList{"a.flac", "a.mp3", "a.wav", "a_001.mp3"};
}

void TestConversionEngine::twoInputsOneName()
{
    QFETCH(int, policy);
    QFETCH(QStringList, statuses);
    QFETCH(QStringList, outputs);
    QTemporaryDir dir;
    const QString wavIn = wav(dir.path(), QStringLiteral("a.wav"), 20);
    const QString flac = dir.filePath(QStringLiteral("a.flac"));
    QVERIFY(!TestMedia::instance().make(QStringLiteral("engine-a.flac"), {"-f", "lavfi", "-i", "sine=frequency=880:duration=3"}).isEmpty());
    QVERIFY(QFile::copy(QDir(TestMedia::instance().dir()).filePath(QStringLiteral("engine-a.flac")), flac));

    TConversionSettings s = settings(2);
    s.Output.OutputExists = TOverwriteParams(policy);
    TConversionEngine engine;
    int maxRunning = 0;
    // Keeps the peak of Running over the batch, to prove that both jobs overlapped.
    connect(&engine, &TConversionEngine::stateChanged, &engine,
            [&] { maxRunning = qMax(maxRunning, engine.state().Running); });
    QStringList seen;
    const TBatchResult r = run(engine, s, {EntryForFile(flac), EntryForFile(wavIn)}, &seen);
    QCOMPARE(r.ErrorCount, 0);
    QCOMPARE(seen, statuses);
    // Sorted by name and including hidden files, so a leftover temporary output would show up
    // here.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name), outputs);
    QCOMPARE(maxRunning, 2);
    // The lengths tell which input went where: 3 s in a.mp3 from the flac, 20 s in a_001.mp3 from
    // the wav.
    QVERIFY(qAbs(mediaSeconds(dir.filePath(QStringLiteral("a.mp3"))) - 3) < 0.5);
    QVERIFY(qAbs(mediaSeconds(dir.filePath(QStringLiteral("a_001.mp3"))) - 20) < 0.5);
}

void TestConversionEngine::badInput_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("logText"); // a part of the error-log entry
    QTest::newRow("input gone since it was added") << "gone" << "ExitCode: ";
    QTest::newRow("input FFmpeg cannot read") << "notmedia" << "ExitCode: ";
    QTest::newRow("output folder cannot be created") << "nofolder" << "Couldn't create directory";
    QTest::newRow("output folder cannot be written") << "readonly" << "cannot be written";
    QTest::newRow("settings the encoder refuses") << "refused" << "ExitCode: ";
}

// Breaks the first entry in one way per row while the second entry is good; the first must fail
// with the given text in the error log, and the batch must go on to the second.
void TestConversionEngine::badInput()
{
    QFETCH(QString, kind);
    QFETCH(QString, logText);
    QTemporaryDir dir;
    const QString input = wav(dir.path(), QStringLiteral("in.wav"));
    const QString good = wav(dir.path(), QStringLiteral("good.wav"));
    TConversionSettings s = settings();
    TConversionEntry entry = EntryForFile(input);
    QString outDir = dir.path();
    if (kind == QLatin1String("gone")) {
        QVERIFY(QFile::remove(input));
    } else if (kind == QLatin1String("notmedia")) {
        QVERIFY(writeFile(input, "RIFF this is no wave"));
    } else if (kind == QLatin1String("nofolder")) {
        // A plain file stands where a folder has to be, so the output folder below it cannot be
        // made.
        QVERIFY(writeFile(dir.filePath(QStringLiteral("plain file")), "x"));
        outDir = dir.filePath(QStringLiteral("plain file/sub"));
    } else if (kind == QLatin1String("readonly")) {
        outDir = QStringLiteral("/proc"); // not writable, not even for root
    } else if (kind == QLatin1String("refused")) {
        s.Encoder.Additional.UserParamsCL2 = QStringList{QStringLiteral("-ar 3")}; // libmp3lame has no such rate
    }
    s.Output.OutDirMode = 4;
    s.Output.OutDir = outDir;
    // A snapshot taken before the run, to prove afterwards that the engine never wrote to the
    // input.
    const QByteArray inputBytes = QFileInfo::exists(input) ? readFile(input) : QByteArray();

    TConversionEngine engine;
    QStringList statuses;
    const TBatchResult r = run(engine, s, {entry, EntryForFile(good)}, &statuses);
    QVERIFY(r.ReachedEnd);
    QVERIFY2(statuses.at(0).startsWith(QLatin1String("Error")), qPrintable(statuses.at(0)));
    QVERIFY(r.ErrorCount >= 1);
    QVERIFY2(engine.errorLog().text().contains(logText), qPrintable(engine.errorLog().text()));
    QVERIFY(engine.errorLog().lines().contains(QStringLiteral("Error # 1")));
    // The batch went on to the next file.
    QVERIFY(!statuses.at(1).isEmpty());
    // The second entry must have ended one way or another, not still be converting.
    QVERIFY(statuses.at(1) != QLatin1String("Converting"));
    if (kind != QLatin1String("gone"))
        QCOMPARE(readFile(input), inputBytes);
    QCOMPARE(tempFilesIn(dir.path()), QStringList());
    // /proc is not checked, since its listing has nothing to do with this test.
    if (QFileInfo(outDir).isDir() && outDir != QLatin1String("/proc"))
        QCOMPARE(tempFilesIn(outDir), QStringList());
    QVERIFY(!QFileInfo::exists(QDir(outDir).filePath(QStringLiteral("in.mp3"))));
}

// The FFmpeg path names a file that is not executable. Each entry already has an analysis, so the
// engine goes straight to conversion, and each file must fail on its own with a plain "Error" and
// a log line naming it.
void TestConversionEngine::unstartableFFmpegFailsEachFile()
{
    QTemporaryDir dir;
    const QString fake = dir.filePath(QStringLiteral("ffmpeg"));
    QVERIFY(writeFile(fake, "not a program"));
    QFile::setPermissions(fake, QFile::ReadOwner | QFile::WriteOwner);
    const QString a = wav(dir.path(), QStringLiteral("a.wav"));
    const QString b = wav(dir.path(), QStringLiteral("b.wav"));
    TConversionSettings s = settings();
    s.Tools.FFmpeg = fake;
    QList<TConversionEntry> entries{EntryForFile(a), EntryForFile(b)};
    for (TConversionEntry &e : entries) {
        TVideoFileInfo info;
        ClearFileInfo(info);
        info.Seconds = 1;
        SetEntryAnalysis(e, info);
    }
    TConversionEngine engine;
    QStringList statuses;
    const TBatchResult r = run(engine, s, entries, &statuses);
    QVERIFY(r.ReachedEnd);
    QCOMPARE(statuses, (QStringList{"Error", "Error"}));
    QCOMPARE(r.ErrorCount, 2);
    QVERIFY(engine.errorLog().text().contains(QStringLiteral("FFmpeg could not be started")));
    QVERIFY(engine.errorLog().text().contains(a));
    QCOMPARE(tempFilesIn(dir.path()), QStringList());
}

// FFmpeg's report on an entry is made off the event loop: here FFmpeg waits until a timer
// of the loop has run, which never happens while the engine waits for the report itself.
void TestConversionEngine::analysisLeavesEventLoopFree()
{
    QTemporaryDir dir;
    const QString marker = dir.filePath(QStringLiteral("loop-ran"));
    const QString fake = dir.filePath(QStringLiteral("ffmpeg"));
    // The fake waits for the marker for up to 100 × 0.05 s, about 5 s, before it runs the real
    // FFmpeg; the marker is only written by a zero-delay timer on the event loop.
    QVERIFY(writeFile(fake, "#!/bin/sh\nn=0\nwhile [ ! -e '" + marker.toUtf8() + "' ] && [ $n -lt 100 ]; do sleep 0.05; n=$((n+1)); done\n"
                            "exec '" + m_ffmpeg.toUtf8() + "' \"$@\"\n"));
    QFile::setPermissions(fake, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString a = wav(dir.path(), QStringLiteral("a.wav"));
    TConversionSettings s = settings();
    s.Tools.FFmpeg = fake;
    TConversionEngine engine;
    QStringList order;
    connect(&engine, &TConversionEngine::jobStarted, this, [&] { order << QStringLiteral("job"); });
    QVERIFY(engine.start(s, {EntryForFile(a)}));
    QTimer::singleShot(0, this, [&] {
        order << QStringLiteral("loop");
        writeFile(marker, "x");
    });
    QSignalSpy finished(&engine, &TConversionEngine::finished);
    QVERIFY(finished.wait(60000));
    // "loop" before "job" shows that the loop turned while the analysis was still running.
    QCOMPARE(order, (QStringList{"loop", "job"}));
    QCOMPARE(engine.job(0).Outcome, TJobOutcome::Done);
    QVERIFY(engine.entry(0).HasAnalysis);
    // The analysis made through the fake reads the real 1-second file.
    QCOMPARE(engine.entry(0).Info.Seconds, qint64(1));
}

// While FFmpeg runs, its lines name the file the user will get, not the hidden one it writes.
void TestConversionEngine::liveOutputNamesTarget()
{
    QTemporaryDir dir;
    const QString a = wav(dir.path(), QStringLiteral("a.wav"));
    TConversionEngine engine;
    QStringList emitted, whileRunning;
    connect(&engine, &TConversionEngine::outputLine, this, [&](int index, const QString &line, bool) {
        emitted << line;
        // Runner is set only while the job's process runs, so this takes the held lines during the
        // run.
        if (engine.job(index).Runner)
            whileRunning = engine.outputLines(index);
    });
    const TBatchResult r = run(engine, settings(), {EntryForFile(a)});
    QVERIFY(r.ReachedEnd);
    const QString target = dir.filePath(QStringLiteral("a.mp3"));
    QVERIFY(QFileInfo::exists(target));
    // Three views must all name the real target: the emitted lines, the lines held during the run,
    // and the lines held after it.
    for (const QStringList &lines : {emitted, whileRunning, engine.outputLines(0)}) {
        QVERIFY(!lines.isEmpty());
        QVERIFY2(lines.filter(QStringLiteral(".wavelore-")).isEmpty(), qPrintable(lines.join('\n')));
        QVERIFY2(!lines.filter(target).isEmpty(), qPrintable(lines.join('\n')));
    }
}

// A held analysis is used as it stands while the file is unchanged; script-only mode keeps
// anything from being encoded.
void TestConversionEngine::analysisReusedWhileFileUnchanged()
{
    QTemporaryDir dir;
    const QString a = wav(dir.path(), QStringLiteral("a.wav"));
    TConversionEntry entry = EntryForFile(a);
    TVideoFileInfo held;
    ClearFileInfo(held);
    held.Seconds = 1234; // what the list analysed earlier; nothing on disk says 1234
    SetEntryAnalysis(entry, held);
    TConversionSettings s = settings();
    s.BatOnly = true;
    TConversionEngine engine;
    run(engine, s, {entry});
    QCOMPARE(engine.job(0).DurationSecs, qint64(1234));

    // The file changed since: it is analysed afresh.
    QVERIFY(SetFileDates(a, QDateTime(), QDateTime::currentDateTimeUtc().addSecs(-3600)));
    run(engine, s, {entry});
    QCOMPARE(engine.job(0).DurationSecs, qint64(1));
}

// The fake closes its output at once and then sleeps for 120 s; the engine must not wait for it:
// within the 30 s timeout the job fails with exit code 1 and no temporary file is left.
void TestConversionEngine::lingeringChildIsKilled()
{
    QTemporaryDir dir;
    const QString fake = dir.filePath(QStringLiteral("ffmpeg"));
    // Closes its output at once and lingers.
    QVERIFY(writeFile(fake, "#!/bin/sh\nexec >/dev/null 2>&1\nexec sleep 120\n"));
    QFile::setPermissions(fake, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString a = wav(dir.path(), QStringLiteral("a.wav"));
    TConversionEntry e = EntryForFile(a);
    TVideoFileInfo info;
    ClearFileInfo(info);
    info.Seconds = 1;
    SetEntryAnalysis(e, info);
    TConversionSettings s = settings();
    s.Tools.FFmpeg = fake;
    TConversionEngine engine;
    QStringList statuses;
    const TBatchResult r = run(engine, s, {e}, &statuses, 30000);
    QVERIFY(!engine.state().bConverting);
    QCOMPARE(statuses.at(0), QStringLiteral("Error (1)"));
    QCOMPARE(r.ErrorCount, 1);
    QCOMPARE(tempFilesIn(dir.path()), QStringList());
}

// Deletes the engine while FFmpeg is encoding a 20 s input at real speed; the child must be gone
// and reaped, and neither a temporary file nor an output may remain.
void TestConversionEngine::destructorStopsFFmpeg()
{
    QTemporaryDir dir;
    const QString input = wav(dir.path(), QStringLiteral("long.wav"), 20);
    TConversionSettings s = settings();
    s.Encoder.Additional.UserParamsCL1 = QStringList{QStringLiteral("-re")};
    s.Encoder.Additional.ParamOrder = poUser1_App_User2;
    auto *engine = new TConversionEngine;
    QSignalSpy started(engine, &TConversionEngine::jobStarted);
    QVERIFY(engine->start(s, {EntryForFile(input)}));
    QVERIFY(started.wait(20000));
    QVERIFY(engine->job(0).Runner);
    const qint64 pid = engine->job(0).Runner->RunningChild().ProcessId;
    QVERIFY(pid > 0);
    // Checked while running, so the empty list at the end shows a file being removed, not one that
    // never existed.
    QVERIFY(!tempFilesIn(dir.path()).isEmpty());
    delete engine;
    // kill with signal 0 returns -1 only when no such process exists, not even as a zombie.
    QCOMPARE(::kill(pid_t(pid), 0), -1); // gone and reaped
    QCOMPARE(tempFilesIn(dir.path()), QStringList());
    QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("long.mp3"))));
}

// A missing FFmpeg stops the batch before any row changes, with exactly one message to the user.
void TestConversionEngine::ffmpegMissing()
{
    QTemporaryDir dir;
    const QString a = wav(dir.path(), QStringLiteral("a.wav"));
    TConversionSettings s = settings();
    s.Tools.FFmpeg = dir.filePath(QStringLiteral("no-ffmpeg-here"));
    TConversionEngine engine;
    TestRequests requests;
    engine.setRequests(&requests);
    QSignalSpy statusSpy(&engine, &TConversionEngine::entryStatusChanged);
    const TBatchResult r = run(engine, s, {EntryForFile(a)});
    QVERIFY(r.FFmpegMissing);
    QVERIFY(!r.ReachedEnd);
    QCOMPARE(statusSpy.count(), 0);
    QCOMPARE(requests.messages.size(), 1);
    QVERIFY(requests.messages.first().contains(QStringLiteral("Wavelore_PORTABLE.zip")));
}

// An invalid bitrate stops the whole batch before any file runs; the stop message names the value,
// and it counts as no per-file error.
void TestConversionEngine::builderErrorStopsBatch()
{
    QTemporaryDir dir;
    const QString a = wav(dir.path(), QStringLiteral("a.wav"));
    const QString b = wav(dir.path(), QStringLiteral("b.wav"));
    TConversionSettings s = settings();
    s.Encoder.Audio.Bitrate = QStringLiteral("12x");
    TConversionEngine engine;
    const TBatchResult r = run(engine, s, {EntryForFile(a), EntryForFile(b)});
    QVERIFY(!r.ReachedEnd);
    QVERIFY(r.StopMessage.contains(QStringLiteral("12x")));
    QCOMPARE(r.ErrorCount, 0);
    QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("a.mp3"))));
    QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("b.mp3"))));
}

// Two entries of one name, the first of which fails: the outcome is the same for one
// job or two, and a second run under "skip" skips both.
void TestConversionEngine::sameNameSameOutcomeForAnyJobs_data()
{
    QTest::addColumn<int>("jobs");
    QTest::addColumn<int>("policy");
    for (int jobs : {1, 2})
        for (int policy : {int(opSkip), int(opOverwrite), int(opRename)})
            QTest::addRow("%d job(s), policy %d", jobs, policy) << jobs << policy;
}

// The first run: the broken a.wav fails, yet a.mp3 stays claimed by it, so the good a.flac gets
// a_001.mp3 with one job or two, and a.mp3 is never written.
void TestConversionEngine::sameNameSameOutcomeForAnyJobs()
{
    QFETCH(int, jobs);
    QFETCH(int, policy);
    QTemporaryDir dir;
    const QString broken = dir.filePath(QStringLiteral("a.wav"));
    QVERIFY(writeFile(broken, QByteArray(6000, 'q')));
    const QString good = dir.filePath(QStringLiteral("a.flac"));
    QVERIFY(!TestMedia::instance().make(QStringLiteral("engine-same.flac"), {"-f", "lavfi", "-i", "sine=frequency=660:duration=2"}).isEmpty());
    QVERIFY(QFile::copy(QDir(TestMedia::instance().dir()).filePath(QStringLiteral("engine-same.flac")), good));

    TConversionSettings s = settings(jobs);
    s.Output.OutputExists = TOverwriteParams(policy);
    TConversionEngine engine;
    const TBatchResult first = run(engine, s, {EntryForFile(broken), EntryForFile(good)});
    QCOMPARE(first.ErrorCount, 1);
    QVERIFY2(engine.job(0).StatusWord.startsWith(QLatin1String("Error (")), qPrintable(engine.job(0).StatusWord));
    QCOMPARE(engine.job(1).StatusWord, QStringLiteral("Done"));
    QCOMPARE(engine.job(1).Output, dir.filePath(QStringLiteral("a_001.mp3")));
    QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("a.mp3"))));
    QVERIFY(qAbs(mediaSeconds(dir.filePath(QStringLiteral("a_001.mp3"))) - 2) < 0.5);

    // Again, now that a_001.mp3 exists and a second good source claims a.mp3.
    const QString good2 = dir.filePath(QStringLiteral("a.ogg"));
    QVERIFY(!TestMedia::instance().make(QStringLiteral("engine-same.ogg"), {"-f", "lavfi", "-i", "sine=frequency=330:duration=3", "-c:a", "libvorbis"}).isEmpty());
    QVERIFY(QFile::copy(QDir(TestMedia::instance().dir()).filePath(QStringLiteral("engine-same.ogg")), good2));
    // In the second run the ogg claims a.mp3 first, and the flac finds a_001.mp3 already on disk,
    // so the policy decides its outcome.
    const TBatchResult second = run(engine, s, {EntryForFile(good2), EntryForFile(good)});
    QCOMPARE(second.ErrorCount, 0);
    QCOMPARE(engine.job(0).StatusWord, QStringLiteral("Done"));
    QCOMPARE(engine.job(0).Output, dir.filePath(QStringLiteral("a.mp3")));
    // Skip gives "Skipped", overwrite gives "OK - Overwritten", and rename gives "OK - Renamed".
    const QString expected = policy == opSkip        ? QStringLiteral("Skipped")
                             : policy == opOverwrite ? QStringLiteral("OK - Overwritten")
                                                     : QStringLiteral("OK - Renamed");
    QCOMPARE(engine.job(1).StatusWord, expected);
    QVERIFY(qAbs(mediaSeconds(dir.filePath(QStringLiteral("a.mp3"))) - 3) < 0.5);
    // Renaming appends a further suffix to the claimed name, so the result is a_001_001.mp3.
    if (policy == opRename)
        QCOMPARE(engine.job(1).Output, dir.filePath(QStringLiteral("a_001_001.mp3")));
    else
        QCOMPARE(engine.job(1).Output, dir.filePath(QStringLiteral("a_001.mp3")));

    // Under "skip" a third run skips both.
    if (policy == opSkip) {
        run(engine, s, {EntryForFile(good2), EntryForFile(good)});
        QCOMPARE(engine.job(0).StatusWord, QStringLiteral("Skipped"));
        QCOMPARE(engine.job(1).StatusWord, QStringLiteral("Skipped"));
    }
    QCOMPARE(tempFilesIn(dir.path()), QStringList());
}

void TestConversionEngine::resultMustBeWhatWasAsked_data()
{
    QTest::addColumn<QString>("input");   // "wav20", or "noxing" (a VBR MP3 without a Xing header)
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("startMs");     // -1: no start
    QTest::addColumn<int>("endMs");       // -1: no end
    QTest::addColumn<double>("seconds");  // the result's length; -1: an error
    QTest::addColumn<QString>("logText"); // part of the error-log entry

    QTest::newRow("mp3, start past the end") << "wav20" << 0 << 100000 << -1 << -1.0 << "starts after the end";
    QTest::newRow("m4a-aac, start past the end") << "wav20" << 2 << 100000 << -1 << -1.0 << "starts after the end";
    QTest::newRow("ac3, start past the end") << "wav20" << 7 << 100000 << -1 << -1.0 << "starts after the end";
    QTest::newRow("mp3, a range inside the input") << "wav20" << 0 << 2000 << 5000 << 3.0 << "";
    QTest::newRow("mp3, a range past the end is cut") << "wav20" << 0 << 18000 << 40000 << 2.0 << "";
    QTest::newRow("adts-aac, whole input") << "wav20" << 9 << -1 << -1 << 20.0 << "";
    QTest::newRow("wavpack, short range") << "wav20" << 12 << 1000 << 1400 << 0.4 << "";
    QTest::newRow("opus, whole input") << "wav20" << 4 << -1 << -1 << 20.0 << "";
    // Its length is only estimated from the bitrate: the audio stream is checked, not the length.
    QTest::newRow("input of estimated length") << "noxing" << 10 << -1 << -1 << 30.0 << "";
}

// Checks that a result has the length that was asked for: a range inside the input, a range cut at
// the input's end, or the whole input; a start after the end fails and must leave the earlier
// output alone.
void TestConversionEngine::resultMustBeWhatWasAsked()
{
    QFETCH(QString, input);
    QFETCH(int, format);
    QFETCH(int, startMs);
    QFETCH(int, endMs);
    QFETCH(double, seconds);
    QFETCH(QString, logText);
    QTemporaryDir dir;
    QString in;
    if (input == QLatin1String("noxing")) {
        // Quiet after ten seconds, so the bitrate estimate is far from the real 30 s.
        const QString made = TestMedia::instance().make(
            QStringLiteral("engine-noxing.mp3"),
            {"-f", "lavfi", "-i", "sine=frequency=440:duration=30,volume=enable='gt(t,10)':volume=0.01", "-ac", "2",
             "-c:a", "libmp3lame", "-q:a", "4", "-write_xing", "0"});
        QVERIFY(!made.isEmpty());
        in = dir.filePath(QStringLiteral("a.mp3"));
        QVERIFY(QFile::copy(made, in));
    } else {
        in = wav(dir.path(), QStringLiteral("a.wav"), 20);
    }
    TConversionSettings s = settings();
    s.Encoder.OutputFormat = format;
    s.Output.OutputExists = opOverwrite;
    s.Output.OutDirMode = 4;
    s.Output.OutDir = dir.filePath(QStringLiteral("out"));
    QVERIFY(QDir().mkpath(s.Output.OutDir));
    // Splits milliseconds into the four fields: 18000 gives 0 h, 0 min, 18 s, 0 ms, and 100000
    // gives 0 h, 1 min, 40 s, 0 ms. A negative value turns the option off and leaves the fields as
    // they are.
    const auto setTime = [](int ms, bool &on, int &h, int &m, int &sec, int &msec) {
        on = ms >= 0;
        if (ms < 0)
            return;
        h = ms / 3600000;
        m = ms / 60000 % 60;
        sec = ms / 1000 % 60;
        msec = ms % 1000;
    };
    setTime(startMs, s.Encoder.Additional.TimeStart, s.Encoder.Additional.TimeStartH, s.Encoder.Additional.TimeStartM, s.Encoder.Additional.TimeStartS, s.Encoder.Additional.TimeStartMs);
    setTime(endMs, s.Encoder.Additional.TimeEnd, s.Encoder.Additional.TimeEndH, s.Encoder.Additional.TimeEndM, s.Encoder.Additional.TimeEndS, s.Encoder.Additional.TimeEndMs);

    // A good earlier result of the same name, which a failure must leave alone.
    TVideoFileInfo none;
    ClearFileInfo(none);
    // The target's extension comes from GetExt for the chosen format, so the earlier file sits
    // exactly where the output would go.
    const QString target = QDir(s.Output.OutDir).filePath(QStringLiteral("a") + GetExt(s.Encoder, none, true));
    QVERIFY(writeFile(target, "the earlier, good result"));

    TConversionEngine engine;
    QStringList statuses;
    const TBatchResult r = run(engine, s, {EntryForFile(in)}, &statuses);
    QVERIFY(r.ReachedEnd);
    QCOMPARE(tempFilesIn(s.Output.OutDir), QStringList());
    if (seconds < 0) {
        QCOMPARE(engine.job(0).StatusWord, QStringLiteral("Error"));
        QCOMPARE(statuses.at(0), QStringLiteral("Error"));
        QCOMPARE(r.ErrorCount, 1);
        QCOMPARE(readFile(target), QByteArray("the earlier, good result"));
        QVERIFY2(engine.errorLog().text().contains(logText), qPrintable(engine.errorLog().text()));
        // Only the earlier file is left in the output folder: no partial output, no temporary
        // file.
        QCOMPARE(QDir(s.Output.OutDir).entryList(QDir::Files | QDir::Hidden), QStringList{QFileInfo(target).fileName()});
    } else {
        QVERIFY2(engine.job(0).StatusWord == QLatin1String("OK - Overwritten"),
                 qPrintable(engine.job(0).StatusWord + QLatin1Char('\n') + engine.errorLog().text()));
        const double got = mediaSeconds(target);
        // The length must be within 0.3 s, for example 2.0 for the range that runs from 18 s past
        // the end of the 20 s input.
        QVERIFY2(qAbs(got - seconds) < 0.3, qPrintable(QString::number(got)));
    }
}

// A broken input's entry names both files and keeps what FFmpeg said about it.
void TestConversionEngine::errorLogSaysWhyAndForWhat()
{
    QTemporaryDir dir;
    const QString broken = dir.filePath(QStringLiteral("broken.wav"));
    QVERIFY(writeFile(broken, QByteArray(5000, 'k')));
    TConversionEngine engine;
    const TBatchResult r = run(engine, settings(), {EntryForFile(broken)});
    QCOMPARE(r.ErrorCount, 1);
    const QString log = engine.errorLog().text();
    QVERIFY2(log.contains(QStringLiteral("Input file: ") + broken), qPrintable(log));
    QVERIFY2(log.contains(QStringLiteral("Output file: ") + dir.filePath(QStringLiteral("broken.mp3"))), qPrintable(log));
    QVERIFY2(log.contains(QStringLiteral("ExitCode: ")), qPrintable(log));
    QVERIFY2(log.contains(QStringLiteral("Invalid data found when processing input")), qPrintable(log));
    // FFmpeg's configuration banner is kept out of the log.
    QVERIFY2(!log.contains(QStringLiteral("  configuration:")), qPrintable(log));
    // The live memo may go on filtering.
    QVERIFY(engine.job(0).ConOutList.filter(QStringLiteral("Invalid data found")).isEmpty());
}

// Debian's FFmpeg has no FDK-AAC, the AAC default where it exists: one message that names
// the alternative before anything runs.
void TestConversionEngine::missingEncoderStopsBeforeAnyFile()
{
    // Only meaningful when this FFmpeg lacks FDK-AAC.
    if (TFFmpegEncoderCache().hasFdkAac(m_ffmpeg))
        QSKIP("this FFmpeg has FDK-AAC");
    QTemporaryDir dir;
    const QString a = wav(dir.path(), QStringLiteral("a.wav"));
    const QString b = wav(dir.path(), QStringLiteral("b.wav"));
    TConversionSettings s = settings();
    // Format 2, which gives .m4a output as the check below shows.
    s.Encoder.OutputFormat = 2;
    s.Encoder.Aac.Encoder = TAacEncoder::Fdk;
    TConversionEngine engine;
    TestRequests requests;
    engine.setRequests(&requests);
    QSignalSpy started(&engine, &TConversionEngine::jobStarted);
    const TBatchResult r = run(engine, s, {EntryForFile(a), EntryForFile(b)});
    QCOMPARE(r.MissingEncoder, QStringLiteral("libfdk_aac"));
    QVERIFY(!r.ReachedEnd);
    QCOMPARE(r.ErrorCount, 0);
    QCOMPARE(started.count(), 0);
    QCOMPARE(requests.messages.size(), 1);
    QVERIFY2(requests.messages.first().contains(QStringLiteral("FFmpeg-AAC")), qPrintable(requests.messages.first()));
    // The folder still holds only the two inputs: nothing was named or written.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), (QStringList{"a.wav", "b.wav"}));

    // With the encoder this FFmpeg has, the same batch converts.
    s.Encoder.Aac.Encoder = TAacEncoder::FFmpeg;
    const TBatchResult ok = run(engine, s, {EntryForFile(a), EntryForFile(b)});
    QCOMPARE(ok.ErrorCount, 0);
    QVERIFY(mediaSeconds(dir.filePath(QStringLiteral("b.m4a"))) > 0.9);
}

// Only this host's temporary files whose converter is gone are removed.
void TestConversionEngine::staleTempFilesOfDeadOwnersGo()
{
    QTemporaryDir dir;
    const QString a = wav(dir.path(), QStringLiteral("a.wav"));
    QProcess gone;
    gone.start(QStringLiteral("/bin/true"), {});
    QVERIFY(gone.waitForFinished(5000));
    const qint64 deadPid = gone.processId() > 0 ? gone.processId() : 0;
    QVERIFY(deadPid == 0 || ::kill(pid_t(deadPid), 0) != 0);
    QProcess live;
    // A child kept alive for the test, whose pid marks a converter that is still running.
    live.start(QStringLiteral("/bin/sleep"), {QStringLiteral("60")});
    QVERIFY(live.waitForStarted(5000));
    const QString host = QSysInfo::machineHostName();
    // A pid that cannot be running: above the kernel's limit.
    const qint64 impossible = 4194304 + 17;
    const QString stale = TempOutputName(dir.path(), QStringLiteral("mp3"), host, impossible, QStringLiteral("00000abc"));
    const QString otherHost = TempOutputName(dir.path(), QStringLiteral("mp3"), host + QStringLiteral("-elsewhere"), impossible, QStringLiteral("00000abd"));
    const QString running = TempOutputName(dir.path(), QStringLiteral("mp3"), host, live.processId(), QStringLiteral("00000abe"));
    for (const QString &f : {stale, otherHost, running})
        QVERIFY(writeFile(f, "partial"));

    TConversionEngine engine;
    const TBatchResult r = run(engine, settings(), {EntryForFile(a)});
    QCOMPARE(r.ErrorCount, 0);
    QVERIFY(!QFileInfo::exists(stale));
    QVERIFY(QFileInfo::exists(otherHost));
    QVERIFY(QFileInfo::exists(running));
    // The sleeping child is killed so it does not outlive the test.
    live.kill();
    live.waitForFinished(5000);
}

// Names of 255 bytes convert, and a suffix shortens the base name on a character boundary.
void TestConversionEngine::longestNamesConvert()
{
    QTemporaryDir dir;
    // 125 two-byte letters and one byte: a 251-byte base, so "base.mp3" is 255 bytes.
    const QString base = QString(125, QChar(0x00E9)) + QLatin1Char('x');
    QCOMPARE(base.toUtf8().size(), 251);
    const QString wavIn = wav(dir.path(), base + QStringLiteral(".wav"));
    QVERIFY(!wavIn.isEmpty());
    const QString ogg = dir.filePath(base + QStringLiteral(".ogg"));
    QVERIFY(!TestMedia::instance().make(QStringLiteral("engine-long.ogg"), {"-f", "lavfi", "-i", "sine=frequency=550:duration=2", "-c:a", "libvorbis"}).isEmpty());
    QVERIFY(QFile::copy(QDir(TestMedia::instance().dir()).filePath(QStringLiteral("engine-long.ogg")), ogg));

    TConversionEngine engine;
    // Both inputs map to the same 255-byte name; with two jobs the second one gets a suffix, which
    // forces its base to be shortened.
    const TBatchResult r = run(engine, settings(2), {EntryForFile(wavIn), EntryForFile(ogg)});
    QVERIFY2(r.ErrorCount == 0, qPrintable(engine.errorLog().text()));
    const QString first = engine.job(0).Output;
    const QString second = engine.job(1).Output;
    QCOMPARE(QFileInfo(first).fileName(), base + QStringLiteral(".mp3"));
    QCOMPARE(QFileInfo(first).fileName().toUtf8().size(), 255);
    const QString secondName = QFileInfo(second).fileName();
    QVERIFY2(secondName.endsWith(QLatin1String("_001.mp3")), qPrintable(secondName));
    QVERIFY(secondName.toUtf8().size() <= 255);
    // Whole letters only: the shortened base is a prefix of the original one.
    QVERIFY(base.startsWith(secondName.chopped(8)));
    // 1 s from the wav and 2 s from the ogg, which shows that each output came from its own input.
    QVERIFY(qAbs(mediaSeconds(first) - 1) < 0.5);
    QVERIFY(qAbs(mediaSeconds(second) - 2) < 0.5);
    QCOMPARE(tempFilesIn(dir.path()), QStringList());
}

// Writes a shell FFmpeg that appends each call's arguments as one line to log before it runs the
// real one; returns an empty string if the script cannot be written.
QString TestConversionEngine::loggingFFmpeg(const QString &dir, const QString &log) const
{
    const QString fake = QDir(dir).filePath(QStringLiteral("ffmpeg"));
    if (!writeFile(fake, "#!/bin/sh\nprintf '%s\\n' \"$*\" >> '" + log.toUtf8() + "'\nexec '" + m_ffmpeg.toUtf8()
                             + "' \"$@\"\n"))
        return {};
    QFile::setPermissions(fake, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return fake;
}

void TestConversionEngine::rowWithErrorFailsAtOnce_data()
{
    QTest::addColumn<int>("jobs");
    QTest::addColumn<bool>("batOnly");
    QTest::newRow("one job") << 1 << false;
    QTest::newRow("two jobs") << 2 << false;
    QTest::newRow("script only") << 1 << true;
}

// A cue-sheet track whose audio file is gone is an error of its own: FFmpeg never sees
// it, and the tracks around it convert.
void TestConversionEngine::rowWithErrorFailsAtOnce()
{
    // The broken entry is a cue-sheet track carrying ErrorText; the logging FFmpeg proves that no
    // call ever names its file, in one job, in two, or when only a script is written.
    QFETCH(int, jobs);
    QFETCH(bool, batOnly);
    QTemporaryDir dir;
    QTemporaryDir tools;
    const QString log = tools.filePath(QStringLiteral("calls.log"));
    const QString a = wav(dir.path(), QStringLiteral("a.wav"));
    const QString c = wav(dir.path(), QStringLiteral("c.wav"));
    const QString gone = dir.filePath(QStringLiteral("gone.flac"));
    TConversionEntry broken = EntryForFile(gone);
    broken.Source.IsChapter = true;
    broken.Source.ChapterNo = 2;
    broken.Source.ChapterStartMs = 1000;
    broken.Source.ChapterEndMs = 2000;
    broken.Source.CueSheet = dir.filePath(QStringLiteral("album.cue"));
    const QString why = QStringLiteral("The audio file of this track is missing.");
    broken.Source.ErrorText = why;

    TConversionSettings s = settings(jobs);
    s.Tools.FFmpeg = loggingFFmpeg(tools.path(), log);
    QVERIFY(!s.Tools.FFmpeg.isEmpty());
    s.BatOnly = batOnly;
    if (batOnly)
        s.ScriptFile = dir.filePath(QStringLiteral("job.sh"));
    TConversionEngine engine;
    QSignalSpy started(&engine, &TConversionEngine::jobStarted);
    QSignalSpy statusSpy(&engine, &TConversionEngine::entryStatusChanged);
    QStringList statuses;
    const TBatchResult r = run(engine, s, {EntryForFile(a), broken, EntryForFile(c)}, &statuses);
    QVERIFY(r.ReachedEnd);
    QCOMPARE(r.ErrorCount, 1);
    QCOMPARE(engine.job(1).Outcome, TJobOutcome::Failed);
    QCOMPARE(engine.job(1).StatusWord, QStringLiteral("Error"));
    const QStringList lines = engine.errorLog().lines();
    QVERIFY2(lines.contains(QStringLiteral("Error # 1")), qPrintable(lines.join('\n')));
    QVERIFY2(lines.contains(QStringLiteral("Input file: ") + gone), qPrintable(lines.join('\n')));
    QVERIFY2(lines.contains(why), qPrintable(lines.join('\n')));
    // Neither an analysis nor a conversion was run for it.
    QVERIFY(!engine.entry(1).HasAnalysis);
    const QString calls = QString::fromUtf8(readFile(log));
    QVERIFY2(!calls.contains(gone), qPrintable(calls));
    QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("gone.mp3"))));
    if (batOnly) {
        QVERIFY(r.ScriptWritten);
        QCOMPARE(statusSpy.count(), 0);
        const QString script = QString::fromUtf8(readFile(s.ScriptFile));
        // Banners go by list position, so the script has banners 1 and 3 but no banner 2 and no
        // mention of the missing file.
        QVERIFY2(script.contains(TBatchScript::fileBanner(1)) && script.contains(TBatchScript::fileBanner(3))
                     && !script.contains(TBatchScript::fileBanner(2)) && !script.contains(gone),
                 qPrintable(script));
    } else {
        QCOMPARE(statuses, (QStringList{"Done", "Error", "Done"}));
        // Only the two good rows start a job.
        QCOMPARE(started.count(), 2);
        QVERIFY(mediaSeconds(dir.filePath(QStringLiteral("a.mp3"))) > 0.9);
        QVERIFY(mediaSeconds(dir.filePath(QStringLiteral("c.mp3"))) > 0.9);
    }
}

void TestConversionEngine::scriptTargetCheckedFirst_data()
{
    QTest::addColumn<QString>("target"); // "input", "foreign", "folder" or "ours"
    QTest::addColumn<QString>("reason"); // part of the stop message; empty: the script is written
    QTest::newRow("one of the inputs") << "input" << "one of the batch's input files";
    QTest::newRow("someone else's file") << "foreign" << "not a script written by Wavelore";
    QTest::newRow("a folder") << "folder" << "is not a file";
    QTest::newRow("an earlier script of ours") << "ours" << "";
}

// A script that may not be written stops the batch before anything is named or made.
void TestConversionEngine::scriptTargetCheckedFirst()
{
    QFETCH(QString, target);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    const QString a = wav(dir.path(), QStringLiteral("a.wav"));
    const QString b = wav(dir.path(), QStringLiteral("b.wav"));
    TConversionSettings s = settings();
    s.BatOnly = true;
    s.Output.OutDirMode = 4;
    s.Output.OutDir = dir.filePath(QStringLiteral("out/deeper"));
    if (target == QLatin1String("input")) {
        // The script target is the batch's own second input.
        s.ScriptFile = b;
    } else if (target == QLatin1String("foreign")) {
        s.ScriptFile = dir.filePath(QStringLiteral("notes.sh"));
        QVERIFY(writeFile(s.ScriptFile, "echo my own work\n"));
    } else if (target == QLatin1String("folder")) {
        s.ScriptFile = dir.filePath(QStringLiteral("folder.bat"));
        QVERIFY(QDir().mkpath(s.ScriptFile));
    } else {
        s.ScriptFile = dir.filePath(QStringLiteral("old.sh"));
        TBatchScript old(m_ffmpeg);
        // Written by TBatchScript, so the engine will accept it as one of its own.
        QVERIFY(old.write(s.ScriptFile));
    }
    const QByteArray before = QFileInfo(s.ScriptFile).isFile() ? readFile(s.ScriptFile) : QByteArray();

    TConversionEngine engine;
    TestRequests requests;
    engine.setRequests(&requests);
    QSignalSpy statusSpy(&engine, &TConversionEngine::entryStatusChanged);
    const TBatchResult r = run(engine, s, {EntryForFile(a), EntryForFile(b)});
    QVERIFY(!engine.state().bConverting);
    QCOMPARE(statusSpy.count(), 0);
    if (reason.isEmpty()) {
        QVERIFY(r.ReachedEnd);
        QVERIFY2(r.ScriptWritten, qPrintable(r.ScriptError));
        QVERIFY(readFile(s.ScriptFile).contains(a.toUtf8()));
        // Writing the script also created the output folder.
        QVERIFY(QFileInfo(s.Output.OutDir).isDir());
        return;
    }
    QVERIFY(!r.ReachedEnd);
    QVERIFY(!r.ScriptWritten);
    QVERIFY2(r.StopMessage.contains(reason) && r.StopMessage.contains(s.ScriptFile), qPrintable(r.StopMessage));
    QCOMPARE(requests.messages, QStringList{r.StopMessage});
    // A refusal comes before any output folder is made.
    QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("out"))));
    if (QFileInfo(s.ScriptFile).isFile())
        QCOMPARE(readFile(s.ScriptFile), before);
    else
        QVERIFY(QFileInfo(s.ScriptFile).isDir());
}

void TestConversionEngine::nextJobStartsWithoutIdleTurn_data()
{
    QTest::addColumn<int>("jobs");
    QTest::addColumn<QString>("kinds"); // per entry: r runs, s is skipped, e carries an error
    QTest::newRow("one job") << 1 << "rrrr";
    QTest::newRow("two jobs") << 2 << "rrrrr";
    QTest::newRow("skipped and failing rows between") << 1 << "rsrerr";
}

// When a job ends, the next entry that runs starts before the event loop turns again, and
// the rows still start in list order.
void TestConversionEngine::nextJobStartsWithoutIdleTurn()
{
    // Each entry is a 'r', 's' or 'e' row; when a run ends, the freed slot must already hold the
    // next row that runs, and rows must start in list order.
    QFETCH(int, jobs);
    QFETCH(QString, kinds);
    QTemporaryDir dir;
    TVideoFileInfo info;
    ClearFileInfo(info);
    // Analysed once and shared by every entry, so no analysis runs during the batch.
    GetFileInfo_FFmpeg(m_wav20, m_ffmpeg, TestMedia::instance().mediaInfoLib(), info);
    QVERIFY(info.Seconds >= 19);
    QList<TConversionEntry> entries;
    int runs = 0;
    for (int i = 0; i < kinds.size(); ++i) {
        const QString in = wav(dir.path(), QStringLiteral("f%1.wav").arg(i), 20);
        TConversionEntry e = EntryForFile(in);
        SetEntryAnalysis(e, info);
        // A row marked 's' has its output already on disk under the skip policy; a row marked 'e'
        // carries ErrorText and fails without running.
        if (kinds.at(i) == QLatin1Char('s'))
            QVERIFY(writeFile(dir.filePath(QStringLiteral("f%1.mp3").arg(i)), "kept"));
        if (kinds.at(i) == QLatin1Char('e'))
            e.Source.ErrorText = QStringLiteral("cannot be converted");
        runs += kinds.at(i) == QLatin1Char('r') ? 1 : 0;
        entries << e;
    }
    TConversionSettings s = settings(jobs);
    s.Output.OutputExists = opSkip;
    TConversionEngine engine;
    int startedCount = 0;
    int endedRuns = 0;
    int gaps = 0;
    QList<int> startOrder;
    QObject context;
    QStringList events;
    connect(&engine, &TConversionEngine::jobStarted, &context, [&](int index) {
        ++startedCount;
        events << QStringLiteral("start %1").arg(index);
    });
    connect(&engine, &TConversionEngine::entryStatusChanged, &context, [&](int index, int, const QString &status) {
        // An index enters the order at its first status, and a "Converting" status adds it again;
        // so a row showing another status before "Converting" would appear twice and break the
        // comparison at the end.
        if (status == QLatin1String("Converting") || !startOrder.contains(index))
            startOrder << index;
    });
    connect(&engine, &TConversionEngine::entryFinished, &context, [&](int index) {
        events << QStringLiteral("end %1").arg(index);
        // Only finished runs free a slot that matters here; skipped and failed rows are ignored.
        if (engine.job(index).Outcome != TJobOutcome::Done)
            return;
        // The freed slot holds the next entry before this one's output is checked and
        // reported, let alone on the loop's next turn.
        if (startedCount < qMin(runs, ++endedRuns + jobs))
            ++gaps;
    });
    QStringList statuses;
    const TBatchResult r = run(engine, s, entries, &statuses);
    QVERIFY(r.ReachedEnd);
    QCOMPARE(startedCount, runs);
    QVERIFY2(gaps == 0, qPrintable(events.join(QStringLiteral(", "))));
    QList<int> listOrder;
    for (int i = 0; i < kinds.size(); ++i)
        listOrder << i;
    QCOMPARE(startOrder, listOrder);
    for (int i = 0; i < kinds.size(); ++i) {
        const QString expected = kinds.at(i) == QLatin1Char('r')   ? QStringLiteral("Done")
                                 : kinds.at(i) == QLatin1Char('s') ? QStringLiteral("Skipped")
                                                                   : QStringLiteral("Error");
        QCOMPARE(statuses.at(i), expected);
        if (kinds.at(i) == QLatin1Char('r'))
            QVERIFY(qAbs(mediaSeconds(engine.job(i).Output) - 20) < 0.5);
    }
    // The error count must equal the number of 'e' rows.
    QCOMPARE(r.ErrorCount, int(kinds.count(QLatin1Char('e'))));
}

void TestConversionEngine::heldAnalysisServesTheBatch_data()
{
    QTest::addColumn<QString>("layout");  // "same": both entries name one file; "two": two files
    QTest::addColumn<bool>("changed");    // the file changed after the analysis was made
    QTest::addColumn<qint64>("seconds");  // the length the entries of the first file go by
    QTest::newRow("one file, one entry holds it") << "same" << false << qint64(1234);
    QTest::newRow("one file, changed since") << "same" << true << qint64(1);
    QTest::newRow("two files") << "two" << false << qint64(1234);
}

// An analysis the list already made is used as it stands while its file is unchanged,
// for every entry of that file; only what nobody knows is read.
void TestConversionEngine::heldAnalysisServesTheBatch()
{
    QFETCH(QString, layout);
    QFETCH(bool, changed);
    QFETCH(qint64, seconds);
    QTemporaryDir dir;
    const QString a = wav(dir.path(), QStringLiteral("a.wav"));
    const QString b = wav(dir.path(), QStringLiteral("b.wav"));
    TConversionEntry held = EntryForFile(a);
    TVideoFileInfo fake;
    ClearFileInfo(fake);
    fake.Seconds = 1234; // nothing on disk says 1234
    SetEntryAnalysis(held, fake);
    if (changed)
        QVERIFY(SetFileDates(a, QDateTime(), QDateTime::currentDateTimeUtc().addSecs(-7200)));
    // The second entry has no analysis of its own; it names either the same file or the other one.
    const TConversionEntry other = EntryForFile(layout == QLatin1String("same") ? a : b);

    TConversionSettings s = settings();
    s.BatOnly = true;
    TConversionEngine engine;
    const TBatchResult r = run(engine, s, {held, other});
    QVERIFY(r.ReachedEnd);
    QCOMPARE(engine.job(0).DurationSecs, seconds);
    QCOMPARE(engine.entry(0).Info.Seconds, seconds);
    // For "same", the second entry takes the first entry's length (1234, or 1 once the file has
    // changed); for "two", b is read and gives 1.
    const qint64 otherSeconds = layout == QLatin1String("same") ? seconds : qint64(1);
    QCOMPARE(engine.job(1).DurationSecs, otherSeconds);
    QCOMPARE(engine.entry(1).Info.Seconds, otherSeconds);
    // After the batch the second entry holds an analysis that matches its file.
    QVERIFY(EntryAnalysisIsCurrent(engine.entry(1)));
}

// Two albums (folders) at different levels, normalised per album and tagged: nothing is
// encoded before every input is measured, each album gets one gain, and each written
// file carries its album's tags.
void TestConversionEngine::albumsMeasuredBeforeEncoding_data()
{
    QTest::addColumn<int>("jobs");
    QTest::newRow("one job") << 1;
    QTest::newRow("three jobs") << 3;
}

void TestConversionEngine::albumsMeasuredBeforeEncoding()
{
    QFETCH(int, jobs);
    QTemporaryDir dir;
    // The files of the two albums alternate in the list, so grouping by album has to follow the
    // folder, not the position.
    const QList<QPair<QString, double>> files = {{"a/1.flac", 0.02}, {"b/1.flac", 0.3}, {"a/2.flac", 0.1}, {"b/2.flac", 0.05}};
    QList<TConversionEntry> entries;
    for (int i = 0; i < files.size(); ++i) {
        QString error;
        const QString made = MakeNoise(QStringLiteral("engine-loud-%1.flac").arg(i), files.at(i).second, 3,
                                       {QStringLiteral("-c:a"), QStringLiteral("flac")}, 31 + i, &error);
        QVERIFY2(!made.isEmpty(), qPrintable(error));
        const QString target = dir.filePath(files.at(i).first);
        QVERIFY(QDir().mkpath(QFileInfo(target).absolutePath()) && QFile::copy(made, target));
        entries << EntryForFile(target);
    }
    TConversionSettings s = settings(jobs);
    s.Encoder.Loudness.LoudnessMode = lmAlbum;
    s.Encoder.Loudness.ReplayGainTags = rgAlbum;
    TConversionEngine engine;
    QObject context;
    QList<int> percents;
    QStringList violations;
    connect(&engine, &TConversionEngine::measureProgressChanged, &context,
            [&](const TMeasureProgress &p) { percents << p.Percent; });
    connect(&engine, &TConversionEngine::jobStarted, &context, [&](int index) {
        // Any job that starts while measuring is under way, or before all four files are measured,
        // is a violation.
        if (engine.measuring() || engine.measureProgress().Done != files.size())
            violations << QStringLiteral("entry %1 started while measuring").arg(index);
    });
    const TBatchResult r = run(engine, s, entries);
    QVERIFY2(violations.isEmpty(), qPrintable(violations.join('\n')));
    QCOMPARE(r.ErrorCount, 0);
    QVERIFY(!percents.isEmpty());
    QCOMPARE(percents.last(), 100);
    // Measuring progress never goes backwards and ends at 100.
    QVERIFY(std::is_sorted(percents.begin(), percents.end()));
    // One gain per album, noted for each file.
    QMap<QString, QString> gainOf;
    for (int i = 0; i < files.size(); ++i) {
        const QString command = engine.job(i).Command.Args.join(' ');
        // Each job's gain is read from the volume filter in its FFmpeg arguments.
        const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("volume=(-?[0-9.]+)dB")).match(command);
        QVERIFY2(m.hasMatch(), qPrintable(command));
        const QString album = files.at(i).first.left(1);
        if (gainOf.contains(album))
            QCOMPARE(m.captured(1), gainOf.value(album));
        gainOf.insert(album, m.captured(1));
    }
    QVERIFY(gainOf.value("a") != gainOf.value("b"));
    // Exactly one gain note for each file.
    QCOMPARE(r.Notes.filter(QStringLiteral("LUFS: gain")).size(), files.size());
    // Album tags: the same in an album, different between the albums.
    QMap<QString, QString> albumTag;
    for (int i = 0; i < files.size(); ++i) {
        QCOMPARE(engine.job(i).Outcome, TJobOutcome::Done);
        const QJsonObject tags = TestMedia::instance().probe(engine.job(i).Output).value("format").toObject().value("tags").toObject();
        QString tag;
        // The tag key is compared without regard to case, since containers may spell it
        // differently.
        for (auto it = tags.begin(); it != tags.end(); ++it)
            if (it.key().compare("REPLAYGAIN_ALBUM_GAIN", Qt::CaseInsensitive) == 0)
                tag = it.value().toString();
        QVERIFY2(!tag.isEmpty(), qPrintable(engine.job(i).Output));
        const QString album = files.at(i).first.left(1);
        if (albumTag.contains(album))
            QCOMPARE(tag, albumTag.value(album));
        albumTag.insert(album, tag);
    }
    QVERIFY(albumTag.value("a") != albumTag.value("b"));
    QVERIFY(tempFilesIn(dir.filePath("a")).isEmpty() && tempFilesIn(dir.filePath("b")).isEmpty());
}

// An abort while the inputs are measured ends the batch without converting anything.
void TestConversionEngine::abortWhileMeasuring()
{
    // Three 20 s inputs measured per track; the first progress report during measuring aborts the
    // batch, which must end within 20 s with no job started and no output or temporary file left.
    QTemporaryDir dir;
    QList<TConversionEntry> entries;
    for (int i = 0; i < 3; ++i)
        entries << EntryForFile(wav(dir.path(), QStringLiteral("m%1.wav").arg(i), 20));
    TConversionSettings s = settings(1);
    s.Encoder.Loudness.LoudnessMode = lmTrack;
    TConversionEngine engine;
    QObject context;
    int started = 0;
    // The check avoids aborting on a progress report sent after measuring has ended.
    connect(&engine, &TConversionEngine::measureProgressChanged, &context, [&](const TMeasureProgress &) {
        if (engine.measuring())
            engine.abort();
    });
    connect(&engine, &TConversionEngine::jobStarted, &context, [&](int) { ++started; });
    QElapsedTimer clock;
    clock.start();
    const TBatchResult r = run(engine, s, entries, nullptr, 60000);
    QVERIFY(r.Aborted);
    QCOMPARE(started, 0);
    QVERIFY(clock.elapsed() < 20000);
    QCOMPARE(QDir(dir.path()).entryList({QStringLiteral("*.mp3")}, QDir::Files | QDir::Hidden).size(), 0);
    QVERIFY(tempFilesIn(dir.path()).isEmpty());
}

QTEST_GUILESS_MAIN(TestConversionEngine)
#include "tst_conversion_engine.moc"
