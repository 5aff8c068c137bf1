// Tags and covers carried into outputs: every format written by TagLib and read back by
// ffprobe (the picture extracted again by ffmpeg), checked by the format's own tool where
// there is one; formats without tags; tags per cue track; where covers are found; cue
// sheets embedded in FLAC and WavPack files; the record made from the keys a container
// stores.

#include "TestFiles.h"
#include "TestMedia.h"
#include "core/media/MediaTags.h"
#include "core/tags/CoverArt.h"
#include "core/tags/TagReader.h"
#include "core/tags/TagWriter.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Code stays -1 when the program is missing, times out or does not exit normally.
struct Run {
    int Code = -1;
    QString Output;
};

// Finds the program on the PATH and waits up to 120 seconds with stdout and stderr merged. When
// the program is missing, Output names it, so the failed check shows why.
Run run(const QString &program, const QStringList &args)
{
    Run r;
    const QString exe = QStandardPaths::findExecutable(program);
    if (exe.isEmpty()) {
        r.Output = program + QStringLiteral(" is not installed");
        return r;
    }
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(exe, args);
    if (!p.waitForFinished(120000))
        return r;
    r.Code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.Output = QString::fromUtf8(p.readAll());
    return r;
}

// Format and stream tags of a file, keys in small letters without blanks or underscores.
QMap<QString, QString> probedTags(const QJsonObject &probe)
{
    QMap<QString, QString> tags;
    // Keys are folded, so ALBUM_ARTIST and "album artist" both become albumartist. Since insert
    // replaces an existing key, audio-stream tags override format tags.
    const auto add = [&tags](const QJsonObject &o) {
        for (auto it = o.begin(); it != o.end(); ++it)
            tags.insert(it.key().toLower().remove(' ').remove('_'), it.value().toString());
    };
    add(probe.value("format").toObject().value("tags").toObject());
    // Only audio streams are read, so tags on an attached-picture stream stay out.
    for (const QJsonValue &s : probe.value("streams").toArray())
        if (s.toObject().value("codec_type").toString() == QLatin1String("audio"))
            add(s.toObject().value("tags").toObject());
    return tags;
}

// "3/12", or "3" with the total in a key of its own.
void numberPair(const QMap<QString, QString> &tags, const QString &key, const QString &totalKey, int &n, int &total)
{
    n = total = -1;
    ParseNumberPair(tags.value(key), n, total);
    // The separate total key is read only when the main value gave no total; total is passed as
    // both outputs of the parser there.
    if (total < 0)
        ParseNumberPair(tags.value(totalKey), total, total);
}

// A record meant to stress writers: a slash in the artist, a path-like quoted album, non-ASCII
// UTF-8 text, a semicolon in the composer and one extra key.
TTagRecord hostileAlbum()
{
    TTagRecord t;
    t.Artist = QStringLiteral("AC/DC");
    t.AlbumArtist = QString::fromUtf8("Ensemble \xC3\x89t\xC3\xA9");
    t.Album = QStringLiteral("../../x \"Live\"");
    t.Title = QString::fromUtf8("\xC3\x9Cn\xC3\xAF" "c\xC3\xB8" "d\xC3\xA9 \xE2\x9C\x93 title");
    t.Genre = QStringLiteral("Hard Rock");
    t.Composer = QStringLiteral("Young; Young");
    t.Date = QStringLiteral("1980");
    t.Track = 3;
    t.TrackTotal = 12;
    t.Disc = 1;
    t.DiscTotal = 2;
    t.Extra.insert(QStringLiteral("REPLAYGAIN_TRACK_GAIN"), QStringLiteral("-6.50 dB"));
    return t;
}

} // namespace

class TestTags : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void writtenAndReadBack_data();
    void writtenAndReadBack();
    void formatsWithoutTags_data();
    void formatsWithoutTags();
    void tagsPerCueTrack();
    void unreadableOutput();
    void findCover_data();
    void findCover();
    void embeddedCueSheet_data();
    void embeddedCueSheet();
    void recordFromStoredKeys_data();
    void recordFromStoredKeys();

