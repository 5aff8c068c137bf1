// "wavelore-cli convert": the lines it prints, its exit codes, scripts, folders and list
// files, and an interrupt in the middle of a file.

#include "TestMedia.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <sys/types.h>

namespace {

bool writeFile(const QString &name, const QByteArray &bytes)
{
    QFile f(name);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

QStringList hiddenParts(const QString &dir)
{
    return QDir(dir).entryList(QStringList{QStringLiteral("*.wavelore-*")}, QDir::Files | QDir::Hidden);
}

} // namespace

class TestCliConvert : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void help();
    void usageErrors_data();
    void usageErrors();
    void convertsAndPrintsLines();
    void policies_data();
    void policies();
    void failedFileGivesExit2();
    void ffmpegMissingGivesExit3();
    void foldersAndListFiles();
    void writesScript_data();
    void writesScript();
    void interruptStopsCleanly();

private:
    struct Run {
        int exitCode = -1;
        QString out;
        QString err;
    };
    Run run(const QStringList &args, const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment()) const;
    QString copyWav(const QString &dir, const QString &name, bool longOne = false) const;

    QString m_cli;
    QString m_wav1;
    QString m_wav20;
};

void TestCliConvert::initTestCase()
{
    m_cli = qEnvironmentVariable("WAVELORE_BUILD_DIR") + QStringLiteral("/wavelore-cli");
    QVERIFY2(QFileInfo(m_cli).isExecutable(), qPrintable(m_cli));
    TestMedia &m = TestMedia::instance();
    m_wav1 = m.make(QStringLiteral("cli-1s.wav"), {"-f", "lavfi", "-i", "sine=frequency=440:duration=1", "-ac", "2"});
    m_wav20 = m.make(QStringLiteral("cli-20s.wav"), {"-f", "lavfi", "-i", "sine=frequency=440:duration=20", "-ac", "2"});
    QVERIFY2(!m_wav1.isEmpty() && !m_wav20.isEmpty(), qPrintable(m.errorText()));
}

TestCliConvert::Run TestCliConvert::run(const QStringList &args, const QProcessEnvironment &env) const
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(m_cli, QStringList{QStringLiteral("convert")} + args);
    Run r;
    if (!p.waitForFinished(120000))
        return r;
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

QString TestCliConvert::copyWav(const QString &dir, const QString &name, bool longOne) const
{
    const QString target = QDir(dir).filePath(name);
    return QFile::copy(longOne ? m_wav20 : m_wav1, target) ? target : QString();
}

void TestCliConvert::help()
{
    const Run r = run({QStringLiteral("--help")});
    QCOMPARE(r.exitCode, 0);
    QVERIFY(r.out.startsWith(QLatin1String("Usage: wavelore-cli convert")));
}

void TestCliConvert::usageErrors_data()
{
    QTest::addColumn<QStringList>("args"); // {A} and {B} are two existing wav files
    QTest::newRow("no input") << QStringList{};
    QTest::newRow("unknown option") << QStringList{"--fast", "{A}"};
    QTest::newRow("jobs 0") << QStringList{"--jobs", "0", "{A}"};
    QTest::newRow("jobs text") << QStringList{"--jobs", "many", "{A}"};
    QTest::newRow("bad policy") << QStringList{"--if-exists", "ask", "{A}"};
    QTest::newRow("output for two inputs") << QStringList{"--output", "x.mp3", "{A}", "{B}"};
    QTest::newRow("output and output-dir") << QStringList{"--output", "x.mp3", "--output-dir", "d", "{A}"};
    QTest::newRow("missing input") << QStringList{"/no/such/file.wav"};
    QTest::newRow("missing profile") << QStringList{"--profile", "/no/such/profile.ini", "{A}"};
}

void TestCliConvert::usageErrors()
{
    QFETCH(QStringList, args);
    QTemporaryDir dir;
    const QString a = copyWav(dir.path(), QStringLiteral("a.wav"));
    const QString b = copyWav(dir.path(), QStringLiteral("b.wav"));
    args.replaceInStrings(QStringLiteral("{A}"), a);
    args.replaceInStrings(QStringLiteral("{B}"), b);
    const Run r = run(args);
    QCOMPARE(r.exitCode, 1);
    QVERIFY(r.out.isEmpty());
    QVERIFY(r.err.contains(QLatin1String("Usage: wavelore-cli convert")) || r.err.contains(QLatin1String("convert:")));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), (QStringList{"a.wav", "b.wav"}));
}

