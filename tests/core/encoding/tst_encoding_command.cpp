// The complete FFmpeg command: seeks, time range, chapters, user parameters and order.

#include "EncodingTestUtil.h"

#include "core/settings/AppPaths.h"
#include "core/encoding/CommandBuilder.h"
#include "core/encoding/OutputFormats.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

// Checks how GetEncodingParams turns settings text into a finished FFmpeg job: the one-pass
// display text, the split argument list, the five time values and the side fields it must keep or
// rebuild. Each command row applies settings with TestUtil::apply, builds a TEncodingRow only when
// a chapter string is given, and compares against exact expected text, so blanks count as much as
// tokens. Smaller slots pin MsToSecondsText, GetParamOrder and DropStreamCopyForWav. initTestCase
// must run first, because it fills m_app with the paths and resolved tools that every build reads.
class TestCommand : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void command_data();
    void command();
    void keepsWhatItDoesNotBuild();
    void startFromPercent();
    void argumentsCarryAnyFileName();
    void secondsText_data();
    void secondsText();
    void paramOrder_data();
    void paramOrder();
    void streamCopyIntoWav();

private:
    QTemporaryDir m_appDir;
    // Set once in initTestCase under the temporary folder and passed to every GetEncodingParams
    // call, which takes its ffmpeg path from here.
    TAppParams m_app;
};

void TestCommand::initTestCase()
{
    QVERIFY(m_appDir.isValid());
    InitAppParams(m_app, m_appDir.path());
    // keepsWhatItDoesNotBuild later requires the resolved ffmpeg to be executable, so these tests
    // need ffmpeg installed on the system.
    ResolveAllTools(m_app, m_appDir.path());
}

