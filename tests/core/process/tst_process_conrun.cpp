// The console runner: line assembly on raw bytes, arguments that reach the tool intact,
// time and size bounds, start failures, standard input and killing our own children.

#include "core/process/ConRun.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QFileInfo>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <sys/types.h>
#include <unistd.h>

namespace {

// Every script in these tests runs through this shell, so they need a POSIX sh at this path.
const QString sh = QStringLiteral("/bin/sh");

// Gives sh the script with -c. Any further arguments appended after the script become $0, $1 and
// so on inside it, which argumentsReachTheToolIntact and holdChild rely on.
QStringList shArgs(const QString &script)
{
    return {QStringLiteral("-c"), script};
}

// Runs the script with the asynchronous runner and checks, at every signal, that the
// list was updated before the signal.
QStringList runAsync(const QString &script, TConsoleLineMode mode, QStringList *signalled = nullptr, int *exitCode = nullptr)
{
    // On a failure it returns a one-entry list holding a marker such as <no finish>. The caller's
    // QCOMPARE then shows the cause in its diff instead of the test stopping here.
    TConsoleRunner runner;
    runner.setLineMode(mode);
    QStringList seen;
    bool orderOk = true;
    QObject::connect(&runner, &TConsoleRunner::lineReceived, [&](const QString &line, bool) {
        seen << line;
        // The entry for a line must already sit last in lines() when the signal arrives. A
        // progress line that overwrites the last entry passes too, since the overwritten entry is
        // still the last one.
        if (runner.lines().isEmpty() || runner.lines().last() != line)
            orderOk = false;
    });
    QSignalSpy finished(&runner, &TConsoleRunner::finished);
    if (!runner.start(sh, shArgs(script)))
        return {QStringLiteral("<start failed: %1>").arg(runner.errorText())};
    // Waits up to 20 seconds for finished, spinning the event loop that delivers the runner's
    // signals.
    if (!finished.wait(20000))
        return {QStringLiteral("<no finish>")};
    if (!orderOk)
        return {QStringLiteral("<signal before list update>")};
    if (signalled)
        *signalled = seen;
    if (exitCode)
        *exitCode = finished.first().first().toInt();
    // Returns the runner's list, not the signalled texts. seen keeps every signalled text,
    // including progress that later gets overwritten, as asyncSignalsInOrderAndState shows with p1
    // and p2.
    return runner.lines();
}

} // namespace

class TestConRun : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void childDiesWithItsOwner_data();
    void childDiesWithItsOwner();
    void lineRules_data();
    void lineRules();
    void assemblerIgnoresChunking();
    void argumentsReachTheToolIntact_data();
    void argumentsReachTheToolIntact();
    void exitCodeAndStdinClosed();
    void hangingToolIsStopped();
    void enormousOutputIsBounded();
    void toolThatCannotStart_data();
    void toolThatCannotStart();
    void splitCommandLine_data();
    void splitCommandLine();
    void asyncSignalsInOrderAndState();
    void sendToConsoleApp();
    void terminateAppKillsOnlyOwnChildren();
};

