/*
 * Checks the style manager against a temporary folder of sheets and confirms that only readable
 * ones are listed after the built-in "Windows" entry. It also checks that switching applies a
 * sheet's text and the palette from its leading comment to the application, and that going back,
 * or destroying the manager, restores the desktop style and palette captured at start. The
 * remaining tests cover the icon helpers, the palette helpers, and whether empty check boxes and
 * radio buttons are visible in the dark styles shipped in the source tree.
 */
#include "gui/appearance/VisualStyles.h"
#include "core/base/ColorMath.h"
#include "core/encoding/ProfileItemLook.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QVBoxLayout>
#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QtTest>

class TestVisualStyles : public QObject
{
    Q_OBJECT
private:
    // Holds every sheet written in initTestCase for the whole run; listsUsableSheetsOnly and
    // switchingAndBack read from it.
    QTemporaryDir m_dir;
    // Captured before any manager switches styles, so it is the baseline that "Windows" and
    // destruction must return to.
    QString m_desktopStyle;
    QPalette m_desktopPalette;

    // QVERIFY returns from this helper only, so a failed open stops the write but not initTestCase
    // itself.
    void write(const QString &name, const QByteArray &data)
    {
        QFile f(m_dir.filePath(name));
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(data);
    }
    // Puts a zero byte after each input byte, which makes ASCII text into little-endian UTF-16
    // with no byte-order mark, a form the manager must reject.
    static QByteArray utf16NoMark(const QByteArray &latin1)
    {
        QByteArray out;
        for (char c : latin1) {
            out.append(c);
            out.append('\0');
        }
        return out;
    }
    // Fully opaque, so the alpha seen after dimming comes from DimmedAlpha(255) alone.
    static QIcon solidIcon()
    {
        QPixmap pm(16, 16);
        pm.fill(QColor(200, 30, 30, 255));
        return QIcon(pm);
    }
    // Samples the centre pixel of a 16x16 rendering; the test icons are filled uniformly, so one
    // pixel stands for the whole icon.
    static int alphaAtCentre(const QIcon &icon)
    {
        return icon.pixmap(16, 16).toImage().pixelColor(8, 8).alpha();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // Read before any TVisualStyles exists, so the style and palette are still the desktop's
        // own.
        m_desktopStyle = QApplication::style()->name();
        m_desktopPalette = QApplication::palette();
        // The leading comment carries the name "Alpha" and the Base and Text colours that
        // switchingAndBack expects in the palette.
        write("a.qss", "/* Alpha\n   base: #102030\n   text: #f0f0f0\n*/\nQPushButton { padding: 7px; }\n");
        write("b-empty.qss", "");
        // Bytes with embedded zeros, passed with an explicit length of 20 so the zeros are kept
        // rather than ending the literal.
        write("c-binary.qss", QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x10", 20));
        write("d-utf16.qss", utf16NoMark("/* Gamma */\nQLabel { color: red; }\n"));
        write("e-broken.qss", "/* Delta */\nQLabel { color: red;\n");
        // Differs from "Alpha" only in case, so it is rejected as a duplicate.
        write("f-again.qss", "/* ALPHA */\nQLabel { }\n");
        // Takes the name of the built-in entry and is rejected.
        write("g-windows.qss", "/* Windows */\nQLabel { }\n");
        write("h.qss", "/* Beta Mod */\nQLabel { color: #123456; }\n");
        // Not a .qss file, so it is neither listed nor counted among the six rejected files (b to
        // g).
        write("notes.txt", "/* Epsilon */\nQLabel { }\n");
    }

    // "Windows" first, then the usable sheets in file-name order; bad files are left out.
    void listsUsableSheetsOnly()
    {
        TVisualStyles styles(m_dir.path());
        QCOMPARE(styles.names(), QStringList({"Windows", "Alpha", "Beta Mod"}));
        QCOMPARE(styles.Count(), 3);
        // Six rejected files: empty, binary, UTF-16, unclosed brace, case-duplicate of Alpha and
        // the reused name Windows.
        QCOMPARE(styles.rejected().size(), 6);
        QCOMPARE(styles.ActiveStyle().Name, QStringLiteral("Windows"));
        QCOMPARE(styles.ActiveStyle().Index, 0);
        // Name lookup ignores case: "beta mod" finds index 2. A rejected sheet such as Gamma gives
        // -1.
        QCOMPARE(styles.GetStyleIndex("beta mod"), 2);
        QCOMPARE(styles.GetStyleIndex("Gamma"), -1);
        QVERIFY(styles.AsText().contains(QStringLiteral("2 = Beta Mod")));
    }

    void missingFolderLeavesWindows_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::newRow("missing") << m_dir.filePath("nowhere");
        // A null folder name must behave like a missing folder.
        QTest::newRow("empty name") << QString();
    }
    void missingFolderLeavesWindows()
    {
        QFETCH(QString, folder);
        TVisualStyles styles(folder);
        QCOMPARE(styles.names(), QStringList{"Windows"});
        // With only "Windows" listed, any other name fails and the style sheet stays empty.
        QVERIFY(!styles.SetStyle("Alpha"));
        QCOMPARE(qApp->styleSheet(), QString());
    }

