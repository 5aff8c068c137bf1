// The built program in a copy of the build folder, stopped with signals: the settings
// file must come out as the program writes it on a normal close, also when the request
// arrives twice.

#include "core/base/IniFile.h"
#include "core/platform/TerminationSignals.h"

#include "TestFiles.h"

#include <QtTest>

#include <csignal>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

// Starts the copied program with no arguments on an offscreen screen of known size, waits until it
// handles SIGTERM, SIGINT and SIGHUP, then signals it and checks the WaveLore.ini it writes.
// start() writes the screen description and polls /proc until the handlers are in place, because a
// signal sent earlier would meet the default action; stop() sends one signal and expects a normal
// exit with status 0. The tests cover a first settings file, a hand-written one brought into
// shape, two signals arriving together, and TTerminationSignals used directly in the test process,
// where a later repeat forces the exit in a forked child.
class TestShutdown : public QObject
{
    Q_OBJECT
private:
    // Recreated in init for each test; holds the program copy and the settings file it writes.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_program;

    QString ini() const { return m_dir->filePath("WaveLore.ini"); }


    // True once the program has its handler for sig in place (Linux: SigCgt in /proc).
    static bool catches(qint64 pid, int sig)
    {
        // False when the status file cannot be opened, as when the process is already gone.
        QFile status(QString("/proc/%1/status").arg(pid));
        if (!status.open(QIODevice::ReadOnly))
            return false;
        for (const QByteArray &line : status.readAll().split('\n'))
            if (line.startsWith("SigCgt:")) {
                bool ok = false;
                // SigCgt is a hexadecimal mask with bit sig-1 set for each caught signal; SIGTERM,
                // 15, is bit 14, value 0x4000.
                const qulonglong mask = line.mid(7).trimmed().toULongLong(&ok, 16);
                return ok && (mask & (1ull << (sig - 1)));
            }
        // A status without a SigCgt line counts as not catching.
        return false;
    }

    void start(QProcess &p)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // A screen large enough for the designed size, which first start centres on it.
        const QString screens = m_dir->filePath("screens.json");
        QFile json(screens);
        QVERIFY(json.open(QIODevice::WriteOnly));
        // One 1920x1080 screen at 96 dpi and device pixel ratio 1, the numbers the centring checks
        // in signalWritesSettings rely on.
        json.write(R"({"screens": [{"name": "s", "x": 0, "y": 0, "width": 1920, "height": 1080,
                                     "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
        json.close();
        // The offscreen plugin reads its screens from this file.
        env.insert("QT_QPA_PLATFORM", "offscreen:configfile=" + screens);
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(m_dir->path());
        // The program's stderr goes straight to the test's stderr, so its messages show up in the
        // test log.
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p.start(m_program, {});
        QVERIFY2(p.waitForStarted(10000), qPrintable(p.errorString()));
        QDeadlineTimer deadline(20000);
        // Polls every 20 ms for up to 20 s, stopping early if the program ends.
        while (!catches(p.processId(), SIGTERM) && !deadline.hasExpired() && p.state() == QProcess::Running)
            QTest::qWait(20);
        QVERIFY(catches(p.processId(), SIGTERM));
        QVERIFY(catches(p.processId(), SIGINT));
        QVERIFY(catches(p.processId(), SIGHUP));
    }

    static void stop(QProcess &p, int sig)
    {
        ::kill(pid_t(p.processId()), sig);
        // Normal exit with status 0 shows the signal was taken as a request to close, not the
        // default termination.
        QVERIFY(p.waitForFinished(20000));
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 0);
    }


