// "wavelore-cli info": what it reports for generated media, checked against what
// ffprobe itself reports for the same files; and its errors.

#include "CliRunner.h"
#include "TestMedia.h"

#include <QCryptographicHash>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

namespace {

using CliRun = CliRunner::Run;

// Runs the built program itself, not a copy, with the test's own environment unless another is
// given; the environment goes through as the second value of the options, 300000 as the third.
CliRun runCli(const QStringList &args, const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment())
{
    return CliRunner::run(CliRunner::builtCli(), args, {QString(), env, 300000});
}

// Keeps the entries of ffprobe's "streams" array whose codec_type equals type, in ffprobe's order,
// so the k-th result lines up with the k-th audio or video stream of the CLI's output; a probe
// without "streams" gives an empty array.
QJsonArray streamsOfType(const QJsonObject &probe, const QString &type)
{
    QJsonArray out;
    for (const QJsonValue &s : probe.value(QStringLiteral("streams")).toArray())
        if (s.toObject().value(QStringLiteral("codec_type")).toString() == type)
            out.append(s);
    return out;
}

// ffprobe gives ISO 639-2 codes, MediaInfo language names.
QString languageName(const QString &code)
{
    // "und" is the ISO 639-2 code for an undetermined language; like a missing tag it maps to an
    // empty string, which is what the CLI's Language must then be.
    if (code.isEmpty() || code == QLatin1String("und"))
        return {};
    const QLocale::Language l = QLocale::codeToLanguage(code, QLocale::ISO639Part2);
    // A code Qt knows becomes its English name, so "spa" gives "Spanish"; a code it does not know
    // is returned unchanged.
    return l == QLocale::AnyLanguage ? code : QLocale::languageToString(l);
}

} // namespace

// Each slot runs the CLI as a separate process on media gathered once in initTestCase and checks
// its exit code, standard output and standard error.
class TestCliInfo : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void matchesFFprobe_data();
    void matchesFFprobe();
    void oneObjectPerFileInOrder();
    void readableSummary();
    void missingFile();
    void missingTool();
    void usage();
    void checksumsAndDataStreams();
    void fullReport();
    void jsonAndReportExclude();
    void sameUnderAnyLocale_data();
    void sameUnderAnyLocale();

private:
    // Fixture name to absolute path, filled only in initTestCase; the keys become the row tags of
    // matchesFFprobe_data, in QMap key order.
    QMap<QString, QString> m_files;
};

// Fails at once if the CLI is not built, then collects the shared fixtures and generates more
// files with ffmpeg; a fixture that cannot be made fails the whole test case.
void TestCliInfo::initTestCase()
{
    QVERIFY2(QFileInfo(CliRunner::builtCli()).isExecutable(), qPrintable(CliRunner::builtCli()));
    TestMedia &tm = TestMedia::instance();
    for (const QString &n : {QStringLiteral("mp3"), QStringLiteral("flac24"), QStringLiteral("mkv2audio"),
                             QStringLiteral("mp4chapters"), QStringLiteral("wav"), QStringLiteral("quote"),
                             QStringLiteral("dash"), QStringLiteral("nonascii"), QStringLiteral("blank name")}) {
        const QString p = tm.path(n);
        // An empty path means the fixture could not be produced, and errorText says why.
        QVERIFY2(!p.isEmpty(), qPrintable(tm.errorText()));
        m_files.insert(n, p);
    }

    // More media of kinds the fixtures do not have.
    const QString f = QStringLiteral("-f"), lv = QStringLiteral("lavfi"), i = QStringLiteral("-i");
    // With TIMEBASE 1/48000 the first chapter runs from 0 to 36000/48000 = 0.75 s and the second
    // from 0.75 s to 96000/48000 = 2 s, which fits the 2-second sine of the mka below; the second
    // title is UTF-8 bytes outside ASCII.
    const QString chapters = tm.writeBytes(QStringLiteral("two-chapters.ffmeta"),
                                           ";FFMETADATA1\n[CHAPTER]\nTIMEBASE=1/48000\nSTART=0\nEND=36000\ntitle=Erste Seite\n"
                                           "[CHAPTER]\nTIMEBASE=1/48000\nSTART=36000\nEND=96000\ntitle=\xC5\xBB\xC3\xB3\xC5\x82\xC4\x87\n");
    // name is the row tag and m_files key, file the output name (one with a space, others with
    // dashes), args the ffmpeg inputs and codecs; the mka takes its chapters from the metadata
    // file through -map_chapters 1.
    const struct {
        const char *name;
        const char *file;
        QStringList args;
    } extra[] = {
        {"mp3 22050 mono", "extra 22050.mp3", {f, lv, i, "sine=duration=1.5:sample_rate=22050", "-c:a", "libmp3lame"}},
        {"aac 32000 stereo", "extra-32k.m4a", {f, lv, i, "sine=duration=1:sample_rate=32000", "-ac", "2", "-c:a", "aac"}},
        {"opus in ogg", "extra.opus", {f, lv, i, "sine=duration=1:sample_rate=48000", "-ac", "2", "-c:a", "libopus"}},
        {"flac 5.1", "extra-6ch.flac", {f, lv, i, "sine=duration=1", "-ac", "6", "-c:a", "flac"}},
        {"mp4 video, two languages", "extra-video.mp4",
         {f, lv, i, "testsrc=size=128x96:rate=30:duration=1", f, lv, i, "sine=duration=1", f, lv, i,
          "sine=duration=1:sample_rate=22050", "-map", "0", "-map", "1", "-map", "2", "-c:v", "mpeg4", "-c:a:0", "libmp3lame",
          "-c:a:1", "aac", "-metadata:s:a:0", "language=fre", "-metadata:s:a:1", "language=spa"}},
        {"mka with chapters", "extra-chapters.mka",
         {f, lv, i, "sine=duration=2:sample_rate=48000", i, chapters, "-map", "0", "-map_chapters", "1", "-c:a", "ac3"}},
    };
    for (const auto &e : extra) {
        QString err;
        // err receives the reason when make returns an empty path.
        const QString p = tm.make(QString::fromUtf8(e.file), e.args, &err);
        QVERIFY2(!p.isEmpty(), qPrintable(err));
        m_files.insert(QString::fromLatin1(e.name), p);
    }
}

