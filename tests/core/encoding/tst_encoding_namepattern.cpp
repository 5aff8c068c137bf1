// Names from tags, mirrored folder trees and "Update if older": the pattern's checks, the
// safe expansion of hostile tag values, real tags read back by MediaInfo from generated
// files, odd folder paths, and modification times as a file system keeps them.

#include "TestMedia.h"
#include "core/encoding/MirroredTree.h"
#include "core/encoding/NamePattern.h"
#include "core/encoding/UpdateIfOlder.h"
#include "core/media/MediaInfo.h"
#include "core/media/MediaTags.h"

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <sys/stat.h>

Q_DECLARE_METATYPE(TTagRecord)

namespace {

// Builds the baseline tag record that every expansion row starts from; expected strings such as
// "Artist/Album/03 - Song", "Band" and "1980" are derived from these exact values.
TTagRecord album()
{
    TTagRecord t;
    t.Artist = QStringLiteral("Artist");
    t.AlbumArtist = QStringLiteral("Band");
    t.Album = QStringLiteral("Album");
    t.Title = QStringLiteral("Song");
    t.Genre = QStringLiteral("Rock");
    t.Composer = QStringLiteral("Writer");
    t.Date = QStringLiteral("1980-07-25");
    t.Track = 3;
    t.TrackTotal = 12;
    t.Disc = 1;
    t.DiscTotal = 2;
    return t;
}

// Returns the baseline record after one change, so each row differs from album() only in the field
// it tests; the captureless lambdas in the rows convert to this plain function pointer.
TTagRecord with(void (*change)(TTagRecord &))
{
    TTagRecord t = album();
    change(t);
    return t;
}

// Counts UTF-8 bytes rather than QChars, because the name limit is measured in bytes: 200 two-byte
// letters are 200 QChars but 400 bytes.
int utf8Bytes(const QString &s)
{
    return int(s.toUtf8().size());
}

} // namespace

class TestNamePattern : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void validation_data();
    void validation();
    void expansion_data();
    void expansion();
    void cutsOnCharacterBoundary_data();
    void cutsOnCharacterBoundary();
    void realTags_data();
    void realTags();
    void relativeFolder_data();
    void relativeFolder();
    void composedPath_data();
    void composedPath();
    void upToDate_data();
    void upToDate();
    void upToDateFiles();
};

void TestNamePattern::validation_data()
{
    // Each row pairs a pattern with the first placeholder it should reject, or an empty string
    // when every placeholder is known; names match in any letter case, and a "<" with no closing
    // ">" stays plain text.
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("unknown");
    QTest::newRow("all known") << "<Artist>/<Album>/<Track> - <Title>" << "";
    QTest::newRow("any letter case") << "<artist>/<ALBUM>/<tRaCk> <timestamp> <outputformat>" << "";
    QTest::newRow("every placeholder")
        << "<FileName><Artist><AlbumArtist><Album><Title><Track><TrackTotal><Disc><Year><Genre><Composer>"
           "<ChapterNo><ChapterTitle><OutputFormat><TIMESTAMP>"
        << "";
    QTest::newRow("misspelt") << "<Artist>/<Albun>/<Title>" << "<Albun>";
    QTest::newRow("first unknown is named") << "<Foo> <Bar>" << "<Foo>";
    QTest::newRow("empty brackets") << "<> <Title>" << "<>";
    QTest::newRow("blank inside") << "<Track No>" << "<Track No>";
    QTest::newRow("a lone bracket is text") << "a < b" << "";
    QTest::newRow("empty pattern") << "" << "";
}

void TestNamePattern::validation()
{
    QFETCH(QString, pattern);
    QFETCH(QString, unknown);
    const TNamePattern p(pattern);
    QCOMPARE(p.unknownPlaceholder(), unknown);
    // A pattern is valid exactly when no unknown placeholder was found, so the two checks must
    // agree on every row.
    QCOMPARE(p.isValid(), unknown.isEmpty());
    if (!unknown.isEmpty()) {
        QVERIFY(p.errorText().contains(unknown));
        // An invalid pattern expands to nothing, even with empty values, so no name can be built
        // from it.
        QVERIFY(p.expand(TNameValues()).isEmpty());
    }
}

