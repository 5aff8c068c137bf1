/*
 * Checks TFileListModel as a Qt item model: the display text each column kind makes from stored
 * values, stable sorting by numbers, text and booleans, moving rows with moveRowsTo and moveRows,
 * footer totals, check-box and look roles, header texts from the string table, and the designed
 * column table. The helper fill appends checked rows and records each row's starting index in
 * colStatusInt, and column reads the stored values back, so tests can see where original rows
 * ended up. Where rows move, QAbstractItemModelTester watches the model's signals and structure
 * during the test.
 */
#include "core/filelist/FileListColumns.h"
#include "core/filelist/FileListModel.h"
#include "core/i18n/AppStrings.h"

#include <QAbstractItemModelTester>
#include <QtTest>

class TestFileListModel : public QObject
{
    Q_OBJECT
private:
    // Rows with the given values in one column; every row checked.
    static void fill(TFileListModel &m, int col, const QVariantList &values)
    {
        // Each row gets the given value, a check, and its starting index. A sort or move carries
        // that index along with the row's other cells.
        for (const QVariant &v : values) {
            const int r = m.appendRow();
            m.setValue(r, col, v);
            m.setValue(r, colActive, true);
            m.setValue(r, colStatusInt, r); // remembers the original row
        }
    }
    // This reads stored values through value(), not the display text made by data().
    static QVariantList column(const TFileListModel &m, int col)
    {
        QVariantList out;
        for (int r = 0; r < m.rowCount(); ++r)
            out << m.value(r, col);
        return out;
    }

private slots:
    void displayRules_data()
    {
        QTest::addColumn<int>("col");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("text");
        // Number columns group digits with a blank every three places.
        QTest::newRow("no grouped") << int(colNo) << QVariant(1234) << "1 234";
        QTest::newRow("no zero") << int(colNo) << QVariant(0) << "0";
        QTest::newRow("size bytes") << int(colSize) << QVariant(qint64(512)) << "512 bytes";
        // Sizes use 1024-based units: 5000000 / 1048576 = 4.768..., which gives "4.77 MB".
        QTest::newRow("size MB") << int(colSize) << QVariant(qint64(5000000)) << "4.77 MB";
        QTest::newRow("size zero empty") << int(colSize) << QVariant(qint64(0)) << "";
        QTest::newRow("stream size") << int(colAudioStreamSize) << QVariant(qint64(2048)) << "2.00 KB";
        // Durations are in ms and rounded to whole seconds: 3599500 ms is 3599.5 s, which rounds
        // to 3600 s, or 01:00:00.
        QTest::newRow("duration rounds") << int(colDuration) << QVariant(qint64(3599500)) << "01:00:00";
        QTest::newRow("duration zero empty") << int(colDuration) << QVariant(qint64(0)) << "";
        // Unlike most number columns, a chapter start of zero is shown rather than left empty.
        QTest::newRow("chapter start zero") << int(colChapterStart) << QVariant(qint64(0)) << "00:00:00";
        // A value of -1 marks "none" in the chapter columns and is shown empty.
        QTest::newRow("chapter end -1 empty") << int(colChapterEnd) << QVariant(qint64(-1)) << "";
        QTest::newRow("bitrate") << int(colAudioBitrate) << QVariant(1411) << "1 411";
        QTest::newRow("sampling") << int(colAudioSampling) << QVariant(44100) << "44 100";
        QTest::newRow("channels zero empty") << int(colAudioChannels) << QVariant(0) << "";
        QTest::newRow("chapter no -1 empty") << int(colChapterNo) << QVariant(-1) << "";
        QTest::newRow("chapter count") << int(colChapterCount) << QVariant(3) << "3";
        // A menu value of 1 shows the yes-word given to setTexts, here "Ja".
        QTest::newRow("menu yes") << int(colMenu) << QVariant(1) << "Ja";
        QTest::newRow("menu zero empty") << int(colMenu) << QVariant(0) << "";
        QTest::newRow("text as is") << int(colFileName) << QVariant("        a b.mkv") << "        a b.mkv";
        QTest::newRow("check box has no text") << int(colActive) << QVariant(true) << "";
        QTest::newRow("icon has no text") << int(colIcon) << QVariant(5) << "";
        QTest::newRow("empty cell") << int(colSize) << QVariant() << "";
        // A number column holding text shows nothing.
        QTest::newRow("number column holding text") << int(colDuration) << QVariant("abc") << "";
    }
    void displayRules()
    {
        QFETCH(int, col);
        QFETCH(QVariant, value);
        QFETCH(QString, text);
        TFileListModel m;
        // The empty list means no header texts. The other two strings set the yes-word and the
        // average prefix.
        m.setTexts(QStringList(), QStringLiteral("Ja"), QStringLiteral("AVG"));
        const int r = m.appendRow();
        m.setValue(r, col, value);
        QCOMPARE(m.data(m.index(r, col)).toString(), text);
        // ValueRole returns the stored value unchanged, even where the display text is empty.
        QCOMPARE(m.data(m.index(r, col), TFileListModel::ValueRole), value);
    }

