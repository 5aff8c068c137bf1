// Albums through the conversion engine, judged by ffprobe: names from tags below the
// output folder (with mirrored trees and hostile tag values), tags and covers in every
// format that holds them, "Update if older", and what a dry run reports.

#include "LoudnessMedia.h"
#include "TestFiles.h"
#include "TestMedia.h"
#include "core/conversion/ConversionEngine.h"
#include "core/conversion/EncoderSetup.h"
#include "core/encoding/OutputFormats.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/time.h>

namespace {

// Runs ffmpeg with args and target; false with the tool's complaint in the log.
bool ffmpegMake(const QStringList &args, const QString &target)
{
    // -y lets ffmpeg overwrite the target, and -loglevel error keeps stderr down to actual errors,
    // which are logged on failure. A timeout after 60 s counts as failure, as does a nonzero exit
    // code. Success also needs a nonempty target file.
    QProcess p;
    p.start(TestMedia::instance().ffmpeg(),
            QStringList{"-y", "-hide_banner", "-loglevel", "error"} + args + QStringList{target});
    if (!p.waitForFinished(60000) || p.exitCode() != 0) {
        qWarning("%s", p.readAllStandardError().constData());
        return false;
    }
    return QFileInfo(target).size() > 0;
}

// A 2 s FLAC with tags, and with an attached picture when picture is given.
bool makeTaggedFlac(const QString &target, const QStringList &tags, const QString &picture = QString())
{
    // The lavfi sine source makes a 2 s, 330 Hz tone without any input file.
    QStringList args{"-f", "lavfi", "-i", "sine=frequency=330:duration=2"};
    if (!picture.isEmpty())
        args << "-i" << picture << "-map" << "0:a" << "-map" << "1:v" << "-c:v" << "png" << "-disposition:v"
             << "attached_pic";
    for (const QString &t : tags)
        args << "-metadata" << t;
    // Parent folders are created first, so nested targets such as library/Rock/sub/song.flac can
    // be written.
    QDir().mkpath(QFileInfo(target).path());
    return ffmpegMake(args, target);
}

// Every tag of the container and its streams, keys in lower case.
QMap<QString, QString> allTags(const QJsonObject &probe)
{
    // Keys are lowercased so that lookups match whatever case a container uses. Audio-stream tags
    // are taken after the container's, and QMap::insert replaces an existing key, so a stream tag
    // wins over a container tag of the same name. Video streams, such as an attached cover, are
    // skipped.
    QMap<QString, QString> tags;
    const auto take = [&tags](const QJsonObject &o) {
        for (auto it = o.begin(); it != o.end(); ++it)
            tags.insert(it.key().toLower(), it.value().toString());
    };
    take(probe.value("format").toObject().value("tags").toObject());
    for (const QJsonValue &s : probe.value("streams").toArray())
        if (s.toObject().value("codec_type").toString() == QLatin1String("audio"))
            take(s.toObject().value("tags").toObject());
    return tags;
}

bool setModified(const QString &file, const QDateTime &when)
{
    QFile f(file);
    // setFileTime needs an open file, so the file is opened first. If it cannot be opened, the
    // result is false and the time is not set.
    return f.open(QIODevice::ReadWrite) && f.setFileTime(when, QFileDevice::FileModificationTime);
}

} // namespace

// Each test builds its own inputs in a fresh temporary folder, runs one batch through
// TConversionEngine and checks the results with ffprobe and with file listings. Only the cover
// image is shared across tests.
class TestConversionAlbums : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void namesFromTagsStayBelowOutput_data();
    void namesFromTagsStayBelowOutput();
    void unknownPlaceholderStartsNothing();
    void tagsAndCoverInEachFormat_data();
    void tagsAndCoverInEachFormat();
    void formatWithoutTagsSaysSoOnce();
    void updateIfOlder_data();
    void updateIfOlder();
    void dryRunMakesNothing();
    void albumTagsOnlyFromWholeAlbums_data();
    void albumTagsOnlyFromWholeAlbums();