void TestCommand::command_data()
{
    QTest::addColumn<QString>("settings");
    QTest::addColumn<QString>("chapter"); // "start|end" in ms for a chapter row
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QList<int>>("times"); // Start, End, Duration, Quick, Slow

    // The mp3 prefix fixes bitrate 192 and order 0. The flac prefix fills both user parts with -u1
    // and -u2, so the order rows can show where each one lands.
    const QString mp3 = QStringLiteral("AudioBitrate=192;ParamOrder=0;");
    const QString flac = QStringLiteral("OutputFormat=10;UserParamsCL1=-u1;UserParamsCL2=-u2;");
    const QString none;
    // Start 1:30.500 is 90500 ms and end 2:00 is 120000, so the duration is 29500. The start is
    // split into a quick seek before -i of 90500 - 40000 = 50500 and a slow seek after -i of
    // 40000.
    QTest::newRow("assembled example")
        << mp3 + "TimeStart=1;TimeStartM=1;TimeStartS=30;TimeStartMs=500;TimeEnd=1;TimeEndM=2;UserParamsCL1=-map_metadata -1"
        << none
        << "-y -ss 50.500 -i \"/in/a.mkv\" -ss 40.000 -vn -sn -c:a libmp3lame -b:a 192k -ac 2 -t 29.500 -map_metadata -1 "
           "\"/out/a.mp3\""
        << QList<int>{90500, 120000, 29500, 50500, 40000};
    // With no range, start and end stay -1 and DurationMs falls back to the 300 s file length from
    // makeInfo. The empty pre-input seek slot still leaves two blanks between -y and -i.
    QTest::newRow("no time range") << mp3 << none
                                   << "-y  -i \"/in/a.mkv\" -vn -sn -c:a libmp3lame -b:a 192k -ac 2 \"/out/a.mp3\""
                                   << QList<int>{-1, -1, 300000, -1, -1};
    // Start 30000 gives quick 30000 - 40000 = -10000. No seek goes before -i, and the whole start
    // goes into the slow seek after it.
    QTest::newRow("start below the margin") << mp3 + "TimeStart=1;TimeStartS=30" << none
                                            << "-y  -i \"/in/a.mkv\" -ss 30.000 -vn -sn -c:a libmp3lame -b:a 192k -ac 2 "
                                               "\"/out/a.mp3\""
                                            << QList<int>{30000, -1, -1, -10000, 30000};
    // Quick is exactly 0 here, and that also puts no seek before -i.
    QTest::newRow("start at the margin") << mp3 + "TimeStart=1;TimeStartS=40" << none
                                         << "-y  -i \"/in/a.mkv\" -ss 40.000 -vn -sn -c:a libmp3lame -b:a 192k -ac 2 "
                                            "\"/out/a.mp3\""
                                         << QList<int>{40000, -1, -1, 0, 40000};
    // The 30 s value is ignored while its check box is off.
    QTest::newRow("start check box off") << mp3 + "TimeStart=0;TimeStartS=30" << none
                                         << "-y  -i \"/in/a.mkv\" -vn -sn -c:a libmp3lame -b:a 192k -ac 2 \"/out/a.mp3\""
                                         << QList<int>{-1, -1, 300000, -1, -1};
    // A checked start whose fields are all zero counts as no start.
    QTest::newRow("start of zero is no start") << mp3 + "TimeStart=1" << none
                                               << "-y  -i \"/in/a.mkv\" -vn -sn -c:a libmp3lame -b:a 192k -ac 2 "
                                                  "\"/out/a.mp3\""
                                               << QList<int>{-1, -1, 300000, -1, -1};
    // With an end but no start, the duration equals the end: 10000, written as -t 10.000.
    QTest::newRow("end only") << mp3 + "TimeEnd=1;TimeEndS=10" << none
                              << "-y  -i \"/in/a.mkv\" -vn -sn -c:a libmp3lame -b:a 192k -ac 2 -t 10.000 \"/out/a.mp3\""
                              << QList<int>{-1, 10000, 10000, -1, -1};
    // An end of 0 still writes -t 0.000, while DurationMs reports the file's 300000.
    QTest::newRow("end at zero") << mp3 + "TimeEnd=1" << none
                                 << "-y  -i \"/in/a.mkv\" -vn -sn -c:a libmp3lame -b:a 192k -ac 2 -t 0.000 \"/out/a.mp3\""
                                 << QList<int>{-1, 0, 300000, -1, -1};
    // Start 60000 is after end 30000, so the end offset and the duration both become 0. The limit
    // is still written as -t 0.000.
    QTest::newRow("end before start") << mp3 + "TimeStart=1;TimeStartM=1;TimeEnd=1;TimeEndS=30" << none
                                      << "-y -ss 20.000 -i \"/in/a.mkv\" -ss 40.000 -vn -sn -c:a libmp3lame -b:a 192k "
                                         "-ac 2 -t 0.000 \"/out/a.mp3\""
                                      << QList<int>{60000, 0, 0, 20000, 40000};
    // Fields are not capped: 24 h + 60 min + 60 s + 999 ms = 90060999 ms, and quick is 90060999 -
    // 40000 = 90020999. Equal start and end give duration 0.
    QTest::newRow("largest time range") << mp3 + "TimeStart=1;TimeStartH=24;TimeStartM=60;TimeStartS=60;TimeStartMs=999;"
                                                 "TimeEnd=1;TimeEndH=24;TimeEndM=60;TimeEndS=60;TimeEndMs=999"
                                        << none
                                        << "-y -ss 90020.999 -i \"/in/a.mkv\" -ss 40.000 -vn -sn -c:a libmp3lame -b:a 192k "
                                           "-ac 2 -t 0.000 \"/out/a.mp3\""
                                        << QList<int>{90060999, 90060999, 0, 90020999, 40000};
    // The chapter's 60000..90000 replaces the settings' 5 s..9 s range, giving duration 30000.
    // Chapter rows also add -map_chapters -1 and clear CUESHEET in the container and audio
    // metadata.
    QTest::newRow("chapter row") << mp3 + "TimeStart=1;TimeStartS=5;TimeEnd=1;TimeEndS=9" << "60000|90000"
                                 << "-y -ss 20.000 -i \"/in/a.mkv\" -ss 40.000 -vn -sn -c:a libmp3lame -b:a 192k -ac 2 "
                                    "-t 30.000 -map_chapters -1 -metadata CUESHEET= -metadata:s:a CUESHEET= \"/out/a.mp3\""
                                 << QList<int>{60000, 90000, 30000, 20000, 40000};
    // A chapter that starts at 0 gets no seek at all, only -t 12.000.
    QTest::newRow("chapter from zero") << mp3 << "0|12000"
                                       << "-y  -i \"/in/a.mkv\" -vn -sn -c:a libmp3lame -b:a 192k -ac 2 -t 12.000"
                                          " -map_chapters -1 -metadata CUESHEET= -metadata:s:a CUESHEET= \"/out/a.mp3\""
                                       << QList<int>{0, 12000, 12000, -1, -1};
    // End -1 runs to the file's end: no -t and DurationMs -1. Start 70000 splits into 30000 quick
    // and 40000 slow.
    QTest::newRow("last track to the end") << mp3 << "70000|-1"
                                           << "-y -ss 30.000 -i \"/in/a.mkv\" -ss 40.000 -vn -sn -c:a libmp3lame -b:a 192k "
                                              "-ac 2 -map_chapters -1 -metadata CUESHEET= -metadata:s:a CUESHEET= \"/out/a.mp3\""
                                           << QList<int>{70000, -1, -1, 30000, 40000};
    // A chapter without length cuts nothing: never the whole file.
    QTest::newRow("chapter ending where it starts") << mp3 << "5000|5000"
                                                    << "-y  -i \"/in/a.mkv\" -ss 5.000 -vn -sn -c:a libmp3lame -b:a 192k "
                                                       "-ac 2 -t 0.000 -map_chapters -1 -metadata CUESHEET= -metadata:s:a CUESHEET= \"/out/a.mp3\""
                                                    << QList<int>{5000, 5000, 0, -35000, 5000};
    // Like the row above, an end before the start gives duration 0 and -t 0.000. Quick is 8000 -
    // 40000 = -32000, so only the slow seek appears.
    QTest::newRow("chapter ending before it starts") << mp3 << "8000|5000"
                                                     << "-y  -i \"/in/a.mkv\" -ss 8.000 -vn -sn -c:a libmp3lame -b:a 192k "
                                                        "-ac 2 -t 0.000 -map_chapters -1 -metadata CUESHEET= -metadata:s:a CUESHEET= \"/out/a.mp3\""
                                                     << QList<int>{8000, 5000, 0, -32000, 8000};
    // The parts between '|' act as memo lines. The blank line and the '# note' line vanish, the
    // others are trimmed at both ends but keep their inner double blanks, and they are joined by
    // single blanks.
    QTest::newRow("memo lines") << mp3 + "UserParamsCL1=  |# note|-metadata  title=x|   -vn  " << none
                                << "-y  -i \"/in/a.mkv\" -vn -sn -c:a libmp3lame -b:a 192k -ac 2  -metadata  title=x -vn "
                                   "\"/out/a.mp3\""
                                << QList<int>{-1, -1, 300000, -1, -1};
    // The quotes pass into the text unchanged, so splitCommand later keeps title=a b as one
    // argument.
    QTest::newRow("quoted user parameter") << mp3 + "UserParamsCL2=-metadata \"title=a b\"" << none
                                           << "-y  -i \"/in/a.mkv\" -vn -sn -c:a libmp3lame -b:a 192k -ac 2   -metadata "
                                              "\"title=a b\" \"/out/a.mp3\""
                                           << QList<int>{-1, -1, 300000, -1, -1};
    // ParamOrder 0..5 pick the six arrangements of the app part A and the user parts CL1 and CL2,
    // in the order each row name spells out.
    QTest::newRow("order A CL1 CL2") << flac + "ParamOrder=0" << none
                                     << "-y  -i \"/in/a.mkv\" -vn -sn -c:a flac -sample_fmt s16  -u1 -u2 \"/out/a.mp3\""
                                     << QList<int>{-1, -1, 300000, -1, -1};
    QTest::newRow("order CL1 A CL2") << flac + "ParamOrder=1" << none
                                     << "-u1 -y  -i \"/in/a.mkv\" -vn -sn -c:a flac -sample_fmt s16  -u2 \"/out/a.mp3\""
                                     << QList<int>{-1, -1, 300000, -1, -1};
    QTest::newRow("order CL1 CL2 A") << flac + "ParamOrder=2" << none
                                     << "-u1 -u2 -y  -i \"/in/a.mkv\" -vn -sn -c:a flac -sample_fmt s16 \"/out/a.mp3\""
                                     << QList<int>{-1, -1, 300000, -1, -1};
    QTest::newRow("order A CL2 CL1") << flac + "ParamOrder=3" << none
                                     << "-y  -i \"/in/a.mkv\" -vn -sn -c:a flac -sample_fmt s16  -u2 -u1 \"/out/a.mp3\""
                                     << QList<int>{-1, -1, 300000, -1, -1};
    QTest::newRow("order CL2 A CL1") << flac + "ParamOrder=4" << none
                                     << "-u2 -y  -i \"/in/a.mkv\" -vn -sn -c:a flac -sample_fmt s16  -u1 \"/out/a.mp3\""
                                     << QList<int>{-1, -1, 300000, -1, -1};
    QTest::newRow("order CL2 CL1 A") << flac + "ParamOrder=5" << none
                                     << "-u2 -u1 -y  -i \"/in/a.mkv\" -vn -sn -c:a flac -sample_fmt s16 \"/out/a.mp3\""
                                     << QList<int>{-1, -1, 300000, -1, -1};
    // Index -1 falls back to CL1 A CL2, the same as index 1.
    QTest::newRow("no order chosen") << flac + "ParamOrder=-1" << none
                                     << "-u1 -y  -i \"/in/a.mkv\" -vn -sn -c:a flac -sample_fmt s16  -u2 \"/out/a.mp3\""
                                     << QList<int>{-1, -1, 300000, -1, -1};
    // CL1 is empty but its separator stays, so three blanks come between s16 and -u2.
    QTest::newRow("empty part keeps its blank") << "OutputFormat=10;UserParamsCL2=-u2;ParamOrder=0" << none
                                                << "-y  -i \"/in/a.mkv\" -vn -sn -c:a flac -sample_fmt s16   -u2 "
                                                   "\"/out/a.mp3\""
                                                << QList<int>{-1, -1, 300000, -1, -1};
    // AudioBitrate=12a overrides the prefix's 192. The whole audio part, -vn and -sn included,
    // becomes ERROR, yet the time limit -t 3.000 is still assembled.
    QTest::newRow("audio error still assembled") << mp3 + "AudioBitrate=12a;TimeEnd=1;TimeEndS=3" << none
                                                 << "-y  -i \"/in/a.mkv\" ERROR -t 3.000 \"/out/a.mp3\""
                                                 << QList<int>{-1, 3000, 3000, -1, -1};
}