void TestCliInfo::matchesFFprobe_data()
{
    QTest::addColumn<QString>("name");
    // One data row per file, named by its key.
    for (auto it = m_files.constBegin(); it != m_files.constEnd(); ++it)
        QTest::newRow(qPrintable(it.key())) << it.key();
}

void TestCliInfo::matchesFFprobe()
{
    QFETCH(QString, name);
    const QString file = m_files.value(name);
    // "--" ends the options, so a path beginning with a dash, as the "dash" fixture may, is still
    // read as a file.
    const CliRun run = runCli({QStringLiteral("info"), QStringLiteral("--json"), QStringLiteral("--"), file});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    QJsonParseError perr;
    // A single file gives a single JSON object on standard output, parsed from the raw bytes so
    // that non-ASCII names are not altered.
    const QJsonObject info = QJsonDocument::fromJson(run.outBytes, &perr).object();
    QVERIFY2(perr.error == QJsonParseError::NoError, qPrintable(perr.errorString()));
    const QJsonObject probe = TestMedia::instance().probe(file);
    QVERIFY(!probe.isEmpty());

    QCOMPARE(info.value(QStringLiteral("FileName")).toString(), file);
    QCOMPARE(qint64(info.value(QStringLiteral("FileSize")).toDouble()), QFileInfo(file).size());

    const QJsonObject format = probe.value(QStringLiteral("format")).toObject();
    // ffprobe writes the duration as a string of seconds: "1.500000" gives 1500 ms, and Duration
    // may differ from that by at most 10 ms.
    const double probeMs = format.value(QStringLiteral("duration")).toString().toDouble() * 1000.0;
    QVERIFY2(std::fabs(info.value(QStringLiteral("Duration")).toDouble() - probeMs) <= 10.0,
             qPrintable(QStringLiteral("%1 vs %2").arg(info.value(QStringLiteral("Duration")).toDouble()).arg(probeMs)));

    const QJsonArray pa = streamsOfType(probe, QStringLiteral("audio"));
    const QJsonArray pv = streamsOfType(probe, QStringLiteral("video"));
    const QJsonArray ia = info.value(QStringLiteral("AudioStreams")).toArray();
    const QJsonArray iv = info.value(QStringLiteral("VideoStreams")).toArray();
    QCOMPARE(info.value(QStringLiteral("NumberOfAudioStreams")).toInt(), int(pa.size()));
    QCOMPARE(info.value(QStringLiteral("NumberOfVideoStreams")).toInt(), int(pv.size()));
    QCOMPARE(ia.size(), pa.size());
    QCOMPARE(iv.size(), pv.size());
    // StreamsStr holds one line for every stream of any type, so its length must equal ffprobe's
    // total stream count.
    QCOMPARE(info.value(QStringLiteral("StreamsStr")).toArray().size(), probe.value(QStringLiteral("streams")).toArray().size());

    for (int k = 0; k < pa.size(); ++k) {
        const QJsonObject p = pa.at(k).toObject();
        const QJsonObject a = ia.at(k).toObject();
        // StreamIndex proves that the k-th audio stream of both lists is the same stream; ffprobe
        // gives sample_rate as a string but channels as a number.
        QCOMPARE(a.value(QStringLiteral("StreamIndex")).toInt(), p.value(QStringLiteral("index")).toInt());
        QCOMPARE(a.value(QStringLiteral("CodecFF")).toString(), p.value(QStringLiteral("codec_name")).toString());
        QCOMPARE(a.value(QStringLiteral("SamplingRate")).toInt(), p.value(QStringLiteral("sample_rate")).toString().toInt());
        QCOMPARE(a.value(QStringLiteral("Channels")).toInt(), p.value(QStringLiteral("channels")).toInt());
        const QString lang = p.value(QStringLiteral("tags")).toObject().value(QStringLiteral("language")).toString();
        QCOMPARE(a.value(QStringLiteral("Language")).toString(), languageName(lang));
    }
    for (int k = 0; k < pv.size(); ++k) {
        const QJsonObject p = pv.at(k).toObject();
        const QJsonObject v = iv.at(k).toObject();
        QCOMPARE(v.value(QStringLiteral("StreamIndex")).toInt(), p.value(QStringLiteral("index")).toInt());
        QCOMPARE(v.value(QStringLiteral("Width")).toInt(), p.value(QStringLiteral("width")).toInt());
        QCOMPARE(v.value(QStringLiteral("Height")).toInt(), p.value(QStringLiteral("height")).toInt());
        // MediaInfo names the format (AVC), the banner the codec (h264 ...).
        const QString firstLine = info.value(QStringLiteral("StreamsStr")).toArray().at(p.value(QStringLiteral("index")).toInt()).toString();
        QVERIFY(firstLine.contains(QStringLiteral("Video: ") + p.value(QStringLiteral("codec_name")).toString()));
    }

    const QJsonArray pc = probe.value(QStringLiteral("chapters")).toArray();
    const QJsonArray ic = info.value(QStringLiteral("Chapters")).toArray();
    // MenuExists must be true exactly when ffprobe reports at least one chapter.
    QCOMPARE(info.value(QStringLiteral("ChapterCount")).toInt(), int(pc.size()));
    QCOMPARE(ic.size(), pc.size());
    QCOMPARE(info.value(QStringLiteral("MenuExists")).toBool(), !pc.isEmpty());
    for (int k = 0; k < pc.size(); ++k) {
        const QJsonObject p = pc.at(k).toObject();
        const QJsonObject c = ic.at(k).toObject();
        // Chapter times are seconds as strings in ffprobe and rounded to whole milliseconds here:
        // "0.750000" gives 750.
        QCOMPARE(c.value(QStringLiteral("StartTimeMs")).toInt(), int(std::lround(p.value(QStringLiteral("start_time")).toString().toDouble() * 1000)));
        QCOMPARE(c.value(QStringLiteral("EndTimeMs")).toInt(), int(std::lround(p.value(QStringLiteral("end_time")).toString().toDouble() * 1000)));
        QCOMPARE(c.value(QStringLiteral("Title")).toString(), p.value(QStringLiteral("tags")).toObject().value(QStringLiteral("title")).toString());
        QVERIFY(c.value(QStringLiteral("Exists")).toBool());
    }
}

