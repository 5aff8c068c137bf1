// FFmpeg's progress report read into the values the progress display shows, and the
// filter that drops the banner and harmless warnings.

#include "core/conversion/ProgressParser.h"

#include <QtTest>

class TestConversionProgress : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void parse_data();
    void parse();
    void nearestTopWins();
    void multipleFramesStops();
    void timeLabel_data();
    void timeLabel();
    void speedFactor_data();
    void speedFactor();
    void filter_data();
    void filter();
};

void TestConversionProgress::parse_data()
{
    // Each row feeds one line to ParseProgress and gives the expected text of every value; "-" in
    // a text column means the matching Has flag must be false.
    QTest::addColumn<QString>("line");
    QTest::addColumn<qint64>("duration");
    QTest::addColumn<int>("percent");
    QTest::addColumn<QString>("time"); // "-" when none was taken
    QTest::addColumn<QString>("size");
    QTest::addColumn<QString>("bitrate");
    QTest::addColumn<QString>("speed");

    // With 64 s of duration, 32 s of time gives 32 / 64 = 50 %. The 512kB size is shown as "512.00
    // KB", and the bitrate gains a space before its unit.
    const QString usual = QStringLiteral("size=     512kB time=00:00:32.00 bitrate= 131.1kbits/s speed=64.1x");
    QTest::newRow("usual line, half of 64 s") << usual << qint64(64) << 50 << "00:00:32.00" << "512.00 KB"
                                              << "131.1 kbits/s" << "64.1x";
    // A duration of 0 still gives every text, but the percentage stays 0 instead of being
    // computed.
    QTest::newRow("unknown duration: values, no percent")
        << usual << qint64(0) << 0 << "00:00:32.00" << "512.00 KB" << "131.1 kbits/s" << "64.1x";
    // Size is read up to a following " time=", so here it takes in bitrate and speed. Speed is
    // read to the end of the line and takes the trailing time with it. With no time taken, the
    // percentage is 0.
    QTest::newRow("time at the end of the line is not taken")
        << QStringLiteral("size=     512kB bitrate= 131.1kbits/s speed=64.1x time=00:00:32.00") << qint64(64) << 0
        << "-" << "512kB bitrate= 131.1kbits/s speed=64.1x" << "131.1 kbits/s" << "64.1x time=00:00:32.00";
    // The negative time text is kept as written, while the percentage is held at 0. The 0kB size
    // reads as " 0 bytes".
    QTest::newRow("negative time clamps to 0")
        << QStringLiteral("size=       0kB time=-577014:32:22.77 bitrate=N/A speed=N/A") << qint64(64) << 0
        << "-577014:32:22.77" << " 0 bytes" << "N/A speed=N/A" << "N/A";
    // These three rows pin the rounding rule: 1 / 200 s = 0.5 % gives 0, 5 / 200 = 2.5 % gives 2,
    // and 7 / 200 = 3.5 % gives 4.
    QTest::newRow("half rounds to even: 0.5 % is 0")
        << QStringLiteral("size=1kB time=00:00:01.00 bitrate=1kbits/s speed=1x") << qint64(200) << 0
        << "00:00:01.00" << "1.00 KB" << "1 kbits/s" << "1x";
    QTest::newRow("half rounds to even: 2.5 % is 2")
        << QStringLiteral("size=1kB time=00:00:05.00 bitrate=1kbits/s speed=1x") << qint64(200) << 2
        << "00:00:05.00" << "1.00 KB" << "1 kbits/s" << "1x";
    QTest::newRow("half rounds to even: 3.5 % is 4")
        << QStringLiteral("size=1kB time=00:00:07.00 bitrate=1kbits/s speed=1x") << qint64(200) << 4
        << "00:00:07.00" << "1.00 KB" << "1 kbits/s" << "1x";
    // 120 s of a 64 s duration is 187.5 %, which is held at 100.
    QTest::newRow("past the end clamps to 100")
        << QStringLiteral("size=1kB time=00:02:00.00 bitrate=1kbits/s speed=1x") << qint64(64) << 100
        << "00:02:00.00" << "1.00 KB" << "1 kbits/s" << "1x";
    // A size of N/A is kept as text. The time gives 16 / 64 = 25 %.
    QTest::newRow("a size that is not whole kB stays as written")
        << QStringLiteral("size=N/A time=00:00:16.00 bitrate=N/A speed=2x") << qint64(64) << 25 << "00:00:16.00"
        << "N/A" << "N/A speed=2x" << "2x";
    // A size= that comes after time= is not read, yet time, bitrate and speed still are.
    QTest::newRow("size is read before time= only")
        << QStringLiteral("frame=1 time=00:00:16.00 size=9kB bitrate=8kbits/s speed=2x") << qint64(64) << 25
        << "00:00:16.00" << "-" << "8 kbits/s" << "2x";
    // Without size= the line is not taken as progress at all, so not even its time is read.
    QTest::newRow("no size=: no progress line")
        << QStringLiteral("time=00:00:16.00 bitrate=8kbits/s speed=2x") << qint64(64) << 0 << "-" << "-" << "-"
        << "-";
}

