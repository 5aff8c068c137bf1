/*
 * Tests TFileGrid, a table view over TFileListModel with a footer row under it. The tests check
 * that footer cells line up with header sections after moving, resizing and scrolling; that Status
 * and Size widen to fit their text while at their default width but keep a width the user set;
 * that column layouts and look settings round-trip; and how header clicks, check box clicks,
 * Space, Tab, dragging and context menus behave. fill builds rows with unsorted names and sizes
 * and refreshes the footer. Most tests show the grid and wait for it to be exposed before reading
 * geometry.
 */
#include "core/settings/SettingsFile.h"
#include "gui/filelist/FileGrid.h"
#include "core/filelist/FileListColumns.h"
#include "core/filelist/FileListModel.h"

#include "core/i18n/AppStrings.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QStyleOptionHeader>
#include <QVBoxLayout>
#include <QScrollBar>
#include <QtTest>

class TestFileGrid : public QObject
{
    Q_OBJECT
private:
    // Names use letter (i*7)%26 and sizes 1000*((i*5)%7+1), so rows 0 to 5 have sizes 1000, 6000,
    // 4000, 2000, 7000, 5000, unsorted for the sort test; CalcFooter refreshes the totals.
    static void fill(TFileListModel &m, int rows)
    {
        for (int i = 0; i < rows; ++i) {
            const int r = m.appendRow();
            m.setValue(r, colNo, r + 1);
            m.setValue(r, colActive, true);
            m.setValue(r, colFileName, QString("file %1.mp3").arg(QChar('a' + (i * 7) % 26)));
            m.setValue(r, colSize, qint64(1000 * ((i * 5) % 7 + 1)));
            m.setValue(r, colDuration, qint64(1000 * (i + 1)));
        }
        m.CalcFooter();
    }
    // Left edge of a header section in grid coordinates, taking the horizontal scroll and the row
    // indicator into account.
    static int headerLeft(TFileGrid &g, int col)
    {
        QHeaderView *h = g.view()->horizontalHeader();
        return h->viewport()->mapTo(&g, QPoint(h->sectionViewportPosition(col), 0)).x();
    }
    // Left edge of the matching footer cell in the same grid coordinates, so the two can be
    // compared directly.
    static int footerLeft(TFileGrid &g, int col) { return g.footer()->mapTo(&g, QPoint(g.footerCellLeft(col), 0)).x(); }

private slots:
    // Alignment is checked after a column move, a resize and a scroll to the far right.
    void footerFollowsColumns()
    {
        TFileListModel m;
        fill(m, 3);
        TFileGrid g;
        g.setModel(&m);
        g.resize(700, 300);
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        const auto checkAligned = [&] {
            for (int col = 0; col < FileListColumnCount; ++col)
                if (g.isColumnVisible(col))
                    QCOMPARE(footerLeft(g, col), headerLeft(g, col));
        };
        checkAligned();
        QVERIFY(headerLeft(g, colNo) > 0); // after the row indicator
        g.view()->horizontalHeader()->moveSection(g.view()->horizontalHeader()->visualIndex(colStatus), 0);
        checkAligned();
        g.view()->horizontalHeader()->resizeSection(colFileName, 333);
        checkAligned();
        g.view()->horizontalScrollBar()->setValue(g.view()->horizontalScrollBar()->maximum());
        // A value above zero shows that the columns are wider than the grid and the scroll really
        // moved.
        QVERIFY(g.view()->horizontalScrollBar()->value() > 0);
        checkAligned();
    }

