// "Play", "Start from N%", the command-line window and the run parameters from the real
// main window: FFplay runs for real with SDL's dummy drivers (no window, no sound) and is
// never left running.

#include "core/conversion/PlaybackProcess.h"
#include "core/filelist/FileListColumns.h"
#include "core/filelist/FileListModel.h"
#include "gui/encoding/EncoderPanel.h"
#include "gui/filelist/FileGrid.h"
#include "gui/filelist/FileListCommands.h"
#include "core/filelist/SelectionTracker.h"
#include "gui/mainwindow/MainActions.h"
#include "gui/mainwindow/MainWindow.h"
#include "gui/windows/FormCmdLine.h"
#include "TestMedia.h"

#include <QAction>
#include <QClipboard>
#include <QItemSelectionModel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QtTest>

class TestMainWindowPlayback : public QObject
{
    Q_OBJECT
private:
    // Created afresh for each test by init() and passed to TFormMain as its folder, so settings
    // and the preview script path never carry over from one test to the next.
    std::unique_ptr<QTemporaryDir> m_app;
    std::unique_ptr<QTemporaryDir> m_media;
    // The 20-second stereo sine made once in initTestCase; the percentage checks depend on its
    // length.
    QString m_wav20;
    // Whatever ffplay is found on PATH; empty when none is installed, and then the tests that
    // start playback skip.
    QString m_ffplay;

