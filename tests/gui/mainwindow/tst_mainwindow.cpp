/*
 * Drives the main window TFormMain through its start, its commands and menus, its settings panel,
 * its settings file and its close sequence. init() gives each test a fresh temporary folder, and
 * makeWindow() builds a window in it. Tests then inspect actions, child widgets, timers and the
 * WaveLore.ini written on close. Hooks in TMainHooks replace parts of the window's work, so a test
 * can count calls or record their order. Some tests read files from the source tree through
 * WAVELORE_SOURCE_DIR, and desktop opens are caught by a URL handler so that nothing is launched.
 */
#include "core/base/AppLinks.h"
#include "gui/mainwindow/FFmpegNotFound.h"
#include "core/base/IniFile.h"
#include "gui/mainwindow/MainActions.h"
#include "gui/mainwindow/MainWindow.h"
#include "gui/mainwindow/SettingsPanel.h"
#include "gui/appearance/AppIcons.h"
#include "gui/controls/CollapsibleGroup.h"
#include "gui/controls/FlipPanel.h"
#include "gui/encoding/AudioSection.h"
#include "gui/encoding/EncoderPanel.h"
#include "gui/filelist/FileGrid.h"
#include "gui/filelist/FileListColumnActions.h"
#include "gui/filelist/FileListCommands.h"
#include "core/filelist/FileListColumns.h"
#include "core/filelist/FileListModel.h"
#include "gui/windows/FormAbout.h"
#include "gui/windows/FormCmdLine.h"
#include "gui/conversion/FormErrors.h"
#include "gui/windows/FormFileInfo.h"
#include "gui/conversion/FormProgress.h"

#include <QAction>
#include <QCheckBox>
#include <QDesktopServices>
#include <QHeaderView>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QRegularExpression>
#include <QSplitter>
#include <QSplitterHandle>
#include <QSystemTrayIcon>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

// Receives the addresses the program asks the desktop to open.
class UrlCatcher : public QObject
{
    Q_OBJECT
public:
    // Every address passed to open(), in the order received.
    QList<QUrl> urls;
public slots:
    void open(const QUrl &url) { urls << url; }
};

class TestMainWindow : public QObject
{
    Q_OBJECT
private:
    // Replaced in init() before each test, so every test starts with its own empty folder and no
    // settings file.
    std::unique_ptr<QTemporaryDir> m_dir;
    // Path of the settings file that the window reads at start and writes on close, inside the
    // test's folder.
    QString ini() const { return m_dir->filePath("WaveLore.ini"); }
    static void writeText(const QString &file, const QByteArray &data)
    {
        QFile f(file);
        // A QVERIFY in this void helper returns only from the helper, so the calling test carries
        // on after a failed open.
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(data);
    }
    // A window as the program starts it, with its preview file in the test's folder.
    std::unique_ptr<TFormMain> makeWindow()
    {
        // The folder given to the constructor is where the window expects its settings file, as
        // firstStartWithoutSettingsFile checks through IniName.
        auto w = std::make_unique<TFormMain>(m_dir->path());
        TAppParams params = w->appParams();
        // Pointing the preview script into the test folder keeps closing, which deletes that
        // script, inside the folder.
        params.BatPreview = m_dir->filePath("preview.sh");
        w->setAppParams(params);
        // Creates the secondary windows that the tests later show and inspect through the window's
        // accessors.
        w->createSecondaryForms();
        return w;
    }
    static void showActive(QWidget &w)
    {
        w.show();
        // QTest::keyClick reaches the window's shortcuts only once the window is active, so every
        // keyboard test waits for activation.
        QApplication::setActiveWindow(&w);
        QVERIFY(QTest::qWaitForWindowActive(&w));
    }
    static int panelWidth(TFormMain &w) { return w.settingsPanel()->width(); }
    // A menu text as the user reads it: without the mnemonic's "&", "&&" shown as "&".
    static QString shown(const QString &text)
    {
        QString out;
        for (int i = 0; i < text.size(); ++i) {
            // An '&' with a character after it is dropped and that character kept, so '&&' gives
            // one '&' and '&F' gives 'F'. A trailing '&' is kept. For example, 'R&&B' becomes
            // 'R&B'.
            if (text.at(i) == '&' && i + 1 < text.size())
                ++i;
            out += text.at(i);
        }
        return out;
    }

private slots:
    // QTemporaryDir removes the previous test's folder when the old pointer is replaced.
    void init() { m_dir = std::make_unique<QTemporaryDir>(); }

    void firstStartWithoutSettingsFile()
    {
        auto w = makeWindow();
        QVERIFY(w->isFirstRun());
        QCOMPARE(w->minimumSize(), QSize(650, 400));
        QCOMPARE(w->windowTitle(),
                 QString("Wavelore %1  [%2-bit]").arg(QStringLiteral(WAVELORE_VERSION)).arg(QSysInfo::WordSize));
        TSettingsPanel *p = w->settingsPanel();
        QVERIFY(!p->isCollapsed());
        QVERIFY(p->section(TSettingsPanel::Output)->isExpanded());
        QVERIFY(p->section(TSettingsPanel::Profile)->isExpanded());
        QVERIFY(p->section(TSettingsPanel::Audio)->isExpanded());
        QVERIFY(!p->section(TSettingsPanel::Additional)->isExpanded());
        QVERIFY(!w->actions()->actEsc->isEnabled());
        QVERIFY(!QFile::exists(ini())); // nothing is written before closing
        QVERIFY(QFileInfo(w->appParams().ProfilesDir).isDir());
        QCOMPARE(w->appParams().IniName, ini());

        showActive(*w);
        // The designed size where the screen allows it, wholly on the screen.
        const QRect avail = w->screen()->availableGeometry();
        QVERIFY2(avail.contains(w->frameGeometry()), qPrintable(QString("%1,%2 %3x%4")
                                                                    .arg(w->frameGeometry().x())
                                                                    .arg(w->frameGeometry().y())
                                                                    .arg(w->frameGeometry().width())
                                                                    .arg(w->frameGeometry().height())));
        // Each side keeps its designed length or is shrunk only as far as the screen needs.
        QVERIFY(w->width() == 1044 || (w->width() < 1044 && w->frameGeometry().width() > avail.width() - 20));
        QVERIFY(w->height() == 734 || (w->height() < 734 && w->frameGeometry().height() > avail.height() - 60));
        // Centred where it fits.
        if (w->frameGeometry().width() < avail.width())
            QVERIFY(qAbs((w->frameGeometry().left() - avail.left()) - (avail.right() - w->frameGeometry().right())) <= 12);
        if (w->frameGeometry().height() < avail.height())
            QVERIFY(qAbs((w->frameGeometry().top() - avail.top()) - (avail.bottom() - w->frameGeometry().bottom())) <= 40);
        QCOMPARE(panelWidth(*w), TSettingsPanel::DesignedWidth);
        QVERIFY(w->isAfterFirstShow());
        // The first show starts a single-shot 800 ms timer for parsing the run parameters, which
        // runParametersAfterFirstShow times.
        QVERIFY(w->parseRunParamsTimer()->isActive());
        QCOMPARE(w->parseRunParamsTimer()->interval(), 800);
        QVERIFY(w->parseRunParamsTimer()->isSingleShot());
    }

