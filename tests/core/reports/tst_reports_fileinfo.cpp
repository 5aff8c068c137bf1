// What the file-information window shows and reports: checksums and their size limit,
// the panels' values, the data-stream lines, the FFprobe tree and the report text, on
// hand-made records and on generated media.

#include "TestMedia.h"
#include "core/i18n/AppStrings.h"
#include "core/media/FFmpegInfo.h"
#include "core/reports/FileDigest.h"
#include "core/reports/FileInfoReport.h"

#include <QCryptographicHash>
#include <QProcess>
#include <QRandomGenerator>
#include <QtEndian>
#include <QtTest>

namespace {

// Builds a record for /media/clip.mkv with the given numbers of video and audio streams, each
// filled through the reference ElementToFill returns for index i. The size 1234567 reappears in
// reportLayout as 1 234 567 bytes, or 1.18 MB, since 1234567 / 1048576 is about 1.177.
TVideoFileInfo withStreams(int video, int audio)
{
    TVideoFileInfo fi;
    fi.FileName = QStringLiteral("/media/clip.mkv");
    fi.FileSize = 1234567;
    fi.NumberOfVideoStreams = video;
    fi.NumberOfAudioStreams = audio;
    for (int i = 0; i < video; ++i) {
        TVideoStreamInfo &v = ElementToFill(fi.VideoStreams, i);
        v.Exists = true;
        v.Codec = QStringLiteral("AVC");
        v.Width = 1920;
        v.Height = 1080;
    }
    for (int i = 0; i < audio; ++i) {
        TAudioStreamInfo &a = ElementToFill(fi.AudioStreams, i);
        a.Exists = true;
        a.Codec = QStringLiteral("AAC");
        a.Bitrate = 128;
        a.BitrateMode = QStringLiteral("CBR");
    }
    return fi;
}

// Splits a report on CR LF and keeps the video and audio stream headings in report order.
QStringList headings(const QString &report)
{
    QStringList out;
    for (const QString &l : report.split(QStringLiteral("\r\n")))
        if (l.startsWith(QStringLiteral("VIDEO STREAM")) || l.startsWith(QStringLiteral("AUDIO STREAM")))
            out << l;
    return out;
}

} // namespace

class TestFileInfoReport : public QObject
{
    Q_OBJECT
    TAppStrings m_strings;
    // The folder lives as long as the test object, so files written in one test are removed only
    // at the end.
    QTemporaryDir m_dir;

    // Writes the bytes to a file in the folder, replacing any earlier one, and returns its path,
    // or an empty string if the file cannot be opened.
    QString write(const QString &name, const QByteArray &bytes)
    {
        QFile f(m_dir.filePath(name));
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return {};
        f.write(bytes);
        return f.fileName();
    }

private Q_SLOTS:
    void checksumsKnownValues()
    {
        // These are the known sums of abc. The CRC-32 is shown as four hex bytes with blanks
        // between them, and the MD5 in groups of four hex digits.
        const TFileChecksums c = FileChecksums(write(QStringLiteral("abc"), "abc"));
        QVERIFY(c.Computed);
        QCOMPARE(c.Crc32, QStringLiteral("35 24 41 c2"));
        QCOMPARE(c.Md5, QStringLiteral("9001 5098 3cd2 4fb0 d696 3f7d 28e1 7f72"));
        // An empty file still gets sums: CRC-32 0 and the MD5 of empty input.
        const TFileChecksums e = FileChecksums(write(QStringLiteral("zero"), QByteArray()));
        QVERIFY(e.Computed);
        QCOMPARE(e.Crc32, QStringLiteral("00 00 00 00"));
        QCOMPARE(e.Md5, QStringLiteral("d41d 8cd9 8f00 b204 e980 0998 ecf8 427e"));
    }

