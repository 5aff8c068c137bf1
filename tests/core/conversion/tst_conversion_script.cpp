// The batch script writer: which existing files it may replace, and the shell lines it
// writes, run one by one under /bin/sh with names that try to break out of them.

#include "core/conversion/BatchScript.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

bool writeFile(const QString &name, const QByteArray &bytes)
{
    QFile f(name);
    // Unlike the other test helper, this one returns its result, so callers can check it with
    // QVERIFY.
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

QByteArray readFile(const QString &name)
{
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

} // namespace

class TestConversionScript : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void replacesOnlyItsOwnScripts_data();
    void replacesOnlyItsOwnScripts();
    void everyLineStandsAlone_data();
    void everyLineStandsAlone();
};

void TestConversionScript::replacesOnlyItsOwnScripts_data()
{
    QTest::addColumn<QString>("name");     // the script's name in the folder
    // "\x01" stands for an empty file, and any other non-empty text is written as the file's
    // bytes.
    QTest::addColumn<QString>("existing"); // what is there before: "", "input", "link to input", or bytes
    QTest::addColumn<bool>("written");

    const QByteArray wav = "RIFF\x24\x00\x00\x00WAVEfmt ";
    // The same eight cases run for both script kinds.
    for (const char *ext : {".sh", ".bat"}) {
        const QString n = QStringLiteral("job") + QLatin1String(ext);
        const QByteArray tag = QByteArray(ext) + ": ";
        QTest::newRow(tag + "no file yet") << n << "" << true;
        QTest::newRow(tag + "one of the inputs") << n << "input" << false;
        QTest::newRow(tag + "a link to an input") << n << "link to input" << false;
        QTest::newRow(tag + "a media file outside the batch") << n << QString::fromLatin1(wav) << false;
        QTest::newRow(tag + "someone's own script") << n << "#!/bin/sh\necho mine\n" << false;
        // An empty file may be replaced.
        QTest::newRow(tag + "an empty file") << n << "\x01" << true;
        // Existing files that start like a generated shell script or batch file count as the
        // writer's own, so they may be replaced.
        QTest::newRow(tag + "an earlier sh script of ours")
            << n << "#!/bin/sh\n# Wavelore batch: one FFmpeg command per line.\n" << true;
        QTest::newRow(tag + "an earlier batch file of ours")
            << n << "@echo off\r\nchcp 65001\r\nrem UTF-8 encoding\r\n\r\npause\r\n" << true;
    }
}

void TestConversionScript::replacesOnlyItsOwnScripts()
{
    QFETCH(QString, name);
    QFETCH(QString, existing);
    QFETCH(bool, written);
    QTemporaryDir dir;
    const QString input = dir.filePath(QStringLiteral("in.wav"));
    QVERIFY(writeFile(input, "RIFF-not-really-a-wav"));
    QString target = dir.filePath(name);
    if (existing == QLatin1String("input")) {
        // The input itself, under the name the user picked.
        QVERIFY(QFile::rename(input, target));
        // The input is moved onto the target and then linked back, so the input path still works
        // while the target is the input itself.
        QVERIFY(QFile::link(target, input));
    } else if (existing == QLatin1String("link to input")) {
        QVERIFY(QFile::link(input, target));
    } else if (existing == QLatin1String("\x01")) {
        QVERIFY(writeFile(target, QByteArray()));
    } else if (!existing.isEmpty()) {
        QVERIFY(writeFile(target, existing.toLatin1()));
    }
    const QByteArray before = QFileInfo::exists(target) ? readFile(target) : QByteArray();
    const QByteArray inputBefore = readFile(input);
    // The folder's listing is taken before writing so a refused write can be shown to leave no
    // temporary file.
    const QStringList filesBefore = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System);

    TBatchScript s(QStringLiteral("/usr/bin/ffmpeg"));
    s.addFileComment(1);
    s.addCommand(QStringLiteral("-y -i \"") + input + QStringLiteral("\" out.mp3"),
                 {QStringLiteral("-y"), QStringLiteral("-i"), input, dir.filePath(QStringLiteral("out.mp3"))});
    QString error;
    // The write must succeed only in the cases marked written, and the input's content must never
    // change.
    QCOMPARE(s.write(target, &error), written);
    QCOMPARE(readFile(input), inputBefore);
    if (written) {
        // The script kind follows the target's name, and the written script must then count as the
        // writer's own.
        QCOMPARE(readFile(target), TBatchScript::isWindowsBatchName(name) ? s.windowsText() : s.shText());
        QVERIFY(TBatchScript::isOwnScript(target));
    } else {
        QVERIFY(!error.isEmpty());
        // When the write is refused, the error must name the target, and both the file and the
        // folder stay as they were.
        QVERIFY2(error.contains(name), qPrintable(error));
        QCOMPARE(readFile(target), before);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System), filesBefore);
    }
}

