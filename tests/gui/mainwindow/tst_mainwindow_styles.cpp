/*
 * Tests the main window's visual styles, using style sheets copied from the source tree into a
 * styles folder made fresh for each test, together with a broken file and a binary file. Each
 * window is built by makeWindow over that folder; a WaveLore.ini written beforehand supplies the
 * saved state it starts from. The tests check the listed names, what one switch recolours, the
 * refusal of unusable names, the settings panel's row of commands across languages, styles and
 * widths, the maximised state, and the style chosen at start. The application's style sheet is
 * shared, and the last test checks that destroying the window clears it.
 */
#include "core/base/IniFile.h"
#include "gui/appearance/VisualStyles.h"
#include "gui/controls/FlipPanel.h"
#include "gui/controls/ProfileCombo.h"
#include "gui/conversion/FormErrors.h"
#include "gui/conversion/FormProgress.h"
#include "gui/encoding/EncoderPanel.h"
#include "gui/encoding/ProfileSection.h"
#include "gui/filelist/FileGrid.h"
#include "gui/mainwindow/MainActions.h"
#include "gui/mainwindow/MainWindow.h"
#include "gui/mainwindow/SettingsPanel.h"

#include <QAction>
#include <QApplication>
#include <QPlainTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

// The main window with the shipped style sheets in its styles folder.
class TestMainWindowStyles : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString ini() const { return m_dir->filePath("WaveLore.ini"); }

    // The source is found through the WAVELORE_SOURCE_DIR environment variable; a failed copy
    // reports the path it tried.
    void copyShipped(const QString &file)
    {
        const QString from = qEnvironmentVariable("WAVELORE_SOURCE_DIR") + QStringLiteral("/resources/styles/") + file;
        QVERIFY2(QFile::copy(from, m_dir->filePath("styles/" + file)), qPrintable(from));
    }
    void writeFile(const QString &name, const QByteArray &data)
    {
        QFile f(m_dir->filePath(name));
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(data);
    }
    // The window is not shown here; the tests that need it on screen show it themselves.
    std::unique_ptr<TFormMain> makeWindow()
    {
        auto w = std::make_unique<TFormMain>(m_dir->path());
        TAppParams params = w->appParams();
        params.BatPreview = m_dir->filePath("preview.sh");
        w->setAppParams(params);
        w->createSecondaryForms();
        return w;
    }
    // The strongest alpha in an icon's picture: 255 for the normal set.
    static int maxAlpha(const QIcon &icon)
    {
        // The icon is drawn at 22 x 22 and converted to ARGB32, so qAlpha reads each pixel's alpha
        // whatever the source format.
        const QImage img = icon.pixmap(22, 22).toImage().convertToFormat(QImage::Format_ARGB32);
        int a = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                a = std::max(a, qAlpha(img.pixel(x, y)));
        return a;
    }

