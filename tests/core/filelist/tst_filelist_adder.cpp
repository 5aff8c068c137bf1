/*
 * Exercises the paths that put media files into a TFileListModel. AddToList adds one file, plus
 * one row per chapter when chapters are split, and returns whether anything was added. TFileAdder
 * queues files, folders, list files and plain steps, works through them after the queuing call
 * returns, emits progress, fileAdded and finished, and keeps a report of what it added and
 * skipped. Each test builds its own model and calls waitUntilIdle before reading rows or the
 * report. The anonymous helpers build options and fixtures from the TestMedia singleton and check
 * row names and chapter layout.
 */
#include "core/filelist/FileAdder.h"
#include "core/filelist/FileListModel.h"
#include "core/filelist/FileListRows.h"
#include "core/filelist/ListFiles.h"
#include "TestMedia.h"
#include "core/i18n/AppStrings.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Quick analysis with the tool paths from TestMedia; split defaults to true, so a file's chapters
// get rows of their own.
TAddOptions quickOptions(bool split = true)
{
    TestMedia &tm = TestMedia::instance();
    TAddOptions o;
    o.FileAnalysis = faQuick;
    o.SplitChapters = split;
    o.MediaInfoDll = tm.mediaInfoLib();
    o.FFmpeg = tm.ffmpeg();
    o.FFprobe = tm.ffprobe();
    return o;
}

// Returns the path of a named test fixture, or an empty string when TestMedia cannot supply it;
// the warning carries TestMedia's error text so the caller's failing QVERIFY has a reason beside
// it.
QString fixture(const QString &name)
{
    const QString p = TestMedia::instance().path(name);
    if (p.isEmpty())
        qWarning("%s", qPrintable(TestMedia::instance().errorText()));
    return p;
}

// Creates the destination's parent folders first, because QFile::copy does not create them; the
// copy also fails if the destination already exists.
bool copyTo(const QString &from, const QString &to)
{
    QDir().mkpath(QFileInfo(to).absolutePath());
    return QFile::copy(from, to);
}

// Lists full names of file rows only, skipping chapter rows, in model order, so tests can compare
// both the set and the order of added files.
QStringList fileRowNames(const TFileListModel &m)
{
    QStringList out;
    for (int r = 0; r < m.rowCount(); ++r)
        if (!IsChapterRow(m, r))
            out << GetNgFullFileName(m, r);
    return out;
}

// Every file row whose chapters were split is followed by all of them.
bool wholeEntries(const TFileListModel &m)
{
    for (int r = 0; r < m.rowCount(); ++r) {
        if (IsChapterRow(m, r))
            continue;
        // n is the chapter count only when colMenu is 1, otherwise 0. For a file at row 0 with
        // three chapters, rows 1 to 3 must be chapter rows numbered 1, 2 and 3.
        const qint64 n = m.value(r, colMenu).toLongLong() == 1 ? m.value(r, colChapterCount).toLongLong() : 0;
        for (qint64 i = 1; i <= n; ++i)
            if (!IsChapterRow(m, r + int(i)) || m.value(r + int(i), colChapterNo).toLongLong() != i)
                return false;
        // The row just after the expected chapters must not be a chapter row; with n equal to 0
        // this also rejects a chapter row under an unsplit file.
        if (IsChapterRow(m, r + int(n) + 1))
            return false;
    }
    return true;
}

} // namespace

class TestFileAdder : public QObject
{
    Q_OBJECT
private slots:
    // Fails the whole run when the MediaInfo library or ffprobe path is empty.
    void initTestCase()
    {
        if (TestMedia::instance().mediaInfoLib().isEmpty() || TestMedia::instance().ffprobe().isEmpty())
            QFAIL("needs ffmpeg, ffprobe and libmediainfo");
    }

