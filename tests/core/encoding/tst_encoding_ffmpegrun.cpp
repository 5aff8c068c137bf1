// The built argument vectors really convert: ffmpeg runs them on generated media, with
// file names that carry quotes, blanks, a leading "-" and non-ASCII letters.

#include "EncodingTestUtil.h"
#include "TestMedia.h"

#include "core/settings/AppPaths.h"
#include "core/process/ConRun.h"
#include "core/encoding/CommandBuilder.h"
#include "core/encoding/OutputNaming.h"
#include "core/media/FFmpegInfo.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

// Runs real conversions end to end. Each row takes a generated fixture from TestMedia, reads its
// streams with GetFileInfo_FFmpeg, builds the job with GetEncodingParams, applies
// DropStreamCopyForWav and runs ffmpeg on Args through RunConsoleAppWait. The output is then
// probed, and its single audio stream is compared with the expected codec and optional checks.
// Output names start with '-' and carry quotes and non-ASCII letters, and one input is passed
// relative to the working folder, so a passing row shows the argument list carries such names
// intact.
class TestFFmpegRun : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void convert_data();
    void convert();

private:
    QTemporaryDir m_out;
    // Filled once in initTestCase. Every row runs the ffmpeg resolved here, which convert reads
    // back through job.Params.
    TAppParams m_app;
};

void TestFFmpegRun::initTestCase()
{
    QVERIFY(m_out.isValid());
    InitAppParams(m_app, m_out.path());
    ResolveAllTools(m_app, m_out.path());
    QVERIFY2(!m_app.ffmpeg.isEmpty(), "ffmpeg is needed");
}

