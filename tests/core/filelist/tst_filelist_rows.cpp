/*
 * Checks the row helpers that work on a TFileListModel. AppendFileRows turns an analysed file into
 * a file row plus, when the file has two or more chapters, one chapter row per chapter. Other
 * helpers covered are chapter size estimates, path lookups and FileListKey-based duplicate checks,
 * sorts that keep chapter rows under their file, TakeRows/RestoreRows, the check commands, grid
 * counts and footer totals, and the text and colour helpers for audio, video and rows. The local
 * analysed() builds a TAnalysedFile with chapters laid end to end, and addPlain appends one
 * checked file row the way the adder does.
 */
#include "core/filelist/FileListModel.h"
#include "core/filelist/FileListRows.h"

#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

using TBounds = QList<QPair<int, int>>; // start and end of each chapter, ms

namespace {

// Chapters start at 0 and follow one another. For example, {40000, 40000, 40000} gives starts of
// 0, 40000 and 80000. The titles come out as "Part 1", "Part 2" and so on, because ChapterCount is
// increased before arg() reads it.
TAnalysedFile analysed(const QString &path, double durationMs, qint64 size, const QList<int> &chapterMs,
                       bool menu = true)
{
    TAnalysedFile f;
    f.FileName = path;
    f.Size = size;
    f.Analysed = true;
    // The info is cleared first, so fields not set here start from their cleared values.
    ClearFileInfo(f.Info);
    f.Info.Duration = durationMs;
    f.Info.MenuExists = menu;
    int start = 0;
    for (int ms : chapterMs) {
        TMediaChapter &c = ElementToFill(f.Info.Chapters, f.Info.ChapterCount++);
        c.Exists = true;
        c.Title = QStringLiteral("Part %1").arg(f.Info.ChapterCount);
        c.StartTimeMs = start;
        c.EndTimeMs = start + ms;
        c.DurationMs = ms;
        start += ms;
    }
    return f;
}

// A plain checked file row, as the adder makes it.
int addPlain(TFileListModel &m, const QString &path, qint64 durationMs = 0, bool checked = true)
{
    // Passing no chapters gives a single row, and -1 for both icons.
    TAnalysedFile f = analysed(path, double(durationMs), 100, {});
    const int r = AppendFileRows(m, f, checked, -1, -1, TRowTexts());
    return r;
}

} // namespace

class TestFileListRows : public QObject
{
    Q_OBJECT
private slots:
    void chapterSplitting_data()
    {
        QTest::addColumn<QList<int>>("chapters");
        QTest::addColumn<bool>("analysedFile");
        QTest::addColumn<int>("rows");
        // Three chapters give the file row plus three chapter rows. A single chapter does not
        // split the file, and an unanalysed file ignores its chapters.
        QTest::newRow("three chapters") << QList<int>{40000, 40000, 40000} << true << 4;
        QTest::newRow("one chapter stays a file") << QList<int>{120000} << true << 1;
        QTest::newRow("no analysis, no chapters") << QList<int>{40000, 40000, 40000} << false << 1;
    }
    void chapterSplitting()
    {
        QFETCH(QList<int>, chapters);
        QFETCH(bool, analysedFile);
        QFETCH(int, rows);
        TFileListModel m;
        addPlain(m, QStringLiteral("/music/before.mp3"));
        TAnalysedFile f = analysed(QStringLiteral("/video/movie.mkv"), 120000, 12000000, chapters);
        f.Analysed = analysedFile;
        TRowTexts texts;
        texts.Ready = QStringLiteral("Bereit");
        // The file row is index 1 because one row already exists. Icon 3 goes to the file row and
        // icon 7 to each chapter row.
        const int fileRow = AppendFileRows(m, f, true, 3, 7, texts);
        QCOMPARE(fileRow, 1);
        QCOMPARE(m.rowCount(), 1 + rows);
        const bool split = rows > 1;
        // A split file row is unchecked and its chapter rows are checked instead. colMenu is 1
        // only when the file was split, even though the analysed file reports a menu in every
        // case.
        QCOMPARE(m.isChecked(fileRow), !split);
        QCOMPARE(m.value(fileRow, colMenu).toLongLong() == 1, split);
        // colNo is the 1-based row position, so the second row holds 2.
        QCOMPARE(m.value(fileRow, colNo).toLongLong(), 2);
        QCOMPARE(m.value(fileRow, colIcon).toInt(), 3);
        QCOMPARE(m.value(fileRow, colStatus).toString(), QStringLiteral("Bereit"));
        QCOMPARE(m.data(m.index(fileRow, colDuration)).toString(),
                 analysedFile ? QStringLiteral("00:02:00") : QString());
        QCOMPARE(m.data(m.index(fileRow, colFileName), TFileListModel::BoldRole).toBool(), true);
        if (split)
            QCOMPARE(m.value(fileRow, colChapterCount).toLongLong(), qint64(chapters.size()));
        for (int i = 1; i < rows; ++i) {
            const int r = fileRow + i;
            QVERIFY(IsChapterRow(m, r));
            QVERIFY(m.isChecked(r));
            // Chapter rows continue the 1-based numbering and carry their chapter number from 1.
            QCOMPARE(m.value(r, colNo).toLongLong(), r + 1);
            QCOMPARE(m.value(r, colChapterNo).toLongLong(), i);
            // The stored names are indented by eight blanks, yet GetNgFullFileName returns the
            // path without them.
            QCOMPARE(m.value(r, colFileName).toString(), QStringLiteral("        movie.mkv"));
            QCOMPARE(m.value(r, colFullFileName).toString(), QStringLiteral("        /video/movie.mkv"));
            QCOMPARE(m.value(r, colDirectory).toString(), QStringLiteral("/video"));
            QCOMPARE(m.value(r, colChapterTitle).toString(), QStringLiteral("Part %1").arg(i));
            // Each chapter starts where the previous one ends: (i - 1) × 40000 ms.
            QCOMPARE(m.value(r, colChapterStart).toLongLong(), qint64(40000) * (i - 1));
            QCOMPARE(m.value(r, colIcon).toInt(), 7);
            QCOMPARE(m.data(m.index(r, colFileName), TFileListModel::BoldRole).toBool(), false);
            QCOMPARE(GetNgFullFileName(m, r), QStringLiteral("/video/movie.mkv"));
            // The size is estimated from the duration share: 12000000 × 40000 / 120000 = 4000000.
            QCOMPARE(m.value(r, colSize).toLongLong(), 4000000);
        }
        QVERIFY(!IsChapterRow(m, fileRow));
        // A row index equal to the row count is not a chapter row.
        QVERIFY(!IsChapterRow(m, m.rowCount()));
    }

