// The options window on the running main window, the favourite output folders from
// start to close, and switching the language while every window is open.

#include "core/base/IniFile.h"
#include "core/filelist/DirListFile.h"
#include "core/filelist/FileListColumns.h"
#include "core/filelist/FileListModel.h"
#include "gui/conversion/FormErrors.h"
#include "gui/conversion/FormProgress.h"
#include "gui/encoding/EncoderPanel.h"
#include "gui/encoding/OutputSection.h"
#include "gui/filelist/FileGrid.h"
#include "gui/filelist/FileListColumnActions.h"
#include "gui/mainwindow/MainActions.h"
#include "gui/mainwindow/MainWindow.h"
#include "gui/windows/FormAbout.h"
#include "gui/windows/FormCheckUpdate.h"
#include "gui/windows/FormCmdLine.h"
#include "gui/windows/FormFileInfo.h"
#include "gui/windows/FormListFileEdit.h"
#include "gui/windows/FormOptions.h"
#include "gui/windows/FormToolsInfo.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFontComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QTableWidget>
#include <QToolButton>
#include <QtTest>

// init() gives each test a new temporary folder. Tests write an ini or a data/directories.ini into
// it before building the window, so the window starts from those files.
class TestMainWindowOptions : public QObject
{
    Q_OBJECT
private:
    // Recreated by init() before each test function and each data row.
    std::unique_ptr<QTemporaryDir> m_dir;
    // The main ini sits at the top of the app folder; the folder list sits under data/.
    QString ini() const { return m_dir->filePath("WaveLore.ini"); }
    QString dirList() const { return m_dir->filePath("data/directories.ini"); }
    // Creates any missing parent folders first. A failing QVERIFY returns only from this helper,
    // so the calling test carries on and fails later.
    static void writeText(const QString &file, const QByteArray &data)
    {
        QDir().mkpath(QFileInfo(file).absolutePath());
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(data);
    }
    // Leaves m_dir alone, so files written beforehand are read by the new window.
    std::unique_ptr<TFormMain> makeWindow()
    {
        auto w = std::make_unique<TFormMain>(m_dir->path());
        TAppParams params = w->appParams();
        params.BatPreview = m_dir->filePath("preview.sh");
        w->setAppParams(params);
        w->createSecondaryForms();
        return w;
    }
    static QStringList boxItems(const QComboBox *box)
    {
        QStringList out;
        for (int i = 0; i < box->count(); ++i)
            out << box->itemText(i);
        return out;
    }
    // Writes each record as "active:value", joined by " | ". For example, {true,"/music"} and
    // {false,"/x"} give "1:/music | 0:/x".
    static QString describe(const QList<TListFileRec> &list)
    {
        QStringList out;
        for (const TListFileRec &r : list)
            out << QString("%1:%2").arg(r.Active ? 1 : 0).arg(r.ItemValue);
        return out.join(" | ");
    }
    // Runs the folder editor of w, letting edit change it while it is open; true presses OK.
    static void runEditor(TFormMain &w, const std::function<void(TFormListFileEdit &)> &edit, bool ok)
    {
        // The edit is queued on a zero timer before the trigger, so it runs once the editor is
        // open. Clicking OK or Cancel ends the editor and lets trigger return.
        QTimer::singleShot(0, &w, [&w, edit, ok] {
            TFormListFileEdit *e = w.listFileEditWindow();
            QVERIFY(e->isVisible());
            edit(*e);
            (ok ? e->btnOk : e->btnCancel)->click();
        });
        w.actions()->actEditOutputDirList->trigger();
    }

private slots:
    // Runs before every test function and every data row, so no case sees another case's files.
    void init() { m_dir = std::make_unique<QTemporaryDir>(); }

    // ---- the options window