void TestConversionScript::everyLineStandsAlone_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("plain") << "a.wav";
    QTest::newRow("blank and quote") << "it's a b.wav";
    // Each attempt to break out would create a file whose name starts with PWN_ in the working
    // folder; the final listing would show it.
    QTest::newRow("command substitution") << "$(touch PWN_SUB).wav";
    QTest::newRow("backquotes") << "`touch PWN_BQ`.wav";
    QTest::newRow("leading dash") << "-y.wav";
    QTest::newRow("non-ASCII") << "é ü 日本.wav";
    QTest::newRow("line feed") << "nl\ntouch PWN_NL\n.wav";
    QTest::newRow("line feeds at both ends") << "\n\na\n\n";
    QTest::newRow("tab") << "a\tb.wav";
    QTest::newRow("carriage return") << "cr\rtouch PWN_CR\r.wav";
    QTest::newRow("backslash and double quote") << "a\\\"b\\n.wav";
    QTest::newRow("quote next to a line feed") << "x'\n'y;touch PWN_Q";
    QTest::newRow("percent and braces") << "%s {} {.} 100%.wav";
    QTest::newRow("sentinel letter at the end") << "endsx\nx";
}

void TestConversionScript::everyLineStandsAlone()
{
    QFETCH(QString, name);
    QTemporaryDir dir;
    // printf stands in for the encoder here: it shows exactly the arguments the line gave.
    const QString output = dir.filePath(name + QStringLiteral("/") + name + QStringLiteral(".mp3"));
    // The first argument is the printf format, which wraps every later argument in angle brackets.
    const QStringList args{QStringLiteral("<%s>"), name, QStringLiteral("-i"), dir.filePath(name), output};
    TBatchScript s(QStringLiteral("/usr/bin/printf"));
    s.addFileComment(1);
    s.addCommand(QString(), args);
    s.addFileComment(2);
    s.addCommand(QString(), args);

    QStringList commands;
    // Only non-empty lines that do not start with # are commands. There must be exactly two, so
    // names with line breaks never split a command across lines.
    for (const QString &line : QString::fromUtf8(s.shText()).split(QLatin1Char('\n')))
        if (!line.isEmpty() && !line.startsWith(QLatin1Char('#')))
            commands << line;
    QCOMPARE(commands.size(), 2);
    // inputs() gives the -i argument of each command, once per command.
    QCOMPARE(s.inputs(), (QStringList{dir.filePath(name), dir.filePath(name)}));

    QStringList expected;
    for (const QString &a : args.mid(1))
        expected << QStringLiteral("<") + a + QStringLiteral(">");
    for (const QString &line : std::as_const(commands)) {
        QProcess sh;
        sh.setWorkingDirectory(dir.path());
        // Each line runs alone under sh -c. The second finds the output's folder already made and
        // must still succeed.
        sh.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), line});
        QVERIFY(sh.waitForFinished(10000));
        QCOMPARE(sh.exitCode(), 0);
        // printf prints every argument in brackets, so the output matches only if each argument
        // arrived unchanged.
        QCOMPARE(QString::fromUtf8(sh.readAllStandardOutput()), expected.join(QString()));
        QVERIFY2(sh.readAllStandardError().isEmpty(), qPrintable(line));
    }
    // The output's folder was made by the line; nothing else appeared.
    QVERIFY(QFileInfo(QFileInfo(output).path()).isDir());
    // The input is never created here, so the only entry must be the output's folder.
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList{QFileInfo(QFileInfo(output).path()).fileName()});
}

QTEST_GUILESS_MAIN(TestConversionScript)
#include "tst_conversion_script.moc"
