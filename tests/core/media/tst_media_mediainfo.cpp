// The MediaInfo reader: the library binding, the value rules, the quick analysis of
// generated files, the full reports with their sections and the HTML page.

#include "FileInfoFields.h"
#include "TestMedia.h"
#include "core/media/MediaInfo.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLibraryInfo>
#include <QRegularExpression>
#include <QtTest>

#include <atomic>
#include <thread>

#include <cmath>

// Qt Test suite for the MediaInfo binding; each private slot is one test, each slot ending in
// _data feeds table rows to the slot of the same name, and initTestCase runs once before all of
// them.
class TestMediaInfo : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void bitrate_data();
    void bitrate();
    void streamSizeText_data();
    void streamSizeText();
    void realFiles_data();
    void realFiles();
    void addsToTheRecord();
    void absentOrBrokenLibrary_data();
    void absentOrBrokenLibrary();
    void badFiles_data();
    void badFiles();
    void reportsOfRealFile();
    void readsSideBySide();
    void textSections();
    void htmlStructure();
    void htmlEscapesReportTexts();

private:
    // Path of the working MediaInfo library, set once in initTestCase and passed to every reader
    // below; the tests for missing or broken libraries use their own paths instead.
    QString m_lib;
};

void TestMediaInfo::initTestCase()
{
    // If the library cannot be found, the whole suite stops here, because every later test that
    // reads a file needs a valid path in m_lib.
    m_lib = TestMedia::instance().mediaInfoLib();
    QVERIFY2(!m_lib.isEmpty(), "libmediainfo is not installed");
    QVERIFY(MediaInfoLibraryValid(m_lib));
}

// Each row gives the report's bit rate text, the bit rate mode, the value already held and the
// expected kilobits per second, so the rows pin down the rounding and the fallbacks.
void TestMediaInfo::bitrate_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("expected");
    // Two values joined by " / " are averaged: (128 + 192) / 2 = 160 kb/s.
    QTest::newRow("two values are averaged") << "128000 / 192000" << "VBR" << 0 << 160;
    QTest::newRow("two values, decimals cut") << "128000.7 / 192000.9" << "" << 0 << 160;
    // Outside CBR the value is cut, not rounded: 126999 b/s gives 126, not 127.
    QTest::newRow("odd value") << "126999" << "VBR" << 0 << 126;
    // Under CBR an odd result is raised by one: 127000 gives 127, which becomes 128.
    QTest::newRow("odd CBR value is made even") << "127000" << "CBR" << 0 << 128;
    QTest::newRow("CBR rounding 127999") << "127999" << "CBR" << 0 << 128;
    QTest::newRow("127999 other mode") << "127999" << "VBR" << 0 << 127;
    // Only the mode text "CBR" gets the CBR rounding; lowercase "cbr" gives the cut value 127.
    QTest::newRow("mode is compared in capitals") << "127999" << "cbr" << 0 << 127;
    // These rows show the fallbacks: empty, unreadable, zero, half-readable or too large text
    // returns the current value unchanged, and a negative current value comes back as 0.
    QTest::newRow("empty keeps current") << "" << "VBR" << 77 << 77;
    QTest::newRow("unreadable keeps current") << "about 128 kb/s" << "" << 64 << 64;
    QTest::newRow("negative current becomes 0") << "" << "" << -5 << 0;
    QTest::newRow("zero keeps current") << "0" << "" << 96 << 96;
    QTest::newRow("half-readable pair keeps current") << "128000 / abc" << "" << 50 << 50;
    QTest::newRow("beyond 32 bits") << "99999999999" << "" << 10 << 10;
}

void TestMediaInfo::bitrate()
{
    QFETCH(QString, text);
    QFETCH(QString, mode);
    QFETCH(int, current);
    QFETCH(int, expected);
    QCOMPARE(MediaInfoText::audioBitrateKbps(text, mode, current), expected);
}