private:
    // Engine defaults for the given output format, tool paths taken from TestMedia, and two jobs
    // at a time unless a test lowers MaxJobs.
    TConversionSettings settings(int format) const;
    // Starts the batch and waits for the finished signal. If start refuses, a default TBatchResult
    // comes back. A wait beyond 120 s only logs a warning and the result is still read. When words
    // is given, it receives each entry's StatusWord in entry order.
    TBatchResult run(TConversionEngine &engine, const TConversionSettings &s, const QList<TConversionEntry> &entries,
                     QStringList *words = nullptr);

    // A 32×32 red PNG made once in initTestCase, used as both the attached and the beside-the-file
    // cover.
    QString m_png;
    QTemporaryDir m_dir;
};

void TestConversionAlbums::initTestCase()
{
    // Without ffmpeg none of the tests can run; a failure in initTestCase stops the whole case,
    // and TestMedia's error text shows why.
    QVERIFY2(!TestMedia::instance().ffmpeg().isEmpty(), qPrintable(TestMedia::instance().errorText()));
    QVERIFY(m_dir.isValid());
    m_png = m_dir.filePath("cover.png");
    QVERIFY(ffmpegMake({"-f", "lavfi", "-i", "color=c=red:s=32x32:d=1", "-frames:v", "1"}, m_png));
}

TConversionSettings TestConversionAlbums::settings(int format) const
{
    TConversionSettings s;
    DefaultEncoderSettings(s.Encoder, TestMedia::instance().ffmpeg());
    s.Encoder.OutputFormat = format;
    s.Tools.FFmpeg = TestMedia::instance().ffmpeg();
    s.Tools.MediaInfoDll = TestMedia::instance().mediaInfoLib();
    s.MaxJobs = 2;
    return s;
}

TBatchResult TestConversionAlbums::run(TConversionEngine &engine, const TConversionSettings &s,
                                       const QList<TConversionEntry> &entries, QStringList *words)
{
    QSignalSpy finished(&engine, &TConversionEngine::finished);
    if (!engine.start(s, entries))
        return {};
    if (!finished.wait(120000))
        qWarning("the batch did not finish");
    if (words) {
        words->clear();
        for (int i = 0; i < engine.entryCount(); ++i)
            *words << engine.job(i).StatusWord;
    }
    return engine.result();
}

void TestConversionAlbums::namesFromTagsStayBelowOutput_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<bool>("keepTree");
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QStringList>("expected");

    // The song's tag values contain a slash, "..", "../../x", "../../etc" and a colon. The
    // expected names show slashes and colons turned into underscores and no path component left as
    // a bare "..". plain.flac has no tags and ends up as plain.mp3 directly in out in every row.
    const QString album = QStringLiteral("<Artist>/<Album>/<Track> - <Title>");
    QTest::newRow("pattern") << album << false << QString()
                             << QStringList{"AC_DC/_.._x/03 - Song_ One.mp3", "plain.mp3"};
    // With KeepTree, the folders between SourceRoot and the song (Rock/sub) come first, and the
    // pattern's folders follow below them.
    QTest::newRow("pattern below the mirrored tree")
        << album << true << QString() << QStringList{"Rock/sub/AC_DC/_.._x/03 - Song_ One.mp3", "plain.mp3"};
    QTest::newRow("tree alone") << QString() << true << QString() << QStringList{"Rock/sub/song.mp3", "plain.mp3"};
    QTest::newRow("prefix on the file name only")
        << album << false << QStringLiteral("P ") << QStringList{"AC_DC/_.._x/P 03 - Song_ One.mp3", "P plain.mp3"};
    // Placeholder names match regardless of case. The track tag "3/10" supplies both the
    // zero-padded track 03 and a track total of 10.
    QTest::newRow("placeholders in any case")
        << QStringLiteral("<ALBUMARTIST>/<year>-<tracktotal>") << false << QString()
        << QStringList{"Various/1980-10.mp3", "plain.mp3"};
    QTest::newRow("tags that climb") << QStringLiteral("<Genre>/<Composer>") << false << QString()
                                     << QStringList{"_.._etc/song.mp3", "plain.mp3"};
}