// Each row runs one printf through the shell, and raw picks Raw mode over ToolText. A final empty
// entry is the line still open after the last line end, delivered when output ends: 'x\r\n\r\n'
// gives x, an empty line and the open empty line. With no output at all the list is that single
// empty entry.
void TestConRun::lineRules_data()
{
    QTest::addColumn<bool>("raw");
    QTest::addColumn<QString>("script");
    QTest::addColumn<QStringList>("expected");

    // The bytes as written.
    const QString a10240(10240, QLatin1Char('a'));
    // In Raw mode the lone LF is dropped, so a, b and the trailing CR give one entry: ab.
    QTest::newRow("lone LF does not end a line") << true << "printf 'a\\nb\\r'" << QStringList{"ab"};
    QTest::newRow("CR LF CR LF, then final delivery") << true
        << "printf 'x\\r\\n\\r\\n'" << QStringList{"x", "", ""};
    // A CR alone returns to the start of the entry, so p1, p2 and p3 each replace it. The CR LF
    // after p3 ends the entry, leaving only p3.
    QTest::newRow("progress overwrites its entry") << true
        << "printf 'done\\r\\np1\\rp2\\rp3\\r\\n'" << QStringList{"done", "p3", ""};
    QTest::newRow("unterminated last line is delivered") << true << "printf 'one\\r\\ntwo'" << QStringList{"one", "two"};
    QTest::newRow("unterminated progress replaces") << true << "printf 'p1\\rp2'" << QStringList{"p2"};
    QTest::newRow("LF only output") << true << "printf 'a\\nb\\nc\\n'" << QStringList{"abc"};
    // The text after the zero byte is dropped up to the line end, so cd is lost while ef, on its
    // own line, survives.
    QTest::newRow("zero byte cuts the text") << true << "printf 'ab\\000cd\\r\\nef\\r\\n'" << QStringList{"ab", "ef", ""};
    QTest::newRow("nothing written") << true << "true" << QStringList{""};
    QTest::newRow("UTF-8") << true << "printf '\\305\\273\\303\\263\\305\\202\\304\\207\\r\\n'"
                           << QStringList{QString::fromUtf8("\xC5\xBB\xC3\xB3\xC5\x82\xC4\x87"), ""};
    // Without a line end the text is cut into pieces. 25000 bytes yield a 10240-character entry
    // and a 4520-character one, 4520 being 25000 minus two whole pieces of 10240.
    QTest::newRow("25000 bytes without line end") << true
        << "head -c 25000 /dev/zero | tr '\\000' a" << QStringList{a10240, QString(4520, QLatin1Char('a'))};
    // 10241 bytes are one 10240-byte piece plus a single a. The row expects that lone a to replace
    // the piece, so the entry before z is just a.
    QTest::newRow("rest of a long line overwrites its piece") << true
        << "head -c 10241 /dev/zero | tr '\\000' a; printf '\\r\\nz\\r\\n'"
        << QStringList{"a", "z", ""};

    // Lines as tools on this system end them: a lone LF counts as CR LF.
    QTest::newRow("text: LF ends a line") << false << "printf 'a\\nb\\r'" << QStringList{"a", "b"};
    QTest::newRow("text: LF lines and final delivery") << false << "printf 'x\\n\\n'" << QStringList{"x", "", ""};
    // The CR before the LF must not add a second line end, so the result is two lines plus the
    // open empty one.
    QTest::newRow("text: CR LF is not doubled") << false << "printf 'one\\r\\ntwo\\n'" << QStringList{"one", "two", ""};
    // ToolText keeps the CR overwrite, so p3 replaces p1 and p2 as in Raw mode.
    QTest::newRow("text: progress then LF")
        << false << "printf 'done\\np1\\rp2\\rp3\\n'" << QStringList{"done", "p3", ""};
    QTest::newRow("text: unterminated last line") << false << "printf 'a\\nb'" << QStringList{"a", "b"};
    // The sleep puts CR and LF into separate reads. The expected list shows the pair still ends
    // the line a, rather than acting as a CR that lets b overwrite it.
    QTest::newRow("text: CR and LF in separate writes")
        << false << "printf 'a\\r'; sleep 0.1; printf '\\nb\\n'" << QStringList{"a", "b", ""};
}

void TestConRun::lineRules()
{
    QFETCH(bool, raw);
    QFETCH(QString, script);
    QFETCH(QStringList, expected);
    const TConsoleLineMode mode = raw ? TConsoleLineMode::Raw : TConsoleLineMode::ToolText;

    // Runs every row twice, through the waiting call with a 30000 limit and through runAsync, and
    // expects the same list from both, so the two paths share one set of line rules.
    const TConsoleRunResult r = RunConsoleAppWait(sh, shArgs(script), 30000, mode);
    QVERIFY2(r.Started, qPrintable(r.ErrorText));
    QCOMPARE(r.ExitCode, 0);
    QCOMPARE(r.Lines, expected);

    QCOMPARE(runAsync(script, mode), expected);
}