// Each row gives a stream size text and the size string and percentage it should become; the
// binary unit names KiB, MiB and GiB are rewritten as KB, MB and GB.
void TestMediaInfo::streamSizeText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("sizeStr");
    QTest::addColumn<int>("percent");
    QTest::newRow("MiB with share") << "4.27 MiB (95%)" << "4.27 MB" << 95;
    QTest::newRow("KiB") << "31.8 KiB (99%)" << "31.8 KB" << 99;
    QTest::newRow("GiB, any letter case") << "2.10 gib (100%)" << "2.10 GB" << 100;
    // A text with no readable "(nn%)" part leaves the percentage as it was, so the -7 set in
    // streamSizeText comes back unchanged.
    QTest::newRow("no share keeps the percent") << "512 Bytes" << "512 Bytes" << -7;
    QTest::newRow("unreadable share") << "1.00 MiB (n/a)" << "1.00 MB" << -7;
    QTest::newRow("empty") << "" << "" << -7;
}

void TestMediaInfo::streamSizeText()
{
    QFETCH(QString, text);
    QFETCH(QString, sizeStr);
    QFETCH(int, percent);
    // Both outputs start with marker values, so each row shows whether the parser overwrote them:
    // the size string is always replaced, even by an empty text, while -7 survives when there is
    // no readable share.
    QString s = QStringLiteral("old");
    int p = -7;
    MediaInfoText::parseStreamSizeText(text, s, p);
    QCOMPARE(s, sizeStr);
    QCOMPARE(p, percent);
}

// Each row names a generated media file and the "field=value" pairs that fileInfoMismatches checks
// after a quick analysis; A0, A1 and V0 stand for the first and second audio stream and the first
// video stream.
void TestMediaInfo::realFiles_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("mp3") << "mp3"
                         << QStringList{"Format=MPEG Audio", "NumberOfAudioStreams=1", "NumberOfVideoStreams=0",
                                        "NumberOfDataStreams=1", "MenuExists=false", "A0.Codec=MPEG Audio - Version 1",
                                        "A0.Profile=Layer 3", "A0.SamplingRate=44100", "A0.Channels=2", "A0.BitrateMode=CBR",
                                        "A0.Bitrate=128", "OverallBitrate=127", "A0.Exists=false"};
    QTest::newRow("24-bit flac") << "flac24"
                                 << QStringList{"Format=FLAC", "FormatInfo=Free Lossless Audio Codec", "A0.Codec=FLAC",
                                                "A0.BitsPerSample=24", "A0.SamplingRate=48000", "A0.Channels=1",
                                                "A0.Frames=96000", "A0.DurationMs=2000", "Duration=2000",
                                                "DurationStr=00:00:02.000", "A0.BitrateMode=VBR"};
    // The duration of a Matroska stream comes with decimals ("2023.000000").
    QTest::newRow("mkv, video and two languages")
        << "mkv2audio"
        << QStringList{"Format=Matroska", "NumberOfVideoStreams=1", "NumberOfAudioStreams=2", "NumberOfDataStreams=3",
                       "A0.Language=English", "A1.Language=German", "A0.SamplingRate=44100", "A1.SamplingRate=48000",
                       "A0.Channels=2", "A1.Channels=1", "A0.CodecID=A_AAC-2", "A1.Codec=AC-3", "A1.Bitrate=96",
                       "A1.BitrateMode=CBR", "V0.Codec=AVC", "V0.CodecID=V_MPEG4/ISO/AVC", "V0.Width=160", "V0.Height=120",
                       "V0.FPS=25", "V0.DARStr=4:3", "V0.DAR=1.333", "V0.Frames=50", "V0.ScanType=Progressive"};
    QTest::newRow("mp4 with chapters") << "mp4chapters"
                                       << QStringList{"Format=MPEG-4", "MenuExists=true", "NumberOfAudioStreams=1",
                                                      "A0.CodecID=mp4a-40-2", "A0.SamplingRate=44100", "ChapterCount=0"};
    // 44.1 kHz stereo 16-bit: 1411.2 kbit/s, constant, so 1412; the overall 1411 does not lower it.
    QTest::newRow("stereo wav") << "wav"
                                << QStringList{"Format=Wave", "A0.Codec=PCM", "A0.CodecID=1", "A0.BitsPerSample=16",
                                               "A0.Channels=2", "A0.BitrateMode=CBR", "A0.Bitrate=1412", "OverallBitrate=1411",
                                               "A0.StreamSize=176400", "A0.StreamSizeStr=172 KB", "A0.StreamSizeInPercent=100",
                                               "A0.Frames=44100"};
}