private:
    QString m_jpg;
    QString m_png;
};

// Makes a 64 x 64 JPEG and a 32 x 48 PNG with the lavfi colour source, so later tests can tell the
// two covers apart. The comparisons confirm that ImageMimeType sniffs each one by its content.
void TestTags::initTestCase()
{
    TestMedia &media = TestMedia::instance();
    QString error;
    m_jpg = media.make("cover-red.jpg", {"-f", "lavfi", "-i", "color=c=red:s=64x64", "-frames:v", "1"}, &error);
    QVERIFY2(!m_jpg.isEmpty(), qPrintable(error));
    m_png = media.make("cover-blue.png", {"-f", "lavfi", "-i", "color=c=blue:s=32x48", "-frames:v", "1"}, &error);
    QVERIFY2(!m_png.isEmpty(), qPrintable(error));
    QCOMPARE(ImageMimeType(ReadBytes(m_jpg)), QStringLiteral("image/jpeg"));
    QCOMPARE(ImageMimeType(ReadBytes(m_png)), QStringLiteral("image/png"));
}

void TestTags::writtenAndReadBack_data()
{
    QTest::addColumn<QString>("ext");
    QTest::addColumn<QStringList>("codec");
    // Selects the PNG cover rather than the JPEG for the row.
    QTest::addColumn<bool>("png");
    QTest::addColumn<QStringList>("check"); // the format's own checker, the file appended
    QTest::newRow("MP3") << "mp3" << QStringList{"-c:a", "libmp3lame"} << false << QStringList{"mp3val"};
    QTest::newRow("FLAC") << "flac" << QStringList{"-c:a", "flac"} << true << QStringList{"flac", "-t", "-s"};
    // An empty checker list skips the format's own check.
    QTest::newRow("M4A") << "m4a" << QStringList{"-c:a", "aac"} << false << QStringList{};
    QTest::newRow("Ogg Vorbis") << "ogg" << QStringList{"-c:a", "libvorbis"} << false << QStringList{"ogginfo"};
    QTest::newRow("Opus") << "opus" << QStringList{"-c:a", "libopus"} << true << QStringList{"opusinfo"};
    QTest::newRow("Opus named .ogg") << "ogg" << QStringList{"-c:a", "libopus"} << false << QStringList{"opusinfo"};
    QTest::newRow("WavPack") << "wv" << QStringList{"-c:a", "wavpack"} << false << QStringList{};
}