void TestFFmpegRun::convert_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<bool>("relative");   // input given relative to the working folder
    QTest::addColumn<QString>("settings");
    QTest::addColumn<int>("chapter");     // chapter row of mp4chapters, 0 for the whole file
    QTest::addColumn<QString>("codec");   // of the output's audio stream
    QTest::addColumn<QString>("checks");  // rate=, channels=, duration=, title=

    // Only the file name is passed for this row. convert moves the working folder to the fixture's
    // folder before building.
    QTest::newRow("mp3, relative name with a leading dash") << "dash" << true << "OutputFormat=0" << 0 << "mp3" << "";
    QTest::newRow("vorbis preset, name with quotes") << "quote" << false << "OutputFormat=1;OggBitrateMode=1;OggPreset=7"
                                                     << 0 << "vorbis" << "";
    QTest::newRow("vorbis min/max") << "wav" << false << "OutputFormat=1;OggBitrateMode=2;OggMinBitrate=96;OggMaxBitrate=192;"
                                                         "OggLowpassFilterEnabled=1;OggLowpassFilter=15000"
                                    << 0 << "vorbis" << "";
    QTest::newRow("m4a aac, non-ascii name") << "nonascii" << false
                                             << "OutputFormat=2;AacEncoder=1;AudioBitrate=256;AacFFmpegProfile=1;"
                                                "AacFFmpegEncodingMethod=1"
                                             << 0 << "aac" << "";
    QTest::newRow("adts aac, quality") << "wav" << false
                                       << "OutputFormat=9;AacEncoder=1;AacFFmpegQualityEnabled=1;AacFFmpegLowpassFilterEnabled=1"
                                       << 0 << "aac" << "";
    // The row asks for 44100 but expects 48000 in the probed output.
    QTest::newRow("opus at 44100 asked") << "wav" << false << "OutputFormat=4;AudioBitrate=64;AudioSampling=44100;"
                                                              "OpusAlgoComplexity=6;OpusFrameDuration=4;OpusTune=2;"
                                                              "OpusLowpassFilter=5;OpusPacketLossEnabled=1;OpusPacketLoss=5"
                                         << 0 << "opus" << "rate=48000";
    QTest::newRow("opus in mka") << "mp3" << false << "OutputFormat=5;OpusBitrateMode=2" << 0 << "opus" << "";
    // The row asks for six channels but expects two in the output.
    QTest::newRow("opus in caf, six channels asked") << "wav" << false << "OutputFormat=6;AudioChannels=6" << 0 << "opus"
                                                     << "channels=2";
    QTest::newRow("wma") << "mp3" << false << "OutputFormat=3" << 0 << "wmav2" << "";
    QTest::newRow("ac3") << "wav" << false << "OutputFormat=7;AudioBitrate=192" << 0 << "ac3" << "";
    QTest::newRow("e-ac3") << "wav" << false << "OutputFormat=8" << 0 << "eac3" << "";
    QTest::newRow("flac with encoder options") << "flac24" << false
                                               << "OutputFormat=10;FlacCompressionLevel=9;FlacLpcType=4;"
                                                  "FlacLpcPassesEnabled=1;FlacLpcPasses=3;FlacPredictionOrderEnabled=1;"
                                                  "FlacPredictionOrderMin=2;FlacPredictionOrderMax=9;FlacExactRice=1;"
                                                  "FlacChannelModeEnabled=1;FlacChannelMode=1;FlacPredictionOrderMethod=6"
                                               << 0 << "flac" << "";
    QTest::newRow("alac") << "flac24" << false << "OutputFormat=11" << 0 << "alac" << "";
    QTest::newRow("wavpack with options") << "wav" << false
                                          << "OutputFormat=12;WavPackBlockSizeEnabled=1;WavPackBlockSize=4096;"
                                             "WavPackStereoMode=1;WavPackCompressionLevel=3"
                                          << 0 << "wavpack" << "";
    QTest::newRow("wav 24-bit") << "mp3" << false << "OutputFormat=13;WavCodec=2" << 0 << "pcm_s24le" << "";
    QTest::newRow("aiff") << "mp3" << false << "OutputFormat=14" << 0 << "pcm_s16be" << "";
    QTest::newRow("mp3 every option") << "wav" << false
                                      << "OutputFormat=0;Mp3BitrateMode=1;AudioBitrate=150;Mp3AlgoQuality=3;"
                                         "Mp3LowpassFilterEnabled=1;Mp3LowpassFilter=17000;Mp3StereoMode=2;Mp3BitReservoir=2"
                                      << 0 << "mp3" << "";
    // AudioTrackNo=2 picks the fixture's second audio track, and the expected result is mono AC-3.
    QTest::newRow("extract the second audio track") << "mkv2audio" << false << "OutputFormat=15;AudioTrackNo=2" << 0
                                                    << "ac3" << "channels=1";
    // Start 0.5 s and end 1.5 s leave 1.0 s, checked to within 0.03 s.
    QTest::newRow("time range") << "mp3" << false
                                << "OutputFormat=13;TimeStart=1;TimeStartMs=500;TimeEnd=1;TimeEndS=1;TimeEndMs=500" << 0
                                << "pcm_s16le" << "duration=1.0";
    // Chapter 2 of the fixture's bounds should last 0.75 s.
    QTest::newRow("chapter 2") << "mp4chapters" << false << "OutputFormat=13" << 2 << "pcm_s16le" << "duration=0.75";
    // The title must arrive as a b without quotes, which shows the quotes grouped it into one
    // argument. The # note line adds nothing to the command.
    QTest::newRow("filters and user parameters") << "blank name" << false
                                                 << "OutputFormat=0;Volume=150;AudioResampler=1;AudioSampling=22050;"
                                                    "AudioChannels=1;UserParamsCL1=-metadata title=\"a b\"|# note"
                                                 << 0 << "mp3" << "rate=22050;channels=1;title=a b";
    // ParamOrder 2 puts both user parts before the app part, so -loglevel error comes ahead of -y.
    QTest::newRow("user parameters first") << "mp3" << false << "OutputFormat=0;ParamOrder=2;UserParamsCL2=-loglevel error"
                                           << 0 << "mp3" << "";
}

