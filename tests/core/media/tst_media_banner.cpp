// FFmpeg's report on an input: the banner parser on line tables (including lines from
// ffmpeg 5.1), and the whole analysis on generated files against ffprobe's view.

#include "FileInfoFields.h"
#include "TestMedia.h"
#include "core/media/FFmpegInfo.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QtTest>

#include <cmath>

// Tests the ffmpeg banner parser on fixed lines, the whole file analysis on generated and broken
// inputs, and the values derived afterwards.
class TestBanner : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void parse_data();
    void parse();
    void streamCaps();
    void listsStopAtTheCaps_data();
    void listsStopAtTheCaps();
    void realFilesMatchFFprobe_data();
    void realFilesMatchFFprobe();
    void oddNamesReachFFmpeg_data();
    void oddNamesReachFFmpeg();
    void badInput_data();
    void badInput();
    void tagTextsAreNotStreams();
    void lineBreaksInTheNameAddNoStreams_data();
    void lineBreaksInTheNameAddNoStreams();
    void garbageToolOutput_data();
    void garbageToolOutput();
    void derivedValues();
};

void TestBanner::parse_data()
{
    // Each expected entry pairs a field path such as "A0.Channels" with the text its value should
    // have; fileInfoMismatches reports each one that differs.
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("expected");

    // 90.5 s gives Duration 90500 ms; Seconds is 90.5 - 0.5 = 90, and Start 0.5 rounds to the even
    // 0. Across these rows the overall bitrate reaches V0.Bitrate 60 lower (1128 → 1068, 129 → 69,
    // 292 → 232, 605 → 545), while 80 kb/s below is kept as it is. V0 is filled even though no
    // video stream exists.
    QTest::newRow("duration, start, bitrate")
        << QStringList{"  Duration: 00:01:30.50, start: 0.500000, bitrate: 1128 kb/s"}
        << QStringList{"DurationStr=00:01:30.50", "Duration=90500", "Start=0", "Seconds=90", "V0.Bitrate=1068",
                       "NumberOfVideoStreams=0", "V0.Exists=false"};
    // Seconds is 10 - 2 = 8, while Duration keeps the full 10000 ms.
    QTest::newRow("start is subtracted, small bitrate kept")
        << QStringList{"  Duration: 00:00:10.00, start: 2.000000, bitrate: 80 kb/s"}
        << QStringList{"Seconds=8", "Start=2", "V0.Bitrate=80", "Duration=10000"};
    // "N/A" stays in DurationStr but gives 0 for every number.
    QTest::newRow("N/A")
        << QStringList{"  Duration: N/A, bitrate: N/A"}
        << QStringList{"DurationStr=N/A", "Duration=0", "Seconds=0", "V0.Bitrate=0"};
    // Without a comma after the time, the duration piece is not taken at all, so even DurationStr
    // stays empty.
    QTest::newRow("no comma takes nothing")
        << QStringList{"  Duration: 00:00:10.00"} << QStringList{"DurationStr=", "Duration=0", "Seconds=0"};
    // 1 - 5 would be -4 seconds; the row expects it clamped to 0.
    QTest::newRow("start later than the end gives 0 seconds")
        << QStringList{"  Duration: 00:00:01.00, start: 5.000000, bitrate: 10 kb/s"}
        << QStringList{"Seconds=0", "Start=5"};
    // Seconds is 2.04 - 0.025057 = 2.014943, rounded to 2, and Start 0.025 rounds to 0. "stereo"
    // gives 2 channels, and fltp gives BitsPerSample 0. Str1 holds the stream line without its
    // leading spaces, and only one stream line exists.
    QTest::newRow("ffmpeg 5.1 mp3 with start")
        << QStringList{"  Duration: 00:00:02.04, start: 0.025057, bitrate: 129 kb/s",
                       "  Stream #0:0: Audio: mp3, 44100 Hz, stereo, fltp, 128 kb/s"}
        << QStringList{"Duration=2040", "Seconds=2", "Start=0", "V0.Bitrate=69", "NumberOfAudioStreams=1",
                       "A0.Exists=true", "A0.Codec=mp3", "A0.CodecFF=mp3", "A0.Bitrate=128", "A0.Channels=2",
                       "A0.BitsPerSample=0", "A0.StreamIndex=0", "S0.StreamExists=true",
                       "S0.Str1=Stream #0:0: Audio: mp3, 44100 Hz, stereo, fltp, 128 kb/s", "S1.StreamExists=false"};
    // The "Guessed Channel Layout" line holds "Stream #0.0" but must not count as a stream. Codec
    // keeps the parenthesised tag text, CodecFF only the first word, and s16 gives 16 bits.
    QTest::newRow("ffmpeg 5.1 wav, guessed layout line")
        << QStringList{"Guessed Channel Layout for Input Stream #0.0 : stereo",
                       "  Duration: 00:00:01.00, bitrate: 1411 kb/s",
                       "  Stream #0:0: Audio: pcm_s16le ([1][0][0][0] / 0x0001), 44100 Hz, stereo, s16, 1411 kb/s"}
        << QStringList{"Duration=1000", "Seconds=1", "NumberOfAudioStreams=1", "A0.Codec=pcm_s16le ([1][0][0][0] / 0x0001)",
                       "A0.CodecFF=pcm_s16le", "A0.BitsPerSample=16", "A0.Bitrate=1411", "A0.Channels=2",
                       "S0.Str1=Stream #0:0: Audio: pcm_s16le ([1][0][0][0] / 0x0001), 44100 Hz, stereo, s16, 1411 kb/s",
                       "S1.StreamExists=false"};
    // The bit depth comes from the sample format s32, not from the "(24 bit)" note, and a line
    // without kb/s gives bitrate 0.
    QTest::newRow("ffmpeg 5.1 24-bit flac")
        << QStringList{"  Stream #0:0: Audio: flac, 48000 Hz, mono, s32 (24 bit)"}
        << QStringList{"A0.CodecFF=flac", "A0.Channels=1", "A0.BitsPerSample=32", "A0.Bitrate=0"};
    // The comma inside "yuv444p(tv, progressive)" shifts the comma-split pieces: the pixel format
    // is cut at "yuv444p(tv", and the piece read as the size is "progressive)", so the width and
    // height are 0. Frames 50 equals Seconds 2 × 25 fps. The indented Metadata lines add no
    // stream, and "#0:1(eng)" still gives index 1.
    QTest::newRow("ffmpeg 5.1 mkv, colour range moves the size")
        << QStringList{"  Duration: 00:00:02.03, start: 0.000000, bitrate: 292 kb/s",
                       "  Stream #0:0: Video: h264 (High 4:4:4 Predictive), yuv444p(tv, progressive), 160x120 [SAR 1:1 DAR 4:3], 25 fps, 25 tbr, 1k tbn",
                       "    Metadata:", "      ENCODER         : Lavc59.37.100 libx264",
                       "  Stream #0:1(eng): Audio: aac (LC), 44100 Hz, stereo, fltp (default)",
                       "  Stream #0:2(ger): Audio: ac3, 48000 Hz, mono, fltp, 96 kb/s"}
        << QStringList{"NumberOfVideoStreams=1", "NumberOfAudioStreams=2", "V0.Codec=h264 (High 4:4:4 Predictive)",
                       "V0.PixelFormat=yuv444p(tv", "V0.Width=0", "V0.Height=0", "V0.FPS=25", "V0.Frames=50",
                       "V0.Bitrate=232", "V0.StreamIndex=0", "A0.StreamIndex=1", "A0.Codec=aac (LC)", "A0.CodecFF=aac",
                       "A0.Channels=2", "A0.Bitrate=0", "A1.StreamIndex=2", "A1.CodecFF=ac3", "A1.Bitrate=96",
                       "A1.Channels=1", "S3.StreamExists=false"};
    // BitsPerPixel is 2500000 / (1280 × 720 × 29.97) ≈ 0.0905129667, and Frames 300 is 10 s ×
    // 29.97 = 299.7 rounded.
    QTest::newRow("plain video line")
        << QStringList{"  Duration: 00:00:10.00, start: 0.000000, bitrate: 2600 kb/s",
                       "  Stream #0:0(und): Video: h264 (High) (avc1 / 0x31637661), yuv420p, 1280x720 [SAR 1:1 DAR 16:9], 2500 kb/s, 29.97 fps, 29.97 tbr, 90k tbn (default)"}
        << QStringList{"V0.Exists=true", "V0.Codec=h264 (High) (avc1 / 0x31637661)", "V0.PixelFormat=yuv420p",
                       "V0.Width=1280", "V0.Height=720", "V0.Bitrate=2500", "V0.FPS=29.97", "V0.Frames=300",
                       "V0.BitsPerPixel=0.0905129667"};
    // With no "fps" piece, the rate is taken from the "30 tbr" piece.
    QTest::newRow("frame rate only as tbr in the fifth piece")
        << QStringList{"  Stream #0:0: Video: mpeg4, yuv420p, 320x240, 200 kb/s, 30 tbr, 30k tbn"}
        << QStringList{"V0.FPS=30", "V0.Bitrate=200"};
    // The stream's own 104857 kb/s is not used; V0.Bitrate comes from the overall 605. Start 0.54
    // rounds to 1, Seconds is 0.92 - 0.54 = 0.38, rounded to 0, and "[0x1e0]" does not spoil index
    // 0.
    QTest::newRow("ffmpeg 5.1 mpeg1video keeps the earlier bitrate")
        << QStringList{"  Duration: 00:00:00.92, start: 0.540000, bitrate: 605 kb/s",
                       "  Stream #0:0[0x1e0]: Video: mpeg1video, yuv420p(tv), 352x288 [SAR 1:1 DAR 11:9], 104857 kb/s, 25 fps, 25 tbr, 90k tbn"}
        << QStringList{"V0.Bitrate=545", "V0.Width=352", "V0.Height=288", "V0.StreamIndex=0", "Seconds=0", "Start=1"};
    // A line without leading spaces is still parsed, and the 5.1(side) layout leaves Channels at
    // 0.
    QTest::newRow("ac3 5.1 from the manual")
        << QStringList{"Stream #0:1(eng): Audio: ac3, 48000 Hz, 5.1(side), fltp, 384 kb/s (default)"}
        << QStringList{"A0.StreamIndex=1", "A0.Codec=ac3", "A0.CodecFF=ac3", "A0.Bitrate=384", "A0.Channels=0",
                       "A0.BitsPerSample=0"};
    // Indexes past 9 are read in full. Unlike s16 above, the planar s16p leaves BitsPerSample at
    // 0.
    QTest::newRow("two-digit stream indexes")
        << QStringList{"  Stream #0:11: Video: mpeg2video, yuv420p, 720x576, 25 fps", "  Stream #0:12: Audio: mp2, 48000 Hz, stereo, s16p, 192 kb/s"}
        << QStringList{"V0.StreamIndex=11", "A0.StreamIndex=12", "A0.Bitrate=192", "A0.BitsPerSample=0"};
    // Rounding is half to even: 2.5 s gives 2, and 3.5 s in the next row gives 4.
    QTest::newRow("halves round to even, down")
        << QStringList{"  Duration: 00:00:02.50, start: 0.000000, bitrate: 50 kb/s"}
        << QStringList{"Duration=2500", "Seconds=2", "Start=0"};
    QTest::newRow("halves round to even, up")
        << QStringList{"  Duration: 00:00:03.50, start: 0.000000, bitrate: 50 kb/s"}
        << QStringList{"Duration=3500", "Seconds=4", "Start=0"};
}