void TestConRun::assemblerIgnoresChunking()
{
    // The last part is built with an explicit length of 7 because it starts with a zero byte,
    // where a plain C-string constructor would stop. Traced: head ends with CR LF, the x run and
    // p1 give way to p2, the zero byte leaves an empty entry where z was, and end is left open.
    const QByteArray bytes = QByteArray("head\r\n") + QByteArray(12000, 'x') + QByteArray("\rp1\rp2\r\n") + QByteArray("\0z\r\nend", 7);
    const auto run = [&bytes](int chunk) {
        TConsoleLineAssembler a(TConsoleLineMode::Raw);
        QStringList lines;
        const auto sink = [&lines](const QString &t, bool n) { AddConsoleLine(lines, t, n); };
        // Feeding in slices splits CR LF pairs, zero bytes and the 10240-byte piece boundary
        // across calls. Chunks of 1 and 7 must give the same list as one whole feed.
        for (qsizetype i = 0; i < bytes.size(); i += chunk)
            a.feed(bytes.mid(i, chunk), sink);
        // finish flushes the open line; without it, end would be missing from the list.
        a.finish(sink);
        return lines;
    };
    const QStringList whole = run(int(bytes.size()));
    QCOMPARE(run(1), whole);
    QCOMPARE(run(7), whole);
    // The 1760 bytes after the 10240-byte piece overwrite it, then the progress does.
    QCOMPARE(whole, (QStringList{"head", "p2", "", "end"}));

    // Traced in ToolText mode: four overwrites three at the CR, the second LF of four\n\n gives an
    // empty entry, and finish delivers five. With slices of 4, the CR of two\r\n ends one slice
    // and its LF starts the next.
    const QByteArray text = "one\ntwo\r\nthree\rfour\n\nfive";
    const auto runText = [&text](int chunk) {
        TConsoleLineAssembler a(TConsoleLineMode::ToolText);
        QStringList lines;
        const auto sink = [&lines](const QString &t, bool n) { AddConsoleLine(lines, t, n); };
        for (qsizetype i = 0; i < text.size(); i += chunk)
            a.feed(text.mid(i, chunk), sink);
        a.finish(sink);
        return lines;
    };
    QCOMPARE(runText(1), (QStringList{"one", "two", "four", "", "five"}));
    QCOMPARE(runText(4), runText(1));
    QCOMPARE(runText(int(text.size())), runText(1));
}

// Each row holds arguments that a shell or a naive split at blanks would alter: blanks, quotes, an
// empty string, a leading dash, shell metacharacters and non-ASCII text.
void TestConRun::argumentsReachTheToolIntact_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::newRow("blanks and quotes") << QStringList{"a b.mp3", "say \"hi\".mp3", "it's"};
    QTest::newRow("leading dash and empty") << QStringList{"-dash start.mp3", "", "--"};
    QTest::newRow("shell characters") << QStringList{"$HOME", "`id`", "a;b|c&d", "*"};
    QTest::newRow("non-ASCII") << QStringList{QString::fromUtf8("\xC5\xBB\xC3\xB3\xC5\x82\xC4\x87 \xC3\xBCn\xC3\xAF" "code.mp3")};
}

void TestConRun::argumentsReachTheToolIntact()
{
    QFETCH(QStringList, args);
    // The script prints each argument it received on its own line.
    QStringList all = {QStringLiteral("-c"), QStringLiteral("for a in \"$@\"; do printf '[%s]\\r\\n' \"$a\"; done"),
                       QStringLiteral("sh")};
    // The sh after the script becomes $0, so $@ holds exactly the row's arguments. Each is printed
    // in brackets so blanks and empty strings stay visible.
    all << args;
    const TConsoleRunResult r = RunConsoleAppWait(sh, all);
    QVERIFY2(r.Started, qPrintable(r.ErrorText));
    QStringList expected;
    for (const QString &a : args)
        expected << QLatin1Char('[') + a + QLatin1Char(']');
    // The last CR LF leaves an empty open line, which is delivered at the end.
    expected << QString();
    QCOMPARE(r.Lines, expected);
}

