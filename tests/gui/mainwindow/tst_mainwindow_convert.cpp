// "Convert" and "Save BAT file..." from the real main window, with real FFmpeg on short
// generated files: the statuses, the commands off during the batch, the errors, the
// after-conversion action and closing while converting.

#include "core/base/IniFile.h"
#include "core/conversion/ConversionEngine.h"
#include "core/filelist/FileListColumns.h"
#include "core/filelist/FileListModel.h"
#include "core/platform/PowerOff.h"
#include "gui/controls/FlipPanel.h"
#include "gui/conversion/ConversionDialogs.h"
#include "gui/conversion/FormErrors.h"
#include "gui/conversion/ElidedLabel.h"
#include "gui/conversion/FormProgress.h"
#include "core/encoding/OutputFormats.h"
#include "gui/controls/MultiColumnCombo.h"
#include "gui/encoding/AdditionalSection.h"
#include "gui/encoding/AudioSection.h"
#include "gui/encoding/EncoderPanel.h"
#include "gui/encoding/OutputSection.h"
#include "gui/filelist/FileGrid.h"
#include "gui/filelist/FileListActions.h"
#include "gui/filelist/FileListCommands.h"
#include "gui/mainwindow/MainActions.h"
#include "gui/mainwindow/MainWindow.h"
#include "gui/mainwindow/SettingsPanel.h"
#include "gui/windows/FormCmdLine.h"
#include "TestMedia.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QTableView>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QSystemTrayIcon>
#include <QToolBar>
#include <QtTest>

// Stands in for logind: counts the calls, accepts or refuses them.
class FakePowerOff : public IPowerOff
{
public:
    // Keeps a pointer to a counter owned by the test and the text to hand back. The window
    // receives this object through setPowerOff as a unique_ptr, so the test cannot read the fake
    // itself afterwards; it reads the counter instead.
    explicit FakePowerOff(int *calls, QString refusal) : m_calls(calls), m_refusal(std::move(refusal)) {}
    // Every call adds one to the shared counter and returns the stored text unchanged. The rows of
    // afterConversionAction pass an empty string where the power-off should go through, and a
    // message where they expect it echoed in the "msgPowerOffFailed" box.
    QString powerOff() override
    {
        ++*m_calls;
        return m_refusal;
    }

private:
    // Not owned: the fake only increments through it and never frees it.
    int *m_calls;
    QString m_refusal;
};

// A text field on an X11, GNOME or KDE desktop claims Ctrl+letter keys for its own
// editing (Ctrl+E: end of line); the offscreen platform has no such bindings, so this
// claims them the way the field then does.
class ClaimsControlKeys : public QObject
{
public:
    using QObject::QObject;

protected:
    // An accepted ShortcutOverride is how Qt lets a focused widget claim a key before window
    // shortcuts see it. With this filter installed, commandKeysInFields checks that the window's
    // commands still fire despite such a claim, and that Ctrl+A stays with the field.
    bool eventFilter(QObject *, QEvent *event) override
    {
        // Only combinations holding Ctrl are claimed. Keys such as F2 pass unclaimed, as they
        // would in a real text field.
        if (event->type() == QEvent::ShortcutOverride
            && (static_cast<QKeyEvent *>(event)->modifiers() & Qt::ControlModifier))
            event->accept();
        // Returning false never swallows the event. The filter only marks it accepted, so the
        // focused field still receives it.
        return false;
    }
};

// Each test slot builds its own main window over fresh temporary folders from init(). The
// generated media are made once and copied per test, so outputs land beside the copies and never
// beside the shared sources.
class TestMainWindowConvert : public QObject
{
    Q_OBJECT
private:
    // The window reads and writes its settings file here. It is replaced before every test, so
    // settings carry over only where one test closes a window and opens another in the same
    // folder.
    std::unique_ptr<QTemporaryDir> m_app; // the program's folder
    // Holds the input copies and every output. Several tests compare its complete listing, so
    // nothing else may be written into it.
    std::unique_ptr<QTemporaryDir> m_media;
    // The one-second tone used wherever a quick, successful conversion is wanted.
    QString m_wav1;
    // The twenty-second tone used where the batch must still be running when the test presses a
    // key, closes the window or requests termination.
    QString m_wav20;