    void everyChapterGetsARow_data()
    {
        QTest::addColumn<TBounds>("bounds");
        QTest::addColumn<QList<int>>("refused");              // chapter numbers kept from converting
        TBounds many;
        // These are 300 chapters of 400 ms each, checking that every chapter gets its own row even
        // at this count.
        for (int i = 0; i < 300; ++i)
            many.append({i * 400, (i + 1) * 400});
        QTest::newRow("300 chapters") << many << QList<int>{};
        // A chapter with zero length, one that ends before it starts, and a zero-length chapter at
        // 0 are each refused, but they still get a row.
        QTest::newRow("zero length") << TBounds{{0, 1000}, {1000, 1000}, {1000, 2000}} << QList<int>{2};
        QTest::newRow("ends before it starts")
            << TBounds{{0, 1000}, {1000, 2000}, {2000, 1500}} << QList<int>{3};
        QTest::newRow("at zero") << TBounds{{0, 0}, {0, 2000}} << QList<int>{1};
    }
    void everyChapterGetsARow()
    {
        QFETCH(TBounds, bounds);
        QFETCH(QList<int>, refused);
        TAnalysedFile f = analysed(QStringLiteral("/book/long.m4b"), 200000.0, 1000000, {});
        for (const auto &[start, end] : std::as_const(bounds)) {
            TMediaChapter &c = ElementToFill(f.Info.Chapters, f.Info.ChapterCount++);
            c.Exists = true;
            c.StartTimeMs = start;
            c.EndTimeMs = end;
            c.DurationMs = end - start;
        }
        TFileListModel m;
        TRowTexts texts;
        // The %s in the template is replaced by the chapter number, so chapter 2 reads "Kapitel 2
        // ist leer".
        texts.ChapterNoLength = QStringLiteral("Kapitel %s ist leer");
        // The model is empty, so the file row is row 0.
        QCOMPARE(AppendFileRows(m, f, true, -1, -1, texts), 0);
        QCOMPARE(m.rowCount(), 1 + int(bounds.size()));
        QCOMPARE(m.value(0, colChapterCount).toLongLong(), qint64(bounds.size()));
        for (int no = 1; no <= int(bounds.size()); ++no) {
            QCOMPARE(m.value(no, colChapterNo).toLongLong(), qint64(no));
            QCOMPARE(m.value(no, colChapterStart).toLongLong(), qint64(bounds.at(no - 1).first));
            const QString error = refused.contains(no) ? QStringLiteral("Kapitel %1 ist leer").arg(no) : QString();
            QCOMPARE(m.value(no, colErrorText).toString(), error);
            // A refused chapter shows its error text in the status column, and every other chapter
            // shows the Ready text.
            QCOMPARE(m.value(no, colStatus).toString(), error.isEmpty() ? texts.Ready : error);
        }
    }