void TestCliInfo::oneObjectPerFileInOrder()
{
    // Three files in one call must give three lines of one object each, in argument order; no "--"
    // is needed because none of these names starts with a dash.
    const QStringList files = {m_files.value(QStringLiteral("wav")), m_files.value(QStringLiteral("mkv2audio")),
                               m_files.value(QStringLiteral("nonascii"))};
    const CliRun run = runCli(QStringList{QStringLiteral("info"), QStringLiteral("--json")} + files);
    QCOMPARE(run.exitCode, 0);
    const QList<QByteArray> lines = run.outBytes.trimmed().split('\n');
    QCOMPARE(lines.size(), 3);
    // The exact key set of each object; both lists are sorted, so only the keys count, not the
    // order the CLI writes them in.
    const QStringList keys = {"FileName", "FileSize", "Seconds", "Duration", "DurationStr", "Start", "Format", "FormatInfo",
                              "OverallBitrate", "NumberOfAudioStreams", "NumberOfVideoStreams", "NumberOfDataStreams",
                              "EncodedApplication", "MenuExists", "ChapterCount", "StreamsStr", "VideoStreams",
                              "AudioStreams", "Chapters", "DataStreams"};
    for (int k = 0; k < 3; ++k) {
        const QJsonObject o = QJsonDocument::fromJson(lines.at(k)).object();
        QCOMPARE(o.value(QStringLiteral("FileName")).toString(), files.at(k));
        QStringList got = o.keys();
        QStringList want = keys;
        got.sort();
        want.sort();
        QCOMPARE(got, want);
    }
    // The mkv fixture's first video stream and second audio stream must carry every per-stream
    // key, with a 4:3 display aspect and a German second audio track.
    const QJsonObject mkv = QJsonDocument::fromJson(lines.at(1)).object();
    const QJsonObject v0 = mkv.value(QStringLiteral("VideoStreams")).toArray().at(0).toObject();
    for (const char *k : {"Exists", "Codec", "CodecID", "Profile", "PixelFormat", "DAR", "DARStr", "ScanType", "Width", "Height",
                          "Bitrate", "FPS", "BitsPerPixel", "Frames", "StreamSize", "StreamSizeStr", "StreamSizeInPercent",
                          "EncodedLibrary", "StreamIndex"})
        QVERIFY2(v0.contains(QLatin1String(k)), k);
    QCOMPARE(v0.value(QStringLiteral("DARStr")).toString(), QStringLiteral("4:3"));
    const QJsonObject a1 = mkv.value(QStringLiteral("AudioStreams")).toArray().at(1).toObject();
    for (const char *k : {"Exists", "Codec", "CodecID", "CodecFF", "Profile", "SamplingRate", "Channels", "ChannelsStr",
                          "BitsPerSample", "Frames", "Bitrate", "BitrateMode", "Language", "VideoDelay", "StreamSize",
                          "StreamSizeStr", "StreamSizeInPercent", "EncodedLibrary", "StreamIndex", "DurationMs"})
        QVERIFY2(a1.contains(QLatin1String(k)), k);
    QCOMPARE(a1.value(QStringLiteral("Language")).toString(), QStringLiteral("German"));
}