void TestBanner::parse()
{
    QFETCH(QStringList, lines);
    QFETCH(QStringList, expected);
    TVideoFileInfo fi;
    // Only the parser runs here, with no ffmpeg process, so each row tests the line handling
    // alone.
    ParseFFmpegBanner(lines, fi);
    const QStringList wrong = fileInfoMismatches(fi, expected);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QLatin1String("; "))));
}

void TestBanner::streamCaps()
{
    QStringList lines;
    // Each video line gets width 100 + i and each audio line bitrate i + 1, so every stored
    // element can be matched to its own line below.
    for (int i = 0; i < 12; ++i)
        lines << QStringLiteral("  Stream #0:%1: Video: h264, yuv420p, %2x100, 25 fps").arg(i).arg(100 + i);
    for (int i = 0; i < 99; ++i)
        lines << QStringLiteral("  Stream #0:%1: Audio: aac, 44100 Hz, stereo, fltp, %2 kb/s").arg(12 + i).arg(i + 1);
    for (int i = 0; i < 200; ++i)
        lines << QStringLiteral("  Stream #0:%1: Subtitle: subrip").arg(111 + i);
    TVideoFileInfo fi;
    ParseFFmpegBanner(lines, fi);
    // The counts cover every line even where fewer elements are stored; the loops check only up to
    // the caps.
    QCOMPARE(fi.NumberOfVideoStreams, 12);
    QCOMPARE(fi.NumberOfAudioStreams, 99);
    for (int i = 0; i < MaxVideoStreams; ++i) {
        QVERIFY(ElementOrEmpty(fi.VideoStreams, i).Exists);
        QCOMPARE(ElementOrEmpty(fi.VideoStreams, i).Width, 100 + i);
        QCOMPARE(ElementOrEmpty(fi.VideoStreams, i).StreamIndex, i);
    }
    for (int i = 0; i < MaxAudioStreams; ++i) {
        QVERIFY(ElementOrEmpty(fi.AudioStreams, i).Exists);
        QCOMPARE(ElementOrEmpty(fi.AudioStreams, i).Bitrate, i + 1);
        QCOMPARE(ElementOrEmpty(fi.AudioStreams, i).StreamIndex, 12 + i);
    }
    // 311 stream lines: 255 are kept.
    QVERIFY(ElementOrEmpty(fi.StreamsStr, 254).StreamExists);
    // Index 254 is the subtitle line numbered 111 + 143 = 254, and it is stored without its
    // leading spaces.
    QCOMPARE(ElementOrEmpty(fi.StreamsStr, 254).Str1, QStringLiteral("Stream #0:254: Subtitle: subrip"));
    QVERIFY(!ElementOrEmpty(fi.StreamsStr, 255).StreamExists);
}