    void sortsByColumnKind_data()
    {
        QTest::addColumn<int>("col");
        QTest::addColumn<QVariantList>("values");
        QTest::addColumn<int>("order");
        QTest::addColumn<QList<int>>("originalRows");
        // The rows hold 10, 9, an empty cell, 100 and 9, so two rows tie.
        const QVariantList sizes = {qint64(10), qint64(9), QVariant(), qint64(100), qint64(9)};
        // In ascending order the empty cell comes first (row 2), then the tied 9s in their
        // original order (1, then 4), then 10 and 100. So the sort is stable.
        QTest::newRow("numeric ascending") << int(colSize) << sizes << int(Qt::AscendingOrder)
                                           << QList<int>{2, 1, 4, 0, 3};
        // In descending order the tied 9s still keep their original order (1 before 4), and the
        // empty cell goes last.
        QTest::newRow("numeric descending") << int(colSize) << sizes << int(Qt::DescendingOrder)
                                            << QList<int>{3, 0, 1, 4, 2};
        const QVariantList names = {"b.mp3", "A.mp3", "c.mp3", "a.mp3", "10.mp3", "9.mp3"};
        // The result 10, 9, A, a, b, c shows digits compare as characters, not as numbers. "A"
        // (row 1) stays ahead of "a" (row 3) because case is ignored and the sort is stable.
        QTest::newRow("alphabetic ignores case") << int(colFileName) << names << int(Qt::AscendingOrder)
                                                 << QList<int>{4, 5, 1, 3, 0, 2};
        // False sorts before true, and each group keeps its original order.
        QTest::newRow("boolean") << int(colActive) << QVariantList{true, false, true, false}
                                 << int(Qt::AscendingOrder) << QList<int>{1, 3, 0, 2};
    }
    void sortsByColumnKind()
    {
        QFETCH(int, col);
        QFETCH(QVariantList, values);
        QFETCH(int, order);
        QFETCH(QList<int>, originalRows);
        TFileListModel m;
        // The tester checks the model's signals and structure while the rows are added and sorted,
        // and reports any breach as a QtTest failure.
        QAbstractItemModelTester tester(&m, QAbstractItemModelTester::FailureReportingMode::QtTest);
        fill(m, col, values);
        // fill sets every check box to true, so the boolean case must write its own values over
        // them afterwards.
        if (col == colActive)
            for (int r = 0; r < values.size(); ++r)
                m.setValue(r, colActive, values.at(r));
        // A persistent index follows its row through the sort, so first.row() gives the new
        // position of original row 0.
        const QPersistentModelIndex first = m.index(0, col);
        m.sort(col, Qt::SortOrder(order));
        QList<int> got;
        for (const QVariant &v : column(m, colStatusInt))
            got << v.toInt();
        QCOMPARE(got, originalRows);
        QCOMPARE(m.sortColumn(), col);
        // The row first shown keeps its cells wherever it went.
        QCOMPARE(m.value(first.row(), colStatusInt).toInt(), 0);
    }

    void movesRows_data()
    {
        QTest::addColumn<QList<int>>("rows");
        QTest::addColumn<int>("destination");
        QTest::addColumn<QList<int>>("result");
        // In "two to top", rows 1 and 3 go before row 0 and keep their relative order.
        QTest::newRow("two to top") << QList<int>{1, 3} << 0 << QList<int>{1, 3, 0, 2, 4};
        // A destination equal to the row count, here 5, means after the last row.
        QTest::newRow("one to end") << QList<int>{0} << 5 << QList<int>{1, 2, 3, 4, 0};
        // Rows 0 and 1 are placed before what was row 3, which gives 2, 0, 1, 3, 4.
        QTest::newRow("block down") << QList<int>{0, 1} << 3 << QList<int>{2, 0, 1, 3, 4};
        QTest::newRow("onto itself") << QList<int>{2} << 2 << QList<int>{0, 1, 2, 3, 4};
        // The invalid rows -1 and 9 are skipped, and only row 4 moves to the top.
        QTest::newRow("out of range ignored") << QList<int>{-1, 9, 4} << 0 << QList<int>{4, 0, 1, 2, 3};
    }
    void movesRows()
    {
        QFETCH(QList<int>, rows);
        QFETCH(int, destination);
        QFETCH(QList<int>, result);
        TFileListModel m;
        QAbstractItemModelTester tester(&m, QAbstractItemModelTester::FailureReportingMode::QtTest);
        fill(m, colNo, {1, 2, 3, 4, 5});
        const bool moved = m.moveRowsTo(rows, destination);
        QList<int> got;
        for (const QVariant &v : column(m, colStatusInt))
            got << v.toInt();
        QCOMPARE(got, result);
        // moveRowsTo returns true exactly when the order changed, so the "onto itself" row expects
        // false.
        QCOMPARE(moved, result != QList<int>({0, 1, 2, 3, 4}));
    }

