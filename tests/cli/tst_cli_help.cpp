// "wavelore-cli COMMAND --help" for every command the program lists: its usage on
// standard output and exit code 0, without touching anything else.

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

struct CliRun {
    int exitCode = -1;
    QString out;
    QString err;
};

CliRun runCli(const QString &cli, const QString &workDir, const QStringList &args)
{
    CliRun r;
    QProcess p;
    p.setWorkingDirectory(workDir);
    p.start(cli, args);
    if (!p.waitForStarted(10000) || !p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished(3000);
        r.err = QStringLiteral("did not run");
        return r;
    }
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromLocal8Bit(p.readAllStandardOutput());
    r.err = QString::fromLocal8Bit(p.readAllStandardError());
    return r;
}

QString builtCli()
{
    return qEnvironmentVariable("WAVELORE_BUILD_DIR") + QStringLiteral("/wavelore-cli");
}

// The command names of the program's own help, each the first word of a usage line
// under "Commands:".
QStringList listedCommands()
{
    QProcess p;
    p.start(builtCli(), {QStringLiteral("--help")});
    if (!p.waitForFinished(30000))
        return {};
    QStringList names;
    bool inCommands = false;
    for (const QString &line : QString::fromLocal8Bit(p.readAllStandardOutput()).split(QLatin1Char('\n'))) {
        if (line == QLatin1String("Commands:")) {
            inCommands = true;
        } else if (inCommands && line.isEmpty()) {
            break;
        } else if (inCommands && line.startsWith(QLatin1String("  ")) && !line.startsWith(QLatin1String("   "))) {
            names << line.trimmed().section(QLatin1Char(' '), 0, 0);
        }
    }
    return names;
}

} // namespace

class TestCliHelp : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir m_dir;
    QString m_cli;

private slots:
    void initTestCase()
    {
        QVERIFY2(QFileInfo(builtCli()).isExecutable(), "wavelore-cli must be built first");
        // A copy of its own, so that a command that does run reads no settings of the build.
        m_cli = m_dir.filePath(QStringLiteral("wavelore-cli"));
        QVERIFY(QFile::copy(builtCli(), m_cli));
    }

    void everyCommandAnswersHelp_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<bool>("help"); // false: "--help" comes after "--", so it is a file name
        const QStringList commands = listedCommands();
        QVERIFY2(commands.contains(QStringLiteral("command")) && commands.contains(QStringLiteral("info"))
                     && commands.contains(QStringLiteral("tools")),
                 qPrintable(commands.join(QLatin1Char(' '))));
        for (const QString &c : commands) {
            const QByteArray tag = c.toUtf8();
            QTest::newRow(tag + " --help") << c << QStringList{QStringLiteral("--help")} << true;
            QTest::newRow(tag + " -h") << c << QStringList{QStringLiteral("-h")} << true;
            QTest::newRow(tag + " after other arguments")
                << c << QStringList{QStringLiteral("no-such-file.mkv"), QStringLiteral("--help")} << true;
            QTest::newRow(tag + " -- --help") << c << QStringList{QStringLiteral("--"), QStringLiteral("--help")} << false;
        }
    }
    void everyCommandAnswersHelp()
    {
        QFETCH(QString, command);
        QFETCH(QStringList, args);
        QFETCH(bool, help);
        const CliRun r = runCli(m_cli, m_dir.path(), QStringList{command} + args);
        const QString usage = QStringLiteral("Usage: wavelore-cli ") + command;
        if (!help) {
            QVERIFY2(r.exitCode != 0, qPrintable(r.out + r.err));
            QVERIFY(!r.out.startsWith(usage));
            return;
        }
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        QVERIFY2(r.out.startsWith(usage), qPrintable(r.out));
        QVERIFY(r.out.contains(QStringLiteral("--help")));
        QVERIFY2(r.err.isEmpty(), qPrintable(r.err));
        // Nothing was run: the settings file was not even looked for.
        QVERIFY(!r.out.contains(QStringLiteral("WaveLore.ini")));
    }

    // A usage error is exit status 1 in every command, with nothing on standard output.
    void everyCommandRejectsUnknownOptions_data()
    {
        QTest::addColumn<QStringList>("args");
        const QStringList commands = listedCommands();
        QVERIFY(commands.contains(QStringLiteral("convert")));
        QTest::newRow("no command") << QStringList{QStringLiteral("--no-such-option")};
        for (const QString &c : commands)
            QTest::newRow(c.toUtf8()) << QStringList{c, QStringLiteral("--no-such-option")};
    }
    void everyCommandRejectsUnknownOptions()
    {
        QFETCH(QStringList, args);
        const CliRun r = runCli(m_cli, m_dir.path(), args);
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.out.isEmpty(), qPrintable(r.out));
        QVERIFY2(r.err.contains(QLatin1String("--no-such-option")), qPrintable(r.err));
    }
};

QTEST_GUILESS_MAIN(TestCliHelp)
#include "tst_cli_help.moc"
