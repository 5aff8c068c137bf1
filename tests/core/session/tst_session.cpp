// The session both programs convert from: the batch its records and list make, a real
// batch through it, and the analyses it keeps for the next one.

#include "TestMedia.h"
#include "core/conversion/EncoderSetup.h"
#include "core/encoding/OutputFormats.h"
#include "core/filelist/FileAdder.h"
#include "core/media/FFmpegInfo.h"
#include "core/session/AppSession.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

// The tests share one ffmpeg path and one WAV file found once through TestMedia. Each test builds
// its own TAppSession from context(), so no session state carries between tests.
class TestSession : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void batchFromRecords_data();
    void batchFromRecords();
    void batchRunsAndKeepsAnalyses();
    void addedRowsCarryTheBatchAnalysis_data();
    void addedRowsCarryTheBatchAnalysis();
    void loudnessWithCopiedAudio_data();
    void loudnessWithCopiedAudio();

private:
    TAppContext context() const;
    // Both are filled by initTestCase, which fails the run when TestMedia cannot supply them;
    // every later test assumes they are set.
    QString m_ffmpeg;
    QString m_wav;
};

void TestSession::initTestCase()
{
    TestMedia &m = TestMedia::instance();
    m_ffmpeg = m.ffmpeg();
    QVERIFY2(!m_ffmpeg.isEmpty(), qPrintable(m.errorText()));
    m_wav = m.path(QStringLiteral("wav"));
    QVERIFY2(!m_wav.isEmpty(), qPrintable(m.errorText()));
}

// Tool paths come from TestMedia, so sessions run the same ffmpeg, ffprobe and MediaInfo library
// as the checks here. ffplay gets a path that does not exist.
TAppContext TestSession::context() const
{
    TAppContext c;
    c.AppParams.ffmpeg = m_ffmpeg;
    c.AppParams.ffprobe = TestMedia::instance().ffprobe();
    c.AppParams.ffplay = QStringLiteral("/nonexistent/ffplay");
    c.AppParams.MediaInfoDll = TestMedia::instance().mediaInfoLib();
    return c;
}

// The pair passed to batchSettings fills BatOnly and ScriptFile. The rows vary these together with
// MaxJobs and TrashOriginals to show that each reaches the batch unchanged.
void TestSession::batchFromRecords_data()
{
    QTest::addColumn<bool>("batOnly");
    QTest::addColumn<QString>("script");
    QTest::addColumn<int>("jobs");
    QTest::addColumn<bool>("trash");
    QTest::newRow("convert") << false << QString() << 0 << false;
    QTest::newRow("script") << true << QStringLiteral("/tmp/x.sh") << 3 << false;
    QTest::newRow("trash, two jobs") << false << QString() << 2 << true;
}

void TestSession::batchFromRecords()
{
    QFETCH(bool, batOnly);
    QFETCH(QString, script);
    QFETCH(int, jobs);
    QFETCH(bool, trash);
    // settings() returns a reference, so assignments through s change the session's own records
    // that batchSettings reads.
    TAppSession session(context());
    TSessionSettings &s = session.settings();
    DefaultEncoderSettings(s.Encoder, m_ffmpeg);
    s.Output.NamePattern = QStringLiteral("{artist} - {title}");
    s.Run.Silent = 2;
    s.MaxJobs = jobs;
    s.TrashOriginals = trash;
    s.HideEncoderOutput = true;

    // Tools.FFmpeg and Tools.MediaInfoDll come from the context's tool paths, while the remaining
    // fields come from the records set above.
    const TConversionSettings b = session.batchSettings({batOnly, script});
    QCOMPARE(b.Output.NamePattern, s.Output.NamePattern);
    QCOMPARE(b.Run.Silent, 2);
    QCOMPARE(b.MaxJobs, jobs);
    QCOMPARE(b.TrashOriginals, trash);
    QCOMPARE(b.HideEncoderOutput, true);
    QCOMPARE(b.BatOnly, batOnly);
    QCOMPARE(b.ScriptFile, script);
    QCOMPARE(b.Tools.FFmpeg, m_ffmpeg);
    QCOMPARE(b.Tools.MediaInfoDll, TestMedia::instance().mediaInfoLib());
    QCOMPARE(b.Encoder.OutputFormat, s.Encoder.OutputFormat);
    // Changing the records afterwards changes the next batch, not this one.
    s.MaxJobs = jobs + 1;
    QCOMPARE(b.MaxJobs, jobs);
    QCOMPARE(session.batchSettings().MaxJobs, jobs + 1);
}

