// "wavelore-cli COMMAND --help" for every command the program lists: its usage on
// standard output and exit code 0, without touching anything else.

#include "CliRunner.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

using CliRunner::builtCli;

// The command names of the program's own help, each the first word of a usage line
// under "Commands:".
QStringList listedCommands()
{
    const CliRunner::Run help = CliRunner::run(builtCli(), {QStringLiteral("--help")});
    QStringList names;
    bool inCommands = false;
    for (const QString &line : help.out.split(QLatin1Char('\n'))) {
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

// One line of "help-dump": command, option names, value, choices, description.
struct DumpRow {
    QString command;
    QStringList names;
    QString value;
    QStringList choices;
    QString description;
};

QList<DumpRow> dumpRows()
{
    QList<DumpRow> rows;
    const CliRunner::Run dump = CliRunner::run(builtCli(), {QStringLiteral("help-dump")});
    if (dump.exitCode != 0)
        return rows;
    for (const QString &line : dump.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QStringList f = line.split(QLatin1Char('\t'));
        if (f.size() != 5)
            return {}; // a broken line fails every user of the dump
        rows << DumpRow{f.at(0), f.at(1).split(QLatin1Char(' '), Qt::SkipEmptyParts), f.at(2),
                        f.at(3).split(QLatin1Char('|'), Qt::SkipEmptyParts), f.at(4)};
    }
    return rows;
}

// The option words of "COMMAND --help": "-o, --output-dir DIR" gives -o and --output-dir.
QStringList helpOptions(const QString &help)
{
    QStringList names;
    bool inOptions = false;
    for (const QString &line : help.split(QLatin1Char('\n'))) {
        if (line == QLatin1String("Options:"))
            inOptions = true;
        else if (inOptions && line.isEmpty())
            break;
        else if (inOptions && line.startsWith(QLatin1String("  -")))
            // Only the option column: a description may hold numbers such as "-18".
            for (const QString &w : line.trimmed().section(QStringLiteral("  "), 0, 0).split(QRegularExpression(QStringLiteral("[ ,]+"))))
                if (w.startsWith(QLatin1Char('-')) && w != QLatin1String("--"))
                    names << w;
    }
    names.sort();
    return names;
}

// A value each option takes without doing anything outside the test's folder.
QString sampleValue(const DumpRow &row)
{
    if (!row.choices.isEmpty())
        return row.choices.last();
    if (row.value == QLatin1String("URL"))
        return QStringLiteral("file:///no/such/ver.ini");
    if (row.value.contains(QLatin1String("FILE")) || row.value.contains(QLatin1String("DIR")))
        return QStringLiteral("out/x.mp3");
    return QStringLiteral("1");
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
        m_cli = CliRunner::copyCli(m_dir.path());
        QVERIFY(!m_cli.isEmpty());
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
        const CliRunner::Run r = CliRunner::run(m_cli, QStringList{command} + args, {m_dir.path()});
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
        const CliRunner::Run r = CliRunner::run(m_cli, args, {m_dir.path()});
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.out.isEmpty(), qPrintable(r.out));
        QVERIFY2(r.err.contains(QLatin1String("--no-such-option")), qPrintable(r.err));
    }

    // The dump lists every command of the help with the options its help lists, and the
    // options scripts are known to use with their values and choices.
    void dumpListsEveryOption_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("names"); // as the dump writes them
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("choices");
        QTest::newRow("convert --if-exists") << "convert" << "--if-exists" << "POLICY" << "rename|overwrite|skip|update";
        QTest::newRow("convert --jobs") << "convert" << "--jobs -j" << "N|auto" << "";
        QTest::newRow("convert --output-dir") << "convert" << "--output-dir -o" << "DIR" << "";
        QTest::newRow("convert --keep-dates") << "convert" << "--keep-dates" << "" << "";
        QTest::newRow("convert --script") << "convert" << "--script" << "FILE" << "";
        QTest::newRow("command --chapter") << "command" << "--chapter" << "N" << "";
        QTest::newRow("info --json") << "info" << "--json" << "" << "";
        QTest::newRow("tools --report") << "tools" << "--report" << "" << "";
        QTest::newRow("check-update --timeout") << "check-update" << "--timeout" << "SECONDS" << "";
        QTest::newRow("help of every command") << "info" << "--help -h" << "" << "";
    }
    void dumpListsEveryOption()
    {
        QFETCH(QString, command);
        QFETCH(QString, names);
        QFETCH(QString, value);
        QFETCH(QString, choices);
        const QList<DumpRow> rows = dumpRows();
        QStringList commands;
        for (const DumpRow &r : rows)
            if (r.names.isEmpty() && !r.command.isEmpty())
                commands << r.command;
        commands.sort();
        QStringList listed = listedCommands();
        listed.sort();
        QCOMPARE(commands, listed);

        bool found = false;
        for (const DumpRow &r : rows) {
            if (r.command == command && r.names.join(QLatin1Char(' ')) == names) {
                found = true;
                QCOMPARE(r.value, value);
                QCOMPARE(r.choices.join(QLatin1Char('|')), choices);
                QVERIFY(!r.description.isEmpty());
            }
        }
        QVERIFY2(found, qPrintable(names));

        // Help and dump tell the same options.
        for (const QString &c : std::as_const(commands)) {
            QStringList dumped;
            for (const DumpRow &r : rows)
                if (r.command == c)
                    dumped += r.names;
            dumped.sort();
            const CliRunner::Run help = CliRunner::run(m_cli, {c, QStringLiteral("--help")}, {m_dir.path()});
            QCOMPARE(helpOptions(help.out), dumped);
        }
    }

    // Each option of the dump is one the parser takes, in each of its spellings: the run
    // may fail for want of an input, never over the option.
    void everyDumpedOptionIsAccepted_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("option");
        const QList<DumpRow> rows = dumpRows();
        QVERIFY(!rows.isEmpty());
        for (const DumpRow &r : rows) {
            if (r.names.isEmpty() || r.command.isEmpty())
                continue;
            // Never the real update server.
            const QStringList base = r.command == QLatin1String("check-update")
                                         ? QStringList{r.command, QStringLiteral("--url"), QStringLiteral("file:///no/such")}
                                         : QStringList{r.command};
            const QString v = sampleValue(r);
            for (const QString &name : r.names) {
                const QByteArray tag = (r.command + QLatin1Char(' ') + name).toUtf8();
                if (r.value.isEmpty()) {
                    QTest::newRow(tag) << base + QStringList{name} << name;
                } else if (name.startsWith(QLatin1String("--"))) {
                    QTest::newRow(tag + " VALUE") << base + QStringList{name, v} << name;
                    QTest::newRow(tag + "=VALUE") << base + QStringList{name + QLatin1Char('=') + v} << name;
                } else {
                    QTest::newRow(tag + " VALUE") << base + QStringList{name, v} << name;
                    QTest::newRow(tag + "VALUE") << base + QStringList{name + v} << name;
                }
            }
        }
    }
    void everyDumpedOptionIsAccepted()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, option);
        const CliRunner::Run r = CliRunner::run(m_cli, args, {m_dir.path()});
        QVERIFY2(r.exitCode != -1, qPrintable(r.err));
        const QString why = r.err.section(QLatin1Char('\n'), 0, 0);
        QVERIFY2(!why.contains(option) && !why.contains(QLatin1String("option")), qPrintable(r.err));
        // Nothing was made with the sample names.
        QVERIFY(!QFileInfo::exists(m_dir.filePath(QStringLiteral("out"))));
    }
};

QTEST_GUILESS_MAIN(TestCliHelp)
#include "tst_cli_help.moc"