void TestConversionProgress::parse()
{
    QFETCH(QString, line);
    QFETCH(qint64, duration);
    QFETCH(int, percent);
    QFETCH(QString, time);
    QFETCH(QString, size);
    QFETCH(QString, bitrate);
    QFETCH(QString, speed);

    // An input header line comes before the progress line; it must neither stop the parse nor
    // supply any value.
    const TProgressValues v = ParseProgress({QStringLiteral("Input #0, wav, from 'a.wav':"), line}, duration);
    QVERIFY(!v.Stopped);
    QCOMPARE(v.Percentage, percent);
    // Each Has flag chooses between the parsed text and "-", so a row can require that a value is
    // absent.
    QCOMPARE(v.HasTime ? v.TimeText : QStringLiteral("-"), time);
    QCOMPARE(v.HasSize ? v.SizeText : QStringLiteral("-"), size);
    QCOMPARE(v.HasBitrate ? v.BitrateText : QStringLiteral("-"), bitrate);
    QCOMPARE(v.HasSpeed ? v.SpeedText : QStringLiteral("-"), speed);
}

void TestConversionProgress::nearestTopWins()
{
    // The list's first element is the top. The first progress line from the top wins: 16 / 64 = 25
    // % and 1x. The 32 s line below it is ignored.
    const QStringList lines{QStringLiteral("size=1kB time=00:00:16.00 bitrate=1kbits/s speed=1x"),
                            QStringLiteral("Stream mapping:"),
                            QStringLiteral("size=2kB time=00:00:32.00 bitrate=2kbits/s speed=2x")};
    const TProgressValues v = ParseProgress(lines, 64);
    QCOMPARE(v.TimeText, QStringLiteral("00:00:16.00"));
    QCOMPARE(v.Percentage, 25);
    QCOMPARE(v.SpeedText, QStringLiteral("1x"));
}

void TestConversionProgress::multipleFramesStops()
{
    // A "multiple frames in a packet" line above the progress line sets Stopped, and nothing below
    // it is read. So the percentage stays 0 and there is no time or speed.
    const QStringList lines{QStringLiteral("multiple frames in a packet from stream 1"),
                            QStringLiteral("size=2kB time=00:00:32.00 bitrate=2kbits/s speed=2x")};
    const TProgressValues v = ParseProgress(lines, 64);
    QVERIFY(v.Stopped);
    QCOMPARE(v.Percentage, 0);
    QVERIFY(!v.HasTime);
    QVERIFY(!v.HasSpeed);
}

