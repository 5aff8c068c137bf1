// "wavelore-cli convert" over albums: a Windows-1252 cue sheet and chapters cut into
// tagged tracks, originals to the trash (HOME in a temporary folder), dry runs, copies
// of inputs already in the output's codec, and a pattern with an unknown placeholder;
// tags carried as stored, pieces without the album's sheet or chapters, every chapter
// of a long file, and a chapter without length.

#include "TestFiles.h"
#include "CliRunner.h"
#include "TestMedia.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Runs "wavelore-cli convert" on media made on the fly with FFmpeg and checks the results through
// ffprobe tags, durations, decoded-audio MD5s and the status lines on stdout. The helpers in the
// anonymous namespace build inputs (ffmpegMake, writeFile, chapterFile, formatProfile) and read
// results (allTags, seconds, audioMd5, lines). The test class wraps the CLI in convert(), which
// can move HOME so that trashed originals land in a temporary folder, and makeCueAlbum(), which
// builds a two-track cue album. initTestCase must find the built CLI and FFmpeg before any test
// runs.
bool ffmpegMake(const QStringList &args, const QString &target)
{
    QDir().mkpath(QFileInfo(target).path());
    QProcess p;
    p.start(TestMedia::instance().ffmpeg(),
            QStringList{"-y", "-hide_banner", "-loglevel", "error"} + args + QStringList{target});
    return p.waitForFinished(60000) && p.exitCode() == 0 && QFileInfo(target).size() > 0;
}

// True only when every byte was written.
bool writeFile(const QString &name, const QByteArray &bytes)
{
    QFile f(name);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Merges the format's tags and every stream's tags into one map with lower-cased keys, so
// "CUESHEET" and "Cuesheet" land on one key; a stream tag replaces a format tag of the same key
// because it is inserted later.
QMap<QString, QString> allTags(const QString &file)
{
    const QJsonObject probe = TestMedia::instance().probe(file);
    QMap<QString, QString> tags;
    const auto take = [&tags](const QJsonObject &o) {
        for (auto it = o.begin(); it != o.end(); ++it)
            tags.insert(it.key().toLower(), it.value().toString());
    };
    take(probe.value("format").toObject().value("tags").toObject());
    for (const QJsonValue &s : probe.value("streams").toArray())
        take(s.toObject().value("tags").toObject());
    return tags;
}

double seconds(const QString &file)
{
    // ffprobe gives the duration as a string; a missing one reads as 0.
    return TestMedia::instance().probe(file).value("format").toObject().value("duration").toString().toDouble();
}

// The decoded audio's MD5, as ffmpeg's md5 muxer writes it.
QByteArray audioMd5(const QString &file)
{
    QProcess p;
    // The md5 muxer hashes only the decoded audio stream, so tags and container do not change it;
    // the result is empty if FFmpeg prints nothing.
    p.start(TestMedia::instance().ffmpeg(), {"-hide_banner", "-loglevel", "error", "-i", file, "-map", "0:a", "-f", "md5", "-"});
    p.waitForFinished(60000);
    return p.readAllStandardOutput().trimmed();
}

// Status lines as (word, output file name) pairs.
QList<QPair<QString, QString>> lines(const QString &out)
{
    QList<QPair<QString, QString>> result;
    // Each status line is tab-separated, field 0 the word and field 2 the output path, here cut to
    // its file name; missing fields come out empty.
    for (const QString &line : out.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QStringList f = line.split(QLatin1Char('\t'));
        result.append({f.value(0), QFileInfo(f.value(2)).fileName()});
    }
    return result;
}

// A profile file that asks for one output format.
QString formatProfile(const QString &dir, const QString &format)
{
    const QString file = dir + QStringLiteral("/format.ini");
    // A minimal profile holding only the output format; an empty path reports a failed write.
    return writeFile(file, "[AUDIO]\r\nOutputFormat=" + format.toUtf8() + "\r\n") ? file : QString();
}

// An FFMETADATA file of chapters, each "start-end=title" in milliseconds.
QString chapterFile(const QString &file, const QStringList &chapters)
{
    QByteArray text = ";FFMETADATA1\n";
    // "1000-2000=Two" gives START=1000, END=2000 and title Two; the title is everything after the
    // first '=', so it may hold more of them.
    for (const QString &c : chapters)
        text += "[CHAPTER]\nTIMEBASE=1/1000\nSTART=" + c.section('-', 0, 0).toUtf8() + "\nEND="
                + c.section('-', 1).section('=', 0, 0).toUtf8() + "\ntitle=" + c.section('=', 1).toUtf8() + "\n";
    return writeFile(file, text) ? file : QString();
}

} // namespace