void TestNamePattern::expansion_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<TTagRecord>("tags");
    QTest::addColumn<QString>("expected");

    // Track is padded to two digits (3 gives "03", 123 stays "123"); slashes, colons and other
    // characters a name cannot hold become "_" and double quotes become single quotes; a part that
    // is empty or only dots is dropped, and a final name left with no letters falls back to
    // FileName.
    const QString usual = QStringLiteral("<Artist>/<Album>/<Track> - <Title>");
    QTest::newRow("usual") << usual << album() << "Artist/Album/03 - Song";
    QTest::newRow("other placeholders") << "<AlbumArtist>/<Year> - <Album>/<Disc>-<Track> of <TrackTotal> <Genre> <Composer>"
                                        << album() << "Band/1980 - Album/1-03 of 12 Rock Writer";
    QTest::newRow("track of three digits") << "<Track>" << with([](TTagRecord &t) { t.Track = 123; }) << "123";
    QTest::newRow("slash in a value") << usual << with([](TTagRecord &t) { t.Artist = "AC/DC"; })
                                      << "AC_DC/Album/03 - Song";
    // "../../x" first has its slashes replaced, giving ".._.._x", then loses its leading dots,
    // giving "_.._x", so the value cannot climb.
    QTest::newRow("climbing value") << usual << with([](TTagRecord &t) { t.Artist = "../../x"; })
                                    << "_.._x/Album/03 - Song";
    QTest::newRow("value is ..") << usual << with([](TTagRecord &t) { t.Album = ".."; }) << "Artist/03 - Song";
    QTest::newRow("value is .") << usual << with([](TTagRecord &t) { t.Album = "."; }) << "Artist/03 - Song";
    QTest::newRow("leading dots") << usual << with([](TTagRecord &t) { t.Album = "...hidden"; })
                                  << "Artist/hidden/03 - Song";
    QTest::newRow("trailing blanks and dots") << usual << with([](TTagRecord &t) { t.Album = "Vol. 2. . "; })
                                              << "Artist/Vol. 2/03 - Song";
    QTest::newRow("characters names cannot hold")
        << "<Title>" << with([](TTagRecord &t) { t.Title = "What? *Now*: \"x\" <y> |z\\"; })
        << "What_ _Now__ 'x' _y_ _z_";
    QTest::newRow("line break and NUL") << "<Title>" << with([](TTagRecord &t) { t.Title = QString("a\nb") + QChar(0) + "c"; })
                                        << "a_b_c";
    QTest::newRow("tab, CR and other line breaks")
        << "<Artist>/<Title>"
        << with([](TTagRecord &t) {
               t.Artist = QString("a\tb\rc");
               t.Title = QString("x") + QChar(0x85) + "y" + QChar(0x2028) + "z" + QChar(0x2029) + "w";
           })
        << "a_b_c/x_y_z_w";
    QTest::newRow("missing values drop their folders")
        << usual << with([](TTagRecord &t) { t.Artist.clear(); t.Album = "  "; }) << "03 - Song";
    QTest::newRow("name of separators falls back to the file name")
        << usual << with([](TTagRecord &t) { t.Track = -1; t.Title.clear(); }) << "Artist/Album/input name";
    QTest::newRow("name of dots falls back") << "<Title>" << with([](TTagRecord &t) { t.Title = " . _ - ."; })
                                             << "input name";
    // The leading slash, the ".." part and the trailing slash give empty or climbing parts; they
    // are dropped, and the empty last part is filled with the file name.
    QTest::newRow("pattern cannot climb either") << "/<Artist>/../<Title>/" << album() << "Artist/Song/input name";
    QTest::newRow("double slash") << "<Artist>//<Title>" << album() << "Artist/Song";
    QTest::newRow("colon in the pattern") << "<Artist>: <Title>" << album() << "Artist_ Song";
    // ChapterNo and ChapterTitle come from the values set in expansion(), 7 and "Part/two", not
    // from the tags.
    QTest::newRow("chapter") << "<Album>/<ChapterNo> <ChapterTitle>" << album() << "Album/07 Part_two";
    QTest::newRow("output format and file name") << "<OutputFormat>/<FileName>" << album() << "MP3/input name";
    // The moment set in expansion() is written with ";" in place of ":", which a name cannot hold.
    QTest::newRow("timestamp") << "<TIMESTAMP>" << album() << "2021-01-19_11;59;35.123";
    // Year comes from Date ("1980-07-25" gives "1980"); a two-digit date gives nothing, so only
    // the literal "x" is left.
    QTest::newRow("year needs four digits") << "<Year>x" << with([](TTagRecord &t) { t.Date = "80"; }) << "x";
    QTest::newRow("any letter case") << "<ARTIST>/<title>" << album() << "Artist/Song";
}