void TestBanner::listsStopAtTheCaps_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("lines");
    QTest::addColumn<int>("storedStreams");
    QTest::addColumn<int>("storedLines");
    // The rows show video elements stopping at 10, audio at 98 and stream lines at 255, whatever
    // their kind.
    QTest::newRow("3 video") << "Video: h264, yuv420p, 64x48, 25 fps" << 3 << 3 << 3;
    QTest::newRow("12 video") << "Video: h264, yuv420p, 64x48, 25 fps" << 12 << 10 << 12;
    QTest::newRow("98 audio") << "Audio: aac, 44100 Hz, stereo, fltp, 1 kb/s" << 98 << 98 << 98;
    QTest::newRow("120 audio") << "Audio: aac, 44100 Hz, stereo, fltp, 1 kb/s" << 120 << 98 << 120;
    // Subtitles count toward no stream number and have no elements, but they still fill stream
    // lines up to 255.
    QTest::newRow("300 subtitles") << "Subtitle: subrip" << 300 << 0 << 255;
}

void TestBanner::listsStopAtTheCaps()
{
    QFETCH(QString, kind);
    QFETCH(int, lines);
    QFETCH(int, storedStreams);
    QFETCH(int, storedLines);
    QStringList banner;
    for (int i = 0; i < lines; ++i)
        banner << QStringLiteral("  Stream #0:%1: %2").arg(i).arg(kind);
    TVideoFileInfo fi;
    ParseFFmpegBanner(banner, fi);
    const bool video = kind.startsWith(QLatin1String("Video"));
    const bool audio = kind.startsWith(QLatin1String("Audio"));
    // Counted in full, stored up to the cap.
    QCOMPARE(fi.NumberOfVideoStreams, video ? lines : 0);
    QCOMPARE(fi.NumberOfAudioStreams, audio ? lines : 0);
    QCOMPARE(int(fi.VideoStreams.size()), video ? storedStreams : 0);
    QCOMPARE(int(fi.AudioStreams.size()), audio ? storedStreams : 0);
    QCOMPARE(int(fi.StreamsStr.size()), storedLines);
    // Stream lines alone must never create chapters.
    QVERIFY(fi.Chapters.isEmpty());
}