    void standardMoveRows()
    {
        TFileListModel m;
        QAbstractItemModelTester tester(&m, QAbstractItemModelTester::FailureReportingMode::QtTest);
        fill(m, colNo, {1, 2, 3, 4});
        // Two rows from 0 move to 4, which is the end of a four-row model, giving 3, 4, 1, 2.
        QVERIFY(m.moveRows(QModelIndex(), 0, 2, QModelIndex(), 4));
        QCOMPARE(column(m, colNo), QVariantList({3, 4, 1, 2}));
        // Moving row 1 to destination 2 leaves the order unchanged, and the call is refused.
        QVERIFY(!m.moveRows(QModelIndex(), 1, 1, QModelIndex(), 2));
        // Two rows starting at row 3 run past the fourth and last row, so the call is refused.
        QVERIFY(!m.moveRows(QModelIndex(), 3, 2, QModelIndex(), 0));
    }

    void footer()
    {
        TFileListModel m;
        m.setTexts(QStringList(), QStringLiteral("Yes"), QStringLiteral("AVG"));
        QSignalSpy changed(&m, &TFileListModel::footerChanged);
        // With no rows, every footer cell is empty, even the count columns; none shows "0".
        m.CalcFooter();
        for (int c = 0; c < FileListColumnCount; ++c)
            QVERIFY2(m.footerText(c).isEmpty(), qPrintable(QString::number(c)));

        struct R { bool checked; qint64 size, duration, stream; int bitrate; };
        // Only checked rows count toward totals. Size is 1024 + 2000 + 48 = 3072, or "3.00 KB".
        // Duration is 3000 ms, or 00:00:03. Stream size is 100 + 0 + 924 = 1024, or "1.00 KB". The
        // bitrate average skips the zero: (128 + 192) / 2 = 160.
        const R rows[] = {{true, 1024, 1000, 100, 128},
                          {true, 2000, 2000, 0, 0},
                          {true, 48, 0, 924, 192},
                          {false, 1 << 30, 99999, 5000, 320}};
        for (const R &r : rows) {
            const int i = m.appendRow();
            m.setValue(i, colActive, r.checked);
            m.setValue(i, colSize, r.size);
            m.setValue(i, colDuration, r.duration);
            m.setValue(i, colAudioStreamSize, r.stream);
            m.setValue(i, colAudioBitrate, r.bitrate);
        }
        m.CalcFooter();
        // colNo counts every row, unchecked ones included, while colActive counts only the checked
        // rows.
        QCOMPARE(m.footerText(colNo), QString("4"));
        QCOMPARE(m.footerText(colActive), QString("3"));
        QCOMPARE(m.footerText(colSize), QString("3.00 KB"));
        QCOMPARE(m.footerText(colDuration), QString("00:00:03"));
        QCOMPARE(m.footerText(colAudioStreamSize), QString("1.00 KB"));
        QCOMPARE(m.footerText(colAudioBitrate), QString("AVG  160.00"));
        QCOMPARE(m.footerText(colFileName), QString());

        // Unchecking through the check box recomputes the totals.
        QVERIFY(m.setData(m.index(1, colActive), Qt::Unchecked, Qt::CheckStateRole));
        QCOMPARE(m.footerText(colActive), QString("2"));
        QCOMPARE(m.footerText(colDuration), QString("00:00:01"));
        QVERIFY(changed.count() >= 3);

        // ClearFooter empties every cell, the row count included.
        m.ClearFooter();
        QCOMPARE(m.footerText(colNo), QString());
    }