private slots:
    void init()
    {
        const QString build = qEnvironmentVariable("WAVELORE_BUILD_DIR");
        QVERIFY2(QFileInfo(build + "/wavelore").isExecutable(), "the program must be built first");
        m_dir = std::make_unique<QTemporaryDir>();
        m_program = CopyProgramInstance(build, m_dir->path());
        QVERIFY(!m_program.isEmpty());
    }

    void signalWritesSettings_data()
    {
        QTest::addColumn<int>("sig");
        QTest::newRow("SIGTERM") << SIGTERM;
        QTest::newRow("SIGINT") << SIGINT;
        QTest::newRow("SIGHUP") << SIGHUP;
    }
    void signalWritesSettings()
    {
        QFETCH(int, sig);
        QProcess p;
        start(p);
        // Nothing is written before the close.
        QVERIFY(!QFile::exists(ini()));
        stop(p, sig);

        const QByteArray bytes = ReadBytes(ini());
        // The file must open with these bytes, the MAIN section and LanguageIni as its first key.
        QVERIFY(bytes.startsWith("\xEF\xBB\xBF[MAIN]\r\nLanguageIni="));
        // Every newline belongs to a CR LF pair.
        QCOMPARE(bytes.count('\n'), bytes.count("\r\n"));
        const TIniFile read(ini());
        QCOMPARE(read.sections(), QStringList({"MAIN", "PROGRESS"}));
        const QStringList keys = read.keys("MAIN");
        const QStringList head = {"LanguageIni", "Maximized", "Left", "Top", "Width", "Height", "RightPanelCollapsed",
                                  "cbOutputExists", "cbAfterConversion", "OutDirMode", "OutDir", "KeepFileDates",
                                  "OutputFilePrefix", "OutputFileSuffix", "GridLines", "RowIndicator", "GridFooter",
                                  "RowHeight", "AllowRowMoving", "AllowColumnMoving", "ListFontName", "ListFontSize",
                                  "FileAnalysis", "OpenFileAfterIconClick", "LastDir", "DragAcceptDirectories",
                                  "StylesDir", "StyleName", "fpOutputExpanded", "fpProfileExpanded", "fpAudioExpanded",
                                  "fpAdditionalExpanded", "fpFlacLpcExpanded", "fpFlacPredictionOrderExpanded",
                                  "fpFlacPartitionOrderExpanded", "SplitChapters", "AacExtractFormat",
                                  "OggVorbisOutputExt", "RecurseSubdirectories", "SettingsPanelWidth",
                                  "SimultaneousConversions", "NamePattern", "KeepTree", "KeepCover", "CopySameFormat",
                                  "TrashOriginals"};
        // MAIN starts with exactly these keys in this order, and the next comparison takes all
        // keys after them, so MAIN holds nothing else.
        QCOMPARE(keys.mid(0, head.size()), head);
        const QStringList columns = {"colNo", "colActive", "colIcon", "colFileName", "colDirectory", "colFullFileName",
                                     "colSize", "colDuration", "colAudio", "colAudioCodec", "colAudioCodecID",
                                     "colAudioProfile", "colAudioBitrate", "colAudioChannels", "colAudioSampling",
                                     "colAudioStreamSize", "colVideo", "colMenu", "colChapterCount", "colChapterNo",
                                     "colChapterTitle", "colChapterStart", "colChapterEnd", "colStatus"};
        QCOMPARE(keys.mid(head.size()), columns);
        QCOMPARE(read.readString("MAIN", "Width"), QString("1044"));
        QCOMPARE(read.readString("MAIN", "Height"), QString("734"));
        // Centred on the screen, give or take the window frame.
        QVERIFY(qAbs(2 * read.readInteger("MAIN", "Left", -1) + 1044 - 1920) <= 24);
        QVERIFY(qAbs(2 * read.readInteger("MAIN", "Top", -1) + 734 - 1080) <= 80);
        QCOMPARE(read.readString("MAIN", "SettingsPanelWidth"), QString("370"));
        QCOMPARE(read.readString("MAIN", "fpAdditionalExpanded"), QString("0"));
        QCOMPARE(read.readString("MAIN", "fpAudioExpanded"), QString("1"));
        QCOMPARE(read.readString("MAIN", "colFileName"), QString("3,220,1"));
        QCOMPARE(read.readString("MAIN", "colFullFileName"), QString("5,220,0"));
        QCOMPARE(read.keys("PROGRESS"), QStringList({"DontShowEncoderOutput", "CloseAfterConversion", "Left", "Top",
                                                     "Width", "Height", "AutoScrollMemoToBottom"}));
        QCOMPARE(read.readString("PROGRESS", "CloseAfterConversion"), QString("1"));
        QCOMPARE(read.readString("PROGRESS", "AutoScrollMemoToBottom"), QString("1"));
    }

    void preparedFileSurvivesNormalised()
    {
        QFile f(ini());
        QVERIFY(f.open(QIODevice::WriteOnly));
        // LF line ends, a comment line, spaces around '=', values out of range or in other
        // letters, a column entry with two numbers, keys the program does not know and a section
        // of its own.
        f.write("; hand-written\n[Extra Section]\nAnswer = 42\n\n[MAIN]\nMyOwnKey=hello world\nRowHeight=5\n"
                "ListFontSize=48\nLeft=-5000\nTop=99999\nWidth=-20\nOutDirMode=mymusic\nFileAnalysis=quick\n"
                "AacExtractFormat=M K A\nOggVorbisOutputExt=oga\nOutputFilePrefix=[<TIMESTAMP> - ]\n"
                "colNo= 1 , 60 , 1\ncolActive=0,34,1\ncolSize=1,70\nEscExit=1\nffmpeg=/nonexistent/ffmpeg\nStyleName=Windows\n"
                "GridLines=garbage\n[PROGRESS]\nCloseAfterConversion=0\n");
        f.close();
        QProcess p;
        start(p);
        stop(p, SIGTERM);

        const QByteArray bytes = ReadBytes(ini());
        // The user's section comes first, rewritten with CR LF and no spaces around '='.
        QVERIFY(bytes.startsWith("\xEF\xBB\xBF[Extra Section]\r\nAnswer=42\r\n"));
        QVERIFY(!bytes.contains("hand-written"));
        const TIniFile read(ini());
        QCOMPARE(read.sections(), QStringList({"Extra Section", "MAIN", "PROGRESS"}));
        QCOMPARE(read.readString("MAIN", "MyOwnKey"), QString("hello world"));
        QCOMPARE(read.keys("MAIN").first(), QString("MyOwnKey")); // keys keep their first place
        // Out-of-range numbers come back as the values checked here: RowHeight 5 as 12,
        // ListFontSize 48 as 20, Left and Top as 0, Width -20 as 650.
        QCOMPARE(read.readString("MAIN", "RowHeight"), QString("12"));
        QCOMPARE(read.readString("MAIN", "ListFontSize"), QString("20"));
        QCOMPARE(read.readString("MAIN", "Left"), QString("0"));
        QCOMPARE(read.readString("MAIN", "Top"), QString("0"));
        QCOMPARE(read.readString("MAIN", "Width"), QString("650"));
        // Known words come back in their own spelling: mymusic as MYMUSIC, quick as Quick, "M K A"
        // as mka.
        QCOMPARE(read.readString("MAIN", "OutDirMode"), QString("MYMUSIC"));
        QCOMPARE(read.readString("MAIN", "FileAnalysis"), QString("Quick"));
        QCOMPARE(read.readString("MAIN", "AacExtractFormat"), QString("mka"));
        QCOMPARE(read.readString("MAIN", "OggVorbisOutputExt"), QString("oga"));
        QCOMPARE(read.readString("MAIN", "OutputFilePrefix"), QString("[<TIMESTAMP> - ]"));
        // Spaces inside a column entry are dropped.
        QCOMPARE(read.readString("MAIN", "colNo"), QString("1,60,1"));
        QCOMPARE(read.readString("MAIN", "colActive"), QString("0,34,1"));
        // Malformed: the designed layout, widened where the 20-point caption needs more room.
        const QStringList size = read.readString("MAIN", "colSize").split(QLatin1Char(','));
        QCOMPARE(size.size(), 3);
        QCOMPARE(size.at(0), QString("6"));
        QVERIFY(size.at(1).toInt() > 70);
        QCOMPARE(size.at(2), QString("1"));
        // A value that is no number comes back as 1.
        QCOMPARE(read.readString("MAIN", "GridLines"), QString("1"));
        // Read-only keys stay as the user wrote them.
        QCOMPARE(read.readString("MAIN", "EscExit"), QString("1"));
        QCOMPARE(read.readString("MAIN", "ffmpeg"), QString("/nonexistent/ffmpeg"));
        QCOMPARE(read.readString("PROGRESS", "CloseAfterConversion"), QString("0"));
    }

    void signalTwiceClosesNormally_data()
    {
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("second");
        QTest::newRow("SIGTERM, then SIGINT") << SIGTERM << SIGINT;
        QTest::newRow("SIGHUP, then SIGTERM") << SIGHUP << SIGTERM;
    }
    void signalTwiceClosesNormally()
    {
        QFETCH(int, first);
        QFETCH(int, second);
        QProcess p;
        start(p);
        // Both arrive together, as from timeout(1) or a session manager that signals the
        // process and then its group: one close, the normal way.
        const pid_t pid = pid_t(p.processId());
        ::kill(pid, SIGSTOP);
        ::kill(pid, first);
        ::kill(pid, second);
        ::kill(pid, SIGCONT);
        // However the two signals are paired, the program closes once, normally, with status 0.
        QVERIFY(p.waitForFinished(20000));
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 0);
        const TIniFile read(ini());
        QCOMPARE(read.sections(), QStringList({"MAIN", "PROGRESS"}));
        // The settings are the ones a single close writes.
        QCOMPARE(read.readString("MAIN", "Width"), QString("1044"));
    }

    // The handler itself: repeats within the time the close may take are one request;
    // a signal after that time ends the process at once (in a child, which inherits the
    // handler and the time of the first signal).
    void laterSignalForcesTheExit()
    {
        // The time the close may take; repeats inside it count as one request.
        constexpr int allowedMs = 1500;
        TTerminationSignals handler(nullptr, allowedMs);
        QVERIFY(handler.install());
        // The spy counts emitted requests; the signal carries the number of the signal that caused
        // it.
        QSignalSpy requests(&handler, &TTerminationSignals::terminationRequested);
        QElapsedTimer sinceFirst;
        // Started just before the first raise, so it trails the handler's own record of the first
        // signal.
        sinceFirst.start();
        ::raise(SIGTERM);
        ::raise(SIGHUP);
        ::raise(SIGTERM);
        // The wait lets the emission reach the spy: three signals, one request, carrying the first
        // signal, SIGTERM.
        QTest::qWait(100);
        QCOMPARE(requests.count(), 1);
        QCOMPARE(requests.at(0).at(0).toInt(), int(SIGTERM));

        // Forks a child that sleeps, raises SIGINT and reaches _exit(0) only if the handler took
        // it as a repeat; the parent returns the child's exit status.
        const auto childExit = [](int sleepMs) {
            const pid_t child = ::fork();
            if (child == 0) {
                ::usleep(useconds_t(sleepMs) * 1000);
                ::raise(SIGINT);
                ::_exit(0); // still alive: the signal was taken as a repeat
            }
            int status = 0;
            ::waitpid(child, &status, 0);
            // -1 when the child was killed by a signal instead of exiting.
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        };
        // Guards that the first child still raises well inside the window, with 500 ms to spare.
        QVERIFY(sinceFirst.elapsed() < allowedMs - 500);
        QCOMPARE(childExit(0), 0);
        // 300 ms past the window the child ends at once with status 128 + SIGINT, 130.
        QCOMPARE(childExit(allowedMs + 300), 128 + SIGINT);
        QTest::qWait(50);
        // The children's signals do not reach the parent, so it still counts one request.
        QCOMPARE(requests.count(), 1);
    }
};

QTEST_GUILESS_MAIN(TestShutdown)
#include "tst_app_shutdown.moc"
