// The conversion engine with the real FFmpeg on short generated files: statuses, the
// error log, temporary outputs, abort, parallel jobs, scripts and bad input.

#include "TestMedia.h"
#include "core/conversion/ConversionEngine.h"
#include "core/conversion/EncoderSetup.h"
#include "core/conversion/TempOutput.h"
#include "core/media/MediaRecords.h"
#include "core/process/ConRun.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <sys/types.h>
#include <unistd.h>

namespace {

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
        const bool a = deleteAnswer;
        // Answered later, as a window would.
        QTimer::singleShot(10, [answer, a] { answer(a); });
    }
};

QByteArray readFile(const QString &name)
{
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

bool writeFile(const QString &name, const QByteArray &bytes)
{
    QFile f(name);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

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

private:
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

TConversionSettings TestConversionEngine::settings(int jobs) const
{
    TConversionSettings s;
    DefaultEncoderSettings(s.Encoder, m_ffmpeg);
    s.Tools.FFmpeg = m_ffmpeg;
    s.MaxJobs = jobs;
    return s;
}

TBatchResult TestConversionEngine::run(TConversionEngine &engine, const TConversionSettings &s,
                                       const QList<TConversionEntry> &entries, QStringList *statuses, int timeoutMs)
{
    QStringList seen(entries.size());
    auto c = connect(&engine, &TConversionEngine::entryStatusChanged,
                     [&seen](int index, int, const QString &status) { seen[index] = status; });
    QSignalSpy finished(&engine, &TConversionEngine::finished);
    if (!engine.start(s, entries))
        return {};
    if (!finished.wait(timeoutMs))
        qWarning("the batch did not finish");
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
    QCOMPARE(log.filter(QRegularExpression(QStringLiteral("^Error # "))), (QStringList{"Error # 1", "Error # 2"}));
    QVERIFY(log.filter(QRegularExpression(QStringLiteral("^ExitCode: [1-9-]"))).size() == 2);
    QCOMPARE(engine.job(1).Outcome, TJobOutcome::Failed);
    // FFmpeg's output as the user reads it names the converted file, not the hidden one.
    const QString output = engine.job(0).ConOutList.join(QLatin1Char('\n'));
    QVERIFY2(output.contains(dir.filePath(QStringLiteral("a.mp3"))), qPrintable(output));
    QVERIFY2(!output.contains(QLatin1String(".wavelore-")), qPrintable(output));
}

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
    QCOMPARE(statusSpy.count(), 0); // no status cell changes when only a script is written
    QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("a.mp3")))); // nothing ran

    const QString slashes(33, QLatin1Char('/'));
    auto command = [&](const QString &in) {
        return QStringLiteral("%ffmpeg% -y  -i \"") + in + QStringLiteral("\" -vn -sn -c:a libmp3lame -b:a 320k -ac 2 \"")
               + QFileInfo(in).path() + QLatin1Char('/') + QFileInfo(in).completeBaseName() + QStringLiteral(".mp3\"");
    };
    const QString expected = QStringLiteral("@echo off\r\nchcp 65001\r\nrem UTF-8 encoding\r\n\r\nset ffmpeg=\"") + m_ffmpeg
                             + QStringLiteral("\"\r\n\r\nrem ") + slashes + QStringLiteral(" file 1 ") + slashes
                             + QStringLiteral("\r\n") + command(a) + QStringLiteral("\r\n\r\nrem ") + slashes
                             + QStringLiteral(" file 3 ") + slashes + QStringLiteral("\r\n") + command(c)
                             + QStringLiteral("\r\n\r\npause\r\n");
    QCOMPARE(readFile(s.ScriptFile), expected.toUtf8());
}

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
    s.Output.OutDir = out.filePath(QStringLiteral("sub folder"));
    s.BatOnly = true;
    s.ScriptFile = out.filePath(QStringLiteral("job.sh"));
    QList<TConversionEntry> entries;
    for (const QString &p : inputs)
        entries << EntryForFile(p);

    TConversionEngine engine;
    const TBatchResult r = run(engine, s, entries);
    QVERIFY(r.ScriptWritten);
    QVERIFY(QFileInfo(s.ScriptFile).isExecutable());

    QProcess sh;
    sh.setProcessChannelMode(QProcess::MergedChannels);
    sh.start(QStringLiteral("/bin/sh"), {s.ScriptFile});
    QVERIFY(sh.waitForFinished(120000));
    QCOMPARE(sh.exitCode(), 0);
    for (const QString &p : inputs) {
        const QString expected = s.Output.OutDir + QLatin1Char('/') + QFileInfo(p).completeBaseName() + QStringLiteral(".mp3");
        QVERIFY2(mediaSeconds(expected) > 0.5, qPrintable(expected + QStringLiteral("\n") + QString::fromLocal8Bit(sh.readAll())));
    }
}

