// FFmpeg's libraries in this process against the ffmpeg and ffprobe programs: the same
// records on generated files (chapters, several audio tracks, video, odd names, broken
// input), the tags as ffprobe shows them, the choice between both ways by the tools'
// build, and the limits of reading.

#include "FileInfoFields.h"
#include "TestMedia.h"
#include "core/media/AVFormatReader.h"
#include "core/media/FFmpegInfo.h"
#include "core/media/FFprobe.h"
#include "core/media/MediaTags.h"
#include "core/process/ConRun.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

// Every field of a record, one "path=value" a line, so two records compare as texts.
QStringList dumpFileInfo(const TVideoFileInfo &fi)
{
    QStringList out;
    // The top-level fields come first, in a fixed order, and each is read by name through
    // fileInfoField. Both records are dumped in the same order, so a field that differs shows up
    // at the same index in both lists.
    for (const char *f : {"FileName", "FileSize", "Seconds", "Duration", "DurationStr", "Start", "Format", "FormatInfo",
                          "OverallBitrate", "NumberOfAudioStreams", "NumberOfVideoStreams", "NumberOfDataStreams",
                          "EncodedApplication", "MenuExists", "ChapterCount"})
        out << QStringLiteral("%1=%2").arg(QLatin1String(f), fileInfoField(fi, QLatin1String(f)).toString());
    // Emits one line per field of each numbered element, with all fields of element 0 before those
    // of element 1. For example, kind 'A', i = 1 and field "Codec" give the path "A1.Codec" and
    // the line "A1.Codec=" followed by that field's value.
    const auto element = [&out, &fi](char kind, qsizetype count, std::initializer_list<const char *> fields) {
        for (qsizetype i = 0; i < count; ++i)
            for (const char *f : fields) {
                const QString path = QStringLiteral("%1%2.%3").arg(QLatin1Char(kind)).arg(i).arg(QLatin1String(f));
                out << path + QLatin1Char('=') + fileInfoField(fi, path).toString();
            }
    };
    // Each count is taken from the record's own list. A record with one extra stream therefore has
    // more lines, every later line shifts, and the lists no longer compare equal.
    element('S', fi.StreamsStr.size(), {"StreamExists", "Str1"});
    element('V', fi.VideoStreams.size(),
            {"Exists", "Codec", "CodecID", "Profile", "PixelFormat", "DAR", "DARStr", "ScanType", "Width", "Height",
             "Bitrate", "FPS", "BitsPerPixel", "Frames", "StreamSize", "StreamSizeStr", "StreamSizeInPercent",
             "EncodedLibrary", "StreamIndex"});
    element('A', fi.AudioStreams.size(),
            {"Exists", "Codec", "CodecID", "CodecFF", "Profile", "SamplingRate", "Channels", "ChannelsStr",
             "BitsPerSample", "Frames", "Bitrate", "BitrateMode", "Language", "VideoDelay", "StreamSize",
             "StreamSizeStr", "StreamSizeInPercent", "EncodedLibrary", "StreamIndex", "DurationMs"});
    element('C', fi.Chapters.size(),
            {"Title", "IDStr", "StartTimeStr", "EndTimeStr", "StartTimeMs", "EndTimeMs", "DurationMs", "Exists"});
    // The full MediaInfo text is one list entry even if it holds line breaks, so it is compared as
    // a whole, and it comes last.
    out << QStringLiteral("MediaInfoFull_Text=") + fi.MediaInfoFull_Text;
    return out;
}

// The first lines where two dumps differ, for the failure message.
QString firstDifferences(const QStringList &a, const QStringList &b)
{
    QStringList d;
    // Walks to the longer list's length. QStringList::value gives an empty string past the end, so
    // a missing tail line shows as empty against the other side. It stops after six differing
    // lines; the first list is labelled as the program's, the second as the in-process one.
    for (qsizetype i = 0; i < qMax(a.size(), b.size()) && d.size() < 6; ++i)
        if (a.value(i) != b.value(i))
            d << QStringLiteral("program: %1\n  in process: %2").arg(a.value(i), b.value(i));
    return d.join(QLatin1Char('\n'));
}

// Prepends a shell line to the body and writes it to path. It returns an empty string when the
// open or the write fails, which is why callers test isEmpty, and the path otherwise.
QString writeScript(const QString &path, const QByteArray &body)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write("#!/bin/sh\n" + body) < 0)
        return {};
    f.close();
    // Execute bits are added after closing so the script can be started by its path like a real
    // tool.
    f.setPermissions(f.permissions() | QFileDevice::ExeOwner | QFileDevice::ExeUser);
    return path;
}

} // namespace