void TestCommand::command()
{
    QFETCH(QString, settings);
    QFETCH(QString, chapter);
    QFETCH(QString, expected);
    QFETCH(QList<int>, times);

    EncoderSettings s;
    TestUtil::apply(s, settings);
    // The 300 s length here is what the no-range rows report as DurationMs 300000.
    const auto info = TestUtil::makeInfo(QStringLiteral("Seconds=300;1.Bits=16;1.Bitrate=192"));
    TEncodingRow row;
    row.FullFileName = QStringLiteral("/in/a.mkv");
    // The rows' none is a null QString, which means a whole-file job and a null row pointer. A
    // text such as "0|12000" is not null, so it builds a chapter.
    if (!chapter.isNull()) {
        row.IsChapter = true;
        row.ChapterNo = 1;
        row.ChapterStartMs = chapter.section(QLatin1Char('|'), 0, 0).toInt();
        // section(1) takes everything after the first '|', so "70000|-1" gives an end of -1.
        row.ChapterEndMs = chapter.section(QLatin1Char('|'), 1).toInt();
    }
    TEncodingParams base;
    base.fIn = QStringLiteral("/in/a.mkv");
    base.fOut = QStringLiteral("/out/a.mp3");
    const TEncodingJob job = GetEncodingParams(base, s, *info, m_app, chapter.isNull() ? nullptr : &row);
    const TEncodingParams &p = job.Params;

    QCOMPARE(p.Params_OnePass, expected);
    QCOMPARE((QList<int>{p.StartOffsetMs, p.EndOffsetMs, p.DurationMs, p.StartOffsetQuickMs, p.StartOffsetSlowMs}), times);
    // ParamsALL must be the audio part and the additional part joined by one blank, even when the
    // additional part is empty.
    QCOMPARE(p.ParamsALL, p.ParamsAudio + QLatin1Char(' ') + p.ParamsAdditional);
    QVERIFY(p.DisableSubtitles);
    // AudioError must be set exactly when the audio part is the ERROR marker.
    QCOMPARE(job.AudioError, p.ParamsAudio == QLatin1String("ERROR"));
    // Without an error, Args must equal QProcess::splitCommand of the shown text, so the displayed
    // command matches what runs.
    if (job.AudioError)
        QVERIFY(job.Args.isEmpty()); // nothing may run
    else
        QCOMPARE(job.Args, QProcess::splitCommand(p.Params_OnePass));
}