    // Switching applies the sheet and its palette to the application; "Windows" brings
    // the desktop's look back; an unknown name changes nothing.
    void switchingAndBack()
    {
        TVisualStyles styles(m_dir.path());
        QLabel label("x");
        QVERIFY(styles.SetStyle("alpha"));
        QCOMPARE(styles.ActiveStyle().Name, QStringLiteral("Alpha"));
        QCOMPARE(styles.ActiveStyle().Index, 1);
        QVERIFY(qApp->styleSheet().contains(QStringLiteral("padding: 7px")));
        // The Base and Text colours come from the "base:" and "text:" lines in a.qss's leading
        // comment.
        QCOMPARE(QApplication::palette().color(QPalette::Base), QColor(0x10, 0x20, 0x30));
        QCOMPARE(QApplication::palette().color(QPalette::Text), QColor(0xf0, 0xf0, 0xf0));

        // Gamma exists as a file but was rejected, so selecting it fails and Alpha stays active.
        QVERIFY(!styles.SetStyle("Gamma"));
        QCOMPARE(styles.ActiveStyle().Name, QStringLiteral("Alpha"));

        styles.SetNextStyle();
        QCOMPARE(styles.ActiveStyle().Name, QStringLiteral("Beta Mod"));
        QVERIFY(qApp->styleSheet().contains(QStringLiteral("#123456")));
        styles.SetNextStyle(); // wraps to the first
        QCOMPARE(styles.ActiveStyle().Name, QStringLiteral("Windows"));
        QCOMPARE(qApp->styleSheet(), QString());
        // Choosing "Windows" restores the desktop style itself as well as clearing the sheet.
        QCOMPARE(QApplication::style()->name(), m_desktopStyle);
        QCOMPARE(QApplication::palette().color(QPalette::Base), m_desktopPalette.color(QPalette::Base));
    }

    // The manager leaves the application as it found it.
    void destructionRestoresTheDesktopLook()
    {
        {
            TVisualStyles styles(m_dir.path());
            QVERIFY(styles.SetStyle("Alpha"));
            QVERIFY(!qApp->styleSheet().isEmpty());
        }
        QCOMPARE(qApp->styleSheet(), QString());
        QCOMPARE(QApplication::palette().color(QPalette::Base), m_desktopPalette.color(QPalette::Base));
    }

    // A sheet that disappears from the folder: reading it again goes back to Windows.
    void rereadingWithoutTheActiveSheet()
    {
        QTemporaryDir dir;
        QFile::copy(m_dir.filePath("h.qss"), dir.filePath("h.qss"));
        TVisualStyles styles(dir.path());
        QVERIFY(styles.SetStyle("Beta Mod"));
        // The list is reread while h.qss still exists, so the active style is kept.
        styles.GetStyles();
        QCOMPARE(styles.ActiveStyle().Name, QStringLiteral("Beta Mod")); // still there: kept
        QVERIFY(QFile::remove(dir.filePath("h.qss")));
        // h.qss is now gone, so the active style cannot be found and the manager falls back to
        // Windows.
        styles.GetStyles();
        QCOMPARE(styles.ActiveStyle().Name, QStringLiteral("Windows"));
        QCOMPARE(qApp->styleSheet(), QString());
    }

    void dimmedIcon()
    {
        // Dimming keeps the colour channels and changes only the alpha, to DimmedAlpha of the
        // original.
        const QIcon dimmed = DimmedIcon(solidIcon());
        QCOMPARE(alphaAtCentre(dimmed), DimmedAlpha(255));
        const QColor c = dimmed.pixmap(16, 16).toImage().pixelColor(8, 8);
        QCOMPARE(c.red(), 200); // the colour stays, only the alpha drops
        // A null icon stays null rather than becoming a blank picture.
        QVERIFY(DimmedIcon(QIcon()).isNull());
    }

    // Dark grey strokes turn light, keeping their tint; light and coloured ones stay.
    void darkGreyStrokesTurnLight_data()
    {
        QTest::addColumn<QColor>("drawn");
        QTest::addColumn<QColor>("shown");
        // HSL lightness L = (max+min)/2 is mirrored to 255-L by adding 255-2L to each channel;
        // grey 60 gives +135, so 195.
        QTest::newRow("dark grey") << QColor(60, 60, 60) << QColor(195, 195, 195);
        QTest::newRow("black") << QColor(0, 0, 0) << QColor(255, 255, 255);
        // L = (80+50)/2 = 65, so each channel gains 255-130 = 125, keeping the blue tint: 50, 60,
        // 80 become 175, 185, 205.
        QTest::newRow("bluish dark grey") << QColor(50, 60, 80) << QColor(175, 185, 205);
        QTest::newRow("light grey stays") << QColor(180, 180, 180) << QColor(180, 180, 180);
        // A saturated colour is left alone even though it is dark.
        QTest::newRow("dark red stays") << QColor(120, 20, 20) << QColor(120, 20, 20);
    }
    void darkGreyStrokesTurnLight()
    {
        QFETCH(QColor, drawn);
        QFETCH(QColor, shown);
        QPixmap pm(16, 16);
        pm.fill(drawn);
        // The colour is read back after DimmedIcon, so inversion and dimming are tested together.
        const QColor c = DimmedIcon(QIcon(pm)).pixmap(16, 16).toImage().pixelColor(8, 8);
        // Within one step: the lowered alpha is stored premultiplied.
        QVERIFY2(qAbs(c.red() - shown.red()) <= 1 && qAbs(c.green() - shown.green()) <= 1
                     && qAbs(c.blue() - shown.blue()) <= 1,
                 qPrintable(c.name() + QStringLiteral(" instead of ") + shown.name()));
    }