void TestConRun::exitCodeAndStdinClosed()
{
    // A tool that reads its input gets an immediate end of input, not a hang.
    const TConsoleRunResult r = RunConsoleAppWait(sh, shArgs(QStringLiteral("read x; printf 'read:%s\\r\\n' \"$x\"; exit 3")), 10000);
    QVERIFY(r.Started);
    QVERIFY(!r.TimedOut);
    QCOMPARE(r.ExitCode, 3);
    // With input closed, read gets end of input at once, so x is empty. The script then exits with
    // 3, which must come back as the exit code.
    QCOMPARE(r.Lines.value(0), QStringLiteral("read:"));
}

void TestConRun::hangingToolIsStopped()
{
    QElapsedTimer t;
    t.start();
    // exec makes sleep replace the shell, so the process to stop is the runner's own child. The
    // 700 limit is far below the 30-second sleep, and the elapsed check shows the runner did not
    // wait it out. The stop leaves a nonzero exit code and an error text, and the line written
    // before the limit is kept.
    const TConsoleRunResult r = RunConsoleAppWait(sh, shArgs(QStringLiteral("printf 'started\\r\\n'; exec sleep 30")), 700);
    QVERIFY(t.elapsed() < 10000);
    QVERIFY(r.Started);
    QVERIFY(r.TimedOut);
    QVERIFY(r.ExitCode != 0);
    QVERIFY(!r.ErrorText.isEmpty());
    QCOMPARE(r.Lines.value(0), QStringLiteral("started"));
}

void TestConRun::enormousOutputIsBounded()
{
    QElapsedTimer t;
    t.start();
    // 64 MB without a single line end.
    const TConsoleRunResult r = RunConsoleAppWait(sh, shArgs(QStringLiteral("head -c 67108864 /dev/zero | tr '\\000' x")), 60000);
    QVERIFY(r.Started);
    // The runner must stop collecting and end the tool well before the timeout. That means
    // truncated but not timed out, a nonzero exit code, and between 1 MiB and 64 MiB of characters
    // kept.
    QVERIFY(r.OutputTruncated);
    QVERIFY(!r.TimedOut);
    QVERIFY(r.ExitCode != 0);
    qint64 kept = 0;
    for (const QString &l : r.Lines)
        kept += l.size();
    QVERIFY(kept < 64 * 1024 * 1024);
    QVERIFY(kept >= 1024 * 1024);
    // 50 seconds is under the 60-second limit, so an ending by timeout would not pass.
    QVERIFY(t.elapsed() < 50000);
}

void TestConRun::toolThatCannotStart_data()
{
    QTest::addColumn<QString>("exe");
    QTest::newRow("missing") << QStringLiteral("/nonexistent/folder/ffmpeg");
    // static keeps the folder alive after this data function returns. QTemporaryDir removes it
    // when destroyed, and the rows run only later.
    static QTemporaryDir dir;
    const QString plain = dir.filePath(QStringLiteral("not-executable"));
    QFile f(plain);
    f.open(QIODevice::WriteOnly);
    f.write("#!/bin/sh\necho hi\n");
    f.close();
    // Owner read and write only, so the script exists but cannot be run.
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QTest::newRow("not executable") << plain;
    // The folder itself is the third path that must fail to start.
    QTest::newRow("a folder") << dir.path();
}