void TestTags::writtenAndReadBack()
{
    QFETCH(QString, ext);
    QFETCH(QStringList, codec);
    QFETCH(bool, png);
    QFETCH(QStringList, check);
    TestMedia &media = TestMedia::instance();
    QTemporaryDir dir;
    // As FFmpeg leaves an output: audio, one tag of its own, nothing else.
    const QString out = dir.filePath(QStringLiteral(".song.wavelore-x.part.") + ext);
    // -map_metadata -1 drops inherited metadata, leaving comment=Kept as the only tag. The comment
    // is checked afterwards to show that WriteTags keeps tags it does not set.
    QStringList args{"-f", "lavfi", "-i", "sine=d=1", "-map_metadata", "-1", "-metadata", "comment=Kept"};
    args << codec << out;
    Run made = run(media.ffmpeg(), QStringList{"-y", "-hide_banner", "-loglevel", "error"} + args);
    QVERIFY2(made.Code == 0, qPrintable(made.Output));

    const TTagRecord tags = hostileAlbum();
    const TCoverArt cover = ReadCoverFile(png ? m_png : m_jpg);
    QVERIFY(!cover.isEmpty());
    const TTagWriteResult r = WriteTags(out, tags, cover);
    QCOMPARE(r.Status, twsWritten);
    QVERIFY(r.Error.isEmpty());

    const QJsonObject probe = media.probe(out);
    const QMap<QString, QString> got = probedTags(probe);
    QCOMPARE(got.value("artist"), tags.Artist);
    QCOMPARE(got.value("albumartist"), tags.AlbumArtist);
    QCOMPARE(got.value("album"), tags.Album);
    QCOMPARE(got.value("title"), tags.Title);
    QCOMPARE(got.value("genre"), tags.Genre);
    QCOMPARE(got.value("composer"), tags.Composer);
    // Some formats store the date under year, which is used when date is absent.
    QCOMPARE(got.value("date", got.value("year")), tags.Date);
    QCOMPARE(got.value("replaygaintrackgain"), QStringLiteral("-6.50 dB"));
    QCOMPARE(got.value("comment"), QStringLiteral("Kept"));
    int n = -1, total = -1;
    // The number sits under track or tracknumber depending on the format, with any separate total
    // under tracktotal.
    numberPair(got, got.contains("track") ? "track" : "tracknumber", "tracktotal", n, total);
    QCOMPARE(n, 3);
    QCOMPARE(total, 12);
    numberPair(got, got.contains("disc") ? "disc" : "discnumber", "disctotal", n, total);
    QCOMPARE(n, 1);
    QCOMPARE(total, 2);

    // The cover, extracted again, is the picture put in.
    QCOMPARE(TestMedia::attachedPictures(probe), 1);
    const QString pic = dir.filePath(png ? "pic.png" : "pic.jpg");
    // A stream copy keeps the stored picture bytes, so they can be compared exactly with the cover
    // written.
    Run extracted = run(media.ffmpeg(), {"-y", "-hide_banner", "-loglevel", "error", "-i", out, "-map", "0:v:0", "-c",
                                         "copy", "-frames:v", "1", "-f", "image2", pic});
    QVERIFY2(extracted.Code == 0, qPrintable(extracted.Output));
    QVERIFY(ReadBytes(pic) == cover.Data);

    // The audio still decodes cleanly, and the format's own checker is content.
    Run decoded = run(media.ffmpeg(), {"-hide_banner", "-v", "error", "-i", out, "-map", "0:a", "-f", "null", "-"});
    // Decoding to the null muxer at error level must exit with 0 and print nothing.
    QVERIFY2(decoded.Code == 0 && decoded.Output.trimmed().isEmpty(), qPrintable(decoded.Output));
    if (!check.isEmpty()) {
        // The first entry is the program and the rest are its arguments, with the file appended. A
        // checker that is not installed gives code -1 and fails the row.
        Run checked = run(check.first(), check.mid(1) << out);
        QVERIFY2(checked.Code == 0 && !checked.Output.contains("WARNING", Qt::CaseInsensitive)
                     && !checked.Output.contains("error", Qt::CaseInsensitive),
                 qPrintable(checked.Output));
    }

    const QByteArray bytes = ReadBytes(out);
    if (ext == QLatin1String("mp3")) {
        // ID3v2.4 at the start, with its own frames for track, disc and date, and APIC.
        QVERIFY(bytes.startsWith("ID3"));
        // Byte 3 of an ID3v2 header is the major version, so 4 means ID3v2.4.
        QCOMPARE(int(bytes.at(3)), 4);
        // Frames are looked for in the first half of the file, where the leading tag lies.
        for (const char *frame : {"TRCK", "TPOS", "TDRC", "TPE2", "APIC"})
            QVERIFY2(bytes.left(bytes.size() / 2).contains(frame), frame);
    }
    if (ext == QLatin1String("ogg") || ext == QLatin1String("opus")) {
        // Covers must be in the standard picture block, never in the older COVERART field.
        QVERIFY(bytes.contains("METADATA_BLOCK_PICTURE="));
        QVERIFY(!bytes.contains("COVERART="));
    }
    // WavPack gets an APEv2 tag, with the cover under its front-cover item.
    if (ext == QLatin1String("wv"))
        QVERIFY(bytes.contains("APETAGEX") && bytes.contains("Cover Art (Front)"));
    // These are the MP4 atoms for the cover, the track number and the disc number.
    if (ext == QLatin1String("m4a"))
        QVERIFY(bytes.contains("covr") && bytes.contains("trkn") && bytes.contains("disk"));

    // Writing again replaces the picture rather than adding a second one.
    QCOMPARE(WriteTags(out, tags, ReadCoverFile(png ? m_jpg : m_png)).Status, twsWritten);
    // The second write used the other picture format, yet the file still holds exactly one
    // picture.
    QCOMPARE(TestMedia::attachedPictures(media.probe(out)), 1);
}

