// The output check on what the real encoders write: every output format, short and
// long, mono and stereo, passes and is measured at its true length; cut, foreign, empty
// and picture-only files are refused. Tags and covers that do not fit on the output
// volume, or a file damaged before its ReplayGain tags, end as an error with no output
// and the original where it was.

#include "TestMedia.h"
#include "core/conversion/ConversionEngine.h"
#include "core/conversion/EncoderSetup.h"
#include "core/conversion/OutputCheck.h"
#include "core/encoding/OutputFormats.h"
#include "core/tags/CoverArt.h"
#include "core/tags/TagWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <optional>

#include <unistd.h>

// In replaygain_write.cpp: true when track tags went into file.
bool WriteSomeReplayGain(const QString &file);

namespace {

// Writes target with "ffmpeg -y <args> target"; empty with the tool's complaint on failure.
QString ffmpegMake(const QStringList &args, const QString &target)
{
    QProcess p;
    p.start(TestMedia::instance().ffmpeg(),
            QStringList{"-y", "-hide_banner", "-loglevel", "error"} + args + QStringList{target});
    if (!p.waitForFinished(60000) || p.exitCode() != 0) {
        qWarning("%s", p.readAllStandardError().constData());
        return {};
    }
    return target;
}

// A sine at 48 kHz, as Debian's sound samples are recorded.
QString makeSine(const QString &target, int ms, int channels)
{
    const QString sine = QStringLiteral("sine=frequency=440:sample_rate=48000:duration=%1").arg(ms / 1000.0);
    return ffmpegMake({"-f", "lavfi", "-i", sine, "-ac", QString::number(channels)}, target);
}

// Noise no codec shrinks: a PNG of about 865 KB, the size of the reported cover.
QString makeBigCover(const QString &target)
{
    return ffmpegMake({"-f", "lavfi", "-i", "nullsrc=s=770x770", "-vf",
                       "geq=r='random(1)*255':g='random(2)*255':b='random(3)*255',format=rgb24", "-frames:v", "1"},
                      target);
}

QByteArray readAll(const QString &file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A tmpfs of the given size mounted on a folder for one test; unmounted on leaving.
class SmallVolume
{
public:
    SmallVolume(const QString &folder, const QString &size) : m_folder(folder)
    {
        if (::geteuid() != 0) {
            m_why = QStringLiteral("a full volume needs root to mount a small tmpfs");
            return;
        }
        QProcess p;
        p.start(QStringLiteral("mount"), {"-t", "tmpfs", "-o", "size=" + size, "tmpfs", folder});
        m_mounted = p.waitForFinished(30000) && p.exitCode() == 0;
        if (!m_mounted)
            m_why = QStringLiteral("mount -t tmpfs failed: ") + QString::fromLocal8Bit(p.readAllStandardError());
    }
    ~SmallVolume()
    {
        if (!m_mounted)
            return;
        QProcess p;
        p.start(QStringLiteral("umount"), {m_folder});
        p.waitForFinished(30000);
    }
    bool mounted() const { return m_mounted; }
    QString why() const { return m_why; }
    // Takes every free page with a file of its own: writes until the volume refuses.
    void fill() const
    {
        QFile f(QDir(m_folder).filePath(QStringLiteral("filler")));
        if (!f.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            return;
        const QByteArray chunk(64 * 1024, 'f');
        while (f.write(chunk) > 0) {
        }
    }

private:
    QString m_folder;
    QString m_why;
    bool m_mounted = false;
};

} // namespace

class TestConversionOutputCheck : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void everyFormatPasses_data();
    void everyFormatPasses();
    void brokenFilesRefused_data();
    void brokenFilesRefused();
    void tagsThatDoNotFitLeaveFileAsItWas_data();
    void tagsThatDoNotFitLeaveFileAsItWas();
    void coverOnFullVolumeIsAnError_data();
    void coverOnFullVolumeIsAnError();
    void heldForReplayGainAndHurt_data();
    void heldForReplayGainAndHurt();

private:
    TConversionSettings settings(int format, const QString &outDir) const;
    TBatchResult run(TConversionEngine &engine, const TConversionSettings &s, const QString &input);

    QTemporaryDir m_dir;
    QString m_cover;
};

void TestConversionOutputCheck::initTestCase()
{
    QVERIFY2(!TestMedia::instance().ffmpeg().isEmpty(), qPrintable(TestMedia::instance().errorText()));
    QVERIFY(m_dir.isValid());
    m_cover = makeBigCover(m_dir.filePath("big cover.png"));
    QVERIFY(!m_cover.isEmpty());
    QVERIFY2(QFileInfo(m_cover).size() > 800000 && QFileInfo(m_cover).size() < MaxCoverBytes,
             qPrintable(QString::number(QFileInfo(m_cover).size())));
    // The trash of originals goes to a folder of ours, not the user's.
    qputenv("XDG_DATA_HOME", m_dir.filePath("data").toUtf8());
}

TConversionSettings TestConversionOutputCheck::settings(int format, const QString &outDir) const
{
    TConversionSettings s;
    DefaultEncoderSettings(s.Encoder, TestMedia::instance().ffmpeg());
    s.Encoder.OutputFormat = format;
    s.Tools.FFmpeg = TestMedia::instance().ffmpeg();
    s.Tools.MediaInfoDll = TestMedia::instance().mediaInfoLib();
    s.Output.OutDirMode = 4;
    s.Output.OutDir = outDir;
    s.MaxJobs = 1;
    return s;
}

TBatchResult TestConversionOutputCheck::run(TConversionEngine &engine, const TConversionSettings &s,
                                             const QString &input)
{
    QSignalSpy finished(&engine, &TConversionEngine::finished);
    if (!engine.start(s, {EntryForFile(input)}))
        return {};
    if (!finished.wait(120000))
        qWarning("the batch did not finish");
    return engine.result();
}

void TestConversionOutputCheck::everyFormatPasses_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("ms");
    QTest::addColumn<int>("channels");
    const int formats[] = {ofMP3,     ofOggVorbis, ofM4A_AAC, ofADTS_AAC,  ofWMA,     ofOpus, ofMKA_Opus, ofCAF_Opus,
                           ofAC3,     ofEAC3,      ofFLAC,    ofM4A_ALAC, ofWavPack, ofWAV,  ofAIFF};
    for (int f : formats)
        for (int ms : {300, 1480, 3000})
            for (int channels : {1, 2})
                QTest::addRow("%s, %d ms, %d ch", OutputFormatInfo(f).FormatName, ms, channels) << f << ms << channels;
}