// QtTest runs initTestCase first, then each private slot in declaration order; a slot with a _data
// twin runs once per data row.
class TestInProcess : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void sameAnswers_data();
    void sameAnswers();
    void versionLines_data();
    void versionLines();
    void toolBuildChoosesTheWay_data();
    void toolBuildChoosesTheWay();
    void nonRegularFilesAreNeverOpened_data();
    void nonRegularFilesAreNeverOpened();
    void deadlineStopsReading();
    void eachThreadGetsItsOwnLines();
    void chaptersFollowTheFile();
    void tagsAsStored_data();
    void tagsAsStored();
    void answerKeptOnDisk();

private:
    // Shared source of the generated sample files, the tool paths and the probe helper used by
    // every test here.
    TestMedia &m_media = TestMedia::instance();
    QString m_ffmpeg, m_ffprobe, m_mediaInfo;
    // A throwaway directory that initTestCase sets as XDG_CACHE_HOME, so whatever the run keeps
    // under the user cache location lands here and is removed with the test object.
    QTemporaryDir m_cache;
};

// A failing check here makes QtTest skip every other test, since each depends on the tools, the
// MediaInfo library and the tools matching the linked libraries.
void TestInProcess::initTestCase()
{
    m_ffmpeg = m_media.ffmpeg();
    m_ffprobe = m_media.ffprobe();
    m_mediaInfo = m_media.mediaInfoLib();
    QVERIFY2(!m_ffmpeg.isEmpty() && !m_ffprobe.isEmpty(), "ffmpeg and ffprobe are needed");
    QVERIFY2(!m_mediaInfo.isEmpty(), "libmediainfo is needed");
    QVERIFY(m_cache.isValid());
    // Set before the first tool check, so any answer kept on disk from that check already goes
    // into the temporary cache.
    qputenv("XDG_CACHE_HOME", m_cache.path().toUtf8());
    // Debian's ffmpeg is the build of Debian's libraries: the in-process way is the one taken.
    QVERIFY(ToolMatchesLinkedLibraries(m_ffmpeg));
    // Both tools must match, or sameAnswers could not expect the entry points to pick the
    // in-process way.
    QVERIFY(ToolMatchesLinkedLibraries(m_ffprobe));
}