    // Removes any old file first, because QFile::copy does not overwrite an existing target. A
    // failed copy comes back as an empty path.
    QString copyOf(const QString &source, const QString &name)
    {
        const QString target = m_media->filePath(name);
        QFile::remove(target);
        return QFile::copy(source, target) ? target : QString();
    }
    // Sets BatPreview to preview.sh inside the per-test program folder, applies the params, then
    // creates the secondary forms. The window is shown only after those forms exist, so tests can
    // reach the progress and error windows through the returned window at once.
    std::unique_ptr<TFormMain> makeWindow()
    {
        auto w = std::make_unique<TFormMain>(m_app->path());
        TAppParams params = w->appParams();
        params.BatPreview = m_app->filePath("preview.sh");
        w->setAppParams(params);
        w->createSecondaryForms();
        w->show();
        return w;
    }
    // Keyboard shortcuts reach a window only when it is the active one, hence the wait for
    // activation. QVERIFY inside a void helper returns from the helper only: a failure is
    // recorded, but the calling test carries on.
    static void showActive(QWidget &w)
    {
        w.show();
        w.raise();
        QApplication::setActiveWindow(&w);
        QVERIFY(QTest::qWaitForWindowActive(&w));
    }
    // The offscreen platform has no window manager to activate a window that shows.
    static void activate(QWidget *w)
    {
        // Also compares activeWindow, because qWaitForWindowActive can succeed for the top-level
        // window while another widget is reported active.
        QApplication::setActiveWindow(w);
        QVERIFY(QTest::qWaitForWindowActive(w));
        QCOMPARE(QApplication::activeWindow(), w);
    }
    // Adding finishes asynchronously with addingFinished. The spy exists before the call so an
    // emission made during addFiles is caught; count() is checked first because wait() would block
    // for a signal that has already come. Returns true only when every file became a row, for
    // example three paths and rowCount 3.
    static bool addFiles(TFormMain &w, const QStringList &files)
    {
        QSignalSpy done(w.listCommands(), &TFileListCommands::addingFinished);
        w.listCommands()->addFiles(files);
        return (done.count() > 0 || done.wait(60000)) && w.listModel()->rowCount() == files.size();
    }
    // Linear search on the full-path column, giving -1 when no row holds the file.
    static int rowOf(TFormMain &w, const QString &file)
    {
        for (int r = 0; r < w.listModel()->rowCount(); ++r)
            if (w.listModel()->value(r, colFullFileName).toString() == file)
                return r;
        return -1;
    }
    // Reads the status column text for the file's row, such as "Done", "Aborted" or "Error (1)".
    static QString status(TFormMain &w, const QString &file)
    {
        return w.listModel()->value(rowOf(w, file), colStatus).toString();
    }
    // Expects the output beside the input with an .mp3 extension. completeBaseName drops only the
    // last suffix, so /tmp/x/a.b.wav maps to /tmp/x/a.b.mp3.
    static QString outputOf(const QString &input) { return QFileInfo(input).path() + '/' + QFileInfo(input).completeBaseName() + ".mp3"; }
    // Two good files and, when asked, a third that FFmpeg cannot read.
    QStringList threeFiles(TFormMain &w, bool withFailure, QString *bad)
    {
        // All three are copies of the one-second tone, so a batch of three finishes quickly.
        const QString a = copyOf(m_wav1, "a.wav");
        const QString b = copyOf(m_wav1, "b.wav");
        const QString c = copyOf(m_wav1, "c.wav");
        // An empty list signals any failure; every caller compares the size with 3.
        if (!addFiles(w, {a, b, c}))
            return {};
        if (withFailure) {
            // Damaged after it was analysed: the list still offers it, FFmpeg fails on it.
            QFile f(c);
            // Truncate plus 4000 bytes of 'x' replace the whole wave file after the list has
            // already read it.
            if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
                return {};
            f.write(QByteArray(4000, 'x'));
        }
        // Reports the third file even when it was left intact.
        if (bad)
            *bad = c;
        return {a, b, c};
    }
    // The rest of a dialog still open when a test ends.
    static void closeBoxes(TFormMain &w)
    {
        // done(No) closes each box found among the window's children, so modal boxes do not
        // outlive the test that raised them.
        for (QMessageBox *box : w.findChildren<QMessageBox *>())
            box->done(QMessageBox::No);
    }
    static bool allOff(TFormMain &w)
    {
        // True only if the grid, both toolbars, every settings section and all six listed actions
        // are disabled; any one enabled makes the result false.
        bool off = !w.grid()->isEnabled() && !w.mainToolBar()->isEnabled() && !w.listToolBar()->isEnabled();
        for (int i = 0; i < TSettingsPanel::SectionCount; ++i)
            off = off && !w.settingsPanel()->section(TSettingsPanel::Section(i))->isEnabled();
        for (QAction *a : {w.actions()->actConvert, w.actions()->actSaveBAT, w.actions()->actExit,
                           w.actions()->actStayOnTop, w.listCommands()->actions().actAddFiles,
                           w.listCommands()->actions().actClearFileList})
            off = off && !a->isEnabled();
        return off;
    }

private slots:
    void initTestCase()
    {
        TestMedia &m = TestMedia::instance();
        // Without FFmpeg no test here can run, so the whole case stops with the helper's error
        // text.
        QVERIFY2(!m.ffmpeg().isEmpty(), qPrintable(m.errorText()));
        // Both files are made with FFmpeg's lavfi sine source at 440 Hz in two channels, one and
        // twenty seconds long.
        m_wav1 = m.make("gui-1s.wav", {"-f", "lavfi", "-i", "sine=frequency=440:duration=1", "-ac", "2"});
        m_wav20 = m.make("gui-20s.wav", {"-f", "lavfi", "-i", "sine=frequency=440:duration=20", "-ac", "2"});
        QVERIFY2(!m_wav1.isEmpty() && !m_wav20.isEmpty(), qPrintable(m.errorText()));
    }
    void init()
    {
        // Resetting the unique_ptr destroys the previous test's folders; a QTemporaryDir removes
        // its folder on destruction by default.
        m_app = std::make_unique<QTemporaryDir>();
        m_media = std::make_unique<QTemporaryDir>();
        QVERIFY(m_app->isValid() && m_media->isValid());
    }

    // Convert and "Save BAT file..." follow whether any row is checked: off with an empty list, on
    // after one file is added, off after Uncheck all, on again after Check all.
    void convertEnablingFollowsCheckedRows()
    {
        auto w = makeWindow();
        TMainActions *a = w->actions();
        QVERIFY(!a->actConvert->isEnabled());
        QVERIFY(!a->actSaveBAT->isEnabled());
        const QString f = copyOf(m_wav1, "one.wav");
        QVERIFY(addFiles(*w, {f}));
        QVERIFY(a->actConvert->isEnabled());
        QVERIFY(a->actSaveBAT->isEnabled());
        w->listCommands()->actions().actUncheckAll->trigger();
        QVERIFY(!a->actConvert->isEnabled());
        QVERIFY(!a->actSaveBAT->isEnabled());
        w->listCommands()->actions().actCheckAll->trigger();
        QVERIFY(a->actConvert->isEnabled());
    }

