// Cue sheets: times in frames, the sheet's encodings (a Windows-1252 sheet written here),
// several FILE lines, files found under another extension or missing, malformed sheets,
// folder listings without the files a sheet names, and tags per track.

#include "TestMedia.h"
#include "core/media/CueSheet.h"
#include "core/media/MediaTags.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Parent folders are made first so paths such as "sub/three.wv" can be written. The result is true
// only if the file opened and every byte was written. Writing to a path again replaces its
// content, which folderListing uses to put real sheets into files it first created as "x".
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Track lines of entries as one comparable text: "no|file|start|end|title|performer|error?".
QStringList describe(const QList<TCueEntry> &entries, const QString &folder)
{
    QStringList out;
    // Each entry becomes "TrackNo/TrackTotal|file|start|end|title|performer|ok-or-error". The file
    // is relative to the folder, so expected rows do not depend on the temporary path. An empty
    // FileName stays empty.
    for (const TCueEntry &e : entries)
        out << QStringLiteral("%1/%2|%3|%4|%5|%6|%7|%8")
                   .arg(e.TrackNo)
                   .arg(e.TrackTotal)
                   .arg(e.FileName.isEmpty() ? QString() : QDir(folder).relativeFilePath(e.FileName))
                   .arg(e.StartMs)
                   .arg(e.EndMs)
                   .arg(e.Title, e.Performer, e.Error.isEmpty() ? QStringLiteral("ok") : QStringLiteral("error"));
    return out;
}

} // namespace

class TestCueSheet : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void cueTime_data();
    void cueTime();
    void encodings_data();
    void encodings();
    void windows1252SheetFromDisk();
    void entries_data();
    void entries();
    void sheetOfRealAudio();
    void folderListing();
    void tagsForTrack_data();
    void tagsForTrack();
};

// Cue times are minutes:seconds:frames with 75 frames per second. Frames are converted to
// milliseconds rounded to the nearest: one frame is 1000/75 = 13.3, giving 13, and 74 frames is
// 986.7, giving 987. Minutes have no upper limit, seconds must be below 60 and frames below 75.
void TestCueSheet::cueTime_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<qint64>("ms");
    QTest::newRow("zero") << "00:00:00" << true << qint64(0);
    QTest::newRow("one second") << "00:01:00" << true << qint64(1000);
    QTest::newRow("one frame") << "00:00:01" << true << qint64(13);
    QTest::newRow("last frame of a second") << "00:00:74" << true << qint64(987);
    // Worked example: 1 min + 2 s = 62000 ms, plus 37 × 1000/75 = 493.3, gives 62493.
    QTest::newRow("minutes, seconds, frames") << "01:02:37" << true << qint64(62493);
    QTest::newRow("past 99 minutes") << "120:00:00" << true << qint64(7200000);
    // Blanks around the text are trimmed before parsing.
    QTest::newRow("surrounding blanks") << " 03:00:00 " << true << qint64(180000);
    QTest::newRow("60 seconds") << "00:60:00" << false << qint64(-1);
    QTest::newRow("75 frames") << "00:00:75" << false << qint64(-1);
    QTest::newRow("two fields") << "01:02" << false << qint64(-1);
    QTest::newRow("letters") << "aa:bb:cc" << false << qint64(-1);
    QTest::newRow("negative") << "-1:00:00" << false << qint64(-1);
    QTest::newRow("empty") << "" << false << qint64(-1);
}

void TestCueSheet::cueTime()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(qint64, ms);
    // got starts at -1, so the failing rows pass whether the parser leaves the output alone or
    // sets it to -1.
    qint64 got = -1;
    QCOMPARE(ParseCueTime(text, got), ok);
    QCOMPARE(got, ms);
}