private slots:
    // Besides the two shipped sheets, Broken.qss has an unclosed brace and Binary.qss holds seven
    // raw bytes. The size is given explicitly because the data contains a NUL byte.
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(QDir(m_dir->path()).mkpath("styles"));
        copyShipped("Carbon.qss");
        copyShipped("IcebergClassico.qss");
        writeFile("styles/Broken.qss", "/* Broken */\nQLabel { color: red;\n");
        writeFile("styles/Binary.qss", QByteArray("\0\1\2\3\xff\xfe\xfd", 7));
    }

    // "Windows" comes first, then the usable files; Broken and Binary are not listed. The file
    // IcebergClassico.qss is listed as "Iceberg Classico".
    void namesFromTheStylesFolder()
    {
        auto w = makeWindow();
        QCOMPARE(w->visualStyleNames(), QStringList({"Windows", "Carbon", "Iceberg Classico"}));
        QCOMPARE(w->activeVisualStyle(), QStringLiteral("Windows"));
    }

    // One switch recolours the list, the toolbars, the icons, the profile list and the
    // progress and error windows, and the window stays where it was.
    void switchingRecoloursEverything()
    {
        auto w = makeWindow();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        const QPoint at = w->pos();
        QAction *convert = w->actions()->actConvert;
        QCOMPARE(maxAlpha(convert->icon()), 255);

        // The name is given in lower case; the window stores the listed spelling "Carbon".
        w->ApplyVisualStyle(QStringLiteral("carbon"));
        // The expected colours are taken from entry 1 of ColorSets().
        const TColorSet &carbon = ColorSets()[1];
        QCOMPARE(w->activeVisualStyle(), QStringLiteral("Carbon"));
        QCOMPARE(w->appParams().StyleName, QStringLiteral("Carbon"));
        QVERIFY(w->appParams().DarkStyle);
        QVERIFY(qApp->styleSheet().contains(QStringLiteral("QToolTip")));
        QVERIFY(w->grid()->hasStyleColors());
        QCOMPARE(w->grid()->view()->palette().color(QPalette::Base), ToQColor(carbon[csGridColumnsBackground]));
        QCOMPARE(w->toolbarSkin(), QStringLiteral("Carbon"));
        QCOMPARE(w->mainToolBar()->property("wlSkin").toString(), QStringLiteral("Carbon"));
        QVERIFY(!w->mainToolBar()->styleSheet().isEmpty());
        // Under Carbon the icons are dimmed: no pixel may be more opaque than DimmedAlpha(255).
        QVERIFY(maxAlpha(convert->icon()) <= DimmedAlpha(255));
        QCOMPARE(w->encoderPanel()->profileSection()->cbProfile->styleName(), QStringLiteral("Carbon"));
        QCOMPARE(w->errorsWindow()->me->palette().color(QPalette::Base), ToQColor(carbon[csGridColumnsBackground]));
        QCOMPARE(w->progressWindow()->barColor(), ToQColor(carbon[csProgressLevel01]));
        QCOMPARE(w->pos(), at);

        // Switching back removes everything: the application sheet, the grid colours, and the
        // toolbar's own sheet. The toolbar skin returns to "main" and the icons to full opacity.
        w->ApplyVisualStyle(QStringLiteral("Windows"));
        QCOMPARE(w->activeVisualStyle(), QStringLiteral("Windows"));
        QVERIFY(!w->appParams().DarkStyle);
        QCOMPARE(qApp->styleSheet(), QString());
        QVERIFY(!w->grid()->hasStyleColors());
        QCOMPARE(w->toolbarSkin(), QStringLiteral("main"));
        QVERIFY(w->mainToolBar()->styleSheet().isEmpty());
        QCOMPARE(maxAlpha(convert->icon()), 255);
        QCOMPARE(w->pos(), at);
    }

    // A name the folder does not have changes nothing of the look in force.
    void unknownNameKeepsTheStyle()
    {
        auto w = makeWindow();
        w->ApplyVisualStyle(QStringLiteral("Iceberg Classico"));
        QCOMPARE(w->activeVisualStyle(), QStringLiteral("Iceberg Classico"));
        // Broken is not among the usable names, so the active style and the saved name both stay
        // on "Iceberg Classico".
        w->ApplyVisualStyle(QStringLiteral("Broken"));
        QCOMPARE(w->activeVisualStyle(), QStringLiteral("Iceberg Classico"));
        QCOMPARE(w->appParams().StyleName, QStringLiteral("Iceberg Classico"));
        w->ApplyVisualStyle(QStringLiteral("Windows"));
    }

    // The settings panel's commands show their whole captions in every shipped language
    // and style, at the panel's designed width and narrower: where one line is too short
    // they take a second, and ">>>" stays in the top right corner.
    void panelCommandsFit_data()
    {
        // An empty language means the built-in English. Every language file is crossed with three
        // styles and two widths, so each file adds six rows. French.ini must exist, so an empty or
        // misplaced folder fails here instead of yielding no rows.
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("style");
        QTest::addColumn<int>("width");
        const QStringList languages =
            QDir(qEnvironmentVariable("WAVELORE_SOURCE_DIR") + QStringLiteral("/resources/lang")).entryList({"*.ini"});
        QVERIFY(languages.contains("French.ini"));
        for (const QString &language : QStringList{QString()} + languages)
            for (const QString &style : {"Windows", "Carbon", "Iceberg Classico"})
                for (int width : {TSettingsPanel::DesignedWidth, 240})
                    QTest::addRow("%s %s %d", qPrintable(language.isEmpty() ? "English" : language), qPrintable(style), width)
                        << language << QString(style) << width;
    }
    void panelCommandsFit()
    {
        QFETCH(QString, language);
        QFETCH(QString, style);
        QFETCH(int, width);
        auto w = makeWindow();
        w->resize(900, 700);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        // The style first, then the language: both switches must leave the row whole.
        w->ApplyVisualStyle(style);
        if (!language.isEmpty()) {
            w->applyLanguageFile(qEnvironmentVariable("WAVELORE_SOURCE_DIR") + "/resources/lang/" + language);
        }
        TSettingsPanel *p = w->settingsPanel();
        // QTRY_COMPARE retries until the splitter has given the panel that width; processEvents
        // then lets the row finish its layout.
        p->setWidthInSplitter(width);
        QTRY_COMPARE(p->width(), width);
        QCoreApplication::processEvents();
        QWidget *nav = p->hideButton()->parentWidget();
        const QRect row = nav->rect();
        QList<QRect> taken;
        // Each visible button must be at least as wide as its size hint, lie inside the row and
        // the panel, and overlap none of the buttons checked before it.
        for (QToolButton *b : nav->findChildren<QToolButton *>()) {
            if (!b->isVisible())
                continue;
            const QString what = b->objectName() + " \"" + b->text() + "\"";
            QVERIFY2(b->width() >= b->sizeHint().width(),
                     qPrintable(what + QString(" is %1 wide, needs %2").arg(b->width()).arg(b->sizeHint().width())));
            QVERIFY2(row.contains(b->geometry()), qPrintable(what + " lies outside the row"));
            QVERIFY2(nav->mapTo(p, b->geometry().topRight()).x() < p->width(), qPrintable(what + " lies outside the panel"));
            for (const QRect &r : std::as_const(taken))
                QVERIFY2(!r.intersects(b->geometry()), qPrintable(what + " covers another button"));
            taken << b->geometry();
        }
        // The hide button must sit at the top right of the row.
        QCOMPARE(p->hideButton()->geometry().top(), 0);
        QCOMPARE(p->hideButton()->geometry().right(), row.right());
        // The sections begin below the row, however many lines it took.
        QVERIFY(p->section(TSettingsPanel::Output)->mapTo(p, QPoint(0, 0)).y() >= nav->geometry().bottom());
        w->ApplyVisualStyle(QStringLiteral("Windows"));
    }

    // Keeping the window's place must not undo its maximised state.
    void maximisedStaysMaximised()
    {
        // The saved state is maximised with Carbon, so the window starts maximised before a switch
        // is made.
        writeFile("WaveLore.ini", "[MAIN]\r\nMaximized=1\r\nStyleName=Carbon\r\n");
        auto w = makeWindow();
        QVERIFY(w->windowState().testFlag(Qt::WindowMaximized));
        w->ApplyVisualStyle(QStringLiteral("Iceberg Classico"));
        QVERIFY(w->windowState().testFlag(Qt::WindowMaximized));
    }

    // The saved name is switched to at start; one without a usable file leaves the
    // desktop's style (its key still picks the colours), and the file then keeps the
    // style that was in force.
    void startsWithTheSavedStyle_data()
    {
        // "sheet" says whether an application style sheet is in force. "Jet" has no file but still
        // sets DarkStyle; "Broken" exists but cannot be used, so both fall back to "Windows".
        QTest::addColumn<QString>("saved");
        QTest::addColumn<QString>("active");
        QTest::addColumn<bool>("dark");
        QTest::addColumn<bool>("sheet");
        QTest::newRow("Carbon") << "Carbon" << "Carbon" << true << true;
        QTest::newRow("any case") << "iceberg classico" << "Iceberg Classico" << false << true;
        QTest::newRow("no file, dark key") << "Jet" << "Windows" << true << false;
        QTest::newRow("broken file") << "Broken" << "Windows" << false << false;
        QTest::newRow("Windows") << "Windows" << "Windows" << false << false;
    }
    void startsWithTheSavedStyle()
    {
        QFETCH(QString, saved);
        QFETCH(QString, active);
        QFETCH(bool, dark);
        QFETCH(bool, sheet);
        writeFile("WaveLore.ini", "[MAIN]\r\nStyleName=" + saved.toUtf8() + "\r\n");
        {
            auto w = makeWindow();
            QCOMPARE(w->activeVisualStyle(), active);
            QCOMPARE(w->appParams().DarkStyle, dark);
            QCOMPARE(!qApp->styleSheet().isEmpty(), sheet);
            // Saving writes the style in force, not the name that was read, so "Jet" is saved as
            // "Windows".
            w->SaveSettingsToIni();
            QCOMPARE(TIniFile(ini()).readString("MAIN", "StyleName"), active);
        }
        // The window's end leaves the desktop's look for whatever comes next.
        QCOMPARE(qApp->styleSheet(), QString());
    }
};

QTEST_MAIN(TestMainWindowStyles)
#include "tst_mainwindow_styles.moc"
