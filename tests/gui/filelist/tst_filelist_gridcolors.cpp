/*
 * Checks that the file grid draws rows whose text and check boxes contrast enough with their
 * backgrounds, both under the desktop palette and under the shipped colour sets. Each test fills a
 * TFileListModel with a few rows, attaches it to a TFileGrid, shows the grid, grabs the viewport
 * as an image and measures pixels inside one cell with ContrastRatio. The Fusion style is set
 * once, before all tests, so the pixels do not depend on the desktop's style. A last test checks
 * that clearing the style colours puts the view back on the palette it started with.
 */
#include "gui/appearance/VisualStyles.h"
#include "gui/filelist/FileGrid.h"
#include "core/filelist/FileListColumns.h"
#include "core/filelist/FileListModel.h"
#include "core/base/ColorMath.h"
#include "core/encoding/ProfileItemLook.h"

#include <QHeaderView>
#include <QStyleFactory>
#include <QtTest>

#include <map>

// The list's rows as they reach the screen: their text must read on their background.
class TestFileGridColors : public QObject
{
    Q_OBJECT
private:
    // Appends rows numbered from 1, all with the same check state and the same wide name of W
    // letters, so the name cell holds many text pixels to measure.
    static void fill(TFileListModel &m, int rows, bool checked)
    {
        for (int i = 0; i < rows; ++i) {
            const int r = m.appendRow();
            m.setValue(r, colNo, r + 1);
            m.setValue(r, colActive, checked);
            m.setValue(r, colFileName, QStringLiteral("WWWWWWWWWWWW.mp3"));
        }
    }

    // The row's background (its most common colour inside the file-name cell) and the
    // pixel there that stands out from it most: the text's own colour.
    static std::pair<QColor, QColor> backgroundAndText(TFileGrid &g, int row)
    {
        const QImage img = g.view()->viewport()->grab().toImage();
        // Shrinking the cell by 2 pixels on each side keeps grid lines and cell borders out of the
        // colour counts.
        const QRect cell = g.view()->visualRect(g.model()->index(row, colFileName)).adjusted(2, 2, -2, -2);
        std::map<QRgb, int> counts;
        for (int y = cell.top(); y <= cell.bottom(); ++y)
            for (int x = cell.left(); x <= cell.right(); ++x)
                ++counts[img.pixel(x, y) | 0xFF000000];
        QRgb bg = 0;
        // Starting at -1 lets the first colour win at once. On a tie the colour with the lower
        // QRgb value stays, because std::map walks keys in ascending order and only a strictly
        // larger count replaces it.
        int most = -1;
        for (const auto &[c, n] : counts)
            if (n > most) {
                most = n;
                bg = c;
            }
        QRgb best = bg;
        // Starting at 1, the lowest ratio there is, leaves the background as the text colour when
        // every pixel in the cell has the background colour.
        double bestRatio = 1;
        for (const auto &[c, n] : counts) {
            const double r = ContrastRatio(FromQColor(QColor(c)), FromQColor(QColor(bg)));
            if (r > bestRatio) {
                bestRatio = r;
                best = c;
            }
        }
        return {QColor(bg), QColor(best)};
    }

private slots:
    void initTestCase()
    {
        // The same drawing everywhere, whatever the desktop's style.
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    }

    void rowsRead_data()
    {
        // Each row names a colour set by its index in ColorSets(), and dark is passed along with
        // it to setStyleColors.
        QTest::addColumn<int>("set");        // -1: the desktop's palette
        QTest::addColumn<bool>("dark");
        QTest::addColumn<bool>("checked");
        QTest::addColumn<bool>("selected");
        // A desktop whose grey for disabled text is pale: unchecked rows drawn in it
        // could hardly be read.
        QTest::newRow("desktop, unchecked") << -1 << false << false << false;
        QTest::newRow("desktop, checked") << -1 << false << true << false;
        QTest::newRow("Auric, unchecked") << 0 << true << false << false;
        QTest::newRow("Auric, checked") << 0 << true << true << false;
        QTest::newRow("Auric, selected") << 0 << true << true << true;
        QTest::newRow("Carbon, unchecked") << 1 << true << false << false;
        QTest::newRow("Iceberg, unchecked") << 3 << false << false << false;
        QTest::newRow("Iceberg, selected") << 3 << false << false << true;
        QTest::newRow("Cobalt, unchecked") << 9 << true << false << false;
    }
    void rowsRead()
    {
        QFETCH(int, set);
        QFETCH(bool, dark);
        QFETCH(bool, checked);
        QFETCH(bool, selected);
        TFileListModel m;
        fill(m, 3, checked);
        TFileGrid g;
        QPalette pal = g.palette();
        // The pale grey replaces the disabled text colour before the model and any colour set are
        // attached. The check below then demands 4.5:1 whatever the grid draws with it.
        pal.setColor(QPalette::Disabled, QPalette::Text, QColor(200, 200, 200));
        g.setPalette(pal);
        g.setModel(&m);
        if (set >= 0)
            g.setStyleColors(&ColorSets()[size_t(set)], dark);
        g.resize(700, 300);
        g.show();
        // Waiting for exposure makes the later grab hold painted rows.
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        if (selected)
            g.view()->selectRow(1);
        // Row 1 is the middle of the three rows, and it is the one selected when selected is set.
        const auto [bg, text] = backgroundAndText(g, 1);
        const double ratio = ContrastRatio(FromQColor(text), FromQColor(bg));
        // 4.5 is the least ratio accepted. On failure the message gives both colours by name and
        // the measured ratio.
        QVERIFY2(ratio >= 4.5, qPrintable(QStringLiteral("%1 on %2: %3").arg(text.name(), bg.name()).arg(ratio)));
        // A selected row is drawn in its highlight, so the exact background is compared only for
        // unselected rows: checked rows take the set's columns background, unchecked rows its
        // unchecked background.
        if (set >= 0 && !selected) {
            const TColorSet &s = ColorSets()[size_t(set)];
            QCOMPARE(bg, ToQColor(checked ? s[csGridColumnsBackground] : s[csGridUncheckedBackground]));
        }
    }