    // Dimming twice does not dim twice, and a light style gets the picture back.
    void actionIconsDimAndBack()
    {
        QAction a(solidIcon(), "a");
        QAction none("no icon");
        // The null pointer must be skipped, and an action without an icon keeps a null icon.
        SetActionIconsDimmed({&a, &none, nullptr}, true);
        // A second dimming call on already-dimmed actions must leave the alpha at one dimming.
        SetActionIconsDimmed({&a, &none}, true);
        QCOMPARE(alphaAtCentre(a.icon()), DimmedAlpha(255));
        QVERIFY(none.icon().isNull());
        // Undimming restores full opacity, so the original picture is kept somewhere rather than
        // rebuilt from the dimmed one.
        SetActionIconsDimmed({&a}, false);
        QCOMPARE(alphaAtCentre(a.icon()), 255);
    }

    // In every shipped dark style an empty check box and radio button stand out from
    // the window: some pixel of the box reaches 3:1 against the window colour, as
    // controls must.
    void emptyBoxesShowInDarkStyles_data()
    {
        QTest::addColumn<QString>("name");
        // The shipped styles are found through WAVELORE_SOURCE_DIR, so this data function depends
        // on that variable being set.
        const QDir dir(qEnvironmentVariable("WAVELORE_SOURCE_DIR") + QStringLiteral("/resources/styles"));
        TVisualStyles styles(dir.path());
        int dark = 0;
        for (const QString &name : styles.names())
            if (IsDarkStyleName(name)) {
                QTest::newRow(qPrintable(name)) << name;
                ++dark;
            }
        // Guards against a wrong path or a renamed style, either of which would silently leave no
        // rows to test.
        QVERIFY(dark >= 2);
    }
    void emptyBoxesShowInDarkStyles()
    {
        QFETCH(QString, name);
        TVisualStyles styles(qEnvironmentVariable("WAVELORE_SOURCE_DIR") + QStringLiteral("/resources/styles"));
        QVERIFY(styles.SetStyle(name));
        QWidget w;
        auto *l = new QVBoxLayout(&w);
        auto *check = new QCheckBox(QStringLiteral("Keep the dates"), &w);
        auto *radio = new QRadioButton(QStringLiteral("Rename"), &w);
        l->addWidget(check);
        l->addWidget(radio);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // The window colour is read after the style is applied, so it is the dark style's own
        // background.
        const TColor window = FromQColor(w.palette().color(QPalette::Window));
        for (QAbstractButton *b : std::initializer_list<QAbstractButton *>{check, radio}) {
            QStyleOptionButton opt;
            opt.initFrom(b);
            // Only the indicator rectangle is grabbed, so the label text cannot supply the needed
            // contrast.
            const QRect box = b->style()->subElementRect(
                qobject_cast<QCheckBox *>(b) ? QStyle::SE_CheckBoxIndicator : QStyle::SE_RadioButtonIndicator, &opt, b);
            QVERIFY(!box.isEmpty());
            const QImage img = b->grab(box).toImage();
            double best = 0;
            for (int y = 0; y < img.height(); ++y)
                for (int x = 0; x < img.width(); ++x)
                    best = std::max(best, ContrastRatio(FromQColor(img.pixelColor(x, y)), window));
            QVERIFY2(best >= 3.0, qPrintable(QStringLiteral("%1: %2").arg(b->text()).arg(best)));
        }
        // Puts the desktop look back while the widget still exists, before the manager is
        // destroyed.
        styles.SetWindowsStyle();
    }

    void paletteColours()
    {
        QPalette p;
        p.setColor(QPalette::Base, QColor(1, 2, 3));
        p.setColor(QPalette::Highlight, QColor(4, 5, 6));
        // Only the palette roles set here are checked, after conversion to the RGBColor form.
        const TSystemColors s = SystemColorsOf(p);
        QCOMPARE(s.Base, RGBColor(1, 2, 3));
        QCOMPARE(s.Highlight, RGBColor(4, 5, 6));
        QCOMPARE(ToQColor(RGBColor(7, 8, 9)), QColor(7, 8, 9));
        QCOMPARE(FromQColor(QColor(7, 8, 9)), RGBColor(7, 8, 9));
    }
};

QTEST_MAIN(TestVisualStyles)
#include "tst_visual_styles.moc"