void TestConRun::toolThatCannotStart()
{
    QFETCH(QString, exe);
    // The waiting call reports the failure in its result: not started, exit code -1, no lines, and
    // the path named in the error text.
    const TConsoleRunResult r = RunConsoleAppWait(exe, {QStringLiteral("-i"), QStringLiteral("x")});
    QVERIFY(!r.Started);
    QCOMPARE(r.ExitCode, -1);
    QVERIFY(r.Lines.isEmpty());
    QVERIFY(r.ErrorText.contains(exe));

    TConsoleRunner runner;
    QSignalSpy finished(&runner, &TConsoleRunner::finished);
    // The asynchronous runner refuses at once and must not emit finished. The short wait lets any
    // queued signal arrive before the count is checked.
    QVERIFY(!runner.start(exe, {}));
    QVERIFY(runner.errorText().contains(exe));
    QVERIFY(!runner.isRunning());
    QTest::qWait(50);
    QCOMPARE(finished.count(), 0);
}

void TestConRun::splitCommandLine_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("plain") << "-ac 2 -ar 44100" << QStringList{"-ac", "2", "-ar", "44100"};
    QTest::newRow("quoted blanks") << "-metadata \"title=My Song\" -y" << QStringList{"-metadata", "title=My Song", "-y"};
    // Runs of blanks separate like one blank, and leading or trailing blanks give no empty
    // arguments.
    QTest::newRow("extra blanks") << "  -af   volume=2  " << QStringList{"-af", "volume=2"};
    // Inside quotes, three quotes in a row give one literal quote, so "a"""b" becomes a"b.
    QTest::newRow("tripled quote is a literal quote") << "-metadata \"a\"\"\"b\"" << QStringList{"-metadata", "a\"b"};
    QTest::newRow("empty") << "" << QStringList{};
}

void TestConRun::splitCommandLine()
{
    QFETCH(QString, text);
    QFETCH(QStringList, expected);
    QCOMPARE(SplitCommandLine(text), expected);
}

void TestConRun::asyncSignalsInOrderAndState()
{
    TConsoleRunner runner;
    QStringList seen;
    QList<bool> running;
    // The slot records each signalled text and whether the runner counts as running at that
    // moment; the first line must arrive while the child runs.
    connect(&runner, &TConsoleRunner::lineReceived, this, [&](const QString &line, bool) {
        seen << line;
        running << runner.isRunning();
    });
    QSignalSpy finished(&runner, &TConsoleRunner::finished);
    // The output ends with p1\rp2\r and exit 4. seen gets one, two, p1 and p2, while lines() keeps
    // only p2, since the CR overwrote p1.
    QVERIFY(runner.start(sh, shArgs(QStringLiteral("printf 'one\\r\\n'; sleep 0.2; printf 'two\\r\\np1\\rp2\\r'; exit 4"))));
    QVERIFY(runner.isRunning());
    QVERIFY(runner.RunningChild().ProcessId > 0);
    QVERIFY(runner.RunningChild().InputOpen);
    // One child at a time.
    QVERIFY(!runner.start(sh, shArgs(QStringLiteral("true"))));
    QVERIFY(finished.wait(20000));
    QCOMPARE(finished.first().first().toInt(), 4);
    QCOMPARE(runner.exitCode(), 4);
    QCOMPARE(seen, (QStringList{"one", "two", "p1", "p2"}));
    QCOMPARE(runner.lines(), (QStringList{"one", "two", "p2"}));
    QVERIFY(!running.isEmpty() && running.first());
    QVERIFY(!runner.isRunning());
    // After finished, the child record is cleared to process id 0.
    QCOMPARE(runner.RunningChild().ProcessId, 0);

    // The runner can be used again.
    QVERIFY(runner.start(sh, shArgs(QStringLiteral("printf 'again\\r\\n'"))));
    QVERIFY(finished.wait(20000));
    // A new start does not clear lines(). The first run's three entries stay in front, and the new
    // run adds again plus its open empty line.
    QCOMPARE(runner.lines().mid(3), (QStringList{"again", ""}));
}