void TestSession::batchRunsAndKeepsAnalyses()
{
    // The WAV is copied into a temporary folder so it can later be replaced under the same name
    // without touching the shared test media.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString input = dir.filePath(QStringLiteral("tone.wav"));
    QVERIFY(QFile::copy(m_wav, input));
    const QString out = dir.filePath(QStringLiteral("out"));
    QVERIFY(QDir().mkpath(out));

    TAppSession session(context());
    TSessionSettings &s = session.settings();
    DefaultEncoderSettings(s.Encoder, m_ffmpeg);
    s.Encoder.OutputFormat = ofFLAC;
    s.Output.OutDirMode = 4;
    s.Output.OutDir = out;
    s.Run.Silent = 2;
    TAddOptions add;
    QVERIFY(AddToList(session.fileList(), input, true, add));
    // One added file gives one batch entry, and before any batch has run that entry carries no
    // analysis.
    QCOMPARE(session.batchEntries().size(), 1);
    QVERIFY(!session.batchEntries().at(0).HasAnalysis);

    // The spy is attached before startBatch so a quick finish is not missed. The wait allows 60 s
    // for the real encode.
    QSignalSpy finished(&session.engine(), &TConversionEngine::finished);
    QVERIFY(session.startBatch());
    QVERIFY(finished.wait(60000));
    QCOMPARE(session.engine().result().ErrorCount, 0);
    const QStringList made = QDir(out).entryList(QDir::Files);
    // Only one file is written to out, and it keeps the input's base name with the FLAC extension.
    QCOMPARE(made, QStringList{QStringLiteral("tone.flac")});
    QCOMPARE(TestMedia::instance().probe(QDir(out).filePath(made.at(0)))
                 .value(QStringLiteral("streams")).toArray().at(0).toObject()
                 .value(QStringLiteral("codec_name")).toString(),
             QStringLiteral("flac"));

    // The next batch takes the analysis this one made, while the file is unchanged.
    const QList<TConversionEntry> again = session.batchEntries();
    QVERIFY(again.at(0).HasAnalysis);
    QVERIFY(again.at(0).Info.Seconds > 0);
    // Putting the MP3 in place of tone.wav under the same name makes the kept analysis stale, so
    // the next batchEntries call returns the entry without it.
    QVERIFY(QFile::remove(input));
    QVERIFY(QFile::copy(TestMedia::instance().path(QStringLiteral("mp3")), input));
    QVERIFY(!session.batchEntries().at(0).HasAnalysis);
}

// forConversion alone decides HasAnalysis. faNone with forConversion still yields analysed rows,
// while faQuick and faFull without it yield none.
void TestSession::addedRowsCarryTheBatchAnalysis_data()
{
    QTest::addColumn<bool>("forConversion");
    QTest::addColumn<int>("analysis");
    QTest::newRow("made for the batch") << true << int(faNone);
    QTest::newRow("the list's quick look") << false << int(faQuick);
    QTest::newRow("the list's full look") << false << int(faFull);
}