    void runParametersAfterFirstShow()
    {
        auto w = makeWindow();
        int runs = 0;
        TMainHooks hooks = w->hooks();
        // The hook only counts calls, so no run parameters are really parsed.
        hooks.ParseRunParams = [&] { ++runs; };
        w->setHooks(std::move(hooks));
        showActive(*w);
        // Still zero right after showing: the parsing waits for the timer.
        QCOMPARE(runs, 0);
        QTRY_COMPARE_WITH_TIMEOUT(runs, 1, 3000);
        // Hiding and showing again must not parse a second time; the one-second wait is longer
        // than the 800 ms interval.
        w->hide();
        w->show();
        QTest::qWait(1000);
        QCOMPARE(runs, 1);
    }

    void commandTable_data()
    {
        // Each row gives an action's object name, its text as read without mnemonic markers, its
        // shortcut as portable text, and whether it is enabled on a fresh window with an empty
        // list.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("shortcut");
        QTest::addColumn<bool>("enabled");
        // Commands whose work is not part of the program yet stay disabled.
        QTest::newRow("convert") << "actConvert" << "Convert" << "Ctrl+E" << false;
        QTest::newRow("add files") << "actAddFiles" << "Add files..." << "Ctrl+O" << true;
        QTest::newRow("add folder") << "actAddFolder" << "Add folder..." << "Ctrl+F" << true;
        QTest::newRow("save bat") << "actSaveBAT" << "Save batch script..." << "" << false;
        QTest::newRow("options") << "actShowOptions" << "Options..." << "F12" << true;
        QTest::newRow("stay on top") << "actStayOnTop" << "Stay on top" << "" << true;
        QTest::newRow("tray") << "actMinimizeToTray" << "Minimize to system tray" << "Ctrl+Shift+M" << true;
        QTest::newRow("exit") << "actExit" << "Exit" << "Ctrl+Q" << true;
        QTest::newRow("remove checked") << "actRemoveChecked" << "Remove checked files from list" << "" << false;
        QTest::newRow("clear") << "actClearFileList" << "Clear file list" << "" << false;
        QTest::newRow("check all") << "actCheckAll" << "Check all" << "Ctrl+A" << false;
        QTest::newRow("uncheck all") << "actUncheckAll" << "Uncheck all files" << "" << false;
        QTest::newRow("invert") << "actInvertSelection" << "Invert selection" << "Ctrl+I" << false;
        QTest::newRow("check selected") << "actCheckSelected" << "Check selected files" << "" << false;
        QTest::newRow("uncheck selected") << "actUncheckSelected" << "Uncheck selected files" << "" << false;
        QTest::newRow("renumber") << "actRenumberFiles" << "Renumber files ascending" << "" << false;
        QTest::newRow("load list") << "actLoadFileList" << "Load file list..." << "Ctrl+Shift+O" << true;
        QTest::newRow("save list") << "actSaveFileList" << "Save file list..." << "Ctrl+Shift+S" << false;
        QTest::newRow("file info") << "actShowHideFileInfo" << "Show / hide file information" << "F10" << false;
        QTest::newRow("properties") << "actShowSelectedFileProperties"
                                    << "Show the file's properties..." << "" << false;
        QTest::newRow("progress") << "actShowProgressWindow" << "Show progress window" << "F8" << true;
        QTest::newRow("load profile") << "actLoadProfile" << "Load encoder settings..." << "Ctrl+P" << true;
        QTest::newRow("save profile") << "actSaveProfile" << "Save encoder settings..." << "Ctrl+S" << true;
        QTest::newRow("default mp3") << "actSetDefault_MP3" << "Set the default parameters of the MP3 encoder" << ""
                                     << true;
        QTest::newRow("default all") << "actSetDefault_AllEncoders" << "Set default parameters for all audio encoders"
                                     << "" << true;
        QTest::newRow("play") << "actPlay" << "Play" << "F5" << false;
        QTest::newRow("start from 30") << "popStartF30" << "Start from 30%" << "" << false;
        QTest::newRow("cmd line") << "actShowCmdLine" << "FFmpeg command-line parameters..." << "F2" << true;
        QTest::newRow("errors") << "actShowHideFormErrors" << "Show / hide error log" << "F11" << false;
        QTest::newRow("tools info") << "actToolsInfo" << "Tools info..." << "Ctrl+Shift+I" << true;
        QTest::newRow("help") << "actHelp" << "Help" << "F1" << true;
        QTest::newRow("home page") << "actGoToHomePage" << "Home page" << "" << !AppLinks::homePage().isEmpty(); // hidden, so disabled, without an address
        QTest::newRow("facebook") << "actFacebook" << "Facebook" << "" << !AppLinks::facebook().isEmpty();
        QTest::newRow("twitter") << "actTwitter" << "Twitter" << "" << !AppLinks::twitter().isEmpty();
        QTest::newRow("check update") << "actCheckUpdate" << "Check for updates..." << "Ctrl+Shift+U" << true;
        QTest::newRow("about") << "actAbout" << "About..." << "Ctrl+Shift+F1" << true;
        QTest::newRow("panel") << "actShowHideSettingsPanel" << "Hide settings panel" << "Ctrl+Shift+P" << true;
        QTest::newRow("only output") << "actShowOutput" << "Output" << "Ctrl+Shift+1" << true;
        QTest::newRow("only profile") << "actShowProfile" << "Profile" << "Ctrl+Shift+2" << true;
        QTest::newRow("only audio") << "actShowAudio" << "Audio" << "Ctrl+Shift+3" << true;
        QTest::newRow("only additional") << "actShowAdditional" << "Additional settings" << "Ctrl+Shift+4" << true;
        QTest::newRow("expand") << "actPanelsExpand" << "Expand" << "" << true;
        QTest::newRow("collapse") << "actPanelsCollapse" << "Collapse" << "" << true;
        // The Escape action has no text and starts disabled, as firstStartWithoutSettingsFile also
        // checks.
        QTest::newRow("esc") << "actEsc" << "" << "Esc" << false;
    }
    void commandTable()
    {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(QString, shortcut);
        QFETCH(bool, enabled);
        auto w = makeWindow();
        auto *a = w->findChild<QAction *>(name);
        QVERIFY2(a, qPrintable(name));
        // Texts are compared through shown() because the window places the mnemonics, and their
        // position is not part of the caption.
        QCOMPARE(shown(a->text()), caption);
        // An empty string gives an empty QKeySequence, so the rows without a key check that none
        // is bound.
        QCOMPARE(a->shortcut(), QKeySequence(shortcut));
        QCOMPARE(a->isEnabled(), enabled);
    }