void TestConversionEngine::abortKeepsTarget_data()
{
    QTest::addColumn<bool>("deletePartial");
    QTest::newRow("partial file deleted") << true;
    QTest::newRow("partial file kept beside the target") << false;
}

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
    s.Encoder.UserParamsCL1 = QStringList{QStringLiteral("-re")};
    s.Encoder.ParamOrder = int(poUser1_App_User2);
    TConversionEngine engine;
    TestRequests requests;
    requests.deleteAnswer = deletePartial;
    engine.setRequests(&requests);
    connect(&engine, &TConversionEngine::progressChanged, &engine, [&engine](const TJobProgress &p) {
        if (p.Percent > 0)
            engine.abort();
    });
    QStringList statuses;
    const TBatchResult r = run(engine, s, {EntryForFile(input), EntryForFile(next)}, &statuses, 30000);
    QVERIFY(r.Aborted);
    QCOMPARE(statuses.at(0), QStringLiteral("Aborted"));
    QCOMPARE(statuses.at(1), QString()); // the batch stopped before it
    QCOMPARE(readFile(target), QByteArray("the user's earlier file"));
    QCOMPARE(requests.asked, QList<QStringList>{QStringList{target}});
    QCOMPARE(tempFilesIn(dir.path()), QStringList());
    const QString kept = dir.filePath(QStringLiteral("long_001.mp3"));
    if (deletePartial) {
        QVERIFY(!QFileInfo::exists(kept));
    } else {
        const double secs = mediaSeconds(kept);
        QVERIFY2(secs > 0 && secs < 19, qPrintable(QString::number(secs)));
        QCOMPARE(engine.job(0).PartialFile, kept);
    }
    QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("next.mp3"))));
    QVERIFY(!engine.state().bConverting);
}

void TestConversionEngine::keepDates()
{
    QTemporaryDir dir;
    const QString input = wav(dir.path(), QStringLiteral("dated.wav"));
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

    s.Output.KeepFileDates = false;
    const TBatchResult r = run(engine, s, {EntryForFile(input)});
    QCOMPARE(r.ErrorCount, 0);
    const QFileInfo renamed(dir.filePath(QStringLiteral("dated_001.mp3")));
    QVERIFY(renamed.exists());
    QVERIFY(renamed.lastModified().toUTC() > modified.addYears(10));
}