void TestTags::formatsWithoutTags_data()
{
    QTest::addColumn<QString>("ext");
    QTest::addColumn<QStringList>("codec");
    QTest::newRow("ADTS AAC") << "aac" << QStringList{"-c:a", "aac"};
    QTest::newRow("AC3") << "ac3" << QStringList{"-c:a", "ac3"};
    QTest::newRow("E-AC3") << "eac3" << QStringList{"-c:a", "eac3"};
}

void TestTags::formatsWithoutTags()
{
    QFETCH(QString, ext);
    QFETCH(QStringList, codec);
    QString error;
    // Raw ADTS, AC3 and E-AC3 streams have no tag container.
    const QString out = TestMedia::instance().make("notags." + ext, QStringList{"-f", "lavfi", "-i", "sine=d=1"} + codec, &error);
    QVERIFY2(!out.isEmpty(), qPrintable(error));
    QVERIFY(!FormatHoldsTags(ext));
    // The check takes a suffix with or without the dot, in any case.
    QVERIFY(!FormatHoldsTags("." + ext.toUpper()));
    const QByteArray before = ReadBytes(out);
    const TTagWriteResult r = WriteTags(out, hostileAlbum(), ReadCoverFile(m_jpg));
    QCOMPARE(r.Status, twsNoTags);
    QVERIFY(!r.Error.isEmpty());
    // Refusing must leave the file byte for byte as it was.
    QVERIFY(ReadBytes(out) == before);
    QVERIFY(FormatHoldsTags("mp3"));
}

void TestTags::tagsPerCueTrack()
{
    TestMedia &media = TestMedia::instance();
    QTemporaryDir dir;
    QVERIFY(QDir().mkpath(dir.filePath("rip")));
    const QString sheetFile = dir.filePath("rip/album.cue");
    QFile f(sheetFile);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // The sheet names album.wav, but only album.flac is placed beside it. Track 2 starts at
    // 00:01:00, one second in.
    f.write("PERFORMER \"Band\"\nTITLE \"Sheet Album\"\nFILE \"album.wav\" WAVE\n"
            " TRACK 01 AUDIO\n  TITLE \"One\"\n  INDEX 01 00:00:00\n"
            " TRACK 02 AUDIO\n  TITLE \"Two\"\n  PERFORMER \"Guest\"\n  INDEX 01 00:01:00\n");
    f.close();
    QString error;
    const QString made = media.make("cueimage.flac", {"-f", "lavfi", "-i", "sine=d=2", "-metadata", "album=Source album",
                                                      "-metadata", "artist=Band", "-metadata", "title=Whole"}, &error);
    QVERIFY2(!made.isEmpty(), qPrintable(error));
    QVERIFY(QFile::copy(made, dir.filePath("rip/album.flac")));
    TCueSheet sheet;
    QVERIFY(ReadCueSheet(sheetFile, sheet));
    const QList<TCueEntry> entries = CueSheetEntries(sheet, dir.filePath("rip"));
    QCOMPARE(entries.size(), 2);
    const TCueEntry &e = entries.at(1);
    // Entry 1 is track 2. Its empty Error shows the audio file was resolved, and its FileName
    // becomes the input of the cut.
    QVERIFY(e.Error.isEmpty());

    // The track cut by FFmpeg (global tags copied from the source), then tagged.
    const QString out = dir.filePath("02.mp3");
    // Starting at 1 s matches track 2's index, and the cut runs to the end of the 2-second source.
    Run cut = run(media.ffmpeg(), {"-y", "-hide_banner", "-loglevel", "error", "-ss", "1", "-i", e.FileName, "-c:a",
                                   "libmp3lame", out});
    QVERIFY2(cut.Code == 0, qPrintable(cut.Output));
    TTagRecord source;
    source.Artist = QStringLiteral("Band");
    source.Album = QStringLiteral("Source album");
    // The sheet's album title replaces the source album, the track performer becomes the artist,
    // and the source artist becomes the album artist, as checked below.
    const TTagRecord t = TagsForTrack(source, e.AlbumTitle, e.TrackNo, e.TrackTotal, e.Title, e.Performer);
    QCOMPARE(WriteTags(out, t, TCoverArt()).Status, twsWritten);
    const QMap<QString, QString> got = probedTags(media.probe(out));
    QCOMPARE(got.value("title"), QStringLiteral("Two"));
    // This MP3 stores the number and the total together.
    QCOMPARE(got.value("track"), QStringLiteral("2/2"));
    QCOMPARE(got.value("album"), QStringLiteral("Sheet Album"));
    QCOMPARE(got.value("artist"), QStringLiteral("Guest"));
    QCOMPARE(got.value("albumartist"), QStringLiteral("Band"));
}

