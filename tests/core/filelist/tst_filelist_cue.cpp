/*
 * Checks how cue sheets become file-list rows. The cases are a sheet beside its audio, a sheet
 * stored inside a FLAC tag, sheets found in folders, and FILE lines that name another sheet. Each
 * test copies two generated tones into a temporary folder and adds them either through TFileAdder
 * (background work, awaited by addAndWait) or through AddToList (direct). It then compares
 * describe()'s one-line text per row with an expected list. The same rows are followed into
 * conversion entries, saved path lists and the add report, so start, end, error and sheet columns
 * must agree in every one of them.
 */
#include "core/conversion/ConversionJob.h"
#include "core/encoding/MirroredTree.h"
#include "core/filelist/AddReport.h"
#include "core/filelist/FileAdder.h"
#include "core/i18n/AppStrings.h"
#include "core/filelist/FileListModel.h"
#include "core/filelist/FileListRows.h"
#include "TestMedia.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Defaults are quick analysis with chapter splitting on. Tool and library paths come from the
// TestMedia singleton, so every test uses the same ffmpeg, ffprobe and MediaInfo.
TAddOptions options(TFileAnalysis analysis = faQuick, bool split = true)
{
    TestMedia &tm = TestMedia::instance();
    TAddOptions o;
    o.FileAnalysis = analysis;
    o.SplitChapters = split;
    o.RecurseSubdirectories = true;
    o.MediaInfoDll = tm.mediaInfoLib();
    o.FFmpeg = tm.ffmpeg();
    o.FFprobe = tm.ffprobe();
    return o;
}

// 20 s of FLAC and 10 s of WAV, made once.
QString media(const QString &name)
{
    TestMedia &tm = TestMedia::instance();
    const QString made = tm.dir() + QLatin1Char('/') + name;
    // Generated files are cached in the TestMedia folder under their name, so ffmpeg runs only on
    // the first request. Any name not ending in .flac gets the 10 s, 660 Hz PCM WAV.
    if (QFileInfo::exists(made))
        return made;
    const bool flac = name.endsWith(QLatin1String(".flac"));
    QStringList args{QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                     flac ? QStringLiteral("sine=frequency=440:duration=20") : QStringLiteral("sine=frequency=660:duration=10")};
    args << QStringLiteral("-c:a") << (flac ? QStringLiteral("flac") : QStringLiteral("pcm_s16le"));
    QString error;
    const QString p = tm.make(name, args, &error);
    // An empty path means generation failed; the warning shows ffmpeg's error, and callers treat
    // the empty result as failure.
    if (p.isEmpty())
        qWarning("%s", qPrintable(error));
    return p;
}

bool place(const QString &mediaName, const QString &to)
{
    const QString from = media(mediaName);
    // The target folder is made first so nested targets such as music/A/B/loose.wav work. The
    // result is false if the source could not be generated or QFile::copy fails, for example
    // because the target already exists.
    QDir().mkpath(QFileInfo(to).absolutePath());
    return !from.isEmpty() && QFile::copy(from, to);
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    // True only when every byte was written; parent folders are created as in place().
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// "file|no|title|performer|start|end|E" per row, E when the row carries an error text.
QStringList describe(const TFileListModel &m)
{
    // Rows that are not chapters show the word file instead of a number, and unknown times show as
    // -1. A plain file row reads album.flac|file|||-1|-1|, a track row album.flac|1|||0|15000|.
    QStringList out;
    for (int r = 0; r < m.rowCount(); ++r) {
        out << QStringList{QFileInfo(GetNgFullFileName(m, r)).fileName(),
                           IsChapterRow(m, r) ? m.value(r, colChapterNo).toString() : QStringLiteral("file"),
                           m.value(r, colChapterTitle).toString(),
                           m.value(r, colPerformer).toString(),
                           m.value(r, colChapterStart).toString(),
                           m.value(r, colChapterEnd).toString(),
                           m.value(r, colErrorText).toString().isEmpty() ? QString() : QStringLiteral("E")}
                   .join(QLatin1Char('|'));
    }
    return out;
}

bool addAndWait(TFileAdder &adder, const std::function<void()> &start)
{
    start();
    // Allows two minutes for the adder's background work. A timeout returns false, which fails the
    // caller's QVERIFY instead of hanging.
    return adder.waitUntilIdle(120000);
}

} // namespace

