// "wavelore-cli tools" from a copy of the program: every command starts from the same
// context as the window, the settings file included, and changes nothing on disk.

#include "CliRunner.h"

#include <QtTest>

class TestCliTools : public QObject
{
    Q_OBJECT
private:
    // Recreated by init before every test, so each test gets an empty folder holding only its own
    // copy of the program and the files it writes. Replacing the pointer destroys the previous
    // folder.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_cli;

    // The settings file the copied program is expected to read, beside the copy, whether or not
    // the test has written it.
    QString ini() const { return m_dir->filePath("WaveLore.ini"); }
    static void writeText(const QString &file, const QByteArray &data)
    {
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(data);
    }
    static QByteArray readBytes(const QString &file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // The path "tools" prints for name, or an empty string when it prints none.
    static QString toolLine(const QString &out, const QString &name)
    {
        // Matching the name plus a blank stops a name from matching a longer name that begins with
        // it. For example, "ffmpeg   /t/my-ffmpeg" gives "/t/my-ffmpeg", and the first matching
        // line wins.
        for (const QString &line : out.split('\n'))
            if (line.startsWith(name + ' '))
                return line.mid(name.size()).trimmed();
        return {};
    }
    QString run(const QStringList &args, int &exitCode) const
    {
        // The temporary folder goes along with each run; the "relative to the current folder" row
        // expects a bare tool name to resolve inside it.
        const CliRunner::Run r = CliRunner::run(m_cli, args, {m_dir->path()});
        exitCode = r.exitCode;
        return r.out;
    }

private slots:
    void init()
    {
        // Checked before copying, so a missing build fails with this message rather than as an
        // empty copy path.
        QVERIFY2(QFileInfo(CliRunner::builtCli()).isExecutable(), "wavelore-cli must be built first");
        m_dir = std::make_unique<QTemporaryDir>();
        m_cli = CliRunner::copyCli(m_dir->path());
        QVERIFY(!m_cli.isEmpty());
    }

    void settingsFileNamesTheTools_data()
    {
        QTest::addColumn<QByteArray>("settings"); // "{dir}" is the program's folder
        QTest::addColumn<QString>("ffmpeg");       // expected; empty: the lookup's own
        // Empty settings bytes mean no file is written at all. An empty expected path means the
        // shown ffmpeg must come from the program's own lookup.
        QTest::newRow("no settings file") << QByteArray() << QString();
        QTest::newRow("a tool that exists") << QByteArray("[MAIN]\nffmpeg={dir}/my-ffmpeg\n") << "{dir}/my-ffmpeg";
        QTest::newRow("relative to the current folder") << QByteArray("[MAIN]\nffmpeg=my-ffmpeg\n")
                                                        << "{dir}/my-ffmpeg";
        // A setting that names a missing file is treated like no setting: the lookup's own result
        // is shown instead.
        QTest::newRow("a tool that has gone") << QByteArray("[MAIN]\nffmpeg={dir}/gone\n") << QString();
    }
    void settingsFileNamesTheTools()
    {
        QFETCH(QByteArray, settings);
        QFETCH(QString, ffmpeg);
        // Written for every row so both rows naming my-ffmpeg find a file; the "gone" row names a
        // file that is never made.
        writeText(m_dir->filePath("my-ffmpeg"), "#!/bin/sh\n");
        // The placeholder is replaced in both the file text and the expected path, so both name
        // the same temporary folder.
        settings.replace("{dir}", m_dir->path().toUtf8());
        ffmpeg.replace("{dir}", m_dir->path());
        // With no file written, readBytes later gives an empty array, so comparing it with the
        // empty settings also holds when the file stays absent.
        if (!settings.isEmpty())
            writeText(ini(), settings);

        int rc = -1;
        const QString out = run({"tools"}, rc);
        // Both 0 and 3 pass; any other code fails with the program's output as the message.
        QVERIFY2(rc == 0 || rc == 3, qPrintable(out));
        QCOMPARE(toolLine(out, "settings"), ini());
        const QString shown = toolLine(out, "ffmpeg");
        // Without an expected path, the tool may be found anywhere except inside the temporary
        // folder.
        if (ffmpeg.isEmpty())
            QVERIFY2(!shown.startsWith(m_dir->path()), qPrintable(shown));
        else
            QCOMPARE(shown, ffmpeg);

        // Read, never rewritten, and no folders made.
        QCOMPARE(readBytes(ini()), settings);
        // A profiles folder beside the copy would mean the run created folders.
        QVERIFY(!QFileInfo::exists(m_dir->filePath("profiles")));
    }

    // "--report" describes the same tools "tools" names, labels 18 wide.
    void report()
    {
        int rc = -1;
        const QString paths = run({"tools"}, rc);
        const QString ffmpeg = toolLine(paths, "ffmpeg");
        // The report needs a real ffmpeg, so the test is skipped when the lookup finds none.
        if (ffmpeg == QLatin1String("(not found)"))
            QSKIP("no ffmpeg");
        const QString out = run({"tools", "--report"}, rc);
        QCOMPARE(rc, 0);
        // Labels are right-aligned to 18 columns. For example, 8 blanks plus the 10 characters of
        // "File name:" make 18, as do 7 plus "File CRC32:" and 6 plus "Binary type:".
        QVERIFY2(out.startsWith("FFmpeg\n        File name: " + ffmpeg + "\n        File size: "), qPrintable(out.left(300)));
        QVERIFY(out.contains("\n       File CRC32: $"));
        QVERIFY(out.contains("\n      Binary type: "));
        QVERIFY(out.contains("\n          Version: ffmpeg version"));
        const QString probe = toolLine(paths, "ffprobe");
        QVERIFY(out.contains("\nFFprobe\n        File name: " + probe + "\n"));
        // A line of 83 dashes comes before the MediaInfo section.
        QVERIFY(out.contains("\n" + QString(83, '-') + "\nMediaInfo\n"));
        QVERIFY(!out.contains('\r'));
    }

    void reportTakesNoOtherArgument_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("unknown option") << QStringList{"tools", "--bogus"};
        QTest::newRow("report and more") << QStringList{"tools", "--report", "x"};
    }
    void reportTakesNoOtherArgument()
    {
        QFETCH(QStringList, args);
        int rc = -1;
        const QString out = run(args, rc);
        // Both rows must fail with code 1 and print nothing, so an extra or unknown argument is
        // never ignored.
        QCOMPARE(rc, 1);
        QVERIFY(out.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestCliTools)
#include "tst_cli_tools.moc"
