// The built program driven by its switches, as a script would: an unattended run that
// ends by itself, the output name and folder switches, and --help, --version and a
// mistyped option answered on the terminal.

#include "TestMedia.h"

#include "TestFiles.h"

#include <QtTest>

class TestRunParamsApp : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<QTemporaryDir> m_dir; // the program's folder
    std::unique_ptr<QTemporaryDir> m_media;
    QString m_program;
    QString m_wav;

    QString media(const QString &name, const QByteArray &garbage = QByteArray())
    {
        const QString target = m_media->filePath(name);
        QFile::remove(target);
        if (garbage.isEmpty())
            return QFile::copy(m_wav, target) ? target : QString();
        QFile f(target);
        return f.open(QIODevice::WriteOnly) && f.write(garbage) == garbage.size() ? target : QString();
    }
    // Runs the program in the media folder; false when it did not end by itself.
    bool run(const QStringList &args, int *exitCode = nullptr, QByteArray *out = nullptr, QByteArray *err = nullptr)
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(m_media->path());
        p.start(m_program, args);
        if (!p.waitForStarted(10000))
            return false;
        if (!p.waitForFinished(90000)) {
            p.kill();
            p.waitForFinished(5000);
            return false;
        }
        if (exitCode)
            *exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        if (out)
            *out = p.readAllStandardOutput();
        if (err)
            *err = p.readAllStandardError();
        return true;
    }

private slots:
    void initTestCase()
    {
        TestMedia &m = TestMedia::instance();
        QVERIFY2(!m.ffmpeg().isEmpty(), qPrintable(m.errorText()));
        m_wav = m.make("app-1s.wav", {"-f", "lavfi", "-i", "sine=frequency=440:duration=1", "-ac", "2"});
        QVERIFY2(!m_wav.isEmpty(), qPrintable(m.errorText()));
    }
    void init()
    {
        const QString build = qEnvironmentVariable("WAVELORE_BUILD_DIR");
        QVERIFY2(QFileInfo(build + "/wavelore").isExecutable(), "the program must be built first");
        m_dir = std::make_unique<QTemporaryDir>();
        m_media = std::make_unique<QTemporaryDir>();
        m_program = CopyProgramInstance(build, m_dir->path());
        QVERIFY(!m_program.isEmpty());
    }

    void unattendedRunEndsByItself()
    {
        const QString ini = m_dir->filePath("WaveLore.ini");
        // Saving would add the window's keys (Left, Width ...) to this file.
        const QByteArray settings = "\xEF\xBB\xBF[MAIN]\r\ncbOutputExists=0\r\nMyOwnKey=kept as it is\r\n";
        QFile f(ini);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(settings);
        f.close();

        const QString a = media("a.wav");
        const QString b = media("b.wav");
        const QString bad = media("c.wav", QByteArray(4000, 'x'));
        QVERIFY(!a.isEmpty() && !b.isEmpty() && !bad.isEmpty());
        const QString outDir = m_media->filePath("out");
        int code = -1;
        QVERIFY2(run({"-AUTOCONVERT", "-AUTOCLOSE", "-SILENT=2", "-OUTDIR=" + outDir + "/.", "a.wav", b, bad}, &code),
                 "the program did not end by itself");
        QCOMPARE(code, 0);
        QVERIFY(QFileInfo(outDir + "/a.mp3").size() > 0);
        QVERIFY(QFileInfo(outDir + "/b.mp3").size() > 0);
        QVERIFY(!QFile::exists(outDir + "/c.mp3"));
        // Not saved at the close: the file holds what it held.
        QCOMPARE(ReadBytes(ini), settings);
        QVERIFY(!QFile::exists(m_dir->filePath("profiles/__Last.ini")));
    }

    void outFile_data()
    {
        QTest::addColumn<bool>("withFolder");
        QTest::newRow("bare name: beside the input") << false;
        QTest::newRow("with a folder") << true;
    }
    void outFile()
    {
        QFETCH(bool, withFolder);
        const QString a = media("in.wav");
        const QString target = withFolder ? m_media->filePath("elsewhere/Named Out.mp3") : m_media->filePath("Named Out.mp3");
        QVERIFY(QDir().mkpath(m_media->filePath("elsewhere")));
        int code = -1;
        QVERIFY(run({"-autoconvert", "-autoclose", "-silent=NoErrors", withFolder ? "-OUTFILE=" + target
                                                                                  : "-OUTFILE=\"Named Out.mp3\"",
                     a},
                    &code));
        QCOMPARE(code, 0);
        QVERIFY(QFileInfo(target).size() > 0);
        QVERIFY(!QFile::exists(m_media->filePath("in.mp3")));
    }

    void terminalAnswers_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("err");
        QTest::newRow("--help") << QStringList{"--help"} << 0 << "-AUTOCONVERT" << "";
        QTest::newRow("--help among files") << QStringList{"x.wav", "--help"} << 0 << "-OUTDIR=" << "";
        QTest::newRow("--version") << QStringList{"--version"} << 0 << "wavelore " WAVELORE_VERSION << "";
        QTest::newRow("--help tells the usage-error status") << QStringList{"--help"} << 0 << "Exit status 1 on a usage error"
                                                             << "";
        QTest::newRow("unknown option") << QStringList{"--autoconvert", "x.wav"} << 1 << ""
                                        << "unknown option \"--autoconvert\"";
    }
    void terminalAnswers()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, out);
        QFETCH(QString, err);
        int code = -1;
        QByteArray stdOut, stdErr;
        QVERIFY(run(args, &code, &stdOut, &stdErr));
        QTEST(code, "code");
        if (out.isEmpty())
            QVERIFY(stdOut.isEmpty());
        else
            QVERIFY2(stdOut.contains(out.toUtf8()), stdOut.constData());
        if (!err.isEmpty())
            QVERIFY2(stdErr.contains(err.toUtf8()), stdErr.constData());
        // Answered without opening a window: no settings were written.
        QVERIFY(!QFile::exists(m_dir->filePath("WaveLore.ini")));
    }

    void helpHasOneLinePerSwitch()
    {
        QByteArray stdOut;
        QVERIFY(run({"--help"}, nullptr, &stdOut));
        for (const char *sw : {"-FFMPEG=", "-FFPLAY=", "-MEDIAINFO=", "-TOOLS=", "-AUTOCONVERT", "-AUTOCLOSE",
                               "-PROFILE=", "-OVERWRITE=", "-SILENT", "-OUTDIR=", "-OUTFILE="}) {
            int lines = 0;
            for (const QByteArray &line : stdOut.split('\n'))
                if (line.trimmed().startsWith(sw))
                    ++lines;
            QVERIFY2(lines == 1, sw);
        }
    }
};

QTEST_GUILESS_MAIN(TestRunParamsApp)
#include "tst_app_runparams.moc"