// Runs the quick analysis on one generated file, checks the listed fields, and then compares the
// duration with ffprobe's reading of the same file.
void TestMediaInfo::realFiles()
{
    QFETCH(QString, fixture);
    QFETCH(QStringList, expected);
    TestMedia &tm = TestMedia::instance();
    const QString file = tm.path(fixture);
    // An empty path means the file could not be generated, and the helper's error text says why.
    QVERIFY2(!file.isEmpty(), qPrintable(tm.errorText()));

    TVideoFileInfo fi;
    QVERIFY(GetFileInfo_MediaInfo(file, m_lib, fi));
    const QStringList wrong = fileInfoMismatches(fi, expected);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QLatin1String("; "))));
    // The quick analysis also keeps the library's plain text report, which opens with the General
    // section.
    QVERIFY(fi.MediaInfoFull_Text.startsWith(QStringLiteral("General")));

    // The duration agrees with ffprobe's within a few milliseconds.
    const double probeMs = tm.probe(file).value(QStringLiteral("format")).toObject().value(QStringLiteral("duration")).toString().toDouble() * 1000.0;
    // Both durations are in milliseconds, so up to 30 ms of difference is accepted.
    QVERIFY2(std::fabs(fi.Duration - probeMs) <= 30, qPrintable(QStringLiteral("%1 vs %2").arg(fi.Duration).arg(probeMs)));
    // DurationStr has the form "00:00:02.000", which is 12 characters.
    QCOMPARE(fi.DurationStr.size(), 12);
    // Every audio stream found must carry its own positive duration, not just the file as a whole.
    for (int i = 0; i < fi.NumberOfAudioStreams; ++i)
        QVERIFY(ElementOrEmpty(fi.AudioStreams, i).DurationMs > 0);
}

// Analyses into a record that already holds values, to show which fields are added to, which are
// kept and which are filled in.
void TestMediaInfo::addsToTheRecord()
{
    TestMedia &tm = TestMedia::instance();
    TVideoFileInfo fi;
    fi.FileName = QStringLiteral("kept");
    fi.Duration = 5;
    fi.NumberOfDataStreams = 10;
    ElementToFill(fi.AudioStreams, 0).StreamIndex = 4;
    QVERIFY(GetFileInfo_MediaInfo(tm.path(QStringLiteral("flac24")), m_lib, fi));
    QCOMPARE(fi.FileName, QStringLiteral("kept"));
    // The record already has a duration of 5 ms, which is above 0, so the file's 2000 ms does not
    // replace it.
    QCOMPARE(fi.Duration, 5.0);        // only set while not above 0
    QCOMPARE(fi.NumberOfDataStreams, 11); // 10 + general + audio - general
    // The stream index set before the analysis is kept, while the stream's duration is filled in
    // from the file.
    QCOMPARE(ElementOrEmpty(fi.AudioStreams, 0).StreamIndex, 4);
    QCOMPARE(ElementOrEmpty(fi.AudioStreams, 0).DurationMs, 2000);
}

// Four library paths that must all be rejected: a missing file, a file that only starts like a
// binary, a real shared library without MediaInfo's functions, and an empty path.
void TestMediaInfo::absentOrBrokenLibrary_data()
{
    QTest::addColumn<QString>("lib");
    QTest::newRow("missing file") << TestMedia::instance().dir() + QStringLiteral("/libmediainfo.so.0");
    QTest::newRow("not a library")
        << TestMedia::instance().writeBytes(QStringLiteral("broken-libmediainfo.so.0"), QByteArray("\x7f" "ELF garbage", 12));
    // The Qt Core library loads as a shared library, so this row checks the look-up of the entry
    // points rather than the loading of the file.
    QTest::newRow("library without the entry points")
        << QLibraryInfo::path(QLibraryInfo::LibrariesPath) + QStringLiteral("/libQt6Core.so.6");
    QTest::newRow("empty path") << QString();
}