    void checksumsSizeLimit_data()
    {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<bool>("computed");
        // 209715200 is 200 × 1048576. The limit is inclusive: that size gets sums, one byte more
        // does not.
        QTest::newRow("exactly 200 MiB") << qint64(209715200) << true;
        QTest::newRow("one byte more") << qint64(209715201) << false;
    }
    void checksumsSizeLimit()
    {
        QFETCH(qint64, size);
        QFETCH(bool, computed);
        QFile f(m_dir.filePath(QStringLiteral("big.bin")));
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // resize extends the file without writing, so its 200 MiB read back as zeros while using
        // little disk.
        QVERIFY(f.resize(size)); // sparse
        f.close();
        QCOMPARE(FileChecksums(f.fileName()).Computed, computed);
        f.remove();
    }

    void checksumsOfMissingFile()
    {
        // A named pipe is no file to read to its end: no checksums, and no waiting for a writer.
        const QString fifo = m_dir.filePath(QStringLiteral("pipe"));
        // This case runs only where mkfifo succeeds; a plain read of a named pipe would block
        // until a writer opened it.
        if (QProcess::execute(QStringLiteral("mkfifo"), {fifo}) == 0)
            QVERIFY(!FileChecksums(fifo).Computed);
        // A missing file gives empty text for both sums.
        const TFileChecksums c = FileChecksums(m_dir.filePath(QStringLiteral("gone")));
        QVERIFY(!c.Computed);
        QVERIFY(c.Crc32.isEmpty());
        QVERIFY(c.Md5.isEmpty());
    }

    // One reading gives both sums whatever the block size; gzip's trailer (the CRC-32 of
    // what it packed, little-endian) judges the CRC.
    void digestAcrossBlocks_data()
    {
        QTest::addColumn<qint64>("blockSize");
        QTest::addColumn<bool>("withMd5");
        QTest::newRow("byte by byte") << qint64(1) << true;
        QTest::newRow("odd block") << qint64(4093) << true;
        QTest::newRow("tools report's block") << qint64(102400) << false;
        QTest::newRow("one block") << qint64(1 << 20) << true;
    }
    void digestAcrossBlocks()
    {
        QFETCH(qint64, blockSize);
        QFETCH(bool, withMd5);
        // 70001 random bytes from the fixed seed 7, the same on each run. 4093 does not divide
        // that size, and 102400 and 1 << 20 exceed it, so in those rows the last block is partial.
        QByteArray bytes(70001, Qt::Uninitialized);
        QRandomGenerator rng(7);
        for (char &b : bytes)
            b = char(rng.bounded(256));
        const QString path = write(QStringLiteral("random.bin"), bytes);
        QProcess gzip;
        gzip.start(QStringLiteral("gzip"), {QStringLiteral("-c"), path});
        QVERIFY(gzip.waitForFinished(30000));
        const QByteArray packed = gzip.readAllStandardOutput();
        QVERIFY(packed.size() > 8);
        // gzip ends with eight bytes: the CRC-32 of its input, then the input size modulo 2^32.
        // The first four are read as little-endian.
        const quint32 crc = qFromLittleEndian<quint32>(packed.constData() + packed.size() - 8);

        // The third argument is the largest size that is read. The file is exactly that big here,
        // so it is read. With MD5 off, Md5 stays empty.
        const TFileDigest d = ReadFileDigest(path, withMd5, bytes.size(), blockSize);
        QVERIFY(d.Read);
        QCOMPARE(d.Crc32, crc);
        QCOMPARE(d.Md5, withMd5 ? QCryptographicHash::hash(bytes, QCryptographicHash::Md5) : QByteArray());
        // One byte over the limit: nothing is read.
        QVERIFY(!ReadFileDigest(path, withMd5, bytes.size() - 1, blockSize).Read);
    }

