/*
 * Checks FitWindowToScreens, which places a window from its saved geometry, a designed size of
 * 1044 x 734, a minimum of 650 x 400, the available screen areas and the frame margins. In each
 * expected rectangle the top-left is the frame's top-left and the size is the client size. fit()
 * compares the result, then checks that the rectangle with its frame lies on one screen whenever
 * some screen is large enough to hold it. The rows cover first starts, saved rectangles that fit,
 * overhang, lost their screen or are too large, and having no screens.
 */
#include "core/settings/WindowPlacement.h"

#include <QtTest>

// Registers the list type so it can be a QTest data column and be fetched in fit().
Q_DECLARE_METATYPE(QList<QRect>)

class TestWindowPlacement : public QObject
{
    Q_OBJECT
private slots:
    void fit_data()
    {
        QTest::addColumn<QRect>("saved");
        QTest::addColumn<QList<QRect>>("screens"); // available areas, primary first
        QTest::addColumn<QMargins>("frame");
        QTest::addColumn<QRect>("expected");
        const QSize designed(1044, 734);
        const QMargins none;
        // A title bar of 30 and borders of 2, so the frame adds 4 to the width and 32 to the
        // height.
        const QMargins deco(2, 30, 2, 2);
        const QRect fullHd(0, 0, 1920, 1080);
        const QRect second(1920, 0, 1920, 1080);

        // First start: the designed size, centred, shrunk only when the screen is smaller.
        QTest::newRow("first start, large screen") << QRect() << QList<QRect>{fullHd} << none
                                                   << QRect(438, 173, 1044, 734);
        // The outer size 1048 x 766 is centred: (1920-1048)/2 = 436 and (1080-766)/2 = 157,
        // against 438 and 173 in the row above, which has no frame.
        QTest::newRow("first start, frame counted") << QRect() << QList<QRect>{fullHd} << deco
                                                    << QRect(436, 157, 1044, 734);
        // (1280-1044)/2 = 118 and (800-734)/2 = 33. In the next row the outer height 766 exceeds
        // 667, so the height becomes 667-32 = 635 at y 0, and x is half of 19 rounded down, 9.
        QTest::newRow("first start, 1280 wide") << QRect() << QList<QRect>{QRect(0, 0, 1280, 800)} << none
                                                << QRect(118, 33, 1044, 734);
        // 1600 x 1000 pixels at a scale factor of 1.5 are 1067 x 667 device-independent ones.
        QTest::newRow("first start, scaled 1.5") << QRect() << QList<QRect>{QRect(0, 0, 1067, 667)} << deco
                                                 << QRect(9, 0, 1044, 635);
        // Centring uses the available area, so y is 32 + (736-734)/2 = 33.
        QTest::newRow("first start, panel on top")
            << QRect() << QList<QRect>{QRect(0, 32, 1366, 736)} << none << QRect(161, 33, 1044, 734);
        // The width would shrink to 640, but the minimum raises it to 650 and the window
        // overhangs. The height of 480 is above the minimum.
        QTest::newRow("first start, below the minimum")
            << QRect() << QList<QRect>{QRect(0, 0, 640, 480)} << none << QRect(0, 0, 650, 480);
        // The first list entry is the primary, so x is 1280 + 438 = 1718.
        QTest::newRow("first start, primary right of another")
            << QRect() << QList<QRect>{QRect(1280, 0, 1920, 1080), QRect(0, 0, 1280, 1024)} << none
            << QRect(1718, 173, 1044, 734);

        // A saved geometry stays where it was when it fits.
        QTest::newRow("saved, inside") << QRect(100, 50, 900, 600) << QList<QRect>{fullHd} << deco
                                       << QRect(100, 50, 900, 600);
        QTest::newRow("saved, on the second screen") << QRect(2000, 100, 900, 600)
                                                     << QList<QRect>{fullHd, second} << deco
                                                     << QRect(2000, 100, 900, 600);
        QTest::newRow("saved, on a screen left of the primary")
            << QRect(-1000, 100, 800, 600) << QList<QRect>{fullHd, QRect(-1280, 0, 1280, 1024)} << none
            << QRect(-1000, 100, 800, 600);
        // Partly off-screen: moved just far enough.
        QTest::newRow("saved, off the right edge") << QRect(1500, 50, 900, 600) << QList<QRect>{fullHd} << none
                                                   << QRect(1020, 50, 900, 600);
        // The outer height is 632, so the top moves to 1080 - 632 = 448.
        QTest::newRow("saved, off the bottom with frame") << QRect(100, 700, 900, 600) << QList<QRect>{fullHd}
                                                          << deco << QRect(100, 448, 900, 600);
        QTest::newRow("saved, off the left and top") << QRect(-300, -40, 900, 600) << QList<QRect>{fullHd} << none
                                                     << QRect(0, 0, 900, 600);
        // The overlap with the second screen, 880 wide, beats the 120 on the first, so x moves to
        // 1920 and y to 1080 - 700 = 380.
        QTest::newRow("saved, across two screens, mostly the second")
            << QRect(1800, 600, 1000, 700) << QList<QRect>{fullHd, second} << none << QRect(1920, 380, 1000, 700);
        // The screen it was on is gone: centred on the primary screen.
        QTest::newRow("saved, screen gone") << QRect(2500, 200, 900, 600) << QList<QRect>{fullHd} << none
                                            << QRect(510, 240, 900, 600);
        // A lost rectangle is centred on the primary: (1920-900)/2 = 510 and (1080-600)/2 = 240.
        QTest::newRow("saved, far above") << QRect(100, -5000, 900, 600) << QList<QRect>{fullHd} << none
                                          << QRect(510, 240, 900, 600);
        // Larger than the screen: shrunk to it.
        QTest::newRow("saved, larger than the screen") << QRect(-10, -10, 3000, 2000) << QList<QRect>{fullHd}
                                                       << deco << QRect(0, 0, 1916, 1048);
        // Only the height is cut, to 667, and x is pulled back to 1067 - 1044 = 23. In the row
        // above, the frame leaves 1920-4 = 1916 by 1080-32 = 1048.
        QTest::newRow("saved, larger than a scaled screen")
            << QRect(274, 0, 1044, 734) << QList<QRect>{QRect(0, 0, 1067, 667)} << none << QRect(23, 0, 1044, 667);
        // Shrinking to 600 x 380 falls below the minimum, so the minimum wins.
        QTest::newRow("saved, minimum wins over a tiny screen")
            << QRect(50, 50, 700, 500) << QList<QRect>{QRect(0, 0, 600, 380)} << none << QRect(0, 0, 650, 400);

        // No screen known: nothing to fit to.
        QTest::newRow("no screens, saved") << QRect(5, 6, 700, 500) << QList<QRect>{} << none
                                           << QRect(5, 6, 700, 500);
        // A null rectangle is not usable, so the designed size is placed at the origin.
        QTest::newRow("no usable screens, first start") << QRect() << QList<QRect>{QRect()} << none
                                                        << QRect(QPoint(0, 0), designed);
    }
    void fit()
    {
        QFETCH(QRect, saved);
        QFETCH(QList<QRect>, screens);
        QFETCH(QMargins, frame);
        QFETCH(QRect, expected);
        // The designed and minimum sizes are the same for every row.
        const QRect got = FitWindowToScreens(saved, QSize(1044, 734), QSize(650, 400), screens, frame);
        QCOMPARE(got, expected);
        // Whatever fits lies wholly on one screen, frame included.
        const QRect outer(got.topLeft(), got.size() + QSize(frame.left() + frame.right(), frame.top() + frame.bottom()));
        bool fitsSomewhere = false, onAScreen = false;
        for (const QRect &s : screens) {
            // The containment check below runs only when some screen can hold the frame-inclusive
            // rectangle. This spares rows where the minimum forces an overhang.
            fitsSomewhere = fitsSomewhere || (s.width() >= outer.width() && s.height() >= outer.height());
            onAScreen = onAScreen || s.contains(outer);
        }
        if (fitsSomewhere)
            QVERIFY(onAScreen);
    }
};

// The moc include supplies the meta-object code for the class declared in this source file.
QTEST_GUILESS_MAIN(TestWindowPlacement)
#include "tst_settings_windowplacement.moc"