void TestConversionAlbums::namesFromTagsStayBelowOutput()
{
    QFETCH(QString, pattern);
    QFETCH(bool, keepTree);
    QFETCH(QString, prefix);
    QFETCH(QStringList, expected);

    QTemporaryDir dir;
    const QString root = dir.filePath("library");
    const QString song = root + "/Rock/sub/song.flac";
    const QString plain = root + "/plain.flac";
    QVERIFY(makeTaggedFlac(song, {"artist=AC/DC", "album=../../x", "title=Song: One", "track=3/10", "date=1980",
                                  "album_artist=Various", "genre=../../etc", "composer=.."}));
    QVERIFY(makeTaggedFlac(plain, {}));
    const QString out = dir.filePath("out");

    TConversionSettings s = settings(ofMP3);
    s.Output.OutDirMode = 4;
    s.Output.OutDir = out;
    s.Output.NamePattern = pattern;
    s.Output.KeepTree = keepTree;
    s.Output.OutputFilePrefix = prefix;
    QList<TConversionEntry> entries{EntryForFile(song), EntryForFile(plain)};
    // SourceRoot is the point from which KeepTree measures the mirrored folders.
    for (TConversionEntry &e : entries)
        e.Source.SourceRoot = root;

    TConversionEngine engine;
    QStringList words;
    const TBatchResult r = run(engine, s, entries, &words);
    QCOMPARE(words, QStringList({"Done", "Done"}));
    QCOMPARE(r.ErrorCount, 0);
    QCOMPARE(FilesBelow(out), expected);
    // Nothing beside or above the output folder.
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList({"library", "out"}));
    // The sources are left in place and unchanged in name.
    QCOMPARE(FilesBelow(root), QStringList({"Rock/sub/song.flac", "plain.flac"}));
}

void TestConversionAlbums::unknownPlaceholderStartsNothing()
{
    QTemporaryDir dir;
    const QString song = dir.filePath("song.flac");
    QVERIFY(makeTaggedFlac(song, {"artist=A"}));
    TConversionSettings s = settings(ofMP3);
    // <Albun> is not a known placeholder, so the batch must stop before any job starts.
    s.Output.NamePattern = QStringLiteral("<Artist>/<Albun>");
    TUnattendedRequests requests;
    TConversionEngine engine;
    engine.setRequests(&requests);
    const TBatchResult r = run(engine, s, {EntryForFile(song)});
    QVERIFY(r.StopMessage.contains(QLatin1String("<Albun>")));
    // Exactly one message goes through the unattended requests object, and the stop message names
    // the offending placeholder.
    QCOMPARE(requests.messages().size(), 1);
    // Only the source remains, so no output file or folder was created.
    QCOMPARE(FilesBelow(dir.path()), QStringList({"song.flac"}));
}