namespace {

// Keeps ffprobe's streams of one codec_type in their order, so element i lines up with the i-th
// parsed stream of that kind.
QJsonArray streamsOfType(const QJsonObject &probe, const QString &type)
{
    QJsonArray out;
    for (const QJsonValue &s : probe.value(QStringLiteral("streams")).toArray())
        if (s.toObject().value(QStringLiteral("codec_type")).toString() == type)
            out.append(s);
    return out;
}

} // namespace

void TestBanner::realFilesMatchFFprobe_data()
{
    QTest::addColumn<QString>("fixture");
    for (const char *n : {"mp3", "flac24", "mkv2audio", "mp4chapters", "wav"})
        QTest::newRow(n) << QString::fromLatin1(n);
}

void TestBanner::realFilesMatchFFprobe()
{
    QFETCH(QString, fixture);
    TestMedia &tm = TestMedia::instance();
    const QString file = tm.path(fixture);
    QVERIFY2(!file.isEmpty(), qPrintable(tm.errorText()));
    const QJsonObject probe = tm.probe(file);
    QVERIFY(!probe.isEmpty());

    TVideoFileInfo fi;
    // An empty third argument runs the analysis without a media info library, so every value
    // compared here comes from ffmpeg.
    GetFileInfo_FFmpeg(file, tm.ffmpeg(), QString(), fi);
    QCOMPARE(fi.FileName, file);
    QCOMPARE(fi.FileSize, QFileInfo(file).size());

    const QJsonObject format = probe.value(QStringLiteral("format")).toObject();
    const double probeMs = format.value(QStringLiteral("duration")).toString().toDouble() * 1000.0;
    // The banner prints hundredths of a second.
    QVERIFY2(std::fabs(fi.Duration - probeMs) <= 10.0, qPrintable(QStringLiteral("%1 vs %2").arg(fi.Duration).arg(probeMs)));
    const double startS = format.value(QStringLiteral("start_time")).toString().toDouble();
    // Mirrors the banner: round the probe duration to hundredths, then subtract the start and
    // round half to even. For example, 2040.9 ms gives 204.09 → 204, and 2.04 - 0.025057 rounds to
    // 2.
    QCOMPARE(fi.Seconds, qint64(std::nearbyint(std::nearbyint(probeMs / 10.0) / 100.0 - startS)));

    const QJsonArray audio = streamsOfType(probe, QStringLiteral("audio"));
    const QJsonArray video = streamsOfType(probe, QStringLiteral("video"));
    QCOMPARE(fi.NumberOfAudioStreams, int(audio.size()));
    QCOMPARE(fi.NumberOfVideoStreams, int(video.size()));
    for (int i = 0; i < audio.size(); ++i) {
        const QJsonObject s = audio.at(i).toObject();
        const TAudioStreamInfo &a = ElementOrEmpty(fi.AudioStreams, i);
        QVERIFY(a.Exists);
        QCOMPARE(a.StreamIndex, s.value(QStringLiteral("index")).toInt());
        QCOMPARE(a.CodecFF, s.value(QStringLiteral("codec_name")).toString());
        const int ch = s.value(QStringLiteral("channels")).toInt();
        // Layouts beyond stereo give Channels 0 in the parser, as the ac3 5.1 row shows, so only
        // mono and stereo are compared.
        if (ch <= 2)
            QCOMPARE(a.Channels, ch);
    }
    for (int i = 0; i < video.size(); ++i) {
        const QJsonObject s = video.at(i).toObject();
        const TVideoStreamInfo &v = ElementOrEmpty(fi.VideoStreams, i);
        QVERIFY(v.Exists);
        QCOMPARE(v.StreamIndex, s.value(QStringLiteral("index")).toInt());
        QVERIFY(v.Codec.startsWith(s.value(QStringLiteral("codec_name")).toString()));
        // Every video fixture listed is taken to be 25 fps.
        QCOMPARE(v.FPS, 25.0);
    }
    int streamLines = 0;
    // Counts the consecutive stored stream lines; they must equal all of ffprobe's streams,
    // whatever their type.
    while (streamLines < MaxStreamStrs && ElementOrEmpty(fi.StreamsStr, streamLines).StreamExists)
        ++streamLines;
    QCOMPARE(streamLines, int(probe.value(QStringLiteral("streams")).toArray().size()));
}