    void menusAndToolbars()
    {
        auto w = makeWindow();
        QStringList titles;
        // Menu titles in the bar's order, read without mnemonics.
        for (QAction *m : w->menuBar()->actions())
            titles << shown(m->text());
        QCOMPARE(titles, QStringList({"File", "File list", "Encoder", "Help"}));

        QStringList toolbar;
        // Separators are recorded as '|' and buttons by their visible text; an action whose widget
        // is not a QToolButton is left out.
        for (QAction *a : w->mainToolBar()->actions()) {
            if (a->isSeparator())
                toolbar << "|";
            else if (auto *b = qobject_cast<QToolButton *>(w->mainToolBar()->widgetForAction(a)))
                toolbar << b->text();
        }
        QCOMPARE(toolbar, QStringList({"Add files", "Add folder", "Remove", "|", "Convert", "|", "Play", "|",
                                       "File Info", "Options...", "|", "Home page", "Facebook", "|", "Stay on top"}));
        // The Play button is found by its object name and must carry a drop-down menu.
        auto *play = w->mainToolBar()->findChild<QToolButton *>("btnPlay");
        QVERIFY(play && play->menu());
        // The Play drop-down holds ten entries, and the last one starts from 90%.
        QCOMPARE(play->menu()->actions().size(), 10);
        QCOMPARE(shown(play->menu()->actions().last()->text()), QString("Start from 90%"));

        // No button without a picture.
        for (QToolBar *bar : {w->mainToolBar(), w->listToolBar()})
            for (QAction *a : bar->actions()) {
                if (a->isSeparator())
                    continue;
                auto *b = qobject_cast<QToolButton *>(bar->widgetForAction(a));
                QVERIFY(b);
                QVERIFY2(!b->icon().isNull(), qPrintable(a->objectName()));
            }
        QCOMPARE(w->listToolBar()->orientation(), Qt::Vertical);
        QVERIFY(w->trayIcon()->contextMenu());
        QStringList tray;
        // Only actions are listed, by object name, so separators in the tray menu do not count.
        for (QAction *a : w->trayIcon()->contextMenu()->actions())
            if (!a->isSeparator())
                tray << a->objectName();
        QCOMPARE(tray, QStringList({"actShowHideMainWindow", "actExit"}));
        QCOMPARE(w->trayIcon()->toolTip(), QString("Wavelore"));
        QVERIFY(!w->trayIcon()->icon().isNull());
    }

    // Every menu the window offers, with its submenus: the menu bar, the list's and the
    // header's menus, the tray menu and the "Play" drop-down.
    static QList<QWidget *> allMenus(TFormMain &w)
    {
        QList<QWidget *> menus = {w.menuBar(), w.listMenu(), w.columnsMenu(), w.trayIcon()->contextMenu(),
                                  w.mainToolBar()->findChild<QToolButton *>("btnPlay")->menu()};
        // The list grows while it is walked, so submenus of submenus are reached too. The
        // contains() check stops a menu reached twice from being visited twice.
        for (int i = 0; i < menus.size(); ++i)
            for (QAction *a : menus.at(i)->actions())
                if (a->menu() && !menus.contains(a->menu()))
                    menus << a->menu();
        return menus;
    }
    // Within each menu no two commands share a mnemonic, and a command goes without one
    // only when every letter of its text is taken there.
    static void verifyMnemonics(TFormMain &w)
    {
        for (QWidget *menu : allMenus(w)) {
            QHash<QChar, QString> letters;
            QStringList without;
            for (QAction *a : menu->actions()) {
                if (a->isSeparator())
                    continue;
                // An empty key means the text has no mnemonic, that is, no '&' before a character
                // other than '&'.
                const QKeySequence key = QKeySequence::mnemonic(a->text());
                if (key.isEmpty()) {
                    without << shown(a->text());
                    continue;
                }
                // The letter is read from the shown text at the index where the raw text first has
                // an '&' before a non-'&' character, then lowered so that 'F' and 'f' clash. For
                // example, '&Exit' gives index 0 and 'e', and 'Be&enden' gives index 2, which is
                // 'e' in 'Beenden'.
                const QChar letter = shown(a->text()).at(a->text().indexOf(QRegularExpression("&[^&]"))).toLower();
                // A second command with the same letter in one menu fails, and the message names
                // the menu and both texts.
                QVERIFY2(!letters.contains(letter), qPrintable(QString("%1: \"%2\" and \"%3\"")
                                                                  .arg(menu->objectName(), letters.value(letter),
                                                                       a->text())));
                letters.insert(letter, a->text());
            }
            // A command without a mnemonic passes only if each letter of its shown text is already
            // used by another command of the same menu.
            for (const QString &text : without)
                for (const QChar c : text)
                    QVERIFY2(!c.isLetter() || letters.contains(c.toLower()), qPrintable(text));
        }
    }

    void menusHaveMnemonics()
    {
        auto w = makeWindow();
        verifyMnemonics(*w);
        QCOMPARE(w->actions()->mnuFile->title(), QString("&File"));
        QCOMPARE(w->actions()->actExit->text(), QString("&Exit"));
        // Alt and the letter open each menu of the bar.
        showActive(*w);
        for (QMenu *m : {w->actions()->mnuFile, w->actions()->mnuFileList, w->actions()->mnuEncoder,
                         w->actions()->mnuHelp}) {
            const QKeySequence key = QKeySequence::mnemonic(m->title());
            QVERIFY2(!key.isEmpty(), qPrintable(m->title()));
            // key[0].key() gives the key of the mnemonic's first combination, which is clicked
            // with Alt held.
            QTest::keyClick(w.get(), Qt::Key(key[0].key()), Qt::AltModifier);
            QTRY_VERIFY2(m->isVisible(), qPrintable(m->title()));
            // Each menu is closed, and its closing awaited, before the next Alt key, so only one
            // menu is open at a time.
            m->close();
            QTRY_VERIFY(!m->isVisible());
        }
    }

    void mnemonicsFollowTheLanguage()
    {
        const QString lang = m_dir->filePath("Test.ini");
        // A language file in the test folder with a byte-order mark, an INFO section and MAIN
        // entries. Two menu titles have no mnemonic, one text has its own, one has a lone ' & '
        // and one has a doubled '&&'.
        writeText(lang, "\xEF\xBB\xBF[INFO]\r\nLangName_InEnglish=Test\r\n[MAIN]\r\nmnuFile=\xD0\xA4\xD0\xB0\xD0\xB9\xD0\xBB\r\n"
                        "mnuFileList=\xD0\xA4\xD0\xB0\xD0\xB9\xD0\xBB\xD1\x8B\r\nactExit=Be&enden\r\n"
                        "actConvert=Laden & Konvertieren\r\nactAddFiles=R&&B hinzu\r\n");
        auto w = makeWindow();
        w->applyLanguageFile(lang);
        TMainActions *a = w->actions();
        // The titles without a mnemonic get one: the first before its first character and the
        // second before its second character, since both titles begin with the same character.
        QCOMPARE(a->mnuFile->title(), QString::fromUtf8("&\xD0\xA4\xD0\xB0\xD0\xB9\xD0\xBB"));
        QCOMPARE(a->mnuFileList->title(), QString::fromUtf8("\xD0\xA4&\xD0\xB0\xD0\xB9\xD0\xBB\xD1\x8B"));
        QCOMPARE(a->actExit->text(), QString("Be&enden")); // the file's own mnemonic stays
        // shown() would drop a lone '&', so this equality means the window escaped the file's '&'
        // so it shows as written.
        QCOMPARE(shown(a->actConvert->text()), QString("Laden & Konvertieren"));
        // The file's '&&' stays an escaped ampersand and is shown as one '&'.
        QCOMPARE(shown(w->findChild<QAction *>("actAddFiles")->text()), QString("R&B hinzu"));
        verifyMnemonics(*w);

        // And back to English: the letters are given afresh.
        w->applyLanguageFile(QString());
        QCOMPARE(a->mnuFile->title(), QString("&File"));
        QCOMPARE(a->actExit->text(), QString("&Exit"));
        verifyMnemonics(*w);
    }