    // Sizes, statuses and their totals read whole: the columns widen while they are at
    // their default width ("OK - Rena..." was cut), and a width the user chose stays.
    void sizeAndStatusReadWhole_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<qint64>("size");
        QTest::newRow("short") << "Done" << qint64(1000);
        QTest::newRow("German rename") << "OK - Umbenannt" << qint64(1000);
        // A size of 1023*1024*1024*1000 bytes gives a long size cell and total.
        QTest::newRow("French overwrite") << QString("OK - Écrasé et remplacé") << qint64(1023) * 1024 * 1024 * 1000;
        QTest::newRow("error with a code") << "Erreur (-1094995529)" << qint64(999);
    }
    void sizeAndStatusReadWhole()
    {
        QFETCH(QString, status);
        QFETCH(qint64, size);
        TFileListModel m;
        fill(m, 3);
        TFileGrid g;
        g.setModel(&m);
        g.resize(900, 300);
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        m.setValue(1, colStatus, status);
        m.setValue(2, colSize, size);
        m.CalcFooter();
        // Gives the grid time to widen columns after the new values arrive.
        QTest::qWait(20);
        const QFontMetrics fm(g.view()->font());
        for (const int col : {colStatus, colSize}) {
            const int width = g.view()->columnWidth(col);
            for (int r = 0; r < m.rowCount(); ++r) {
                const QString text = m.data(m.index(r, col)).toString();
                // Each cell, and then each footer, must fit with at least 8 pixels beyond its
                // text.
                QVERIFY2(width >= fm.horizontalAdvance(text) + 8, qPrintable(QString("%1 in %2").arg(text).arg(width)));
            }
            const QString footer = m.footerText(col);
            QVERIFY2(width >= QFontMetrics(g.footer()->font()).horizontalAdvance(footer) + 8,
                     qPrintable(QString("footer %1 in %2").arg(footer).arg(width)));
        }
        // A width the user set is the user's.
        g.view()->horizontalHeader()->resizeSection(colStatus, 40);
        // A longer status would need more room, yet the width set by the user stays at 40.
        m.setValue(0, colStatus, status + status);
        QTest::qWait(20);
        QCOMPARE(g.view()->columnWidth(colStatus), 40);
    }

    // Saves a layout with reversed positions, a distinct width 30+Index per column and every even
    // column visible, applies it and reads it back.
    void columnLayoutRoundTrip()
    {
        TFileListModel m;
        TFileGrid g;
        g.setModel(&m);
        QList<TColumnInfo> layout = DesignedColumnLayout();
        // Reverse the order of the saved columns, change widths, flip visibility.
        for (TColumnInfo &c : layout) {
            if (c.Tag != 0) {
                // Asking to show internal columns lets the test check they stay hidden afterwards.
                c.Visible = true; // internal columns never show, whatever is asked
                continue;
            }
            c.Position = 23 - c.Index;
            c.Width = 30 + c.Index;
            c.Visible = c.Index % 2 == 0;
        }
        g.applyColumnLayout(layout);
        const QList<TColumnInfo> back = g.columnLayout();
        for (const TColumnInfo &c : back) {
            if (c.Tag != 0) {
                QVERIFY(!c.Visible);
                QVERIFY(!g.isColumnVisible(c.Index));
                continue;
            }
            QCOMPARE(c.Position, 23 - c.Index);
            QCOMPARE(c.Width, 30 + c.Index);
            QCOMPARE(c.Visible, c.Index % 2 == 0);
        }
        // A hidden column keeps its width for when it shows again.
        g.setColumnVisible(colSize, false);
        QCOMPARE(g.columnLayout().at(colSize).Width, 30 + colSize);
        g.setColumnVisible(colSize, true);
        QCOMPARE(g.view()->columnWidth(colSize), 30 + colSize);
        // The grid refuses to show colFileType even when asked.
        g.setColumnVisible(colFileType, true);
        QVERIFY(!g.isColumnVisible(colFileType));
    }

    // A fresh grid uses the designed visibility, keeps the model order, and sets File name to 220
    // and No to 40 pixels.
    void designedLayout()
    {
        TFileListModel m;
        TFileGrid g;
        g.setModel(&m);
        for (const TColumnInfo &c : DesignedColumnLayout()) {
            QCOMPARE(g.isColumnVisible(c.Index), c.Visible);
            QCOMPARE(g.view()->horizontalHeader()->visualIndex(c.Index), c.Index);
        }
        QCOMPARE(g.view()->columnWidth(colFileName), 220);
        QCOMPARE(g.view()->columnWidth(colNo), 40);
    }

    // The first click on the Size header sorts ascending, a second click on the same header
    // descending; the model stays unsorted until then.
    void headerClickSorts()
    {
        TFileListModel m;
        fill(m, 6);
        TFileGrid g;
        g.setModel(&m);
        g.resize(900, 300);
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        QCOMPARE(m.sortColumn(), -1); // nothing sorted before the user asks
        QHeaderView *h = g.view()->horizontalHeader();
        const QPoint sizeHeader(h->sectionViewportPosition(colSize) + 10, h->height() / 2);
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, sizeHeader);
        QCOMPARE(m.sortColumn(), int(colSize));
        for (int r = 1; r < m.rowCount(); ++r)
            QVERIFY(m.value(r - 1, colSize).toLongLong() <= m.value(r, colSize).toLongLong());
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, sizeHeader);
        QCOMPARE(m.sortOrder(), Qt::DescendingOrder);
        for (int r = 1; r < m.rowCount(); ++r)
            QVERIFY(m.value(r - 1, colSize).toLongLong() >= m.value(r, colSize).toLongLong());
    }

    // A click in the Active cell toggles its check box and the footer count follows: 2 checked,
    // then 1, then 2 again.
    void clickTogglesCheckBox()
    {
        TFileListModel m;
        fill(m, 2);
        TFileGrid g;
        g.setModel(&m);
        g.resize(700, 300);
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        QCOMPARE(m.footerText(colActive), QString("2"));
        const QRect cell = g.view()->visualRect(m.index(1, colActive));
        QTest::mouseClick(g.view()->viewport(), Qt::LeftButton, {}, cell.center());
        QVERIFY(!m.isChecked(1));
        QCOMPARE(m.footerText(colActive), QString("1"));
        QTest::mouseClick(g.view()->viewport(), Qt::LeftButton, {}, cell.center());
        QVERIFY(m.isChecked(1));
        // Clicking elsewhere selects, it does not check.
        QTest::mouseClick(g.view()->viewport(), Qt::LeftButton, {}, g.view()->visualRect(m.index(0, colFileName)).center());
        QVERIFY(m.isChecked(0));
        QCOMPARE(g.view()->selectionModel()->selectedRows().size(), 1);
    }

    // The five flags share one value per row; each row also gives row height, font size and the
    // expected header height.
    void lookSettings_data()
    {
        QTest::addColumn<bool>("on");
        QTest::addColumn<int>("rowHeight");
        QTest::addColumn<int>("fontSize");
        QTest::addColumn<int>("headerHeight");
        QTest::newRow("everything on") << true << 22 << 9 << 22;
        QTest::newRow("everything off, large font") << false << 40 << 14 << 34;
    }
    // applyLook then storeLook should give back every setting that was applied.
    void lookSettings()
    {
        QFETCH(bool, on);
        QFETCH(int, rowHeight);
        QFETCH(int, fontSize);
        QFETCH(int, headerHeight);
        TFileListModel m;
        fill(m, 2);
        TFileGrid g;
        g.setModel(&m);
        TMainSettings s;
        s.GridLines = s.RowIndicator = s.GridFooter = s.AllowRowMoving = s.AllowColumnMoving = on;
        s.RowHeight = rowHeight;
        s.ListFontSize = fontSize;
        s.ListFontName = QStringLiteral("DejaVu Sans");
        g.applyLook(s);
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        QCOMPARE(g.view()->showGrid(), on);
        QCOMPARE(g.view()->verticalHeader()->isVisible(), on);
        QCOMPARE(g.footer()->isVisible(), on);
        QCOMPARE(g.view()->dragEnabled(), on);
        QCOMPARE(g.view()->horizontalHeader()->sectionsMovable(), on);
        QCOMPARE(g.view()->rowHeight(0), rowHeight);
        QCOMPARE(g.view()->horizontalHeader()->height(), headerHeight);
        TMainSettings back;
        g.storeLook(back);
        QCOMPARE(back.GridLines, on);
        QCOMPARE(back.RowIndicator, on);
        QCOMPARE(back.GridFooter, on);
        QCOMPARE(back.AllowRowMoving, on);
        QCOMPARE(back.AllowColumnMoving, on);
        QCOMPARE(back.RowHeight, rowHeight);
        QCOMPARE(back.ListFontSize, fontSize);
        QCOMPARE(back.ListFontName, QString("DejaVu Sans"));
    }

    // Trace of the first row: current row 1 is unchecked, so all selected rows 1, 0 and 2 become
    // checked, giving true, true, true, false.
    void spaceTogglesSelectedRows_data()
    {
        QTest::addColumn<QList<bool>>("checked");
        QTest::addColumn<QList<int>>("selected"); // the first is the current row
        QTest::addColumn<QList<bool>>("after");
        QTest::newRow("current unchecked: all selected get checked")
            << QList<bool>{true, false, true, false} << QList<int>{1, 0, 2} << QList<bool>{true, true, true, false};
        QTest::newRow("current checked: all selected get unchecked")
            << QList<bool>{true, false, true, true} << QList<int>{3, 1, 2} << QList<bool>{true, false, false, false};
        QTest::newRow("one row") << QList<bool>{true, true} << QList<int>{1} << QList<bool>{true, false};
    }
    void spaceTogglesSelectedRows()
    {
        QFETCH(QList<bool>, checked);
        QFETCH(QList<int>, selected);
        QFETCH(QList<bool>, after);
        TFileListModel m;
        fill(m, int(checked.size()));
        for (int r = 0; r < checked.size(); ++r)
            m.setChecked(r, checked.at(r));
        TFileGrid g;
        g.setModel(&m);
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        QItemSelectionModel *sm = g.view()->selectionModel();
        for (int r : selected)
            sm->select(m.index(r, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        // Set after selecting and with NoUpdate, so the current row is the first listed without
        // changing the selection.
        sm->setCurrentIndex(m.index(selected.first(), colFileName), QItemSelectionModel::NoUpdate);
        g.view()->setFocus();
        QTest::keyClick(g.view(), Qt::Key_Space);
        QList<bool> got;
        for (int r = 0; r < m.rowCount(); ++r)
            got << m.isChecked(r);
        QCOMPARE(got, after);
        QCOMPARE(m.footerText(colActive), QString::number(after.count(true)));
        QCOMPARE(sm->selectedRows().size(), selected.size()); // the selection stays
        // A second Space flips every selected row back to the opposite of after.
        QTest::keyClick(g.view(), Qt::Key_Space);
        for (int r : selected)
            QCOMPARE(m.isChecked(r), !after.at(r));
    }

    // Tab and Shift+Tab move focus to the next and previous widgets rather than between cells.
    void tabLeavesTheList()
    {
        TFileListModel m;
        fill(m, 3);
        QWidget w;
        auto *before = new QLineEdit(&w);
        auto *g = new TFileGrid(&w);
        auto *next = new QLineEdit(&w);
        auto *layout = new QVBoxLayout(&w);
        layout->addWidget(before);
        layout->addWidget(g);
        layout->addWidget(next);
        g->setModel(&m);
        w.show();
        QApplication::setActiveWindow(&w);
        QVERIFY(QTest::qWaitForWindowActive(&w));
        g->view()->setFocus();
        g->view()->setCurrentIndex(m.index(0, colFileName));
        QTest::keyClick(g->view(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), next);
        g->view()->setFocus();
        QTest::keyClick(g->view(), Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), before);
        // The arrows still move within the list.
        g->view()->setFocus();
        QTest::keyClick(g->view(), Qt::Key_Down);
        QCOMPARE(g->view()->currentIndex().row(), 1);
    }

    // The empty list shows a hint in the placeholder colour, and only while it is empty.
    void emptyListHint_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("wide") << 700;
        QTest::newRow("narrow: wrapped or elided") << 120;
    }
    // The hint is drawn in pure red so it can be counted as reddish pixels in a grab of the
    // viewport: more than 20 while empty, none with a row, and more than 20 again after clear.
    void emptyListHint()
    {
        QFETCH(int, width);
        TFileListModel m;
        TFileGrid g;
        g.setModel(&m);
        QPalette pal = g.view()->palette();
        pal.setColor(QPalette::PlaceholderText, QColor(255, 0, 0));
        g.view()->setPalette(pal);
        g.view()->setPlaceholderText(QStringLiteral("Drop audio or video files here, or use Add files"));
        g.resize(width, 300);
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        const auto hintPixels = [&g] {
            const QImage img = g.view()->viewport()->grab().toImage();
            int n = 0;
            for (int y = 0; y < img.height(); ++y)
                for (int x = 0; x < img.width(); ++x) {
                    const QColor c = img.pixelColor(x, y);
                    // Counts pixels with red above 200 and green and blue below 120.
                    n += c.red() > 200 && c.green() < 120 && c.blue() < 120;
                }
            return n;
        };
        QVERIFY(hintPixels() > 20);
        fill(m, 1);
        QCOMPARE(hintPixels(), 0);
        m.clear();
        QVERIFY(hintPixels() > 20);
    }

    // Default widths leave room for the whole caption and a sort indicator.
    void captionsFitTheirColumns()
    {
        TFileListModel m;
        TFileGrid g;
        g.setModel(&m);
        g.resize(900, 300);
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        const TAppStrings strings;
        m.setTexts(FileListHeaderTexts(strings.Main), strings.Main.Yes, strings.Main.AverageShort);
        QHeaderView *h = g.view()->horizontalHeader();
        QStyleOptionHeader opt;
        opt.initFrom(h);
        const int margin = h->style()->pixelMetric(QStyle::PM_HeaderMargin, &opt, h);
        // Room for a caption is the column width minus a margin on each side and minus room for a
        // sort indicator of half the header height plus two margins; e.g. width 100, margin 4,
        // height 22 gives 100-8-19 = 73.
        const auto fits = [&](int col) {
            const int text = h->fontMetrics().horizontalAdvance(m.headerData(col, Qt::Horizontal).toString());
            const int room = g.columnLayout().at(col).Width - 2 * margin - (h->height() / 2 + 2 * margin);
            return room >= text;
        };
        // Only columns with Tag 0 are checked; the others are internal and never shown.
        for (int col = 0; col < FileListColumnCount; ++col)
            if (FileListColumn(col).Tag == 0)
                QVERIFY2(fits(col), qPrintable(m.headerData(col, Qt::Horizontal).toString()));
        QVERIFY(g.view()->columnWidth(colFileName) == 220); // wide enough already: as designed
        // Hidden columns get their room when shown.
        g.setColumnVisible(colAudioBitrate, true);
        QVERIFY(fits(colAudioBitrate));
        // A width the user chose stays, even when a new language needs more.
        h->resizeSection(colStatus, 30);
        TAppStrings longer;
        longer.Main.colDuration = QStringLiteral("Spieldauer der ganzen Datei");
        longer.Main.colStatus = QStringLiteral("Zustand der Umwandlung");
        // Longer captions widen Duration until its caption fits, while the width of 30 set by hand
        // for Status stays.
        m.setTexts(FileListHeaderTexts(longer.Main), longer.Main.Yes, longer.Main.AverageShort);
        QVERIFY(fits(colDuration));
        QCOMPARE(g.view()->columnWidth(colStatus), 30);
        // The bitrate footer fits its column as well.
        fill(m, 1);
        m.setValue(0, colAudioBitrate, qint64(270));
        m.CalcFooter();
        // The bitrate total in the footer fits its column with at least 8 pixels to spare.
        QVERIFY(QFontMetrics(g.footer()->font()).horizontalAdvance(m.footerText(colAudioBitrate)) + 8
                <= g.view()->columnWidth(colAudioBitrate));
    }

    // With no rows there is no horizontal scroll bar although the columns are wider than the grid;
    // rows bring it back, and clearing hides it again and resets its value to 0.
    void noHorizontalScrollBarWhileEmpty()
    {
        TFileListModel m;
        TFileGrid g;
        g.setModel(&m);
        g.resize(600, 400); // narrower than the visible columns
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        QVERIFY(!g.view()->horizontalScrollBar()->isVisible());
        fill(m, 2);
        QTRY_VERIFY(g.view()->horizontalScrollBar()->isVisible());
        g.view()->horizontalScrollBar()->setValue(50);
        m.clear();
        QTRY_VERIFY(!g.view()->horizontalScrollBar()->isVisible());
        QCOMPARE(g.view()->horizontalScrollBar()->value(), 0);
    }

    void draggingRowsEndsTheSort()
    {
        TFileListModel m;
        fill(m, 4);
        TFileGrid g;
        g.setModel(&m);
        g.view()->sortByColumn(colSize, Qt::AscendingOrder);
        QCOMPARE(m.sortColumn(), int(colSize));
        // Emitted directly as a row drag would: the model sort and the header's sort indicator
        // both end.
        Q_EMIT g.view()->rowsDragged();
        QCOMPARE(m.sortColumn(), -1);
        QCOMPARE(g.view()->horizontalHeader()->sortIndicatorSection(), -1);
    }

    // Context menu requests on the header and on the list each become one grid signal, with the
    // header position given in global coordinates.
    void contextMenusAreSignalled()
    {
        TFileListModel m;
        fill(m, 1);
        TFileGrid g;
        g.setModel(&m);
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        QSignalSpy header(&g, &TFileGrid::headerMenuRequested);
        QSignalSpy list(&g, &TFileGrid::listMenuRequested);
        QHeaderView *h = g.view()->horizontalHeader();
        Q_EMIT h->customContextMenuRequested(QPoint(5, 5));
        Q_EMIT g.view()->customContextMenuRequested(QPoint(5, 5));
        QCOMPARE(header.count(), 1);
        QCOMPARE(list.count(), 1);
        QCOMPARE(header.at(0).at(0).toPoint(), h->mapToGlobal(QPoint(5, 5)));
    }
};

// Creates the QApplication the grid tests need and runs every private slot in order.
QTEST_MAIN(TestFileGrid)
#include "tst_filelist_grid.moc"