// A rejected library must fail cleanly: the record stays as it was, the report object is invalid
// and empty, and loading the real library later still works.
void TestMediaInfo::absentOrBrokenLibrary()
{
    QFETCH(QString, lib);
    TestMedia &tm = TestMedia::instance();
    QVERIFY(!MediaInfoLibraryValid(lib));
    TVideoFileInfo fi;
    fi.Format = QStringLiteral("unchanged");
    QVERIFY(!GetFileInfo_MediaInfo(tm.path(QStringLiteral("mp3")), lib, fi));
    // A failed analysis leaves the record unchanged, so fields set before the call remain.
    QCOMPARE(fi.Format, QStringLiteral("unchanged"));
    QCOMPARE(fi.NumberOfAudioStreams, 0);
    TMediaInfo mi(lib, tm.path(QStringLiteral("mp3")), false);
    QVERIFY(!mi.Valid());
    QVERIFY(mi.FullTextReport().isEmpty());
    QVERIFY(mi.TextGeneralList().isEmpty());
    // The real library still works afterwards.
    QVERIFY(GetFileInfo_MediaInfo(tm.path(QStringLiteral("mp3")), m_lib, fi));
    QCOMPARE(fi.Format, QStringLiteral("MPEG Audio"));
}

// The opened column says whether the library can open the file at all: an empty or missing file
// cannot be opened, while a non-media file or a cut-off file opens but holds no streams.
void TestMediaInfo::badFiles_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<bool>("opened");
    QTest::newRow("empty") << "empty" << false;
    QTest::newRow("missing") << "" << false;
    QTest::newRow("not media") << "notmedia" << true;
    QTest::newRow("truncated") << "truncated" << true;
}

void TestMediaInfo::badFiles()
{
    QFETCH(QString, fixture);
    QFETCH(bool, opened);
    TestMedia &tm = TestMedia::instance();
    // An empty fixture name stands for a path in the test folder that does not exist.
    const QString file = fixture.isEmpty() ? tm.dir() + QStringLiteral("/missing.mp3") : tm.path(fixture);
    TVideoFileInfo fi;
    // The return value shows whether the file opened, not whether it held media, which is why the
    // non-media and cut-off rows expect true.
    QCOMPARE(GetFileInfo_MediaInfo(file, m_lib, fi), opened);
    QCOMPARE(fi.NumberOfAudioStreams, 0);
    // Even a failed or empty read must never leave a negative duration.
    QVERIFY(fi.Duration >= 0);
    TMediaInfo mi(m_lib, file, true);
    QCOMPARE(mi.Valid(), opened);
    if (!opened)
        QVERIFY(mi.FullJsonReport().isEmpty());
}