void TestBanner::oddNamesReachFFmpeg_data()
{
    QTest::addColumn<QString>("fixture");
    for (const char *n : {"blank name", "quote", "dash", "nonascii"})
        QTest::newRow(n) << QString::fromLatin1(n);
}

void TestBanner::oddNamesReachFFmpeg()
{
    QFETCH(QString, fixture);
    TestMedia &tm = TestMedia::instance();
    // The plain mp3 fixture is the reference; the odd-named fixtures are compared against it field
    // by field.
    const QString plain = tm.path(QStringLiteral("mp3"));
    const QString odd = tm.path(fixture);
    QVERIFY2(!plain.isEmpty() && !odd.isEmpty(), qPrintable(tm.errorText()));

    TVideoFileInfo a, b;
    GetFileInfo_FFmpeg(plain, tm.ffmpeg(), tm.mediaInfoLib(), a);
    GetFileInfo_FFmpeg(odd, tm.ffmpeg(), tm.mediaInfoLib(), b);
    QCOMPARE(b.FileName, odd);
    QVERIFY(b.NumberOfAudioStreams == 1);
    QCOMPARE(b.Duration, a.Duration);
    QCOMPARE(b.DurationStr, a.DurationStr);
    QCOMPARE(ElementOrEmpty(b.AudioStreams, 0).CodecFF, QStringLiteral("mp3"));
    QCOMPARE(ElementOrEmpty(b.AudioStreams, 0).SamplingRate, 44100);
    // The stream line does not contain the file name, so an odd name must leave it identical.
    QCOMPARE(ElementOrEmpty(b.StreamsStr, 0).Str1, ElementOrEmpty(a.StreamsStr, 0).Str1);
    QCOMPARE(b.Format, a.Format);
}