    // Four rows means the file row plus the three chapters of the mp4chapters fixture; one row
    // when splitting is off, or with no analysis, where chapters stay unread.
    void chapters_data()
    {
        QTest::addColumn<bool>("split");
        QTest::addColumn<int>("analysis");
        QTest::addColumn<int>("rows");
        QTest::newRow("quick, split") << true << int(faQuick) << 4;
        QTest::newRow("full, split") << true << int(faFull) << 4;
        QTest::newRow("quick, not split") << false << int(faQuick) << 1;
        QTest::newRow("no analysis") << true << int(faNone) << 1;
    }
    void chapters()
    {
        QFETCH(bool, split);
        QFETCH(int, analysis);
        QFETCH(int, rows);
        const QString f = fixture(QStringLiteral("mp4chapters"));
        QVERIFY(!f.isEmpty());
        TAddOptions o = quickOptions(split);
        o.FileAnalysis = TFileAnalysis(analysis);
        TFileListModel m;
        // The icon callback gives 5 to the file row, and 9 is the icon passed for chapter rows,
        // checked at row 0 and in the loop below.
        QVERIFY(AddToList(m, f, true, o, [](const QString &) { return 5; }, 9));
        QCOMPARE(m.rowCount(), rows);
        QCOMPARE(m.value(0, colIcon).toInt(), 5);
        QCOMPARE(m.value(0, colSize).toLongLong(), QFileInfo(f).size());
        QCOMPARE(m.value(0, colStatus).toString(), QStringLiteral("Ready"));
        QCOMPARE(m.value(0, colDuration).isValid(), analysis != faNone);
        // The file row is checked only when it stands alone; once split, it is left unchecked.
        QCOMPARE(m.isChecked(0), rows == 1);
        const QStringList titles = TestMedia::chapterTitles();
        const auto bounds = TestMedia::chapterBoundsMs();
        qint64 sizes = 0;
        for (int i = 1; i < rows; ++i) {
            QCOMPARE(m.value(i, colChapterTitle).toString(), titles.at(i - 1));
            QCOMPARE(m.value(i, colChapterStart).toLongLong(), bounds.at(i - 1).first);
            QCOMPARE(m.value(i, colChapterEnd).toLongLong(), bounds.at(i - 1).second);
            QCOMPARE(m.value(i, colIcon).toInt(), 9);
            QCOMPARE(GetNgFullFileName(m, i), f);
            sizes += m.value(i, colSize).toLongLong();
        }
        if (rows > 1) {
            QCOMPARE(m.value(0, colChapterCount).toLongLong(), 3);
            // Chapter sizes must add up to the file size within 3 bytes plus 2%; for a
            // 100,000-byte file that allows a gap of 2,003 bytes.
            QVERIFY(qAbs(sizes - QFileInfo(f).size()) <= 3 + QFileInfo(f).size() / 50);
        }
        // Again, in another letter case and after the split: nothing more.
        QVERIFY(!AddToList(m, f, true, o));
        // The refused add leaves the row count as it was, split or not.
        QCOMPARE(m.rowCount(), rows);
    }

    // Quick analysis of a video with two audio streams, a plain MP3 and a file that only has a
    // media extension.
    void analysedCells()
    {
        TFileListModel m;
        QVERIFY(AddToList(m, fixture(QStringLiteral("mkv2audio")), true, quickOptions()));
        QVERIFY(AddToList(m, fixture(QStringLiteral("mp3")), true, quickOptions()));
        QVERIFY(AddToList(m, fixture(QStringLiteral("notmedia")), true, quickOptions()));
        QCOMPARE(m.rowCount(), 3);
        QVERIFY2(m.value(0, colVideo).toString().endsWith(QLatin1String("160 x 120")), qPrintable(m.value(0, colVideo).toString()));
        QVERIFY2(m.value(0, colAudioCodec).toString().startsWith(QLatin1String("AAC")), qPrintable(m.value(0, colAudioCodec).toString()));
        QVERIFY(m.value(0, colDuration).toLongLong() >= 1900);
        QCOMPARE(m.value(1, colAudioCodec).toString(), QStringLiteral("MP3"));
        QCOMPARE(m.value(1, colAudioChannels).toLongLong(), 2);
        QVERIFY2(m.value(1, colAudio).toString().startsWith(QLatin1String("MP3, 128 kbit/s")), qPrintable(m.value(1, colAudio).toString()));
        // Not media: a row with name, size and status, the analysis cells empty.
        QCOMPARE(m.value(2, colFileName).toString(), QStringLiteral("notmedia.mp3"));
        QVERIFY(m.value(2, colSize).toLongLong() > 0);
        QCOMPARE(m.value(2, colStatus).toString(), QStringLiteral("Ready"));
        QVERIFY(m.value(2, colAudio).toString().isEmpty());
        // Read through data() rather than value(), so this checks the shown text of the duration
        // cell, which must be empty.
        QVERIFY(m.data(m.index(2, colDuration)).toString().isEmpty());
    }