// Four reader threads analyse the files at the same time while a fifth thread keeps making full
// reports; any result that differs from the one read alone is counted as wrong.
void TestMediaInfo::readsSideBySide()
{
    // Analyses run at once while full reports change the library's options: each
    // analysis still gives what it gives alone.
    TestMedia &tm = TestMedia::instance();
    const QStringList files = {tm.path(QStringLiteral("wav")), tm.path(QStringLiteral("mp3")),
                               tm.path(QStringLiteral("flac24")), tm.path(QStringLiteral("mkv2audio")),
                               tm.path(QStringLiteral("mp4chapters"))};
    // Gives the format, duration, audio stream count, first audio codec and text report of one
    // file, so that two analyses can be compared as lists.
    const auto describe = [this](const QString &f) {
        TVideoFileInfo fi;
        GetFileInfo_MediaInfo(f, m_lib, fi);
        return QStringList{fi.Format, QString::number(fi.Duration), QString::number(fi.NumberOfAudioStreams),
                           ElementOrEmpty(fi.AudioStreams, 0).Codec, fi.MediaInfoFull_Text};
    };
    // The baseline is read one file at a time before any thread starts, and the full report of the
    // mkv file is read alone too.
    QList<QStringList> alone;
    for (const QString &f : files) {
        alone << describe(f);
        QVERIFY(alone.last().at(4).startsWith(QStringLiteral("General")));
    }
    const QString fullAlone = TMediaInfo(m_lib, files.at(3), true).FullTextReport();
    // The counter and the flag are atomic because all five threads touch them.
    std::atomic<int> wrong{0};
    std::atomic<bool> stop{false};
    // Makes full reports of the mkv file until told to stop; it starts before the readers so that
    // it runs while they work.
    std::thread reports([&] {
        while (!stop)
            if (TMediaInfo(m_lib, files.at(3), true).FullTextReport() != fullAlone)
                ++wrong;
    });
    std::vector<std::thread> readers;
    for (int t = 0; t < 4; ++t)
        readers.emplace_back([&, t] {
            for (int round = 0; round < 12; ++round) {
                // Each reader starts at a different file and moves on by one each round: for t = 2
                // and round 4, k = 6 % 5 = 1, the mp3 file.
                const int k = (t + round) % int(files.size());
                if (describe(files.at(k)) != alone.at(k))
                    ++wrong;
            }
        });
    for (std::thread &r : readers)
        r.join();
    // The stop flag is set only after all readers have joined, so report building goes on for the
    // whole time the readers run.
    stop = true;
    reports.join();
    QCOMPARE(wrong.load(), 0);
}

// Checks the reports of the two-language mkv file: the text report split into sections, the JSON
// report, the complete report, and the chapter names of the mp4 file.
void TestMediaInfo::reportsOfRealFile()
{
    TestMedia &tm = TestMedia::instance();
    const QString file = tm.path(QStringLiteral("mkv2audio"));
    TMediaInfo mi(m_lib, file, false);
    QVERIFY(mi.Valid());
    QCOMPARE(mi.MediaFile(), file);
    QVERIFY(mi.FullTextReport().startsWith(QStringLiteral("General")));
    // The stored text report has no trailing line break.
    QVERIFY(!mi.FullTextReport().endsWith(QLatin1Char('\n')));
    QCOMPARE(mi.TextGeneralList().size(), 1);
    QCOMPARE(mi.TextVideoList().size(), 1);
    QCOMPARE(mi.TextAudioList().size(), 2);
    QVERIFY(mi.TextMenuList().isEmpty());
    QVERIFY(mi.TextAudioList().at(1).contains({QStringLiteral("Language"), QStringLiteral("German")}));
    QVERIFY(mi.TextVideoList().at(0).contains({QStringLiteral("Width"), QStringLiteral("160 pixels")}));

    // The JSON report is valid, indented, and describes the same streams.
    const QJsonDocument doc = QJsonDocument::fromJson(mi.FullJsonReport().toUtf8());
    QVERIFY(doc.isObject());
    QVERIFY(mi.FullJsonReport().contains(QStringLiteral("\n    ")));
    const QJsonArray tracks = doc.object().value(QStringLiteral("media")).toObject().value(QStringLiteral("track")).toArray();
    // The mkv file has one general, one video and two audio tracks, so the JSON report lists four
    // tracks, and the one at index 2 is the first audio track.
    QCOMPARE(tracks.size(), 4);
    QCOMPARE(tracks.at(2).toObject().value(QStringLiteral("@type")).toString(), QStringLiteral("Audio"));

    // The complete report says more.
    TMediaInfo complete(m_lib, file, true);
    // The third argument asks for the complete report, which has more fields and so is longer than
    // the quick one.
    QVERIFY(complete.FullTextReport().size() > mi.FullTextReport().size());
    // ... and does not leave the library in that mode for the quick reader.
    TVideoFileInfo fi;
    GetFileInfo_MediaInfo(file, m_lib, fi);
    // The quick reader's text, once trimmed, equals the quick report, so it was not made in
    // complete mode after the complete report above.
    QCOMPARE(fi.MediaInfoFull_Text.trimmed(), mi.FullTextReport());

    // Menu entries are named by their times.
    TMediaInfo chapters(m_lib, tm.path(QStringLiteral("mp4chapters")), false);
    QVERIFY(!chapters.TextMenuList().isEmpty());
    // The last menu entry pairs the chapter's start time with the second chapter title given when
    // the file was made.
    QVERIFY(chapters.TextMenuList().last().contains({QStringLiteral("00:00:01.250"), TestMedia::chapterTitles().at(1)}));
}