void TestBanner::badInput_data()
{
    QTest::addColumn<QString>("fixture");
    for (const char *n : {"empty", "truncated", "notmedia"})
        QTest::newRow(n) << QString::fromLatin1(n);
    QTest::newRow("missing file") << QString();
}

void TestBanner::badInput()
{
    QFETCH(QString, fixture);
    TestMedia &tm = TestMedia::instance();
    // An empty fixture stands for a path that does not exist.
    const QString file = fixture.isEmpty() ? tm.dir() + QStringLiteral("/no such file.mp3") : tm.path(fixture);
    QVERIFY(!file.isEmpty());

    TVideoFileInfo fi;
    // Stale values placed beforehand must be reset by the analysis, not left standing when ffmpeg
    // reports nothing.
    fi.Format = QStringLiteral("left over");
    fi.NumberOfAudioStreams = 7;
    GetFileInfo_FFmpeg(file, tm.ffmpeg(), tm.mediaInfoLib(), fi);
    QCOMPARE(fi.FileName, file);
    // A missing file must give size 0.
    QCOMPARE(fi.FileSize, QFileInfo(file).exists() ? QFileInfo(file).size() : 0);
    QCOMPARE(fi.NumberOfAudioStreams, 0);
    QCOMPARE(fi.NumberOfVideoStreams, 0);
    QCOMPARE(fi.Duration, 0.0);
    QVERIFY(fi.Format != QLatin1String("left over"));
}

void TestBanner::tagTextsAreNotStreams()
{
    // A file whose name and tags read like FFmpeg's stream and duration lines.
    TestMedia &tm = TestMedia::instance();
    QString err;
    // The file name, title and comment all imitate stream and duration lines; ffmpeg prints them
    // as metadata, and none may be parsed as one.
    const QString file = tm.make(QStringLiteral("Stream #0:9: Video: fake, 640x480.mp3"),
                                 {QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"), QStringLiteral("sine=duration=1"),
                                  QStringLiteral("-metadata"), QStringLiteral("title=Stream #0:5: Audio: aac, 44100 Hz, stereo"),
                                  QStringLiteral("-metadata"), QStringLiteral("comment=Duration: 05:00:00.00, start: 0.0, bitrate: 5 kb/s"),
                                  QStringLiteral("-c:a"), QStringLiteral("libmp3lame")},
                                 &err);
    QVERIFY2(!file.isEmpty(), qPrintable(err));
    TVideoFileInfo fi;
    GetFileInfo_FFmpeg(file, tm.ffmpeg(), QString(), fi);
    QCOMPARE(fi.NumberOfAudioStreams, 1);
    QCOMPARE(fi.NumberOfVideoStreams, 0);
    // The real duration is about 1 s, so 900–1200 ms rules out the fake 5-hour comment.
    QVERIFY(fi.Duration > 900 && fi.Duration < 1200);
    // Only the one real stream line may be stored.
    QVERIFY(!ElementOrEmpty(fi.StreamsStr, 1).StreamExists);
}