    // Three files, one of them broken, with two conversions at a time: checks the commands
    // switched off during the batch and the statuses, outputs, error window and caption
    // afterwards.
    void convertFromWindow()
    {
        auto w = makeWindow();
        QString bad;
        const QStringList files = threeFiles(*w, true, &bad);
        QCOMPARE(files.size(), 3);
        // Set before Convert; the engine reports the same limit of 2 once the batch has started.
        w->encoderPanel()->additionalSection()->spedSimultaneousConversions->setValue(2);
        const QString captionBefore = w->windowTitle();
        QStringList captions;
        // Collects every caption the window shows, so the progress captions can be checked after
        // the batch, when the caption is back to normal.
        connect(w.get(), &QWidget::windowTitleChanged, this, [&](const QString &t) { captions << t; });
        QSignalSpy finished(w.get(), &TFormMain::conversionFinished);
        // A command that was off before the batch stays off after it.
        w->actions()->actAbout->setEnabled(false);

        // Triggering is synchronous: the batch has started and the commands are off by the next
        // line.
        w->actions()->actConvert->trigger();
        QVERIFY(w->isConverting());
        QVERIFY(allOff(*w));
        QVERIFY(w->actions()->actShowHideMainWindow->isEnabled()); // the tray's way back
        QVERIFY(w->progressWindow()->isVisible());
        QCOMPARE(w->conversionEngine()->maxJobs(), 2);
        // Up to 60 seconds for all three files.
        QVERIFY(finished.wait(60000));

        QVERIFY(!w->isConverting());
        QCOMPARE(status(*w, files[0]), QString("Done"));
        QCOMPARE(status(*w, files[1]), QString("Done"));
        // Accepts "Error (" then a digit from 1 to 9 or a minus sign, further digits, then ")".
        // For example "Error (1)" and "Error (-22)" match, while "Error (0)" does not.
        QVERIFY2(QRegularExpression("^Error \\([1-9-][0-9]*\\)$").match(status(*w, bad)).hasMatch(),
                 qPrintable(status(*w, bad)));
        QVERIFY(QFileInfo(outputOf(files[0])).size() > 0);
        QVERIFY(QFileInfo(outputOf(files[1])).size() > 0);
        QVERIFY(!QFileInfo::exists(outputOf(bad)));
        QVERIFY(w->errorsWindow()->isVisible());
        // The title counts the failed files: one here.
        QCOMPARE(w->errorsWindow()->windowTitle(), QString("Errors (1)"));
        QCOMPARE(w->conversionEngine()->result().ErrorCount, 1);

        // Everything back on, the caption as before; on the way it showed the progress.
        QVERIFY(w->grid()->isEnabled() && w->mainToolBar()->isEnabled() && w->listToolBar()->isEnabled());
        for (int i = 0; i < TSettingsPanel::SectionCount; ++i)
            QVERIFY(w->settingsPanel()->section(TSettingsPanel::Section(i))->isEnabled());
        QVERIFY(w->actions()->actConvert->isEnabled());
        QVERIFY(w->actions()->actExit->isEnabled());
        QVERIFY(w->listCommands()->actions().actAddFiles->isEnabled());
        QVERIFY(w->actions()->actShowOptions->isEnabled());
        // Turned off by the test before the batch, so it must not be switched back on with the
        // rest.
        QVERIFY(!w->actions()->actAbout->isEnabled());
        QCOMPARE(w->windowTitle(), captionBefore);
        // Progress captions look like "(2/3) 45 % - " followed by the program name; [1-3]/3 allows
        // the position of any of the three files.
        QVERIFY2(!captions.filter(QRegularExpression("^\\([1-3]/3\\) \\d+ % - Wavelore$")).isEmpty(),
                 qPrintable(captions.join(" | ")));
        // The tray tooltip also returns to the bare program name.
        QCOMPARE(w->trayIcon()->toolTip(), QString("Wavelore"));
        closeBoxes(*w);
    }

    // F8 in the main window brings the progress window back with the last run's file;
    // F8 there closes it again. While a batch runs the main window's F8 is off with
    // every other command, and the progress window's F8 leaves it open.
    void f8ShowsAndClosesProgressWindow()
    {
        // The action is available before any batch has run.
        auto w = makeWindow();
        QVERIFY(w->actions()->actShowProgressWindow->isEnabled());
        showActive(*w);
        // The window must be active for F8 to reach its shortcut.
        QTest::keyClick(w.get(), Qt::Key_F8);
        QVERIFY(w->progressWindow()->isVisible());
        // The progress window has to be made active explicitly before it takes the key.
        activate(w->progressWindow());
        QTest::keyClick(w->progressWindow(), Qt::Key_F8);
        QVERIFY(!w->progressWindow()->isVisible());

        const QString f = copyOf(m_wav20, "long.wav");
        QVERIFY(addFiles(*w, {f}));
        QSignalSpy finished(w.get(), &TFormMain::conversionFinished);
        w->actions()->actConvert->trigger();
        QVERIFY(w->isConverting());
        // During the batch the main window's F8 is off with the other commands.
        QVERIFY(!w->actions()->actShowProgressWindow->isEnabled());
        activate(w->progressWindow());
        // Pressing F8 in the progress window mid-batch must neither hide it nor stop the
        // conversion.
        QTest::keyClick(w->progressWindow(), Qt::Key_F8);
        QVERIFY(w->progressWindow()->isVisible());
        QVERIFY(w->isConverting());
        QVERIFY(finished.wait(60000));
        QCOMPARE(status(*w, f), QString("Done"));

        // "Close after conversion" hid it; F8 shows what the run left behind.
        QVERIFY(!w->progressWindow()->isVisible());
        QVERIFY(w->actions()->actShowProgressWindow->isEnabled());
        showActive(*w);
        QTest::keyClick(w.get(), Qt::Key_F8);
        QVERIFY(w->progressWindow()->isVisible());
        // The label keeps the last run's output name, here long.mp3 from long.wav.
        QVERIFY2(w->progressWindow()->dlblOutputFile->text().contains("long.mp3"),
                 qPrintable(w->progressWindow()->dlblOutputFile->text()));
        // After the run the Abort button reads "Close".
        QCOMPARE(w->progressWindow()->btnAbort->text(), QString("Close"));
        closeBoxes(*w);
    }