class TestCliAlbums : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cueSheetTracksTagged();
    void chaptersTagged();
    void trashAfterCheck_data();
    void trashAfterCheck();
    void dryRunPrintsWhatARunGives();
    void copySameFormat_data();
    void copySameFormat();
    void unknownPlaceholderIsUsageError();
    void tagsCarriedAsStored_data();
    void tagsCarriedAsStored();
    void piecesCarryNoAlbumSheetOrChapters_data();
    void piecesCarryNoAlbumSheetOrChapters();
    void everyChapterConverted();
    void tenThousandChaptersPlanned();
    void chapterWithoutLengthRefused();

private:
    // Three minutes unless a test needs longer.
    CliRunner::Run convert(const QStringList &args, const QString &home = QString(), int timeoutMs = 180000) const;
    // A 6 s FLAC "disc.flac" and a Windows-1252 sheet "disc.cue" naming "disc.wav"
    // (extra tracks appended as given).
    bool makeCueAlbum(const QString &dir, const QByteArray &extraTracks = QByteArray()) const;

    QString m_cli;
};

void TestCliAlbums::initTestCase()
{
    // The path of the built CLI comes from CliRunner.
    m_cli = CliRunner::builtCli();
    QVERIFY2(QFileInfo(m_cli).isExecutable(), qPrintable(m_cli));
    QVERIFY2(!TestMedia::instance().ffmpeg().isEmpty(), qPrintable(TestMedia::instance().errorText()));
}

CliRunner::Run TestCliAlbums::convert(const QStringList &args, const QString &home, int timeoutMs) const
{
    // A given home replaces HOME and drops XDG_DATA_HOME, so the trash resolves to
    // home/.local/share/Trash, where the tests look.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!home.isEmpty()) {
        env.insert("HOME", home);
        env.remove("XDG_DATA_HOME");
    }
    // Every call starts with the convert subcommand; the environment and timeout go to
    // CliRunner::run.
    return CliRunner::run(m_cli, QStringList{"convert"} + args, {QString(), env, timeoutMs});
}

bool TestCliAlbums::makeCueAlbum(const QString &dir, const QByteArray &extraTracks) const
{
    // Six seconds of a 500 Hz sine as FLAC, while the sheet names disc.wav; the tests expect the
    // CLI to convert the FLAC from it.
    if (!ffmpegMake({"-f", "lavfi", "-i", "sine=frequency=500:duration=6"}, dir + "/disc.flac"))
        return false;
    // "é" and "ü" as Windows-1252 bytes, CR LF line ends, as sheets written on Windows are.
    const QByteArray sheet = "REM GENRE Rock\r\nPERFORMER \"Caf\xE9 Band\"\r\nTITLE \"Br\xFC" "der\"\r\n"
                             "FILE \"disc.wav\" WAVE\r\n"
                             "  TRACK 01 AUDIO\r\n    TITLE \"Eins\"\r\n    INDEX 01 00:00:00\r\n"
                             "  TRACK 02 AUDIO\r\n    TITLE \"AC/DC ../../x\"\r\n    PERFORMER \"Gast\"\r\n"
                             "    INDEX 01 00:03:00\r\n"
                             + extraTracks;
    // Track 2 starts at 00:03:00, so each track lasts 3 s, and its title holds slashes that must
    // not make folders.
    return writeFile(dir + "/disc.cue", sheet);
}