void TestConversionAlbums::tagsAndCoverInEachFormat_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("ext");
    QTest::addColumn<QString>("coverSource"); // "attached", "beside" or "" (none)
    QTest::addColumn<bool>("keepCover");
    QTest::addColumn<int>("pictures");

    // pictures is the number of attached pictures expected in the output. A cover from either
    // source is carried over unless KeepCover is off.
    QTest::newRow("mp3 attached") << int(ofMP3) << "mp3" << "attached" << true << 1;
    QTest::newRow("mp3 beside") << int(ofMP3) << "mp3" << "beside" << true << 1;
    QTest::newRow("flac attached") << int(ofFLAC) << "flac" << "attached" << true << 1;
    QTest::newRow("flac cover dropped") << int(ofFLAC) << "flac" << "attached" << false << 0;
    QTest::newRow("opus attached") << int(ofOpus) << "opus" << "attached" << true << 1;
    QTest::newRow("opus beside") << int(ofOpus) << "opus" << "beside" << true << 1;
    QTest::newRow("vorbis attached") << int(ofOggVorbis) << "ogg" << "attached" << true << 1;
    QTest::newRow("m4a attached") << int(ofM4A_AAC) << "m4a" << "attached" << true << 1;
    QTest::newRow("alac beside") << int(ofM4A_ALAC) << "m4a" << "beside" << true << 1;
    QTest::newRow("wavpack attached") << int(ofWavPack) << "wv" << "attached" << true << 1;
    // With no cover anywhere, no picture may appear in the output.
    QTest::newRow("mp3 no cover anywhere") << int(ofMP3) << "mp3" << "" << true << 0;
}

void TestConversionAlbums::tagsAndCoverInEachFormat()
{
    QFETCH(int, format);
    QFETCH(QString, ext);
    QFETCH(QString, coverSource);
    QFETCH(bool, keepCover);
    QFETCH(int, pictures);

    QTemporaryDir dir;
    const QString song = dir.filePath("in/song.flac");
    // Tag values that would be rewritten in file names must reach the tags verbatim, including the
    // slash, the ".." and the non-ASCII title.
    QVERIFY(makeTaggedFlac(song, {"artist=AC/DC", "album=../../x", "title=Ünïcode Title", "track=3/10", "date=1980"},
                           coverSource == QLatin1String("attached") ? m_png : QString()));
    // The beside-the-file cover is named Folder.PNG in upper case, and the engine must still find
    // it.
    if (coverSource == QLatin1String("beside"))
        QVERIFY(QFile::copy(m_png, dir.filePath("in/Folder.PNG")));

    TConversionSettings s = settings(format);
    s.Output.OutDirMode = 4;
    s.Output.OutDir = dir.filePath("out");
    s.Output.KeepCover = keepCover;
    TConversionEngine engine;
    QStringList words;
    const TBatchResult r = run(engine, s, {EntryForFile(song)}, &words);
    QCOMPARE(words, QStringList({"Done"}));
    // Every format in this table holds tags, so no notice may be raised.
    QVERIFY(r.Notices.isEmpty());

    const QString output = dir.filePath("out/song." + ext);
    const QJsonObject probe = TestMedia::instance().probe(output);
    const QMap<QString, QString> tags = allTags(probe);
    QCOMPARE(tags.value("artist"), QString("AC/DC"));
    QCOMPARE(tags.value("album"), QString("../../x"));
    QCOMPARE(tags.value("title"), QString("Ünïcode Title"));
    // Only the leading 3 is checked, because formats may store the track as 3 or as 3/10.
    QVERIFY2(tags.value("track").startsWith(QLatin1Char('3')), qPrintable(tags.value("track")));
    // APEv2 calls the date "Year".
    const QString date = tags.value("date", tags.value("year"));
    QVERIFY2(date.startsWith(QLatin1String("1980")), qPrintable(date));
    // The count of attached pictures also covers the dropped-cover row (0) and the no-cover row
    // (0).
    QCOMPARE(TestMedia::attachedPictures(probe), pictures);
}