// Without --json the output is text that begins with the path on a line of its own, shows the
// 3-second duration, and lists each chapter as "start - end", two spaces and its title; the second
// chapter runs from 1.25 s to 2 s.
void TestCliInfo::readableSummary()
{
    const QString file = m_files.value(QStringLiteral("mp4chapters"));
    const CliRun run = runCli({QStringLiteral("info"), file});
    QCOMPARE(run.exitCode, 0);
    const QString text = QString::fromLocal8Bit(run.outBytes);
    QVERIFY(text.startsWith(file + QLatin1Char('\n')));
    QVERIFY(text.contains(QStringLiteral("00:00:03.000")));
    QVERIFY(text.contains(QStringLiteral("Chapters:")));
    QVERIFY(text.contains(QStringLiteral("00:00:01.250 - 00:00:02.000  ") + TestMedia::chapterTitles().at(1)));
}

void TestCliInfo::missingFile()
{
    // The name has a space, and the file is never created.
    const QString missing = TestMedia::instance().dir() + QStringLiteral("/not here.mp3");
    const CliRun run = runCli({QStringLiteral("info"), QStringLiteral("--json"), missing, m_files.value(QStringLiteral("mp3"))});
    // Exit code 2 for an unreadable input, yet the remaining file is still processed; the trimmed
    // output is parsed as a single object, so exactly one line is expected.
    QCOMPARE(run.exitCode, 2);
    QVERIFY(run.err.contains(missing));
    // The file that exists is still reported.
    QCOMPARE(QJsonDocument::fromJson(run.outBytes.trimmed()).object().value(QStringLiteral("NumberOfAudioStreams")).toInt(), 1);
}