void TestSession::addedRowsCarryTheBatchAnalysis()
{
    QFETCH(bool, forConversion);
    QFETCH(int, analysis);
    TestMedia &m = TestMedia::instance();
    const QString chaptered = m.path(QStringLiteral("mp4chapters"));
    QVERIFY2(!chaptered.isEmpty(), qPrintable(m.errorText()));

    TAppSession session(context());
    TFileAdder adder(&session.fileList());
    TAddOptions o = AddOptionsFromParams(session.context().AppParams);
    o.FileAnalysis = TFileAnalysis(analysis);
    o.SplitChapters = true;
    o.ForConversion = forConversion;
    adder.setOptions(o);
    // The cache is attached before addFiles so the analyses made while adding are kept in the
    // session; its size is checked at the end.
    adder.setAnalysisCache(&session.analyses());
    adder.addFiles({m_wav, chaptered});
    QVERIFY(adder.waitUntilIdle(60000));

    // One row for the WAV, one per chapter of the other; each carries the analysis the
    // engine would make, or none, and the engine then makes its own.
    const QList<TConversionEntry> entries = session.batchEntries();
    // With SplitChapters on, the chaptered file gives one row per chapter title. For example,
    // three chapters would give 1 + 3 = 4 rows.
    QCOMPARE(entries.size(), 1 + int(m.chapterTitles().size()));
    for (const TConversionEntry &e : entries) {
        QCOMPARE(e.HasAnalysis, forConversion);
        if (!forConversion)
            continue;
        // A fresh analysis of the same source through the engine's own call. The kept Info must
        // match it on duration, audio streams, first codec and the MediaInfo text.
        TVideoFileInfo engine;
        ClearFileInfo(engine);
        GetFileInfo_FFmpeg(e.Source.FullFileName, m_ffmpeg, session.context().AppParams.MediaInfoDll, engine);
        QCOMPARE(e.Info.Seconds, engine.Seconds);
        QCOMPARE(e.Info.AudioStreams.size(), engine.AudioStreams.size());
        QCOMPARE(e.Info.AudioStreams.at(0).Codec, engine.AudioStreams.at(0).Codec);
        QCOMPARE(e.Info.MediaInfoFull_Text, engine.MediaInfoFull_Text);
    }
    // Two files were added, so two analyses are kept when forConversion holds, not one per chapter
    // row. Without forConversion nothing is cached.
    QCOMPARE(session.analyses().size(), forConversion ? 2 : 0);
}

// With LoudnessOffWhenCopying set, copying the same format or extracting yields lmOff in the
// batch, while a real encode keeps lmAlbum. With it clear, lmAlbum always passes through.
void TestSession::loudnessWithCopiedAudio_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<bool>("copySameFormat");
    QTest::addColumn<bool>("offWhenCopying");
    QTest::addColumn<int>("applied");
    QTest::newRow("encoded") << int(ofMP3) << false << true << int(lmAlbum);
    QTest::newRow("same format copied") << int(ofMP3) << true << true << int(lmOff);
    QTest::newRow("extracted") << int(ofExtract) << false << true << int(lmOff);
    // The command line asks for both itself: it refuses or applies per file.
    QTest::newRow("copied, kept") << int(ofMP3) << true << false << int(lmAlbum);
    QTest::newRow("extracted, kept") << int(ofExtract) << false << false << int(lmAlbum);
}

void TestSession::loudnessWithCopiedAudio()
{
    QFETCH(int, format);
    QFETCH(bool, copySameFormat);
    QFETCH(bool, offWhenCopying);
    QFETCH(int, applied);
    TAppSession session(context());
    TSessionSettings &s = session.settings();
    DefaultEncoderSettings(s.Encoder, m_ffmpeg);
    s.Encoder.OutputFormat = format;
    s.Encoder.Loudness.LoudnessMode = lmAlbum;
    s.Output.CopySameFormat = copySameFormat;
    s.LoudnessOffWhenCopying = offWhenCopying;
    // The result depends on format, CopySameFormat and LoudnessOffWhenCopying together, and only
    // the batch's copy of the encoder settings is changed.
    QCOMPARE(int(session.batchSettings().Encoder.Loudness.LoudnessMode), applied);
    // The record itself keeps the choice, for the profile.
    QCOMPARE(s.Encoder.Loudness.LoudnessMode, lmAlbum);
}

QTEST_GUILESS_MAIN(TestSession)
#include "tst_session.moc"