    // A caption that follows the list (the selected row's folder) keeps its "&" visible
    // and gets a mnemonic too.
    void captionSetLaterGetsMnemonic()
    {
        auto w = makeWindow();
        auto *explore = w->findChild<QAction *>("actExploreDirectory");
        QVERIFY(explore);
        // A text set at run time with a lone '&' inside a folder name.
        explore->setText("Open directory \"/music/Tom & Jerry\"");
        // The '&' must show as written, so the window escaped it, and a mnemonic was still added
        // as for any other text.
        QCOMPARE(shown(explore->text()), QString("Open directory \"/music/Tom & Jerry\""));
        QVERIFY(!QKeySequence::mnemonic(explore->text()).isEmpty());
        verifyMnemonics(*w);
    }

    void ctrlQExits()
    {
        auto w = makeWindow();
        QSignalSpy closed(w.get(), &TFormMain::closed);
        showActive(*w);
        // Ctrl+Q is bound to actExit, as shortcutsAreUnique checks.
        QTest::keyClick(w.get(), Qt::Key_Q, Qt::ControlModifier);
        QCOMPARE(closed.count(), 1);
        QVERIFY(!w->isVisible());
        QVERIFY(QFile::exists(ini())); // the whole close sequence ran
    }

    // One key, one command: a key bound twice would do nothing at all.
    void shortcutsAreUnique()
    {
        auto w = makeWindow();
        QHash<QString, QString> owner;
        // QWidget::actions() is named explicitly because TFormMain has its own actions(), which
        // returns the set of commands.
        for (QAction *a : w->QWidget::actions()) {
            // Each key of each action is recorded with its owner; a key seen again fails and names
            // both owners.
            for (const QKeySequence &key : a->shortcuts()) {
                const QString k = key.toString();
                QVERIFY2(!owner.contains(k), qPrintable(k + ": " + owner.value(k) + ", " + a->objectName()));
                owner.insert(k, a->objectName());
            }
        }
        QCOMPARE(owner.value("Ctrl+Q"), QString("actExit"));
    }

    void columnMenus()
    {
        auto w = makeWindow();
        QMenu *fileList = w->actions()->mnuFileList;
        QMenu *inMenuBar = nullptr;
        // The last entry of the File list menu that has a submenu is taken as the Columns menu.
        for (QAction *a : fileList->actions())
            if (a->menu())
                inMenuBar = a->menu();
        QVERIFY(inMenuBar);
        QCOMPARE(shown(inMenuBar->title()), QString("Columns"));
        // The menu bar's Columns menu, the header's menu and the last of the window's column menus
        // must list the same entries in the same order.
        for (QMenu *m : {inMenuBar, w->columnsMenu(), w->actions()->columnMenus.last()}) {
            QStringList entries;
            for (QAction *a : m->actions())
                entries << (a->isSeparator() ? QString("|") : shown(a->text()));
            QCOMPARE(entries, QStringList({"No", "Icon", "Full file name", "File", "Directory", "Size", "Duration", "|",
                                           "Audio", "Audio codec", "Audio codec ID", "Audio profile", "Audio bitrate",
                                           "Channels", "Sampling", "Audio stream size", "|", "Video", "|", "Menu",
                                           "Chapters", "Chapter No", "Chapter title", "Chapter start", "Chapter end",
                                           "|", "Status"}));
        }
        // A toggle shows its column; opening a menu takes the marks from the columns.
        QAction *full = w->columnActions()->action(colFullFileName);
        QVERIFY(!w->grid()->isColumnVisible(colFullFileName));
        full->trigger();
        QVERIFY(w->grid()->isColumnVisible(colFullFileName));
        // Hiding a column directly leaves its toggle checked until a menu is about to show.
        w->grid()->setColumnVisible(colStatus, false);
        QVERIFY(w->columnActions()->action(colStatus)->isChecked());
        // aboutToShow is emitted by hand, as opening the menu would, so that the marks are
        // refreshed from the columns.
        QMetaObject::invokeMethod(w->columnsMenu(), "aboutToShow");
        QVERIFY(!w->columnActions()->action(colStatus)->isChecked());
    }