// Each row is one small sheet whose disc TITLE carries the bytes under test. DecodeCueSheetText
// has to pick the encoding from the bytes alone: a UTF-8 mark, valid UTF-8 without a mark, or
// otherwise Windows-1252, as the third row's expected text shows.
void TestCueSheet::encodings_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("title");
    const QByteArray body = "TITLE \"%1\"\r\nFILE \"a.wav\" WAVE\r\n  TRACK 01 AUDIO\r\n    INDEX 01 00:00:00\r\n";
    // The const body is copied before replace(), so each row gets a fresh placeholder to fill.
    const auto sheet = [&body](const QByteArray &title) { return QByteArray(body).replace("%1", title); };
    QTest::newRow("UTF-8 with mark") << "\xEF\xBB\xBF" + sheet("Caf\xC3\xA9 \xE2\x82\xAC") << QString::fromUtf8("Caf\xC3\xA9 \xE2\x82\xAC");
    QTest::newRow("UTF-8 without mark") << sheet("\xC5\xBB\xC3\xB3\xC5\x82w") << QString::fromUtf8("\xC5\xBB\xC3\xB3\xC5\x82w");
    QTest::newRow("Windows-1252") << sheet("Caf\xE9 \x80 \x93q\x94 \x96 M\xFCller")
                                  << QString::fromUtf8("Caf\xC3\xA9 \xE2\x82\xAC \xE2\x80\x9Cq\xE2\x80\x9D \xE2\x80\x93 M\xC3\xBCller");
    QTest::newRow("plain ASCII") << sheet("Plain") << "Plain";
    // The FF FE mark is followed by the sheet's UTF-16 code units in host byte order. The byte
    // count is twice the text length because each ASCII character is one unit.
    QTest::newRow("UTF-16 with mark") << QByteArray("\xFF\xFE", 2) + QByteArray(reinterpret_cast<const char *>(
                                             QString::fromLatin1(sheet("Sixteen")).utf16()), sheet("Sixteen").size() * 2)
                                      << "Sixteen";
}

void TestCueSheet::encodings()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, title);
    // Decoding and parsing are separate steps: bytes become text first, then text becomes a
    // TCueSheet.
    const TCueSheet sheet = ParseCueSheet(DecodeCueSheetText(bytes));
    QCOMPARE(sheet.Title, title);
    QCOMPARE(sheet.trackCount(), 1);
    QCOMPARE(sheet.Files.first().Name, QStringLiteral("a.wav"));
}

// ReadCueSheet does the disk read and the decoding. REM GENRE and REM DATE fill Genre and Date.
// Track 1 has no PERFORMER, so it takes the sheet's. Track 2's start comes from INDEX 01, not
// INDEX 00: 2 min 12 s + 37 frames = 132000 + 493 = 132493 ms.
void TestCueSheet::windows1252SheetFromDisk()
{
    QTemporaryDir dir;
    // Written by a Windows ripper: code page 1252, CR LF, a name with accents.
    const QByteArray sheet = "REM GENRE \"Chanson\"\r\nREM DATE 1961\r\nPERFORMER \"\xC9" "dith Piaf\"\r\n"
                             "TITLE \"Les \xC9toiles \x96 Best of\"\r\nFILE \"Pi\xE0" "f.wav\" WAVE\r\n"
                             "  TRACK 01 AUDIO\r\n    TITLE \"Non, je ne regrette rien\"\r\n    INDEX 01 00:00:00\r\n"
                             "  TRACK 02 AUDIO\r\n    TITLE \"La foule \x85\"\r\n    PERFORMER \"Ch\x9Cur\"\r\n"
                             "    INDEX 00 02:10:00\r\n    INDEX 01 02:12:37\r\n";
    QVERIFY(writeFile(dir.filePath("album.cue"), sheet));
    // The ripped .wav became a .flac; its name has the accent in UTF-8 as this system writes it.
    QVERIFY(writeFile(dir.filePath(QString::fromUtf8("Pi\xC3\xA0" "f.flac")), "x"));
    TCueSheet s;
    QVERIFY(ReadCueSheet(dir.filePath("album.cue"), s));
    QCOMPARE(s.Performer, QString::fromUtf8("\xC3\x89" "dith Piaf"));
    QCOMPARE(s.Title, QString::fromUtf8("Les \xC3\x89toiles \xE2\x80\x93 Best of"));
    QCOMPARE(s.Genre, QStringLiteral("Chanson"));
    QCOMPARE(s.Date, QStringLiteral("1961"));
    // The folder is where the FILE names are looked up. Here "Pi…f.wav" is found as the .flac with
    // the same base name, which is written in UTF-8 while the sheet is Windows-1252.
    const QList<TCueEntry> e = CueSheetEntries(s, dir.path());
    // Track 1 ends where track 2 starts, at 132493. The last track's end is -1 because nothing
    // follows it.
    QCOMPARE(describe(e, dir.path()),
             QStringList({QString::fromUtf8("1/2|Pi\xC3\xA0" "f.flac|0|132493|Non, je ne regrette rien|\xC3\x89" "dith Piaf|ok"),
                          QString::fromUtf8("2/2|Pi\xC3\xA0" "f.flac|132493|-1|La foule \xE2\x80\xA6|Ch\xC5\x93ur|ok")}));
    // Every entry also carries the sheet's own title and performer, whatever the track overrides.
    QCOMPARE(e.at(1).AlbumTitle, s.Title);
    QCOMPARE(e.at(1).AlbumPerformer, s.Performer);
}