// Rows come from three sources: stock samples, files generated below under awkward names, and
// system sound files when present. Each file gets two rows, one without the MediaInfo library and
// one with it.
void TestInProcess::sameAnswers_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("withMediaInfo");

    // Short names for the arguments that every generated file repeats.
    const QString f = QStringLiteral("-f"), lv = QStringLiteral("lavfi"), i = QStringLiteral("-i");
    QStringList files;
    for (const char *name : {"wav", "mp3", "flac24", "mkv2audio", "mp4chapters", "empty", "notmedia", "truncated",
                             "blank name", "quote", "dash", "nonascii"})
        files << m_media.path(QLatin1String(name));

    // Three chapters. The first runs from 0 to 700 ms with a title, and the second from 700 to
    // 1500 ms with none. The third uses TIMEBASE 1/3, so START=5 is about 1.667 s and END=6 is 2
    // s, and its title holds a backslash escape.
    const QString meta = m_media.writeBytes(QStringLiteral("inproc.ffmeta"),
                                            ";FFMETADATA1\n[CHAPTER]\nTIMEBASE=1/1000\nSTART=0\nEND=700\ntitle=Erste\n"
                                            "[CHAPTER]\nTIMEBASE=1/1000\nSTART=700\nEND=1500\n"
                                            "[CHAPTER]\nTIMEBASE=1/3\nSTART=5\nEND=6\ntitle=Third\\nline\n");
    // Each entry is a final file name plus the ffmpeg arguments after which the output path goes;
    // lavfi sources make input files unnecessary.
    const struct {
        const char *name;
        QStringList args;
    } made[] = {
        // Matroska chapters (large ids), one without a title.
        {"chapters.mka", {f, lv, i, "sine=duration=2", i, meta, "-map", "0:a", "-map_chapters", "1", "-c:a", "flac"}},
        // ID3 chapters in an MP3.
        {"chapters.mp3", {f, lv, i, "sine=duration=2", i, meta, "-map", "0:a", "-map_chapters", "1", "-c:a", "libmp3lame"}},
        // Video with several audio tracks and a subtitle-free data mix.
        {"three tracks.mkv", {f, lv, i, "testsrc=size=176x144:rate=30:duration=2", f, lv, i, "sine=duration=2", f, lv, i,
                              "sine=frequency=800:duration=2:sample_rate=22050", f, lv, i, "anoisesrc=d=2:c=pink",
                              "-map", "0:v", "-map", "1:a", "-map", "2:a", "-map", "3:a", "-c:v", "mpeg4", "-c:a:0",
                              "libvorbis", "-c:a:1", "mp2", "-c:a:2", "libopus", "-ac:a:2", "1"}},
        {"video.mp4", {f, lv, i, "testsrc=size=320x240:rate=25:duration=2", f, lv, i, "sine=duration=2", "-c:v", "libx264",
                       "-preset", "ultrafast", "-pix_fmt", "yuv420p", "-c:a", "aac", "-b:a", "96k"}},
        // Channel counts whose layout a WAV without a mask leaves open.
        {"mono.wav", {f, lv, i, "sine=duration=1", "-ac", "1"}},
        {"six.wav", {f, lv, i, "sine=duration=1", "-ac", "6", "-c:a", "pcm_s24le"}},
        {"float.aiff", {f, lv, i, "sine=duration=1", "-ac", "2", "-c:a", "pcm_s32be"}},
        {"opus.ogg", {f, lv, i, "sine=duration=1", i, meta, "-map", "0:a", "-map_chapters", "1", "-c:a", "libopus"}},
        // A name whose second line reads like a stream line.
        {"odd\n  Stream #0:1: Audio: ac3, 48000 Hz, stereo, fltp (default)\n.mp3", {f, lv, i, "sine=duration=1"}},
        {"-dash 'quote' \"double\" [x] $HOME;.m4a", {f, lv, i, "sine=duration=1", "-c:a", "aac"}},
    };
    // Numbers the plain names: inproc0.mka, inproc1.mp3 and so on. QFileInfo::suffix keeps the
    // container, since the odd name ending in "\n.mp3" still gives "mp3".
    int n = 0;
    for (const auto &m : made) {
        // Made under a plain name, then given its own: ffmpeg reads some names its own way.
        const QString name = QString::fromUtf8(m.name);
        QString error;
        // make returns an empty path and fills error on failure, so the message below says why.
        const QString plain = m_media.make(QStringLiteral("inproc%1.%2").arg(n++).arg(QFileInfo(name).suffix()), m.args, &error);
        QVERIFY2(!plain.isEmpty(), qPrintable(error));
        const QString path = QDir(m_media.dir()).filePath(name);
        // QFile::rename refuses to overwrite an existing file, so a leftover from an earlier run
        // is removed first.
        QFile::remove(path);
        QVERIFY2(QFile::rename(plain, path), qPrintable(path));
        files << path;
    }
    // An empty entry means a stock sample could not be found or made; errorText holds the reason.
    QVERIFY2(!files.contains(QString()), qPrintable(m_media.errorText()));
    // Real recordings where the system has them (Debian's sound themes and alsa-utils).
    QStringList real;
    // Recursive scan of the system sound directory; if it is missing or empty, the rows simply
    // have no real recordings.
    for (QDirIterator it(QStringLiteral("/usr/share/sounds"), {QStringLiteral("*.oga"), QStringLiteral("*.ogg"), QStringLiteral("*.wav")},
                         QDir::Files, QDirIterator::Subdirectories);
         it.hasNext();)
        real << it.next();
    // QDirIterator's order is not fixed, so sorting keeps the every-third pick and the row names
    // the same from run to run.
    real.sort();
    // Every third one keeps the run short while covering each package.
    for (qsizetype k = 0; k < real.size(); k += 3)
        files << real.at(k);
    for (const QString &file : std::as_const(files)) {
        // System sounds are labelled by their path under the sound directory, and other files by
        // their name. Newlines become '|' so a row name stays on one line.
        QString label = real.contains(file) ? QDir(QStringLiteral("/usr/share/sounds")).relativeFilePath(file) : QFileInfo(file).fileName();
        label.replace(QLatin1Char('\n'), QLatin1Char('|'));
        QTest::newRow(qPrintable(label + QStringLiteral(" (banner)"))) << file << false;
        QTest::newRow(qPrintable(label + QStringLiteral(" (with MediaInfo)"))) << file << true;
    }
}