void TestTags::unreadableOutput()
{
    QTemporaryDir dir;
    for (const char *name : {"garbage.mp3", "garbage.flac", "garbage.m4a", "garbage.ogg", "garbage.wv"}) {
        const QString file = dir.filePath(QLatin1String(name));
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // 4096 copies of one byte, so no format's header is valid.
        f.write(QByteArray(4096, '\x5a'));
        f.close();
        QVERIFY(ReadEmbeddedCover(file).isEmpty());
        QVERIFY(ReadEmbeddedCueSheet(file).isEmpty());
        // TagLib takes some junk for a stream it can tag; then what it wrote reads back.
        const TTagWriteResult r = WriteTags(file, hostileAlbum(), ReadCoverFile(m_jpg));
        // Either outcome is accepted, but an error text must come only with failure, and a
        // successful write must read back.
        QVERIFY2(r.Status == twsFailed || r.Status == twsWritten, name);
        QCOMPARE(r.Error.isEmpty(), r.Status == twsWritten);
        if (r.Status == twsWritten)
            QVERIFY(ReadEmbeddedCover(file).Data == ReadBytes(m_jpg));
    }
    // A path that does not exist fails and is not created.
    QCOMPARE(WriteTags(dir.filePath("missing.flac"), hostileAlbum(), TCoverArt()).Status, twsFailed);
    QFile mka(dir.filePath("x.mka"));
    QVERIFY(mka.open(QIODevice::WriteOnly));
    mka.write(QByteArray(64, '\x1a'));
    mka.close();
    // Matroska gets its own status, separate from failure.
    QCOMPARE(WriteTags(mka.fileName(), hostileAlbum(), TCoverArt()).Status, twsNotHandled);
}

void TestTags::findCover_data()
{
    QTest::addColumn<QString>("input");        // "mp3 with picture" or "wav"
    QTest::addColumn<QStringList>("beside");   // name=source ("jpg", "png" or "text")
    QTest::addColumn<QString>("expected");     // "input", a file name, or "" for none
    // The MP3's stored picture is taken even with cover.jpg beside it.
    QTest::newRow("attached picture wins") << "mp3 with picture" << QStringList{"cover.jpg=png"} << "input";
    QTest::newRow("folder image in any case") << "wav" << QStringList{"Folder.JPG=jpg"} << "Folder.JPG";
    // Both names qualify, and cover ranks above front.
    QTest::newRow("cover before front") << "wav" << QStringList{"front.png=png", "COVER.jpg=jpg"} << "COVER.jpg";
    // A cover file that holds text is skipped for the next candidate.
    QTest::newRow("a cover that is no image") << "wav" << QStringList{"cover.jpg=text", "folder.png=png"} << "folder.png";
    // Neither back.jpg nor a .gif suffix counts, though the .gif file holds JPEG bytes.
    QTest::newRow("other names are not covers") << "wav" << QStringList{"back.jpg=jpg", "cover.gif=jpg"} << "";
    QTest::newRow("nothing") << "wav" << QStringList{} << "";
}