void TestConversionEngine::overwriteThenFailureKeepsTarget()
{
    QTemporaryDir dir;
    const QString bad = dir.filePath(QStringLiteral("song.wav"));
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
    QTest::newRow("rename") << int(opRename) << QStringList{"Done", "OK - Renamed"}
                            << QStringList{"a.flac", "a.mp3", "a.wav", "a_001.mp3"};
    // Side by side they would race for one file; the second waits and then replaces it.
    QTest::newRow("overwrite") << int(opOverwrite) << QStringList{"Done", "OK - Overwritten"}
                               << QStringList{"a.flac", "a.mp3", "a.wav"};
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
    connect(&engine, &TConversionEngine::stateChanged, &engine,
            [&] { maxRunning = qMax(maxRunning, engine.state().Running); });
    QStringList seen;
    const TBatchResult r = run(engine, s, {EntryForFile(flac), EntryForFile(wavIn)}, &seen);
    QCOMPARE(r.ErrorCount, 0);
    QCOMPARE(seen, statuses);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name), outputs);
    if (policy == opRename) {
        QCOMPARE(maxRunning, 2);
        QVERIFY(qAbs(mediaSeconds(dir.filePath(QStringLiteral("a.mp3"))) - 3) < 0.5);
        QVERIFY(qAbs(mediaSeconds(dir.filePath(QStringLiteral("a_001.mp3"))) - 20) < 0.5);
    } else {
        QCOMPARE(maxRunning, 1);
        QVERIFY(qAbs(mediaSeconds(dir.filePath(QStringLiteral("a.mp3"))) - 20) < 0.5);
    }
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
        QVERIFY(writeFile(dir.filePath(QStringLiteral("plain file")), "x"));
        outDir = dir.filePath(QStringLiteral("plain file/sub"));
    } else if (kind == QLatin1String("readonly")) {
        outDir = QStringLiteral("/proc"); // not writable, not even for root
    } else if (kind == QLatin1String("refused")) {
        s.Encoder.UserParamsCL2 = QStringList{QStringLiteral("-ar 3")}; // libmp3lame has no such rate
    }
    s.Output.OutDirMode = 4;
    s.Output.OutDir = outDir;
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
    QVERIFY(statuses.at(1) != QLatin1String("Converting"));
    if (kind != QLatin1String("gone"))
        QCOMPARE(readFile(input), inputBytes);
    QCOMPARE(tempFilesIn(dir.path()), QStringList());
    if (QFileInfo(outDir).isDir() && outDir != QLatin1String("/proc"))
        QCOMPARE(tempFilesIn(outDir), QStringList());
    QVERIFY(!QFileInfo::exists(QDir(outDir).filePath(QStringLiteral("in.mp3"))));
}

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
    QCOMPARE(order, (QStringList{"loop", "job"}));
    QCOMPARE(engine.job(0).Outcome, TJobOutcome::Done);
    QVERIFY(engine.entry(0).HasAnalysis);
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
        if (engine.job(index).Runner)
            whileRunning = engine.outputLines(index);
    });
    const TBatchResult r = run(engine, settings(), {EntryForFile(a)});
    QVERIFY(r.ReachedEnd);
    const QString target = dir.filePath(QStringLiteral("a.mp3"));
    QVERIFY(QFileInfo::exists(target));
    for (const QStringList &lines : {emitted, whileRunning, engine.outputLines(0)}) {
        QVERIFY(!lines.isEmpty());
        QVERIFY2(lines.filter(QStringLiteral(".wavelore-")).isEmpty(), qPrintable(lines.join('\n')));
        QVERIFY2(!lines.filter(target).isEmpty(), qPrintable(lines.join('\n')));
    }
}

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

void TestConversionEngine::destructorStopsFFmpeg()
{
    QTemporaryDir dir;
    const QString input = wav(dir.path(), QStringLiteral("long.wav"), 20);
    TConversionSettings s = settings();
    s.Encoder.UserParamsCL1 = QStringList{QStringLiteral("-re")};
    s.Encoder.ParamOrder = int(poUser1_App_User2);
    auto *engine = new TConversionEngine;
    QSignalSpy started(engine, &TConversionEngine::jobStarted);
    QVERIFY(engine->start(s, {EntryForFile(input)}));
    QVERIFY(started.wait(20000));
    QVERIFY(engine->job(0).Runner);
    const qint64 pid = engine->job(0).Runner->RunningChild().ProcessId;
    QVERIFY(pid > 0);
    QVERIFY(!tempFilesIn(dir.path()).isEmpty());
    delete engine;
    QCOMPARE(::kill(pid_t(pid), 0), -1); // gone and reaped
    QCOMPARE(tempFilesIn(dir.path()), QStringList());
    QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("long.mp3"))));
}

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

void TestConversionEngine::builderErrorStopsBatch()
{
    QTemporaryDir dir;
    const QString a = wav(dir.path(), QStringLiteral("a.wav"));
    const QString b = wav(dir.path(), QStringLiteral("b.wav"));
    TConversionSettings s = settings();
    s.Encoder.AudioBitrate = QStringLiteral("12x");
    TConversionEngine engine;
    const TBatchResult r = run(engine, s, {EntryForFile(a), EntryForFile(b)});
    QVERIFY(!r.ReachedEnd);
    QVERIFY(r.StopMessage.contains(QStringLiteral("12x")));
    QCOMPARE(r.ErrorCount, 0);
    QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("a.mp3"))));
    QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("b.mp3"))));
}

QTEST_GUILESS_MAIN(TestConversionEngine)
#include "tst_conversion_engine.moc"