// Reads each file both ways and requires identical dumps, chapters included, then requires the
// automatic entry points to give exactly the in-process dump.
void TestInProcess::sameAnswers()
{
    QFETCH(QString, file);
    QFETCH(bool, withMediaInfo);
    // An empty library path means the record is built without MediaInfo.
    const QString dll = withMediaInfo ? m_mediaInfo : QString();

    TVideoFileInfo tool, own;
    GetFileInfo_FFmpegTool(file, m_ffmpeg, dll, tool);
    GetFileInfo_InProcess(file, dll, own);
    // Chapters as the file list reads them, for every file (not only those with a menu).
    GetChapters_FFprobeTool(file, m_ffprobe, tool);
    GetChapters_InProcess(file, own);
    // The program's dump comes first, matching the labels firstDifferences prints.
    const QStringList a = dumpFileInfo(tool), b = dumpFileInfo(own);
    QVERIFY2(a == b, qPrintable(firstDifferences(a, b)));

    // The entry point takes the in-process way here, with the same answers.
    TVideoFileInfo chosen;
    // These entry points choose the way themselves. Because initTestCase proved both tools match,
    // the result must equal b field for field.
    GetFileInfo_FFmpeg(file, m_ffmpeg, dll, chosen);
    GetChapters_FFprobe(file, m_ffprobe, chosen);
    QCOMPARE(dumpFileInfo(chosen), b);
}

// Matching needs the real version text or the libraries' own lines. Every edited variant of the
// real text, an empty text and a text from another build must fail.
void TestInProcess::versionLines_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<bool>("matches");

    // The real "-version" output must exit with 0 and print lines, or the edited rows below would
    // start from nothing.
    const TConsoleRunResult real = RunConsoleAppWait(m_media.ffmpeg(), {QStringLiteral("-version")});
    QVERIFY(real.ExitCode == 0 && !real.Lines.isEmpty());
    QTest::newRow("this system's ffmpeg") << real.Lines << true;
    QTest::newRow("the linked libraries' own lines") << LinkedLibrariesVersionLines() << true;

    // Copies the real lines and rewrites each one whose trimmed text starts with the prefix,
    // leaving the others alone. If no line matches, the copy equals the real text.
    const auto changed = [&real](const QString &startsWith, const std::function<QString(QString)> &edit) {
        QStringList l = real.Lines;
        for (QString &s : l)
            if (s.trimmed().startsWith(startsWith))
                s = edit(s);
        return l;
    };
    QTest::newRow("another configuration")
        << changed(QStringLiteral("configuration:"), [](QString s) { return s + QStringLiteral(" --enable-libfdk-aac"); })
        << false;
    // Cuts the line at its last '.' and appends ".101", so only the final part of the last version
    // number changes.
    QTest::newRow("libavformat of another build at run time")
        << changed(QStringLiteral("libavformat"), [](QString s) { return s.left(s.lastIndexOf(QLatin1Char('.'))) + QStringLiteral(".101"); })
        << false;
    // The line stays in the list but becomes empty.
    QTest::newRow("libavcodec line missing")
        << changed(QStringLiteral("libavcodec"), [](QString) { return QString(); }) << false;
    QTest::newRow("no configuration line")
        << changed(QStringLiteral("configuration:"), [](QString) { return QStringLiteral("built with gcc"); }) << false;
    QTest::newRow("nothing") << QStringList() << false;
    // A complete-looking version text whose configuration and numbers belong to another build.
    QTest::newRow("a static build's text")
        << QStringList{"ffmpeg version 6.1-static https://johnvansickle.com/ffmpeg/", "configuration: --enable-gpl --enable-static",
                       "libavutil      58. 29.100 / 58. 29.100", "libavcodec     60. 31.102 / 60. 31.102",
                       "libavformat    60. 16.100 / 60. 16.100"}
        << false;
}

void TestInProcess::versionLines()
{
    QFETCH(QStringList, lines);
    QFETCH(bool, matches);
    QCOMPARE(VersionOutputMatchesLinked(lines), matches);
}