void TestCliAlbums::cueSheetTracksTagged()
{
    QTemporaryDir dir;
    QVERIFY(makeCueAlbum(dir.path()));
    const QString out = dir.filePath("out");
    // The pattern makes folders from the album artist and album; the slashes in the second title
    // come out as '_', keeping the file inside its album folder.
    const CliRunner::Run r = convert({"-o", out, "--name-pattern", "<AlbumArtist>/<Album>/<Track> - <Title>",
                                      dir.filePath("disc.cue")});
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(FilesBelow(out), QStringList({"Café Band/Brüder/01 - Eins.mp3", "Café Band/Brüder/02 - AC_DC .._.._x.mp3"}));

    const QMap<QString, QString> one = allTags(out + "/Café Band/Brüder/01 - Eins.mp3");
    QCOMPARE(one.value("title"), QString("Eins"));
    // Track numbers are written as number/total.
    QCOMPARE(one.value("track"), QString("1/2"));
    QCOMPARE(one.value("album"), QString("Brüder"));
    QCOMPARE(one.value("artist"), QString("Café Band"));
    const QMap<QString, QString> two = allTags(out + "/Café Band/Brüder/02 - AC_DC .._.._x.mp3");
    QCOMPARE(two.value("title"), QString("AC/DC ../../x"));
    QCOMPARE(two.value("track"), QString("2/2"));
    QCOMPARE(two.value("artist"), QString("Gast"));
    // A track with its own performer keeps the sheet's performer as album_artist.
    QCOMPARE(two.value("album_artist"), QString("Café Band"));
    QVERIFY(qAbs(seconds(out + "/Café Band/Brüder/01 - Eins.mp3") - 3.0) < 0.2);
    QVERIFY(qAbs(seconds(out + "/Café Band/Brüder/02 - AC_DC .._.._x.mp3") - 3.0) < 0.2);
}

void TestCliAlbums::chaptersTagged()
{
    // A file with chapters supplied by TestMedia, checked against its chapterTitles and
    // chapterBoundsMs.
    const QString source = TestMedia::instance().path("mp4chapters");
    QVERIFY(!source.isEmpty());
    QTemporaryDir dir;
    const QString out = dir.filePath("out");
    const CliRunner::Run r = convert({"--chapters", "-o", out, "--name-pattern", "<ChapterNo> <Album>", source});
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(FilesBelow(out), QStringList({"01 Chapters test.mp3", "02 Chapters test.mp3", "03 Chapters test.mp3"}));
    const QStringList titles = TestMedia::chapterTitles();
    const auto bounds = TestMedia::chapterBoundsMs();
    for (int c = 0; c < titles.size(); ++c) {
        const QString file = out + QStringLiteral("/%1 Chapters test.mp3").arg(c + 1, 2, 10, QLatin1Char('0'));
        const QMap<QString, QString> tags = allTags(file);
        QCOMPARE(tags.value("title"), titles.at(c));
        QCOMPARE(tags.value("track"), QStringLiteral("%1/3").arg(c + 1));
        QCOMPARE(tags.value("album"), QString("Chapters test"));
        // Each output lasts its chapter's length within 0.2 s.
        QVERIFY(qAbs(seconds(file) - (bounds.at(c).second - bounds.at(c).first) / 1000.0) < 0.2);
    }
}