    void checkBoxAndLookRoles()
    {
        TFileListModel m;
        const int file = m.appendRow();
        m.setValue(file, colFileName, QStringLiteral("movie.mkv"));
        m.setValue(file, colActive, false);
        const int chapter = m.appendRow();
        m.setValue(chapter, colFileName, QStringLiteral("        movie.mkv"));
        // This row has colFileType 1 and an indented name, and isChapterRow reports it as a
        // chapter row.
        m.setValue(chapter, colFileType, 1);
        m.setValue(chapter, colActive, true);

        QCOMPARE(m.data(m.index(file, colActive), Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
        QVERIFY(m.flags(m.index(file, colActive)) & Qt::ItemIsUserCheckable);
        QVERIFY(!(m.flags(m.index(file, colFileName)) & Qt::ItemIsUserCheckable));
        QVERIFY(!m.setData(m.index(file, colFileName), Qt::Checked, Qt::CheckStateRole));
        // BoldRole is true only on the name cell of a file row. It is false on chapter rows and on
        // the file row's other columns.
        QVERIFY(m.data(m.index(file, colFileName), TFileListModel::BoldRole).toBool());
        QVERIFY(!m.data(m.index(chapter, colFileName), TFileListModel::BoldRole).toBool());
        QVERIFY(!m.data(m.index(file, colDirectory), TFileListModel::BoldRole).toBool());
        // RowCheckedRole reports the row's check state on any column, here read from the size
        // cell.
        QVERIFY(!m.data(m.index(file, colSize), TFileListModel::RowCheckedRole).toBool());
        QVERIFY(m.data(m.index(chapter, colSize), TFileListModel::RowCheckedRole).toBool());
        QVERIFY(m.isChapterRow(chapter));
        QVERIFY(!m.isChapterRow(file));
        // A row past the end returns false rather than failing.
        QVERIFY(!m.isChapterRow(7));
        // Number cells are centred, and name cells are left-aligned and vertically centred.
        QCOMPARE(m.data(m.index(file, colSize), Qt::TextAlignmentRole).value<Qt::Alignment>(),
                 Qt::Alignment(Qt::AlignCenter));
        QCOMPARE(m.data(m.index(file, colFileName), Qt::TextAlignmentRole).value<Qt::Alignment>(),
                 Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
    }

    void headersFromStringTable()
    {
        TAppStrings strings;
        strings.Main.colFile = QStringLiteral("Datei");
        strings.Main.colAudioSampling = QStringLiteral("Abtastrate");
        TFileListModel m;
        // Texts missing from the string table fall back to the built-in English ones. Name columns
        // get a leading blank, a unit suffix is added to the sampling override, and the check-box
        // column has no header.
        m.setTexts(FileListHeaderTexts(strings.Main), strings.Main.Yes, strings.Main.AverageShort);
        QCOMPARE(m.headerData(colFileName, Qt::Horizontal).toString(), QString(" Datei"));
        QCOMPARE(m.headerData(colDirectory, Qt::Horizontal).toString(), QString(" Directory"));
        QCOMPARE(m.headerData(colAudioBitrate, Qt::Horizontal).toString(), QString("Audio bitrate [kbit/s]"));
        QCOMPARE(m.headerData(colAudioSampling, Qt::Horizontal).toString(), QString("Abtastrate [Hz]"));
        QCOMPARE(m.headerData(colActive, Qt::Horizontal).toString(), QString());
        // Toggle captions use the bare name, without the leading blank or unit suffix.
        QCOMPARE(FileListToggleCaption(colIcon, strings.Main), QString("Icon"));
        QCOMPARE(FileListToggleCaption(colAudioSampling, strings.Main), QString("Abtastrate"));
        QCOMPARE(FileListToggleCaption(colFileName, strings.Main), QString("Datei"));
    }

    void columnTable()
    {
        // Columns with Tag 0 are the saved ones. There are 24, running from colNo to colStatus in
        // layout order.
        const QList<TColumnInfo> layout = DesignedColumnLayout();
        QStringList saved;
        for (const TColumnInfo &c : layout)
            if (c.Tag == 0)
                saved << c.Name;
        QCOMPARE(saved.size(), 24);
        QCOMPARE(saved.first(), QString("colNo"));
        QCOMPARE(saved.last(), QString("colStatus"));
        QCOMPARE(layout.at(colFileType).Tag, InternalColumnTag);
        QVERIFY(!layout.at(colStatusInt).Visible);
        QCOMPARE(layout.at(colFileName).Width, 220);
        QVERIFY(!layout.at(colFullFileName).Visible);
        // Every offered toggle names a saved column, colActive has none.
        QCOMPARE(FileListToggleOrder().size(), 23);
        QVERIFY(!FileListToggleOrder().contains(colActive));
        for (int col : FileListToggleOrder())
            QVERIFY(FileListColumn(col).ToggleAction && FileListColumn(col).Tag == 0);
    }
};

QTEST_GUILESS_MAIN(TestFileListModel)
#include "tst_filelist_model.moc"
