// The profile list as painted: readable text on every item colour, and the chosen
// profile marked in the open list.

#include "core/base/ColorMath.h"
#include "gui/controls/ProfileCombo.h"

#include <QImage>
#include <QPainter>
#include <QtTest>

namespace {

TProfileInfo profile(const QString &name, TColor bg, TColor fg)
{
    TProfileInfo p;
    p.ShortFileName = name + QStringLiteral(".ini");
    p.DisplayName = name;
    p.BgColor = bg;
    p.FontColor = fg;
    return p;
}

// An item of the open list as the combo paints it.
QImage paintListItem(const TProfileCombo &cb, int row, QStyle::State state)
{
    QImage img(240, TProfileCombo::ItemHeight, QImage::Format_RGB32);
    img.fill(Qt::magenta);
    QPainter p(&img);
    cb.paintItem(&p, img.rect(), row, state, true);
    return img;
}

// Pixels of the item's text: those far from its background colour.
int textPixels(const QImage &img, const QColor &background, QColor *textColour = nullptr)
{
    int n = 0;
    for (int y = 4; y < img.height() - 4; ++y)
        for (int x = 12; x < img.width() / 2; ++x) {
            const QColor c = img.pixelColor(x, y);
            if (qAbs(c.lightness() - background.lightness()) > 60) {
                ++n;
                if (textColour)
                    *textColour = c;
            }
        }
    return n;
}

} // namespace

class TestProfileCombo : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void itemTextReadable_data();
    void itemTextReadable();
    void currentItemMarked();
};

void TestProfileCombo::itemTextReadable_data()
{
    QTest::addColumn<QColor>("background");
    QTest::addColumn<QColor>("font");
    QTest::newRow("white on light blue") << QColor(173, 216, 230) << QColor(Qt::white);
    QTest::newRow("white on yellow") << QColor(255, 230, 90) << QColor(Qt::white);
    QTest::newRow("black on navy") << QColor(10, 20, 90) << QColor(Qt::black);
}

// The text drawn on a coloured item contrasts with it by at least 4.5:1.
void TestProfileCombo::itemTextReadable()
{
    QFETCH(QColor, background);
    QFETCH(QColor, font);
    TProfileCombo cb;
    const auto tc = [](const QColor &c) { return RGBColor(c.red(), c.green(), c.blue()); };
    cb.setProfiles(QStringLiteral("Last"), QStringLiteral("Defaults"),
                   {profile(QStringLiteral("MP3 - VBR V2"), tc(background), tc(font))}, QStringLiteral("Extract"));
    cb.resize(240, TProfileCombo::ItemHeight);
    const QImage img = paintListItem(cb, 2, QStyle::State_None);
    const QColor bg = img.pixelColor(img.width() - 20, img.height() - 3);
    QColor text;
    QVERIFY2(textPixels(img, bg, &text) > 20, "no readable text drawn");
    const double ratio = ContrastRatio(tc(text), tc(bg));
    QVERIFY2(ratio >= 4.5, qPrintable(QStringLiteral("contrast %1 of %2 on %3").arg(ratio).arg(text.name(), bg.name())));
}

// In the open list the current item carries a frame and a check mark that the same item
// lacks when it is not the current one, whatever its colours.
void TestProfileCombo::currentItemMarked()
{
    TProfileCombo cb;
    cb.setProfiles(QStringLiteral("Last"), QStringLiteral("Defaults"),
                   {profile(QStringLiteral("Blue"), RGBColor(0, 128, 255), clWhite),
                    profile(QStringLiteral("Other"), RGBColor(0, 128, 255), clWhite)},
                   QStringLiteral("Extract"));
    cb.resize(240, TProfileCombo::ItemHeight);
    cb.setCurrentIndex(2);
    const QImage current = paintListItem(cb, 2, QStyle::State_None);
    const QImage other = paintListItem(cb, 3, QStyle::State_None);
    const QColor bg = other.pixelColor(other.width() - 20, other.height() / 2);
    // The frame runs along the left edge, the check mark sits at the right.
    const QPoint frame(1 + TProfileCombo::CurrentFrameWidth / 2, current.height() / 2);
    QVERIFY(current.pixelColor(frame) != other.pixelColor(frame));
    int markPixels = 0;
    for (int y = 0; y < current.height(); ++y)
        for (int x = current.width() - 30; x < current.width() - 6; ++x)
            if (current.pixelColor(x, y) != other.pixelColor(x, y))
                ++markPixels;
    QVERIFY2(markPixels > 10, qPrintable(QString::number(markPixels)));
    QCOMPARE(other.pixelColor(frame), bg);
}

QTEST_MAIN(TestProfileCombo)
#include "tst_controls_profilecombo.moc"