void TestCliAlbums::trashAfterCheck_data()
{
    // Kind of input, extra switches, a line for a profile, the expected status words in order and
    // the names expected in the trash.
    QTest::addColumn<QString>("what");          // "file", "cue", "cue with a failing track"
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("profileLine");   // written into a profile given with --profile
    QTest::addColumn<QStringList>("lastWords"); // status words, in order
    QTest::addColumn<QStringList>("trashed");   // names in the trash afterwards

    QTest::newRow("one file") << "file" << QStringList{"--trash-originals"} << QString()
                              << QStringList{"Done, original in trash"} << QStringList{"song.flac"};
    // A cue album goes to the trash with its audio once its last track is done.
    QTest::newRow("cue sheet after all tracks")
        << "cue" << QStringList{"--trash-originals"} << QString() << QStringList{"Done", "Done, original in trash"}
        << QStringList{"disc.cue", "disc.flac"};
    // A third track past the end of the audio fails, and then neither the sheet nor the audio is
    // moved.
    QTest::newRow("cue sheet with a failing track stays")
        << "cue with a failing track" << QStringList{"--trash-originals"} << QString()
        << QStringList{"Done", "Done", "Error"} << QStringList{};
    // The key is written into both profile sections and still moves nothing; only the switch asks
    // for it.
    QTest::newRow("a profile cannot ask for it")
        << "file" << QStringList{} << QStringLiteral("TrashOriginals=1") << QStringList{"Done"} << QStringList{};
    // A dry run prints the same words as a real run but leaves the originals in place.
    QTest::newRow("dry run moves nothing") << "file" << QStringList{"--trash-originals", "--dry-run"} << QString()
                                           << QStringList{"Done, original in trash"} << QStringList{};
}

void TestCliAlbums::trashAfterCheck()
{
    QFETCH(QString, what);
    QFETCH(QStringList, options);
    QFETCH(QString, profileLine);
    QFETCH(QStringList, lastWords);
    QFETCH(QStringList, trashed);

    QTemporaryDir dir;
    const QString home = dir.filePath("home");
    QVERIFY(QDir().mkpath(home));
    const QString in = dir.filePath("in");
    QString input;
    QStringList originals;
    if (what == QLatin1String("file")) {
        input = in + "/song.flac";
        QVERIFY(ffmpegMake({"-f", "lavfi", "-i", "sine=duration=2"}, input));
        originals << input;
    } else {
        QVERIFY(QDir().mkpath(in));
        // A third track that starts after the end of the audio gives nothing to convert.
        QVERIFY(makeCueAlbum(in, what.contains(QLatin1String("failing"))
                                     ? QByteArray("  TRACK 03 AUDIO\r\n    TITLE \"Gone\"\r\n    INDEX 01 00:30:00\r\n")
                                     : QByteArray()));
        input = in + "/disc.cue";
        originals << in + "/disc.cue" << in + "/disc.flac";
    }
    QStringList args = options;
    if (!profileLine.isEmpty()) {
        const QString profile = dir.filePath("shared.ini");
        // The profile line goes into both the MAIN and the ADDITIONAL section.
        QVERIFY(writeFile(profile, "[MAIN]\r\nAppName=Wavelore\r\nAppVer=2.11\r\n" + profileLine.toUtf8()
                                       + "\r\n[ADDITIONAL]\r\n" + profileLine.toUtf8() + "\r\n"));
        args << "--profile" << profile;
    }
    // One job keeps the status lines in input order, so they can be compared as a list.
    args << "-o" << dir.filePath("out") << "--jobs" << "1" << input;
    const CliRunner::Run r = convert(args, home);

    QStringList words;
    for (const auto &l : lines(r.out))
        words << (l.first.startsWith(QLatin1String("Error")) ? QStringLiteral("Error") : l.first);
    QCOMPARE(words, lastWords);
    // Status 2 when any row failed, 0 otherwise.
    QCOMPARE(r.exitCode, lastWords.contains("Error") ? 2 : 0);
    const QString trash = home + "/.local/share/Trash";
    // Sorted so the comparison does not depend on the order of the listing.
    QStringList inTrash = QDir(trash + "/files").entryList(QDir::Files);
    inTrash.sort();
    QCOMPARE(inTrash, trashed);
    for (const QString &name : trashed)
        QVERIFY(QFileInfo(trash + "/info/" + name + ".trashinfo").isFile());
    for (const QString &original : originals)
        QCOMPARE(QFileInfo::exists(original), !trashed.contains(QFileInfo(original).fileName()));
}