void TestFFmpegRun::convert()
{
    QFETCH(QString, fixture);
    QFETCH(bool, relative);
    QFETCH(QString, settings);
    QFETCH(int, chapter);
    QFETCH(QString, codec);
    QFETCH(QString, checks);

    TestMedia &media = TestMedia::instance();
    const QString in = media.path(fixture);
    QVERIFY2(!in.isEmpty(), qPrintable(media.errorText()));

    EncoderSettings s;
    TestUtil::apply(s, settings);
    auto info = std::make_unique<TVideoFileInfo>();
    GetFileInfo_FFmpeg(in, m_app.ffmpeg, media.mediaInfoLib(), *info);

    TEncodingRow row;
    row.FullFileName = in;
    if (chapter > 0) {
        // chapterBoundsMs is indexed from zero, while chapter numbers start at 1.
        const auto bounds = TestMedia::chapterBoundsMs().at(chapter - 1);
        row.IsChapter = true;
        row.ChapterNo = chapter;
        row.ChapterStartMs = bounds.first;
        row.ChapterEndMs = bounds.second;
    }

    // The extension comes from the settings and the probed input. It also decides whether
    // DropStreamCopyForWav acts.
    const QString ext = GetExt(s, *info, true);
    TEncodingParams base;
    base.fIn = relative ? QFileInfo(in).fileName() : in;
    // The tag is cut to 12 characters and '/' becomes '-'. Otherwise a row name such as vorbis
    // min/max would put a folder separator into the output name.
    const QString tag = QString::fromLatin1(QTest::currentDataTag()).left(12).replace(QLatin1Char('/'), QLatin1Char('-'));
    // The output name starts with -out and holds quotes, a u-umlaut and a sharp s, so only an
    // argument list that keeps it whole can reach the file.
    base.fOut = m_out.path() + QStringLiteral("/-out \"%1\" \u00FC\u00DF").arg(tag) + ext;
    const QString cwd = QDir::currentPath();
    // Relative names are resolved against the working folder while the job is built. It must point
    // at the fixture until GetEncodingParams returns, and it is restored right after.
    QVERIFY(QDir::setCurrent(QFileInfo(in).absolutePath()));
    TEncodingJob job = GetEncodingParams(base, s, *info, m_app, chapter > 0 ? &row : nullptr);
    QVERIFY(QDir::setCurrent(cwd));
    DropStreamCopyForWav(job, s.OutputFormat, ext);
    QVERIFY2(!job.AudioError, qPrintable(job.ErrorText));

    const TConsoleRunResult r = RunConsoleAppWait(job.Params.ffmpeg, job.Args, 120000);
    QVERIFY(r.Started);
    // On failure, the message shows the display command followed by the tool's output lines.
    QVERIFY2(r.ExitCode == 0, qPrintable(job.Params.Params_OnePass + QLatin1Char('\n') + r.Lines.join(QLatin1Char('\n'))));
    QVERIFY(QFileInfo(base.fOut).size() > 0);

    const QJsonObject report = media.probe(base.fOut);
    const QJsonArray streams = report.value(QStringLiteral("streams")).toArray();
    // There must be exactly one stream: the fixtures' video and subtitles must not reach the
    // output.
    QCOMPARE(streams.size(), 1);
    const QJsonObject audio = streams.first().toObject();
    QCOMPARE(audio.value(QStringLiteral("codec_name")).toString(), codec);
    const QJsonObject format = report.value(QStringLiteral("format")).toObject();
    // Checks are key=value entries separated by ';'. Empty entries are skipped, and the value is
    // everything after the first '='.
    for (const QString &check : checks.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString key = check.section(QLatin1Char('='), 0, 0);
        const QString value = check.section(QLatin1Char('='), 1);
        if (key == QLatin1String("rate")) {
            // ffprobe reports sample_rate as a JSON string, so it is compared as text.
            QCOMPARE(audio.value(QStringLiteral("sample_rate")).toString(), value);
        } else if (key == QLatin1String("channels")) {
            QCOMPARE(audio.value(QStringLiteral("channels")).toInt(), value.toInt());
        } else if (key == QLatin1String("duration")) {
            const double d = format.value(QStringLiteral("duration")).toString().toDouble();
            // The probed duration may differ from the expected value by less than 0.03 s.
            QVERIFY2(qAbs(d - value.toDouble()) < 0.03, qPrintable(QString::number(d)));
        } else if (key == QLatin1String("title")) {
            QCOMPARE(format.value(QStringLiteral("tags")).toObject().value(QStringLiteral("title")).toString(), value);
        } else {
            // An unknown key fails the row rather than passing unchecked.
            QFAIL(qPrintable(check));
        }
    }
}

QTEST_GUILESS_MAIN(TestFFmpegRun)
#include "tst_encoding_ffmpegrun.moc"