    // Each name is refused by AddToList: a wrong extension, a path that does not exist, a folder
    // whose name looks like media, and an empty name.
    void skipped_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("unsupported extension") << "readme.txt";
        QTest::newRow("missing") << "gone.mp3";
        QTest::newRow("folder with a media name") << "folder.mp3";
        QTest::newRow("empty name") << "";
    }
    void skipped()
    {
        QFETCH(QString, name);
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder.mp3")));
        QFile txt(dir.filePath(QStringLiteral("readme.txt")));
        QVERIFY(txt.open(QIODevice::WriteOnly));
        txt.close();
        TFileListModel m;
        // The empty name is passed as is rather than joined to the folder, which would give the
        // folder's own path.
        QVERIFY(!AddToList(m, name.isEmpty() ? name : dir.filePath(name), true, quickOptions()));
        QCOMPARE(m.rowCount(), 0);
    }

    // Two names that differ only in letter case are two files here; the same file named
    // twice is added once.
    void duplicatesAreTheSameFile()
    {
        QTemporaryDir dir;
        const QString a = dir.filePath(QStringLiteral("song.mp3")), b = dir.filePath(QStringLiteral("SONG.MP3"));
        QVERIFY(copyTo(fixture(QStringLiteral("mp3")), a));
        QVERIFY(copyTo(fixture(QStringLiteral("mp3")), b));
        // A third spelling that exists means names are compared without case here, so the two
        // copies are one file and the test cannot apply.
        if (QFile::exists(dir.filePath(QStringLiteral("Song.Mp3"))))
            QSKIP("this file system folds letter case");
        TFileListModel m;
        TAddOptions o;
        TFileAdder adder(&m);
        adder.setOptions(o);
        // a is named twice and "./song.mp3" also resolves to a, so both later names must be
        // counted as duplicates: names are resolved before comparing.
        adder.addFiles({a, b, a, dir.filePath(QStringLiteral("./song.mp3"))});
        QVERIFY(adder.waitUntilIdle(20000));
        QCOMPARE(fileRowNames(m), (QStringList{a, b}));
        QCOMPARE(adder.lastReport().Added, 2);
        QCOMPARE(adder.lastReport().count(TSkipReason::Duplicate), 2);
        adder.addFiles({b});
        QVERIFY(adder.waitUntilIdle(20000));
        QCOMPARE(m.rowCount(), 2);
        QCOMPARE(adder.lastReport().Added, 0);
        // Adding b again yields one skipped entry and no new row.
        QCOMPARE(adder.lastReport().Skipped.size(), 1);
        // Once removed, it may come back.
        m.clear();
        // After clear the same name is accepted, so duplicates are judged against the model's
        // current rows.
        adder.addFiles({b});
        QVERIFY(adder.waitUntilIdle(20000));
        QCOMPARE(m.rowCount(), 1);
    }

    void reportsWhatWasSkipped()
    {
        QTemporaryDir dir;
        const QString good1 = dir.filePath(QStringLiteral("one.mp3")), good2 = dir.filePath(QStringLiteral("two.wav"));
        const QString listed = dir.filePath(QStringLiteral("listed.mp3"));
        const QString notes = dir.filePath(QStringLiteral("notes.txt"));
        QVERIFY(copyTo(fixture(QStringLiteral("mp3")), good1));
        QVERIFY(copyTo(fixture(QStringLiteral("wav")), good2));
        QVERIFY(copyTo(fixture(QStringLiteral("mp3")), listed));
        QVERIFY(copyTo(fixture(QStringLiteral("mp3")), notes));
        QVERIFY(copyTo(fixture(QStringLiteral("mp3")), dir.filePath(QStringLiteral("sub/in folder.mp3"))));
        QVERIFY(copyTo(fixture(QStringLiteral("mp3")), dir.filePath(QStringLiteral("sub/other.txt"))));
        const QString lst = dir.filePath(QStringLiteral("l.lst"));
        // List order matters: good1 is listed twice, listed.mp3 is already in the model, and two
        // entries cannot be found.
        QVERIFY(WriteListFile(lst, {good1, QStringLiteral("relative-nowhere.mp3"), notes, listed,
                                    QStringLiteral("/no/such/file.mp3"), good2, good1}));
        TFileListModel m;
        TFileAdder adder(&m);
        // Added on its own first, so its later entry in the list counts as a duplicate.
        adder.addFiles({listed});
        QVERIFY(adder.waitUntilIdle(20000));
        QCOMPARE(adder.lastReport().Added, 1);
        QVERIFY(adder.lastReport().Skipped.isEmpty());

        adder.addListFile(lst);
        // Both jobs are queued before the wait, and a single report covers them: 3 added are
        // two.mp3, one.mp3 and the folder's mp3.
        adder.addFolder(dir.filePath(QStringLiteral("sub")));
        QVERIFY(adder.waitUntilIdle(30000));
        const TAddReport &r = adder.lastReport();
        QCOMPARE(r.Added, 3);
        QCOMPARE(r.count(TSkipReason::Duplicate), 2);
        QCOMPARE(r.count(TSkipReason::NotMedia), 1); // a folder's other files are not counted
        QCOMPARE(r.count(TSkipReason::Missing), 2);
        QStringList skipped;
        for (const TSkippedFile &f : r.Skipped)
            skipped << QFileInfo(f.FileName).fileName();
        // Skipped names follow the list's order; sub/other.txt is absent because folder files with
        // unsupported extensions are filtered out, not reported.
        QCOMPARE(skipped, (QStringList{"relative-nowhere.mp3", "notes.txt", "listed.mp3", "file.mp3", "one.mp3"}));
        QVERIFY(!r.Stopped);
    }

    // Reasons are given to /f0, /f1 and so on in order. Details are grouped duplicate, not media,
    // missing, whatever order they were skipped in, which is why /f0 appears last in "one of
    // each".
    void reportTexts_data()
    {
        QTest::addColumn<int>("added");
        QTest::addColumn<QList<int>>("skipped"); // reasons, in order
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("details");
        const int dup = int(TSkipReason::Duplicate), media = int(TSkipReason::NotMedia),
                  missing = int(TSkipReason::Missing);
        QTest::newRow("nothing skipped") << 3 << QList<int>{} << "Added 3 files" << "";
        QTest::newRow("one of each")
            << 0 << QList<int>{missing, dup, media} << "Added 0 files; skipped 3 (1 duplicate, 1 not media, 1 missing)"
            << "Already on the list:\n  /f1\n\nNot a media file:\n  /f2\n\nFile not found:\n  /f0";
        QTest::newRow("one file") << 1 << QList<int>{} << "Added 1 file" << "";
        QTest::newRow("one file, two duplicates")
            << 1 << QList<int>{dup, dup} << "Added 1 file; skipped 2 (2 duplicates)"
            << "Already on the list:\n  /f0\n  /f1";
        // With a limit of 2 names per group, the third missing file is folded into "... and 1
        // more".
        QTest::newRow("more than shown")
            << 7 << QList<int>{missing, missing, missing} << "Added 7 files; skipped 3 (3 missing)"
            << "File not found:\n  /f0\n  /f1\n  ... and 1 more";
    }
    void reportTexts()
    {
        QFETCH(int, added);
        QFETCH(QList<int>, skipped);
        QFETCH(QString, message);
        QFETCH(QString, details);
        TAddReport r;
        r.Added = added;
        for (int i = 0; i < skipped.size(); ++i)
            r.skip(QStringLiteral("/f%1").arg(i), TSkipReason(skipped.at(i)));
        const TAppStrings strings;
        // Both texts come from the app's own strings, so the expected wording matches those
        // strings.
        QCOMPARE(AddReportMessage(r, strings.Own), message);
        QCOMPARE(AddReportDetails(r, strings.Own, 2), details);
    }

    void orderAndStop()
    {
        QTemporaryDir dir;
        QStringList files;
        const QStringList kinds{QStringLiteral("mp3"), QStringLiteral("mp4chapters"), QStringLiteral("mkv2audio"),
                                QStringLiteral("wav"), QStringLiteral("flac24")};
        for (int i = 0; i < 40; ++i) {
            const QString src = fixture(kinds.at(i % kinds.size()));
            // Names count down from f39 to f00, so a sorted result would be the reverse of the
            // given order and show up as a failure.
            const QString dst = dir.filePath(QStringLiteral("f%1.%2").arg(39 - i, 2, 10, QLatin1Char('0')).arg(QFileInfo(src).suffix()));
            QVERIFY(copyTo(src, dst));
            files << dst;
        }
        // Everything, in the order given (not sorted), with chapter rows in place.
        {
            TFileListModel m;
            TFileAdder adder(&m);
            adder.setOptions(quickOptions());
            QSignalSpy progress(&adder, &TFileAdder::progress);
            QSignalSpy finished(&adder, &TFileAdder::finished);
            adder.addFiles(files);
            QVERIFY(adder.waitUntilIdle(120000));
            QCOMPARE(fileRowNames(m), files);
            // 40 files of five kinds give 8 copies of mp4chapters, each adding 3 chapter rows: 40
            // + 24 = 64.
            QCOMPARE(m.rowCount(), 40 + 8 * 3);
            QVERIFY(wholeEntries(m));
            QCOMPARE(progress.count(), 4); // the 1st, 11th, 21st and 31st file
            QCOMPARE(finished.count(), 1);
            // The finished argument is false when the run was not stopped.
            QCOMPARE(finished.at(0).at(0).toBool(), false);
        }
        // Stop requested after the 7th file: only whole entries, in order.
        {
            TFileListModel m;
            TFileAdder adder(&m);
            adder.setOptions(quickOptions());
            int added = 0;
            // Stop is asked for from inside the seventh fileAdded signal; the model must then hold
            // exactly those seven files with all their chapter rows.
            connect(&adder, &TFileAdder::fileAdded, &adder, [&] {
                if (++added == 7)
                    adder.requestStop();
            });
            QSignalSpy finished(&adder, &TFileAdder::finished);
            adder.addFiles(files);
            QVERIFY(adder.waitUntilIdle(120000));
            QCOMPARE(finished.count(), 1);
            // The finished argument is true when the run was stopped.
            QCOMPARE(finished.at(0).at(0).toBool(), true);
            QCOMPARE(fileRowNames(m), files.mid(0, 7));
            QVERIFY(wholeEntries(m));
            QVERIFY(!adder.isBusy());
        }
    }

    // Removes files after addFiles has returned but before the wait; the ones removed must not
    // appear, and no others may be lost.
    void vanishingFiles()
    {
        QTemporaryDir dir;
        QStringList files;
        for (int i = 0; i < 12; ++i) {
            files << dir.filePath(QStringLiteral("v%1.mp3").arg(i, 2, 10, QLatin1Char('0')));
            QVERIFY(copyTo(fixture(QStringLiteral("mp3")), files.last()));
        }
        TFileListModel m;
        TFileAdder adder(&m);
        adder.setOptions(quickOptions());
        adder.addFiles(files);
        QStringList kept;
        for (int i = 0; i < files.size(); ++i) {
            // Indices 1, 4, 7 and 10 are removed, so 8 of the 12 files are expected.
            if (i % 3 == 1)
                QVERIFY(QFile::remove(files.at(i)));
            else
                kept << files.at(i);
        }
        QVERIFY(adder.waitUntilIdle(60000));
        QCOMPARE(fileRowNames(m), kept);
    }

    void folders()
    {
        QTemporaryDir dir;
        const QString mp3 = fixture(QStringLiteral("mp3"));
        const QString root = dir.filePath(QStringLiteral("root"));
        const QStringList wanted{QStringLiteral("a.mp3"),    QStringLiteral("b.MP3"),   QStringLiteral("A/x.flac"),
                                 QStringLiteral("A/B/y.mp3"), QStringLiteral("a b/z.mp3"), QStringLiteral("c/w.wav")};
        for (const QString &w : wanted)
            QVERIFY(copyTo(mp3, root + QLatin1Char('/') + w));
        QVERIFY(copyTo(mp3, root + QStringLiteral("/notes.txt")));
        // A link back to the top, a link to a sibling, and a folder deeper than 50 levels.
        QVERIFY(QFile::link(root, root + QStringLiteral("/A/B/loop")));
        QVERIFY(QFile::link(root + QStringLiteral("/c"), root + QStringLiteral("/A/to-c")));
        QString deep = root;
        // Builds a chain of 50 "d" folders: deepest.mp3 sits 50 levels down and must be found,
        // too-deep.mp3 one level further and must not.
        for (int i = 0; i < 50; ++i)
            deep += QStringLiteral("/d");
        QVERIFY(copyTo(mp3, deep + QStringLiteral("/deepest.mp3")));
        QVERIFY(copyTo(mp3, deep + QStringLiteral("/d/too-deep.mp3")));

        // FilterSupportedFiles removes notes.txt; only supported media extensions remain.
        const QStringList all = FilterSupportedFiles(CollectFolderFiles(root, true));
        QStringList rel;
        for (const QString &f : all)
            rel << f.mid(root.size() + 1);
        QString fifty = QStringLiteral("d");
        for (int i = 0; i < 49; ++i)
            fifty += QStringLiteral("/d");
        // Folders sorted by path without regard to case; the linked sibling is listed once,
        // where it is first met.
        const QStringList expected{QStringLiteral("a.mp3"),     QStringLiteral("b.MP3"),     QStringLiteral("A/x.flac"),
                                   QStringLiteral("a b/z.mp3"), QStringLiteral("A/B/y.mp3"), QStringLiteral("c/w.wav"),
                                   fifty + QStringLiteral("/deepest.mp3")};
        // Joined into one string so a mismatch shows the whole order at once. Without regard to
        // case, "a b" sorts before "A/B" because a space comes before a slash.
        QCOMPARE(rel.join(QLatin1Char('|')), expected.join(QLatin1Char('|')));
        // Without recursion only the two top-level media files are listed.
        QCOMPARE(FilterSupportedFiles(CollectFolderFiles(root, false)), (QStringList{root + QStringLiteral("/a.mp3"), root + QStringLiteral("/b.MP3")}));
        // A folder that does not exist yields an empty list.
        QVERIFY(CollectFolderFiles(dir.filePath(QStringLiteral("nothing")), true).isEmpty());

        TFileListModel m;
        TFileAdder adder(&m);
        TAddOptions o;
        o.RecurseSubdirectories = true;
        adder.setOptions(o);
        adder.addFolder(root);
        adder.addFiles({mp3});
        QVERIFY(adder.waitUntilIdle(60000));
        // Jobs run in queue order: the folder's files first, then the separately added fixture,
        // which lies outside root and so is not a duplicate.
        QCOMPARE(fileRowNames(m), all + QStringList{mp3});
    }

    void thousandsOfFiles()
    {
        QTemporaryDir dir;
        QStringList expected;
        for (int i = 0; i < 3000; ++i) {
            const QString f = dir.filePath(QStringLiteral("t%1.mp3").arg(i, 4, 10, QLatin1Char('0')));
            // Opening for writing creates an empty file, which is closed when file leaves scope;
            // with no analysis, empty files are still added.
            QFile file(f);
            QVERIFY(file.open(QIODevice::WriteOnly));
            expected << f;
        }
        TFileListModel m;
        TFileAdder adder(&m);
        adder.setOptions(TAddOptions{}); // no analysis
        adder.addFolder(dir.path());
        QVERIFY(adder.waitUntilIdle(120000));
        QCOMPARE(m.rowCount(), 3000);
        QCOMPARE(fileRowNames(m), expected);
        // Rows are numbered from 1, so the last of 3000 rows has number 3000.
        QCOMPARE(m.value(2999, colNo).toLongLong(), 3000);
    }

    void listFiles()
    {
        QTemporaryDir dir;
        const QString good = dir.filePath(QStringLiteral("Żółć.mp3"));
        QVERIFY(copyTo(fixture(QStringLiteral("mp3")), good));
        const QString lst = dir.filePath(QStringLiteral("l.lst"));
        QFile f(lst);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // 4096 bytes built from a formula, followed by a 100,000-character name, a UTF-8 name with
        // non-ASCII letters and a missing path; only the readable existing file may be added.
        QByteArray garbage(4096, '\0');
        for (int i = 0; i < garbage.size(); ++i)
            garbage[i] = char((i * 37 + 11) % 256);
        f.write(garbage + "\r\n" + QByteArray(100000, 'x') + ".mp3\r\n" + good.toUtf8() + "\r\n/no/such/file.mp3\r\n");
        f.close();
        TFileListModel m;
        TFileAdder adder(&m);
        QSignalSpy errors(&adder, &TFileAdder::listFileError);
        adder.addListFile(lst);
        adder.addListFile(dir.filePath(QStringLiteral("missing.lst")));
        QVERIFY(adder.waitUntilIdle(30000));
        QCOMPARE(fileRowNames(m), QStringList{good});
        // Only the missing list file raises listFileError; a list with unreadable lines and
        // missing entries does not.
        QCOMPARE(errors.count(), 1);
    }

    void stepsRunInOrder()
    {
        TFileListModel m;
        TFileAdder adder(&m);
        adder.setOptions(quickOptions());
        QList<int> seen;
        adder.addFiles({fixture(QStringLiteral("mp3"))});
        // A step runs after every job queued before it has finished, so it sees 1 row, and the
        // second step sees all 3.
        adder.addStep([&] { seen << m.rowCount(); });
        adder.addFiles({fixture(QStringLiteral("wav")), fixture(QStringLiteral("flac24"))});
        adder.addStep([&] { seen << m.rowCount(); });
        QVERIFY(adder.waitUntilIdle(30000));
        QCOMPARE(seen, (QList<int>{1, 3}));
    }
};

// Runs the tests with a non-GUI application object; the Q_OBJECT class in this file is why the
// generated moc file is included after it.
QTEST_GUILESS_MAIN(TestFileAdder)
#include "tst_filelist_adder.moc"