void TestCliAlbums::dryRunPrintsWhatARunGives()
{
    QTemporaryDir dir;
    const QString root = dir.filePath("lib");
    // Two files with identical tags give the same name from the pattern, so the second must get
    // the _001 suffix.
    QVERIFY(ffmpegMake({"-f", "lavfi", "-i", "sine=duration=1", "-metadata", "artist=AC/DC", "-metadata", "title=A",
                        "-metadata", "track=1"},
                       root + "/Rock/a.flac"));
    QVERIFY(ffmpegMake({"-f", "lavfi", "-i", "sine=duration=1", "-metadata", "artist=AC/DC", "-metadata", "title=A",
                        "-metadata", "track=1"},
                       root + "/Rock/same tags.flac"));
    // The cue album adds two more rows, four in all.
    QVERIFY(makeCueAlbum(root + "/Pop"));
    const QString out = dir.filePath("out");
    const QStringList args{"--keep-tree", "--name-pattern", "<Artist>/<Track> - <Title>", "-o", out, "--if-exists",
                           "update", "--jobs", "1", root};

    const CliRunner::Run dry = convert(QStringList{"--dry-run"} + args);
    QCOMPARE(dry.exitCode, 0);
    // The dry run creates not even the output folder.
    QVERIFY(!QFileInfo::exists(out));
    const CliRunner::Run real = convert(args);
    QCOMPARE(real.exitCode, 0);
    // The dry run's lines must match the real run's exactly.
    QCOMPARE(dry.out, real.out);
    QCOMPARE(lines(real.out).size(), 4);
    QVERIFY2(real.out.contains(out + "/Rock/AC_DC/01 - A.mp3") && real.out.contains(out + "/Rock/AC_DC/01 - A_001.mp3"),
             qPrintable(real.out));

    // Once converted, a second dry run finds everything up to date.
    const CliRunner::Run again = convert(QStringList{"--dry-run"} + args);
    QCOMPARE(again.exitCode, 0);
    QStringList words;
    for (const auto &l : lines(again.out))
        words << l.first;
    // With --if-exists update, each of the four rows reports "Up to date".
    QCOMPARE(words, QStringList(4, "Up to date"));
}

void TestCliAlbums::copySameFormat_data()
{
    QTest::addColumn<bool>("copy");
    QTest::newRow("copied") << true;
    QTest::newRow("encoded again") << false;
}

void TestCliAlbums::copySameFormat()
{
    QFETCH(bool, copy);
    QTemporaryDir dir;
    const QString input = dir.filePath("in/song.mp3");
    // An MP3 input, so an MP3 output is either a copy of its audio or a new encoding.
    QVERIFY(ffmpegMake({"-f", "lavfi", "-i", "sine=frequency=700:duration=2", "-b:a", "96k", "-metadata", "artist=A"},
                       input));
    QStringList args{"-o", dir.filePath("out"), input};
    if (copy)
        args.prepend("--copy-same-format");
    const CliRunner::Run r = convert(args);
    QCOMPARE(r.exitCode, 0);
    const QString output = dir.filePath("out/song.mp3");
    // With the switch the decoded audio is identical to the input's; encoding again changes it.
    QCOMPARE(audioMd5(output) == audioMd5(input), copy);
    // The artist tag reaches the output either way.
    QCOMPARE(allTags(output).value("artist"), QString("A"));
}

void TestCliAlbums::unknownPlaceholderIsUsageError()
{
    QTemporaryDir dir;
    const QString input = dir.filePath("song.flac");
    QVERIFY(ffmpegMake({"-f", "lavfi", "-i", "sine=duration=1"}, input));
    // "<Titel>" is no placeholder the CLI knows.
    const CliRunner::Run r = convert({"--name-pattern", "<Artist>/<Titel>", input});
    QCOMPARE(r.exitCode, 1);
    QVERIFY2(r.err.contains(QLatin1String("<Titel>")), qPrintable(r.err));
    QVERIFY(r.out.isEmpty());
    // Nothing besides the input was written.
    QCOMPARE(FilesBelow(dir.path()), QStringList({"song.flac"}));
}