void TestTags::findCover()
{
    QFETCH(QString, input);
    QFETCH(QStringList, beside);
    QFETCH(QString, expected);
    TestMedia &media = TestMedia::instance();
    QTemporaryDir dir;
    QString in;
    if (input == QLatin1String("wav")) {
        in = dir.filePath("track.wav");
        QVERIFY(QFile::copy(media.path("wav"), in));
    } else {
        in = dir.filePath("track.mp3");
        // The JPEG is copied unchanged into a stream marked attached_pic, so its exact bytes are
        // what FindCover should return.
        Run made = run(media.ffmpeg(), {"-y", "-hide_banner", "-loglevel", "error", "-f", "lavfi", "-i", "sine=d=1", "-i",
                                        m_jpg, "-map", "0", "-map", "1", "-c:v", "copy", "-disposition:v",
                                        "attached_pic", in});
        QVERIFY2(made.Code == 0, qPrintable(made.Output));
    }
    for (const QString &b : beside) {
        // The part before '=' is the file name, and the part after selects what is written to it.
        const QString name = b.section('=', 0, 0);
        const QString source = b.section('=', 1);
        const QString target = dir.filePath(name);
        if (source == QLatin1String("text")) {
            QFile f(target);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("not a picture");
        } else {
            QVERIFY(QFile::copy(source == QLatin1String("png") ? m_png : m_jpg, target));
        }
    }
    const TCoverArt c = FindCover(in);
    if (expected.isEmpty()) {
        QVERIFY(c.isEmpty());
        return;
    }
    QVERIFY(!c.isEmpty());
    const QString source = expected == QLatin1String("input") ? in : dir.filePath(expected);
    QCOMPARE(c.Source, source);
    // For the input case, Source is the audio file while Data is the embedded JPEG.
    if (expected == QLatin1String("input"))
        QVERIFY(c.Data == ReadBytes(m_jpg));
    else
        QVERIFY(c.Data == ReadBytes(source));
    // The MIME type must describe the bytes found, whatever the suffix says.
    QCOMPARE(c.MimeType, ImageMimeType(c.Data));
}

void TestTags::embeddedCueSheet_data()
{
    QTest::addColumn<QString>("ext");
    QTest::newRow("FLAC") << "flac";
    QTest::newRow("WavPack") << "wv";
}

void TestTags::embeddedCueSheet()
{
    QFETCH(QString, ext);
    const QString sheet = QString::fromUtf8("PERFORMER \"Band\"\nTITLE \"Emb\xC3\xA9" "dded\"\nFILE \"image.wav\" WAVE\n"
                                            "  TRACK 01 AUDIO\n    TITLE \"One\"\n    INDEX 01 00:00:00\n"
                                            "  TRACK 02 AUDIO\n    TITLE \"Two\"\n    INDEX 01 00:01:15\n");
    QString error;
    // The sheet is stored inside the file as a CUESHEET tag.
    const QString file = TestMedia::instance().make("embedded." + ext, {"-f", "lavfi", "-i", "sine=d=2", "-metadata",
                                                                          "CUESHEET=" + sheet},
                                                    &error);
    QVERIFY2(!file.isEmpty(), qPrintable(error));
    const QList<TCueEntry> e = ReadEmbeddedCueSheet(file);
    QCOMPARE(e.size(), 2);
    // Entries point at the file holding the sheet, not at the image.wav it names.
    QCOMPARE(e.at(0).FileName, QFileInfo(file).absoluteFilePath());
    QCOMPARE(e.at(1).FileName, QFileInfo(file).absoluteFilePath());
    QCOMPARE(e.at(0).StartMs, qint64(0));
    // Track 2 starts at 1 s and 15 frames; at 75 frames per second that is 1000 + 200 = 1200 ms,
    // which is where track 1 ends.
    QCOMPARE(e.at(0).EndMs, qint64(1200));
    // The last track has no following index, so its end is -1.
    QCOMPARE(e.at(1).EndMs, qint64(-1));
    QCOMPARE(e.at(1).Title, QStringLiteral("Two"));
    QCOMPARE(e.at(1).AlbumTitle, QString::fromUtf8("Emb\xC3\xA9" "dded"));
    QVERIFY(e.at(1).Error.isEmpty());
    // A file without a sheet has none.
    QVERIFY(ReadEmbeddedCueSheet(TestMedia::instance().path("flac24")).isEmpty());
}