void TestNamePattern::expansion()
{
    QFETCH(QString, pattern);
    QFETCH(TTagRecord, tags);
    QFETCH(QString, expected);
    // Fixed values for the placeholders that do not come from tags; OutputFormat 0 expands to
    // "MP3", as the output format row shows.
    TNameValues v;
    v.FileName = QStringLiteral("input name");
    v.Tags = tags;
    v.ChapterNo = 7;
    v.ChapterTitle = QStringLiteral("Part/two");
    v.OutputFormat = 0;
    v.Moment = QDateTime(QDate(2021, 1, 19), QTime(11, 59, 35, 123));
    const TNamePattern p(pattern);
    QVERIFY(p.isValid());
    const QString path = p.expand(v);
    QCOMPARE(path, expected);
    // Whatever the tags, the result stays below the output folder.
    QVERIFY(PathLiesBelow(QStringLiteral("/out"), ComposeOutputPath(QStringLiteral("/out"), QString(), path + ".mp3")));
    // Every part must be non-empty and not start with a dot, which checks the dropping and
    // trimming rules on every row, not only the rows built for them.
    for (const QString &part : path.split('/')) {
        QVERIFY(!part.isEmpty());
        QVERIFY(!part.startsWith('.'));
    }
}

void TestNamePattern::cutsOnCharacterBoundary_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("reserved");
    QTest::addColumn<int>("expectedBytes");
    // Each part is limited to 255 bytes of UTF-8, less the bytes reserved, and cut only between
    // whole characters: 200 two-byte letters stop at 127 (254 bytes) since a 128th needs 256; a
    // leading "a" makes 1 + 127*2 = 255; 85 three-byte letters fill 255 exactly; 63 four-byte
    // characters give 252.
    QTest::newRow("300 bytes of ASCII") << QString(300, 'x') << 0 << 255;
    QTest::newRow("room kept for the extension") << QString(300, 'x') << 5 << 250;
    QTest::newRow("two-byte letters, cut would split one") << QString(200, QChar(0x00E9)) << 0 << 254;
    QTest::newRow("odd start shifts the cut") << "a" + QString(200, QChar(0x00E9)) << 0 << 255;
    QTest::newRow("three-byte letters") << QString(100, QChar(0x20AC)) << 0 << 255;
    QTest::newRow("four-byte emoji") << QString::fromUtf8("\xF0\x9F\x98\x80").repeated(70) << 0 << 252;
    // The cut at 255 bytes leaves 254 "x" and one blank, and that trailing blank is then trimmed,
    // so 254 bytes remain.
    QTest::newRow("cut leaves a trailing blank") << QString(254, 'x') + "  yy" << 0 << 254;
}