void TestInProcess::toolBuildChoosesTheWay_data()
{
    QTest::addColumn<QByteArray>("versionPart");
    QTest::addColumn<bool>("inProcess");

    // A stand-in tool answers "-version" as told and describes every input as 7 s long
    // with one chapter: its answers show only when it is the one asked.
    const QByteArray real = "exec \"" + m_media.ffmpeg().toUtf8() + "\" -version\n";
    // exec replaces the script with the real ffmpeg, so the "-version" answer is exactly the real
    // one and matches.
    QTest::newRow("the linked build: read in process") << real << true;
    // Prints a foreign version and configuration and exits 0 inside the branch, so the check runs
    // but does not match.
    QTest::newRow("another build: the program is run")
        << QByteArray("echo 'ffmpeg version 9.9 Copyright'; echo 'configuration: --other'\nexit 0\n") << false;
    // A nonzero exit with no output counts as no match.
    QTest::newRow("a tool that fails -version: the program is run") << QByteArray("exit 1\n") << false;
}

// Each versionPart ends the script inside the "-version" branch, through exec or exit. Any other
// call prints a 7 s duration line and one chapter block. A duration of 7000 ms and one chapter can
// only come from the script, while in-process reading gives the real file's single audio stream
// and its chapter count.
void TestInProcess::toolBuildChoosesTheWay()
{
    QFETCH(QByteArray, versionPart);
    QFETCH(bool, inProcess);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QByteArray body = "if [ \"$1\" = -version ]; then\n" + versionPart + "fi\n"
        "echo '  Duration: 00:00:07.00, start: 0.000000, bitrate: 5 kb/s'\n"
        "echo '[chapters.chapter.0]'; echo 'id=9'; echo 'start_time=0.000000'; echo 'end_time=7.000000'\n";
    const QString tool = writeScript(dir.filePath(QStringLiteral("ffmpeg")), body);
    QVERIFY(!tool.isEmpty());
    const QString file = m_media.path(QStringLiteral("mp4chapters"));

    TVideoFileInfo info;
    GetFileInfo_FFmpeg(file, tool, QString(), info);
    QCOMPARE(qRound(info.Duration) == 7000, !inProcess);
    QCOMPARE(info.NumberOfAudioStreams, inProcess ? 1 : 0);
    // The same script stands in for ffprobe; its echoed chapter block gives exactly one chapter
    // when it is used.
    GetChapters_FFprobe(file, tool, info);
    QCOMPARE(info.ChapterCount, inProcess ? int(TestMedia::chapterTitles().size()) : 1);
}

// Each row selects one reader by index: both file-info entry points, both chapter entry points,
// and ReadAVFormat itself.
void TestInProcess::nonRegularFilesAreNeverOpened_data()
{
    QTest::addColumn<int>("way");
    QTest::newRow("GetFileInfo_FFmpeg") << 0;
    QTest::newRow("GetFileInfo_FFmpegTool") << 1;
    QTest::newRow("GetChapters_FFprobe") << 2;
    QTest::newRow("GetChapters_FFprobeTool") << 3;
    QTest::newRow("ReadAVFormat") << 4;
}

// A FIFO named like an MP3; opening it for reading would block until a writer comes, so every
// reader must leave it alone.
void TestInProcess::nonRegularFilesAreNeverOpened()
{
    QFETCH(int, way);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString fifo = dir.filePath(QStringLiteral("pipe.mp3"));
    // Mode 0600 limits the FIFO to the current user.
    QVERIFY(::mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0);

    // Analysis runs aside; meanwhile a writer that never waits finds out whether anyone
    // opened the FIFO for reading (opening it then succeeds, and its close ends the reader).
    std::atomic<bool> done{false};
    TVideoFileInfo info;
    TAVFormatReport report;
    // The chosen reader runs on its own thread so the test can watch the FIFO at the same time;
    // done turns true only after it returns.
    std::thread worker([&] {
        switch (way) {
        case 0: GetFileInfo_FFmpeg(fifo, m_ffmpeg, m_mediaInfo, info); break;
        case 1: GetFileInfo_FFmpegTool(fifo, m_ffmpeg, m_mediaInfo, info); break;
        case 2: GetChapters_FFprobe(fifo, m_ffprobe, info); break;
        case 3: GetChapters_FFprobeTool(fifo, m_ffprobe, info); break;
        default: report = ReadAVFormat(fifo, true, true); break;
        }
        done = true;
    });
    // A nonblocking write-only open of a FIFO fails while no reader has it open and succeeds once
    // one does. Polling every 5 ms for up to 5 s, or until the worker finishes, detects any read
    // open. Closing the write end at once gives such a reader end-of-file, so it does not wait
    // forever.
    bool opened = false;
    QDeadlineTimer give(5000);
    while (!done && !give.hasExpired()) {
        const int fd = ::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0) {
            opened = true;
            ::close(fd);
        }
        QThread::msleep(5);
    }
    // Joined before the checks so the worker's writes to info and report are complete when they
    // are read.
    worker.join();
    QVERIFY2(!opened, "the FIFO was opened for reading");
    // Besides the FIFO staying unopened, the record and report must stay at their defaults: no
    // size, streams, chapters or banner.
    QCOMPARE(info.FileSize, qint64(0));
    QCOMPARE(info.NumberOfAudioStreams, 0);
    QVERIFY(info.StreamsStr.isEmpty() && info.Chapters.isEmpty());
    QVERIFY(!report.Opened && report.BannerLines.isEmpty());
}