    void settingsPanelToggle()
    {
        auto w = makeWindow();
        showActive(*w);
        TSettingsPanel *p = w->settingsPanel();
        auto *splitter = w->findChild<QSplitter *>("spRight");
        QVERIFY(splitter);
        // The list's width with the panel expanded, used to check that collapsing gives the room
        // to the list.
        const int listWidth = splitter->widget(0)->width();

        QTest::keyClick(w.get(), Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(p->isCollapsed());
        // The width is polled because it does not reach its target at once.
        QTRY_COMPARE(panelWidth(*w), TSettingsPanel::CollapsedWidth);
        QVERIFY(p->showButton()->isVisible());
        QVERIFY(!p->hideButton()->isVisible());
        for (QWidget *nav : p->expandedOnlyWidgets())
            QVERIFY(!nav->isVisible());
        for (int i = 0; i < TSettingsPanel::SectionCount; ++i)
            QVERIFY(!p->section(TSettingsPanel::Section(i))->isVisible());
        // Handle 1 sits between the list and the panel, and it must stay hidden while the panel is
        // collapsed.
        QVERIFY(!splitter->handle(1)->isVisible());
        // Not even after the splitter lays itself out again: a grip that moves nothing.
        splitter->refresh();
        QVERIFY(!splitter->handle(1)->isVisible());
        // A short wait lets queued layout events run before the handle is checked once more.
        QTest::qWait(50);
        QVERIFY(!splitter->handle(1)->isVisible());
        QVERIFY(splitter->widget(0)->width() > listWidth);
        QCOMPARE(w->actions()->actShowHideSettingsPanel->text(), QString("Show settings panel"));
        QCOMPARE(p->showButton()->toolTip(), QString("Show settings panel"));

        p->showButton()->click();
        QVERIFY(!p->isCollapsed());
        QTRY_COMPARE(panelWidth(*w), TSettingsPanel::ExpandedWidth);
        QVERIFY(!p->showButton()->isVisible());
        QVERIFY(p->hideButton()->isVisible());
        QCOMPARE(p->hideButton()->text(), QString(">>>"));
        QCOMPARE(p->hideButton()->toolTip(), QString("Hide settings panel"));
        QVERIFY(splitter->handle(1)->isVisible());
        QVERIFY(p->section(TSettingsPanel::Output)->isVisible());
        // Expanding starts fixControlPosTimer with a 100 ms interval.
        QVERIFY(w->fixControlPosTimer()->isActive());
        QCOMPARE(w->fixControlPosTimer()->interval(), 100);
        QCOMPARE(w->actions()->actShowHideSettingsPanel->text(), QString("Hide settings panel"));
    }

    void showOnlyOneSection_data()
    {
        // Ctrl+Shift with a digit from 1 to 4 shows the matching section alone.
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("section");
        QTest::newRow("output") << int(Qt::Key_1) << int(TSettingsPanel::Output);
        QTest::newRow("profile") << int(Qt::Key_2) << int(TSettingsPanel::Profile);
        QTest::newRow("audio") << int(Qt::Key_3) << int(TSettingsPanel::Audio);
        QTest::newRow("additional") << int(Qt::Key_4) << int(TSettingsPanel::Additional);
    }
    void showOnlyOneSection()
    {
        QFETCH(int, key);
        QFETCH(int, section);
        auto w = makeWindow();
        showActive(*w);
        TSettingsPanel *p = w->settingsPanel();
        // The panel is collapsed first, to check that the key also opens it.
        p->toggleCollapsed();
        QVERIFY(p->isCollapsed());
        QTest::keyClick(w.get(), Qt::Key(key), Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(!p->isCollapsed()); // a collapsed panel opens first
        for (int i = 0; i < TSettingsPanel::SectionCount; ++i)
            QCOMPARE(p->section(TSettingsPanel::Section(i))->isExpanded(), i == section);
        QTRY_COMPARE(panelWidth(*w), TSettingsPanel::ExpandedWidth);

        w->actions()->actPanelsExpand->trigger();
        for (int i = 0; i < TSettingsPanel::SectionCount; ++i)
            QVERIFY(p->section(TSettingsPanel::Section(i))->isExpanded());
        w->actions()->actPanelsCollapse->trigger();
        for (int i = 0; i < TSettingsPanel::SectionCount; ++i)
            QVERIFY(!p->section(TSettingsPanel::Section(i))->isExpanded());
        // Collapsing every section leaves the panel itself expanded.
        QVERIFY(!p->isCollapsed());
    }

    void escapeKey_data()
    {
        QTest::addColumn<QByteArray>("settings");
        QTest::addColumn<bool>("closes");
        // Escape closes the window only when the settings file has EscExit=1; no file, no key or 0
        // keep it open.
        QTest::newRow("no settings file") << QByteArray() << false;
        QTest::newRow("EscExit absent") << QByteArray("[MAIN]\r\nLeft=10\r\n") << false;
        QTest::newRow("EscExit=0") << QByteArray("[MAIN]\r\nEscExit=0\r\n") << false;
        QTest::newRow("EscExit=1") << QByteArray("[MAIN]\r\nEscExit=1\r\n") << true;
    }
    void escapeKey()
    {
        QFETCH(QByteArray, settings);
        QFETCH(bool, closes);
        // An empty value stands for no settings file at all.
        if (!settings.isEmpty())
            writeText(ini(), settings);
        auto w = makeWindow();
        QSignalSpy closed(w.get(), &TFormMain::closed);
        showActive(*w);
        QTest::keyClick(w.get(), Qt::Key_Escape);
        QCOMPARE(closed.count(), closes ? 1 : 0);
        QCOMPARE(w->isVisible(), !closes);
        if (closes) {
            // A close by Escape writes the settings like any other close.
            QVERIFY(TIniFile(ini()).valueExists("MAIN", "Width"));
            QVERIFY(TIniFile(ini()).valueExists("MAIN", "EscExit")); // read only, never dropped
        }
    }

    void closeSequence_data()
    {
        QTest::addColumn<bool>("autoClose");
        QTest::newRow("normal") << false;
        QTest::newRow("auto close") << true;
    }
    void closeSequence()
    {
        QFETCH(bool, autoClose);
        auto w = makeWindow();
        QStringList calls;
        TMainHooks hooks = w->hooks();
        // The settings-before marker records whether the settings file already exists when the
        // lists are saved. Otherwise an empty entry is pushed, and it is removed below.
        hooks.SaveListFiles = [&] { calls << "lists" << (QFile::exists(ini()) ? "settings-before" : ""); };
        hooks.SaveLastProfile = [&] { calls << "profile"; };
        w->setHooks(std::move(hooks));
        writeText(w->appParams().BatPreview, "#!/bin/sh\n");
        // The script is read-only for its owner, and the close must still delete it.
        QFile::setPermissions(w->appParams().BatPreview, QFileDevice::ReadOwner); // read-only still goes
        TAppParams params = w->appParams();
        params.RunParams.bAutoClose = autoClose;
        w->setAppParams(params);
        QSignalSpy closed(w.get(), &TFormMain::closed);
        showActive(*w);
        // Secondary windows left open must be hidden by the close.
        w->cmdLineWindow()->show();
        w->progressWindow()->show();
        QVERIFY(w->close());
        QCOMPARE(closed.count(), 1);
        QVERIFY(!QFile::exists(w->appParams().BatPreview));
        // The close asks the list's file adder to stop.
        QVERIFY(w->listCommands()->adder()->isStopRequested());
        QVERIFY(!w->cmdLineWindow()->isVisible());
        QVERIFY(!w->progressWindow()->isVisible());
        QVERIFY(!w->isVisible());
        calls.removeAll(QString());
        // With auto close only the lists are saved, and no settings file is written. Otherwise the
        // settings file is already written when the lists are saved, and the profile is saved
        // after them.
        if (autoClose) {
            QVERIFY(!QFile::exists(ini()));
            QCOMPARE(calls, QStringList({"lists"}));
        } else {
            QVERIFY(QFile::exists(ini()));
            QCOMPARE(calls, QStringList({"lists", "settings-before", "profile"}));
        }
    }

    void closeWhilePreviewPlays()
    {
        auto w = makeWindow();
        bool playing = true;
        QStringList calls;
        TMainHooks hooks = w->hooks();
        // playing stays true until ForgetPreview runs, so the first close sees a playing preview.
        hooks.IsPreviewPlaying = [&] { return playing; };
        hooks.ClosePreview = [&] { calls << "stop"; };
        hooks.ForgetPreview = [&] {
            calls << "forget";
            playing = false;
        };
        w->setHooks(std::move(hooks));
        QSignalSpy closed(w.get(), &TFormMain::closed);
        showActive(*w);
        // The first close is refused while the preview plays: nothing is saved, and a 200 ms exit
        // timer will try the close again.
        QVERIFY(!w->close());
        QVERIFY(w->isVisible());
        QVERIFY(!QFile::exists(ini()));
        QVERIFY(w->exitTimer()->isActive());
        QCOMPARE(w->exitTimer()->interval(), 200);
        // The timer's close succeeds after the preview is forgotten; 3 s is well past the 200 ms
        // interval.
        QTRY_COMPARE_WITH_TIMEOUT(closed.count(), 1, 3000);
        QCOMPARE(calls, QStringList({"stop", "forget"}));
        QVERIFY(QFile::exists(ini())); // the second close ran the whole sequence
    }

    void settingsAppliedAndNormalised()
    {
        // The file mixes a foreign section, a comment, out-of-range and oddly spelled values and
        // an unknown key. The test checks what is applied at start and what is written back on
        // close.
        writeText(ini(), "\xEF\xBB\xBF; my settings\r\n[Mine]\r\nx=1\r\n[MAIN]\r\nRowHeight=5\r\nListFontSize=48\r\n"
                         "Left=-5000\r\nTop=7\r\nWidth=700\r\nHeight=450\r\nRightPanelCollapsed=1\r\n"
                         "fpAudioExpanded=0\r\nfpAdditionalExpanded=1\r\nOutDirMode=mymusic\r\nGridLines=0\r\n"
                         "RowIndicator=0\r\nGridFooter=0\r\nAllowColumnMoving=0\r\nAllowRowMoving=0\r\n"
                         "colFullFileName=2,150,1\r\ncolNo=3, 55 ,0\r\nfpFlacLpcExpanded=1\r\nUnknownKey=keep\r\n"
                         "[PROGRESS]\r\nCloseAfterConversion=0\r\nWidth=700\r\nHeight=320\r\n");
        auto w = makeWindow();
        QVERIFY(w->isFirstRun()); // Left is not 0
        TFileGridView *view = w->grid()->view();
        // RowHeight 5 is raised to 12 and ListFontSize 48 is lowered to 20, and both adjusted
        // values are written back on close.
        QCOMPARE(view->verticalHeader()->defaultSectionSize(), 12);
        QCOMPARE(view->font().pointSize(), 20);
        QCOMPARE(view->horizontalHeader()->height(), 34);
        // Left -5000 becomes 0, while Top 7 is kept.
        QCOMPARE(w->pos(), QPoint(0, 7));
        QCOMPARE(w->size(), QSize(700, 450));
        QVERIFY(w->settingsPanel()->isCollapsed());
        QVERIFY(!w->settingsPanel()->section(TSettingsPanel::Audio)->isExpanded());
        QVERIFY(w->settingsPanel()->section(TSettingsPanel::Additional)->isExpanded());
        QVERIFY(!view->showGrid());
        QVERIFY(view->verticalHeader()->isHidden());
        QVERIFY(w->grid()->footer()->isHidden());
        QVERIFY(!view->horizontalHeader()->sectionsMovable());
        QVERIFY(!view->dragEnabled());
        // colFullFileName=2,150,1 makes the column visible at visual position 2 with width 150.
        // colNo's last field 0 hides it, and the spaces around 55 are accepted.
        QVERIFY(w->grid()->isColumnVisible(colFullFileName));
        QCOMPARE(view->horizontalHeader()->visualIndex(colFullFileName), 2);
        QCOMPARE(view->columnWidth(colFullFileName), 150);
        QVERIFY(!w->grid()->isColumnVisible(colNo));
        QVERIFY(!w->progressWindow()->chCloseAfterConversion->isChecked());
        QCOMPARE(w->progressWindow()->size(), QSize(700, 320));
        // ScrollProgressToBottom is true here, although the file does not set it.
        QVERIFY(w->appParams().ScrollProgressToBottom);

        QVERIFY(w->close());
        const TIniFile back(ini());
        // Sections keep their order, foreign sections keep their content, and the comment line is
        // not written back, as checked at the end.
        QCOMPARE(back.sections(), QStringList({"Mine", "MAIN", "PROGRESS"}));
        QCOMPARE(back.readString("Mine", "x"), QString("1"));
        QCOMPARE(back.readString("MAIN", "UnknownKey"), QString("keep"));
        QCOMPARE(back.readString("MAIN", "RowHeight"), QString("12"));
        QCOMPARE(back.readString("MAIN", "ListFontSize"), QString("20"));
        QCOMPARE(back.readString("MAIN", "Left"), QString("0"));
        // OutDirMode is written back upper-cased.
        QCOMPARE(back.readString("MAIN", "OutDirMode"), QString("MYMUSIC"));
        QCOMPARE(back.readString("MAIN", "RightPanelCollapsed"), QString("1"));
        QCOMPARE(back.readString("MAIN", "fpFlacLpcExpanded"), QString("1"));
        QCOMPARE(back.readString("MAIN", "colFullFileName"), QString("2,150,1"));
        // Only colNo's width and visibility are compared, since the fields after its first.
        QCOMPARE(back.readString("MAIN", "colNo").section(',', 1), QString("55,0"));
        QCOMPARE(back.readString("PROGRESS", "CloseAfterConversion"), QString("0"));
        // A column key the file did not have is not added on close.
        QVERIFY(!back.valueExists("MAIN", "colFileType"));
        QFile f(ini());
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(!f.readAll().contains("; my settings"));
    }

    // The FLAC page's groups: collapsed unless the file says otherwise, and saved as shown.
    void flacGroupsFollowTheSettingsFile_data()
    {
        QTest::addColumn<QByteArray>("settings");
        QTest::addColumn<QString>("shownAtStart"); // LPC, prediction order, partition order
        QTest::addColumn<QString>("written");      // after a click on each header
        // A value counts as expanded only when it reads as a non-zero decimal or hexadecimal
        // integer: -1 and 0x1 expand a group, and 'yes' keeps the collapsed default.
        QTest::newRow("no settings file") << QByteArray() << "000" << "111";
        QTest::newRow("keys absent") << QByteArray("[MAIN]\r\nLeft=10\r\n") << "000" << "111";
        QTest::newRow("one expanded") << QByteArray("[MAIN]\r\nfpFlacPredictionOrderExpanded=1\r\n") << "010"
                                      << "101";
        QTest::newRow("all expanded") << QByteArray("[MAIN]\r\nfpFlacLpcExpanded=1\r\n"
                                                    "fpFlacPredictionOrderExpanded=-1\r\n"
                                                    "fpFlacPartitionOrderExpanded=0x1\r\n")
                                      << "111" << "000";
        QTest::newRow("garbage keeps default") << QByteArray("[MAIN]\r\nfpFlacLpcExpanded=yes\r\n") << "000"
                                               << "111";
    }
    void flacGroupsFollowTheSettingsFile()
    {
        QFETCH(QByteArray, settings);
        QFETCH(QString, shownAtStart);
        QFETCH(QString, written);
        if (!settings.isEmpty())
            writeText(ini(), settings);
        auto w = makeWindow();
        TAudioSection *a = w->encoderPanel()->audioSection();
        const QList<TCollapsibleGroup *> groups = {a->gbFlacLpc, a->gbFlacPredictionOrder, a->gbFlacPartitionOrder};
        QString shown;
        for (TCollapsibleGroup *g : groups)
            shown += g->isExpanded() ? '1' : '0';
        QCOMPARE(shown, shownAtStart);

        showActive(*w);
        for (TCollapsibleGroup *g : groups) {
            // The header is the group's direct QToolButton child. A click toggles the group, so
            // each saved digit is the opposite of the one at start.
            auto *header = g->findChild<QToolButton *>(QString(), Qt::FindDirectChildrenOnly);
            QVERIFY(header);
            header->click();
        }
        QVERIFY(w->close());
        const TIniFile back(ini());
        QString saved;
        for (const char *key : {"fpFlacLpcExpanded", "fpFlacPredictionOrderExpanded", "fpFlacPartitionOrderExpanded"})
            saved += back.readString("MAIN", key);
        QCOMPARE(saved, written);
    }

    void maximizedWindowKeepsEarlierSize()
    {
        writeText(ini(), "[MAIN]\r\nLeft=30\r\nTop=40\r\nWidth=900\r\nHeight=600\r\nMaximized=1\r\n");
        auto w = makeWindow();
        // Maximized=1 is applied before the window is shown.
        QVERIFY(w->windowState().testFlag(Qt::WindowMaximized));
        w->showMaximized();
        // The saved Width and Left are the earlier normal geometry from the file, not the
        // maximized one.
        QVERIFY(w->close());
        const TIniFile back(ini());
        QCOMPARE(back.readString("MAIN", "Maximized"), QString("1"));
        QCOMPARE(back.readString("MAIN", "Width"), QString("900"));
        QCOMPARE(back.readString("MAIN", "Left"), QString("30"));
    }

    // The splitter between the list and the settings panel, across restarts.
    void splitterKeptAcrossRestarts()
    {
        auto w = makeWindow();
        showActive(*w);
        auto *splitter = w->findChild<QSplitter *>("spRight");
        QVERIFY(splitter);
        QCOMPARE(panelWidth(*w), TSettingsPanel::DesignedWidth);
        // Drag the handle 60 pixels to the left: the panel grows.
        QSplitterHandle *handle = splitter->handle(1);
        // Press, move and release on the handle drag it 60 pixels to the left.
        const QPoint centre = handle->rect().center();
        QTest::mousePress(handle, Qt::LeftButton, {}, centre);
        QTest::mouseMove(handle, centre - QPoint(60, 0));
        QTest::mouseRelease(handle, Qt::LeftButton, {}, centre - QPoint(60, 0));
        const int dragged = panelWidth(*w);
        // The panel lies right of the splitter handle, so a drag to the left widens it by the same
        // 60 pixels.
        QCOMPARE(dragged, TSettingsPanel::DesignedWidth + 60);
        QVERIFY(w->close());
        QCOMPARE(TIniFile(ini()).readString("MAIN", "SettingsPanelWidth"), QString::number(dragged));

        auto again = makeWindow();
        showActive(*again);
        QCOMPARE(panelWidth(*again), dragged);
        // Collapsed, the panel keeps the width it had for the next start.
        again->actions()->actShowHideSettingsPanel->trigger();
        QTRY_COMPARE(panelWidth(*again), TSettingsPanel::CollapsedWidth);
        QVERIFY(again->close());
        const TIniFile back(ini());
        QCOMPARE(back.readString("MAIN", "RightPanelCollapsed"), QString("1"));
        // The width written is the one from before collapsing, not CollapsedWidth.
        QCOMPARE(back.readString("MAIN", "SettingsPanelWidth"), QString::number(dragged));
    }

    void splitterValueFromTheFile_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<int>("shown");
        // A value is used when it parses as decimal or hexadecimal and fits beside the list, so
        // 0x1C2 gives 450. Garbage, an empty value, 20, -300 and 2000000 give the designed width.
        QTest::newRow("kept") << QByteArray("300") << 300;
        QTest::newRow("hexadecimal") << QByteArray("0x1C2") << 450;
        QTest::newRow("garbage") << QByteArray("wide") << int(TSettingsPanel::DesignedWidth);
        QTest::newRow("empty") << QByteArray("") << int(TSettingsPanel::DesignedWidth);
        QTest::newRow("too narrow") << QByteArray("20") << int(TSettingsPanel::DesignedWidth);
        QTest::newRow("negative") << QByteArray("-300") << int(TSettingsPanel::DesignedWidth);
        QTest::newRow("wider than any screen") << QByteArray("2000000") << int(TSettingsPanel::DesignedWidth);
    }
    void splitterValueFromTheFile()
    {
        QFETCH(QByteArray, value);
        QFETCH(int, shown);
        writeText(ini(), "[MAIN]\r\nLeft=0\r\nTop=0\r\nWidth=760\r\nHeight=500\r\nSettingsPanelWidth=" + value +
                             "\r\n");
        auto w = makeWindow();
        showActive(*w);
        QCOMPARE(panelWidth(*w), shown);
        // The list keeps at least its minimum beside it.
        auto *splitter = w->findChild<QSplitter *>("spRight");
        // Whatever width the panel takes, the list keeps at least SplitterMinSize.
        QVERIFY(splitter->widget(0)->width() >= TSettingsPanel::SplitterMinSize);
        QVERIFY(w->close());
        // The width shown is the width written back, so a rejected value is replaced in the file.
        QCOMPARE(TIniFile(ini()).readString("MAIN", "SettingsPanelWidth"), QString::number(shown));
    }

    void stayOnTop()
    {
        auto w = makeWindow();
        showActive(*w);
        QVERIFY(!w->isStayOnTop());
        // An open secondary window must stay open through the change of window flags.
        w->errorsWindow()->show();
        w->actions()->actStayOnTop->trigger();
        QVERIFY(w->isStayOnTop());
        QVERIFY(w->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QVERIFY(w->isVisible());
        QVERIFY(w->actions()->actStayOnTop->isChecked());
        QVERIFY(w->errorsWindow()->isVisible());
        // The secondary windows take the stay-on-top flag together with the main window.
        for (QWidget *f : std::initializer_list<QWidget *>{w->errorsWindow(), w->progressWindow(), w->fileInfoWindow()})
            QVERIFY(f->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        w->actions()->actStayOnTop->trigger();
        QVERIFY(!w->isStayOnTop());
        QVERIFY(!w->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QVERIFY(!w->actions()->actStayOnTop->isChecked());
        // Still owned by the main window, so still above it.
        QCOMPARE(w->errorsWindow()->parentWidget(), w.get());
        QVERIFY(w->errorsWindow()->isVisible());
    }

    void trayAndMainWindowVisibility()
    {
        auto w = makeWindow();
        showActive(*w);
        QCOMPARE(shown(w->actions()->actShowHideMainWindow->text()), QString("Minimize to system tray"));
        w->progressWindow()->show();
        w->aboutWindow()->show();
        // Hiding to the tray also hides the open secondary windows, and the action's text turns to
        // 'Show main window'.
        w->actions()->actShowHideMainWindow->trigger();
        QVERIFY(!w->isVisible());
        QVERIFY(!w->progressWindow()->isVisible());
        QVERIFY(!w->aboutWindow()->isVisible());
        QCOMPARE(shown(w->actions()->actShowHideMainWindow->text()), QString("Show main window"));
        // The tray icon shows only where the desktop offers a tray.
        QCOMPARE(w->trayIcon()->isVisible(), QSystemTrayIcon::isSystemTrayAvailable());
        w->actions()->actShowHideMainWindow->trigger();
        QVERIFY(w->isVisible());
        QVERIFY(!w->progressWindow()->isVisible()); // only during a conversion
        QVERIFY(!w->trayIcon()->isVisible());

        w->progressWindow()->show();
        // Unlike actShowHideMainWindow, actMinimizeToTray leaves the other windows as they are.
        w->actions()->actMinimizeToTray->trigger();
        QVERIFY(w->progressWindow()->isVisible()); // other windows stay as they are
        if (QSystemTrayIcon::isSystemTrayAvailable()) {
            QVERIFY(!w->isVisible());
            QVERIFY(w->trayIcon()->isVisible());
        } else {
            // No tray on this desktop: the window is minimised, never lost.
            QVERIFY(w->isVisible());
            QTRY_VERIFY(w->isMinimized());
        }
    }

    void secondaryWindows()
    {
        auto w = makeWindow();
        // The secondary forms are listed in the order the window keeps them.
        QCOMPARE(w->secondaryFormOrder(),
                 QStringList({"FormOptions", "FormProgress", "FormFileInfo", "FormErrors", "FormCmdLine", "FormAbout",
                              "FormToolsInfo", "FormListFileEdit", "FormCheckUpdate"}));
        QCOMPARE(w->progressWindow()->windowTitle(), QString("Conversion"));
        QCOMPARE(w->fileInfoWindow()->windowTitle(), QString("File properties"));
        QCOMPARE(w->cmdLineWindow()->windowTitle(), QString("FFmpeg command-line parameters"));
        QVERIFY(w->progressWindow()->chCloseAfterConversion->isChecked());
        QVERIFY(!w->progressWindow()->chHideEncoderOutput->isChecked());
        // Every secondary form is a direct child of the main window.
        for (QWidget *f : w->findChildren<TSecondaryForm *>())
            QCOMPARE(f->parentWidget(), w.get());
    }

    void fileInfoWindowKeepsItsSection()
    {
        // Tab names are read from the file in lower case and written back upper-cased, as the
        // checks below show.
        writeText(ini(), "[FileInfo]\r\nActiveTab=ffprobe\r\nMediaInfoTab=json\r\nWidth=700\r\nHeight=640\r\n");
        auto w = makeWindow();
        QCOMPARE(w->fileInfoWindow()->pages->currentIndex(), int(fitFFprobe));
        QCOMPARE(w->fileInfoWindow()->mediaInfoView(), mivJson);
        QCOMPARE(w->fileInfoWindow()->size(), QSize(700, 640));
        showActive(*w);
        w->fileInfoWindow()->show();
        w->fileInfoWindow()->pages->setCurrentIndex(int(fitHex));
        QVERIFY(w->close()); // MAIN first, then the information window from a fresh read
        const TIniFile back(ini());
        QCOMPARE(back.readString("FileInfo", "ActiveTab"), QString("HEX"));
        QCOMPARE(back.readString("FileInfo", "MediaInfoTab"), QString("JSON"));
        QVERIFY(back.valueExists("MAIN", "Width"));
        QVERIFY(back.sectionExists("PROGRESS"));
    }

    void helpAndLinks()
    {
        UrlCatcher catcher;
        // While installed, these handlers send every desktop open for the three schemes to the
        // catcher. They are removed again before the comparison.
        for (const char *scheme : {"file", "https", "http"})
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &catcher, "open");
        auto w = makeWindow();
        w->actions()->actHelp->trigger();
        // A page the build names has its command; one it does not name is hidden.
        QList<QUrl> expected{QUrl::fromLocalFile(m_dir->filePath("docs/quickstart.html"))};
        const QList<QPair<QAction *, QString>> links{{w->actions()->actGoToHomePage, AppLinks::homePage()},
                                                    {w->actions()->actFacebook, AppLinks::facebook()},
                                                    {w->actions()->actTwitter, AppLinks::twitter()}};
        for (const auto &[action, address] : links) {
            QCOMPARE(action->isVisible(), !address.isEmpty());
            if (action->isVisible()) {
                action->trigger();
                // The addresses are expected in the order the actions are triggered.
                expected << QUrl(address);
            }
        }
        QCOMPARE(w->actions()->actCheckUpdate->isVisible(), AppLinks::updateCheckBuilt());
        for (const char *scheme : {"file", "https", "http"})
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
        QCOMPARE(catcher.urls, expected);
        // The page ships with the program.
        const QString shipped = qEnvironmentVariable("WAVELORE_SOURCE_DIR") + "/resources/docs/quickstart.html";
        // A size over 1000 bytes makes an empty or near-empty page fail.
        QVERIFY2(QFileInfo(shipped).size() > 1000, qPrintable(shipped));
    }

    // The window hands addresses and files to the desktop only through the helper that
    // tells the user when nothing answered.
    void desktopOpensGoThroughTheHelper()
    {
        const QDir dir(qEnvironmentVariable("WAVELORE_SOURCE_DIR") + "/src/gui/mainwindow");
        const QStringList files = dir.entryList({"*.cpp", "*.h"}, QDir::Files);
        // Finding MainWindow.cpp shows the folder was found; an empty file list would let the loop
        // pass without checking anything.
        QVERIFY(files.contains("MainWindow.cpp"));
        // Any direct desktop call in the window's sources fails, and the message names the file
        // and the first match.
        const QRegularExpression direct("QDesktopServices|openUrl\\s*\\(|startDetached|xdg-open");
        for (const QString &name : files) {
            QFile f(dir.filePath(name));
            QVERIFY(f.open(QIODevice::ReadOnly));
            const QString text = QString::fromUtf8(f.readAll());
            QVERIFY2(!direct.match(text).hasMatch(), qPrintable(name + ": " + direct.match(text).captured()));
        }
    }

    void icons()
    {
        AppIcons::init();
        for (int i = 0; i < int(TAppIcon::Count); ++i) {
            const QIcon bundled = AppIcons::bundled(TAppIcon(i));
            // Each bundled icon, drawn at 24x24, needs more than 40 pixels with any opacity; a
            // failure names the icon's path.
            const QImage img = bundled.pixmap(24, 24).toImage();
            QVERIFY2(!img.isNull(), qPrintable(AppIcons::bundledPath(TAppIcon(i))));
            int opaque = 0;
            for (int y = 0; y < img.height(); ++y)
                for (int x = 0; x < img.width(); ++x)
                    opaque += qAlpha(img.pixel(x, y)) > 0;
            QVERIFY2(opaque > 40, qPrintable(AppIcons::bundledPath(TAppIcon(i))));
            QVERIFY(!AppIcons::icon(TAppIcon(i)).isNull());
        }
    }

    void ffmpegNotFoundBox()
    {
        TAppStrings strings;
        // The box is built without a parent and is owned by the unique_ptr.
        std::unique_ptr<QMessageBox> box(CreateFFmpegNotFoundBox(nullptr, strings));
        QCOMPARE(box->windowTitle(), QString("Wavelore"));
        QCOMPARE(box->icon(), QMessageBox::Warning);
        QVERIFY(box->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QVERIFY(box->text().contains("Wavelore_PORTABLE.zip"));
        // No unfilled %s placeholder and no literal backslash-n may remain in the message text.
        QVERIFY(!box->text().contains("%s"));
        QVERIFY(!box->text().contains("\\n"));
        QVERIFY(box->text().contains("apt install ffmpeg"));
    }
};

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
