// A visual style chosen while the program runs reaches the secondary windows' text
// areas whole: background and text both change, and back again (after a switch to
// Auric the error text was #E8E8E8 on white; back in Windows near-black on #484848).

#include "core/base/ColorMath.h"
#include "core/conversion/ErrorLog.h"
#include "core/i18n/AppStrings.h"
#include "gui/appearance/VisualStyles.h"
#include "gui/conversion/FormErrors.h"
#include "gui/windows/FormCheckUpdate.h"
#include "gui/windows/FormOptions.h"

#include <QApplication>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QtTest>

#include <map>

namespace {

// The most common colour of a widget as drawn, and the colour that stands out from it most.
std::pair<QColor, QColor> backgroundAndText(QWidget *w)
{
    const QImage img = w->grab().toImage();
    std::map<QRgb, int> counts;
    for (int y = 2; y < img.height() - 2; ++y)
        for (int x = 2; x < img.width() - 2; ++x)
            ++counts[img.pixel(x, y) | 0xFF000000];
    QRgb bg = 0;
    int most = -1;
    for (const auto &[c, n] : counts)
        if (n > most) {
            most = n;
            bg = c;
        }
    QRgb best = bg;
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

} // namespace

class TestWindowStyles : public QObject
{
    Q_OBJECT
    TAppStrings m_strings;

    static QString stylesDir() { return qEnvironmentVariable("WAVELORE_SOURCE_DIR") + QStringLiteral("/resources/styles"); }

    // What the main window does on a switch: the style, then every window's colours.
    static TColorSet switchTo(TVisualStyles &styles, const QString &name, const QList<TSecondaryForm *> &windows)
    {
        styles.SetStyle(name);
        const TColorSet set = StyleColorSet(name, SystemColorsOf(QApplication::palette()));
        for (TSecondaryForm *f : windows)
            f->SetStyleColors(name, set);
        QCoreApplication::processEvents();
        return set;
    }

private Q_SLOTS:
    void textAreasFollowEverySwitch()
    {
        TVisualStyles styles(stylesDir());
        TFormErrors errors(nullptr, m_strings);
        TErrorLog log;
        for (int i = 1; i <= 6; ++i)
            log.AddErrorEntry(QStringLiteral("input%1.flac: Invalid data found when processing input").arg(i), i);
        errors.setLog(log, 6);
        TFormCheckUpdate update(nullptr, m_strings);
        update.memo->setPlainText(QStringLiteral("Checking available updates.\nPlease wait..."));
        errors.show();
        update.show();
        QVERIFY(QTest::qWaitForWindowExposed(&errors));
        QVERIFY(QTest::qWaitForWindowExposed(&update));
        const QStringList sequence{"Windows", "Auric", "Windows", "Carbon", "Iceberg Classico", "TabletDark", "Windows"};
        for (const QString &name : sequence) {
            const TColorSet set = switchTo(styles, name, {&errors, &update});
            {
                const auto [bg, text] = backgroundAndText(errors.me->viewport());
                QCOMPARE(bg, ToQColor(set[csGridColumnsBackground]));
                const double ratio = ContrastRatio(FromQColor(text), FromQColor(bg));
                QVERIFY2(ratio >= 4.5, qPrintable(QStringLiteral("%1: errors %2 on %3").arg(name, text.name(), bg.name())));
            }
            {
                const auto [bg, text] = backgroundAndText(update.memo->viewport());
                QCOMPARE(bg, QApplication::palette().color(QPalette::Button));
                const double ratio = ContrastRatio(FromQColor(text), FromQColor(bg));
                QVERIFY2(ratio >= 4.5, qPrintable(QStringLiteral("%1: update %2 on %3").arg(name, text.name(), bg.name())));
            }
        }
    }

    // The options window's "File list" panel in the header-panel colours of the style.
    void optionsPanelColours()
    {
        TVisualStyles styles(stylesDir());
        TFormOptions options(nullptr, m_strings);
        options.show();
        QVERIFY(QTest::qWaitForWindowExposed(&options));
        auto *panel = options.findChild<QGroupBox *>(QStringLiteral("pnFileList"));
        for (const QString &name : {QStringLiteral("Auric"), QStringLiteral("Carbon"), QStringLiteral("Windows")}) {
            const TColorSet set = switchTo(styles, name, {&options});
            QVERIFY(panel);
            const auto [bg, text] = backgroundAndText(panel);
            // The style may shade the panel's inside a step; the colour is the set's.
            const QColor want = ToQColor(set[csHeaderPanelBackground]);
            if (ColorSetIndex(name) != WindowsColorSetIndex)
                QVERIFY2(std::abs(bg.red() - want.red()) <= 6 && std::abs(bg.green() - want.green()) <= 6
                             && std::abs(bg.blue() - want.blue()) <= 6,
                         qPrintable(QStringLiteral("%1: %2 instead of %3").arg(name, bg.name(), want.name())));
            QVERIFY2(ContrastRatio(FromQColor(text), FromQColor(bg)) >= 4.5, qPrintable(name));
        }
    }
};

QTEST_MAIN(TestWindowStyles)
#include "tst_windows_styles.moc"