// Fields that GetEncodingParams does not build (the FFplay and preview text) come back from base
// unchanged. Fields it owns are rebuilt from the settings: the stale filter becomes volume=1.20,
// from Volume=120, the stale CL1 is cleared, and ParamOrder 3 maps to poApp_User2_User1.
void TestCommand::keepsWhatItDoesNotBuild()
{
    EncoderSettings s;
    TestUtil::apply(s, QStringLiteral("Volume=120;ParamOrder=3"));
    const auto info = TestUtil::makeInfo(QStringLiteral("Seconds=10"));
    TEncodingParams base;
    base.fIn = QStringLiteral("/in/a.wav");
    base.fOut = QStringLiteral("/out/a.mp3");
    base.ParamsFFplay = QStringLiteral("kept");
    base.ParamsPreviewEncoding = QStringLiteral("kept too");
    base.AudioFilters = QStringLiteral("stale,");
    base.ParamsUserCL1 = QStringLiteral("stale");
    const TEncodingJob job = GetEncodingParams(base, s, *info, m_app, nullptr);
    QCOMPARE(job.Params.ParamsFFplay, QStringLiteral("kept"));
    QCOMPARE(job.Params.ParamsPreviewEncoding, QStringLiteral("kept too"));
    QCOMPARE(job.Params.AudioFilters, QStringLiteral("volume=1.20,"));
    QCOMPARE(job.Params.ParamsUserCL1, QString());
    QCOMPARE(job.Params.ParamOrder, poApp_User2_User1);
    QCOMPARE(job.Params.AudioCodec, QStringLiteral("libmp3lame"));
    QCOMPARE(job.Params.ffmpeg, m_app.ffmpeg);
    QVERIFY2(QFileInfo(job.Params.ffmpeg).isExecutable(), "the system's ffmpeg is found");
}