void TestNamePattern::cutsOnCharacterBoundary()
{
    QFETCH(QString, title);
    QFETCH(int, reserved);
    QFETCH(int, expectedBytes);
    TNameValues v;
    v.FileName = QStringLiteral("f");
    v.Tags.Title = title;
    // Album gets the same text so the folder part can be checked against the limit without the
    // reserve.
    v.Tags.Album = title;
    // The second argument reserves bytes for an extension; it shortens only the last part, the
    // file name.
    const QString path = TNamePattern(QStringLiteral("<Album>/<Title>")).expand(v, reserved);
    const QStringList parts = path.split('/');
    QCOMPARE(parts.size(), 2);
    QCOMPARE(utf8Bytes(parts.at(1)), expectedBytes);
    // The cut keeps a prefix of the title; nothing is replaced or reordered.
    QVERIFY(title.startsWith(parts.at(1)));
    // Valid UTF-8 that decodes back to the same text: no character was split.
    QCOMPARE(QString::fromUtf8(parts.at(1).toUtf8()), parts.at(1));
    QVERIFY(!parts.at(1).contains(QChar::ReplacementCharacter));
    // Folders take the full 255 bytes whatever is reserved for the name.
    QVERIFY(utf8Bytes(parts.at(0)) <= MaxNamePartBytes);
    QVERIFY(utf8Bytes(parts.at(0)) >= expectedBytes);
}

void TestNamePattern::realTags_data()
{
    QTest::addColumn<QString>("ext");
    QTest::addColumn<QStringList>("codec");
    QTest::newRow("FLAC") << "flac" << QStringList{"-c:a", "flac"};
    QTest::newRow("MP3") << "mp3" << QStringList{"-c:a", "libmp3lame", "-id3v2_version", "4"};
    QTest::newRow("M4A") << "m4a" << QStringList{"-c:a", "aac"};
    QTest::newRow("Opus") << "opus" << QStringList{"-c:a", "libopus"};
}

void TestNamePattern::realTags()
{
    QFETCH(QString, ext);
    QFETCH(QStringList, codec);
    // Generates a one-second sine file for each container through the shared TestMedia helper and
    // reads its tags back through libmediainfo, so the tag mapping is tested on what real files
    // hold; the test fails rather than skips when libmediainfo is missing.
    TestMedia &media = TestMedia::instance();
    QVERIFY2(!media.mediaInfoLib().isEmpty(), "libmediainfo is not installed");
    const QString title = QStringLiteral("..hidden: part 1");
    // The values are hostile to paths: a slash in the artist, a climbing album, a title with
    // leading dots and a colon; track and disc are written as "n/total", so both numbers must be
    // split out.
    QStringList args{"-f", "lavfi", "-i", "sine=d=1", "-metadata", "artist=AC/DC", "-metadata", "album=../../x",
                     "-metadata", "title=" + title, "-metadata", "track=3/12", "-metadata", "disc=1/2",
                     "-metadata", "date=1980", "-metadata", "genre=Hard Rock", "-metadata", "album_artist=Various",
                     "-metadata", QString::fromUtf8("composer=Young \xC3\xA9\xE2\x82\xAC")};
    args << codec;
    QString error;
    const QString file = media.make("tagged." + ext, args, &error);
    QVERIFY2(!file.isEmpty(), qPrintable(error));

    TVideoFileInfo info;
    QVERIFY(GetFileInfo_MediaInfo(file, media.mediaInfoLib(), info));
    const TTagRecord t = TagsFromFileInfo(info);
    QCOMPARE(t.Artist, QStringLiteral("AC/DC"));
    QCOMPARE(t.Album, QStringLiteral("../../x"));
    QCOMPARE(t.Title, title);
    QCOMPARE(t.AlbumArtist, QStringLiteral("Various"));
    QCOMPARE(t.Composer, QString::fromUtf8("Young \xC3\xA9\xE2\x82\xAC"));
    QCOMPARE(t.Genre, QStringLiteral("Hard Rock"));
    QCOMPARE(t.Year(), QStringLiteral("1980"));
    QCOMPARE(t.Track, 3);
    QCOMPARE(t.TrackTotal, 12);
    QCOMPARE(t.Disc, 1);
    QCOMPARE(t.DiscTotal, 2);

    TNameValues v;
    v.FileName = QStringLiteral("tagged");
    v.Tags = t;
    // Five bytes are held back for the extension added below.
    const QString rel = TNamePattern(QStringLiteral("<Artist>/<Album>/<Disc>-<Track> - <Title>")).expand(v, 5);
    // Leading dots go only where they would hide a name.
    QCOMPARE(rel, QStringLiteral("AC_DC/_.._x/1-03 - ..hidden_ part 1"));
    QTemporaryDir out;
    // ComposeOutputPath places the pattern's result below the mirrored folder, which sits below
    // the output folder.
    const QString full = ComposeOutputPath(out.path(), QStringLiteral("mirrored/sub"), rel + ".mp3");
    QCOMPARE(full, out.path() + "/mirrored/sub/AC_DC/_.._x/1-03 - ..hidden_ part 1.mp3");
    // Here the title starts the name, so its leading dots are removed, unlike in rel, where "1-03
    // - " comes first.
    QCOMPARE(TNamePattern(QStringLiteral("<Title>")).expand(v), QStringLiteral("hidden_ part 1"));
    // Creating the folders and opening the file shows the composed path is usable on a real file
    // system.
    QVERIFY(QDir().mkpath(QFileInfo(full).path()));
    QFile f(full);
    QVERIFY2(f.open(QIODevice::WriteOnly), qPrintable(full));
}