    void chapterSizeEstimate_data()
    {
        QTest::addColumn<double>("fileMs");
        QTest::addColumn<int>("chapterMs");
        QTest::addColumn<qint64>("size");
        QTest::addColumn<qint64>("estimate");
        QTest::addColumn<QString>("shown");
        // The estimate is size × chapter ms / file ms, rounded. For example, 10 × 1000 / 3000 =
        // 3.33 gives 3, and 10 × 2000 / 3000 = 6.67 gives 7.
        QTest::newRow("half") << 120000.0 << 60000 << qint64(10000000) << qint64(5000000) << "4.77 MB";
        QTest::newRow("rounded") << 3000.0 << 1000 << qint64(10) << qint64(3) << " 3 bytes";
        QTest::newRow("rounded up") << 3000.0 << 2000 << qint64(10) << qint64(7) << " 7 bytes";
        // The estimate is -1 when the chapter is at least as long as the file, when either
        // duration is missing, or when the size is 0. A -1 estimate shows as an empty cell.
        QTest::newRow("chapter as long as file") << 60000.0 << 60000 << qint64(1000) << qint64(-1) << "";
        QTest::newRow("no file duration") << 0.0 << 1000 << qint64(1000) << qint64(-1) << "";
        QTest::newRow("no chapter duration") << 60000.0 << -1 << qint64(1000) << qint64(-1) << "";
        QTest::newRow("empty file") << 60000.0 << 1000 << qint64(0) << qint64(-1) << "";
    }
    void chapterSizeEstimate()
    {
        QFETCH(double, fileMs);
        QFETCH(int, chapterMs);
        QFETCH(qint64, size);
        QFETCH(qint64, estimate);
        QFETCH(QString, shown);
        QCOMPARE(ChapterSizeEstimate(fileMs, chapterMs, size), estimate);
        // The same through a chapter row of a two-chapter file.
        TFileListModel m;
        // A second chapter of 1 ms makes two chapters, so the file splits and row 1 is the chapter
        // under test.
        TAnalysedFile f = analysed(QStringLiteral("/v/a.mkv"), fileMs, size, {chapterMs, 1});
        AppendFileRows(m, f, true, -1, -1, TRowTexts());
        QCOMPARE(m.rowCount(), 3);
        QCOMPARE(m.data(m.index(1, colSize)).toString(), shown);
    }