// StartFromPercent keeps the start already in base instead of the settings' start. 60000 ms with
// no end gives quick 20000, slow 40000 and no -t, and StartOffsetMs stays 60000.
void TestCommand::startFromPercent()
{
    EncoderSettings s;
    TestUtil::apply(s, QStringLiteral("TimeStart=1;TimeStartS=5;TimeEnd=1;TimeEndS=9;AudioBitrate=128;ParamOrder=0"));
    const auto info = TestUtil::makeInfo(QStringLiteral("Seconds=200"));
    TEncodingParams base;
    base.fIn = QStringLiteral("/in/a.wav");
    base.fOut = QStringLiteral("/out/a.mp3");
    base.StartOffsetMs = 60000;
    base.EndOffsetMs = -1;
    base.DurationMs = -1;
    TBuildOptions options;
    options.StartFromPercent = true;
    const TEncodingJob job = GetEncodingParams(base, s, *info, m_app, nullptr, options);
    QCOMPARE(job.Params.Params_OnePass, QStringLiteral("-y -ss 20.000 -i \"/in/a.wav\" -ss 40.000 -vn -sn -c:a libmp3lame "
                                                       "-b:a 128k -ac 2 \"/out/a.mp3\""));
    QCOMPARE(job.Params.StartOffsetMs, 60000);

    // Without the request the settings decide again.
    const TEncodingJob normal = GetEncodingParams(base, s, *info, m_app, nullptr);
    // The settings' 5 s..9 s range gives start 5000 and duration 9000 - 5000 = 4000.
    QCOMPARE(normal.Params.StartOffsetMs, 5000);
    QCOMPARE(normal.Params.DurationMs, 4000);
}

// Builds inside a fresh working folder so the relative names resolve there. One name begins with
// '-' and the other looks like ffmpeg's pipe: protocol.
void TestCommand::argumentsCarryAnyFileName()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString cwd = QDir::currentPath();
    QVERIFY(QDir::setCurrent(dir.path()));
    EncoderSettings s;
    const auto info = TestUtil::makeInfo({});
    TEncodingParams base;
    base.fIn = QStringLiteral("-odd \"name\".mkv");
    base.fOut = QStringLiteral("pipe:1.mp3");
    const TEncodingJob job = GetEncodingParams(base, s, *info, m_app, nullptr);
    // The working folder is restored before any check, so a failing check cannot leave the process
    // in the temporary folder.
    QVERIFY(QDir::setCurrent(cwd));

    // The text shows the names as given ...
    QVERIFY(job.Params.Params_OnePass.contains(QStringLiteral("-i \"-odd \"name\".mkv\"")));
    QVERIFY(job.Params.Params_OnePass.endsWith(QStringLiteral(" \"pipe:1.mp3\"")));
    // ... the tool gets each as one argument that can only mean the file.
    const qsizetype i = job.Args.indexOf(QStringLiteral("-i"));
    QVERIFY(i >= 0);
    // The relative input is joined to the working folder at build time, so the argument begins
    // with '/' rather than '-'.
    QCOMPARE(job.Args.at(i + 1), dir.path() + QStringLiteral("/-odd \"name\".mkv"));
    QCOMPARE(job.Args.last(), dir.path() + QStringLiteral("/pipe:1.mp3"));
    // There is exactly one -i, so the quotes inside the name did not split it into extra tokens.
    QCOMPARE(job.Args.count(QStringLiteral("-i")), 1);
}