    void saveBatFile_data()
    {
        // The chosen file's extension decides which kind of script is written.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("firstLine");
        // A .sh file must start with a "#!" interpreter line.
        QTest::newRow("shell script") << "commands.sh" << QByteArray("#!");
        // A .bat file must start with "@echo off" followed by a CRLF line end.
        QTest::newRow("batch file") << "commands.bat" << QByteArray("@echo off\r\n");
    }
    void saveBatFile()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, firstLine);
        auto w = makeWindow();
        const QStringList files = threeFiles(*w, false, nullptr);
        QCOMPARE(files.size(), 3);
        QString askedCaption, askedDir;
        TMainHooks hooks = w->hooks();
        // Replaces the save dialog: records the caption and start folder it was given and answers
        // with a path in the media folder.
        hooks.ChooseScriptFile = [&](const QString &caption, const QString &dir) {
            askedCaption = caption;
            askedDir = dir;
            return m_media->filePath(name);
        };
        w->setHooks(std::move(hooks));
        QStringList statusesBefore;
        for (const QString &in : files)
            statusesBefore << status(*w, in);
        // conversionFinished is emitted for a written script too.
        QSignalSpy finished(w.get(), &TFormMain::conversionFinished);
        w->actions()->actSaveBAT->trigger();
        // The count is checked first because the signal may already have been emitted during
        // trigger().
        QVERIFY(finished.count() > 0 || finished.wait(60000));
        QCOMPARE(askedCaption, QString("Save batch script"));
        QVERIFY(!askedDir.isEmpty());
        // The status bar names the full path of the written script.
        QCOMPARE(w->statusBar()->currentMessage(), "Batch script written: " + m_media->filePath(name));

        QFile f(m_media->filePath(name));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray text = f.readAll();
        QVERIFY2(text.startsWith(firstLine), text.constData());
        // Every input file's name must appear somewhere in the script text.
        for (const QString &in : files)
            QVERIFY2(text.contains(QFileInfo(in).fileName().toUtf8()), text.constData());
        // Nothing converted, no status written, no progress window.
        for (int i = 0; i < files.size(); ++i) {
            QVERIFY(!QFileInfo::exists(outputOf(files[i])));
            QCOMPARE(status(*w, files[i]), statusesBefore[i]);
        }
        QVERIFY(!w->progressWindow()->isVisible());
        QVERIFY(w->actions()->actConvert->isEnabled());
    }

    // An empty path from the hook stands for a cancelled dialog.
    void saveBatCancelledRunsNothing()
    {
        auto w = makeWindow();
        QVERIFY(addFiles(*w, {copyOf(m_wav1, "x.wav")}));
        TMainHooks hooks = w->hooks();
        hooks.ChooseScriptFile = [](const QString &, const QString &) { return QString(); };
        w->setHooks(std::move(hooks));
        w->actions()->actSaveBAT->trigger();
        QVERIFY(!w->isConverting());
        QVERIFY(w->actions()->actConvert->isEnabled());
        // No script and no output of any kind appears in the media folder.
        QCOMPARE(QDir(m_media->path()).entryList({"*.sh", "*.bat", "*.mp3"}), QStringList());
    }

    void afterConversionAction_data()
    {
        QTest::addColumn<int>("action");
        QTest::addColumn<bool>("withFailure");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<int>("powerOffCalls");
        QTest::addColumn<bool>("closes");
        // The columns are: the after-conversion choice (0 nothing, 1 close, 2 power off, as the
        // row names say), whether one file fails, the fake's answer, the expected power-off calls
        // and whether the window closes.
        QTest::newRow("nothing") << 0 << false << QString() << 0 << false;
        QTest::newRow("close") << 1 << false << QString() << 0 << true;
        // A failed file cancels the closing.
        QTest::newRow("close, but a file failed") << 1 << true << QString() << 0 << false;
        QTest::newRow("power off") << 2 << false << QString() << 1 << true;
        // A refused power-off is attempted once, the window stays open and the box quotes the
        // refusal.
        QTest::newRow("power off refused") << 2 << false << QString("Interactive authentication required.") << 1
                                           << false;
        // A failed file cancels the power-off before it is even attempted, so there are zero
        // calls.
        QTest::newRow("power off, but a file failed") << 2 << true << QString() << 0 << false;
    }
    void afterConversionAction()
    {
        QFETCH(int, action);
        QFETCH(bool, withFailure);
        QFETCH(QString, refusal);
        QFETCH(int, powerOffCalls);
        QFETCH(bool, closes);
        auto w = makeWindow();
        int calls = 0;
        // Replaces the window's real power-off with the counting fake.
        w->setPowerOff(std::make_unique<FakePowerOff>(&calls, refusal));
        QCOMPARE(threeFiles(*w, withFailure, nullptr).size(), 3);
        w->encoderPanel()->additionalSection()->cbAfterConversion->setCurrentIndex(action);
        // Reading the choice back confirms the combo index maps to the same action value.
        QCOMPARE(w->encoderPanel()->afterConversion(), action);
        QSignalSpy closed(w.get(), &TFormMain::closed);
        QSignalSpy finished(w.get(), &TFormMain::conversionFinished);
        w->actions()->actConvert->trigger();
        QVERIFY(finished.wait(60000));
        QCOMPARE(calls, powerOffCalls);
        QCOMPARE(closed.count(), closes ? 1 : 0);
        QCOMPARE(w->isVisible(), !closes);
        // The box is looked up by object name; the rows without a refusal expect it absent or
        // hidden.
        QMessageBox *box = w->findChild<QMessageBox *>("msgPowerOffFailed");
        QCOMPARE(box != nullptr && box->isVisible(), !refusal.isEmpty());
        // Only when a box exists must its text contain the refusal; an empty refusal matches any
        // text.
        if (box)
            QVERIFY2(box->text().contains(refusal), qPrintable(box->text()));
        closeBoxes(*w);
    }

    void escapeDuringConversionKeepsWindow()
    {
        // The settings file is written before the window exists, so the window starts with
        // EscExit=1 and Esc has a way to close it that the batch must override.
        const QString ini = m_app->filePath("WaveLore.ini");
        {
            QFile f(ini);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // A minimal file with one MAIN key and CRLF line ends.
            f.write("[MAIN]\r\nEscExit=1\r\n");
        }
        auto w = makeWindow();
        const QString longFile = copyOf(m_wav20, "long.wav");
        QVERIFY(addFiles(*w, {longFile}));
        // Slow enough to be caught running.
        w->encoderPanel()->additionalSection()->cbAfterConversion->setCurrentIndex(0);
        QSignalSpy closed(w.get(), &TFormMain::closed);
        QSignalSpy finished(w.get(), &TFormMain::conversionFinished);
        showActive(*w);
        int asked = 0;
        TMainHooks hooks = w->hooks();
        hooks.AskAbortOnClose = [&asked] {
            ++asked;
            return false; // keep converting
        };
        w->setHooks(std::move(hooks));
        w->actions()->actConvert->trigger();
        // Waits up to 30 seconds until at least one job is actually running, not merely queued.
        QTRY_VERIFY_WITH_TIMEOUT(w->conversionEngine()->state().Running > 0, 30000);
        QVERIFY(w->isConverting());
        activate(w.get());
        // The window is activated again just before the key, since the batch may have shown the
        // progress window.
        QTest::keyClick(w.get(), Qt::Key_Escape);
        QVERIFY(w->isVisible());
        QCOMPARE(asked, 0); // Esc does nothing while converting
        QVERIFY(!w->close()); // the user keeps the conversion: nothing is saved
        QCOMPARE(asked, 1);
        QCOMPARE(closed.count(), 0);
        // The refused close left the settings file holding just the key written above.
        QCOMPARE(TIniFile(ini).keys("MAIN"), QStringList({"EscExit"}));
        // The batch is allowed to finish, and finishing must not close the window either.
        QVERIFY(finished.count() > 0 || finished.wait(90000));
        QCOMPARE(closed.count(), 0);
    }

    void closeWhileConverting_data()
    {
        QTest::addColumn<bool>("abort");
        QTest::newRow("no: keep converting") << false;
        QTest::newRow("yes: abort and close") << true;
    }
    // With a batch running, close() asks through AskAbortOnClose. "No" keeps converting and keeps
    // the window; "Yes" requests the abort, asks about the partial file and closes once the batch
    // has ended.
    void closeWhileConverting()
    {
        QFETCH(bool, abort);
        auto w = makeWindow();
        const QString longFile = copyOf(m_wav20, "long.wav");
        QVERIFY(addFiles(*w, {longFile}));
        // Slow enough to be caught running.
        w->encoderPanel()->additionalSection()->cbAfterConversion->setCurrentIndex(0);
        int asked = 0;
        TMainHooks hooks = w->hooks();
        // Stands in for the confirmation box and counts how often it is asked.
        hooks.AskAbortOnClose = [&] {
            ++asked;
            return abort;
        };
        w->setHooks(std::move(hooks));
        QSignalSpy closed(w.get(), &TFormMain::closed);
        QSignalSpy finished(w.get(), &TFormMain::conversionFinished);
        w->actions()->actConvert->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(w->conversionEngine()->state().Running > 0, 30000);
        // close() is refused in both rows. After "Yes", the window waits for the abort to finish
        // before it closes.
        QVERIFY(!w->close());
        QCOMPARE(asked, 1);
        if (!abort) {
            // After "No" no abort may have been requested; the batch runs to completion.
            QVERIFY(!w->conversionEngine()->state().bAbortRequested);
            QVERIFY(finished.wait(90000));
            QCOMPARE(status(*w, longFile), QString("Done"));
            QVERIFY(w->isVisible());
            QCOMPARE(closed.count(), 0);
            return;
        }
        // "Yes" requests the abort at once, while the window stays open.
        QVERIFY(w->conversionEngine()->state().bAbortRequested);
        QVERIFY(!w->close()); // asked once only
        QCOMPARE(asked, 1);
        // The partial file: the same question as after the Abort button; Yes deletes it.
        QTRY_VERIFY_WITH_TIMEOUT(!w->conversionDialogs()->openBoxes().isEmpty(), 30000);
        QMessageBox *box = w->conversionDialogs()->openBoxes().constFirst();
        QVERIFY2(box->text().contains("partially converted"), qPrintable(box->text()));
        // Answering Yes deletes the partial output, and the window then closes by itself.
        box->button(QMessageBox::Yes)->click();
        QTRY_COMPARE_WITH_TIMEOUT(closed.count(), 1, 30000);
        QVERIFY(!w->isVisible());
        QCOMPARE(status(*w, longFile), QString("Aborted"));
        QVERIFY(!QFileInfo::exists(outputOf(longFile)));
        // Only the source file is left in the folder.
        QCOMPARE(QDir(m_media->path()).entryList(QDir::Files), QStringList({"long.wav"}));
    }

    // requestTermination aborts a running batch without asking, shows no box and closes the
    // window.
    void terminationAbortsWithoutAsking()
    {
        auto w = makeWindow();
        const QString longFile = copyOf(m_wav20, "long.wav");
        QVERIFY(addFiles(*w, {longFile}));
        int asked = 0;
        TMainHooks hooks = w->hooks();
        hooks.AskAbortOnClose = [&] {
            ++asked;
            return false;
        };
        w->setHooks(std::move(hooks));
        QSignalSpy closed(w.get(), &TFormMain::closed);
        w->actions()->actConvert->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(w->conversionEngine()->state().Running > 0, 30000);
        // Called while a job is known to be running, so the abort has a partial output to clean
        // up.
        w->requestTermination();
        QTRY_COMPARE_WITH_TIMEOUT(closed.count(), 1, 30000);
        QCOMPARE(asked, 0);
        QVERIFY(w->conversionDialogs()->openBoxes().isEmpty());
        QCOMPARE(status(*w, longFile), QString("Aborted"));
        // Ended by the system: no half-written file stays behind.
        QCOMPARE(QDir(m_media->path()).entryList(QDir::Files), QStringList({"long.wav"}));
    }

    // A missing FFmpeg is reported in a box (none in an unattended run) and the window
    // comes back as it was, without the progress window. With -AUTOCLOSE the program
    // ends all the same, once the box has been read, and says why in its exit status.
    void ffmpegMissing_data()
    {
        // silent is passed as RunParams.Silent (0 or 1); autoClose as RunParams.bAutoClose.
        QTest::addColumn<int>("silent");
        QTest::addColumn<bool>("autoClose");
        QTest::newRow("attended") << 0 << false;
        QTest::newRow("silent") << 1 << false;
        QTest::newRow("attended, close afterwards") << 0 << true;
        QTest::newRow("silent, close afterwards") << 1 << true;
    }
    void ffmpegMissing()
    {
        QFETCH(int, silent);
        QFETCH(bool, autoClose);
        auto w = makeWindow();
        QVERIFY(addFiles(*w, {copyOf(m_wav1, "m.wav")}));
        TAppParams params = w->appParams();
        // A path inside the media folder that does not exist.
        params.ffmpeg = m_media->filePath("no-such-ffmpeg");
        params.RunParams.Silent = silent;
        params.RunParams.bAutoClose = autoClose;
        w->setAppParams(params);
        QSignalSpy closed(w.get(), &TFormMain::closed);
        QSignalSpy finished(w.get(), &TFormMain::conversionFinished);
        w->actions()->actConvert->trigger();
        // conversionFinished still comes, although no job ran.
        QVERIFY(finished.count() > 0 || finished.wait(30000));
        QVERIFY(!w->isConverting());
        QVERIFY(!w->progressWindow()->isVisible());
        QVERIFY(w->actions()->actConvert->isEnabled());
        const QList<QMessageBox *> boxes = w->conversionDialogs()->openBoxes();
        // One box in an attended run, none when silent.
        QCOMPARE(boxes.size(), silent == 0 ? 1 : 0);
        if (!boxes.isEmpty()) {
            QCOMPARE(boxes[0]->windowTitle(), QString("Wavelore"));
            QCOMPARE(boxes[0]->icon(), QMessageBox::Warning);
            // The warning names the portable package file.
            QVERIFY2(boxes[0]->text().contains("Wavelore_PORTABLE.zip"), qPrintable(boxes[0]->text()));
        }
        if (autoClose) {
            if (!boxes.isEmpty()) {
                // Read first: the window waits for the box.
                QTest::qWait(300);
                QCOMPARE(closed.count(), 0);
                QVERIFY(w->isVisible());
                boxes[0]->button(QMessageBox::Ok)->click();
            }
            QTRY_COMPARE_WITH_TIMEOUT(closed.count(), 1, 10000);
            QVERIFY(!w->isVisible());
            // Exit status 3 in both the attended and the silent auto-close rows.
            QCOMPARE(w->exitStatus(), 3);
        } else {
            QTest::qWait(300);
            QCOMPARE(closed.count(), 0);
            // Without auto-close the window stays open and the exit status stays 0.
            QCOMPARE(w->exitStatus(), 0);
        }
        closeBoxes(*w);
    }

    // "Show / hide error log" (F11) is there whenever the log holds entries, also after
    // its window was closed, and it shows and hides that window.
    void errorLogCommand()
    {
        // Runs a batch with one failing file so the error log has entries, then toggles its window
        // with F11 and finally clears the log.
        auto w = makeWindow();
        QAction *f11 = w->actions()->actShowHideFormErrors;
        QCOMPARE(f11->shortcut(), QKeySequence("F11"));
        // Off while the log is empty.
        QVERIFY(!f11->isEnabled()); // nothing logged yet
        QString bad;
        QCOMPARE(threeFiles(*w, true, &bad).size(), 3);
        QSignalSpy finished(w.get(), &TFormMain::conversionFinished);
        w->actions()->actConvert->trigger();
        QVERIFY(finished.wait(60000));
        QVERIFY(w->errorsWindow()->isVisible());
        QVERIFY(!w->errorsWindow()->lines().isEmpty());
        QVERIFY(f11->isEnabled());

        // Closing the window keeps the entries, so the command stays available.
        w->errorsWindow()->close();
        QVERIFY(!w->errorsWindow()->isVisible());
        QVERIFY(f11->isEnabled());
        const QStringList logged = w->errorsWindow()->lines();
        showActive(*w);
        QTest::keyClick(w.get(), Qt::Key_F11);
        // QTRY_ because the window may appear only after further events are processed.
        QTRY_VERIFY(w->errorsWindow()->isVisible());
        // Reopening shows the same entries as before.
        QCOMPARE(w->errorsWindow()->lines(), logged);
        showActive(*w);
        QTest::keyClick(w.get(), Qt::Key_F11);
        QTRY_VERIFY(!w->errorsWindow()->isVisible());

        // An emptied log has nothing to show once its window is gone.
        f11->trigger();
        QVERIFY(w->errorsWindow()->isVisible());
        // Clears the log while its window is open.
        w->errorsWindow()->actClearLogExecute();
        QVERIFY(f11->isEnabled()); // still there to hide the window
        w->errorsWindow()->close();
        // An empty log with its window closed leaves F11 nothing to do.
        QVERIFY(!f11->isEnabled());
    }

    // The window's command keys work while a text field, a combo box or a spin box has
    // the focus; the editing keys every field needs stay the field's.
    void commandKeysInFields_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QKeySequence>("keys");
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("fires");
        // Five fields times four keys give 20 rows; the three Ctrl+A rows make 23.
        const QStringList fields{"output folder", "file name prefix", "spin box", "if-exists list", "file list"};
        for (const QString &f : fields) {
            QTest::newRow(qPrintable(f + ": Ctrl+E")) << f << QKeySequence("Ctrl+E") << "actConvert" << true;
            QTest::newRow(qPrintable(f + ": Ctrl+I")) << f << QKeySequence("Ctrl+I") << "actInvertSelection" << true;
            QTest::newRow(qPrintable(f + ": Ctrl+Shift+P")) << f << QKeySequence("Ctrl+Shift+P")
                                                            << "actShowHideSettingsPanel" << true;
            QTest::newRow(qPrintable(f + ": F2")) << f << QKeySequence("F2") << "actShowCmdLine" << true;
        }
        // Select all in a text field, check all elsewhere.
        QTest::newRow("output folder: Ctrl+A") << "output folder" << QKeySequence("Ctrl+A") << "actCheckAll" << false;
        // The spin box keeps Ctrl+A too.
        QTest::newRow("spin box: Ctrl+A") << "spin box" << QKeySequence("Ctrl+A") << "actCheckAll" << false;
        // The file list has no text to select, so Ctrl+A checks all rows there.
        QTest::newRow("file list: Ctrl+A") << "file list" << QKeySequence("Ctrl+A") << "actCheckAll" << true;
    }
    void commandKeysInFields()
    {
        QFETCH(QString, field);
        QFETCH(QKeySequence, keys);
        QFETCH(QString, command);
        QFETCH(bool, fires);
        auto w = makeWindow();
        QVERIFY(addFiles(*w, {copyOf(m_wav1, "k.wav")}));
        // Convert runs into a missing FFmpeg: only the command's start matters here.
        TAppParams params = w->appParams();
        params.ffmpeg = m_media->filePath("no-such-ffmpeg");
        params.RunParams.Silent = 1;
        w->setAppParams(params);
        // Each row name selects the widget that receives the focus.
        TOutputSection *out = w->encoderPanel()->outputSection();
        QWidget *target = nullptr;
        if (field == "output folder") {
            out->cbOutDirMode->setCurrentIndex(4); // a folder of one's own: the field is open
            target = out->cbOutDir->lineEdit();
        }
        else if (field == "file name prefix")
            target = out->cbOutputFilePrefix->isEditable() ? out->cbOutputFilePrefix->lineEdit()
                                                           : static_cast<QWidget *>(out->cbOutputFilePrefix);
        else if (field == "spin box")
            target = w->encoderPanel()->additionalSection()->spedSimultaneousConversions;
        else if (field == "if-exists list")
            target = out->cbOutputExists;
        else
            target = w->grid()->view();
        QVERIFY2(target, qPrintable(field));
        if (field == "spin box")
            w->settingsPanel()->section(TSettingsPanel::Additional)->setExpanded(true);
        if (command == "actCheckAll")
            w->listCommands()->actions().actUncheckAll->trigger();
        // Actions are found by their object names, which the data rows use.
        auto *a = w->findChild<QAction *>(command);
        QVERIFY2(a && a->isEnabled(), qPrintable(command));
        showActive(*w);
        target->setFocus(Qt::OtherFocusReason);
        // QTRY_ because the focus arrives through the event loop.
        QTRY_VERIFY(target->hasFocus());
        QWidget *focused = QApplication::focusWidget();
        ClaimsControlKeys claims;
        // Only the text fields and the spin box get the claiming filter; the table view and the
        // if-exists combo receive none.
        if (field != "file list" && field != "if-exists list")
            focused->installEventFilter(&claims);
        QSignalSpy triggered(a, &QAction::triggered);
        // Sent to the focused widget, which is the line edit inside an editable combo rather than
        // the combo.
        QTest::keySequence(focused, keys);
        // 50 ms for any queued handling before the triggers are counted.
        QTest::qWait(50);
        QCOMPARE(triggered.count(), fires ? 1 : 0);
        closeBoxes(*w);
        // F2 opens the command-line window; it is closed so it does not outlive the test.
        if (w->cmdLineWindow())
            w->cmdLineWindow()->close();
    }

    // The simultaneous-conversions count is stored in the settings file on close and read back by
    // the next window over the same folder.
    void simultaneousConversionsKeptInSettings()
    {
        {
            auto w = makeWindow();
            QSpinBox *spin = w->encoderPanel()->additionalSection()->spedSimultaneousConversions;
            QCOMPARE(spin->minimum(), 1);
            QCOMPARE(spin->maximum(), 64);
            // The default is the ideal thread count clamped to 1..64, so 128 threads would give
            // 64.
            QCOMPARE(spin->value(), std::clamp(QThread::idealThreadCount(), 1, 64));
            spin->setValue(5);
            // close() returns true when no batch runs, and the settings are written.
            QVERIFY(w->close());
        }
        QCOMPARE(TIniFile(m_app->filePath("WaveLore.ini")).readString("MAIN", "SimultaneousConversions"),
                 QString("5"));
        // A second window over the same program folder reads the file written above.
        auto again = makeWindow();
        QCOMPARE(again->simultaneousConversions(), 5);
    }

    // What the user sets in the panels and the progress window is the session's record
    // at once, and the batch Convert starts is the one the session makes from it.
    void controlsWriteTheSessionRecords()
    {
        // Holds a reference to the session's live record, so every comparison below sees a change
        // immediately.
        auto w = makeWindow();
        const TSessionSettings &s = w->session().settings();
        TOutputSection *o = w->encoderPanel()->outputSection();
        TAdditionalSection *a = w->encoderPanel()->additionalSection();
        w->settingsPanel()->section(TSettingsPanel::Additional)->setExpanded(true);

        a->spedSimultaneousConversions->setValue(3);
        QCOMPARE(s.MaxJobs, 3);
        a->spedSimultaneousConversions->setValue(1);
        QCOMPARE(s.MaxJobs, 1);
        // The program's own setting of the same value that is shown already.
        w->encoderPanel()->setSimultaneousConversions(1);
        QCOMPARE(s.MaxJobs, 1);
        // 500 is beyond the spin box's range and is stored as its maximum of 64.
        w->encoderPanel()->setSimultaneousConversions(500);
        QCOMPARE(s.MaxJobs, 64);

        // The checkbox lives in the progress window yet writes the same session record.
        QCheckBox *hide = w->progressWindow()->chHideEncoderOutput;
        hide->setChecked(!hide->isChecked());
        QCOMPARE(s.HideEncoderOutput, hide->isChecked());
        hide->setChecked(!hide->isChecked());
        QCOMPARE(s.HideEncoderOutput, hide->isChecked());

        // Index 1 of the originals combo is the trash choice.
        o->cbOriginals->setCurrentIndex(1);
        QVERIFY(s.TrashOriginals);
        o->cbNamePattern->setEditText(QStringLiteral("<FileName> (copy)"));
        QCOMPARE(s.Output.NamePattern, QStringLiteral("<FileName> (copy)"));
        o->chKeepTree->setChecked(!o->chKeepTree->isChecked());
        QCOMPARE(s.Output.KeepTree, o->chKeepTree->isChecked());
        w->encoderPanel()->audioSection()->cbOutputFormat->setCurrentIndex(ofFLAC); // rows are the formats
        QCOMPARE(s.Encoder.OutputFormat, int(ofFLAC));
        QCOMPARE(w->encoderPanel()->settings().OutputFormat, int(ofFLAC));

        // Built from the record above: MaxJobs 64 from the clamped value, the FFmpeg path from the
        // app params.
        const TConversionSettings b = w->session().batchSettings();
        QCOMPARE(b.MaxJobs, 64);
        QCOMPARE(b.HideEncoderOutput, hide->isChecked());
        QVERIFY(b.TrashOriginals);
        QCOMPARE(b.Output.NamePattern, QStringLiteral("<FileName> (copy)"));
        QCOMPARE(b.Encoder.OutputFormat, int(ofFLAC));
        QCOMPARE(b.Tools.FFmpeg, w->appParams().ffmpeg);
    }

    // A loudness choice greyed out because the audio is copied stays in the records (and
    // the profile) but the batch applies none.
    void greyedLoudnessDoesNotApply_data()
    {
        // The columns are: whether same-format copies are on, whether the stream is extracted, and
        // the loudness mode the batch must apply.
        QTest::addColumn<bool>("copySameFormat");
        QTest::addColumn<bool>("extract");
        QTest::addColumn<int>("applied");
        QTest::newRow("encoded") << false << false << int(lmTrack);
        QTest::newRow("same format copied") << true << false << int(lmOff);
        QTest::newRow("stream extracted") << false << true << int(lmOff);
    }
    void greyedLoudnessDoesNotApply()
    {
        QFETCH(bool, copySameFormat);
        QFETCH(bool, extract);
        QFETCH(int, applied);
        auto w = makeWindow();
        TOutputSection *o = w->encoderPanel()->outputSection();
        TAdditionalSection *a = w->encoderPanel()->additionalSection();
        // Copies are turned off first so the loudness combo is enabled and the choice can be made.
        o->chCopySameFormat->setChecked(false);
        a->cbLoudnessMode->setCurrentIndex(int(lmTrack));
        // Then the row's setting is applied, which may grey the choice out again.
        o->chCopySameFormat->setChecked(copySameFormat);
        if (extract) {
            w->encoderPanel()->audioSection()->cbOutputFormat->setCurrentIndex(ofExtract);
            QCOMPARE(w->session().settings().Encoder.OutputFormat, int(ofExtract));
        }
        // The record keeps the choice whatever the row.
        QCOMPARE(w->session().settings().Encoder.Loudness.LoudnessMode, lmTrack);
        // The batch applies it only in the encoded row; otherwise it gets lmOff.
        QCOMPARE(int(w->session().batchSettings().Encoder.Loudness.LoudnessMode), applied);
    }

    // The Output choices and the loudness group survive closing and opening the window:
    // the Output ones in the settings file, loudness in the last session's profile, and
    // the trash choice in the settings file only.
    void outputAndLoudnessKeptOverRestart()
    {
        // A pattern with folder levels and several placeholders.
        const QString pattern = QStringLiteral("<AlbumArtist>/<Year> - <Album>/<Track> - <Title>");
        QString lastProfile;
        {
            auto w = makeWindow();
            TOutputSection *o = w->encoderPanel()->outputSection();
            TAdditionalSection *a = w->encoderPanel()->additionalSection();
            QVERIFY(o->chKeepCover->isChecked()); // on by default
            o->cbNamePattern->setEditText(pattern);
            o->chKeepTree->setChecked(true);
            o->chKeepCover->setChecked(false);
            // Copies are on while the Output choices are made, then briefly off for the loudness
            // group.
            o->chCopySameFormat->setChecked(true);
            o->cbOutputExists->setCurrentIndex(3);
            o->cbOriginals->setCurrentIndex(1);
            o->chCopySameFormat->setChecked(false); // normalising needs an encoded copy
            a->cbLoudnessMode->setCurrentIndex(2);
            a->spLoudnessTarget->setValue(-16.5);
            a->spLoudnessTruePeak->setValue(-1.5);
            a->cbReplayGainTags->setCurrentIndex(1);
            // Turning copies back on greys the loudness group but keeps its values; the reopened
            // window checks both.
            o->chCopySameFormat->setChecked(true);
            // Taken before closing, because the loudness settings live in this profile file rather
            // than the settings file.
            lastProfile = w->appParams().LastProfileFile;
            QVERIFY(w->close());
        }
        const TIniFile ini(m_app->filePath("WaveLore.ini"));
        QVERIFY(ini.readString("MAIN", "NamePattern").contains(pattern)); // bounded: kept blanks at the ends
        QCOMPARE(ini.readString("MAIN", "KeepTree"), QString("1"));
        QCOMPARE(ini.readString("MAIN", "KeepCover"), QString("0"));
        QCOMPARE(ini.readString("MAIN", "CopySameFormat"), QString("1"));
        QCOMPARE(ini.readString("MAIN", "TrashOriginals"), QString("1"));
        QCOMPARE(ini.readString("MAIN", "cbOutputExists"), QString("3"));
        const TIniFile profile(lastProfile);
        QCOMPARE(profile.readString("ADDITIONAL", "LoudnessMode"), QString("2"));
        // No profile section may hold TrashOriginals.
        for (const QString &sec : profile.sections())
            QVERIFY2(!profile.valueExists(sec, "TrashOriginals"), qPrintable(sec));

        // A new window over the same program folder restores from the files written above.
        auto again = makeWindow();
        TOutputSection *o = again->encoderPanel()->outputSection();
        TAdditionalSection *a = again->encoderPanel()->additionalSection();
        QCOMPARE(o->cbNamePattern->currentText(), pattern);
        // The restored pattern must not be marked invalid.
        QVERIFY(!o->cbNamePattern->property("invalid").toBool());
        QVERIFY(o->chKeepTree->isChecked());
        QVERIFY(!o->chKeepCover->isChecked());
        QVERIFY(o->chCopySameFormat->isChecked());
        QCOMPARE(o->cbOutputExists->currentIndex(), 3);
        QCOMPARE(o->cbOriginals->currentIndex(), 1);
        QVERIFY(again->encoderPanel()->trashOriginals());
        // Index 3 of the if-exists combo reads back as opUpdate.
        QCOMPARE(again->encoderPanel()->output().OutputExists, opUpdate);
        QCOMPARE(a->cbLoudnessMode->currentIndex(), 2);
        QCOMPARE(a->spLoudnessTarget->value(), -16.5);
        QCOMPARE(a->spLoudnessTruePeak->value(), -1.5);
        QCOMPARE(a->cbReplayGainTags->currentIndex(), 1);
        // Same-format copies are on: the kept choice shows, greyed out.
        QVERIFY(!a->cbLoudnessMode->isEnabled());
    }

    // Convert with a pattern that names an unknown placeholder starts nothing and says
    // why; a usable pattern (letter case aside) converts.
    void convertRefusesUnknownPlaceholder_data()
    {
        // unknown holds the token the refusal box must quote; an empty value means the batch runs.
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("unknown"); // empty: the batch runs
        QTest::newRow("typo") << "<Artist> - <Titel>" << "<Titel>";
        QTest::newRow("in a folder level") << "<Artst>/<Title>" << "<Artst>";
        // Empty brackets count as an unknown placeholder.
        QTest::newRow("empty brackets") << "<FileName><>" << "<>";
        QTest::newRow("usable") << "<FileName> (new)" << "";
        QTest::newRow("usable, any case") << "<filename> - <OUTPUTFORMAT>" << "";
        // An empty pattern is not refused either.
        QTest::newRow("empty") << "" << "";
    }

    void convertRefusesUnknownPlaceholder()
    {
        QFETCH(QString, pattern);
        QFETCH(QString, unknown);
        auto w = makeWindow();
        const QString f = copyOf(m_wav1, "pattern.wav");
        QVERIFY(addFiles(*w, {f}));
        // The folder listing before Convert, compared after a refusal.
        const QStringList before = QDir(m_media->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        TFlipPanel *outputPanel = w->settingsPanel()->section(TSettingsPanel::Output);
        // Collapsed, so the test can see a refusal expand it again.
        outputPanel->setExpanded(false);
        w->encoderPanel()->outputSection()->cbNamePattern->setEditText(pattern);
        QSignalSpy finished(w.get(), &TFormMain::conversionFinished);
        const QString statusBefore = status(*w, f);

        w->actions()->actConvert->trigger();
        if (unknown.isEmpty()) {
            // Waits until any batch finishes; it may already have finished during trigger().
            QVERIFY(finished.count() > 0 || finished.wait(60000));
            QCOMPARE(status(*w, f), QString("Done"));
            // A usable pattern raises no refusal box.
            QVERIFY(!w->findChild<QMessageBox *>("msgNamePatternRefused"));
            closeBoxes(*w);
            return;
        }
        QVERIFY(!w->isConverting());
        QVERIFY(!w->progressWindow()->isVisible());
        auto *box = w->findChild<QMessageBox *>("msgNamePatternRefused");
        QVERIFY(box);
        QVERIFY(box->isVisible());
        QVERIFY2(box->text().contains("file name pattern") && box->text().contains(unknown), qPrintable(box->text()));
        QVERIFY(outputPanel->isExpanded()); // the field to correct is in sight
        // 300 ms with no conversionFinished: nothing was started.
        QVERIFY(!finished.wait(300));
        QCOMPARE(status(*w, f), statusBefore);
        // No file or folder was created in the media folder.
        QCOMPARE(QDir(m_media->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
        QVERIFY(w->actions()->actConvert->isEnabled()); // the window is not left held
        closeBoxes(*w);
    }
};

// QTEST_MAIN creates the application object and runs every private slot; the .moc include is
// needed because this Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TestMainWindowConvert)
#include "tst_mainwindow_convert.moc"