// FFmpeg's last WavPack block ends past the audio (time=2.00 for 1.48 s), and formats
// without a length in their headers must be counted: each is measured at what it holds.
void TestConversionOutputCheck::everyFormatPasses()
{
    QFETCH(int, format);
    QFETCH(int, ms);
    QFETCH(int, channels);
    QTemporaryDir dir;
    const QString input = makeSine(dir.filePath("Front_Left.wav"), ms, channels);
    QVERIFY(!input.isEmpty());

    TConversionEngine engine;
    const TBatchResult r = run(engine, settings(format, dir.filePath("out")), input);
    QVERIFY(r.ReachedEnd);
    QVERIFY2(engine.job(0).StatusWord == QLatin1String("Done"),
             qPrintable(engine.job(0).StatusWord + QLatin1Char('\n') + engine.errorLog().text()));
    const QString output = engine.job(0).Output;
    QVERIFY(QFileInfo(output).isFile());

    const TMeasuredOutput m = MeasureOutput(output);
    QVERIFY2(m.Read && m.AudioStreams == 1, qPrintable(m.Error));
    // Encoders add at most a few frames of priming and padding.
    QVERIFY2(qAbs(m.DurationMs - ms) <= 60, qPrintable(QString::number(m.DurationMs)));
    QVERIFY(!AudioCutShort(m));
    const TOutputVerdict v = CheckOutput(output, ms, TFFmpegReport());
    QVERIFY2(v.ok(), qPrintable(QStringLiteral("fault %1, %2 ms").arg(int(v.Fault)).arg(v.ActualMs)));
}