// Feeds a hand-written report to the text parser of an invalid object, so the rules for sections
// can be checked without the library.
void TestMediaInfo::textSections()
{
    TMediaInfo mi(QString(), QString(), false);
    QVERIFY(!mi.Valid());
    // The report uses CRLF line ends, padded keys, a heading padded with spaces, a Chapters
    // section and a menu that holds a line without a colon.
    mi.ParseTextReport(QStringLiteral("General\r\n"
                                      "Complete name : /a/b.mkv\r\n"
                                      "Format        : Matroska\r\n"
                                      "\r\n"
                                      "Audio #1\r\n"
                                      "Format : AAC\r\n"
                                      "\r\n"
                                      "Audio #2\r\n"
                                      "Format : AC-3\r\n"
                                      "Bit rate : 96.0 kb/s\r\n"
                                      "\r\n"
                                      "Chapters\r\n"
                                      "Something : x\r\n"
                                      "\r\n"
                                      "  other  \r\n"
                                      "ID : 9\r\n"
                                      "\r\n"
                                      "Menu\r\n"
                                      "00:00:00.000 : en:Intro\r\n"
                                      "No value line without colon\r\n"
                                      "Last : 1"));
    QCOMPARE(mi.TextGeneralList().size(), 1);
    QCOMPARE(mi.TextGeneralList().at(0),
             (TMediaInfoSection{{"Complete name", "/a/b.mkv"}, {"Format", "Matroska"}}));
    QCOMPARE(mi.TextAudioList().size(), 2);
    QCOMPARE(mi.TextAudioList().at(1), (TMediaInfoSection{{"Format", "AC-3"}, {"Bit rate", "96.0 kb/s"}}));
    QCOMPARE(mi.TextOtherList().size(), 1);
    // The only other section is the one under the padded heading "other", holding ID 9; the
    // Chapters block does not show up among them.
    QCOMPARE(mi.TextOtherList().at(0), (TMediaInfoSection{{"ID", "9"}}));
    // A heading line inside a section starts a new section of the same kind; menu
    // entries are named by their times.
    QCOMPARE(mi.TextMenuList().size(), 1);
    // The only menu section holds just "Last : 1"; the time entry before the line without a colon
    // is not kept.
    QCOMPARE(mi.TextMenuList().at(0), (TMediaInfoSection{{"Last", "1"}}));
    // Parsing a second report replaces all earlier sections, as the empty general and video lists
    // show next.
    mi.ParseTextReport(QStringLiteral("Menu\n00:00:00.000 : en:Intro\n00:01:00.000 : Next: part"));
    // A value can contain colons of its own, as in "en:Intro" and "Next: part".
    QCOMPARE(mi.TextMenuList(), (TMediaInfoSectionList{{{"00:00:00.000", "en:Intro"}, {"00:01:00.000", "Next: part"}}}));
    QVERIFY(mi.TextGeneralList().isEmpty());
    QVERIFY(mi.TextVideoList().isEmpty());
}