void TestCliAlbums::tagsCarriedAsStored_data()
{
    // Input file name, FFmpeg's codec switches for it, the target format as a profile names it,
    // the expected output extension and whether it is cut into chapters.
    QTest::addColumn<QString>("input");
    QTest::addColumn<QStringList>("codec");
    QTest::addColumn<QString>("format"); // as a profile names it
    QTest::addColumn<QString>("ext");
    QTest::addColumn<bool>("chapters");

    QTest::newRow("FLAC to MP3") << "in.flac" << QStringList{"-c:a", "flac"} << "MP3" << "mp3" << false;
    QTest::newRow("FLAC to FLAC") << "in.flac" << QStringList{"-c:a", "flac"} << "FLAC" << "flac" << false;
    QTest::newRow("MP3 to Opus") << "in.mp3" << QStringList{"-c:a", "libmp3lame"} << "Opus" << "opus" << false;
    QTest::newRow("Ogg Vorbis to FLAC") << "in.ogg" << QStringList{"-c:a", "libvorbis"} << "FLAC" << "flac" << false;
    QTest::newRow("M4A to Ogg Vorbis") << "in.m4a" << QStringList{"-c:a", "aac"} << "Ogg-Vorbis" << "ogg" << false;
    QTest::newRow("Opus to WavPack") << "in.opus" << QStringList{"-c:a", "libopus"} << "WavPack" << "wv" << false;
    QTest::newRow("WavPack to M4A") << "in.wv" << QStringList{"-c:a", "wavpack"} << "M4A-AAC" << "m4a" << false;
    QTest::newRow("chapters of a Matroska file to MP3") << "in.mka" << QStringList{"-c:a", "flac"} << "MP3" << "mp3"
                                                        << true;
}

void TestCliAlbums::tagsCarriedAsStored()
{
    QFETCH(QString, input);
    QFETCH(QStringList, codec);
    QFETCH(QString, format);
    QFETCH(QString, ext);
    QFETCH(bool, chapters);

    // Tag values with a newline, a tab, a carriage return, quotes, a slash and spaces at both
    // ends, all expected back unchanged.
    const QString title = QStringLiteral("line1\nline2");
    const QString artist = QStringLiteral("a\tb\rc");
    const QString album = QStringLiteral(" x \"q\" / z ");
    QTemporaryDir dir;
    const QString source = dir.filePath("in/" + input);
    QStringList args{"-f", "lavfi", "-i", "sine=duration=2"};
    if (chapters)
        args << "-i" << chapterFile(dir.filePath("chapters.txt"), {"0-1000=One", "1000-2000=Two"}) << "-map" << "0:a"
             << "-map_chapters" << "1";
    args << codec << "-metadata" << "title=" + title << "-metadata" << "artist=" + artist << "-metadata"
         << "album=" + album;
    QVERIFY(ffmpegMake(args, source));

    const QString out = dir.filePath("out");
    QStringList options{"-o", out, "--profile", formatProfile(dir.path(), format), source};
    if (chapters)
        options.prepend("--chapters");
    const CliRunner::Run r = convert(options);
    QVERIFY2(r.exitCode == 0, qPrintable(r.out + r.err));
    const QStringList outputs = FilesBelow(out);
    // Two chapters give two outputs; otherwise one.
    QCOMPARE(outputs.size(), chapters ? 2 : 1);
    for (const QString &name : outputs) {
        QVERIFY(name.endsWith("." + ext));
        const QMap<QString, QString> tags = allTags(out + "/" + name);
        QCOMPARE(tags.value("artist"), artist);
        // A chapter is titled by itself and belongs to the file's title.
        QCOMPARE(tags.value(chapters ? "album" : "title"), title);
        if (!chapters)
            QCOMPARE(tags.value("album"), album);
    }
}

void TestCliAlbums::piecesCarryNoAlbumSheetOrChapters_data()
{
    QTest::addColumn<QString>("input");   // file name, its extension the container
    QTest::addColumn<QString>("sheetKey"); // the tag holding the sheet; empty: chapters instead
    QTest::addColumn<QString>("format");

    QTest::newRow("sheet in a FLAC, to FLAC") << "album.flac" << "CUESHEET" << "FLAC";
    QTest::newRow("sheet in a FLAC, to MP3") << "album.flac" << "CUESHEET" << "MP3";
    QTest::newRow("sheet in a FLAC, to Opus") << "album.flac" << "CUESHEET" << "Opus";
    // The sheet key in mixed case must be recognised like CUESHEET.
    QTest::newRow("sheet in a WavPack, key in other letters") << "album.wv" << "Cuesheet" << "WavPack";
    QTest::newRow("chapters, to MP3") << "album.m4a" << "" << "MP3";
    QTest::newRow("chapters, to M4A") << "album.m4a" << "" << "M4A-AAC";
}