    // The rows show the rule: with one colon or none, the whole text goes to details and the
    // stream part is empty. Blanks around both parts are removed.
    void splitStreamLine_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("stream");
        QTest::addColumn<QString>("details");
        QTest::newRow("audio") << "Stream #0:1(eng): Audio: aac (LC), 48000 Hz, stereo"
                               << "Stream #0:1(eng)" << "Audio: aac (LC), 48000 Hz, stereo";
        QTest::newRow("blanks around") << "  Stream #0:0 :  Video: h264  " << "Stream #0:0" << "Video: h264";
        QTest::newRow("one colon") << "Chapter: one" << "" << "Chapter: one";
        QTest::newRow("no colon") << "just text" << "" << "just text";
        QTest::newRow("empty") << "" << "" << "";
    }
    void splitStreamLine()
    {
        QFETCH(QString, line);
        QFETCH(QString, stream);
        QFETCH(QString, details);
        const auto parts = SplitStreamLine(line);
        QCOMPARE(parts.first, stream);
        QCOMPARE(parts.second, details);
    }

    void streamDetailsType_data()
    {
        QTest::addColumn<QString>("details");
        QTest::addColumn<int>("type");
        // The word before the colon picks the type whatever its case. Data, and text with no
        // colon, map to drtNone.
        QTest::newRow("audio") << "Audio: aac" << int(drtAudio);
        QTest::newRow("video upper case") << "VIDEO: h264" << int(drtVideo);
        QTest::newRow("subtitle") << "Subtitle: mov_text" << int(drtSubtitle);
        QTest::newRow("data") << "Data: bin_data" << int(drtNone);
        QTest::newRow("no colon") << "Audio aac" << int(drtNone);
    }
    void streamDetailsType()
    {
        QFETCH(QString, details);
        QFETCH(int, type);
        QCOMPARE(StreamDetailsType(details), type);
    }

    void audioValues_data()
    {
        QTest::addColumn<int>("bitrate");
        QTest::addColumn<int>("sampling");
        QTest::addColumn<int>("bits");
        QTest::addColumn<QString>("bitrateText");
        QTest::addColumn<QString>("samplingText");
        QTest::addColumn<QString>("bitsText");
        // Numbers are grouped in threes with a blank, so 1411 and 44100 show as 1 411 and 44 100.
        // The bitrate text then adds two blanks and the mode. A zero value gives an empty cell,
        // and then the VBR mode is not shown either.
        QTest::newRow("known") << 1411 << 44100 << 16 << "1 411 kbit/s  VBR" << "44 100 Hz" << "16";
        QTest::newRow("unknown bitrate") << 0 << 48000 << 0 << "" << "48 000 Hz" << "";
        QTest::newRow("nothing known") << 0 << 0 << 0 << "" << "" << "";
    }
    void audioValues()
    {
        QFETCH(int, bitrate);
        QFETCH(int, sampling);
        QFETCH(int, bits);
        TAudioStreamInfo a;
        a.Codec = QStringLiteral("FLAC");
        a.CodecID = QStringLiteral("A_FLAC");
        a.Bitrate = bitrate;
        a.BitrateMode = QStringLiteral("VBR");
        a.SamplingRate = sampling;
        a.BitsPerSample = bits;
        // A stream size of 0 leaves the size cell empty.
        a.StreamSizeStr = QStringLiteral("0");
        const QStringList panel = AudioValues(a, true);
        QTEST(panel[afBitrate], "bitrateText");
        QTEST(panel[afSamplingRate], "samplingText");
        QTEST(panel[afBitsPerSample], "bitsText");
        // The codec ID is added in parentheses only when the second argument is true.
        QCOMPARE(panel[afCodec], QStringLiteral("FLAC (ID: A_FLAC)"));
        QCOMPARE(panel[afStreamSize], QString());
        QCOMPARE(AudioValues(a, false)[afCodec], QStringLiteral("FLAC"));
    }

    void videoValues()
    {
        TVideoStreamInfo v;
        v.Codec = QStringLiteral("AVC");
        v.Width = 3840;
        v.Height = 2160;
        // Traced: 29.97002997 shows with two decimals as 29.97, 0.1234 with three as 0.123, and
        // the frame count gets ~ and grouping. A scan type with blanks around it still maps to the
        // progressive text, while bitrate 0 and the unset stream size stay empty.
        v.FPS = 29.97002997;
        v.ScanType = QStringLiteral(" progressive ");
        v.BitsPerPixel = 0.1234;
        v.Frames = 12345;
        v.Bitrate = 0;
        const QStringList values = VideoValues(v, m_strings.FileInfo, true);
        QCOMPARE(values[vfCodec], QStringLiteral("AVC"));
        QCOMPARE(values[vfResolution], QStringLiteral("3 840 x 2 160"));
        QCOMPARE(values[vfFPS], QStringLiteral("29.97"));
        QCOMPARE(values[vfScanType], m_strings.FileInfo.ScanType_Progressive);
        QCOMPARE(values[vfBitsPerPixel], QStringLiteral("0.123"));
        QCOMPARE(values[vfFrames], QStringLiteral("~ 12 345"));
        QCOMPARE(values[vfBitrate], QString());
        QCOMPARE(values[vfStreamSize], QString());
    }

    void streamHeadings_data()
    {
        QTest::addColumn<int>("video");
        QTest::addColumn<int>("audio");
        QTest::addColumn<QStringList>("expected");
        // A single video stream's heading has no number, while two video streams are both
        // numbered. Audio headings are numbered even when there is only one.
        QTest::newRow("one video, one audio") << 1 << 1 << QStringList{"VIDEO STREAM", "AUDIO STREAM 1"};
        QTest::newRow("two video") << 2 << 1 << QStringList{"VIDEO STREAM 1", "VIDEO STREAM 2", "AUDIO STREAM 1"};
        QTest::newRow("audio only, two") << 0 << 2 << QStringList{"AUDIO STREAM 1", "AUDIO STREAM 2"};
    }
    void streamHeadings()
    {
        QFETCH(int, video);
        QFETCH(int, audio);
        QFETCH(QStringList, expected);
        TFileReportParts parts;
        parts.Info = withStreams(video, audio);
        QCOMPARE(headings(FileInfoReportText(parts, m_strings.FileInfo)), expected);
    }

    void reportLayout()
    {
        TFileReportParts parts;
        parts.Info = withStreams(0, 1);
        // The second line has no stream part, so it prints with an empty stream before the dash.
        ElementToFill(parts.Info.StreamsStr, 0) = {true, QStringLiteral("Stream #0:0: Audio: mp3, 44100 Hz")};
        ElementToFill(parts.Info.StreamsStr, 1) = {true, QStringLiteral("odd line")};
        parts.Checksums = {true, QStringLiteral("01 02 03 04"), QStringLiteral("aaaa bbbb")};
        // The MediaInfo text uses a lone LF, yet the report must have CR LF throughout, with its
        // Format line as a line of its own.
        parts.MediaInfoText = QStringLiteral("General\nFormat : MPEG Audio");
        parts.ToolsReport = QStringLiteral("FFmpeg\r\n        File name: /x/ffmpeg");
        const QString report = FileInfoReportText(parts, m_strings.FileInfo);
        const QStringList lines = report.split(QStringLiteral("\r\n"));
        // Matches any LF that follows a character other than CR.
        QVERIFY(!report.contains(QRegularExpression(QStringLiteral("[^\r]\n")))); // CR LF throughout
        // The title, file, rule and general rows sit at fixed positions: the file on the fourth
        // line, a rule of 71 dashes on the sixth, and the size and sums after GENERAL INFO.
        QVERIFY(lines[0].endsWith(QStringLiteral(" - Media file information report")));
        QVERIFY(lines[0].startsWith(QStringLiteral("Wavelore ")));
        QCOMPARE(lines[3], QStringLiteral("File: /media/clip.mkv"));
        QCOMPARE(lines[5], QString(71, '-'));
        QCOMPARE(lines[6], QStringLiteral("GENERAL INFO"));
        QCOMPARE(lines[8], QStringLiteral("File size: 1 234 567 bytes (1.18 MB)"));
        QCOMPARE(lines[9], QStringLiteral("CRC32: 01 02 03 04"));
        QCOMPARE(lines[10], QStringLiteral("MD5: aaaa bbbb"));
        QVERIFY(lines.contains(QStringLiteral("DATA STREAMS:   (FFmpeg)")));
        // Data-stream lines are numbered from 1 after three blanks, with the stream and the
        // details joined by a dash.
        QVERIFY(lines.contains(QStringLiteral("   1: Stream #0:0 - Audio: mp3, 44100 Hz")));
        QVERIFY(lines.contains(QStringLiteral("   2:  - odd line")));
        QVERIFY(lines.contains(QStringLiteral("Format : MPEG Audio")));
        QVERIFY(!lines.contains(QStringLiteral("FFprobe"))); // nothing from it: no section
        // TOOLS INFO comes last, after a rule. It is followed by an empty line and the tools
        // report split on its CR LF.
        const qsizetype tools = lines.indexOf(QStringLiteral("TOOLS INFO"));
        QVERIFY(tools > 0);
        QCOMPARE(lines[tools - 1], QString(71, '-'));
        QCOMPARE(lines.mid(tools + 1), (QStringList{QString(), "FFmpeg", "        File name: /x/ffmpeg"}));
        // Without checksums there are no checksum lines.
        parts.Checksums = {};
        QVERIFY(!FileInfoReportText(parts, m_strings.FileInfo).contains(QStringLiteral("CRC32:")));
    }

    void hexOffsetText_data()
    {
        QTest::addColumn<qint64>("offset");
        QTest::addColumn<QString>("text");
        // The hex is upper case with at least four digits after $, followed by the decimal value
        // grouped in threes. 4294967296 is 2^32, so its hex has nine digits and is not cut at 32
        // bits.
        QTest::newRow("zero") << qint64(0) << "$0000  /  0";
        QTest::newRow("small") << qint64(255) << "$00FF  /  255";
        QTest::newRow("five digits") << qint64(1234567) << "$12D687  /  1 234 567";
        QTest::newRow("past 4 GB") << qint64(4294967296LL) << "$100000000  /  4 294 967 296";
    }
    void hexOffsetText()
    {
        QFETCH(qint64, offset);
        QTEST(HexOffsetText(offset), "text");
    }

    void mediaInfoDisplayText_data()
    {
        QTest::addColumn<QString>("in");
        QTest::addColumn<QString>("out");
        // The rows show the first blank run before the colon being shortened: ten blanks become
        // five, six become one and seven become two. A four-blank run and the blanks after the
        // value stay, and CR LF becomes LF.
        QTest::newRow("first run only") << "Format          : MP3     x" << "Format     : MP3     x";
        QTest::newRow("short run kept") << "Name    : a" << "Name    : a";
        QTest::newRow("lines apart") << "A      : 1\r\nB       : 2" << "A : 1\nB  : 2";
    }
    void mediaInfoDisplayText()
    {
        QFETCH(QString, in);
        QFETCH(QString, out);
        QCOMPARE(MediaInfoTextForDisplay(in), out);
    }

    void treeFromRealFile()
    {
        TestMedia &media = TestMedia::instance();
        const QString file = media.path(QStringLiteral("mp4chapters"));
        // Skips when the media or ffprobe is missing.
        if (file.isEmpty() || media.ffprobe().isEmpty())
            QSKIP("no ffmpeg/ffprobe");
        TFFProbe probe;
        QVERIFY(probe.ReadFile(media.ffprobe(), file));
        const QList<TProbeTreeRow> rows = FFprobeTreeRows(probe);
        QVERIFY(!rows.isEmpty());
        QVERIFY(rows[0].Text.startsWith(QStringLiteral("FORMAT - mov,mp4")));
        QCOMPARE(rows[0].Type, int(drtFormat));
        const int streams = int(probe.Streams().Items().size());
        // Finds the top-level STREAMS heading, whose count must match the probe's stream count,
        // and the CHAPTERS heading, expected with three chapters in this file.
        int streamsHead = -1, chaptersHead = -1;
        for (int i = 0; i < rows.size(); ++i) {
            if (rows[i].Level == 0 && rows[i].Text == QStringLiteral("STREAMS (%1)").arg(streams))
                streamsHead = i;
            if (rows[i].Level == 0 && rows[i].Text == QStringLiteral("CHAPTERS (3)"))
                chaptersHead = i;
        }
        QVERIFY(streamsHead > 0);
        QVERIFY(chaptersHead > streamsHead);
        QCOMPARE(rows[streamsHead].Type, int(drtNone));
        // Every row from the CHAPTERS heading on has the chapter type.
        for (int i = chaptersHead; i < rows.size(); ++i)
            QCOMPARE(rows[i].Type, int(drtChapter));
        // Every stream row carries its stream's colour type; pair rows read "key: value".
        bool sawAudio = false;
        for (int i = streamsHead + 1; i < chaptersHead; ++i) {
            // sawAudio is overwritten at each audio stream row, so the last one decides.
            if (rows[i].Level == 1 && rows[i].Text.contains(QStringLiteral(" - audio - ")))
                sawAudio = rows[i].Type == drtAudio;
            // Level 3 rows are key and value pairs.
            if (rows[i].Level == 3)
                QVERIFY(rows[i].Text.contains(QStringLiteral(": ")));
        }
        QVERIFY(sawAudio);
    }

    void detailsOfRealFile()
    {
        TestMedia &media = TestMedia::instance();
        const QString file = media.path(QStringLiteral("mkv2audio"));
        if (file.isEmpty())
            QSKIP("no ffmpeg");
        TVideoFileInfo info;
        // Fills info from ffmpeg. The file holds one video and two audio streams, as the headings
        // check shows.
        GetFileInfo_FFmpeg(file, media.ffmpeg(), media.mediaInfoLib(), info);
        const TFileDetails d = ReadFileDetails(info, media.mediaInfoLib(), media.ffprobe(), false);
        QVERIFY(d.Checksums.Computed);
        QVERIFY(!d.FFprobeText.isEmpty());
        // The MediaInfo texts are checked only when the library was found.
        if (!media.mediaInfoLib().isEmpty()) {
            QVERIFY(d.MediaInfoText.contains(QStringLiteral("Matroska")));
            QVERIFY(d.MediaInfoJson.contains(QStringLiteral("\"media\"")));
            QVERIFY(d.MediaInfoHtml.contains(QStringLiteral("<")));
        }
        TFileReportParts parts{info, d.Checksums, d.MediaInfoText, d.FFprobeText, QStringLiteral("tools")};
        const QString report = FileInfoReportText(parts, m_strings.FileInfo);
        QCOMPARE(headings(report), (QStringList{"VIDEO STREAM", "AUDIO STREAM 1", "AUDIO STREAM 2"}));
        QVERIFY(report.contains(QStringLiteral("\r\nFFprobe\r\n")));
        // The third data-stream line is the second audio stream.
        QVERIFY(report.contains(QStringLiteral("   3: Stream #0:2")));
    }

    // A file that vanished: no checksums, no tool output, and still a report.
    void vanishedFile()
    {
        TVideoFileInfo info;
        info.FileName = m_dir.filePath(QStringLiteral("vanished.mp3"));
        // A file that cannot be read gives no checksums and no FFprobe text.
        const TFileDetails d = ReadFileDetails(info, TestMedia::instance().mediaInfoLib(), TestMedia::instance().ffprobe(), true);
        QVERIFY(!d.Checksums.Computed);
        QVERIFY(d.FFprobeText.isEmpty());
        TFileReportParts parts{info, d.Checksums, d.MediaInfoText, d.FFprobeText, QString()};
        // The report is still built, down to its TOOLS INFO section, even with an empty tools
        // report.
        QVERIFY(FileInfoReportText(parts, m_strings.FileInfo).contains(QStringLiteral("TOOLS INFO")));
    }
};

// Runs the tests with a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestFileInfoReport)
#include "tst_reports_fileinfo.moc"