void TestBanner::lineBreaksInTheNameAddNoStreams_data()
{
    // A name may hold line breaks on Linux; ffmpeg prints it as it is.
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("media"); // false: a file ffmpeg cannot read
    const QString fake = QStringLiteral("  Stream #0:7: Audio: mp3, 44100 Hz, stereo, fltp");
    QTest::newRow("line feeds") << "a\n" + fake + "\nb.mkv" << true;
    QTest::newRow("fake line last") << "a\n" + fake + ", x.mkv" << true;
    QTest::newRow("duration and stream") << "a\n  Duration: 05:00:00.00, start: 0.000000\n" + fake + "\n.mkv" << true;
    QTest::newRow("carriage return and line feed") << "a\r\n" + fake + "\r\nb.mkv" << true;
    QTest::newRow("bare carriage return") << "a\r" + fake + ", x.mkv" << true;
    QTest::newRow("empty lines") << "a\n\n" + fake + "\n\n\nb.mkv" << true;
    QTest::newRow("not media") << "c\n" + fake + "\nd.mp3" << false;
}

void TestBanner::lineBreaksInTheNameAddNoStreams()
{
    QFETCH(QString, name);
    QFETCH(bool, media);
    TestMedia &tm = TestMedia::instance();
    QString err;
    const QString file = media ? tm.make(name, {QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                                                QStringLiteral("sine=duration=2"), QStringLiteral("-c:a"), QStringLiteral("flac")},
                                         &err)
                               : tm.writeBytes(name, "not a media file\n");
    QVERIFY2(!file.isEmpty(), qPrintable(err));
    // Confirms the file system kept the line break in the name; otherwise the row would test
    // nothing.
    QVERIFY(QFileInfo(file).fileName().contains(QLatin1Char(name.contains(QLatin1Char('\n')) ? '\n' : '\r')));

    TVideoFileInfo fi;
    GetFileInfo_FFmpeg(file, tm.ffmpeg(), QString(), fi);
    QCOMPARE(fi.NumberOfVideoStreams, 0);
    // Media gives exactly one stream line; a file ffmpeg cannot read gives none, even with the
    // fake line in its name.
    QVERIFY(!ElementOrEmpty(fi.StreamsStr, media ? 1 : 0).StreamExists);
    if (!media) {
        QCOMPARE(fi.NumberOfAudioStreams, 0);
        return;
    }
    QCOMPARE(fi.NumberOfAudioStreams, 1);
    const TAudioStreamInfo &a = ElementOrEmpty(fi.AudioStreams, 0);
    QCOMPARE(a.CodecFF, QStringLiteral("flac"));
    QCOMPARE(a.StreamIndex, 0);
    QCOMPARE(fi.DurationStr, QStringLiteral("00:00:02.00"));
}

void TestBanner::garbageToolOutput_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<int>("video");
    QTest::addColumn<int>("audio");
    // Each script stands in for ffmpeg's output: binary noise, one 3 MB line with no breaks,
    // impossible numbers and malformed lines, and a flood of stream lines.
    QTest::newRow("random bytes") << "head -c 300000 /dev/urandom" << 0 << 0;
    QTest::newRow("one enormous line") << "head -c 3000000 /dev/zero | tr '\\000' S" << 0 << 0;
    // Even malformed lines count as streams: the columns expect 1 video and 2 audio.
    QTest::newRow("absurd numbers")
        << "printf '  Duration: 99999999:00:00.00, start: 1e308, bitrate: 99999999999 kb/s\\n"
           "  Stream #0:99999999999: Video: x, y, 99999999999x-5, 2147483648 kb/s, 1e400 fps, nan tbr\\n"
           "  Stream #0:1: Audio: , , , s99999999999 (x, 99999999999 kb/s\\n"
           "  Stream #: Audio:\\n  Stream #0:\\n  Duration: ,,,,\\n  Duration: x, start: , bitrate: kb/s\\n'"
        << 1 << 2;
    QTest::newRow("many stream lines")
        << "i=0; while [ $i -lt 2000 ]; do printf '  Stream #0:%d: Audio: aac, 44100 Hz, stereo, fltp, 1 kb/s\\n' $i; i=$((i+1)); done"
        << 0 << 2000;
}