    // Removes any earlier file of that name first, because QFile::copy will not overwrite an
    // existing target. It returns an empty string when the copy fails, so the row count check in
    // addFiles then fails.
    QString copyOf(const QString &name)
    {
        const QString target = m_media->filePath(name);
        QFile::remove(target);
        return QFile::copy(m_wav20, target) ? target : QString();
    }
    // Points the preview script into the temporary folder and replaces the window's ffplay path
    // only when one was found, so otherwise the window's own setting stays. The secondary forms,
    // the command-line window among them, are created before the window is shown.
    std::unique_ptr<TFormMain> makeWindow()
    {
        auto w = std::make_unique<TFormMain>(m_app->path());
        TAppParams params = w->appParams();
        params.BatPreview = m_app->filePath("preview.sh");
        if (!m_ffplay.isEmpty())
            params.ffplay = m_ffplay;
        w->setAppParams(params);
        w->createSecondaryForms();
        w->show();
        return w;
    }
    // The spy exists before addFiles so that a signal emitted during the call is still counted;
    // only if none came does it wait, up to 60 s. The result also demands exactly one row per
    // file, so a failed copy or a dropped file makes it false.
    static bool addFiles(TFormMain &w, const QStringList &files)
    {
        QSignalSpy done(w.listCommands(), &TFileListCommands::addingFinished);
        w.listCommands()->addFiles(files);
        return (done.count() > 0 || done.wait(60000)) && w.listModel()->rowCount() == files.size();
    }
    // Makes row `row` current with ClearAndSelect | Rows, so that whole row is the only selection.
    static void select(TFormMain &w, int row)
    {
        w.grid()->view()->selectionModel()->setCurrentIndex(
            w.listModel()->index(row, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    // Returns the argument that follows `option`, or an empty string when the option is absent or
    // is the last item. Example: in {"-ss", "0006.000", "-i", "x"}, "-ss" gives "0006.000".
    static QString argAfter(const QStringList &args, const QString &option)
    {
        const qsizetype i = args.indexOf(option);
        return i >= 0 && i + 1 < args.size() ? args.at(i + 1) : QString();
    }
    // Stops the preview, then closes every message box the window owns, so no process or modal box
    // outlives the test.
    static void stopAll(TFormMain &w)
    {
        w.ClosePreview();
        for (QMessageBox *box : w.findChildren<QMessageBox *>())
            box->done(QMessageBox::Ok);
    }

private slots:
    // The SDL variables are set in this process before any ffplay starts, so each ffplay started
    // later inherits them. ffmpeg is required even by the tests that never play, because the test
    // media is made with it.
    void initTestCase()
    {
        qputenv("SDL_AUDIODRIVER", "dummy");
        qputenv("SDL_VIDEODRIVER", "dummy");
        m_ffplay = QStandardPaths::findExecutable("ffplay");
        TestMedia &m = TestMedia::instance();
        QVERIFY2(!m.ffmpeg().isEmpty(), qPrintable(m.errorText()));
        // The 440 Hz tone lasts 20 s, so 30% of it is 6 s and 50% is 10 s.
        m_wav20 = m.make("play-20s.wav", {"-f", "lavfi", "-i", "sine=frequency=440:duration=20", "-ac", "2"});
        QVERIFY2(!m_wav20.isEmpty(), qPrintable(m.errorText()));
    }
    void init()
    {
        m_app = std::make_unique<QTemporaryDir>();
        m_media = std::make_unique<QTemporaryDir>();
        QVERIFY(m_app->isValid() && m_media->isValid());
    }

    // Runs without ffplay: only the enabled state of the actions is checked. The command-line
    // action is enabled even while the list is empty.
    void enablingFollowsTheList()
    {
        auto w = makeWindow();
        TMainActions *a = w->actions();
        QVERIFY(!a->actPlay->isEnabled());
        for (QAction *item : a->actStartFrom)
            QVERIFY(!item->isEnabled());
        QVERIFY(a->actShowCmdLine->isEnabled());
        w->actPlayExecute(); // an empty list: nothing happens
        QVERIFY(!w->IsPreviewPlaying());
        QVERIFY(addFiles(*w, {copyOf("a.wav")}));
        QVERIFY(a->actPlay->isEnabled());
        for (QAction *item : a->actStartFrom)
            QVERIFY(item->isEnabled());
        // Clearing through the list's own command must disable Play again, so the enabled state
        // follows the model and not only the add path.
        w->listCommands()->actions().actClearFileList->trigger();
        QVERIFY(!a->actPlay->isEnabled());
    }

    // With nothing selected, Play must pick row 0 itself. Its title and input come from that file,
    // and a file played without a percentage gets neither an offset nor a length.
    void playSelectsTheFirstRow()
    {
        if (m_ffplay.isEmpty())
            QSKIP("ffplay is not installed");
        auto w = makeWindow();
        const QString a = copyOf("a.wav");
        QVERIFY(addFiles(*w, {a, copyOf("b.wav")}));
        // Clears the selection that adding may have made, so the action has to choose the row
        // itself.
        w->grid()->view()->selectionModel()->clear();
        w->actions()->actPlay->trigger();
        QVERIFY(w->IsPreviewPlaying());
        QCOMPARE(w->listCommands()->selectedRow(), 0);
        const QStringList args = w->playback()->arguments();
        QCOMPARE(argAfter(args, "-i"), a);
        QCOMPARE(argAfter(args, "-window_title"), QString("Wavelore - a.wav - Press Q to exit!"));
        QVERIFY(!args.contains("-ss"));
        QVERIFY(!args.contains("-t")); // no time range: the whole file
        stopAll(*w);
        QVERIFY(!w->IsPreviewPlaying());
    }

    void startFromPercentStaysUntilCleared()
    {
        if (m_ffplay.isEmpty())
            QSKIP("ffplay is not installed");
        auto w = makeWindow();
        QVERIFY(addFiles(*w, {copyOf("a.wav")}));
        select(*w, 0);
        // Entry 3 of the start-from list carries 30 as its data; the offset is 20 s × 30 / 100 = 6
        // s.
        QAction *from30 = w->actions()->actStartFrom.at(3);
        QCOMPARE(from30->data().toInt(), 30);
        from30->trigger();
        // The offset is written with four integer digits and three decimals.
        QCOMPARE(argAfter(w->playback()->arguments(), "-ss"), QString("0006.000")); // 30% of 20 s
        // A plain "Play" keeps the request ...
        w->actions()->actPlay->trigger();
        QCOMPARE(argAfter(w->playback()->arguments(), "-ss"), QString("0006.000"));
        // ... until the command-line window clears it.
        w->actions()->actShowCmdLine->trigger();
        QVERIFY(w->cmdLineWindow()->isVisible());
        w->actions()->actPlay->trigger();
        QVERIFY(!w->playback()->arguments().contains("-ss"));
        stopAll(*w);
    }

    // The spy is attached before the first Play, so the count covers both runs: one finish when
    // the second Play replaces the first, and a second one after stopAll.
    void secondPlayStopsTheFirst()
    {
        if (m_ffplay.isEmpty())
            QSKIP("ffplay is not installed");
        auto w = makeWindow();
        const QString a = copyOf("a.wav");
        const QString b = copyOf("b.wav");
        QVERIFY(addFiles(*w, {a, b}));
        select(*w, 0);
        QSignalSpy finished(w->playback(), &TPlaybackProcess::finished);
        w->actions()->actPlay->trigger();
        QVERIFY(w->IsPreviewPlaying());
        select(*w, 1);
        w->actions()->actPlay->trigger();
        QCOMPARE(finished.count(), 1);
        // The first run's finish is reported with its second argument true.
        QCOMPARE(finished.first().at(1).toBool(), true);
        QVERIFY(w->IsPreviewPlaying());
        QCOMPARE(argAfter(w->playback()->arguments(), "-i"), b);
        stopAll(*w);
        QCOMPARE(finished.count(), 2);
    }

    // StartFromPercent_Filters(50) starts playback at 10 s of the 20 s file. Converting must stop
    // it and also drop the pending start: the flag is cleared and the percentage returns to 0.
    void convertStopsThePlayback()
    {
        if (m_ffplay.isEmpty())
            QSKIP("ffplay is not installed");
        auto w = makeWindow();
        QVERIFY(addFiles(*w, {copyOf("a.wav")}));
        w->StartFromPercent_Filters(50);
        QVERIFY(w->IsPreviewPlaying());
        QSignalSpy done(w.get(), &TFormMain::conversionFinished);
        w->actions()->actConvert->trigger();
        QVERIFY(!w->IsPreviewPlaying());
        QVERIFY(!w->startsFromPercent());
        QCOMPARE(w->previewStartPercent(), 0);
        // The test waits for the conversion to end before it finishes, so no conversion is still
        // running when the window is destroyed.
        QVERIFY(done.count() > 0 || done.wait(60000));
        stopAll(*w);
    }

    // While playing, close() is refused: the window stays visible, the playback stops, and the
    // exit timer is started instead. The closed signal must then arrive within 5 s.
    void closingWhilePlayingWaitsForTheExitTimer()
    {
        if (m_ffplay.isEmpty())
            QSKIP("ffplay is not installed");
        auto w = makeWindow();
        QVERIFY(addFiles(*w, {copyOf("a.wav")}));
        w->actPlayExecute();
        QVERIFY(w->IsPreviewPlaying());
        QSignalSpy closed(w.get(), &TFormMain::closed);
        QVERIFY(!w->close());
        QVERIFY(w->isVisible());
        QVERIFY(!w->IsPreviewPlaying());
        QVERIFY(w->exitTimer()->isActive());
        QVERIFY(closed.wait(5000));
        QVERIFY(!w->isVisible());
    }

    // The ffplay path points into the empty temporary folder, so no file is there. Play must then
    // do nothing but show the box named msgFFplayNotFound, which quotes the path.
    void missingFFplayIsExplained()
    {
        auto w = makeWindow();
        TAppParams params = w->appParams();
        params.ffplay = m_app->filePath("FFmpeg/ffplay");
        w->setAppParams(params);
        QVERIFY(addFiles(*w, {copyOf("a.wav")}));
        w->actPlayExecute();
        QVERIFY(!w->IsPreviewPlaying());
        QMessageBox *box = w->findChild<QMessageBox *>("msgFFplayNotFound");
        QVERIFY(box);
        QVERIFY(box->text().contains(m_app->filePath("FFmpeg/ffplay")));
        QVERIFY(box->text().contains("\"ffmpeg\"")); // the package to install
        stopAll(*w);
    }

    // The window lists the ffmpeg command split over lines: the quoted program, the input
    // placeholder, the options starting with -vn, and the output name. It ends with the ffplay
    // line. The output name is compared in lower case, and the placeholder for an unknown output
    // must not appear.
    void cmdLineWindowTogglesAndShowsPlaceholders()
    {
        auto w = makeWindow();
        TFormCmdLine *f = w->cmdLineWindow();
        w->actions()->actShowCmdLine->trigger();
        QVERIFY(f->isVisible());
        const QStringList lines = f->me->toPlainText().split('\n');
        QCOMPARE(lines.first(), '"' + w->appParams().ffmpeg + '"');
        QVERIFY(lines.at(1).contains("-i \"<input_file>\""));
        QVERIFY(lines.at(2).startsWith("-vn"));
        QCOMPARE(lines.at(3).toLower(), QString("\"output_file.mp3\""));
        QVERIFY(!f->me->toPlainText().contains("<output_file>"));
        QVERIFY(lines.last().startsWith('"' + w->appParams().ffplay + "\" -i \"<input_file>\""));
        QCOMPARE(f->windowTitle(), w->strings().Main.CommandLineInfo);
        // Selecting all and copying must put exactly the shown text on the clipboard.
        f->me->selectAll();
        f->me->copy();
        QCOMPARE(QGuiApplication::clipboard()->text(), f->me->toPlainText());
        // The same action hides the window again, so it toggles.
        w->actions()->actShowCmdLine->trigger();
        QVERIFY(!f->isVisible());
    }

    // Each check waits for the tracker's updated signal, so the window's text is read only after
    // the new selection has been reported.
    void cmdLineWindowFollowsTheSelection()
    {
        auto w = makeWindow();
        const QString a = copyOf("a.wav");
        const QString b = copyOf("b.wav");
        QVERIFY(addFiles(*w, {a, b}));
        TSelectionTracker *tracker = w->listCommands()->tracker();
        QSignalSpy updated(tracker, &TSelectionTracker::updated);
        // Closed: selecting does not open it.
        select(*w, 0);
        QVERIFY(updated.wait(5000));
        // A closed command-line window stays closed while the selection changes.
        QVERIFY(!w->cmdLineWindow()->isVisible());
        w->actions()->actShowCmdLine->trigger();
        QVERIFY(w->cmdLineWindow()->me->toPlainText().contains("-i \"" + a + "\""));
        select(*w, 1);
        QVERIFY(updated.wait(5000));
        QVERIFY(w->cmdLineWindow()->isVisible());
        QVERIFY(w->cmdLineWindow()->me->toPlainText().contains("-i \"" + b + "\""));
        // After the second selection the first file's path must be gone, so the text is rebuilt
        // and not appended.
        QVERIFY(!w->cmdLineWindow()->me->toPlainText().contains(a));
    }

    // The volume is set to 150 first, so the later 100 shows that a profile was loaded. The
    // working directory is the media folder so that the relative "a.wav" resolves. "missing.wav"
    // adds no row, and the unknown "-NOSUCH" stops nothing.
    void runParamsApplyInOrder()
    {
        auto w = makeWindow();
        EncoderSettings s = w->encoderPanel()->settings();
        s.Audio.Volume = 150;
        w->encoderPanel()->setSettings(s);
        const QString a = copyOf("a.wav");
        QDir::setCurrent(m_media->path());
        w->setRunArguments({"-Silent", "a.wav", "-PROFILE=default", "-OUTDIR=" + m_media->filePath("o") + "/.",
                            "-silent=noerrors", "-overwrite=skip", "missing.wav", "-NOSUCH"});
        QSignalSpy added(w->listCommands(), &TFileListCommands::addingFinished);
        // Options are matched regardless of case. With both "-Silent" and "-silent=noerrors"
        // given, Silent ends at 2. The trailing "/." on the output folder is dropped.
        w->ParseRunParams();
        QVERIFY(added.count() > 0 || added.wait(30000));
        QCOMPARE(w->listModel()->rowCount(), 1);
        QCOMPARE(w->listModel()->value(0, colFullFileName).toString(), a);
        QCOMPARE(w->encoderPanel()->settings().Audio.Volume, 100); // all encoders back to their defaults
        const TRunParams &run = w->appParams().RunParams;
        QCOMPARE(run.Silent, 2);
        QCOMPARE(run.OutDir, m_media->filePath("o"));
        QVERIFY(run.bOverwriteParams);
        QCOMPARE(int(run.Overwrite), int(opSkip));
        QVERIFY(!run.bAutoConvert);
        QVERIFY(!w->isConverting());
        // Once only.
        w->setRunArguments({"-AUTOCONVERT"});
        w->ParseRunParams();
        QVERIFY(!w->appParams().RunParams.bAutoConvert);
    }

    // With no run arguments set, parsing keeps values already in the parameters and adds no files.
    void noArgumentsChangeNothing()
    {
        auto w = makeWindow();
        TAppParams params = w->appParams();
        params.RunParams.bAutoClose = true;
        params.RunParams.Silent = 2;
        w->setAppParams(params);
        const QString ffmpeg = w->appParams().ffmpeg;
        w->ParseRunParams();
        QVERIFY(w->appParams().RunParams.bAutoClose);
        QCOMPARE(w->appParams().RunParams.Silent, 2);
        QCOMPARE(w->appParams().ffmpeg, ffmpeg);
        QCOMPARE(w->listModel()->rowCount(), 0);
    }

    // -AUTOCONVERT comes before the files and the output folder, yet the conversion must still
    // cover both files and write to "out". The conversionFinished signal is awaited for up to 60
    // s.
    void autoConvertWaitsForTheFiles()
    {
        auto w = makeWindow();
        const QString a = copyOf("a.wav");
        const QString b = copyOf("b.wav");
        QSignalSpy done(w.get(), &TFormMain::conversionFinished);
        w->setRunArguments({"-AUTOCONVERT", a, b, "-OUTDIR=" + m_media->filePath("out")});
        w->ParseRunParams();
        QVERIFY(done.wait(60000));
        QVERIFY(QFileInfo(m_media->filePath("out/a.mp3")).size() > 0);
        QVERIFY(QFileInfo(m_media->filePath("out/b.mp3")).size() > 0);
        QVERIFY(w->isVisible()); // no -AUTOCLOSE
    }
};

// Creates the application object and runs every private slot in turn, with init before each test
// function.
QTEST_MAIN(TestMainWindowPlayback)
#include "tst_mainwindow_playback.moc"