void TestCliConvert::convertsAndPrintsLines()
{
    QTemporaryDir dir;
    const QString a = copyWav(dir.path(), QStringLiteral("a.wav"));
    const QString b = copyWav(dir.path(), QStringLiteral("b c.wav"));
    const QString outDir = dir.filePath(QStringLiteral("new/out"));
    const Run r = run({QStringLiteral("--jobs"), QStringLiteral("2"), QStringLiteral("--output-dir"), outDir, a, b});
    QCOMPARE(r.exitCode, 0);
    QStringList lines = r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    lines.sort(); // finished in any order with two jobs
    QCOMPARE(lines, (QStringList{QStringLiteral("Done\t%1\t%2/a.mp3").arg(a, outDir),
                                 QStringLiteral("Done\t%1\t%2/b c.mp3").arg(b, outDir)}));
    QVERIFY(QFileInfo(outDir + QStringLiteral("/a.mp3")).size() > 1000);

    const QString single = dir.filePath(QStringLiteral("single.mp3"));
    const Run one = run({QStringLiteral("--output"), single, a});
    QCOMPARE(one.exitCode, 0);
    QCOMPARE(one.out, QStringLiteral("Done\t%1\t%2\n").arg(a, single));
}

void TestCliConvert::policies_data()
{
    QTest::addColumn<QString>("policy");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("output");
    QTest::addColumn<bool>("replaced");
    QTest::newRow("default renames") << "" << "OK - Renamed" << "a_001.mp3" << false;
    QTest::newRow("overwrite") << "overwrite" << "OK - Overwritten" << "a.mp3" << true;
    QTest::newRow("skip") << "skip" << "Skipped" << "a.mp3" << false;
}

void TestCliConvert::policies()
{
    QFETCH(QString, policy);
    QFETCH(QString, status);
    QFETCH(QString, output);
    QFETCH(bool, replaced);
    QTemporaryDir dir;
    const QString a = copyWav(dir.path(), QStringLiteral("a.wav"));
    const QString existing = dir.filePath(QStringLiteral("a.mp3"));
    QVERIFY(writeFile(existing, "earlier"));
    QStringList args;
    if (!policy.isEmpty())
        args << QStringLiteral("--if-exists") << policy;
    const Run r = run(args << a);
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(r.out, QStringLiteral("%1\t%2\t%3\n").arg(status, a, dir.filePath(output)));
    QCOMPARE(QFileInfo(existing).size() > 1000, replaced);
}

void TestCliConvert::failedFileGivesExit2()
{
    QTemporaryDir dir;
    const QString a = copyWav(dir.path(), QStringLiteral("a.wav"));
    const QString bad = dir.filePath(QStringLiteral("bad.wav"));
    QVERIFY(writeFile(bad, QByteArray(5000, 'q')));
    const QString c = copyWav(dir.path(), QStringLiteral("c.wav"));
    const Run r = run({QStringLiteral("--jobs"), QStringLiteral("1"), a, bad, c});
    QCOMPARE(r.exitCode, 2);
    const QStringList lines = r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 3);
    QCOMPARE(lines.at(0), QStringLiteral("Done\t%1\t%2").arg(a, dir.filePath(QStringLiteral("a.mp3"))));
    QVERIFY(QRegularExpression(QStringLiteral("^Error \\(-?[1-9][0-9]*\\)\t")).match(lines.at(1)).hasMatch());
    QVERIFY(lines.at(1).contains(bad));
    QCOMPARE(lines.at(2), QStringLiteral("Done\t%1\t%2").arg(c, dir.filePath(QStringLiteral("c.mp3"))));
    QVERIFY(r.err.contains(QLatin1String("Error # 1\n----------\n")));
    QVERIFY(r.err.contains(QLatin1String("ExitCode: ")));
    QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("bad.mp3"))));
}

void TestCliConvert::ffmpegMissingGivesExit3()
{
    QTemporaryDir dir;
    const QString a = copyWav(dir.path(), QStringLiteral("a.wav"));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PATH"), dir.path()); // nothing to run there
    const Run r = run({a}, env);
    if (QFileInfo::exists(qEnvironmentVariable("WAVELORE_BUILD_DIR") + QStringLiteral("/tools/FFmpeg/ffmpeg")))
        QSKIP("a bundled FFmpeg is beside the program");
    QCOMPARE(r.exitCode, 3);
    QVERIFY(r.out.isEmpty());
    QVERIFY(r.err.contains(QLatin1String("FFmpeg")));
}