void TestConversionAlbums::formatWithoutTagsSaysSoOnce()
{
    QTemporaryDir dir;
    const QString a = dir.filePath("a.flac");
    const QString b = dir.filePath("b.flac");
    QVERIFY(makeTaggedFlac(a, {"artist=A"}, m_png));
    QVERIFY(makeTaggedFlac(b, {"artist=B"}));
    // ADTS AAC is the format under test here for a format that takes no tags, with one input
    // carrying a cover and both carrying tags.
    TConversionSettings s = settings(ofADTS_AAC);
    TConversionEngine engine;
    QStringList said;
    // noticeAdded is collected live, to compare against the notices in the final result.
    connect(&engine, &TConversionEngine::noticeAdded, [&said](const QString &t) { said << t; });
    QStringList words;
    const TBatchResult r = run(engine, s, {EntryForFile(a), EntryForFile(b)}, &words);
    QCOMPARE(words, QStringList({"Done", "Done"}));
    QCOMPARE(r.ErrorCount, 0);
    // The notice comes once per batch, not once per file. The same text appears in the result and
    // in the error log, and the outputs are still written.
    QCOMPARE(said.size(), 1);
    QCOMPARE(r.Notices, said);
    QVERIFY(engine.errorLog().text().contains(said.first()));
    QVERIFY(QFileInfo(dir.filePath("a.aac")).size() > 0);
}

void TestConversionAlbums::updateIfOlder_data()
{
    QTest::addColumn<int>("outputAgeSecs"); // output time minus input time
    QTest::addColumn<bool>("brokenInput");
    QTest::addColumn<QString>("word");
    QTest::addColumn<bool>("outputChanged");

    // A newer output, or one with the same time, counts as up to date and is left alone. Only a
    // strictly older output is converted again.
    QTest::newRow("newer output") << 60 << false << "Up to date" << false;
    QTest::newRow("equal times") << 0 << false << "Up to date" << false;
    QTest::newRow("older output") << -60 << false << "OK - Overwritten" << true;
    // When the input fails, the old output must survive unchanged.
    QTest::newRow("older output, failing input") << -60 << true << "Error (N)" << false;
}

void TestConversionAlbums::updateIfOlder()
{
    QFETCH(int, outputAgeSecs);
    QFETCH(bool, brokenInput);
    QFETCH(QString, word);
    QFETCH(bool, outputChanged);

    QTemporaryDir dir;
    const QString input = dir.filePath("song.flac");
    if (brokenInput) {
        QFile f(input);
        // A file starting with the FLAC marker followed by 5000 'z' bytes, which ffmpeg cannot
        // decode.
        QVERIFY(f.open(QIODevice::WriteOnly) && f.write(QByteArray("fLaC") + QByteArray(5000, 'z')) > 0);
    } else {
        QVERIFY(makeTaggedFlac(input, {"artist=A"}));
    }
    const QString output = dir.filePath("song.mp3");
    // This known content lets the final compare tell whether the output was replaced.
    const QByteArray old("an older conversion");
    {
        QFile f(output);
        QVERIFY(f.open(QIODevice::WriteOnly) && f.write(old) == old.size());
    }
    // The input time is set an hour back, so even the output time at input + 60 s lies in the
    // past.
    const QDateTime inputTime = QDateTime::currentDateTime().addSecs(-3600);
    QVERIFY(setModified(input, inputTime));
    QVERIFY(setModified(output, inputTime.addSecs(outputAgeSecs)));

    TConversionSettings s = settings(ofMP3);
    s.Output.OutputExists = opUpdate;
    TConversionEngine engine;
    QStringList words;
    run(engine, s, {EntryForFile(input)}, &words);
    QCOMPARE(words.size(), 1);
    // For "(N)" rows only the "Error" prefix is checked, since the rest of that status word is not
    // fixed by this test.
    if (word.endsWith(QLatin1String("(N)")))
        QVERIFY2(words.first().startsWith(QLatin1String("Error")), qPrintable(words.first()));
    else
        QCOMPARE(words.first(), word);
    // The job must target the existing song.mp3 and not a renamed copy.
    QCOMPARE(engine.job(0).Output, output);
    QFile f(output);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll() != old, outputChanged);
    // No temporary or extra files may be left beside the input and the output.
    QCOMPARE(FilesBelow(dir.path()), QStringList({"song.flac", "song.mp3"}));
}