// First a normal read must open the file and list a stream numbered 0:2; then the same read with
// TimeoutMs 0 must time out.
void TestInProcess::deadlineStopsReading()
{
    const QString file = m_media.path(QStringLiteral("mkv2audio"));
    TAVFormatLimits limits;
    const TAVFormatReport normal = ReadAVFormat(file, true, true, limits);
    QVERIFY(normal.Opened && !normal.TimedOut);
    QVERIFY(normal.BannerLines.join(QLatin1Char('\n')).contains(QStringLiteral("Stream #0:2")));

    // A deadline already passed: the first read is interrupted, nothing is described.
    limits.TimeoutMs = 0;
    const TAVFormatReport late = ReadAVFormat(file, true, true, limits);
    QVERIFY(late.TimedOut);
    QVERIFY(!late.Opened);
    QVERIFY(!late.BannerLines.join(QLatin1Char('\n')).contains(QStringLiteral("Stream #")));
}

// Reference banners are read one after another first. Then 8 threads each read 10 times, and any
// banner that differs from its file's reference counts as wrong.
void TestInProcess::eachThreadGetsItsOwnLines()
{
    const QStringList files = {m_media.path(QStringLiteral("wav")), m_media.path(QStringLiteral("mp3")),
                               m_media.path(QStringLiteral("flac24")), m_media.path(QStringLiteral("mkv2audio"))};
    QList<QStringList> expected;
    for (const QString &f : files)
        expected << ReadAVFormat(f, true, false).BannerLines;
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&, t] {
            for (int round = 0; round < 10; ++round) {
                // Thread t reads file (t + round) % 4. In round 0, threads 0 to 7 take files
                // 0,1,2,3,0,1,2,3, so all four files are read at the same time, and each thread
                // cycles through every file.
                const int k = (t + round) % files.size();
                if (ReadAVFormat(files.at(k), true, false).BannerLines != expected.at(k))
                    ++wrong;
            }
        });
    }
    for (std::thread &th : threads)
        th.join();
    QCOMPARE(wrong.load(), 0);
    // Each reference must name its own file in its "from '<path>':" line, so the serial reads were
    // not themselves mixed up.
    for (int k = 0; k < files.size(); ++k)
        QVERIFY(expected.at(k).join(QLatin1Char('\n')).contains(QStringLiteral("from '%1':").arg(files.at(k))));
}