void TestNamePattern::relativeFolder_data()
{
    QTest::addColumn<QString>("root");
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("below");
    QTest::addColumn<QString>("relative");
    // Paths are compared after resolving "." and "..", and by whole folder names, so "/music2" is
    // not below "/music"; the root is not below itself, and an empty root holds nothing.
    QTest::newRow("two levels") << "/music" << "/music/a/b/x.flac" << true << "a/b";
    QTest::newRow("directly in root, root with slash") << "/music/" << "/music/x.flac" << true << "";
    QTest::newRow("sibling with the same start") << "/music" << "/music2/x.flac" << false << "";
    QTest::newRow("climbs out") << "/music" << "/music/../etc/x.flac" << false << "";
    QTest::newRow("file system root") << "/" << "/a/x.flac" << true << "a";
    QTest::newRow("dots in both") << "/music/./" << "/music/a/./b/../c/x.flac" << true << "a/c";
    QTest::newRow("blanks, line break, leading dash") << "/m" << "/m/a b/\nc/-d/x.flac" << true << "a b/\nc/-d";
    QTest::newRow("root itself") << "/music" << "/music" << false << "";
    QTest::newRow("folder named ..x") << "/m" << "/m/..x/y.flac" << true << "..x";
    QTest::newRow("relative root") << "rel" << "rel/a/x.flac" << true << "a";
    QTest::newRow("empty root") << "" << "/m/x.flac" << false << "";
}

void TestNamePattern::relativeFolder()
{
    QFETCH(QString, root);
    QFETCH(QString, file);
    QFETCH(bool, below);
    QFETCH(QString, relative);
    // rel starts as junk so each row shows the function sets it, to an empty string too when it
    // returns false.
    QString rel = QStringLiteral("junk");
    QCOMPARE(RelativeFolderBelow(root, file, rel), below);
    QCOMPARE(rel, relative);
}

void TestNamePattern::composedPath_data()
{
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("mirrored");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");
    // Any mirrored folder or name that is absolute or climbs above the output folder, even through
    // "a/../../b", makes the result empty.
    QTest::newRow("pattern below mirrored") << "/out" << "a/b" << "Artist/t.mp3" << "/out/a/b/Artist/t.mp3";
    QTest::newRow("no mirror") << "/out/" << "" << "t.mp3" << "/out/t.mp3";
    QTest::newRow("root output") << "/" << "a" << "t.mp3" << "/a/t.mp3";
    QTest::newRow("mirror climbs") << "/out" << "../x" << "t.mp3" << "";
    QTest::newRow("name climbs") << "/out" << "a" << "../../t.mp3" << "";
    QTest::newRow("absolute name") << "/out" << "" << "/etc/passwd" << "";
    QTest::newRow("absolute mirror") << "/out" << "/etc" << "t.mp3" << "";
    QTest::newRow("climb hidden in the middle") << "/out" << "a/../../b" << "t.mp3" << "";
    QTest::newRow("name ..") << "/out" << "" << ".." << "";
}