    void controlsShowTheValuesInForce()
    {
        // Every option is set in the ini, so the controls must show these values rather than their
        // own defaults.
        writeText(ini(), "[MAIN]\r\nLeft=1\r\nRowHeight=31\r\nListFontSize=11\r\nGridLines=0\r\nGridFooter=1\r\n"
                         "RowIndicator=0\r\nAllowRowMoving=0\r\nAllowColumnMoving=1\r\nFileAnalysis=Quick\r\n"
                         "SplitChapters=0\r\nRecurseSubdirectories=1\r\nOpenFileAfterIconClick=0\r\n");
        auto w = makeWindow();
        TFormOptions *o = w->optionsWindow();
        w->actions()->actShowOptions->trigger();
        QVERIFY(o->isVisible());
        QCOMPARE(o->spedRowHeight->value(), 31);
        QCOMPARE(o->spedFontSize->value(), 11);
        QVERIFY(!o->chGridLines->isChecked());
        QVERIFY(o->chFooter->isChecked());
        QVERIFY(!o->chRowIndicator->isChecked());
        QVERIFY(!o->chAllowRowMoving->isChecked());
        QVERIFY(o->chAllowColumnMoving->isChecked());
        // The analysis box orders its items Full, Quick, None, as the index checks in the save
        // test also show.
        QCOMPARE(o->cbFileAnalysis->currentIndex(), 1);
        QVERIFY(!o->chSplitChapters->isChecked());
        QVERIFY(o->chRecurseSubdirs->isChecked());
        QVERIFY(!o->chIconClickOpen->isChecked());
        QCOMPARE(o->chRecurseSubdirs->text(), QString("Search subdirectories when\nadding folders"));
        // A maximum size equal to the minimum size means the options window cannot be resized.
        QCOMPARE(o->maximumSize(), o->minimumSize());
    }