void TestConversionAlbums::dryRunMakesNothing()
{
    QTemporaryDir dir;
    const QString root = dir.filePath("library");
    const QString song = root + "/Rock/song.flac";
    const QString known = root + "/known.flac";
    QVERIFY(makeTaggedFlac(song, {"artist=AC/DC", "title=T", "track=1"}));
    QVERIFY(makeTaggedFlac(known, {"artist=K", "title=Known", "track=2"}));
    const QString out = dir.filePath("out");
    // A one-byte output for known.flac already sits where the pattern puts it. The input is aged
    // by 600 s below, so this output is newer and must be reported as up to date.
    QVERIFY(QDir().mkpath(out + "/K"));
    {
        QFile f(out + "/K/02 - Known.mp3");
        QVERIFY(f.open(QIODevice::WriteOnly) && f.write("x") == 1);
    }
    QVERIFY(setModified(known, QDateTime::currentDateTime().addSecs(-600)));

    TConversionSettings s = settings(ofMP3);
    s.Output.OutDirMode = 4;
    s.Output.OutDir = out;
    s.Output.NamePattern = QStringLiteral("<Artist>/<Track> - <Title>");
    s.Output.KeepTree = true;
    s.Output.OutputExists = opUpdate;
    // TrashOriginals together with DryRun checks that a dry run reports the trashing without doing
    // it.
    s.TrashOriginals = true;
    s.DryRun = true;
    QList<TConversionEntry> entries{EntryForFile(song), EntryForFile(known)};
    for (TConversionEntry &e : entries)
        e.Source.SourceRoot = root;
    const QStringList before = FilesBelow(dir.path());

    TConversionEngine engine;
    QStringList words;
    const TBatchResult r = run(engine, s, entries, &words);
    // The dry run still gives each job the status word and the output path a real run would give.
    QCOMPARE(words, QStringList({"Done, original in trash", "Up to date"}));
    QCOMPARE(r.ErrorCount, 0);
    QCOMPARE(engine.job(0).Output, out + "/Rock/AC_DC/01 - T.mp3");
    QCOMPARE(engine.job(1).Output, out + "/K/02 - Known.mp3");
    // Nothing is created, trashed or changed anywhere under the temporary folder, not even the
    // mirrored Rock folder.
    QCOMPARE(FilesBelow(dir.path()), before);
    QVERIFY(!QFileInfo::exists(out + "/Rock"));
}

void TestConversionAlbums::albumTagsOnlyFromWholeAlbums_data()
{
    QTest::addColumn<int>("broken");          // the track FFmpeg cannot read, -1 for none
    QTest::addColumn<bool>("stopAfterFirst"); // aborted once the second track started
    QTest::addColumn<QString>("measured");    // what the album note counts; empty: no note
    QTest::newRow("whole album") << -1 << false << QString();
    QTest::newRow("stopped after the first track") << -1 << true << "1/4";
    QTest::newRow("a track fails") << 2 << false << "3/4";
}

