// The built program driven by its switches, as a script would: an unattended run that
// ends by itself whatever happened and says how it went in its exit status, the output
// name and folder switches, and --help, --version and a mistyped option answered on the
// terminal.

#include "TestMedia.h"

#include "TestFiles.h"

#include <QJsonArray>
#include <QtTest>

#include <csignal>
#include <sys/types.h>

// Runs the built program as a separate process and checks what a script would see: exit statuses,
// output files, terminal text and whether the settings file was touched. initTestCase makes one
// 1-second stereo WAV through TestMedia for the whole case. init gives each test a fresh copy of
// the program in its own folder and a second empty folder for media, and media() and run() rely on
// both. run() starts every scenario with the offscreen platform and the media folder as working
// directory, so bare names such as "a.wav" resolve there. The signal test drives QProcess itself
// so it can signal the process in the middle of a conversion.
class TestRunParamsApp : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<QTemporaryDir> m_dir; // the program's folder
    // Working directory of every run, holding inputs and outputs; recreated in init so no test
    // sees another test's files.
    std::unique_ptr<QTemporaryDir> m_media;
    // Path of the program copy returned by CopyProgramInstance, inside m_dir.
    QString m_program;
    // The WAV made once in initTestCase; media() copies it under other names.
    QString m_wav;

    // Puts a file called name in the media folder and returns its path, or an empty string on
    // failure: with no garbage it is a copy of the generated WAV, otherwise it holds exactly the
    // given bytes, for inputs that are no readable media.
    QString media(const QString &name, const QByteArray &garbage = QByteArray())
    {
        const QString target = m_media->filePath(name);
        // QFile::copy does not overwrite, so an existing file of that name is removed first;
        // calling media twice with one name replaces the earlier file.
        QFile::remove(target);
        if (garbage.isEmpty())
            return QFile::copy(m_wav, target) ? target : QString();
        QFile f(target);
        // A short write counts as failure, so callers can test the result with isEmpty alone.
        return f.open(QIODevice::WriteOnly) && f.write(garbage) == garbage.size() ? target : QString();
    }
    // Runs the program in the media folder; false when it did not end by itself.
    bool run(const QStringList &args, int *exitCode = nullptr, QByteArray *out = nullptr, QByteArray *err = nullptr,
             const QString &searchPath = QString())
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The offscreen platform lets the program run with no display.
        env.insert("QT_QPA_PLATFORM", "offscreen");
        // A non-empty searchPath replaces PATH as a whole; exitStatus uses this to hide FFmpeg.
        if (!searchPath.isEmpty())
            env.insert("PATH", searchPath);
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(m_media->path());
        p.start(m_program, args);
        if (!p.waitForStarted(10000))
            return false;
        // Ninety seconds to finish; a program still running then is killed and reaped, and false
        // reports that it did not end by itself.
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
        // Every test needs FFmpeg to make media, so a missing one fails the whole case here.
        QVERIFY2(!m.ffmpeg().isEmpty(), qPrintable(m.errorText()));
        // A 440 Hz sine from FFmpeg's lavfi source, one second long, two channels.
        m_wav = m.make("app-1s.wav", {"-f", "lavfi", "-i", "sine=frequency=440:duration=1", "-ac", "2"});
        QVERIFY2(!m_wav.isEmpty(), qPrintable(m.errorText()));
    }
    void init()
    {
        // WAVELORE_BUILD_DIR must point at a build folder that holds the wavelore executable.
        const QString build = qEnvironmentVariable("WAVELORE_BUILD_DIR");
        QVERIFY2(QFileInfo(build + "/wavelore").isExecutable(), "the program must be built first");
        m_dir = std::make_unique<QTemporaryDir>();
        m_media = std::make_unique<QTemporaryDir>();
        // The program runs from a copy, so its settings file and profiles appear in m_dir, never
        // in the build folder.
        m_program = CopyProgramInstance(build, m_dir->path());
        QVERIFY(!m_program.isEmpty());
    }

    void unattendedRunEndsByItself()
    {
        // The settings file sits beside the program copy.
        const QString ini = m_dir->filePath("WaveLore.ini");
        // Saving would add the window's keys (Left, Width ...) to this file.
        const QByteArray settings = "\xEF\xBB\xBF[MAIN]\r\ncbOutputExists=0\r\nMyOwnKey=kept as it is\r\n";
        // The file is written by hand and compared byte for byte at the end, including a key the
        // program does not know.
        QFile f(ini);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(settings);
        f.close();

        const QString a = media("a.wav");
        const QString b = media("b.wav");
        // 4000 'x' bytes named c.wav, which FFmpeg cannot decode.
        const QString bad = media("c.wav", QByteArray(4000, 'x'));
        QVERIFY(!a.isEmpty() && !b.isEmpty() && !bad.isEmpty());
        const QString outDir = m_media->filePath("out");
        int code = -1;
        // Inputs mix a bare name resolved in the working directory with absolute paths; the "/."
        // after the folder must still put outputs directly in out, as the checks below require.
        QVERIFY2(run({"-AUTOCONVERT", "-AUTOCLOSE", "-SILENT=2", "-OUTDIR=" + outDir + "/.", "a.wav", b, bad}, &code),
                 "the program did not end by itself");
        // Status 2 means at least one input failed although the others were converted.
        QCOMPARE(code, 2); // c.wav failed
        QVERIFY(QFileInfo(outDir + "/a.mp3").size() > 0);
        QVERIFY(QFileInfo(outDir + "/b.mp3").size() > 0);
        QVERIFY(!QFile::exists(outDir + "/c.mp3"));
        // Not saved at the close: the file holds what it held.
        QCOMPARE(ReadBytes(ini), settings);
        // No last-used profile is written by an unattended run either.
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
        // The folder is made in both rows, so the only difference between them is the switch.
        QVERIFY(QDir().mkpath(m_media->filePath("elsewhere")));
        int code = -1;
        // Lower-case switches and the named value NoErrors for -silent must work like the
        // upper-case forms; the bare name is quoted because it holds a space.
        QVERIFY(run({"-autoconvert", "-autoclose", "-silent=NoErrors", withFolder ? "-OUTFILE=" + target
                                                                                  : "-OUTFILE=\"Named Out.mp3\"",
                     a},
                    &code));
        QCOMPARE(code, 0);
        QVERIFY(QFileInfo(target).size() > 0);
        // The default output name beside the input is not made as well.
        QVERIFY(!QFile::exists(m_media->filePath("in.mp3")));
    }

    void terminalAnswers_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("err");
        // out is text stdout must contain, or empty when stdout must stay empty; err is text
        // stderr must contain, or empty to skip that check.
        QTest::newRow("--help") << QStringList{"--help"} << 0 << "-AUTOCONVERT" << "";
        QTest::newRow("--help among files") << QStringList{"x.wav", "--help"} << 0 << "-OUTDIR=" << "";
        // WAVELORE_VERSION must expand to a string literal for this concatenation to compile.
        QTest::newRow("--version") << QStringList{"--version"} << 0 << "wavelore " WAVELORE_VERSION << "";
        QTest::newRow("--help tells the usage-error status") << QStringList{"--help"} << 0 << "1 for an unknown \"--\" option"
                                                             << "";
        // A double-dash option the program does not know is a usage error with status 1, unlike
        // unknown single-dash switches, which exitStatus expects to be ignored.
        QTest::newRow("unknown option") << QStringList{"--autoconvert", "x.wav"} << 1 << ""
                                        << "unknown option \"--autoconvert\"";
        // Answered before a display is opened: one that cannot be opened changes nothing.
        QTest::newRow("unknown option, no display") << QStringList{"--platform", "xcb:display=:987", "--autoconvert"}
                                                    << 1 << "" << "unknown option \"--autoconvert\"";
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
        // An empty expectation means nothing may reach stdout at all.
        if (out.isEmpty())
            QVERIFY(stdOut.isEmpty());
        else
            QVERIFY2(stdOut.contains(out.toUtf8()), stdOut.constData());
        if (!err.isEmpty())
            QVERIFY2(stdErr.contains(err.toUtf8()), stdErr.constData());
        // Answered without opening a window: no settings were written.
        QVERIFY(!QFile::exists(m_dir->filePath("WaveLore.ini")));
    }

    // Every way an unattended run can go ends the program, with wavelore-cli's statuses.
    void exitStatus_data()
    {
        // Each row gives the switches, whether FFmpeg stays findable, the expected status, the
        // exact sorted file list of the output folder, and stderr text to look for.
        QTest::addColumn<QStringList>("args"); // "@out" stands for the output folder
        QTest::addColumn<bool>("ffmpegOnPath");
        QTest::addColumn<int>("code");
        QTest::addColumn<QStringList>("outputs"); // what the output folder holds afterwards
        QTest::addColumn<QString>("err");
        // The shared prefix of an unattended run writing into the output folder.
        const QStringList run{"-AUTOCONVERT", "-AUTOCLOSE", "-SILENT=2", "-OUTDIR=@out"};
        QTest::newRow("a good file") << run + QStringList{"a.wav"} << true << 0 << QStringList{"a.mp3"} << "";
        // Unknown single-dash switches are ignored wherever they appear, before or after the file
        // names.
        QTest::newRow("unknown switches stay ignored")
            << QStringList{"-NOSUCH", "-SILENT=3"} + run + QStringList{"a.wav", "-Whatever=1"} << true << 0
            << QStringList{"a.mp3"} << "";
        // With no input at all the run succeeds and produces nothing.
        QTest::newRow("no file to convert") << run << true << 0 << QStringList{} << "";
        QTest::newRow("every file missing") << run + QStringList{"gone.wav", "nowhere/b.flac"} << true << 2
                                            << QStringList{} << "input not found";
        QTest::newRow("one of two missing") << run + QStringList{"a.wav", "misspelt.wav"} << true << 2
                                            << QStringList{"a.mp3"} << "misspelt.wav";
        // A text file named as input counts as a failed file, while a.mp3 is still made.
        QTest::newRow("a named file that is no media file") << run + QStringList{"a.wav", "notes.txt"} << true << 2
                                                            << QStringList{"a.mp3"} << "";
        QTest::newRow("a file FFmpeg cannot read") << run + QStringList{"broken.wav"} << true << 2 << QStringList{}
                                                   << "";
        // The output folder would have to be made below a.wav, which exitStatus places in out as a
        // regular file, so no folder can be made there; a.wav is the only file out then holds.
        QTest::newRow("output folder cannot be made")
            << QStringList{"-AUTOCONVERT", "-AUTOCLOSE", "-SILENT=2", "-OUTDIR=@out/a.wav/sub", "a.wav"} << true << 2
            << QStringList{"a.wav"} << "";
        // Status 3 when no FFmpeg can be found, both with -FFMPEG= naming a missing file and, in
        // the next row, at -SILENT=1.
        QTest::newRow("no FFmpeg, -FFMPEG= names nothing")
            << run + QStringList{"-FFMPEG=/nonexistent/ffmpeg", "a.wav"} << false << 3 << QStringList{} << "";
        QTest::newRow("no FFmpeg at -SILENT=1")
            << QStringList{"-AUTOCONVERT", "-AUTOCLOSE", "-SILENT=1", "-OUTDIR=@out", "a.wav"} << false << 3
            << QStringList{} << "";
    }
    void exitStatus()
    {
        QFETCH(QStringList, args);
        QFETCH(bool, ffmpegOnPath);
        QFETCH(int, code);
        QFETCH(QStringList, outputs);
        QFETCH(QString, err);
        // Every row finds the same three inputs in the working directory, whether it names them or
        // not.
        QVERIFY(!media("a.wav").isEmpty());
        QVERIFY(!media("broken.wav", QByteArray(4000, 'x')).isEmpty());
        QVERIFY(!media("notes.txt", "just some words\n").isEmpty());
        const QString outDir = m_media->filePath("out");
        QVERIFY(QDir().mkpath(outDir));
        // Only this row places a file at the spot where the output folder is wanted.
        if (QTest::currentDataTag() == QByteArray("output folder cannot be made"))
            QVERIFY(QFile::copy(m_wav, outDir + "/a.wav")); // a file where a folder is wanted
        // Replaces the "@out" placeholder in every argument with the real output folder.
        for (QString &a : args)
            a.replace("@out", outDir);
        // Without FFmpeg on the search path the program finds none at all.
        const QString emptyPath = m_media->filePath("emptybin");
        // An existing empty folder serves as the whole PATH when FFmpeg must not be found.
        QVERIFY(QDir().mkpath(emptyPath));

        int exitCode = -1;
        QByteArray stdErr;
        const bool ended = run(args, &exitCode, nullptr, &stdErr, ffmpegOnPath ? QString() : emptyPath);
        QVERIFY2(ended, "the program did not end by itself");
        QVERIFY2(exitCode == code, qPrintable(QString("exit %1, stderr: %2").arg(exitCode).arg(QString::fromLocal8Bit(stdErr))));
        // Hidden files are listed too, so a leftover temporary file breaks the comparison;
        // entryList sorts by name by default.
        QStringList held = QDir(outDir).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
        QCOMPARE(held, outputs);
        for (const QString &made : outputs)
            if (made.endsWith(".mp3")) {
                // Each expected MP3 is probed, so the file must really hold MP3 audio and not just
                // carry the name.
                const QJsonObject probed = TestMedia::instance().probe(outDir + '/' + made);
                QCOMPARE(probed.value("streams").toArray().first().toObject().value("codec_name").toString(),
                         QString("mp3"));
            }
        if (!err.isEmpty())
            QVERIFY2(stdErr.contains(err.toUtf8()), stdErr.constData());
        // An unattended run keeps the settings as they were.
        QVERIFY(!QFile::exists(m_dir->filePath("WaveLore.ini")));
    }

    // timeout(1) and session managers signal the process and then its group: the second
    // signal must not cut the close short. The batch is stopped, its partial file removed.
    void signalledTwiceWhileConverting()
    {
        // Ten minutes of 48 kHz stereo FLAC, long enough that the conversion is still running when
        // the signals arrive.
        const QString big = TestMedia::instance().make(
            "app-long.flac", {"-f", "lavfi", "-i", "sine=frequency=300:duration=600:sample_rate=48000", "-ac", "2"});
        QVERIFY2(!big.isEmpty(), qPrintable(TestMedia::instance().errorText()));
        // The copy gives the input a path unique to this test's temporary folder, which pgrep
        // searches for at the end.
        const QString input = m_media->filePath("long.flac");
        QVERIFY(QFile::copy(big, input));
        const QString outDir = m_media->filePath("out");
        QVERIFY(QDir().mkpath(outDir));

        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(m_media->path());
        p.start(m_program, {"-AUTOCONVERT", "-AUTOCLOSE", "-SILENT=2", "-OUTDIR=" + outDir, input});
        QVERIFY(p.waitForStarted(10000));
        // FFmpeg writes: the batch runs.
        QDeadlineTimer deadline(60000);
        const auto writing = [&] {
            for (const QFileInfo &fi : QDir(outDir).entryInfoList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot))
                if (fi.size() > 0)
                    return true;
            return false;
        };
        // Polls every 50 ms until some file in out has data, the 60 s deadline passes or the
        // program ends.
        while (!writing() && !deadline.hasExpired() && p.state() == QProcess::Running)
            QTest::qWait(50);
        QVERIFY2(writing(), "the conversion did not start");
        // SIGSTOP holds the process so SIGTERM and SIGINT are both pending when SIGCONT lets it
        // run again.
        const pid_t pid = pid_t(p.processId());
        ::kill(pid, SIGSTOP); // both arrive together
        ::kill(pid, SIGTERM);
        ::kill(pid, SIGINT);
        ::kill(pid, SIGCONT);
        QVERIFY(p.waitForFinished(30000));
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        // The stopped batch must end normally with status 130.
        QCOMPARE(p.exitCode(), 130);
        // At -SILENT=2 a stopped run may keep its partial file (under a name of its own),
        // but FFmpeg's temporary file is gone.
        const QStringList left = QDir(outDir).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
        // At most one file may remain, and none whose name begins with a dot.
        QVERIFY2(left.size() <= 1, qPrintable(left.join(", ")));
        for (const QString &name : left)
            QVERIFY2(!name.startsWith('.'), qPrintable(name));
        // No FFmpeg of the batch is left behind.
        QProcess pg;
        // pgrep -f matches full command lines, so any process still naming the input path would be
        // printed; an empty answer means none is left.
        pg.start("pgrep", {"-f", input});
        QVERIFY(pg.waitForFinished(10000));
        QCOMPARE(pg.readAllStandardOutput().trimmed(), QByteArray());
    }

    void helpHasOneLinePerSwitch()
    {
        QByteArray stdOut;
        QVERIFY(run({"--help"}, nullptr, &stdOut));
        // Each switch must start exactly one line of the help text; since "-SILENT" carries no
        // "=", any line starting with a -SILENT form counts for it.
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