void TestConversionProgress::timeLabel_data()
{
    QTest::addColumn<QString>("time");
    QTest::addColumn<qint64>("duration");
    QTest::addColumn<QString>("label");
    // The label is the time text as given, then " / ", then the duration in whole seconds as
    // hh:mm:ss: 64 gives 00:01:04, and 3 * 3600 + 5 = 10805 gives 03:00:05.
    QTest::newRow("64 s") << "00:00:32.00" << qint64(64) << "00:00:32.00 / 00:01:04";
    QTest::newRow("unknown") << "00:00:01.00" << qint64(0) << "00:00:01.00 / 00:00:00";
    QTest::newRow("hours") << "01:00:00.00" << qint64(3 * 3600 + 5) << "01:00:00.00 / 03:00:05";
}

void TestConversionProgress::timeLabel()
{
    QFETCH(QString, time);
    QFETCH(qint64, duration);
    QFETCH(QString, label);
    QCOMPARE(ProgressTimeLabel(time, duration), label);
}

void TestConversionProgress::speedFactor_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("factor");
    // The trailing x is dropped and the number parsed, including exponent form (1.23e+03 gives
    // 1230). N/A and empty text give 0.
    QTest::newRow("64.1x") << "64.1x" << 64.1;
    QTest::newRow("0.5x") << "0.5x" << 0.5;
    QTest::newRow("N/A") << "N/A" << 0.0;
    QTest::newRow("empty") << "" << 0.0;
    QTest::newRow("1.23e+03x") << "1.23e+03x" << 1230.0;
}

void TestConversionProgress::speedFactor()
{
    QFETCH(QString, text);
    QFETCH(double, factor);
    QCOMPARE(SpeedFactor(text), factor);
}

void TestConversionProgress::filter_data()
{
    QTest::addColumn<QStringList>("input");
    QTest::addColumn<QStringList>("kept");

    // The version banner, indented configuration and library lines, blank and whitespace-only
    // lines, and the invalid-data line are all dropped. Only the missing-file error is kept.
    QTest::newRow("banner and blanks go, the error stays")
        << QStringList{"ffmpeg version 5.1.6 Copyright (c) 2000-2024", "  configuration: --prefix=/usr",
                       "  libavutil      57. 28.100 / 57. 28.100", "   ", "",
                       "a.wav: Invalid data found when processing input", "/x/a.wav: No such file or directory"}
        << QStringList{"/x/a.wav: No such file or directory"};
    // Prefixes match in any letter case, so the upper-case and capitalised lines go while the
    // stream line stays.
    QTest::newRow("prefixes ignore letter case")
        << QStringList{"press [Q] to stop, [?] for help", "PAST DURATION 0.99 too large", "Stream #0:0: Audio"}
        << QStringList{"Stream #0:0: Audio"};
    // A line goes only when both texts of a pair appear, compared with case. So the mpeg4
    // concealing line goes and the h264 one stays, and [vcd] goes while [VCD] stays.
    QTest::newRow("pairs need both texts, case-sensitive")
        << QStringList{"[mpeg4 @ 0x1] concealing 5 errors", "[h264 @ 0x1] concealing 5 errors",
                       "[vcd] buffer underflow", "[VCD] buffer underflow", "Header missing"}
        << QStringList{"[h264 @ 0x1] concealing 5 errors", "[VCD] buffer underflow"};
    // Known texts that appear after other text at the start are not prefixes, so both lines are
    // kept whatever their case.
    QTest::newRow("a prefix inside the line is no prefix")
        << QStringList{"note: Past duration 0.6 too large", "[aac @ 0x1] Multiple frames in a packet from stream 0"}
        << QStringList{"note: Past duration 0.6 too large", "[aac @ 0x1] Multiple frames in a packet from stream 0"};
}

void TestConversionProgress::filter()
{
    QFETCH(QStringList, input);
    QFETCH(QStringList, kept);
    // FilterEncoderOutput edits the list in place, so the same variable is then compared with the
    // kept lines.
    FilterEncoderOutput(input);
    QCOMPARE(input, kept);
}

QTEST_GUILESS_MAIN(TestConversionProgress)
#include "tst_conversion_progress.moc"
