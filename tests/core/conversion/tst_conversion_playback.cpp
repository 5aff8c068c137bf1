// FFplay's parameters, the start-from percentages, the preview script's place, the
// command-line window's text, and a real FFplay started, replaced and stopped (no
// window and no sound: SDL's dummy drivers and -nodisp).

#include "core/conversion/CmdLineText.h"
#include "core/conversion/Playback.h"
#include "core/conversion/PlaybackProcess.h"
#include "core/encoding/OutputFormats.h"
#include "TestMedia.h"

#include <QtTest>

#include <unistd.h>

// Tests the playback and command-line helpers: FFplay's time text, its parameters built both as
// display text and as an argument list, start-from percentages, where the preview script may be
// placed, and the command-line window's cleaned text. The last part drives a real FFplay through
// TPlaybackProcess. initTestCase must run first. It sets SDL's dummy drivers so the FFplay started
// later opens no window or sound device, looks ffplay up on PATH, and makes the 30 s sine in
// m_long that the process tests play. The two tests that need a real FFplay skip when it is not
// found; the others call the functions directly.
class TestPlayback : public QObject
{
    Q_OBJECT
private:
    // Empty when ffplay is not on PATH; secondStartStopsTheFirst and vanishedFileShowsInTheOutput
    // then skip.
    QString m_ffplay;
    // Thirty seconds of stereo sine, long enough that playback is still running after the 300 ms
    // wait below.
    QString m_long;

    // Fills only the input, start and duration; every other field keeps its default.
    static TEncodingParams ep(const QString &in, int startMs, int durationMs)
    {
        TEncodingParams p;
        p.fIn = in;
        p.StartOffsetMs = startMs;
        p.DurationMs = durationMs;
        return p;
    }
    // Polls every 20 ms, and qWait runs the event loop meanwhile so the spies receive their
    // signals; the last call to f lets a condition that turned true at the deadline still count.
    static bool waitUntil(const std::function<bool()> &f, int ms = 10000)
    {
        QDeadlineTimer deadline(ms);
        while (!f() && !deadline.hasExpired())
            QTest::qWait(20);
        return f();
    }

private slots:
    void initTestCase()
    {
        // Set in this process before any FFplay starts, so the child processes inherit the dummy
        // drivers.
        qputenv("SDL_AUDIODRIVER", "dummy");
        qputenv("SDL_VIDEODRIVER", "dummy");
        m_ffplay = QStandardPaths::findExecutable("ffplay");
        TestMedia &m = TestMedia::instance();
        QVERIFY2(!m.ffmpeg().isEmpty(), qPrintable(m.errorText()));
        m_long = m.make("play-30s.wav", {"-f", "lavfi", "-i", "sine=frequency=440:duration=30", "-ac", "2"});
        QVERIFY2(!m_long.isEmpty(), qPrintable(m.errorText()));
    }

    void timeText_data()
    {
        QTest::addColumn<qint64>("ms");
        QTest::addColumn<QString>("text");
        // Seconds padded to four digits, then three digits of milliseconds: 65000 ms gives
        // 0065.000.
        QTest::newRow("65 s") << qint64(65000) << "0065.000";
        QTest::newRow("7 ms") << qint64(7) << "0000.007";
        // Longer times are not cut to four digits: 12345678 ms is 12345 s and 678 ms.
        QTest::newRow("over four digits") << qint64(12345678) << "12345.678";
        QTest::newRow("zero") << qint64(0) << "0000.000";
    }
    void timeText()
    {
        QFETCH(qint64, ms);
        QTEST(FFplayTimeText(ms), "text");
    }