void TestCliAlbums::piecesCarryNoAlbumSheetOrChapters()
{
    QFETCH(QString, input);
    QFETCH(QString, sheetKey);
    QFETCH(QString, format);

    QTemporaryDir dir;
    const QString source = dir.filePath("in/" + input);
    QStringList args{"-f", "lavfi", "-i", "sine=duration=4"};
    // Either chapters from a metadata file with AAC audio, or a two-track sheet stored as a tag,
    // cut at 0 s and 2 s of 4 s of audio.
    if (sheetKey.isEmpty())
        args << "-i" << chapterFile(dir.filePath("chapters.txt"), {"0-2000=One", "2000-4000=Two"}) << "-map" << "0:a"
             << "-map_chapters" << "1" << "-c:a" << "aac";
    else
        args << "-metadata"
             << sheetKey + "=TITLE \"Album\"\nFILE \"album.wav\" WAVE\n  TRACK 01 AUDIO\n    TITLE \"One\"\n"
                           "    INDEX 01 00:00:00\n  TRACK 02 AUDIO\n    TITLE \"Two\"\n    INDEX 01 00:02:00\n";
    QVERIFY(ffmpegMake(args, source));
    const QString profile = formatProfile(dir.path(), format);

    const QString out = dir.filePath("out");
    const CliRunner::Run r = convert({"--chapters", "-o", out, "--profile", profile, "--jobs", "1", source});
    QVERIFY2(r.exitCode == 0, qPrintable(r.out + r.err));
    const QStringList pieces = FilesBelow(out);
    QCOMPARE(pieces.size(), 2);
    for (const QString &name : pieces) {
        const QString piece = out + "/" + name;
        // allTags lower-cases keys, so one check covers every spelling of the sheet key.
        QVERIFY2(!allTags(piece).contains("cuesheet"), qPrintable(name));
        // The pieces carry no chapters either.
        QVERIFY2(TestMedia::instance().probe(piece).value("chapters").toArray().isEmpty(), qPrintable(name));
    }

    // A piece converted once more is one output, not the album cut again.
    const QString again = dir.filePath("again");
    const CliRunner::Run second = convert({"--chapters", "-o", again, "--profile", profile, out + "/" + pieces.first()});
    QVERIFY2(second.exitCode == 0, qPrintable(second.out + second.err));
    // Converting a piece once more gives exactly one row, reported as Done.
    QCOMPARE(lines(second.out).size(), 1);
    QCOMPARE(lines(second.out).first().first, QString("Done"));
    QCOMPARE(FilesBelow(again).size(), 1);
}

void TestCliAlbums::everyChapterConverted()
{
    QTemporaryDir dir;
    const QString home = dir.filePath("home");
    QVERIFY(QDir().mkpath(home));
    QStringList chapters;
    for (int i = 0; i < 260; ++i)
        chapters << QStringLiteral("%1-%2=Part %3").arg(i * 100).arg(i * 100 + 100).arg(i + 1);
    const QString source = dir.filePath("in/book.mka");
    QVERIFY(ffmpegMake({"-f", "lavfi", "-i", "sine=duration=26", "-i", chapterFile(dir.filePath("chapters.txt"), chapters),
                        "-map", "0:a", "-map_chapters", "1", "-c:a", "flac"},
                       source));

    const QString out = dir.filePath("out");
    // WAV output and a 15-minute timeout for 260 separate conversions; HOME is moved so the
    // trashed original can be found.
    const CliRunner::Run r = convert({"--chapters", "--trash-originals", "-o", out, "--profile",
                                      formatProfile(dir.path(), "WAV"), source},
                                     home, 900000);
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    const auto done = lines(r.out);
    QCOMPARE(done.size(), 260);
    for (const auto &l : done)
        QVERIFY2(l.first.startsWith(QLatin1String("Done")), qPrintable(l.first));
    QCOMPARE(FilesBelow(out).size(), 260);
    // Outputs are named "book - <number> - <title>", so the last is "book - 260 - Part 260.wav".
    QVERIFY(FilesBelow(out).contains("book - 260 - Part 260.wav"));
    // Moved only once every chapter passed.
    QVERIFY(!QFileInfo::exists(source));
    // The original is in the moved home's trash.
    QVERIFY(QFileInfo(home + "/.local/share/Trash/files/book.mka").isFile());
}