void TestTags::recordFromStoredKeys_data()
{
    QTest::addColumn<QStringList>("stored"); // "key=value" as the container holds them
    QTest::addColumn<QStringList>("record"); // the fields that are set, "Field=value"

    // Control characters, spaces and quotes pass through untouched, and key case is ignored.
    QTest::newRow("values as they are")
        << QStringList{"title=line1\nline2", "ARTIST=a\tb\rc", "album=  spaced \"quoted\"  "}
        << QStringList{"Title=line1\nline2", "Artist=a\tb\rc", "Album=  spaced \"quoted\"  "};
    QTest::newRow("album artist spellings")
        << QStringList{"Album Artist=APE"} << QStringList{"AlbumArtist=APE"};
    QTest::newRow("album artist as Vorbis writes it")
        << QStringList{"ALBUMARTIST=Vorbis"} << QStringList{"AlbumArtist=Vorbis"};
    QTest::newRow("numbers with totals")
        << QStringList{"track=3/12", "disc=1/2"} << QStringList{"Track=3", "TrackTotal=12", "Disc=1", "DiscTotal=2"};
    // Separate total keys are recognised, TRACKTOTAL and totaldiscs among them.
    QTest::newRow("totals in keys of their own")
        << QStringList{"track=4", "TRACKTOTAL=9", "disc=2", "totaldiscs=3"}
        << QStringList{"Track=4", "TrackTotal=9", "Disc=2", "DiscTotal=3"};
    QTest::newRow("year when there is no date") << QStringList{"Year=1999"} << QStringList{"Date=1999"};
    // Date wins over year, whatever their order.
    QTest::newRow("date before year") << QStringList{"Year=1999", "date=2001-02-03"} << QStringList{"Date=2001-02-03"};
    // Among keys that differ only in case, the first non-empty value is used.
    QTest::newRow("first of equal keys, empty ones passed over")
        << QStringList{"title=", "TITLE=First", "Title=Second"} << QStringList{"Title=First"};
    QTest::newRow("others stay out") << QStringList{"encoder=Lavf", "CUESHEET=FILE x", "comment=c"} << QStringList{};
}

void TestTags::recordFromStoredKeys()
{
    QFETCH(QStringList, stored);
    QFETCH(QStringList, record);
    QList<TMediaTag> tags;
    for (const QString &kv : std::as_const(stored))
        tags.append({kv.section(QLatin1Char('='), 0, 0), kv.section(QLatin1Char('='), 1)});
    const TTagRecord t = TagsFromMediaTags(tags);
    QStringList got;
    // Only set fields are listed: empty text is dropped, and number turns negative values, the
    // unset mark, into empty text.
    const auto text = [&got](const char *name, const QString &v) {
        if (!v.isEmpty())
            got << QLatin1String(name) + QLatin1Char('=') + v;
    };
    const auto number = [&text](const char *name, int n) { text(name, n < 0 ? QString() : QString::number(n)); };
    text("Title", t.Title);
    text("Artist", t.Artist);
    text("AlbumArtist", t.AlbumArtist);
    text("Album", t.Album);
    text("Genre", t.Genre);
    text("Composer", t.Composer);
    text("Date", t.Date);
    number("Track", t.Track);
    number("TrackTotal", t.TrackTotal);
    number("Disc", t.Disc);
    number("DiscTotal", t.DiscTotal);
    QVERIFY(t.Extra.isEmpty());
    QStringList want = record;
    // Sorting both lists makes the comparison ignore field order.
    got.sort();
    want.sort();
    QCOMPARE(got, want);
}

QTEST_GUILESS_MAIN(TestTags)
#include "tst_tags.moc"
