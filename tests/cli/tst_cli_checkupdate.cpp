// "wavelore-cli check-update" against a local server: the text the window's box shows,
// exit 0 when a version was read and 2 when not; the address from --url or from the
// settings file.

#include "CliRunner.h"
#include "LocalHttpServer.h"

#include <QtTest>

// Each test function gets a fresh temporary folder with its own copy of the CLI, so a settings
// file written into that folder sits beside that copy only and is gone before the next test.
class TestCliCheckUpdate : public QObject
{
    Q_OBJECT
private:
    // Reset in init before every test, which destroys the previous QTemporaryDir and with it the
    // folder and the CLI copy it held.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_cli;

    // The shared runner keeps this thread serving the local server while the CLI runs.
    QString run(const QStringList &args, int &exitCode) const
    {
        const CliRunner::Run r = CliRunner::run(m_cli, args, {m_dir->path(), QProcessEnvironment::systemEnvironment(), 30000});
        exitCode = r.exitCode;
        // A run reported with exit code -1 yields an empty string, so every text comparison
        // against it fails, while the caller still sees -1 through exitCode.
        return r.exitCode == -1 ? QString() : r.out;
    }

private slots:
    void init()
    {
        // Stops at once with a clear message when the CLI has not been built, instead of failing
        // later on an empty copy path.
        QVERIFY2(QFileInfo(CliRunner::builtCli()).isExecutable(), "wavelore-cli must be built first");
        m_dir = std::make_unique<QTemporaryDir>();
        m_cli = CliRunner::copyCli(m_dir->path());
        QVERIFY(!m_cli.isEmpty());
    }

    // Each row gives the server body, the expected exit code and only the leading message;
    // printsTheBoxText appends the body itself. A comma as the separator still counts as a version
    // and exits 0, a value with no separator exits 2, and an empty body gives the connection
    // message.
    void printsTheBoxText_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("output");
        QTest::newRow("newer") << QByteArray("[VersionInfo]\r\nLastVersion=2.12\r\nReleaseDate=2026-12-01\r\n") << 0
                               << "A new version is available.\n\nLatestVersion=2.12\nReleaseDate=2026-12-01\n";
        QTest::newRow("equal") << QByteArray("[VersionInfo]\r\nLastVersion=2.11\r\n") << 0
                               << "No updates available.\nYou have the latest version.\n";
        QTest::newRow("comma") << QByteArray("[VersionInfo]\r\nLastVersion=2,12\r\nReleaseDate=x\r\n") << 0
                               << "A new version is available.\n\nLatestVersion=2,12\nReleaseDate=x\n";
        QTest::newRow("no dot") << QByteArray("[VersionInfo]\r\nLastVersion=3\r\n") << 2
                                << "Unable to retrieve version information.\nPlease try again in a few minutes.\n";
        QTest::newRow("empty") << QByteArray() << 2
                               << "Can not connect to the server.\nPlease try again in a few minutes.\n";
    }
    void printsTheBoxText()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, exitCode);
        QFETCH(QString, output);
        LocalHttpServer server;
        QVERIFY(server.listen());
        server.setBody(body);
        int rc = -1;
        // The window's answer, then what the server sent, as the window shows them.
        const QString sent = QString::fromUtf8(body).replace(QLatin1String("\r\n"), QLatin1String("\n")).trimmed();
        if (!sent.isEmpty())
            output += QLatin1Char('\n') + sent + QLatin1Char('\n');
        QCOMPARE(run({"check-update", "--url", server.url()}, rc), output);
        QCOMPARE(rc, exitCode);
        // Exactly one request per run, so a retry or a second fetch would fail here.
        QCOMPARE(server.requests(), 1);
    }

    void addressFromTheSettingsFile()
    {
        LocalHttpServer server;
        QVERIFY(server.listen());
        server.setBody("[VersionInfo]\r\nLastVersion=2.12\r\n");
        // The settings file lies in the folder holding the CLI copy; checking the request line
        // below proves the CLI fetched this custom path rather than one of its own.
        QFile ini(m_dir->filePath("WaveLore.ini"));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write("[MAIN]\r\nUpdateCheckUrl=" + server.url("/custom/ver.ini").toUtf8() + "\r\n");
        ini.close();
        int rc = -1;
        const QString out = run({"check-update"}, rc);
        QCOMPARE(rc, 0);
        QVERIFY(out.startsWith("A new version is available."));
        QVERIFY(server.lastRequest().startsWith("GET /custom/ver.ini "));
    }

    void unreachableExitsTwo()
    {
        // The server is destroyed at the end of the inner block, so the port it held is closed
        // when the CLI connects, which must give exit 2 and the connection message.
        quint16 port = 0;
        {
            LocalHttpServer gone;
            QVERIFY(gone.listen());
            port = gone.port();
        }
        int rc = -1;
        QCOMPARE(run({"check-update", "--url", QString("http://127.0.0.1:%1/ver.ini").arg(port)}, rc),
                 QString("Can not connect to the server.\nPlease try again in a few minutes.\n"));
        QCOMPARE(rc, 2);
    }

    void silentServerEndsAtTheLimit()
    {
        LocalHttpServer server(LocalHttpServer::Mode::Silent);
        QVERIFY(server.listen());
        int rc = -1;
        // With --timeout 1 the CLI is expected to give up on its own and report the connection
        // message with exit 2.
        const QString out = run({"check-update", "--timeout", "1", "--url", server.url()}, rc);
        QCOMPARE(rc, 2);
        QVERIFY(out.startsWith("Can not connect to the server."));
    }

    // Every row is a usage error expected to exit 1, kept apart from exit 2, which means the check
    // itself failed; a zero timeout is rejected just like one that is not a number.
    void badArguments_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("url without value") << QStringList{"check-update", "--url"};
        QTest::newRow("unknown option") << QStringList{"check-update", "--now"};
        QTest::newRow("timeout not a number") << QStringList{"check-update", "--timeout", "soon"};
        QTest::newRow("timeout zero") << QStringList{"check-update", "--timeout", "0"};
    }
    void badArguments()
    {
        QFETCH(QStringList, args);
        int rc = -1;
        run(args, rc);
        QCOMPARE(rc, 1);
    }

    void notHttpIsNotFetched()
    {
        int rc = -1;
        // A non-HTTP address is answered with the connection message and exit 2, with no server
        // involved.
        QVERIFY(run({"check-update", "--url", "file:///etc/hostname"}, rc).startsWith("Can not connect"));
        QCOMPARE(rc, 2);
    }
};

QTEST_GUILESS_MAIN(TestCliCheckUpdate)
#include "tst_cli_checkupdate.moc"