// Builds the HTML page from a parsed report with two general and two audio sections and checks it
// in both the light and the dark theme.
void TestMediaInfo::htmlStructure()
{
    TMediaInfo mi(QString(), QString(), false);
    mi.ParseTextReport(QStringLiteral("General\nFormat : MPEG-4\n\nGeneral\nFormat : second\n\nAudio #1\nFormat : AAC\n\n"
                                      "Audio #2\nFormat : AC-3\n"));
    for (const bool dark : {false, true}) {
        const QString html = mi.AsHtml(dark);
        QVERIFY(html.startsWith(QStringLiteral("<html>\r\n\r\n<head>\r\n<META http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\" />\r\n\r\n<style>\r\n")));
        QVERIFY(html.endsWith(QStringLiteral("</body>\r\n</html>\r\n")));
        // Only one rule appears, between the general part and the stream sections.
        QCOMPARE(html.count(QStringLiteral("<hr>")), 1);
        QCOMPARE(html.count(QStringLiteral("<table>")), 3); // only the first general section
        QVERIFY(!html.contains(QStringLiteral("second")));
        // The offsets prove the order of the page: the General heading, then the rule, then the
        // numbered audio headings "n / total".
        const qsizetype g = html.indexOf(QStringLiteral(">General</div>"));
        const qsizetype hr = html.indexOf(QStringLiteral("<hr>"));
        const qsizetype a1 = html.indexOf(QStringLiteral(">Audio 1 / 2</div>"));
        const qsizetype a2 = html.indexOf(QStringLiteral(">Audio 2 / 2</div>"));
        QVERIFY(g > 0 && g < hr && hr < a1 && a1 < a2);
        // Each kind of section colours its parameter cells in its own colour, with different
        // values for the dark and the light theme.
        const QString general = dark ? QStringLiteral("#4d4931") : QStringLiteral("#FCFCE0");
        const QString audio = dark ? QStringLiteral("#2f4a36") : QStringLiteral("#DFF2E7");
        QVERIFY(html.contains(QStringLiteral("<tr>\r\n  <td class=\"tdParam\" style=\"background-color: %1\"><nobr>Format</nobr></td>\r\n"
                                             "  <td class=\"tdValue\">MPEG-4</td>\r\n</tr>").arg(general)));
        QVERIFY(html.contains(QStringLiteral("<table>\r\n<th>Param</th><th>Value</th>\r\n<tr>\r\n  <td class=\"tdParam\" style=\"background-color: %1\"><nobr>Format</nobr></td>\r\n"
                                             "  <td class=\"tdValue\">AC-3</td>\r\n</tr>\r\n</table>").arg(audio)));
        // Only the dark page sets the #3C3C3C background, and only the light page sets black text
        // on #f0f0f0.
        QCOMPARE(html.contains(QStringLiteral("background-color: #3C3C3C;}")), dark);
        QCOMPARE(html.contains(QStringLiteral("color: black; background-color: #f0f0f0;}")), !dark);
    }

    // Nothing read: a page without sections.
    TMediaInfo empty(QString(), QString(), false);
    const QString html = empty.AsHtml(false);
    QVERIFY(!html.contains(QStringLiteral("<table>")));
    QVERIFY(!html.contains(QStringLiteral("<hr>")));
}

// Makes an mp3 file whose title holds markup and an ampersand, then checks that the HTML page
// escapes them.
void TestMediaInfo::htmlEscapesReportTexts()
{
    TestMedia &tm = TestMedia::instance();
    QString err;
    // ffmpeg makes a one-second sine tone with the lavfi input and encodes it with libmp3lame; err
    // gets the reason if this fails.
    const QString file = tm.make(QStringLiteral("markup.mp3"),
                                 {QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"), QStringLiteral("sine=duration=1"),
                                  QStringLiteral("-metadata"), QStringLiteral("title=<b>Tom & Jerry</b>"), QStringLiteral("-c:a"),
                                  QStringLiteral("libmp3lame")},
                                 &err);
    QVERIFY2(!file.isEmpty(), qPrintable(err));
    TMediaInfo mi(m_lib, file, false);
    QVERIFY(mi.Valid());
    const QString html = mi.AsHtml(false);
    // The title shows up only in escaped form, so it cannot open a bold tag in the page.
    QVERIFY(html.contains(QStringLiteral("&lt;b&gt;Tom &amp; Jerry&lt;/b&gt;")));
    QVERIFY(!html.contains(QStringLiteral("<b>Tom")));
    QCOMPARE(html.count(QStringLiteral("<hr>")), 1); // general, then audio
}

// QTEST_GUILESS_MAIN builds a main that runs the suite without a GUI application; the moc include
// supplies the meta-object code for the slots.
QTEST_GUILESS_MAIN(TestMediaInfo)
#include "tst_media_mediainfo.moc"