void TestNamePattern::composedPath()
{
    QFETCH(QString, out);
    QFETCH(QString, mirrored);
    QFETCH(QString, name);
    QFETCH(QString, expected);
    QCOMPARE(ComposeOutputPath(out, mirrored, name), expected);
    // The same through a full name that lacks the mirrored folder.
    if (!name.contains('/') && name != "..")
        QCOMPARE(InsertFolder(QDir::cleanPath(out + "/" + name), mirrored), expected);
}

void TestNamePattern::upToDate_data()
{
    QTest::addColumn<QDateTime>("input");
    QTest::addColumn<QDateTime>("output");
    QTest::addColumn<bool>("upToDate");
    // Half a second past the minute, in UTC, so the millisecond rows land on either side of it.
    const QDateTime t(QDate(2024, 5, 1), QTime(12, 0, 0, 500), Qt::UTC);
    // Equal times count as up to date, an invalid time on either side never does, and times are
    // compared as moments, so another UTC offset for the same instant is still equal.
    QTest::newRow("equal times") << t << t << true;
    QTest::newRow("output newer") << t << t.addSecs(60) << true;
    QTest::newRow("output older by a millisecond") << t << t.addMSecs(-1) << false;
    QTest::newRow("output older by a day") << t << t.addDays(-1) << false;
    QTest::newRow("same moment, other zone") << t << t.toOffsetFromUtc(7200) << true;
    QTest::newRow("no output time") << t << QDateTime() << false;
    QTest::newRow("no input time") << QDateTime() << t << false;
}

void TestNamePattern::upToDate()
{
    QFETCH(QDateTime, input);
    QFETCH(QDateTime, output);
    QFETCH(bool, upToDate);
    QCOMPARE(OutputUpToDate(input, output), upToDate);
}

void TestNamePattern::upToDateFiles()
{
    // Both files get one byte, then their access and modification times are set to the nanosecond
    // with utimensat, so the test decides exactly what the file system stores.
    QTemporaryDir dir;
    const QString in = dir.filePath("in.flac");
    const QString out = dir.filePath("out.mp3");
    for (const QString &f : {in, out}) {
        QFile file(f);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("x");
    }
    const auto setTime = [](const QString &f, time_t sec, long nsec) {
        struct timespec times[2] = {{sec, nsec}, {sec, nsec}};
        return ::utimensat(AT_FDCWD, QFile::encodeName(f).constData(), times, 0) == 0;
    };
    // The input has nanoseconds; outputs that keep its dates get whole milliseconds.
    QVERIFY(setTime(in, 1700000000, 123456789));
    // 123456789 ns and 123000000 ns differ only below the millisecond, which is ignored, so the
    // output counts as up to date.
    QVERIFY(setTime(out, 1700000000, 123000000));
    QVERIFY(OutputFileUpToDate(in, out));
    // 1699999999.999 lies before 1700000000.123 even in whole milliseconds, so the output is
    // older.
    QVERIFY(setTime(out, 1699999999, 999000000));
    QVERIFY(!OutputFileUpToDate(in, out));
    QVERIFY(setTime(out, 1700000001, 0));
    QVERIFY(OutputFileUpToDate(in, out));
    // A missing file on either side is never up to date.
    QVERIFY(!OutputFileUpToDate(in, dir.filePath("missing.mp3")));
    QVERIFY(!OutputFileUpToDate(dir.filePath("missing.flac"), out));
}

QTEST_GUILESS_MAIN(TestNamePattern)
#include "tst_encoding_namepattern.moc"