void TestConversionOutputCheck::brokenFilesRefused_data()
{
    QTest::addColumn<QString>("make");     // how the file is made, see below
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QStringList>("codec"); // ffmpeg's options for the whole file
    QTest::addColumn<int>("expectedMs");    // -1: the length asked for is not known
    QTest::addColumn<int>("fault");

    const int length = int(TOutputFault::Length);
    const int noAudio = int(TOutputFault::NoAudio);
    const QStringList mp3{"-c:a", "libmp3lame", "-b:a", "128k"};
    QTest::newRow("mp3 cut in half") << "half" << "a.mp3" << mp3 << 3000 << length;
    QTest::newRow("flac cut in half") << "half" << "a.flac" << QStringList{"-c:a", "flac"} << 3000 << length;
    QTest::newRow("wav cut in half") << "half" << "a.wav" << QStringList{"-c:a", "pcm_s16le"} << 3000 << length;
    QTest::newRow("wavpack cut in half") << "half" << "a.wv" << QStringList{"-c:a", "wavpack"} << 3000 << length;
    QTest::newRow("opus cut in half") << "half" << "a.opus" << QStringList{"-c:a", "libopus"} << 3000 << length;
    QTest::newRow("m4a cut in half") << "half" << "a.m4a" << QStringList{"-c:a", "aac"} << 3000 << noAudio;
    // The length asked for is unknown: only the file's own headers tell the end is missing.
    QTest::newRow("mp3, last frames cut") << "tail" << "a.mp3" << mp3 << -1 << length;
    QTest::newRow("wavpack, last block cut") << "tail" << "a.wv" << QStringList{"-c:a", "wavpack"} << -1 << length;
    QTest::newRow("mka, last blocks cut") << "tail" << "a.mka" << QStringList{"-c:a", "libopus"} << -1 << length;
    // Six frames of 0.1 s: the MP3 probe scores them no higher than H.263 does, so a
    // player that is not told the format cannot open the file.
    QTest::newRow("mp3 too short to be recognised") << "short" << "a.mp3" << mp3 << 100 << noAudio;
    QTest::newRow("text named .mp3") << "text" << "a.mp3" << QStringList() << 3000 << noAudio;
    QTest::newRow("empty .mp3") << "empty" << "a.mp3" << QStringList() << 3000 << int(TOutputFault::Empty);
    QTest::newRow("a picture, no audio") << "picture" << "a.mka" << QStringList() << 3000 << noAudio;
    QTest::newRow("nothing there") << "none" << "a.mp3" << QStringList() << 3000 << int(TOutputFault::Missing);
}

void TestConversionOutputCheck::brokenFilesRefused()
{
    QFETCH(QString, make);
    QFETCH(QString, fileName);
    QFETCH(QStringList, codec);
    QFETCH(int, expectedMs);
    QFETCH(int, fault);
    QTemporaryDir dir;
    const QString file = dir.filePath(fileName);
    if (make == QLatin1String("half") || make == QLatin1String("tail")) {
        const QStringList sine{"-f", "lavfi", "-i", "sine=frequency=440:sample_rate=48000:duration=3", "-ac", "2"};
        const QString whole = ffmpegMake(sine + codec, dir.filePath("whole." + QFileInfo(fileName).suffix()));
        QVERIFY(!whole.isEmpty());
        QVERIFY(CheckOutput(whole, 3000, TFFmpegReport()).ok());
        const QByteArray bytes = readAll(whole);
        // About 35 ms of a 128 kb/s stream, or half of it.
        const qsizetype keep = make == QLatin1String("half") ? bytes.size() / 2 : bytes.size() - 700;
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly) && out.write(bytes.left(keep)) == keep);
    } else if (make == QLatin1String("short")) {
        // The 155th of 256 chapters of 0.1 s.
        const QStringList chapter{"-f", "lavfi", "-i", "sine=frequency=440:duration=25.6", "-ss", "15.4", "-t", "0.1",
                                  "-ac", "2"};
        QVERIFY(!ffmpegMake(chapter + codec, file).isEmpty());
        if (TestMedia::instance().probe(file).contains(QLatin1String("format")))
            QSKIP("this FFmpeg build writes a short MP3 that probing recognises");
        // Told the format, ffprobe reads it: the frames themselves are sound.
        QProcess p;
        p.start(TestMedia::instance().ffprobe(), {"-v", "error", "-f", "mp3", "-show_entries", "format=duration", "-of",
                                                  "csv=p=0", file});
        QVERIFY(p.waitForFinished(30000) && p.exitCode() == 0);
        QVERIFY(QString::fromLatin1(p.readAllStandardOutput()).trimmed().toDouble() > 0.09);
    } else if (make == QLatin1String("text")) {
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly) && out.write("These are not the frames you are looking for.\n") > 0);
    } else if (make == QLatin1String("empty")) {
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
    } else if (make == QLatin1String("picture")) {
        QVERIFY(!ffmpegMake({"-i", m_cover, "-c:v", "png", "-f", "matroska"}, file).isEmpty());
    }
    const TOutputVerdict v = CheckOutput(file, expectedMs, TFFmpegReport());
    QCOMPARE(int(v.Fault), fault);
}

