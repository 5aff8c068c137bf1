// The colour arithmetic the styles and painted controls share: shades, moves towards
// white, and the WCAG 2 contrast rules.

#include "core/base/ColorMath.h"

#include <QStringList>
#include <QtTest>

namespace {

// Results are compared as "r,g,b" text, so a failing row prints readable channel values.
QString rgb(TColor c)
{
    return QStringLiteral("%1,%2,%3").arg(ColorRed(c)).arg(ColorGreen(c)).arg(ColorBlue(c));
}

// "r,g,b"
TColor parse(const QString &text)
{
    const QStringList c = text.split(QLatin1Char(','));
    // Expects exactly the "r,g,b" form the rows use; nothing is validated.
    return RGBColor(c.at(0).toInt(), c.at(1).toInt(), c.at(2).toInt());
}

} // namespace

class TestColorMath : public QObject
{
    Q_OBJECT
private slots:
    void shades_data();
    void shades();
    void contrast_data();
    void contrast();
    void readableText_data();
    void readableText();
};

// Integer steps per channel, clamped; the move towards white rounds half away from zero.
void TestColorMath::shades_data()
{
    QTest::addColumn<QString>("op");
    QTest::addColumn<QString>("color");
    QTest::addColumn<int>("percent");
    QTest::addColumn<QString>("result");
    // Each channel grows by its percentage: 100+20=120, 200+40=240, 50+10=60.
    QTest::newRow("lighter") << "lighter" << "100,200,50" << 20 << "120,240,60";
    // 200+60=260 and 250+75=325 both clamp to 255, while 10+3 gives 13.
    QTest::newRow("lighter clamps") << "lighter" << "200,250,10" << 30 << "255,255,13";
    // The step is proportional to the channel, so zero channels stay zero at any percentage.
    QTest::newRow("lighter keeps black") << "lighter" << "0,0,0" << 150 << "0,0,0";
    // The step is truncated before it is subtracted: for 55, 15% is 8.25, which becomes 8, giving
    // 47; 100 and 200 lose exactly 15 and 30.
    QTest::newRow("darker truncates") << "darker" << "100,200,55" << 15 << "85,170,47";
    QTest::newRow("darker to black") << "darker" << "10,20,30" << 100 << "0,0,0";
    // Each channel moves half its distance to 255: 0+127.5 rounds to 128, 100+77.5 rounds to 178,
    // and 255 has no distance left.
    QTest::newRow("towards white half") << "towardsWhite" << "0,100,255" << 50 << "128,178,255";
    // A negative percentage moves away from white: 200−11=189, 100−31=69, and 0−51 clamps to 0.
    QTest::newRow("away from white clamps") << "towardsWhite" << "200,100,0" << -20 << "189,69,0";
    QTest::newRow("towards white all the way") << "towardsWhite" << "12,34,56" << 100 << "255,255,255";
}

void TestColorMath::shades()
{
    QFETCH(QString, op);
    QFETCH(QString, color);
    QFETCH(int, percent);
    QFETCH(QString, result);
    const TColor in = parse(color);
    const TColor out = op == QLatin1String("lighter")  ? ColorLighter(in, percent)
                       : op == QLatin1String("darker") ? ColorDarker(in, percent)
                                                       : ColorTowardsWhite(in, percent);
    QCOMPARE(rgb(out), result);
}

// WCAG 2 contrast, checked against published figures.
void TestColorMath::contrast_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<double>("ratio");
    // The ratio is (lighter luminance + 0.05) / (darker luminance + 0.05): white is 1.05 and black
    // is 0.05, giving 21.
    QTest::newRow("black on white") << "0,0,0" << "255,255,255" << 21.0;
    QTest::newRow("equal") << "120,30,200" << "120,30,200" << 1.0;
    // Greys 118 and 119 sit either side of 4.5, the line the readable-text rows depend on.
    QTest::newRow("grey 118 on white") << "118,118,118" << "255,255,255" << 4.54;
    QTest::newRow("grey 119 on white") << "119,119,119" << "255,255,255" << 4.48;
    QTest::newRow("white on pure blue") << "255,255,255" << "0,0,255" << 8.59;
    QTest::newRow("white on pure red") << "255,255,255" << "255,0,0" << 4.0;
    QTest::newRow("white on light blue") << "255,255,255" << "173,216,230" << 1.53;
    QTest::newRow("order does not matter") << "255,255,255" << "0,128,255" << 3.8;
}

void TestColorMath::contrast()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(double, ratio);
    // The expected figures have two decimals, hence the 0.01 tolerance; the message prints the
    // actual ratio.
    QVERIFY2(qAbs(ContrastRatio(parse(a), parse(b)) - ratio) < 0.01,
             qPrintable(QString::number(ContrastRatio(parse(a), parse(b)))));
    // Swapping the arguments must give exactly the same value, not just a close one.
    QCOMPARE(ContrastRatio(parse(a), parse(b)), ContrastRatio(parse(b), parse(a)));
}

void TestColorMath::readableText_data()
{
    QTest::addColumn<QString>("preferred");
    QTest::addColumn<QString>("background1");
    QTest::addColumn<QString>("background2");
    QTest::addColumn<QString>("text");
    // White gives only 1.53 against light blue, so it is replaced, here by black.
    QTest::newRow("white on light blue") << "255,255,255" << "173,216,230" << "173,216,230" << "0,0,0";
    QTest::newRow("yellow on dark red kept") << "255,255,0" << "150,0,0" << "150,0,0" << "255,255,0";
    // The cut lies between 4.48 and 4.54: grey 119 is replaced and grey 118 is kept.
    QTest::newRow("grey 119 on white fails") << "119,119,119" << "255,255,255" << "255,255,255" << "0,0,0";
    QTest::newRow("grey 118 on white passes") << "118,118,118" << "255,255,255" << "255,255,255" << "118,118,118";
    QTest::newRow("dark on dark") << "40,40,40" << "30,30,60" << "30,30,60" << "255,255,255";
    // Black is readable on the lighter end of the gradient but not on the darker one, and the
    // darker end decides.
    QTest::newRow("the worse gradient end counts") << "0,0,0" << "120,120,120" << "60,60,60" << "255,255,255";
}

void TestColorMath::readableText()
{
    QFETCH(QString, preferred);
    QFETCH(QString, background1);
    QFETCH(QString, background2);
    QFETCH(QString, text);
    QCOMPARE(rgb(ReadableTextColor(parse(preferred), parse(background1), parse(background2))), text);
}

QTEST_GUILESS_MAIN(TestColorMath)
#include "tst_base_colormath.moc"