void TestCommand::secondsText_data()
{
    // Milliseconds become seconds with exactly three decimals: 7 gives 0.007, and a value above
    // one day keeps all its digits.
    QTest::addColumn<qint64>("ms");
    QTest::addColumn<QString>("expected");
    QTest::newRow("83500") << qint64(83500) << "83.500";
    QTest::newRow("40000") << qint64(40000) << "40.000";
    QTest::newRow("7") << qint64(7) << "0.007";
    QTest::newRow("0") << qint64(0) << "0.000";
    QTest::newRow("a day") << qint64(86400999) << "86400.999";
}

void TestCommand::secondsText()
{
    QFETCH(qint64, ms);
    QFETCH(QString, expected);
    QCOMPARE(MsToSecondsText(ms), expected);
}

void TestCommand::paramOrder_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("expected");
    for (int i = 0; i <= 5; ++i)
        QTest::newRow(qPrintable(QString::number(i))) << i << i;
    // Indexes outside 0..5, here -1 and 6, return the fallback passed as the second argument.
    QTest::newRow("none chosen") << -1 << int(poUser1_App_User2);
    QTest::newRow("beyond the list") << 6 << int(poUser1_App_User2);
}

void TestCommand::paramOrder()
{
    QFETCH(int, index);
    QFETCH(int, expected);
    QCOMPARE(int(GetParamOrder(index, poUser1_App_User2)), expected);
}

void TestCommand::streamCopyIntoWav()
{
    EncoderSettings s;
    s.OutputFormat = ofExtract;
    s.Audio.TrackNo = 1;
    // Track 1 is described with index 2, so the stream copy maps 0:2.
    const auto info = TestUtil::makeInfo(QStringLiteral("1.CodecFF=dca;1.Index=2"));
    TEncodingParams base;
    base.fIn = QStringLiteral("/in/a.mkv");
    base.fOut = QStringLiteral("/out/a.WAV");
    const TEncodingJob built = GetEncodingParams(base, s, *info, m_app, nullptr);
    QCOMPARE(built.Params.Params_OnePass, QStringLiteral("-y  -i \"/in/a.mkv\" -vn -sn -c:a copy -map 0:2 \"/out/a.WAV\""));

    TEncodingJob wav = built;
    // For extraction into .WAV, the -c:a copy pair is removed from both the text and Args. The
    // text keeps the blank where the pair stood.
    DropStreamCopyForWav(wav, ofExtract, QStringLiteral(".WAV"));
    QCOMPARE(wav.Params.Params_OnePass, QStringLiteral("-y  -i \"/in/a.mkv\" -vn -sn  -map 0:2 \"/out/a.WAV\""));
    QCOMPARE(wav.Args, (QStringList{QStringLiteral("-y"), QStringLiteral("-i"), QStringLiteral("/in/a.mkv"),
                                    QStringLiteral("-vn"), QStringLiteral("-sn"), QStringLiteral("-map"),
                                    QStringLiteral("0:2"), QStringLiteral("/out/a.WAV")}));

    // Lower-case .wav with extraction, and the WAV format with .WAV, both leave the job exactly as
    // it was built.
    for (const auto &[format, ext] : {std::pair{int(ofExtract), QStringLiteral(".wav")}, std::pair{int(ofWAV), QStringLiteral(".WAV")}}) {
        TEncodingJob kept = built;
        DropStreamCopyForWav(kept, format, ext);
        QCOMPARE(kept.Params.Params_OnePass, built.Params.Params_OnePass);
        QCOMPARE(kept.Args, built.Args);
    }
}

QTEST_GUILESS_MAIN(TestCommand)
#include "tst_encoding_command.moc"