void TestBanner::garbageToolOutput()
{
    QFETCH(QString, script);
    QFETCH(int, video);
    QFETCH(int, audio);
    // A stand-in for ffmpeg that prints the given output.
    TestMedia &tm = TestMedia::instance();
    // Spaces in the data tag become dashes in the script name; the script needs /bin/sh.
    const QString tool = tm.writeBytes(QStringLiteral("fake-ffmpeg-%1").arg(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('-')),
                                       "#!/bin/sh\n" + script.toUtf8() + "\n");
    QVERIFY(QFile::setPermissions(tool, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    const QString file = tm.path(QStringLiteral("mp3"));
    TVideoFileInfo fi;
    // The real mp3 path is passed in, but the script ignores it and prints only its own text.
    GetFileInfo_FFmpeg(file, tool, QString(), fi);
    QCOMPARE(fi.FileName, file);
    // Stream lines beyond the 255 kept are not counted either.
    QCOMPARE(fi.NumberOfVideoStreams, video);
    // With 2000 audio lines only 255 are kept and counted, so this row expects 255.
    QCOMPARE(fi.NumberOfAudioStreams, qMin(audio, 255));
    // Frames must not go negative despite the nan tbr and 1e400 fps.
    QVERIFY(ElementOrEmpty(fi.VideoStreams, 0).Frames >= 0);
    QVERIFY(!ElementOrEmpty(fi.StreamsStr, 255).StreamExists);
}

void TestBanner::derivedValues()
{
    TVideoFileInfo fi;
    fi.FileSize = 1000;
    fi.NumberOfVideoStreams = 1;
    fi.NumberOfAudioStreams = 2;
    ElementToFill(fi.AudioStreams, 0).StreamSize = 150;
    ElementToFill(fi.AudioStreams, 1).StreamSize = 100;
    // The video size is the rest after the audio: 1000 - 150 - 100 = 750 bytes, which is 75 % of
    // 1000.
    DeriveFileInfoValues(fi);
    QCOMPARE(ElementOrEmpty(fi.VideoStreams, 0).StreamSize, qint64(750));
    QCOMPARE(ElementOrEmpty(fi.VideoStreams, 0).StreamSizeStr, QStringLiteral("750 bytes"));
    QCOMPARE(ElementOrEmpty(fi.VideoStreams, 0).StreamSizeInPercent, 75);

    // A known video size stays.
    TVideoFileInfo known = fi;
    ElementToFill(known.VideoStreams, 0).StreamSize = 10;
    // A video size already set, here 10, is not replaced by the derived one.
    DeriveFileInfoValues(known);
    QCOMPARE(ElementOrEmpty(known.VideoStreams, 0).StreamSize, qint64(10));

    TVideoFileInfo audioOnly;
    audioOnly.NumberOfAudioStreams = 1;
    audioOnly.NumberOfDataStreams = 1;
    audioOnly.OverallBitrate = 321;
    ElementToFill(audioOnly.AudioStreams, 0).Bitrate = 320;
    // With one audio stream and a data stream, the overall 321 kb/s replaces the stream's 320. A
    // second call with 300 still leaves 321, so a lower overall bitrate does not pull the stream's
    // down.
    DeriveFileInfoValues(audioOnly);
    QCOMPARE(ElementOrEmpty(audioOnly.AudioStreams, 0).Bitrate, 321);
    audioOnly.OverallBitrate = 300;
    DeriveFileInfoValues(audioOnly);
    QCOMPARE(ElementOrEmpty(audioOnly.AudioStreams, 0).Bitrate, 321);
}

QTEST_GUILESS_MAIN(TestBanner)
#include "tst_media_banner.moc"