// Album ReplayGain tags only when every file of the album was written and measured in
// this run; otherwise each written file gets its track tags only, and a note says why.
void TestConversionAlbums::albumTagsOnlyFromWholeAlbums()
{
    QFETCH(int, broken);
    QFETCH(bool, stopAfterFirst);
    QFETCH(QString, measured);

    QTemporaryDir dir;
    const QString folder = dir.filePath("album");
    QVERIFY(QDir().mkpath(folder));
    // Amplitudes 0.02 and 0.3 differ by 20·log10(15) ≈ 23.5 dB. Equal album gains on every file
    // therefore can only come from a measurement over the whole album.
    const QList<double> amplitudes{0.02, 0.3, 0.08, 0.15};
    QList<TConversionEntry> entries;
    for (int i = 0; i < amplitudes.size(); ++i) {
        const QString input = QDir(folder).filePath(QStringLiteral("track %1.flac").arg(i + 1));
        // The broken track is written in place of its noise file, so it is still part of the album
        // folder but cannot be read.
        if (i == broken) {
            QFile f(input);
            QVERIFY(f.open(QIODevice::WriteOnly) && f.write(QByteArray("fLaC") + QByteArray(5000, 'z')) > 0);
        } else {
            QString error;
            const QString made = MakeNoise(QStringLiteral("albums-noise-%1.flac").arg(i), amplitudes.at(i), i == 0 ? 2 : 4,
                                           {"-c:a", "flac"}, 31 + i, &error);
            QVERIFY2(!made.isEmpty(), qPrintable(error));
            QVERIFY(QFile::copy(made, input));
        }
        entries << EntryForFile(input);
    }
    const QString out = dir.filePath("out");
    TConversionSettings s = settings(ofFLAC);
    s.Encoder.Loudness.ReplayGainTags = rgAlbum;
    s.Output.OutDirMode = 4;
    s.Output.OutDir = out;
    // With one job at a time the tracks run in order. Aborting when track 2 (index 1) starts
    // therefore leaves only track 1 written.
    s.MaxJobs = 1;
    TConversionEngine engine;
    if (stopAfterFirst) {
        // Read at real speed, so the abort lands while the second track is encoded.
        s.Encoder.Additional.UserParamsCL1 = QStringList{QStringLiteral("-re")};
        // The user parameters are placed first, so -re comes before the input, where ffmpeg
        // applies it.
        s.Encoder.Additional.ParamOrder = poUser1_App_User2;
        // The queued connection runs the abort from the event loop after jobStarted has returned,
        // rather than inside the engine's signal emission. The finished.wait call in run keeps
        // that event loop turning.
        connect(
            &engine, &TConversionEngine::jobStarted, &engine,
            [&engine](int index) {
                if (index == 1)
                    engine.abort();
            },
            Qt::QueuedConnection);
    }
    QStringList words;
    const TBatchResult r = run(engine, s, entries, &words);
    QCOMPARE(r.Aborted, stopAfterFirst);

    QStringList written;
    QStringList albumGains;
    for (int i = 0; i < amplitudes.size(); ++i) {
        const QString output = QDir(out).filePath(QStringLiteral("track %1.flac").arg(i + 1));
        // An output must exist exactly for readable tracks, and after the abort only for track 1.
        const bool expected = i != broken && (!stopAfterFirst || i == 0);
        QVERIFY2(QFileInfo::exists(output) == expected, qPrintable(output + QLatin1Char(' ') + words.join(", ")));
        if (!expected)
            continue;
        written << output;
        const QMap<QString, QString> tags = TestMedia::instance().probedTags(output);
        QVERIFY2(tags.contains("REPLAYGAIN_TRACK_GAIN"), qPrintable(output));
        // Album gain and album peak tags are present exactly when no note is expected, and track
        // gain is present on every written file.
        QCOMPARE(tags.contains("REPLAYGAIN_ALBUM_GAIN"), measured.isEmpty());
        QCOMPARE(tags.contains("REPLAYGAIN_ALBUM_PEAK"), measured.isEmpty());
        albumGains << tags.value("REPLAYGAIN_ALBUM_GAIN");
    }
    if (measured.isEmpty()) {
        // A whole album means all four files were written, and each carries the same album gain
        // string.
        QCOMPARE(written.size(), amplitudes.size());
        // One gain for the album, though its files differ by more than 20 dB.
        QCOMPARE(albumGains, QStringList(amplitudes.size(), albumGains.first()));
    }
    const QString notes = r.Notes.join('\n');
    // The note names the album folder and how many of its files were measured out of all of them.
    // For example, with track 3 broken, 3 of 4 were measured, giving "only 3/4 of its files".
    const bool noted = notes.contains(QStringLiteral("No album gain tags for the album in ") + folder + ": only "
                                      + measured + " of its files");
    QVERIFY2(noted == !measured.isEmpty(), qPrintable(notes));
}

QTEST_GUILESS_MAIN(TestConversionAlbums)
#include "tst_conversion_albums.moc"