// A private copy of the chaptered MP4 lets the test replace and rewrite it. chaptersNow reads on
// the calling thread, and freshRead reads on a brand-new thread.
void TestInProcess::chaptersFollowTheFile()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("movie.mp4"));
    QVERIFY(QFile::copy(m_media.path(QStringLiteral("mp4chapters")), file));
    const auto chaptersNow = [&file] {
        TVideoFileInfo fi;
        GetChapters_InProcess(file, fi);
        return fi.Chapters;
    };
    const auto freshRead = [&file] {
        // Another thread has read nothing before.
        QList<TMediaChapter> out;
        // Joined immediately; out is captured by reference and is filled before it is returned.
        std::thread([&] { out = ReadAVFormat(file, false, true).Chapters; }).join();
        return out;
    };
    // Turns each chapter into "Title@StartTimeStr", so titles and starts compare in one list.
    const auto titles = [](const QList<TMediaChapter> &l) {
        QStringList t;
        for (const TMediaChapter &c : l)
            t << c.Title + QLatin1Char('@') + c.StartTimeStr;
        return t;
    };

    // The description's read also gave the chapters: the same as a read of their own.
    QVERIFY(ReadAVFormat(file, true, false).Opened);
    // Chapters must match a fresh read on another thread, and the sample has 3 of them.
    QCOMPARE(titles(chaptersNow()), titles(freshRead()));
    QCOMPARE(chaptersNow().size(), 3);

    // Replaced by a file without chapters, under the same name.
    const QString other = dir.filePath(QStringLiteral("other.mp4"));
    // The chapterless WAV is copied beside the file; the file is read first so its chapters exist
    // to be kept, then rename puts a different file under the same name.
    QVERIFY(QFile::copy(m_media.path(QStringLiteral("wav")), other));
    QVERIFY(ReadAVFormat(file, true, false).Opened);
    QVERIFY(::rename(QFile::encodeName(other).constData(), QFile::encodeName(file).constData()) == 0);
    QVERIFY(chaptersNow().isEmpty());

    // Rewritten in place (same inode) with chapters again.
    QVERIFY(ReadAVFormat(file, true, false).Opened);
    // Truncating and rewriting keeps the inode while changing the contents back to the chaptered
    // file, which must show 3 chapters again.
    QFile source(m_media.path(QStringLiteral("mp4chapters")));
    QVERIFY(source.open(QIODevice::ReadOnly));
    QFile target(file);
    QVERIFY(target.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QVERIFY(target.write(source.readAll()) > 0);
    target.close();
    QCOMPARE(chaptersNow().size(), 3);

    // Reading with other limits never takes what the default read kept.
    QVERIFY(ReadAVFormat(file, true, false).Opened);
    // No time and a 4096-byte probe size must give no chapters, even though a default read has
    // just found them.
    TAVFormatLimits tight;
    tight.TimeoutMs = 0;
    tight.ProbeSize = 4096;
    QVERIFY(ReadAVFormat(file, false, true, tight).Chapters.isEmpty());
}

// The extension picks the container and the codec picks ffmpeg's encoder for the generated file.
void TestInProcess::tagsAsStored_data()
{
    QTest::addColumn<QString>("ext");
    QTest::addColumn<QString>("codec");
    QTest::newRow("FLAC") << "flac" << "flac";
    QTest::newRow("MP3") << "mp3" << "libmp3lame";
    QTest::newRow("Ogg Vorbis, tags with the stream") << "ogg" << "libvorbis";
    QTest::newRow("Opus") << "opus" << "libopus";
    QTest::newRow("M4A") << "m4a" << "aac";
    QTest::newRow("WavPack") << "wv" << "wavpack";
    QTest::newRow("Matroska, keys in capitals") << "mka" << "flac";
}

// Tags carry a newline, a tab and carriage return, non-ASCII UTF-8 letters, double quotes and a
// slash, so each reader must keep the stored text unchanged.
void TestInProcess::tagsAsStored()
{
    QFETCH(QString, ext);
    QFETCH(QString, codec);
    const QString title = QStringLiteral("line1\nline2");
    const QString artist = QStringLiteral("a\tb\rc");
    const QString albumArtist = QString::fromUtf8("Ensemble \xC3\x89t\xC3\xA9 \"live\" / x");
    QString error;
    const QString file = m_media.make(QStringLiteral("tagged-inproc.") + ext,
                                      {"-f", "lavfi", "-i", "sine=duration=1", "-c:a", codec, "-metadata", "title=" + title,
                                       "-metadata", "artist=" + artist, "-metadata", "album_artist=" + albumArtist,
                                       "-metadata", "album=Al", "-metadata", "track=3/12", "-metadata", "disc=1/2",
                                       "-metadata", "date=1980-07-25", "-metadata", "genre=Rock", "-metadata",
                                       "composer=Comp"},
                                      &error);
    QVERIFY2(!file.isEmpty(), qPrintable(error));

    // What ffprobe shows: the container's tags, else the audio stream's.
    const QJsonObject probe = m_media.probe(file);
    QJsonObject shown = probe.value("format").toObject().value("tags").toObject();
    if (shown.isEmpty())
        shown = probe.value("streams").toArray().at(0).toObject().value("tags").toObject();
    QMap<QString, QString> expected;
    for (auto it = shown.begin(); it != shown.end(); ++it)
        expected.insert(it.key(), it.value().toString());
    QVERIFY(expected.size() >= 9);

    TVideoFileInfo analysed;
    GetFileInfo_InProcess(file, m_mediaInfo, analysed);
    TVideoFileInfo own;
    GetTags_InProcess(file, own);
    // Tags read during the full analysis and tags read alone must both be marked read and equal
    // ffprobe's map exactly.
    for (const TVideoFileInfo *fi : {&analysed, &own}) {
        QVERIFY(fi->TagsRead);
        QMap<QString, QString> got;
        for (const TMediaTag &t : fi->Tags)
            got.insert(t.first, t.second);
        QCOMPARE(got, expected);
    }

    // The record the outputs get, whether the analysis read the tags or not.
    for (const TVideoFileInfo &given : {analysed, TVideoFileInfo()}) {
        const TTagRecord t = ReadFileTags(file, given, m_mediaInfo);
        QCOMPARE(t.Title, title);
        QCOMPARE(t.Artist, artist);
        QCOMPARE(t.AlbumArtist, albumArtist);
        QCOMPARE(t.Album, QStringLiteral("Al"));
        QCOMPARE(t.Genre, QStringLiteral("Rock"));
        QCOMPARE(t.Composer, QStringLiteral("Comp"));
        QCOMPARE(t.Date, QStringLiteral("1980-07-25"));
        QCOMPARE((QList<int>{t.Track, t.TrackTotal, t.Disc, t.DiscTotal}), (QList<int>{3, 12, 1, 2}));
    }

    // A file that does not open has no tags read, and MediaInfo has nothing either.
    TVideoFileInfo none;
    GetTags_InProcess(m_media.path(QStringLiteral("notmedia")), none);
    QVERIFY(!none.TagsRead && none.Tags.isEmpty());
    QVERIFY(ReadFileTags(m_media.path(QStringLiteral("notmedia")), none, m_mediaInfo).isEmpty());
}