void TestConversionOutputCheck::tagsThatDoNotFitLeaveFileAsItWas_data()
{
    QTest::addColumn<QString>("ext");
    QTest::addColumn<QStringList>("codec");
    QTest::addColumn<bool>("replayGain"); // else a cover
    QTest::addColumn<bool>("untouched");  // ASF counts its header's objects before it grows it
    QTest::newRow("mp3, cover") << "mp3" << QStringList{"-c:a", "libmp3lame"} << false << true;
    QTest::newRow("flac, cover") << "flac" << QStringList{"-c:a", "flac"} << false << true;
    QTest::newRow("m4a, cover") << "m4a" << QStringList{"-c:a", "aac"} << false << true;
    QTest::newRow("ogg, cover") << "ogg" << QStringList{"-c:a", "libvorbis"} << false << true;
    QTest::newRow("opus, cover") << "opus" << QStringList{"-c:a", "libopus"} << false << true;
    QTest::newRow("wavpack, cover") << "wv" << QStringList{"-c:a", "wavpack"} << false << true;
    QTest::newRow("wma, cover") << "wma" << QStringList{"-c:a", "wmav2"} << false << false;
    QTest::newRow("wav, cover") << "wav" << QStringList{"-c:a", "pcm_s16le"} << false << true;
    QTest::newRow("aiff, cover") << "aiff" << QStringList{"-c:a", "pcm_s16be"} << false << true;
    QTest::newRow("mp3, ReplayGain") << "mp3" << QStringList{"-c:a", "libmp3lame"} << true << true;
}

// TagLib's own stream ignores what its writes return: on a full volume a save
// "succeeded" and left a file cut short. The write is refused before it moves the audio.
void TestConversionOutputCheck::tagsThatDoNotFitLeaveFileAsItWas()
{
    QFETCH(QString, ext);
    QFETCH(QStringList, codec);
    QFETCH(bool, replayGain);
    QFETCH(bool, untouched);
    QTemporaryDir dir;
    const QString volume = dir.filePath("volume");
    QVERIFY(QDir().mkpath(volume));
    SmallVolume small(volume, QStringLiteral("2m"));
    if (!small.mounted())
        QSKIP(qPrintable(small.why()));
    const QString file = ffmpegMake(QStringList{"-f", "lavfi", "-i", "sine=frequency=440:duration=2"} + codec,
                                    QDir(volume).filePath("out." + ext));
    QVERIFY(!file.isEmpty());
    // A ReplayGain tag grows the file by less than a page: the file ends on a page boundary,
    // so the growth needs one more. The padding lies after the last frame, where players look no further.
    if (replayGain) {
        QFile f(file);
        QVERIFY(f.open(QIODevice::Append));
        QVERIFY(f.write(QByteArray(int(4096 - f.size() % 4096) % 4096, '\0')) >= 0);
    }
    small.fill();
    const QByteArray before = readAll(file);
    QVERIFY(!before.isEmpty());

    bool failed = false;
    if (replayGain) {
        failed = !WriteSomeReplayGain(file);
    } else {
        TTagRecord tags;
        tags.Title = QStringLiteral("A title");
        failed = WriteTags(file, tags, ReadCoverFile(m_cover)).Status == twsFailed;
    }
    QVERIFY2(failed, "a write that did not fit was taken for done");
    if (untouched)
        QVERIFY2(readAll(file) == before, "the file changed");
}

void TestConversionOutputCheck::coverOnFullVolumeIsAnError_data()
{
    QTest::addColumn<int>("format");
    for (int f : {ofMP3, ofOggVorbis, ofM4A_AAC, ofWMA, ofOpus, ofFLAC, ofM4A_ALAC, ofWavPack, ofWAV, ofAIFF})
        QTest::newRow(OutputFormatInfo(f).FormatName) << f;
}