void TestCliAlbums::tenThousandChaptersPlanned()
{
    QTemporaryDir dir;
    QStringList chapters;
    for (int i = 0; i < 10000; ++i)
        chapters << QStringLiteral("%1-%2=P%3").arg(i * 10).arg(i * 10 + 10).arg(i + 1);
    const QString source = dir.filePath("in/long.mka");
    QVERIFY(ffmpegMake({"-f", "lavfi", "-i", "sine=duration=101", "-i", chapterFile(dir.filePath("chapters.txt"), chapters),
                        "-map", "0:a", "-map_chapters", "1", "-c:a", "flac"},
                       source));
    const QString out = dir.filePath("out");
    // A dry run with a ten-minute timeout; only the plan is printed.
    const CliRunner::Run r = convert({"--chapters", "--dry-run", "-o", out, source}, QString(), 600000);
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    const auto planned = lines(r.out);
    QCOMPARE(planned.size(), 10000);
    QSet<QString> names;
    for (const auto &l : planned) {
        QCOMPARE(l.first, QString("Done"));
        names.insert(l.second);
    }
    // All 10000 planned names differ.
    QCOMPARE(names.size(), 10000);
    QVERIFY(names.contains("long - 10000 - P10000.mp3"));
    // The dry run makes no output folder.
    QVERIFY(!QFileInfo::exists(out));
}

void TestCliAlbums::chapterWithoutLengthRefused()
{
    QTemporaryDir dir;
    const QString home = dir.filePath("home");
    QVERIFY(QDir().mkpath(home));
    const QString source = dir.filePath("in/talk.m4a");
    QVERIFY(ffmpegMake({"-f", "lavfi", "-i", "sine=duration=2", "-i",
                        chapterFile(dir.filePath("chapters.txt"), {"0-1000=A", "1000-1000=Empty", "1000-2000=C"}),
                        "-map", "0:a", "-map_chapters", "1", "-c:a", "aac"},
                       source));
    const QString out = dir.filePath("out");
    // --trash-originals must leave the original alone because one chapter fails.
    const CliRunner::Run r = convert({"--chapters", "--trash-originals", "--jobs", "1", "-o", out, source}, home);
    // A row that cannot be converted ends first.
    QStringList words;
    for (const auto &l : lines(r.out))
        words << (l.first.startsWith(QLatin1String("Error")) ? QStringLiteral("Error") : l.first);
    // The failing row comes first even with one job, ahead of the two converted chapters.
    QCOMPARE(words, QStringList({"Error", "Done", "Done"}));
    QCOMPARE(r.exitCode, 2);
    // The reason may appear on stdout or stderr, so both are searched.
    QVERIFY2((r.out + r.err).contains(QLatin1String("Chapter 2 of the file ends where it starts")), qPrintable(r.out + r.err));
    QCOMPARE(FilesBelow(out).size(), 2);
    // The whole file is never an output of the empty chapter, and the original stays.
    for (const QString &name : FilesBelow(out))
        QVERIFY2(seconds(out + "/" + name) < 1.5, qPrintable(name));
    QVERIFY(QFileInfo(source).isFile());
    // Nothing was moved to the trash.
    QVERIFY(QDir(home + "/.local/share/Trash/files").entryList(QDir::Files).isEmpty());
}

QTEST_GUILESS_MAIN(TestCliAlbums)
#include "tst_cli_albums.moc"