void TestCueSheet::entries_data()
{
    QTest::addColumn<QByteArray>("sheet");
    QTest::addColumn<QStringList>("expected");

    // Track numbers run on across FILE lines, and TrackTotal counts all 3 tracks. Track 2 ends at
    // -1 because the next track is in another file. Track 3 starts at INDEX 01 00:00:30: 30 frames
    // = 400 ms. one.wav resolves to one.flac, not one.txt.
    QTest::newRow("several FILE lines")
        << QByteArray("PERFORMER \"Band\"\nTITLE \"Live\"\n"
                      "FILE \"one.wav\" WAVE\n TRACK 01 AUDIO\n  TITLE \"A\"\n  INDEX 01 00:00:00\n"
                      " TRACK 02 AUDIO\n  TITLE \"B\"\n  PERFORMER \"Guest\"\n  INDEX 01 01:00:00\n"
                      "FILE \"two.flac\" WAVE\n TRACK 03 AUDIO\n  TITLE \"C\"\n  INDEX 00 00:00:00\n  INDEX 01 00:00:30\n")
        << QStringList{"1/3|one.flac|0|60000|A|Band|ok", "2/3|one.flac|60000|-1|B|Guest|ok",
                       "3/3|two.flac|400|-1|C|Band|ok"};
    // A file missing under every extension still yields entries under the name as written, each
    // with an error. Track 1 ends at track 2's start, 00:10:00 = 10000 ms.
    QTest::newRow("file missing under any extension")
        << QByteArray("FILE \"gone.wav\" WAVE\n TRACK 01 AUDIO\n  INDEX 01 00:00:00\n"
                      " TRACK 02 AUDIO\n  INDEX 01 00:10:00\n")
        << QStringList{"1/2|gone.wav|0|10000|||error", "2/2|gone.wav|10000|-1|||error"};
    // The Windows folder part of an unquoted name is dropped and only "one" is looked up. An
    // unquoted TITLE keeps the rest of the line, blanks included. "TRACK 1" with one digit is
    // accepted.
    QTest::newRow("Windows folders and an unquoted name")
        << QByteArray("FILE C:\\Rips\\one.wav WAVE\n TRACK 1 AUDIO\n  TITLE Unquoted title here\n  INDEX 01 00:00:00\n")
        << QStringList{"1/1|one.flac|0|-1|Unquoted title here||ok"};
    // A backslash subfolder stays part of the path and resolves to the WavPack file, not to the
    // .jpg with the same base name.
    QTest::newRow("subfolder with backslash")
        << QByteArray("FILE \"sub\\three.wav\" WAVE\n TRACK 01 AUDIO\n  INDEX 01 00:00:00\n")
        << QStringList{"1/1|sub/three.wv|0|-1|||ok"};
    // A track without INDEX 01 gets start 0 and an error. Track 1 then has no following start, so
    // its end is -1.
    QTest::newRow("track without a start")
        << QByteArray("FILE \"one.wav\" WAVE\n TRACK 01 AUDIO\n  INDEX 01 00:00:00\n TRACK 02 AUDIO\n  TITLE \"x\"\n")
        << QStringList{"1/2|one.flac|0|-1|||ok", "2/2|one.flac|0|-1|x||error"};
    // When the next track starts before this one, the end (10000) is kept as given, but the entry
    // starting at 30000 is marked as an error.
    QTest::newRow("times out of order")
        << QByteArray("FILE \"one.wav\" WAVE\n TRACK 01 AUDIO\n  INDEX 01 00:30:00\n TRACK 02 AUDIO\n  INDEX 01 00:10:00\n")
        << QStringList{"1/2|one.flac|30000|10000|||error", "2/2|one.flac|10000|-1|||ok"};
    // Junk and binary lines are skipped, and the unclosed quote does not swallow the lines after
    // it. "TRACK xx" still counts as the one track. "INDEX 01 zz" is ignored in favour of the
    // later valid 00:02:00 = 2000 ms.
    QTest::newRow("unterminated quote and junk lines")
        << QByteArray("garbage\n\x01\x02\xFF\nTITLE \"open\nFILE \"one.wav\" WAVE\n TRACK xx AUDIO\n  INDEX 01 zz\n"
                      "  INDEX 01 00:02:00\n  INDEX\n  REM\nCATALOG 1234\n")
        << QStringList{"1/1|one.flac|2000|-1|||ok"};
    // A track before any FILE line has no file name and is marked as an error.
    QTest::newRow("track before any FILE line")
        << QByteArray("TRACK 01 AUDIO\n INDEX 01 00:00:00\n")
        << QStringList{"1/1||0|-1|||error"};
    // The explicit length 16 keeps the bytes after the embedded NUL. Binary input gives no entries
    // at all.
    QTest::newRow("not a sheet") << QByteArray("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16) << QStringList{};
}

void TestCueSheet::entries()
{
    QFETCH(QByteArray, sheet);
    QFETCH(QStringList, expected);
    QTemporaryDir dir;
    // The audio the sheets refer to: one.wav became one.flac, sub/three.wav a WavPack file,
    // beside a cover and a text that share the base name but are no audio.
    for (const char *name : {"one.flac", "one.txt", "two.flac", "sub/three.wv", "sub/three.jpg"})
        QVERIFY(writeFile(dir.filePath(QLatin1String(name)), "x"));
    const QList<TCueEntry> e = CueSheetEntries(ParseCueSheet(DecodeCueSheetText(sheet)), dir.path());
    QCOMPARE(describe(e, dir.path()), expected);
    // For a missing file, the error text must name the file the sheet gave.
    for (const TCueEntry &entry : e)
        if (!entry.Error.isEmpty() && entry.FileName.endsWith("gone.wav"))
            QVERIFY(entry.Error.contains("gone.wav"));
}

// The audio is real: TestMedia::make renders a 3 s sine to FLAC. The sheet names the .wav, and
// track 2 starts at 00:01:60, which is 1000 + 60 × 1000/75 = 1800 ms.
void TestCueSheet::sheetOfRealAudio()
{
    TestMedia &media = TestMedia::instance();
    QString error;
    // A 3 s image of a disc, ripped to FLAC under the name its sheet gives with .wav.
    const QString flac = media.make("disc image.flac", {"-f", "lavfi", "-i", "sine=f=440:d=3"}, &error);
    QVERIFY2(!flac.isEmpty(), qPrintable(error));
    QTemporaryDir dir;
    QVERIFY(QFile::copy(flac, dir.filePath("disc image.flac")));
    QVERIFY(writeFile(dir.filePath("disc image.cue"),
                      "FILE \"disc image.wav\" WAVE\n TRACK 01 AUDIO\n  INDEX 01 00:00:00\n"
                      " TRACK 02 AUDIO\n  INDEX 01 00:01:60\n"));
    TCueSheet s;
    QVERIFY(ReadCueSheet(dir.filePath("disc image.cue"), s));
    const QList<TCueEntry> e = CueSheetEntries(s, dir.path());
    QCOMPARE(e.size(), 2);
    // FileName is the absolute path in the sheet's folder, with the found extension.
    QCOMPARE(e.at(0).FileName, dir.filePath("disc image.flac"));
    QCOMPARE(e.at(1).StartMs, qint64(1800));
    // The cut the entries ask for lies inside the real file as ffprobe measures it.
    const double duration = media.probe(e.at(1).FileName).value("format").toObject().value("duration").toString().toDouble();
    QVERIFY2(duration > 2.9 && e.at(1).StartMs < duration * 1000 && e.at(0).EndMs == e.at(1).StartMs,
             qPrintable(QString::number(duration)));
}

// DropFilesNamedByCueSheets removes from a listing the audio files that a listed sheet names,
// after the same extension lookup: album.flac through album.wav, and live.ape exactly. The sheets
// stay, and so does other.cue, whose file does not exist.
void TestCueSheet::folderListing()
{
    QTemporaryDir dir;
    for (const char *name : {"album.flac", "album.cue", "bonus.mp3", "other.cue", "live.ape", "live.cue"})
        QVERIFY(writeFile(dir.filePath(QLatin1String(name)), "x"));
    // album.cue names the .wav that became album.flac; other.cue names nothing that exists;
    // live.cue names its file exactly.
    QVERIFY(writeFile(dir.filePath("album.cue"), "FILE \"album.wav\" WAVE\n TRACK 01 AUDIO\n  INDEX 01 00:00:00\n"));
    QVERIFY(writeFile(dir.filePath("other.cue"), "FILE \"lost.wav\" WAVE\n TRACK 01 AUDIO\n  INDEX 01 00:00:00\n"));
    QVERIFY(writeFile(dir.filePath("live.cue"), "FILE \"live.ape\" WAVE\n TRACK 01 AUDIO\n  INDEX 01 00:00:00\n"));
    QStringList listing;
    // The listing's order differs from creation order, and the kept list follows the listing's
    // order.
    for (const char *name : {"album.cue", "album.flac", "bonus.mp3", "live.ape", "live.cue", "other.cue"})
        listing << dir.filePath(QLatin1String(name));
    const QStringList kept = DropFilesNamedByCueSheets(listing);
    QCOMPARE(kept, QStringList({dir.filePath("album.cue"), dir.filePath("bonus.mp3"), dir.filePath("live.cue"),
                                dir.filePath("other.cue")}));
    // A listing without any sheet comes back unchanged.
    QCOMPARE(DropFilesNamedByCueSheets({dir.filePath("bonus.mp3")}), QStringList({dir.filePath("bonus.mp3")}));
}

// TagsForTrack builds one track's tags from the whole file's tags. A non-empty sheet title
// replaces Album. A track performer becomes Artist and moves the source's artist to AlbumArtist.
// Without one, Artist stays the source's and AlbumArtist stays empty.
void TestCueSheet::tagsForTrack_data()
{
    QTest::addColumn<QString>("albumTitle");
    QTest::addColumn<QString>("performer");
    QTest::addColumn<QString>("expectAlbum");
    QTest::addColumn<QString>("expectArtist");
    QTest::addColumn<QString>("expectAlbumArtist");
    QTest::newRow("sheet title and track performer") << "Sheet Title" << "Guest" << "Sheet Title" << "Guest" << "Band";
    QTest::newRow("no track performer") << "Sheet Title" << "" << "Sheet Title" << "Band" << "";
    QTest::newRow("no album title keeps the source's album") << "" << "Band" << "Source Album" << "Band" << "";
}

void TestCueSheet::tagsForTrack()
{
    QFETCH(QString, albumTitle);
    QFETCH(QString, performer);
    QFETCH(QString, expectAlbum);
    QFETCH(QString, expectArtist);
    QFETCH(QString, expectAlbumArtist);
    TTagRecord source;
    source.Artist = QStringLiteral("Band");
    source.Album = QStringLiteral("Source Album");
    source.Title = QStringLiteral("Whole disc");
    source.Genre = QStringLiteral("Jazz");
    source.Track = 9;
    // The arguments are the source tags, the sheet title, track number 2 of 11, the track title,
    // and the track performer. The source's track 9 must give way to 2, while Genre passes
    // through.
    const TTagRecord t = TagsForTrack(source, albumTitle, 2, 11, QStringLiteral("Second"), performer);
    QCOMPARE(t.Title, QStringLiteral("Second"));
    QCOMPARE(t.Track, 2);
    QCOMPARE(t.TrackTotal, 11);
    QCOMPARE(t.Album, expectAlbum);
    QCOMPARE(t.Artist, expectArtist);
    QCOMPARE(t.AlbumArtist, expectAlbumArtist);
    QCOMPARE(t.Genre, QStringLiteral("Jazz"));
}

QTEST_GUILESS_MAIN(TestCueSheet)
#include "tst_media_cuesheet.moc"