    void fullFileName_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("name");
        QTest::newRow("plain") << "/home/u/a.mp3" << "/home/u" << "a.mp3";
        // The directory has no trailing slash, except for the root, which stays "/".
        QTest::newRow("root") << "/a.mp3" << "/" << "a.mp3";
        QTest::newRow("leading blank kept") << "/m/ lead.mp3" << "/m" << " lead.mp3";
        QTest::newRow("trailing blank kept") << "/m/trail .mp3 " << "/m" << "trail .mp3 ";
        QTest::newRow("non-ASCII") << "/m/Żółć ünï.flac" << "/m" << "Żółć ünï.flac";
    }
    void fullFileName()
    {
        QFETCH(QString, path);
        QFETCH(QString, folder);
        QFETCH(QString, name);
        TFileListModel m;
        addPlain(m, path);
        QCOMPARE(GetNgDirectory(m, 0), folder);
        QCOMPARE(GetNgShortFileName(m, 0), name);
        QCOMPARE(GetNgFullFileName(m, 0), path);
        QVERIFY(IsFileOnList(m, path));
        // Letter case tells files apart here.
        QVERIFY(!IsFileOnList(m, path.toUpper()));
        QVERIFY(GetNgFullFileName(m, 1).isEmpty());
        // Rows outside the model give empty strings rather than failing.
        QVERIFY(GetNgFullFileName(m, -1).isEmpty());
        QVERIFY(GetNgDirectory(m, 5).isEmpty());
    }

    void duplicates()
    {
        TFileListModel m;
        // Three chapters give the file row plus three chapter rows, all with the same path.
        AppendFileRows(m, analysed(QStringLiteral("/v/Movie.mkv"), 3000, 30, {1000, 1000, 1000}), true, -1, -1,
                       TRowTexts());
        QCOMPARE(m.rowCount(), 4);
        QVERIFY(IsFileOnList(m, QStringLiteral("/v/Movie.mkv")));
        // These paths are matched once ".", ".." and doubled slashes are cleaned up. Case is not
        // folded, and a longer or shorter name does not match.
        QVERIFY(IsFileOnList(m, QStringLiteral("/v/./Movie.mkv")));
        QVERIFY(IsFileOnList(m, QStringLiteral("/v//x/../Movie.mkv")));
        QVERIFY(!IsFileOnList(m, QStringLiteral("/V/MOVIE.MKV")));
        QVERIFY(!IsFileOnList(m, QStringLiteral("/v/movie.mkv")));
        QVERIFY(!IsFileOnList(m, QStringLiteral("/v/movie.mk")));
        QVERIFY(!IsFileOnList(m, QStringLiteral("/v/Movie.mkv/x")));
        // All four rows share a single key.
        QCOMPARE(FileListKeys(m).size(), 1);
        // Only the chapter rows left: the file is still on the list.
        m.removeRows(0, 1);
        // The chapter rows still carry the path, so the file is still found after its file row is
        // removed.
        QVERIFY(IsFileOnList(m, QStringLiteral("/v/Movie.mkv")));
    }

    // Names of real files: the same file however it is reached, two files when only
    // the letter case differs.
    void sameFileOnDisk_data()
    {
        QTest::addColumn<QString>("listed");
        QTest::addColumn<QString>("asked");
        QTest::addColumn<bool>("same");
        // Case still tells real files apart, while a symbolic link, a hard link or a linked folder
        // leads to the same file. So the key follows the file on disk, not its spelling.
        QTest::newRow("case differs") << "Song.mp3" << "song.mp3" << false;
        QTest::newRow("case differs, other way") << "song.mp3" << "Song.mp3" << false;
        QTest::newRow("same name") << "Song.mp3" << "Song.mp3" << true;
        QTest::newRow("dot in path") << "Song.mp3" << "./Song.mp3" << true;
        QTest::newRow("through a link") << "Song.mp3" << "link.mp3" << true;
        QTest::newRow("hard link") << "song.mp3" << "hard.mp3" << true;
        QTest::newRow("linked folder") << "Song.mp3" << "linked/Song.mp3" << true;
    }
    void sameFileOnDisk()
    {
        QFETCH(QString, listed);
        QFETCH(QString, asked);
        QFETCH(bool, same);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        for (const char *name : {"Song.mp3", "song.mp3"}) {
            QFile f(dir.filePath(QString::fromLatin1(name)));
            QVERIFY(f.open(QIODevice::WriteOnly));
            // Each file gets its own name as its content, eight bytes long.
            f.write(name); // two files, not one seen twice
        }
        if (QFileInfo(dir.filePath("Song.mp3")).size() != 8 || QFileInfo(dir.filePath("song.mp3")).size() != 8)
            QSKIP("this file system folds letter case");
        // link.mp3 is a symbolic link to Song.mp3, and linked is a symbolic link to the folder
        // itself.
        QVERIFY(QFile::link(dir.filePath("Song.mp3"), dir.filePath("link.mp3")));
        QVERIFY(QFile::link(dir.path(), dir.filePath("linked")));
        // This is a POSIX hard link from hard.mp3 to the lowercase song.mp3, which is why the
        // hard-link row lists song.mp3.
        QVERIFY(::link(QFile::encodeName(dir.filePath("song.mp3")).constData(),
                       QFile::encodeName(dir.filePath("hard.mp3")).constData())
                == 0);
        TFileListModel m;
        addPlain(m, dir.filePath(listed));
        QCOMPARE(IsFileOnList(m, dir.path() + QLatin1Char('/') + asked), same);
        // FileListKey equality must agree with IsFileOnList.
        QCOMPARE(FileListKey(dir.path() + QLatin1Char('/') + asked) == FileListKey(dir.filePath(listed)), same);
    }

    void sortKeepsChaptersWithTheirFile_data()
    {
        QTest::addColumn<int>("col");
        QTest::addColumn<int>("order");
        QTest::addColumn<QStringList>("files");
        QTest::newRow("name ascending") << int(colFileName) << int(Qt::AscendingOrder)
                                        << QStringList{"/m/a.mkv", "/m/b.mp3", "/m/c.mkv", "/m/d.mp3"};
        QTest::newRow("name descending") << int(colFileName) << int(Qt::DescendingOrder)
                                         << QStringList{"/m/d.mp3", "/m/c.mkv", "/m/b.mp3", "/m/a.mkv"};
        // The file rows' sizes decide; the chapter rows' smaller sizes would scatter them.
        QTest::newRow("size ascending") << int(colSize) << int(Qt::AscendingOrder)
                                        << QStringList{"/m/b.mp3", "/m/d.mp3", "/m/a.mkv", "/m/c.mkv"};
        // Only file rows' values decide the order. c.mkv and a.mkv have empty titles and tie, so
        // they keep their original order, and the "Zz" on c's chapter row has no effect.
        QTest::newRow("chapter title") << int(colChapterTitle) << int(Qt::DescendingOrder)
                                       << QStringList{"/m/d.mp3", "/m/b.mp3", "/m/c.mkv", "/m/a.mkv"};
        // Split files are unchecked and unsplit ones checked, so in descending order d and b come
        // first, then c and a.
        QTest::newRow("check box") << int(colActive) << int(Qt::DescendingOrder)
                                   << QStringList{"/m/d.mp3", "/m/b.mp3", "/m/c.mkv", "/m/a.mkv"};
    }
    void sortKeepsChaptersWithTheirFile()
    {
        QFETCH(int, col);
        QFETCH(int, order);
        QFETCH(QStringList, files);
        TFileListModel m;
        // The file has 9000 bytes and three 1000 ms chapters, so it gets three chapter rows. In
        // the size sort it lands last, after 4000 for a.mkv.
        AppendFileRows(m, analysed("/m/c.mkv", 3000, 9000, {1000, 1000, 1000}), true, -1, -1, TRowTexts());
        addPlain(m, "/m/d.mp3");
        AppendFileRows(m, analysed("/m/a.mkv", 2000, 4000, {1000, 1000}), true, -1, -1, TRowTexts());
        addPlain(m, "/m/b.mp3");
        // Rows: 0 c.mkv, 1-3 its chapters, 4 d.mp3, 5 a.mkv, 6-7 its chapters, 8 b.mp3.
        m.setValue(3, colChapterTitle, QStringLiteral("Zz")); // a chapter row's title, highest of all
        m.setValue(4, colSize, qint64(50));
        m.setValue(8, colSize, qint64(40));
        m.setValue(4, colChapterTitle, QStringLiteral("Mm"));
        m.setValue(8, colChapterTitle, QStringLiteral("Ll"));
        m.sort(col, Qt::SortOrder(order));

        QStringList fileOrder;
        int expectedChapter = 0;
        QString chapterOf;
        for (int r = 0; r < m.rowCount(); ++r) {
            // Every chapter row must follow its own file row, with chapter numbers counting up
            // from 1 without gaps.
            if (IsChapterRow(m, r)) {
                QCOMPARE(GetNgFullFileName(m, r), chapterOf);
                QCOMPARE(m.value(r, colChapterNo).toLongLong(), ++expectedChapter);
                continue;
            }
            chapterOf = GetNgFullFileName(m, r);
            expectedChapter = 0;
            fileOrder << chapterOf;
        }
        QCOMPARE(fileOrder, files);
        QCOMPARE(m.rowCount(), 9);
    }

    void newRowsFollowTheSort()
    {
        TFileListModel m;
        addPlain(m, "/m/d.mp3");
        addPlain(m, "/m/a.mp3");
        // While a sort is active, new rows are inserted at their sorted place. c.mkv goes between
        // d and a along with its chapter rows, e.mp3 goes to row 0, and 0.mp3 goes last.
        m.sort(colFileName, Qt::DescendingOrder);
        AppendFileRows(m, analysed("/m/c.mkv", 2000, 4000, {1000, 1000}), true, -1, -1, TRowTexts());
        const int row = addPlain(m, "/m/e.mp3");
        QCOMPARE(row, 0);
        addPlain(m, "/m/0.mp3");
        // FileListPaths gives one entry per row, so c.mkv appears three times: once for the file
        // row and once for each chapter row.
        QCOMPARE(FileListPaths(m), (QStringList{"/m/e.mp3", "/m/d.mp3", "/m/c.mkv", "/m/c.mkv", "/m/c.mkv",
                                                 "/m/a.mp3", "/m/0.mp3"}));
        QVERIFY(IsChapterRow(m, 3) && IsChapterRow(m, 4));
        // Without a sort they go to the end.
        m.sort(-1);
        QCOMPARE(m.sortColumn(), -1);
        addPlain(m, "/m/f.mp3");
        QCOMPARE(FileListPaths(m).constLast(), QStringLiteral("/m/f.mp3"));
    }

    void takeAndRestore_data()
    {
        QTest::addColumn<QList<int>>("take");
        QTest::addColumn<bool>("renumber");
        QTest::addColumn<QStringList>("left");
        QTest::newRow("chapter rows of a file")
            << QList<int>{2, 3} << true << QStringList{"/m/1.mp3", "/m/v.mkv", "/m/4.mp3"};
        QTest::newRow("file row only")
            << QList<int>{1} << true << QStringList{"/m/1.mp3", "/m/v.mkv", "/m/v.mkv", "/m/4.mp3"};
        // The take list's order does not matter, and -1 and 9 are skipped. Rows 0, 2 and 4 go, so
        // 5 - 2 = 3 rows come back on restore.
        QTest::newRow("scattered, unsorted, out of range")
            << QList<int>{4, 0, 9, 2, -1} << true << QStringList{"/m/v.mkv", "/m/v.mkv"};
        QTest::newRow("everything, no renumbering") << QList<int>{0, 1, 2, 3, 4} << false << QStringList{};
    }
    void takeAndRestore()
    {
        QFETCH(QList<int>, take);
        QFETCH(bool, renumber);
        QFETCH(QStringList, left);
        TFileListModel m;
        addPlain(m, "/m/1.mp3", 1000, false);
        AppendFileRows(m, analysed("/m/v.mkv", 2000, 4000, {1000, 1000}), true, -1, -1, TRowTexts());
        addPlain(m, "/m/4.mp3", 1000, true);
        // The hand-set check must come back on restore, because the snapshot compares every cell.
        m.setValue(2, colActive, false); // a chapter row unchecked by hand
        QList<TFileListModel::Row> before;
        const auto snapshot = [&m] {
            QList<TFileListModel::Row> rows;
            for (int r = 0; r < m.rowCount(); ++r) {
                TFileListModel::Row cells;
                for (int c = 0; c < FileListColumnCount; ++c)
                    cells[size_t(c)] = m.value(r, c);
                rows << cells;
            }
            return rows;
        };
        before = snapshot();

        // With renumber set, the remaining rows are numbered again from 1 in colNo.
        const TRemovedRows removed = TakeRows(m, take, renumber);
        QCOMPARE(FileListPaths(m), left);
        if (renumber)
            for (int r = 0; r < m.rowCount(); ++r)
                QCOMPARE(m.value(r, colNo).toLongLong(), r + 1);
        // RestoreRows returns how many rows it put back, and every cell, colNo included, returns
        // to its earlier value.
        QCOMPARE(RestoreRows(m, removed), before.size() - left.size());
        QCOMPARE(snapshot(), before);
    }

    void restoreDoesNotDoubleAFileAddedAgain()
    {
        TFileListModel m;
        addPlain(m, "/m/1.mp3");
        addPlain(m, "/m/2.mp3");
        addPlain(m, "/m/3.mp3");
        const TRemovedRows removed = TakeRows(m, {0, 2}, true);
        // Because 3.mp3 is on the list again, the restore skips it and puts back only 1.mp3, at
        // its old place at the top.
        addPlain(m, "/m/3.mp3"); // added again meanwhile
        QCOMPARE(RestoreRows(m, removed), 1);
        QCOMPARE(FileListPaths(m), (QStringList{"/m/1.mp3", "/m/2.mp3", "/m/3.mp3"}));
        // Restoring an empty set does nothing and returns 0.
        QCOMPARE(RestoreRows(m, TRemovedRows()), 0);
    }

    void removeChecked_data()
    {
        QTest::addColumn<QList<bool>>("checked");
        QTest::addColumn<QStringList>("left");
        QTest::newRow("rows 2 and 4 of five")
            << QList<bool>{false, true, false, true, false} << QStringList{"1", "3", "5"};
        QTest::newRow("all") << QList<bool>{true, true, true} << QStringList{};
        QTest::newRow("none") << QList<bool>{false, false} << QStringList{"1", "2"};
        // The checked runs at the start and end are both removed, and the rows left are numbered
        // again from 1.
        QTest::newRow("runs at both ends")
            << QList<bool>{true, true, false, false, true, true} << QStringList{"3", "4"};
    }
    void removeChecked()
    {
        QFETCH(QList<bool>, checked);
        QFETCH(QStringList, left);
        TFileListModel m;
        for (int i = 0; i < checked.size(); ++i)
            addPlain(m, QStringLiteral("/m/%1.mp3").arg(i + 1), 1000, checked.at(i));
        RemoveCheckedRows(m);
        QCOMPARE(m.rowCount(), left.size());
        for (int r = 0; r < m.rowCount(); ++r) {
            QCOMPARE(QFileInfo(GetNgFullFileName(m, r)).completeBaseName(), left.at(r));
            QCOMPARE(m.value(r, colNo).toLongLong(), r + 1);
        }
    }

    void checkCommands()
    {
        TFileListModel m;
        for (int i = 0; i < 4; ++i)
            addPlain(m, QStringLiteral("/m/%1.mp3").arg(i), 1000, i % 2 == 0);
        // The checks start as true, false, true, false and are flipped to false, true, false,
        // true.
        InvertChecked(m);
        QCOMPARE(m.isChecked(0), false);
        QCOMPARE(m.isChecked(1), true);
        // Rows 9 and -1 are skipped, and checking row 0 brings the count to 3: rows 0, 1 and 3.
        SetRowsChecked(m, {0, 9, -1}, true);
        QCOMPARE(GetNgCheckedCount(m), 3);
        SetAllChecked(m, false);
        QCOMPARE(GetNgCheckedCount(m), 0);
        SetAllChecked(m, true);
        QCOMPARE(GetNgCheckedCount(m), 4);
    }

    void gridInfo()
    {
        TFileListModel m;
        for (int i = 0; i < 5; ++i)
            addPlain(m, QStringLiteral("/m/%1.mp3").arg(i), 1000, i < 2);
        // The repeated 2 counts once and the out-of-range 17 is skipped. That leaves rows 4, 1 and
        // 2 selected, of which only row 1 is checked.
        const TGridInfo gi = GetGridInfo(m, {4, 1, 2, 2, 17});
        QCOMPARE(gi.RowCount, 5);
        QCOMPARE(gi.CheckedCount, 2);
        QCOMPARE(gi.UncheckedCount, 3);
        QCOMPARE(gi.SelectedCount, 3);
        QCOMPARE(gi.SelectedCheckedCount, 1);
        QCOMPARE(gi.SelectedUncheckedCount, 2);
    }

    void footer()
    {
        TFileListModel m;
        m.CalcFooter();
        QVERIFY(m.footerText(colDuration).isEmpty());
        QVERIFY(m.footerText(colNo).isEmpty());
        // Each file from addPlain has a size of 100, so the two checked rows give 200 bytes and
        // 3000 ms.
        addPlain(m, QStringLiteral("/m/1.mp3"), 1000);
        addPlain(m, QStringLiteral("/m/2.mp3"), 2000);
        addPlain(m, QStringLiteral("/m/3.mp3"), 60000, false);
        m.setValue(0, colAudioBitrate, qint64(128));
        m.setValue(1, colAudioBitrate, qint64(0));
        m.setValue(2, colAudioBitrate, qint64(320));
        m.CalcFooter();
        QCOMPARE(m.footerText(colNo), QStringLiteral("3"));
        QCOMPARE(m.footerText(colActive), QStringLiteral("2"));
        QCOMPARE(m.footerText(colDuration), QStringLiteral("00:00:03"));
        QCOMPARE(m.footerText(colSize), QStringLiteral("200 bytes"));
        // The average leaves out the unchecked 320 and the zero, leaving only 128.
        QCOMPARE(m.footerText(colAudioBitrate), QStringLiteral("AVG  128.00"));
    }

    void audioCells_data()
    {
        QTest::addColumn<QString>("codec");
        QTest::addColumn<QString>("profile");
        QTest::addColumn<int>("bitrate");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<int>("channels");
        QTest::addColumn<QString>("shortCodec");
        QTest::addColumn<QString>("summary");
        // An MPEG audio codec with profile "Layer 3" is shortened to MP3, and the summary joins
        // codec, bitrate with mode, and channels using ", ".
        QTest::newRow("mp3 by profile") << "MPEG Audio - Version 1" << "Layer 3" << 1234 << "CBR" << 2 << "MP3"
                                        << "MP3, 1 234 kbit/s CBR, Channels: 2";
        QTest::newRow("layer 2 stays") << "MPEG Audio - Version 1" << "Layer 2" << 192 << "" << 2
                                       << "MPEG Audio - Version 1" << "MPEG Audio - Version 1, 192 kbit/s, Channels: 2";
        // A codec name containing "(MP3)" is also shortened to MP3.
        QTest::newRow("mp3 by name") << "MPEG-1 Audio (MP3)" << "" << 128 << "" << 1 << "MP3" << "MP3, 128 kbit/s, Channels: 1";
        // The WMA codec name is cut back to "WMA2". A zero bitrate is left out of the summary, and
        // so is its mode.
        QTest::newRow("wma") << "WMA2 (Windows Media Audio) " << "" << 0 << "VBR" << 2 << "WMA2" << "WMA2, Channels: 2";
        // An empty codec and zero channels are left out, so only the bitrate remains.
        QTest::newRow("no codec") << "" << "" << 96 << "" << 0 << "" << "96 kbit/s";
        QTest::newRow("nothing") << "" << "" << 0 << "" << 0 << "" << "";
    }
    void audioCells()
    {
        QFETCH(QString, codec);
        QFETCH(QString, profile);
        QFETCH(int, bitrate);
        QFETCH(QString, mode);
        QFETCH(int, channels);
        QFETCH(QString, shortCodec);
        QFETCH(QString, summary);
        TAudioStreamInfo a;
        a.Codec = codec;
        a.Profile = profile;
        a.Bitrate = bitrate;
        a.BitrateMode = mode;
        a.Channels = channels;
        a.SamplingRate = 44100;
        const TAudioCells c = AudioCells(a, QStringLiteral("Channels:"));
        QCOMPARE(c.Codec, shortCodec);
        QCOMPARE(c.Summary, summary);
        QCOMPARE(c.Sampling, 44100);
    }

    void videoSummary_data()
    {
        QTest::addColumn<int>("bitrate");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<QString>("summary");
        // The summary shows the codec, then the bitrate only when it is positive, then "width x
        // height" only when the height is non-zero. Numbers are grouped with blanks.
        QTest::newRow("full") << 4000 << 1920 << 1080 << "AVC, 4 000 kbit/s, 1 920 x 1 080";
        QTest::newRow("negative bitrate") << -5 << 640 << 480 << "AVC, 640 x 480";
        QTest::newRow("no height") << 800 << 640 << 0 << "AVC, 800 kbit/s";
    }
    void videoSummary()
    {
        QFETCH(int, bitrate);
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(QString, summary);
        TVideoStreamInfo v;
        v.Codec = QStringLiteral("AVC");
        v.Bitrate = bitrate;
        v.Width = width;
        v.Height = height;
        QCOMPARE(VideoSummary(v), summary);
    }

    void analysedCells()
    {
        // A duration of 2500.4 ms is stored as 2500. With no chapters, the chapter number is -1
        // and the file type is 0.
        TAnalysedFile f = analysed(QStringLiteral("/v/clip.mp4"), 2500.4, 5000, {}, false);
        f.Info.NumberOfVideoStreams = 1;
        TVideoStreamInfo &v = ElementToFill(f.Info.VideoStreams, 0);
        v.Codec = QStringLiteral("AVC");
        v.Width = 160;
        v.Height = 120;
        f.Info.NumberOfAudioStreams = 1;
        TAudioStreamInfo &a = ElementToFill(f.Info.AudioStreams, 0);
        a.Codec = QStringLiteral("AAC LC");
        a.CodecID = QStringLiteral("mp4a-40-2");
        a.Bitrate = 128;
        a.Channels = 2;
        a.StreamSize = 4000;
        TRowTexts t;
        t.ChannelsLabel = QStringLiteral("Kanäle:");
        TFileListModel m;
        AppendFileRows(m, f, true, -1, -1, t);
        QCOMPARE(m.value(0, colDuration).toLongLong(), 2500);
        QCOMPARE(m.value(0, colVideo).toString(), QStringLiteral("AVC, 160 x 120"));
        QCOMPARE(m.value(0, colAudio).toString(), QStringLiteral("AAC LC, 128 kbit/s, Kanäle: 2"));
        QCOMPARE(m.value(0, colAudioCodecID).toString(), QStringLiteral("mp4a-40-2"));
        QCOMPARE(m.value(0, colAudioStreamSize).toLongLong(), 4000);
        QCOMPARE(m.value(0, colChapterNo).toLongLong(), -1);
        QCOMPARE(m.value(0, colFileType).toLongLong(), 0);
    }

    void rowColours()
    {
        const TColor font = RGBColor(10, 20, 30), caption = RGBColor(1, 2, 3);
        // When the first flag is set, the font colour is used. When only the second flag is set,
        // the row text is grey (130, 130, 130). When neither is set, the caption colour is used.
        QCOMPARE(RowTextColor(true, true, font, caption), font);
        QCOMPARE(RowTextColor(false, true, font, caption), RGBColor(130, 130, 130));
        QCOMPARE(RowTextColor(false, false, font, caption), caption);
        // The expected values match scaling each channel by 0.88, or by 0.74 when the flag is set,
        // with the fraction dropped: 255 becomes 224 or 188.
        QCOMPARE(DarkenRowColor(RGBColor(100, 200, 255), false), RGBColor(88, 176, 224));
        QCOMPARE(DarkenRowColor(RGBColor(100, 200, 255), true), RGBColor(74, 148, 188));
    }
};

QTEST_GUILESS_MAIN(TestFileListRows)
#include "tst_filelist_rows.moc"