    // The check boxes of the list stand out from their rows in every shipped style, dark
    // ones included (Carbon drew its boxes #262626 on #202020).
    void checkBoxesShow_data()
    {
        QTest::addColumn<QString>("style");
        QTest::addColumn<bool>("checked");
        // Six styles times two check states give twelve rows.
        for (const char *style : {"Windows", "Carbon", "Auric", "TabletDark", "Iceberg Classico", "High Contrast"})
            for (bool checked : {false, true})
                QTest::newRow(qPrintable(QString("%1, %2").arg(style, checked ? "checked" : "unchecked")))
                    << QString(style) << checked;
    }
    void checkBoxesShow()
    {
        QFETCH(QString, style);
        QFETCH(bool, checked);
        // The styles are loaded from the resources folder of the source tree, found through the
        // WAVELORE_SOURCE_DIR environment variable.
        TVisualStyles styles(qEnvironmentVariable("WAVELORE_SOURCE_DIR") + "/resources/styles");
        QVERIFY(styles.SetStyle(style));
        TFileListModel m;
        fill(m, 3, checked);
        TFileGrid g;
        g.setModel(&m);
        const TColorSet set = StyleColorSet(style, SystemColorsOf(QApplication::palette()));
        // Windows-named styles pass no colour set and keep the grid on the palette. The others
        // pass the set built from the style name and the application's palette, plus whether the
        // style is dark.
        g.setStyleColors(IsWindowsStyleName(style) ? nullptr : &set, IsDarkStyleName(style));
        g.resize(700, 300);
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        const QImage img = g.view()->viewport()->grab().toImage();
        const QRect cell = g.view()->visualRect(m.index(1, colActive));
        // The background is sampled one pixel right of and two below the cell's top-left corner,
        // away from the centred box.
        const QColor bg = img.pixelColor(cell.left() + 1, cell.top() + 2);
        const int side = g.view()->style()->pixelMetric(QStyle::PM_IndicatorWidth);
        // The box is a square of the style's indicator width, centred on the cell and shifted one
        // pixel right and down. For example, side 13 with centre (40,10) gives left 40-6+1=35 and
        // top 10-6+1=5.
        const QRect box(cell.center().x() - side / 2 + 1, cell.center().y() - side / 2 + 1, side, side);
        // Holds the highest contrast of any pixel in the box against the row background, and is
        // never below 1.
        double best = 1;
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x = box.left(); x <= box.right(); ++x)
                best = std::max(best, ContrastRatio(FromQColor(img.pixelColor(x, y)), FromQColor(bg)));
        // Dark rows get a frame that reads (3:1, as for any control); light styles keep
        // the desktop's own box, drawn in its pale grey.
        const double wanted = IsDarkStyleName(style) ? 3.0 : 1.4;
        QVERIFY2(best >= wanted, qPrintable(QStringLiteral("box on %1: contrast %2").arg(bg.name()).arg(best)));
    }

    // Back to the desktop's colours after a style's.
    void followsThePaletteAgain()
    {
        TFileListModel m;
        TFileGrid g;
        g.setModel(&m);
        // The base colour from before any colour set is what the view must return to.
        const QColor base = g.view()->palette().color(QPalette::Base);
        g.setStyleColors(&ColorSets()[1], true);
        QVERIFY(g.hasStyleColors());
        // With a set applied, the view's base colour is the set's columns background.
        QCOMPARE(g.view()->palette().color(QPalette::Base), ToQColor(ColorSets()[1][csGridColumnsBackground]));
        g.setStyleColors(nullptr, false);
        QVERIFY(!g.hasStyleColors());
        QCOMPARE(g.view()->palette().color(QPalette::Base), base);
        // With no set, styleColors() still reports a columns background, here equal to the
        // palette's base.
        QCOMPARE(g.styleColors()[csGridColumnsBackground], FromQColor(base));
    }
};

QTEST_MAIN(TestFileGridColors)
#include "tst_filelist_gridcolors.moc"