    // Font size to header height: 6 and 13 give 22, while 14 and 20 give 34, so the taller header
    // starts between 13 and 14.
    void fontSizeSetsHeaderHeight_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("header");
        QTest::newRow("13") << 13 << 22;
        QTest::newRow("14") << 14 << 34;
        QTest::newRow("20") << 20 << 34;
        QTest::newRow("6") << 6 << 22;
    }
    void fontSizeSetsHeaderHeight()
    {
        QFETCH(int, size);
        QFETCH(int, header);
        auto w = makeWindow();
        TFormOptions *o = w->optionsWindow();
        o->show();
        // A different value is set first, so the final setValue is a real change. That value is
        // 14, or 15 when the target itself is 14.
        o->spedFontSize->setValue(size == 14 ? 15 : 14);
        o->spedFontSize->setValue(size);
        QTableView *view = w->grid()->view();
        QCOMPARE(view->font().pointSize(), size);
        QCOMPARE(view->horizontalHeader()->height(), header);
    }

    void everyOptionTakesEffectAtOnceAndIsSaved()
    {
        auto w = makeWindow();
        TFormOptions *o = w->optionsWindow();
        o->show();
        QTableView *view = w->grid()->view();
        // Each change is checked on the grid at once, with no Close or save in between.
        o->spedRowHeight->setValue(40);
        QCOMPARE(view->verticalHeader()->defaultSectionSize(), 40);
        // Grid lines are flipped from whatever their default is, and the resulting state is kept
        // to compare with the saved ini.
        o->chGridLines->setChecked(!view->showGrid());
        const bool grid = view->showGrid();
        o->chRowIndicator->setChecked(false);
        QVERIFY(view->verticalHeader()->isHidden());
        o->chFooter->setChecked(false);
        QVERIFY(w->grid()->footer()->isHidden());
        o->chAllowColumnMoving->setChecked(false);
        QVERIFY(!view->horizontalHeader()->sectionsMovable());
        o->chAllowRowMoving->setChecked(false);
        o->cbFontName->setCurrentFont(QFont("DejaVu Sans Mono"));
        const QString family = o->cbFontName->currentFont().family();
        QCOMPARE(view->font().family(), family);
        // Steps through None, Full and Quick by index. The last one, Quick, is the value the ini
        // must hold.
        o->cbFileAnalysis->setCurrentIndex(2);
        QCOMPARE(w->appParams().FileAnalysis, faNone);
        o->cbFileAnalysis->setCurrentIndex(0);
        QCOMPARE(w->appParams().FileAnalysis, faFull);
        o->cbFileAnalysis->setCurrentIndex(1);
        QCOMPARE(w->appParams().FileAnalysis, faQuick);
        o->chSplitChapters->setChecked(!w->appParams().SplitChapters);
        const bool split = w->appParams().SplitChapters;
        o->chRecurseSubdirs->setChecked(!w->appParams().RecurseSubdirectories);
        const bool recurse = w->appParams().RecurseSubdirectories;
        o->chIconClickOpen->setChecked(!w->appParams().OpenFileAfterIconClick);
        const bool iconOpen = w->appParams().OpenFileAfterIconClick;

        // Each readBool default is the opposite of the expected value, so a missing key fails
        // instead of passing by chance.
        w->SaveSettingsToIni();
        const TIniFile saved(ini());
        QCOMPARE(saved.readInteger("MAIN", "RowHeight", 0), 40);
        QCOMPARE(saved.readBool("MAIN", "GridLines", !grid), grid);
        QCOMPARE(saved.readBool("MAIN", "RowIndicator", true), false);
        QCOMPARE(saved.readBool("MAIN", "GridFooter", true), false);
        QCOMPARE(saved.readBool("MAIN", "AllowColumnMoving", true), false);
        QCOMPARE(saved.readBool("MAIN", "AllowRowMoving", true), false);
        QCOMPARE(saved.readString("MAIN", "ListFontName"), family);
        QCOMPARE(saved.readString("MAIN", "FileAnalysis"), QString("Quick"));
        QCOMPARE(saved.readBool("MAIN", "SplitChapters", !split), split);
        QCOMPARE(saved.readBool("MAIN", "RecurseSubdirectories", !recurse), recurse);
        QCOMPARE(saved.readBool("MAIN", "OpenFileAfterIconClick", !iconOpen), iconOpen);
    }

    // Changes made while the window is hidden must show once the action opens it again.
    void showingAgainReloadsChangedValues()
    {
        auto w = makeWindow();
        TFormOptions *o = w->optionsWindow();
        o->show();
        o->hide();
        TMainSettings look;
        // storeLook fills look from the grid's current state, so only the row height differs when
        // it is applied back.
        w->grid()->storeLook(look);
        look.RowHeight = 27;
        w->grid()->applyLook(look);
        TAppParams params = w->appParams();
        params.FileAnalysis = faNone;
        w->setAppParams(params);
        w->actions()->actShowOptions->trigger();
        QCOMPARE(o->spedRowHeight->value(), 27);
        QCOMPARE(o->cbFileAnalysis->currentIndex(), 2);
    }

    // Column toggles marked for the options window refresh it while it is open.
    void starredColumnTogglesRefreshTheWindow_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<bool>("refreshes");
        QTest::newRow("Size") << int(colSize) << true;
        QTest::newRow("Status") << int(colStatus) << true;
        QTest::newRow("Audio codec") << int(colAudioCodec) << false;
    }
    // The row height is changed behind the window's back, so only a refresh can show it. For
    // example, 20 becomes 25 after a refreshing toggle and stays 20 otherwise.
    void starredColumnTogglesRefreshTheWindow()
    {
        QFETCH(int, column);
        QFETCH(bool, refreshes);
        auto w = makeWindow();
        TFormOptions *o = w->optionsWindow();
        o->show();
        const int before = o->spedRowHeight->value();
        TMainSettings look;
        w->grid()->storeLook(look);
        look.RowHeight = before + 5;
        w->grid()->applyLook(look);
        QAction *toggle = w->columnActions()->action(column);
        QVERIFY(toggle);
        toggle->trigger();
        QCOMPARE(o->spedRowHeight->value(), refreshes ? before + 5 : before);
    }

    void f12AndEscCloseTheWindow()
    {
        auto w = makeWindow();
        TFormOptions *o = w->optionsWindow();
        // The window is shown and activated again before each key, because the previous key hid
        // it.
        for (int key : {int(Qt::Key_F12), int(Qt::Key_Escape)}) {
            o->show();
            QApplication::setActiveWindow(o);
            QVERIFY(QTest::qWaitForWindowActive(o));
            QTest::keyClick(o, Qt::Key(key));
            QVERIFY(!o->isVisible());
        }
    }

    void styleBoxWithAndWithoutHandlers()
    {
        auto w = makeWindow();
        TFormOptions *o = w->optionsWindow();
        // Before any handlers are set, the style box holds a single item.
        QCOMPARE(boxItems(o->cbVisualStyle), QStringList{"Windows"});
        QStringList applied;
        // The current name "dark ocean" is matched to "Dark Ocean" without regard to case, as the
        // currentText check below shows.
        o->setStyleChoices([] { return QStringList{"Windows", "Dark Ocean", "Light"}; },
                           [] { return QString("dark ocean"); }, [&](const QString &n) { applied << n; });
        QCOMPARE(boxItems(o->cbVisualStyle), QStringList({"Windows", "Dark Ocean", "Light"}));
        QCOMPARE(o->cbVisualStyle->currentText(), QString("Dark Ocean"));
        QVERIFY(applied.isEmpty()); // filling the box applies nothing
        // Emitting activated(2) stands for the user picking the third item, so the apply callback
        // receives "Light".
        Q_EMIT o->cbVisualStyle->activated(2);
        QCOMPARE(applied, QStringList{"Light"});
    }

    void shortcutButtonCreatesTheLauncherOnce()
    {
        auto w = makeWindow();
        // A desktop folder that is not there is not made; the status bar says why.
        w->setShortcutDesktopDir(m_dir->filePath("Desktop"));
        // The launcher goes to the folder set above. Because that folder does not exist, no
        // launcher is written and the status bar names the folder.
        w->optionsWindow()->btnCreateShortcutOnDesktop->click();
        QVERIFY(!QFileInfo::exists(m_dir->filePath("Desktop")));
        QVERIFY2(w->statusBar()->currentMessage().contains(m_dir->filePath("Desktop")),
                 qPrintable(w->statusBar()->currentMessage()));
        QVERIFY(QDir().mkpath(m_dir->filePath("Desktop")));
        w->optionsWindow()->btnCreateShortcutOnDesktop->click();
        // A second click, once the folder exists, writes an executable Wavelore.desktop there.
        const QString launcher = m_dir->filePath("Desktop/Wavelore.desktop");
        QVERIFY(QFileInfo(launcher).isExecutable());
        QCOMPARE(w->statusBar()->currentMessage(), "Shortcut created: " + launcher);
        QFile f(launcher);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray text = f.readAll();
        f.close();
        // The Exec line quotes this binary's own path, so a path with spaces still works.
        QVERIFY(text.contains("Exec=\"" + QCoreApplication::applicationFilePath().toUtf8() + "\""));
        QVERIFY(text.contains(QString("Comment=Wavelore %1  [%2-bit]\n").arg(WAVELORE_VERSION).arg(QSysInfo::WordSize).toUtf8()));
        // The launcher is truncated to zero bytes, so any rewrite by the next click would show as
        // a non-zero size.
        QVERIFY(QFile::resize(launcher, 0));
        w->optionsWindow()->btnCreateShortcutOnDesktop->click();
        QCOMPARE(QFileInfo(launcher).size(), 0); // there already: left alone
    }

    // ---- favourite output folders

    void listLoadedAtStartAndOffered()
    {
        // Item_03 has no Active key and ends in a slash. It comes back as "1:/docs", so a missing
        // key counts as active and the trailing slash is dropped. The box offers only the active
        // folders.
        writeText(dirList(), "\xEF\xBB\xBF;Encoding: UTF-8\r\n[Item_01]\r\nActive=1\r\nValue=[/music]\r\n\r\n"
                             "[Item_02]\r\nActive=0\r\nValue=[/hidden]\r\n\r\n[Item_03]\r\nValue=[/docs/]\r\n");
        auto w = makeWindow();
        QCOMPARE(describe(w->appParams().ArrListOutputDirectories), QString("1:/music | 0:/hidden | 1:/docs"));
        QCOMPARE(boxItems(w->encoderPanel()->outputSection()->cbOutDir), QStringList({"/music", "/docs"}));
    }

    void garbageListStartsEmpty()
    {
        // The explicit length of 20 keeps the embedded zero byte, which would otherwise end the
        // literal early.
        writeText(dirList(), QByteArray("\x00\x01\xff garbage [[[ \n=\n", 20));
        auto w = makeWindow();
        QVERIFY(w->appParams().ArrListOutputDirectories.isEmpty());
    }

    void editorOkAndCancel()
    {
        // Four entries, three of them naming /Music or /music in different spellings. B is the
        // only inactive one.
        writeText(dirList(), "[A]\r\nValue=[/Music]\r\n[B]\r\nActive=0\r\nValue=[/music/]\r\n[C]\r\nValue=[/Music/.]\r\n"
                             "[D]\r\nValue=[/other]\r\n");
        auto w = makeWindow();
        // A current output folder that is not in the list is added by the editor as an extra row.
        OutputSettings out = w->encoderPanel()->output();
        out.OutDir = "/current/out";
        w->encoderPanel()->setOutput(out);

        // Cancel: nothing changes, but duplicates are gone before the editor opens. On
        // Linux /music is another folder than /Music; /Music/. is /Music.
        runEditor(*w, [](TFormListFileEdit &e) { e.AddDirectoryToList("/added"); }, false);
        // After Cancel the list holds B as 0:/music, A and C merged into one 1:/Music, and /other.
        // The folder added inside the editor is gone.
        QCOMPARE(describe(w->appParams().ArrListOutputDirectories), QString("0:/music | 1:/Music | 1:/other"));

        // The current output folder comes as an extra checked row; OK keeps it.
        QStringList shown;
        runEditor(*w,
                  [&](TFormListFileEdit &e) {
                      QList<TListFileRec> rows;
                      e.SaveGridData(rows);
                      shown << describe(rows);
                      // Row 2 is /other in the order shown, so unchecking it makes the saved list
                      // read 0:/other.
                      e.grid->item(2, TFormListFileEdit::colActive)->setCheckState(Qt::Unchecked);
                  },
                  true);
        QCOMPARE(shown, QStringList{"0:/music | 1:/Music | 1:/other | 1:/current/out"});
        QCOMPARE(describe(w->appParams().ArrListOutputDirectories),
                 QString("0:/music | 1:/Music | 0:/other | 1:/current/out"));
        // Unchecked: off the box, but kept in the file.
        QCOMPARE(boxItems(w->encoderPanel()->outputSection()->cbOutDir), QStringList({"/Music", "/current/out"}));

        // Closing the window writes the list file, which is read back to check what was stored.
        QVERIFY(w->close());
        QList<TListFileRec> back;
        ReadDirListFile(dirList(), back, true);
        QCOMPARE(describe(back), QString("0:/music | 1:/Music | 0:/other | 1:/current/out"));
        QFile f(dirList());
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The file must start with its header lines and then [Item_01], so sections are renumbered
        // on save rather than keeping the names A to D.
        QVERIFY(f.readAll().startsWith("\xEF\xBB\xBF;Encoding: UTF-8\r\n;\r\n;List of directories\r\n;\r\n[Item_01]\r\n"));
    }

    void listButtonOpensTheEditor()
    {
        auto w = makeWindow();
        // The button belongs to the custom folder, so that mode is chosen first.
        OutputSettings out = w->encoderPanel()->output();
        // Setting the output mode alone is not enough; InitControls is called afterwards, and the
        // button must then be enabled.
        out.OutDirMode = 4;
        w->encoderPanel()->setOutput(out);
        w->InitControls();
        QVERIFY(w->encoderPanel()->outputSection()->btnEditOutputDirList->isEnabled());
        bool opened = false;
        // Uses the same zero-timer step as runEditor: the check runs while the editor is open, and
        // Cancel ends it.
        QTimer::singleShot(0, w.get(), [&] {
            opened = w->listFileEditWindow()->isVisible();
            w->listFileEditWindow()->btnCancel->click();
        });
        w->encoderPanel()->outputSection()->btnEditOutputDirList->click();
        QVERIFY(opened);
    }

    void listSavedAtCloseIntoNewDataFolder()
    {
        auto w = makeWindow();
        TAppParams params = w->appParams();
        // Leading and trailing blanks in a folder value must survive the round trip to the file.
        params.ArrListOutputDirectories = {{true, " /blanks kept "}};
        w->setAppParams(params);
        // The data folder does not exist yet, so saving at close must create it.
        QVERIFY(!QFileInfo::exists(m_dir->filePath("data")));
        QVERIFY(w->close());
        QList<TListFileRec> back;
        ReadDirListFile(dirList(), back, true);
        QCOMPARE(describe(back), QString("1: /blanks kept "));
    }

    // ---- about and update check

    void aboutShowsVersions()
    {
        // With no FFmpeg path, either in the params or in the about window, the page must say
        // FFmpeg was not found.
        auto w = makeWindow();
        TAppParams params = w->appParams();
        params.ffmpeg.clear();
        w->setAppParams(params);
        TFormAbout *a = w->aboutWindow();
        a->setToolPaths(QString(), QString());
        w->actions()->actAbout->trigger();
        QVERIFY(a->isVisible());
        const QString page = a->pageHtml();
        QVERIFY(page.contains("Wavelore"));
        // WAVELORE_VERSION is pasted next to the literal, so the two join into one string at
        // compile time.
        QVERIFY(page.contains("Version " WAVELORE_VERSION));
        QVERIFY(page.contains(QString("Qt ") + qVersion()));
        QVERIFY(page.contains("FFmpeg not found"));
        QVERIFY(page.contains("LGPLv3"));
        QVERIFY(page.contains("BSD 2-Clause"));
        QVERIFY(page.contains("zlib License"));
    }

    // Needs an ffmpeg on PATH. Its version arrives later, announced by versionsChanged, so the spy
    // is created before the window is shown.
    void aboutAsksFFmpeg()
    {
        const QString ffmpeg = QStandardPaths::findExecutable("ffmpeg");
        if (ffmpeg.isEmpty())
            QSKIP("no ffmpeg on this system");
        auto w = makeWindow();
        TFormAbout *a = w->aboutWindow();
        a->setToolPaths(ffmpeg, QString());
        QSignalSpy changed(a, &TFormAbout::versionsChanged);
        a->show();
        QVERIFY(changed.wait(10000));
        QVERIFY2(!a->ffmpegVersion().isEmpty(), qPrintable(a->pageHtml()));
        // The page holds the version HTML-escaped, so the expected text is escaped the same way.
        QVERIFY(a->pageHtml().contains("FFmpeg " + a->ffmpegVersion().toHtmlEscaped()));
    }

    void checkUpdateCommandStartsTimer()
    {
        // The update address comes only from the ini, and the window must show it unchanged.
        writeText(ini(), "[MAIN]\r\nLeft=1\r\nUpdateCheckUrl=http://127.0.0.1:9/ver.ini\r\n");
        auto w = makeWindow();
        QCOMPARE(w->appParams().UpdateCheckUrl, QString("http://127.0.0.1:9/ver.ini"));
        w->actions()->actCheckUpdate->trigger();
        TFormCheckUpdate *c = w->checkUpdateWindow();
        QVERIFY(c->isVisible());
        // Opening the window starts the check timer. The test stops it before returning, and the
        // memo is still empty at that point.
        QVERIFY(c->tmCheckUpdate->isActive());
        QCOMPARE(c->updateAddress(), QString("http://127.0.0.1:9/ver.ini"));
        QVERIFY(c->memo->toPlainText().isEmpty());
        c->tmCheckUpdate->stop();
    }

    // ---- the language switch

    void languageSwitchReachesEveryWindow()
    {
        // German.ini has a caption for every secondary window, plus the footer's average prefix
        // and the Close and CheckNow texts.
        writeText(m_dir->filePath("lang/German.ini"),
                  "\xEF\xBB\xBF[INFO]\r\nLangName_InEnglish=German\r\nLangName_Native=Deutsch\r\n"
                  "[MAIN]\r\nactShowOptions=Optionen...\r\nAverageShort=DS\r\nClose=Schließen\r\n"
                  "[Options]\r\nCaption=Optionen\r\n[Progress]\r\nCaption=Umwandlung\r\n[About]\r\nCaption=Über\r\n"
                  "[Errors]\r\nCaption=Fehler\r\n[FileInfo]\r\nCaption=Dateiinfo\r\n[ToolsInfo]\r\nCaption=Werkzeuge\r\n"
                  "[DirectoryList]\r\nCaption=Ordner\r\n[CheckUpdate]\r\nCaption=Aktualisierung\r\nCheckNow=Jetzt\r\n");
        // Half the keys only: what it lacks must show English, not German.
        writeText(m_dir->filePath("lang/Partial.ini"),
                  "[INFO]\r\nLangName_InEnglish=Partial\r\nLangName_Native=Teilweise\r\n[Options]\r\nCaption=Opciones\r\n");
        // Partial.ini translates only the options caption.
        auto w = makeWindow();
        // Both files in lang/ are found.
        QCOMPARE(w->langIniList().Count(), 2);
        TFormOptions *o = w->optionsWindow();
        // Each language is listed as its English name, " - ", and its native name.
        QCOMPARE(boxItems(o->cbLanguage), QStringList({"German - Deutsch", "Partial - Teilweise"}));
        // These windows are open during the switch, so their texts must change in place. Stopping
        // the update timer at once keeps any check from running.
        for (QWidget *f : std::initializer_list<QWidget *>{o, w->aboutWindow(), w->errorsWindow(), w->checkUpdateWindow()})
            f->show();
        w->checkUpdateWindow()->tmCheckUpdate->stop();
        // A row with a bitrate gives the footer its average.
        const int row = w->listModel()->appendRow();
        w->listModel()->setValue(row, colAudioBitrate, 128);
        w->listModel()->setChecked(row, true);
        w->listModel()->CalcFooter();

        // Choosing German stores only the file name, not its path.
        Q_EMIT o->cbLanguage->activated(0);
        QCOMPARE(w->appParams().LanguageIni, QString("German.ini"));
        QCOMPARE(w->actions()->actShowOptions->text().remove('&'), QString("Optionen..."));
        QCOMPARE(o->windowTitle(), QString("Optionen"));
        QCOMPARE(o->btnClose->text(), QString("Schließen"));
        // The progress, file info, tools and folder editor windows were never shown, but they must
        // be translated as well.
        QCOMPARE(w->progressWindow()->windowTitle(), QString("Umwandlung"));
        QCOMPARE(w->aboutWindow()->windowTitle(), QString("Über"));
        QCOMPARE(w->errorsWindow()->windowTitle(), QString("Fehler"));
        QCOMPARE(w->fileInfoWindow()->windowTitle(), QString("Dateiinfo"));
        QCOMPARE(w->toolsInfoWindow()->windowTitle(), QString("Werkzeuge"));
        QCOMPARE(w->listFileEditWindow()->windowTitle(), QString("Ordner"));
        QCOMPARE(w->checkUpdateWindow()->windowTitle(), QString("Aktualisierung"));
        QCOMPARE(w->checkUpdateWindow()->btnCheckNow->text(), QString("Jetzt"));
        // The footer average prefix follows the language.
        QVERIFY2(w->listModel()->footerText(colAudioBitrate).startsWith("DS"),
                 qPrintable(w->listModel()->footerText(colAudioBitrate)));

        // Partial.ini lacks most keys, so those texts must go back to English instead of staying
        // German.
        Q_EMIT o->cbLanguage->activated(1);
        QCOMPARE(w->appParams().LanguageIni, QString("Partial.ini"));
        QCOMPARE(o->windowTitle(), QString("Opciones"));
        QCOMPARE(w->actions()->actShowOptions->text().remove('&'), QString("Options..."));
        QCOMPARE(w->progressWindow()->windowTitle(), QString("Conversion"));
        QCOMPARE(w->checkUpdateWindow()->btnCheckNow->text(), QString("Check now"));
        QVERIFY(w->listModel()->footerText(colAudioBitrate).startsWith("AVG"));

        // The choice is kept.
        w->SaveSettingsToIni();
        // LanguageIni is read back from the ini saved just above, and must hold the partial
        // language's file name.
        QCOMPARE(TIniFile(ini()).readString("MAIN", "LanguageIni"), QString("Partial.ini"));
    }

    void deletedLanguageFileGivesEnglish()
    {
        writeText(m_dir->filePath("lang/German.ini"),
                  "[INFO]\r\nLangName_InEnglish=German\r\n[Options]\r\nCaption=Optionen\r\n");
        auto w = makeWindow();
        TFormOptions *o = w->optionsWindow();
        // The first choice loads German and proves the file works before it is deleted.
        Q_EMIT o->cbLanguage->activated(0);
        QCOMPARE(o->windowTitle(), QString("Optionen"));
        QVERIFY(QFile::remove(m_dir->filePath("lang/German.ini")));
        // Still listed; choosing it resets to English before the load that fails.
        QCOMPARE(o->cbLanguage->count(), 1);
        Q_EMIT o->cbLanguage->activated(0);
        QCOMPARE(o->windowTitle(), QString("Options"));
    }

    // With no lang folder the box offers only English, and choosing it leaves LanguageIni empty.
    void withoutLanguageFilesTheBoxSaysEnglish()
    {
        auto w = makeWindow();
        TFormOptions *o = w->optionsWindow();
        QCOMPARE(boxItems(o->cbLanguage), QStringList{"English"});
        Q_EMIT o->cbLanguage->activated(0);
        QVERIFY(w->appParams().LanguageIni.isEmpty());
        QCOMPARE(o->windowTitle(), QString("Options"));
    }
};

QTEST_MAIN(TestMainWindowOptions)
#include "tst_mainwindow_options.moc"