// The output fits on its volume, the cover beside the input does not.
void TestConversionOutputCheck::coverOnFullVolumeIsAnError()
{
    QFETCH(int, format);
    QTemporaryDir dir;
    const QString out = dir.filePath("out");
    QVERIFY(QDir().mkpath(out));
    SmallVolume small(out, QStringLiteral("600k"));
    if (!small.mounted())
        QSKIP(qPrintable(small.why()));
    const QString input = makeSine(dir.filePath("song.wav"), 2000, 2);
    QVERIFY(!input.isEmpty());
    QVERIFY(QFile::copy(m_cover, dir.filePath("cover.png")));
    const QByteArray original = readAll(input);

    TConversionSettings s = settings(format, out);
    s.Output.KeepCover = true;
    s.TrashOriginals = true;
    TConversionEngine engine;
    const TBatchResult r = run(engine, s, input);
    QVERIFY(r.ReachedEnd);
    QCOMPARE(engine.job(0).StatusWord, QStringLiteral("Error"));
    QVERIFY2(engine.errorLog().text().contains(QLatin1String("Couldn't write the tags")),
             qPrintable(engine.errorLog().text()));
    QCOMPARE(QDir(out).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
    QCOMPARE(readAll(input), original);
}

void TestConversionOutputCheck::heldForReplayGainAndHurt_data()
{
    // What happens to the finished file while it waits for its ReplayGain tags.
    QTest::addColumn<bool>("cut");     // it loses its second half
    QTest::addColumn<bool>("noRoom");  // its volume fills up: the tags find no room
    QTest::newRow("cut in half") << true << false;
    QTest::newRow("no room for the tags") << false << true;
}

// Neither a damaged file nor one without the gain it was asked for replaces anything.
void TestConversionOutputCheck::heldForReplayGainAndHurt()
{
    QFETCH(bool, cut);
    QFETCH(bool, noRoom);
    QTemporaryDir dir;
    const QString out = dir.filePath("out");
    QVERIFY(QDir().mkpath(out));
    std::optional<SmallVolume> small;
    if (noRoom) {
        small.emplace(out, QStringLiteral("2m"));
        if (!small->mounted())
            QSKIP(qPrintable(small->why()));
    }
    const QString input = makeSine(dir.filePath("song.wav"), 3000, 2);
    QVERIFY(!input.isEmpty());
    const QByteArray original = readAll(input);

    TConversionSettings s = settings(ofMP3, out);
    s.Encoder.Loudness.ReplayGainTags = rgTrack;
    s.TrashOriginals = true;
    TConversionEngine engine;
    bool started = false;
    QString held;
    connect(&engine, &TConversionEngine::jobStarted, this, [&started](int) { started = true; });
    connect(&engine, &TConversionEngine::stateChanged, this, [&] {
        if (!started || !held.isEmpty())
            return;
        const TConversionJob &job = engine.job(0);
        if (job.RawOutput.isEmpty() || job.TempOutput.isEmpty() || QFileInfo(job.TempOutput).size() == 0)
            return;
        held = job.TempOutput;
        QFile f(held);
        if (cut)
            f.resize(f.size() / 2);
        // Ending on a page boundary (padding after the last frame), any growth needs a new page.
        if (noRoom && f.open(QIODevice::Append))
            f.write(QByteArray(int(4096 - f.size() % 4096) % 4096, '\0'));
        f.close();
        if (noRoom)
            small->fill();
    });
    const TBatchResult r = run(engine, s, input);
    QVERIFY(r.ReachedEnd);
    QVERIFY2(!held.isEmpty(), "the file was not held for its tags");
    QVERIFY2(engine.job(0).StatusWord == QLatin1String("Error"),
             qPrintable(engine.job(0).StatusWord + QLatin1Char('\n') + engine.errorLog().text()));
    QVERIFY2(engine.errorLog().text().contains(QLatin1String("ReplayGain tags")), qPrintable(engine.errorLog().text()));
    QVERIFY(!QFileInfo::exists(held));
    const QStringList left = noRoom ? QStringList{"filler"} : QStringList();
    QCOMPARE(QDir(out).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot), left);
    QCOMPARE(readAll(input), original);
}

QTEST_GUILESS_MAIN(TestConversionOutputCheck)
#include "tst_conversion_outputcheck.moc"