void TestCliConvert::foldersAndListFiles()
{
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("in/sub")));
    const QString a = copyWav(dir.filePath(QStringLiteral("in")), QStringLiteral("a.wav"));
    const QString b = copyWav(dir.filePath(QStringLiteral("in/sub")), QStringLiteral("b.wav"));
    QVERIFY(writeFile(dir.filePath(QStringLiteral("in/notes.txt")), "not media"));
    const QString listed = copyWav(dir.path(), QStringLiteral("listed.wav"));
    const QString lst = dir.filePath(QStringLiteral("files.lst"));
    QVERIFY(writeFile(lst, listed.toUtf8() + "\r\n"));
    const QString outDir = dir.filePath(QStringLiteral("out"));
    const Run r = run({QStringLiteral("--output-dir"), outDir, dir.filePath(QStringLiteral("in")), lst});
    QCOMPARE(r.exitCode, 0);
    QStringList inputs;
    for (const QString &l : r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        inputs << l.section(QLatin1Char('\t'), 1, 1);
    inputs.sort();
    QStringList expected{a, b, listed};
    expected.sort();
    QCOMPARE(inputs, expected);
    QCOMPARE(QDir(outDir).entryList(QDir::Files, QDir::Name), (QStringList{"a.mp3", "b.mp3", "listed.mp3"}));
}

void TestCliConvert::writesScript_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("firstLine");
    QTest::newRow("sh") << "job.sh" << "#!/bin/sh";
    QTest::newRow("bat") << "job.bat" << "@echo off\r";
}

void TestCliConvert::writesScript()
{
    QFETCH(QString, name);
    QFETCH(QString, firstLine);
    QTemporaryDir dir;
    const QString a = copyWav(dir.path(), QStringLiteral("a.wav"));
    const QString script = dir.filePath(name);
    const Run r = run({QStringLiteral("--script"), script, a});
    QCOMPARE(r.exitCode, 0);
    QVERIFY(r.out.isEmpty());
    QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("a.mp3"))));
    QFile f(script);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    QCOMPARE(text.section(QLatin1Char('\n'), 0, 0), firstLine);
    QVERIFY(text.contains(QStringLiteral(" file 1 ")));
    QVERIFY(text.contains(a));
}

void TestCliConvert::interruptStopsCleanly()
{
    QTemporaryDir dir;
    const QString first = copyWav(dir.path(), QStringLiteral("first.wav"));
    const QString slow = copyWav(dir.path(), QStringLiteral("slow.wav"), true);
    // A profile that makes FFmpeg read at real speed, so the signal lands mid-file.
    const QString profile = dir.filePath(QStringLiteral("realtime.ini"));
    QVERIFY(writeFile(profile, "[AUDIO]\r\nOutputFormat=MP3\r\n[ADDITIONAL_CL1]\r\nLine_001=[-re]\r\n"
                               "[ADDITIONAL]\r\nParamOrder=1\r\n"));
    const QString outDir = dir.filePath(QStringLiteral("out"));
    QProcess p;
    p.start(m_cli, {QStringLiteral("convert"), QStringLiteral("--jobs"), QStringLiteral("1"), QStringLiteral("--profile"),
                    profile, QStringLiteral("--output-dir"), outDir, first, slow});
    QVERIFY(p.waitForStarted());
    // The first file is done and the second is being written.
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(outDir + QStringLiteral("/first.mp3")) && !hiddenParts(outDir).isEmpty(),
                             30000);
    QTest::qWait(500);
    QCOMPARE(::kill(pid_t(p.processId()), SIGINT), 0);
    QVERIFY(p.waitForFinished(20000));
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QCOMPARE(p.exitCode(), 130);
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    QVERIFY2(out.contains(QStringLiteral("Aborted\t%1\t").arg(slow)), qPrintable(out));
    QVERIFY(out.contains(QStringLiteral("Done\t%1\t").arg(first)));
    QCOMPARE(hiddenParts(outDir), QStringList());
    QCOMPARE(QDir(outDir).entryList(QDir::Files | QDir::Hidden), QStringList{"first.mp3"});
}

QTEST_GUILESS_MAIN(TestCliConvert)
#include "tst_cli_convert.moc"
