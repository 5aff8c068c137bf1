// The built program, started twice on the same settings: a start that names only files
// hands them to the window already open and ends with 0, also right after a start that
// named one file ten thousand times; a start with switches (a script's unattended run)
// still runs by itself; a socket left by a killed program does not stop the next start
// from becoming the window that later starts hand over to.

#include "TestFiles.h"
#include "TestMedia.h"

#include <QDir>
#include <QLocalSocket>
#include <QtTest>

#include <csignal>
#include <unistd.h>

class TestAppInstance : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_program;
    QString m_runtime;
    QString m_wav;

    QProcessEnvironment env() const
    {
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        e.insert("QT_QPA_PLATFORM", "offscreen");
        e.insert("XDG_RUNTIME_DIR", m_runtime);
        return e;
    }
    void start(QProcess &p, const QStringList &args)
    {
        p.setProcessEnvironment(env());
        p.setWorkingDirectory(m_dir->filePath("media"));
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p.start(m_program, args);
        QVERIFY(p.waitForStarted(10000));
    }
    // The socket a window listens on, once it is there.
    QString socket() const
    {
        const QStringList s = QDir(m_runtime).entryList({"wavelore-*.socket"}, QDir::System);
        return s.size() == 1 ? QDir(m_runtime).filePath(s.first()) : QString();
    }
    bool listening() const
    {
        QLocalSocket s;
        s.connectToServer(socket());
        return s.waitForConnected(2000);
    }
    // A later start: true when it ended by itself with status 0.
    bool endsWithZero(const QStringList &args, int ms = 30000)
    {
        QProcess p;
        start(p, args);
        if (!p.waitForFinished(ms)) {
            p.kill();
            p.waitForFinished(5000);
            return false;
        }
        return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    }
    static void stop(QProcess &p, int sig)
    {
        ::kill(pid_t(p.processId()), sig);
        QVERIFY(p.waitForFinished(20000));
    }

private slots:
    void initTestCase()
    {
        TestMedia &m = TestMedia::instance();
        QVERIFY2(!m.ffmpeg().isEmpty(), qPrintable(m.errorText()));
        m_wav = m.make("instance-1s.wav", {"-f", "lavfi", "-i", "sine=duration=1", "-ac", "2"});
        QVERIFY2(!m_wav.isEmpty(), qPrintable(m.errorText()));
    }
    void init()
    {
        const QString build = qEnvironmentVariable("WAVELORE_BUILD_DIR");
        QVERIFY2(QFileInfo(build + "/wavelore").isExecutable(), "the program must be built first");
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(QDir().mkpath(m_dir->filePath("app")));
        m_program = CopyProgramInstance(build, m_dir->filePath("app"));
        QVERIFY(!m_program.isEmpty());
        m_runtime = m_dir->filePath("run");
        QVERIFY(QDir().mkpath(m_runtime));
        QVERIFY(QFile::setPermissions(m_runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        QVERIFY(QDir().mkpath(m_dir->filePath("media")));
        QVERIFY(QFile::copy(m_wav, m_dir->filePath("media/a b.wav")));
    }

    void secondStartHandsOver()
    {
        QProcess first;
        start(first, {});
        QTRY_VERIFY_WITH_TIMEOUT(!socket().isEmpty(), 20000);
        // Relative names are taken from where the second start runs.
        QVERIFY2(endsWithZero({"a b.wav"}), "the second start did not hand over and end");
        QVERIFY2(endsWithZero({}), "a start without files did not end");
        QCOMPARE(first.state(), QProcess::Running);

        // A script's run is a process of its own: it converts and ends with its own status.
        const QString out = m_dir->filePath("out");
        QVERIFY(QDir().mkpath(out));
        QVERIFY(endsWithZero({"-AUTOCONVERT", "-AUTOCLOSE", "-SILENT=2", "-OUTDIR=" + out, "a b.wav"}, 120000));
        QVERIFY(QFileInfo(out + "/a b.mp3").size() > 0);
        QCOMPARE(first.state(), QProcess::Running);
        stop(first, SIGTERM);
        QCOMPARE(first.exitCode(), 0);
        QVERIFY2(socket().isEmpty(), "the socket outlived its program");
    }

    // The copies reach the window as one file, and whatever the window does with them, the
    // start after it still hands over instead of opening a second window.
    void floodOfCopiesKeepsHandingOver()
    {
        QProcess first;
        start(first, {});
        QTRY_VERIFY_WITH_TIMEOUT(!socket().isEmpty(), 20000);
        const QStringList copies(10000, QStringLiteral("a b.wav"));
        // The second round finds the file on the list already.
        for (int round = 1; round <= 2; ++round) {
            QVERIFY2(endsWithZero(copies), qPrintable(QStringLiteral("round %1: the start with the copies did not "
                                                                     "hand over and end").arg(round)));
            QVERIFY2(endsWithZero({"a b.wav"}),
                     qPrintable(QStringLiteral("round %1: the next start did not hand over and end").arg(round)));
        }
        QVERIFY2(endsWithZero({}), "a start without files did not end");
        QCOMPARE(first.state(), QProcess::Running);
        stop(first, SIGTERM);
        QCOMPARE(first.exitCode(), 0);
    }

    void socketOfKilledProgramIsTakenOver()
    {
        QProcess killed;
        start(killed, {});
        QTRY_VERIFY_WITH_TIMEOUT(!socket().isEmpty(), 20000);
        stop(killed, SIGKILL);
        QVERIFY(!socket().isEmpty()); // left behind

        QProcess next;
        start(next, {});
        QTRY_VERIFY_WITH_TIMEOUT(listening(), 20000);
        QCOMPARE(next.state(), QProcess::Running);
        QVERIFY2(endsWithZero({"a b.wav"}), "the start did not hand over to the new window");
        QCOMPARE(next.state(), QProcess::Running);
        stop(next, SIGTERM);
    }
};

QTEST_GUILESS_MAIN(TestAppInstance)
#include "tst_app_instance.moc"