void TestCliInfo::missingTool()
{
    QTemporaryDir emptyBin;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // PATH points only at an empty temporary folder, so ffmpeg cannot be found: exit code 3, a
    // message naming ffmpeg, and nothing on standard output.
    env.insert(QStringLiteral("PATH"), emptyBin.path());
    const CliRun run = runCli({QStringLiteral("info"), m_files.value(QStringLiteral("mp3"))}, env);
    QCOMPARE(run.exitCode, 3);
    QVERIFY(run.err.contains(QStringLiteral("ffmpeg")));
    QVERIFY(run.outBytes.isEmpty());
}

void TestCliInfo::usage()
{
    // No file is a usage error with exit code 1 and the usage line on standard error; an unknown
    // option is also exit code 1, with the option named.
    CliRun run = runCli({QStringLiteral("info")});
    QCOMPARE(run.exitCode, 1);
    QVERIFY(run.err.contains(QStringLiteral("info [--json | --report] [--checksums] FILE")));
    run = runCli({QStringLiteral("info"), QStringLiteral("--bogus")});
    QCOMPARE(run.exitCode, 1);
    QVERIFY(run.err.contains(QStringLiteral("--bogus")));
}

// Bitwise CRC-32, independent of zlib.
static quint32 referenceCrc32(const QByteArray &data)
{
    // Reflected CRC-32 with polynomial 0xEDB88320, starting value 0xFFFFFFFF and a final
    // inversion, so empty input returns ~0xFFFFFFFF = 0.
    quint32 crc = 0xFFFFFFFFu;
    for (char ch : data) {
        crc ^= uchar(ch);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

void TestCliInfo::checksumsAndDataStreams()
{
    const QStringList names{QStringLiteral("mkv2audio"), QStringLiteral("mp3")};
    QStringList files;
    for (const QString &n : names)
        files << m_files.value(n);
    // Checksums read the whole file: only on request.
    const CliRun plain = runCli(QStringList{QStringLiteral("info"), QStringLiteral("--json")} + files);
    QCOMPARE(plain.exitCode, 0);
    // Without --checksums no object may carry MD5 or CRC32; an empty object also fails, so a line
    // that does not parse is caught.
    for (const QByteArray &line : plain.outBytes.trimmed().split('\n')) {
        const QJsonObject o = QJsonDocument::fromJson(line).object();
        QVERIFY(!o.isEmpty() && !o.contains(QStringLiteral("MD5")) && !o.contains(QStringLiteral("CRC32")));
    }
    const CliRun run = runCli(QStringList{QStringLiteral("info"), QStringLiteral("--json"), QStringLiteral("--checksums")} + files);
    QCOMPARE(run.exitCode, 0);
    const QList<QByteArray> lines = run.outBytes.trimmed().split('\n');
    QCOMPARE(lines.size(), files.size()); // still one object per file and line
    for (int i = 0; i < files.size(); ++i) {
        const QJsonObject o = QJsonDocument::fromJson(lines.at(i)).object();
        QFile f(files.at(i));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        // MD5 in lowercase hex as toHex writes it; CRC32 as 8 lowercase hex digits padded with
        // zeros, so 0x1a2b would be "00001a2b".
        QCOMPARE(o.value(QStringLiteral("MD5")).toString(),
                 QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex()));
        QCOMPARE(o.value(QStringLiteral("CRC32")).toString(),
                 QStringLiteral("%1").arg(referenceCrc32(bytes), 8, 16, QLatin1Char('0')));
        const QJsonArray streams = o.value(QStringLiteral("DataStreams")).toArray();
        // DataStreams has one entry for every StreamsStr line, and the first is labelled "Stream
        // #0:0".
        QCOMPARE(streams.size(), o.value(QStringLiteral("StreamsStr")).toArray().size());
        QCOMPARE(streams.at(0).toObject().value(QStringLiteral("Stream")).toString(), QStringLiteral("Stream #0:0"));
    }
    const QJsonArray mkv = QJsonDocument::fromJson(lines.at(0)).object().value(QStringLiteral("DataStreams")).toArray();
    // In the mkv fixture the second data stream's details begin with its aac audio codec.
    QVERIFY(mkv.at(1).toObject().value(QStringLiteral("Details")).toString().startsWith(QStringLiteral("Audio: aac")));
}

void TestCliInfo::fullReport()
{
    const QString file = m_files.value(QStringLiteral("mkv2audio"));
    // --report writes a plain-text report with bare line feeds, the file on a "File: " line, and
    // each heading alone on its own line.
    const CliRun run = runCli({QStringLiteral("info"), QStringLiteral("--report"), file});
    QCOMPARE(run.exitCode, 0);
    const QString text = QString::fromUtf8(run.outBytes);
    QVERIFY(!text.contains(QLatin1Char('\r')));
    QVERIFY(text.contains(QStringLiteral("\nFile: ") + file + QLatin1Char('\n')));
    for (const char *heading : {"GENERAL INFO", "VIDEO STREAM", "AUDIO STREAM 1", "AUDIO STREAM 2", "DATA STREAMS:   (FFmpeg)",
                                "MediaInfo", "FFprobe", "TOOLS INFO"})
        QVERIFY2(text.contains(QLatin1Char('\n') + QLatin1String(heading) + QLatin1Char('\n')), heading);
    // The tools block in the file report has labels 20 wide.
    QVERIFY(text.contains(QStringLiteral("\nFFmpeg\n          File name: ")));
}

void TestCliInfo::jsonAndReportExclude()
{
    // --json and --report together are a usage error: exit code 1 and nothing on standard output.
    const CliRun run = runCli({QStringLiteral("info"), QStringLiteral("--json"), QStringLiteral("--report"),
                               m_files.value(QStringLiteral("mp3"))});
    QCOMPARE(run.exitCode, 1);
    QVERIFY(run.outBytes.isEmpty());
}


void TestCliInfo::sameUnderAnyLocale_data()
{
    // Cron jobs, systemd units and remote shells often run without a locale.
    QTest::addColumn<QStringList>("unset");
    // Each row removes all four locale variables; name and value, when name is not empty, set just
    // one back.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("value");
    const QStringList all = {QStringLiteral("LANG"), QStringLiteral("LC_ALL"), QStringLiteral("LC_CTYPE"),
                             QStringLiteral("LANGUAGE")};
    QTest::newRow("no locale at all") << all << QString() << QString();
    QTest::newRow("LC_ALL=C") << all << QStringLiteral("LC_ALL") << QStringLiteral("C");
    QTest::newRow("LANG=POSIX") << all << QStringLiteral("LANG") << QStringLiteral("POSIX");
}

void TestCliInfo::sameUnderAnyLocale()
{
    QFETCH(QStringList, unset);
    QFETCH(QString, name);
    QFETCH(QString, value);
    // Names outside ASCII reach the libraries as the same bytes whatever the locale.
    const QStringList files = {m_files.value(QStringLiteral("nonascii")), m_files.value(QStringLiteral("flac24"))};
    const QStringList args = QStringList{QStringLiteral("info"), QStringLiteral("--json")} + files;
    // The reference run gets the same removals plus LC_ALL=C.UTF-8, and the bare run gets only the
    // row's variable, so the locale is the only difference between the two.
    QProcessEnvironment utf8 = QProcessEnvironment::systemEnvironment();
    for (const QString &v : unset)
        utf8.remove(v);
    QProcessEnvironment bare = utf8;
    utf8.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    if (!name.isEmpty())
        bare.insert(name, value);
    const CliRun want = runCli(args, utf8);
    const CliRun got = runCli(args, bare);
    QCOMPARE(want.exitCode, 0);
    QCOMPARE(got.exitCode, 0);
    const QList<QByteArray> wantLines = want.outBytes.trimmed().split('\n');
    const QList<QByteArray> gotLines = got.outBytes.trimmed().split('\n');
    // Only the bare run's line count is checked here; a short reference output fails in the loop
    // instead.
    QCOMPARE(gotLines.size(), files.size());
    for (int i = 0; i < files.size(); ++i) {
        const QJsonObject w = QJsonDocument::fromJson(wantLines.at(i)).object();
        const QJsonObject g = QJsonDocument::fromJson(gotLines.at(i)).object();
        // A non-empty Format keeps two empty objects, from lines that did not parse, from passing
        // the comparison below.
        QVERIFY2(!w.value(QStringLiteral("Format")).toString().isEmpty(), qPrintable(files.at(i)));
        QCOMPARE(g.value(QStringLiteral("FileName")).toString(), files.at(i));
        // The whole object must be the same, names, numbers and strings alike, whatever the
        // locale.
        QCOMPARE(g, w);
    }
}

// Runs the test without a GUI application object; the .moc include is needed because the Q_OBJECT
// class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestCliInfo)
#include "tst_cli_info.moc"