void TestConRun::sendToConsoleApp()
{
    TConsoleRunner runner;
    // With no child running, sending fails.
    QVERIFY(!runner.SendToConsoleApp(QStringLiteral("q")));

    QSignalSpy finished(&runner, &TConsoleRunner::finished);
    // head -c 1 reads exactly one byte from standard input, so the script finishes as soon as the
    // sent q arrives.
    QVERIFY(runner.start(sh, shArgs(QStringLiteral("k=$(head -c 1); printf 'got:%s\\r\\n' \"$k\""))));
    QVERIFY(runner.SendToConsoleApp(QStringLiteral("q")));
    QVERIFY(finished.wait(20000));
    QCOMPARE(runner.lines().value(0), QStringLiteral("got:q"));
    // After the child has finished, sending fails again.
    QVERIFY(!runner.SendToConsoleApp(QStringLiteral("q")));
}

void TestConRun::terminateAppKillsOnlyOwnChildren()
{
    // The executable is resolved to its canonical path, following symbolic links. An empty result
    // means sleep was not found, and the test cannot go on.
    const QString sleepExe = QFileInfo(QStandardPaths::findExecutable(QStringLiteral("sleep"))).canonicalFilePath();
    QVERIFY(!sleepExe.isEmpty());

    // A sleep that is not our child: started by a shell that ends at once.
    const TConsoleRunResult detached = RunConsoleAppWait(sh, shArgs(QStringLiteral("sleep 30 >/dev/null 2>&1 & echo $!")));
    bool ok = false;
    // The background sleep's id comes from $!. Its shell ends at once, so the sleep is not a child
    // of this process. kill with signal 0 sends nothing and returns 0 only while the process
    // exists.
    const pid_t strangerPid = pid_t(detached.Lines.value(0).trimmed().toLongLong(&ok));
    QVERIFY(ok && strangerPid > 0);
    QCOMPARE(::kill(strangerPid, 0), 0);

    QVERIFY(!TerminateApp(sleepExe)); // no child of ours runs it yet
    QCOMPARE(::kill(strangerPid, 0), 0);

    // Two children running the executable, and one running a shell whose own child
    // (not ours) runs it.
    TConsoleRunner own1, own2, other;
    QSignalSpy finished1(&own1, &TConsoleRunner::finished);
    QSignalSpy finished2(&own2, &TConsoleRunner::finished);
    QVERIFY(own1.start(sleepExe, {QStringLiteral("30")}));
    QVERIFY(own2.start(sleepExe, {QStringLiteral("30")}));
    // The trailing true keeps the shell from replacing itself with sleep. The sleep therefore runs
    // as the shell's child, a grandchild of the runner, and must not be matched.
    QVERIFY(other.start(sh, shArgs(QStringLiteral("sleep 3; true"))));
    // Gives the children time to start running the executable before TerminateApp looks for them.
    QTest::qWait(200);

    // A path that no child runs terminates nothing and returns false.
    QVERIFY(!TerminateApp(QStringLiteral("/nonexistent/sleep")));
    QVERIFY(own1.isRunning() && own2.isRunning());
    QVERIFY(TerminateApp(sleepExe));
    // finished may already have been emitted during an earlier event loop, so the count is checked
    // before waiting.
    QVERIFY(finished1.count() > 0 || finished1.wait(10000));
    QVERIFY(finished2.count() > 0 || finished2.wait(10000));
    QVERIFY(finished1.first().first().toInt() != 0);
    QVERIFY(finished2.first().first().toInt() != 0);
    // After a short wait, the shell's runner must still be running and the stranger must still be
    // alive.
    QTest::qWait(100);
    QVERIFY(other.isRunning());
    QCOMPARE(::kill(strangerPid, 0), 0); // the stranger lives on

    // Cleanup so no sleep outlives the test: the runner's shell is killed and the stranger gets
    // SIGKILL.
    other.kill();
    ::kill(strangerPid, SIGKILL);
}


// Runs the check once for each runner kind; holdChild reads the mode text.
void TestConRun::childDiesWithItsOwner_data()
{
    QTest::addColumn<QString>("mode");
    QTest::newRow("asynchronous runner") << QStringLiteral("async");
    QTest::newRow("waiting runner") << QStringLiteral("wait");
}