class TestCueSheetRows : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Fails the whole run at once when MediaInfo is not found or ffmpeg cannot make either
        // tone, since every test below needs both.
        if (TestMedia::instance().mediaInfoLib().isEmpty() || media(QStringLiteral("cue20.flac")).isEmpty()
            || media(QStringLiteral("cue10.wav")).isEmpty())
            QFAIL("needs ffmpeg and libmediainfo");
    }

    void tracks_data()
    {
        // Expected times are milliseconds taken from the sheet's INDEX 01 values, read as mm:ss:ff
        // at 75 frames per second.
        QTest::addColumn<QByteArray>("sheet");
        QTest::addColumn<QStringList>("rows");

        // Track 2's INDEX 00 at 00:04:50 is not its start. It starts at INDEX 01 00:05:00, which
        // is 5000 ms, and track 1 ends there. Track 3's 00:12:37 is 12 s plus 37/75 s, giving
        // 12493 ms; as the last track it ends at the file's 20000 ms length. Tracks without their
        // own PERFORMER take the sheet's.
        QTest::newRow("UTF-8 with BOM, one file")
            << QByteArray("\xEF\xBB\xBFPERFORMER \"Zo\xC3\xAB\"\r\nTITLE \"Caf\xC3\xA9 Album\"\r\n"
                          "FILE \"album.flac\" WAVE\r\n"
                          "  TRACK 01 AUDIO\r\n    TITLE \"\xC3\x9C" "ber\"\r\n    PERFORMER \"Guest\"\r\n    INDEX 01 00:00:00\r\n"
                          "  TRACK 02 AUDIO\r\n    TITLE \"Two\"\r\n    INDEX 00 00:04:50\r\n    INDEX 01 00:05:00\r\n"
                          "  TRACK 03 AUDIO\r\n    TITLE \"Three\"\r\n    INDEX 01 00:12:37\r\n")
            << QStringList{QString::fromUtf8("album.flac|1|\xC3\x9C" "ber|Guest|0|5000|"),
                           QString::fromUtf8("album.flac|2|Two|Zo\xC3\xAB|5000|12493|"),
                           QString::fromUtf8("album.flac|3|Three|Zo\xC3\xAB|12493|20000|")};
        // Written on Windows: no BOM, Windows-1252, and the .wav it names became a .flac.
        QTest::newRow("Windows-1252, .wav became .flac")
            << QByteArray("PERFORMER \"Bj\xF6rk\"\nFILE \"album.wav\" WAVE\n"
                          "TRACK 1 AUDIO\nTITLE \"\xC7" "a va \x96 na\xEFve\"\nINDEX 01 00:00:00\n"
                          "TRACK 2 AUDIO\nTITLE \"\x80uro\"\nINDEX 01 00:10:00\n")
            << QStringList{QString::fromUtf8("album.flac|1|\xC3\x87" "a va \xE2\x80\x93 na\xC3\xAFve|Bj\xC3\xB6rk|0|10000|"),
                           QString::fromUtf8("album.flac|2|\xE2\x82\xACuro|Bj\xC3\xB6rk|10000|20000|")};
        // Times restart at 0 for each FILE. The last track of each file ends at that file's
        // length: 20000 for the FLAC, 10000 for the WAV.
        QTest::newRow("two files")
            << QByteArray("FILE \"album.flac\" WAVE\nTRACK 01 AUDIO\nINDEX 01 00:00:00\nTRACK 02 AUDIO\nINDEX 01 00:15:00\n"
                          "FILE \"side.wav\" WAVE\nTRACK 03 AUDIO\nTITLE \"S\"\nINDEX 01 00:00:00\n"
                          "TRACK 04 AUDIO\nINDEX 01 00:04:00\n")
            << QStringList{QStringLiteral("album.flac|1|||0|15000|"), QStringLiteral("album.flac|2|||15000|20000|"),
                           QStringLiteral("side.wav|3|S||0|4000|"), QStringLiteral("side.wav|4|||4000|10000|")};
        // A missing file gives rows that carry why, and the rest of the sheet still counts.
        QTest::newRow("missing file")
            << QByteArray("FILE \"gone.wav\" WAVE\nTRACK 01 AUDIO\nINDEX 01 00:00:00\nTRACK 02 AUDIO\nINDEX 01 00:03:00\n"
                          "FILE \"album.flac\" FLAC\nTRACK 03 AUDIO\nINDEX 01 00:02:00\n")
            << QStringList{QStringLiteral("gone.wav|1|||0|3000|E"), QStringLiteral("gone.wav|2|||3000|-1|E"),
                           QStringLiteral("album.flac|3|||2000|20000|")};
    }
    void tracks()
    {
        QFETCH(QByteArray, sheet);
        QFETCH(QStringList, rows);
        // Both sources are copied into a fresh folder for every data row, so side.wav exists even
        // when the sheet never names it.
        QTemporaryDir dir;
        const QString d = dir.path();
        QVERIFY(place(QStringLiteral("cue20.flac"), d + QStringLiteral("/album.flac")));
        QVERIFY(place(QStringLiteral("cue10.wav"), d + QStringLiteral("/side.wav")));
        const QString cue = d + QStringLiteral("/album.cue");
        QVERIFY(writeFile(cue, sheet));

        // What the window and the command line use, and the one-at-once add: the same rows.
        TFileListModel viaAdder;
        // Icon index 7 is checked on every row below, to show that both add paths pass it through.
        TFileAdder adder(&viaAdder);
        adder.setOptions(options());
        adder.setChapterIconIndex(7);
        QVERIFY(addAndWait(adder, [&] { adder.addFiles({cue}); }));
        QCOMPARE(describe(viaAdder), rows);
        TFileListModel direct;
        // The direct call is given the same options and icon and must produce identical rows.
        QVERIFY(AddToList(direct, cue, true, options(), {}, 7));
        QCOMPARE(describe(direct), rows);

        for (int r = 0; r < viaAdder.rowCount(); ++r) {
            QVERIFY(IsChapterRow(viaAdder, r));
            QVERIFY(viaAdder.isChecked(r));
            QVERIFY(!viaAdder.data(viaAdder.index(r, colFileName), TFileListModel::BoldRole).toBool());
            QCOMPARE(viaAdder.value(r, colIcon).toInt(), 7);
            QCOMPARE(viaAdder.value(r, colCueSheet).toString(), cue);
            // The track total counts every row from the sheet, including rows of a file that is
            // missing.
            QCOMPARE(viaAdder.value(r, colTrackTotal).toLongLong(), qint64(rows.size()));
            const QString error = viaAdder.value(r, colErrorText).toString();
            // A row with an error shows that text as its status; any other row shows Ready.
            QCOMPARE(viaAdder.value(r, colStatus).toString(), error.isEmpty() ? QStringLiteral("Ready") : error);
            if (!error.isEmpty())
                QVERIFY2(error.contains(QLatin1String("gone.wav")), qPrintable(error));
        }
        // The album performer comes from the sheet's top-level PERFORMER. The sheet that has none
        // is expected to give an empty string.
        QCOMPARE(viaAdder.value(0, colAlbumPerformer).toString(), QString::fromUtf8(sheet.contains("Zo") ? "Zo\xC3\xAB" : sheet.contains("Bj") ? "Bj\xC3\xB6rk" : ""));

        // The batch entries carry the track and the sheet.
        const QList<TConversionEntry> entries = EntriesFromFileList(viaAdder);
        // There is one conversion entry per track row, in order. Start and end match fields 4 and
        // 5 of describe's text, and an entry has an error exactly when its row ends in E.
        QCOMPARE(entries.size(), rows.size());
        for (int i = 0; i < entries.size(); ++i) {
            const TEncodingRow &s = entries.at(i).Source;
            QVERIFY(s.IsChapter);
            QCOMPARE(s.CueSheet, cue);
            QCOMPARE(s.ChapterStartMs, rows.at(i).section(QLatin1Char('|'), 4, 4).toInt());
            QCOMPARE(s.ChapterEndMs, rows.at(i).section(QLatin1Char('|'), 5, 5).toInt());
            QCOMPARE(s.ErrorText.isEmpty(), !rows.at(i).endsWith(QLatin1Char('E')));
            QCOMPARE(s.AlbumTitle, viaAdder.value(i, colAlbumTitle).toString());
            // SourceRoot stays empty because the sheet was added as a file, not from a folder.
            QVERIFY(s.SourceRoot.isEmpty());
        }

        // Once listed, neither the sheet nor a file it cuts is added again.
        QVERIFY(addAndWait(adder, [&] { adder.addFiles({cue, d + QStringLiteral("/album.flac")}); }));
        // Adding the sheet again, together with the FLAC it cuts, must change nothing.
        QCOMPARE(viaAdder.rowCount(), rows.size());

        // A saved list names the sheet, so loading it brings back the tracks.
        const QStringList paths = FileListPaths(viaAdder);
        // The saved list names the sheet once per track row. Reloading must collapse those repeats
        // back into the same rows.
        QCOMPARE(paths.count(cue), rows.size());
        TFileListModel reloaded;
        TFileAdder again(&reloaded);
        again.setOptions(options());
        QVERIFY(addAndWait(again, [&] { again.addFiles(paths); }));
        QCOMPARE(describe(reloaded), rows);
    }

    // A FILE line that names a cue sheet (the sheet itself, most often) cuts nothing: the
    // sheet is not lost among the files it names, its tracks say why they cannot be
    // converted, and so does the report of the adding.
    void fileLineNamesCueSheet_data()
    {
        QTest::addColumn<QByteArray>("sheet");   // written as self.cue
        QTest::addColumn<QString>("how");        // "files": self.cue and album.flac named; "folder"
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("named");      // the sheet the error names
        // Shared one-track body; the FILE line placed before it decides what the track cuts.
        const QByteArray track1 = "TRACK 01 AUDIO\nINDEX 01 00:00:00\n";
        QTest::newRow("itself") << "FILE \"self.cue\" WAVE\n" + track1 << "files"
                                << QStringList{"self.cue|1|||0|-1|E", "album.flac|file|||-1|-1|"} << "self.cue";
        // Added as a folder, the order changes: album.flac is listed before the sheet's track.
        QTest::newRow("itself, in a folder")
            << "FILE \"self.cue\" WAVE\n" + track1 << "folder"
            << QStringList{"album.flac|file|||-1|-1|", "self.cue|1|||0|-1|E"} << "self.cue";
        QTest::newRow("another sheet beside it")
            << "FILE \"other.cue\" WAVE\n" + track1 << "files"
            << QStringList{"other.cue|1|||0|-1|E", "album.flac|file|||-1|-1|"} << "other.cue";
        // The FILE name here is unquoted. Only the tracks under self.cue fail; side.wav's track
        // gets real times, 0 to 10000.
        QTest::newRow("itself and an audio file")
            << "FILE self.cue WAVE\n" + track1 + "TRACK 02 AUDIO\nINDEX 01 00:03:00\n"
                   "FILE \"side.wav\" WAVE\nTRACK 03 AUDIO\nINDEX 01 00:00:00\n"
            << "files"
            << QStringList{"self.cue|1|||0|3000|E", "self.cue|2|||3000|-1|E", "side.wav|3|||0|10000|",
                           "album.flac|file|||-1|-1|"}
            << "self.cue";
    }
    void fileLineNamesCueSheet()
    {
        QFETCH(QByteArray, sheet);
        QFETCH(QString, how);
        QFETCH(QStringList, rows);
        QFETCH(QString, named);
        QTemporaryDir dir;
        const QString d = dir.path() + QStringLiteral("/in");
        QVERIFY(place(QStringLiteral("cue20.flac"), d + QStringLiteral("/album.flac")));
        // side.wav and other.cue are created only for the rows whose sheet names them, and
        // other.cue holds no track.
        if (sheet.contains("side.wav"))
            QVERIFY(place(QStringLiteral("cue10.wav"), d + QStringLiteral("/side.wav")));
        if (sheet.contains("other.cue"))
            QVERIFY(writeFile(d + QStringLiteral("/other.cue"), "TITLE \"holds no track\"\n"));
        const QString cue = d + QStringLiteral("/self.cue");
        QVERIFY(writeFile(cue, sheet));

        TFileListModel m;
        TFileAdder adder(&m);
        adder.setOptions(options());
        if (how == QLatin1String("folder"))
            QVERIFY(addAndWait(adder, [&] { adder.addFolder(d); }));
        else
            QVERIFY(addAndWait(adder, [&] { adder.addFiles({cue, d + QStringLiteral("/album.flac")}); }));
        QCOMPARE(describe(m), rows);
        // The expected error is NamesCueSheet with %s replaced by the named sheet's file name, not
        // its full path.
        const QString why = TCueTexts().NamesCueSheet.replace(QLatin1String("%s"), named);
        for (int r = 0; r < m.rowCount(); ++r) {
            const bool bad = rows.at(r).endsWith(QLatin1Char('E'));
            QCOMPARE(m.value(r, colErrorText).toString(), bad ? why : QString());
        }

        // The report tells the user why the sheet will not convert, in its line and its details.
        const TAddReport &report = adder.lastReport();
        // In every data row, Added is 2 and nothing is skipped. The single note carries the full
        // path of self.cue and the same reason as the rows.
        QCOMPARE(report.Added, 2);
        QVERIFY(report.Skipped.isEmpty());
        QCOMPARE(report.Notes.size(), 1);
        QCOMPARE(report.Notes.first().FileName, cue);
        QCOMPARE(report.Notes.first().Why, why);
        const TAppStrings strings;
        // The one-line message must end with the reason, and the details must contain it.
        QVERIFY2(AddReportMessage(report, strings.Own).endsWith(why), qPrintable(AddReportMessage(report, strings.Own)));
        QVERIFY(AddReportDetails(report, strings.Own).contains(why));

        // The entries fail with that reason; none of them is the sheet cut as audio.
        for (const TConversionEntry &e : EntriesFromFileList(m))
            QCOMPARE(e.Source.ErrorText, IsCueSheetFile(e.Source.FullFileName) ? why : QString());

        // Added one at once, the same rows and the same note.
        if (how == QLatin1String("files")) {
            TFileListModel direct;
            TAddReport directReport;
            // Both calls share directReport, so notes from the two adds accumulate and must equal
            // the adder's notes.
            QVERIFY(AddToList(direct, cue, true, options(), {}, -1, TRowTexts(), &directReport));
            QVERIFY(AddToList(direct, d + QStringLiteral("/album.flac"), true, options(), {}, -1, TRowTexts(),
                              &directReport));
            QCOMPARE(describe(direct), rows);
            QCOMPARE(directReport.Notes, report.Notes);
        }
    }

    // Without analysis the length of the file is not known: the last track runs to its end.
    void lastTrackWithoutAnalysis()
    {
        QTemporaryDir dir;
        QVERIFY(place(QStringLiteral("cue20.flac"), dir.path() + QStringLiteral("/a.flac")));
        const QString cue = dir.path() + QStringLiteral("/a.cue");
        QVERIFY(writeFile(cue, "FILE a.flac WAVE\nTRACK 01 AUDIO\nINDEX 01 00:00:00\nTRACK 02 AUDIO\nINDEX 01 00:07:00\n"));
        TFileListModel m;
        // faNone skips analysis, so the file length is unknown. Track 2 therefore ends at -1 and
        // has no duration, while track 1 gets 7000 - 0 = 7000 ms.
        QVERIFY(AddToList(m, cue, true, options(faNone)));
        QCOMPARE(describe(m), (QStringList{QStringLiteral("a.flac|1|||0|7000|"), QStringLiteral("a.flac|2|||7000|-1|")}));
        QCOMPARE(m.value(0, colDuration).toLongLong(), 7000);
        QVERIFY(!m.value(1, colDuration).isValid());
    }

    void embeddedSheet_data()
    {
        QTest::addColumn<bool>("split");
        QTest::addColumn<QStringList>("rows");
        // With splitting, the file row comes first and its two tracks follow. Track 2's own
        // PERFORMER Q replaces the sheet's P, and track 1 ends where track 2 starts, at 6000 ms.
        QTest::newRow("split") << true
                               << QStringList{QStringLiteral("inner.flac|file|||-1|-1|"),
                                              QStringLiteral("inner.flac|1|Intro|P|0|6000|"),
                                              QStringLiteral("inner.flac|2|Outro|Q|6000|20000|")};
        // Without splitting, only the file row appears.
        QTest::newRow("not split") << false << QStringList{QStringLiteral("inner.flac|file|||-1|-1|")};
    }
    void embeddedSheet()
    {
        QFETCH(bool, split);
        QFETCH(QStringList, rows);
        const QString sheet = QStringLiteral("PERFORMER \"P\"\nTITLE \"Inside\"\nFILE \"whatever.wav\" WAVE\n"
                                             "TRACK 01 AUDIO\nTITLE \"Intro\"\nINDEX 01 00:00:00\n"
                                             "TRACK 02 AUDIO\nTITLE \"Outro\"\nPERFORMER \"Q\"\nINDEX 01 00:06:00\n");
        QString error;
        // ffmpeg copies the FLAC stream and stores the sheet in a CUESHEET tag. The FILE line
        // inside names a file that does not exist, yet the expected tracks cut inner.flac itself.
        const QString f = TestMedia::instance().make(
            QStringLiteral("inner.flac"),
            {QStringLiteral("-i"), media(QStringLiteral("cue20.flac")), QStringLiteral("-c"), QStringLiteral("copy"),
             QStringLiteral("-metadata"), QStringLiteral("CUESHEET=") + sheet},
            &error);
        QVERIFY2(!f.isEmpty(), qPrintable(error));
        TFileListModel m;
        TFileAdder adder(&m);
        adder.setOptions(options(faQuick, split));
        QVERIFY(addAndWait(adder, [&] { adder.addFiles({f}); }));
        QCOMPARE(describe(m), rows);
        // When split, the parent row is unchecked and only its two tracks become entries. When not
        // split, the row stays checked.
        QCOMPARE(m.isChecked(0), !split);
        if (split) {
            QCOMPARE(m.value(0, colChapterCount).toLongLong(), 2);
            QCOMPARE(m.value(1, colAlbumTitle).toString(), QStringLiteral("Inside"));
            // For an embedded sheet, the CueSheet column holds the audio file's own path.
            QCOMPARE(m.value(1, colCueSheet).toString(), f);
            QCOMPARE(EntriesFromFileList(m).size(), 2);
        }
    }

    // A folder with a sheet and the file it names gives the tracks only; every row keeps
    // the folder it was added from, so the tree below it can be mirrored.
    void folderAdd()
    {
        QTemporaryDir dir;
        const QString root = dir.path() + QStringLiteral("/music");
        // The sheet names album.wav but only album.flac exists, and the expected tracks cut the
        // FLAC.
        QVERIFY(place(QStringLiteral("cue20.flac"), root + QStringLiteral("/A/album.flac")));
        QVERIFY(writeFile(root + QStringLiteral("/A/album.cue"),
                          "FILE \"album.wav\" WAVE\nTRACK 01 AUDIO\nINDEX 01 00:00:00\nTRACK 02 AUDIO\nINDEX 01 00:09:00\n"));
        QVERIFY(place(QStringLiteral("cue10.wav"), root + QStringLiteral("/A/B/loose.wav")));
        // named.wav lies outside root, so it can be added on its own without a source folder.
        QVERIFY(place(QStringLiteral("cue10.wav"), dir.path() + QStringLiteral("/named.wav")));

        TFileListModel m;
        TFileAdder adder(&m);
        adder.setOptions(options());
        // The folder is given with a trailing slash; SourceRoot below is still compared against
        // root without it.
        QVERIFY(addAndWait(adder, [&] { adder.addFolder(root + QStringLiteral("/")); }));
        QCOMPARE(describe(m), (QStringList{QStringLiteral("album.flac|1|||0|9000|"),
                                           QStringLiteral("album.flac|2|||9000|20000|"),
                                           QStringLiteral("loose.wav|file|||-1|-1|")}));
        // The audio file is left out of the folder's files, not passed over as a duplicate.
        QCOMPARE(adder.lastReport().Added, 2);
        QCOMPARE(adder.lastReport().Skipped.size(), 0);
        // named.wav becomes a fourth row.
        QVERIFY(addAndWait(adder, [&] { adder.addFiles({dir.path() + QStringLiteral("/named.wav")}); }));
        // Again: nothing more, neither tracks nor the file they are cut from.
        QVERIFY(addAndWait(adder, [&] { adder.addFolder(root); }));
        // After the second folder add there are still four rows: two tracks, loose.wav and
        // named.wav.
        QCOMPARE(m.rowCount(), 4);

        const QList<TConversionEntry> entries = EntriesFromFileList(m);
        QCOMPARE(entries.size(), 4);
        // These are the expected folders below root. named.wav has no root, so RelativeFolderBelow
        // returns false and rel stays empty.
        const QStringList relative{QStringLiteral("A"), QStringLiteral("A"), QStringLiteral("A/B"), QString()};
        for (int i = 0; i < entries.size(); ++i) {
            const TEncodingRow &s = entries.at(i).Source;
            QCOMPARE(s.SourceRoot, i < 3 ? root : QString());
            QString rel;
            QCOMPARE(RelativeFolderBelow(s.SourceRoot, s.FullFileName, rel), i < 3);
            QCOMPARE(rel, relative.at(i));
        }
    }
};

// Runs without a GUI application, since the tests touch only models, files and external tools.
QTEST_GUILESS_MAIN(TestCueSheetRows)
#include "tst_filelist_cue.moc"