    void params_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("duration");
        QTest::addColumn<int>("volume");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("args");
        const QString in = "/m/My Song.mkv";
        const QString title = "Wavelore - My Song.mkv - Press Q to exit!";
        // Every command text ends with subtitles off and the window title.
        const QString tail = " -sn -window_title \"" + title + "\"";
        // With no start and no length the text keeps two blanks where -ss and -t would stand,
        // while the argument list holds only real tokens.
        QTest::newRow("plain: two blanks before -sn")
            << 0 << 0 << 100 << " -i \"" + in + "\"  -sn -window_title \"" + title + "\""
            << QStringList{"-i", in, "-sn", "-window_title", title};
        // A duration of -1 adds no -t; 60000 ms is 30% of 200 s.
        QTest::newRow("start from 30% of 200 s")
            << 60000 << -1 << 100 << " -i \"" + in + "\" -ss 0060.000 " + tail
            << QStringList{"-i", in, "-ss", "0060.000", "-sn", "-window_title", title};
        QTest::newRow("range and volume 150")
            << 90500 << 29500 << 150 << " -i \"" + in + "\" -ss 0090.500  -t 0029.500 -af volume=1.50 " + tail
            << QStringList{"-i", in, "-ss", "0090.500", "-t", "0029.500", "-af", "volume=1.50", "-sn",
                           "-window_title", title};
        // A start of -1 adds no -ss, and a volume of 5 percent becomes the factor 0.05.
        QTest::newRow("volume 5, end only")
            << -1 << 10000 << 5 << " -i \"" + in + "\"  -t 0010.000 -af volume=0.05 " + tail
            << QStringList{"-i", in, "-t", "0010.000", "-af", "volume=0.05", "-sn", "-window_title", title};
    }
    void params()
    {
        QFETCH(int, start);
        QFETCH(int, duration);
        QFETCH(int, volume);
        const TFFplayCommand c = GetFFplayParamsStr(ep("/m/My Song.mkv", start, duration), volume);
        QTEST(c.Text, "text");
        QTEST(c.Args, "args");
    }

    void relativeInputBecomesAbsolute()
    {
        const TFFplayCommand c = GetFFplayParamsStr(ep("-odd name.wav", 0, 0), 100);
        // The argument list gets the absolute path, which begins with a slash, so a name starting
        // with "-" is not read as an option; the text shows the name as it was given.
        QCOMPARE(c.Args.at(1), QDir::current().absoluteFilePath("-odd name.wav"));
        QVERIFY(c.Text.startsWith(" -i \"-odd name.wav\""));
    }

    void startOffset_data()
    {
        QTest::addColumn<int>("percent");
        QTest::addColumn<qint64>("durationMs");
        QTest::addColumn<int>("offset");
        // 30% of 200000 ms is 60000 ms.
        QTest::newRow("30% of 200 s") << 30 << qint64(200000) << 60000;
        QTest::newRow("unknown duration") << 50 << qint64(0) << 0;
        QTest::newRow("0%") << 0 << qint64(200000) << 0;
        // The offset is rounded to a whole second, halves to even: 25% of 10 s is 2.5 s and gives
        // 2 s, and 15% is 1.5 s and also gives 2 s.
        QTest::newRow("half rounds to even down") << 25 << qint64(10000) << 2000;
        QTest::newRow("half rounds to even up") << 15 << qint64(10000) << 2000;
        // 10% of 12345 ms is 1234.5 ms, and the nearest second is 1000 ms.
        QTest::newRow("nearest second") << 10 << qint64(12345) << 1000;
        // Percentages outside 0 to 100 start playback at the beginning.
        QTest::newRow("below 0 counts as 0") << -10 << qint64(200000) << 0;
        QTest::newRow("above 100 counts as 0") << 150 << qint64(200000) << 0;
        // Even 100% is rounded: 61.4 s gives 61000 ms, not the full length.
        QTest::newRow("100%") << 100 << qint64(61400) << 61000;
    }
    void startOffset()
    {
        QFETCH(int, percent);
        QFETCH(qint64, durationMs);
        QTEST(PreviewStartOffsetMs(percent, durationMs), "offset");
    }

    void scriptNameInPrivateRuntimeFolder()
    {
        QTemporaryDir runtime; // created 0700
        QVERIFY(runtime.isValid());
        // The runtime folder is private, so the script is placed directly in it.
        const QString f = PreviewScriptFileName(runtime.path(), "/nonexistent");
        QCOMPARE(QFileInfo(f).path(), QDir::cleanPath(runtime.path()));
        QCOMPARE(QFileInfo(f).completeBaseName(), QString("wavelore_converter_preview"));
    }
    void scriptNameNeverInSharedFolder()
    {
        QTemporaryDir shared;
        QVERIFY(QFile::setPermissions(shared.path(), QFile::permissions(shared.path()) | QFile::ReadOther
                                                         | QFile::WriteOther | QFile::ExeOther));
        // The runtime folder is open to others: the script goes to a folder of our own.
        const QString f = PreviewScriptFileName(shared.path(), shared.path());
        QVERIFY(!f.isEmpty());
        const QFileInfo folder(QFileInfo(f).path());
        QVERIFY(folder.path() == QDir::cleanPath(shared.path()));
        QVERIFY(folder.fileName().startsWith("wavelore-"));
        // The folder it creates must give others no read or write and the group no read, and must
        // belong to this user.
        QCOMPARE(int(folder.permissions() & (QFile::ReadOther | QFile::WriteOther | QFile::ReadGroup)), 0);
        QCOMPARE(folder.ownerId(), uint(::getuid()));
    }
    void scriptNameRefusesPlantedFolder()
    {
        QTemporaryDir shared;
        // A folder already sitting under the name this user's folder would get, writable by
        // others, makes the function return an empty name.
        const QString planted = shared.filePath(QString("wavelore-%1").arg(::getuid()));
        QVERIFY(QDir().mkdir(planted));
        QVERIFY(QFile::setPermissions(planted, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                                   | QFile::WriteOther | QFile::ExeOther | QFile::ReadOther));
        QCOMPARE(PreviewScriptFileName("/nonexistent", shared.path()), QString());
        // A link in its place is refused as well.
        QVERIFY(QDir(planted).removeRecursively());
        QTemporaryDir elsewhere;
        // A symbolic link under that name gives an empty name too.
        QVERIFY(QFile::link(elsewhere.path(), planted));
        QCOMPARE(PreviewScriptFileName("/nonexistent", shared.path()), QString());
    }

    void cleanParams_data()
    {
        QTest::addColumn<QString>("in");
        QTest::addColumn<QString>("out");
        // Each run of three blanks becomes one: four blanks leave two, three leave one.
        QTest::newRow("four blanks give two") << "-y    -i" << "-y  -i";
        QTest::newRow("three give one") << "a   b" << "a b";
        // The quoted output placeholder is removed, and a line break goes in before the first -vn.
        QTest::newRow("quoted output removed first")
            << "-y  -i \"x.wav\" -vn -sn -c:a flac \"<output_file>\"" << "-y  -i \"x.wav\" \n-vn -sn -c:a flac";
        // The quoted placeholder is removed before the bare one, which leaves the two blanks
        // shown.
        QTest::newRow("then a bare one")
            << "<output_file> -vn \"<output_file>\" -x" << "\n-vn  -x";
        QTest::newRow("only the first -vn breaks") << "-vn -vn" << "\n-vn -vn";
        // The match on -vn is case-sensitive.
        QTest::newRow("-VN is not -vn") << "-VN x" << "-VN x";
    }
    void cleanParams()
    {
        QFETCH(QString, in);
        QTEST(CleanCmdLineParams(in), "out");
    }

    void cmdLineWithoutRow()
    {
        TAppParams app;
        app.ffmpeg = "/opt/ff/ffmpeg";
        EncoderSettings s;
        s.OutputFormat = ofFLAC;
        OutputSettings out;
        // An empty input name shows the <input_file> placeholder. The output name appears in
        // OutputName, never in Params.
        const TCmdLineText t = BuildCmdLineText(QString(), TVideoFileInfo(), s, out, app);
        QCOMPARE(t.FFmpeg, QString("/opt/ff/ffmpeg"));
        QVERIFY(t.Params.startsWith("-y  -i \"<input_file>\" \n-vn"));
        QVERIFY(!t.Params.contains("<output_file>"));
        QVERIFY(t.Params.contains("flac"));
        QCOMPARE(t.OutputName.toLower(), QString("output_file.flac"));
    }
    // Normalising shows the measuring command first and the gain in the conversion's
    // filters, both from the same settings (time range, volume, channels).
    void cmdLineShowsBothPasses_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("format");
        QTest::addColumn<bool>("twoPasses");
        QTest::newRow("off") << int(lmOff) << int(ofMP3) << false;
        QTest::newRow("track mp3") << int(lmTrack) << int(ofMP3) << true;
        QTest::newRow("album flac") << int(lmAlbum) << int(ofFLAC) << true;
        // Extraction gets no measuring pass even with loudness turned on.
        QTest::newRow("extraction cannot") << int(lmTrack) << int(ofExtract) << false;
    }
    void cmdLineShowsBothPasses()
    {
        QFETCH(int, mode);
        QFETCH(int, format);
        QFETCH(bool, twoPasses);
        TAppParams app;
        app.ffmpeg = "/opt/ff/ffmpeg";
        EncoderSettings s;
        s.OutputFormat = format;
        s.Audio.Volume = 150;
        // Starting at 5 s lets the test check that the measuring line carries the same -ss.
        s.Additional.TimeStart = true;
        s.Additional.TimeStartS = 5;
        s.Loudness.LoudnessMode = TLoudnessMode(mode);
        OutputSettings out;
        const TCmdLineText t = BuildCmdLineText("/m/a b.wav", TVideoFileInfo(), s, out, app);
        QCOMPARE(!t.MeasureLine.isEmpty(), twoPasses);
        QCOMPARE(t.Params.contains("<gain>"), twoPasses);
        if (!twoPasses)
            return;
        QVERIFY2(t.MeasureLine.startsWith("/opt/ff/ffmpeg "), qPrintable(t.MeasureLine));
        QVERIFY2(t.MeasureLine.contains("-ss 5.000 -i \"/m/a b.wav\""), qPrintable(t.MeasureLine));
        QVERIFY2(t.MeasureLine.contains("-af volume=1.50"), qPrintable(t.MeasureLine));
        QVERIFY2(t.MeasureLine.endsWith("-f f32le -"), qPrintable(t.MeasureLine));
        // The gain comes after the user's volume, as it was measured with it.
        QVERIFY2(t.Params.contains("volume=1.50,volume=<gain>dB"), qPrintable(t.Params));
    }
    void cmdLineNameTakesPrefix()
    {
        TAppParams app;
        EncoderSettings s;
        s.OutputFormat = ofMP3;
        OutputSettings out;
        out.OutputFilePrefix = "[x] ";
        const TCmdLineText t = BuildCmdLineText("/m/a.wav", TVideoFileInfo(), s, out, app);
        QVERIFY(t.Params.contains("-i \"/m/a.wav\""));
        QCOMPARE(t.OutputName.toLower(), QString("[x] output_file.mp3"));
    }

    void missingFFplay()
    {
        TPlaybackProcess p;
        QSignalSpy started(&p, &TPlaybackProcess::started);
        // A missing executable fails start at once: missingTool is set and started is never
        // emitted.
        QVERIFY(!p.start("/nonexistent/ffplay", {"-i", m_long}));
        QVERIFY(p.missingTool());
        QVERIFY(!p.isPlaying());
        QCOMPARE(started.count(), 0);
    }

    void secondStartStopsTheFirst()
    {
        if (m_ffplay.isEmpty())
            QSKIP("ffplay is not installed");
        TPlaybackProcess p;
        QSignalSpy finished(&p, &TPlaybackProcess::finished);
        const QStringList args = QStringList{"-nodisp", "-loglevel", "error"}
                                 + GetFFplayParamsStr(ep(m_long, 0, 0), 100).Args;
        QVERIFY2(p.start(m_ffplay, args), qPrintable(p.errorText()));
        QVERIFY(p.isPlaying());
        // Waits until the first FFplay is surely running before it is replaced.
        QTest::qWait(300);
        QVERIFY(p.isPlaying()); // 30 s of sound: still going
        // Starting again stops the first process, so exactly one finished arrives, flagged as
        // stopped by us, while the second keeps playing.
        QVERIFY2(p.start(m_ffplay, args), qPrintable(p.errorText()));
        QVERIFY(p.isPlaying());
        QVERIFY(waitUntil([&] { return finished.count() >= 1; }));
        QCOMPARE(finished.count(), 1);
        // The signal's second argument tells whether the stop came from us.
        QCOMPARE(finished.first().at(1).toBool(), true); // stopped by us
        p.stop();
        QVERIFY(!p.isPlaying());
        // Stopping the second process emits the second finished.
        QVERIFY(waitUntil([&] { return finished.count() >= 2; }));
    }

    void vanishedFileShowsInTheOutput()
    {
        if (m_ffplay.isEmpty())
            QSKIP("ffplay is not installed");
        TPlaybackProcess p;
        QSignalSpy finished(&p, &TPlaybackProcess::finished);
        // With -autoexit FFplay ends on its own; it cannot open the file, so finished reports a
        // stop not made by us, and its output names the file.
        QVERIFY(p.start(m_ffplay, {"-nodisp", "-autoexit", "-i", "/nonexistent/gone.wav"}));
        QVERIFY(waitUntil([&] { return finished.count() == 1; }));
        QCOMPARE(finished.first().at(1).toBool(), false);
        QVERIFY(PlaybackFailureText(p.lines()).contains("gone.wav"));
    }

    void failureText_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("text");
        // FFplay never reached an "Input #" line, so its error line is the text, not the version
        // banner and not the empty last line.
        QTest::newRow("not opened") << QStringList{"ffplay version 5", "  built with gcc", "/x/gone.wav: No such file", ""}
                                    << "/x/gone.wav: No such file";
        // Once an input was opened, nothing is reported as a failure.
        QTest::newRow("played") << QStringList{"ffplay version 5", "Input #0, wav, from 'a.wav':", "  12.00 M-A: 0.000"}
                                << "";
        QTest::newRow("nothing") << QStringList() << "";
    }
    void failureText()
    {
        QFETCH(QStringList, lines);
        QTEST(PlaybackFailureText(lines), "text");
    }
};

QTEST_GUILESS_MAIN(TestPlayback)
#include "tst_conversion_playback.moc"
