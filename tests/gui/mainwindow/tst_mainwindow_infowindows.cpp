// The main window's file information and tools report commands: when they are enabled,
// the window showing the selected row and following the selection, and the report.

#include "TestMedia.h"
#include "core/base/Procs.h"
#include "core/filelist/FileListModel.h"
#include "core/filelist/SelectionTracker.h"
#include "gui/filelist/FileGrid.h"
#include "gui/filelist/FileListCommands.h"
#include "gui/mainwindow/MainActions.h"
#include "gui/mainwindow/MainWindow.h"
#include "gui/windows/FormFileInfo.h"
#include "gui/windows/FormToolsInfo.h"

#include <QAction>
#include <QPlainTextEdit>
#include <QTableView>
#include <QtTest>

// Checks the file information toggle and the tools report on a new TFormMain for each test
// function.
class TestMainInfoWindows : public QObject
{
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> m_dir;

    // m_dir is replaced on each call, so every window gets an empty folder and the previous folder
    // is deleted.
    std::unique_ptr<TFormMain> makeWindow()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        auto w = std::make_unique<TFormMain>(m_dir->path());
        TAppParams params = w->appParams();
        params.BatPreview = m_dir->filePath("preview.sh");
        w->setAppParams(params);
        w->createSecondaryForms();
        return w;
    }
    // Spies on addingFinished before adding, then waits up to 60 s for the files to be listed.
    static void addFiles(TFormMain &w, const QStringList &files)
    {
        QSignalSpy done(w.listCommands(), &TFileListCommands::addingFinished);
        w.listCommands()->addFiles(files);
        QVERIFY(done.wait(60000));
    }

private Q_SLOTS:
    // Every test here needs media that TestMedia makes with FFmpeg, so the whole class is skipped
    // when no mp3 can be made.
    void initTestCase()
    {
        if (TestMedia::instance().path(QStringLiteral("mp3")).isEmpty())
            QSKIP("no ffmpeg to make media");
    }

    void fileInfoFollowsTheList()
    {
        auto w = makeWindow();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        QAction *toggle = w->actions()->actShowHideFileInfo;
        // The toggle stays off while the list is empty.
        QVERIFY(!toggle->isEnabled());
        const QString mp3 = TestMedia::instance().path(QStringLiteral("mp3"));
        const QString flac = TestMedia::instance().path(QStringLiteral("flac24"));
        addFiles(*w, {mp3, flac});
        QVERIFY(toggle->isEnabled());

        // Opening without a selection selects the first row and shows its file.
        toggle->trigger();
        QVERIFY(w->fileInfoWindow()->isVisible());
        QCOMPARE(w->fileInfoWindow()->shownFile(), mp3);
        // The title has the form "File properties   ::   name   ::   size", with the size
        // formatted by FileSizeToStr.
        QCOMPARE(w->fileInfoWindow()->windowTitle(), QStringLiteral("File properties   ::   ") + QFileInfo(mp3).fileName()
                                                     + QStringLiteral("   ::   ") + FileSizeToStr(QFileInfo(mp3).size()));

        // Selecting another row refreshes the open window once the selection rests.
        QSignalSpy updated(w->listCommands()->tracker(), &TSelectionTracker::updated);
        // The update is not immediate, so QTRY polls up to 20 s for the window to show the newly
        // selected file.
        w->grid()->view()->selectRow(1);
        QTRY_COMPARE_WITH_TIMEOUT(w->fileInfoWindow()->shownFile(), flac, 20000);

        toggle->trigger();
        QVERIFY(!w->fileInfoWindow()->isVisible());
        // Closed, the window does not follow the selection.
        updated.clear();
        // updated was cleared above, so the wait below catches the tracker handling this new
        // selection.
        w->grid()->view()->selectRow(0);
        // A settled selection with the window still on flac shows that the closed window ignored
        // it, and not that the check came too soon.
        QVERIFY(updated.wait(20000));
        QCOMPARE(w->fileInfoWindow()->shownFile(), flac);
        QVERIFY(!w->fileInfoWindow()->isVisible());

        // The clear command is found by object name among the window's children, not through
        // actions().
        auto *clear = w->findChild<QAction *>(QStringLiteral("actClearFileList"));
        QVERIFY(clear);
        clear->trigger();
        QCOMPARE(w->listModel()->rowCount(), 0);
        QVERIFY(!toggle->isEnabled());
    }

    // The main window is never shown here, and the tools command is enabled on an empty list.
    void toolsReportShowsTheTools()
    {
        auto w = makeWindow();
        QAction *tools = w->actions()->actToolsInfo;
        QVERIFY(tools->isEnabled());
        tools->trigger();
        QVERIFY(w->toolsInfoWindow()->isVisible());
        const QString text = w->toolsInfoWindow()->me->toPlainText();
        // The report must open with an FFmpeg block whose "File name:" line is indented by eight
        // spaces and ends with a newline.
        QVERIFY2(text.startsWith(QStringLiteral("FFmpeg\n        File name: ") + w->appParams().ffmpeg + QLatin1Char('\n')),
                 qPrintable(text.left(200)));
        QVERIFY(text.contains(QStringLiteral("\nFFprobe\n        File name: ") + w->appParams().ffprobe));
        // Lines in the report end with "\n" only.
        QVERIFY(!text.contains(QLatin1Char('\r')));
    }
};

QTEST_MAIN(TestMainInfoWindows)
#include "tst_mainwindow_infowindows.moc"