void TestConRun::childDiesWithItsOwner()
{
    QFETCH(QString, mode);
    QTemporaryDir dir;
    const QString pidFile = dir.filePath(QStringLiteral("child.pid"));
    QProcess owner;
    // Starts this same test program in its helper mode, which launches the child and writes its id
    // to pidFile.
    owner.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--hold-child"), mode, pidFile});
    QVERIFY(owner.waitForStarted(10000));
    qint64 child = 0;
    QElapsedTimer t;
    t.start();
    // Polls the file every 50 ms for up to 20 seconds. A file not yet written, or still empty,
    // reads as 0, and the loop goes on.
    while (child <= 0 && t.elapsed() < 20000) {
        QTest::qWait(50);
        QFile f(pidFile);
        if (f.open(QIODevice::ReadOnly))
            child = f.readAll().trimmed().toLongLong();
    }
    QVERIFY2(child > 0, "the child did not start");
    QCOMPARE(::kill(pid_t(child), 0), 0);

    // Killed as a converter is by a session's end or by kill -9: no chance to clean up.
    ::kill(pid_t(owner.processId()), SIGKILL);
    QVERIFY(owner.waitForFinished(10000));
    // Reads the state letter from /proc/<id>/stat, which follows the last closing parenthesis and
    // one blank because the command name inside the parentheses may hold blanks or parentheses. A
    // missing entry counts as gone, and a Z, a zombie, counts as ended.
    const auto alive = [child] {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(child));
        if (!stat.open(QIODevice::ReadOnly))
            return false;
        const QByteArray text = stat.readAll();
        const qsizetype close = text.lastIndexOf(')');
        return close >= 0 && text.mid(close + 2, 1) != "Z"; // a zombie has ended
    };
    t.restart();
    // Waits up to 5 seconds for the child to end.
    while (alive() && t.elapsed() < 5000)
        QTest::qWait(50);
    const bool survived = alive();
    // A surviving child is killed before the assertion fails, so it does not linger after the
    // test.
    if (survived)
        ::kill(pid_t(child), SIGKILL);
    QVERIFY2(!survived, "the child outlived the program that started it");
}

namespace {

// The helper mode of this test program: a stand-in converter that starts a child with
// the runner (waited or asynchronous), which writes its process id to pidFile and sleeps.
int holdChild(int argc, char **argv)
{
    // argv holds the flag, the mode and the pid file, since main has checked that argc is 4.
    QCoreApplication app(argc, argv);
    const QString mode = QString::fromLocal8Bit(argv[2]);
    const QString pidFile = QString::fromLocal8Bit(argv[3]);
    // pidFile is passed after the script, so it is $0. $$ is the shell's id, and exec then turns
    // that same process into the sleep, so the written id is the sleeping child.
    const QStringList args = shArgs(QStringLiteral("echo $$ > \"$0\"; exec sleep 60"));
    if (mode == QLatin1String("wait")) {
        // The waiting call blocks while the sleep runs, up to 120 seconds, which leaves time for
        // the owner to be killed.
        RunConsoleAppWait(sh, QStringList{args.at(0), args.at(1), pidFile}, 120000);
        return 0;
    }
    TConsoleRunner runner;
    if (!runner.start(sh, QStringList{args.at(0), args.at(1), pidFile}))
        return 3;
    // The event loop keeps the program and the runner alive until the program is killed; 3 reports
    // a start failure.
    return app.exec();
}

} // namespace

int main(int argc, char **argv)
{
    // The helper mode is checked before QTest sees the arguments, since --hold-child is not a
    // QTest option.
    if (argc == 4 && qstrcmp(argv[1], "--hold-child") == 0)
        return holdChild(argc, argv);
    QCoreApplication app(argc, argv);
    TestConRun tc;
    // Sets the source folder QTest uses to find test data relative to this file.
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_process_conrun.moc"