// A stand-in tool that prints the given version text and counts its runs.
static QString writeFakeTool(const QString &dir, const QString &name, const QStringList &lines)
{
    const QString path = dir + QLatin1Char('/') + name;
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return {};
    // Each run appends one line to "<tool>.runs" beside the script. The quoted 'EOF' heredoc
    // prints the lines without shell expansion of '$' or backquotes.
    QByteArray text = "#!/bin/sh\necho run >> \"$0.runs\"\ncat <<'EOF'\n";
    text += lines.join(QLatin1Char('\n')).toUtf8() + "\nEOF\n";
    f.write(text);
    f.close();
    f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
    return path;
}

// Runs equal the newline count of the .runs file; 0 when the file does not exist yet.
static int runsOf(const QString &tool)
{
    QFile f(tool + QStringLiteral(".runs"));
    return f.open(QIODevice::ReadOnly) ? int(f.readAll().count('\n')) : 0;
}

// Checks that a tool's answer, match or not, is kept on disk: it survives ForgetToolChecks without
// a new run and is asked again once the tool file changes.
void TestInProcess::answerKeptOnDisk()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // "same" is a first line followed by the linked libraries' own lines; "other" replaces entry
    // 1, the first of those lines, with a foreign configuration.
    const QStringList same = QStringList{QStringLiteral("ffmpeg version test")} + LinkedLibrariesVersionLines();
    QStringList other = same;
    other[1] = QStringLiteral("configuration: --enable-something-else");
    const struct {
        const char *name;
        QStringList lines;
        bool matches;
    } tools[] = {{"same", same, true}, {"other", other, false}};
    for (const auto &t : tools) {
        const QString tool = writeFakeTool(dir.path(), QLatin1String(t.name), t.lines);
        QVERIFY(!tool.isEmpty());
        QCOMPARE(ToolMatchesLinkedLibraries(tool), t.matches);
        // The first check runs the tool exactly once.
        QCOMPARE(runsOf(tool), 1);
        // A new start of the program (memory forgotten) reads the answer from disk.
        ForgetToolChecks();
        QCOMPARE(ToolMatchesLinkedLibraries(tool), t.matches);
        // Still one run after ForgetToolChecks, so the answer came from what was kept rather than
        // from running the tool again.
        QCOMPARE(runsOf(tool), 1);
        // A changed tool is asked again.
        QFile f(tool);
        QVERIFY(f.open(QIODevice::Append));
        // Appending a shell comment leaves the output the same but changes the file, so the kept
        // answer no longer applies and the tool runs a second time.
        f.write("# changed\n");
        f.close();
        ForgetToolChecks();
        QCOMPARE(ToolMatchesLinkedLibraries(tool), t.matches);
        QCOMPARE(runsOf(tool), 2);
    }
}

// QTEST_GUILESS_MAIN builds main around a QCoreApplication. The moc include is needed because the
// Q_OBJECT class is defined in this .cpp file.
QTEST_GUILESS_MAIN(TestInProcess)
#include "tst_media_inprocess.moc"
