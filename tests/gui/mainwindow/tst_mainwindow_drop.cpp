// Files dropped on the real main window become analysed rows, chapters split; files
// another start hands over arrive the same way, and wait while a batch runs.

#include "gui/mainwindow/MainActions.h"
#include "gui/mainwindow/MainWindow.h"
#include "core/filelist/FileListColumns.h"
#include "gui/filelist/FileListCommands.h"
#include "core/filelist/FileListModel.h"
#include "core/conversion/ConversionEngine.h"
#include "core/platform/SingleInstance.h"
#include "TestMedia.h"

#include <QtTest>

#include <future>

class TestWindowDrop : public QObject
{
    Q_OBJECT
private slots:
    // Sends a drag-enter and then a drop with two files, a two-track file and a chaptered one. It
    // waits for addingFinished, then checks the row layout that the chapter split produces.
    void dropOnMainWindow()
    {
        TestMedia &tm = TestMedia::instance();
        // The window is built on a fresh QTemporaryDir, so its ini and data files start absent and
        // are removed when the test ends.
        QTemporaryDir appDir;
        TFormMain w(appDir.path());
        TAppParams params = w.appParams();
        params.BatPreview = appDir.filePath("preview.sh");
        w.setAppParams(params);
        w.createSecondaryForms();
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // Without an ffprobe path the chaptered file would give a single row, and the row count
        // checked below would fail.
        QVERIFY2(!w.appParams().ffprobe.isEmpty(), "ffprobe is needed for chapters");

        const QString chapters = tm.path("mp4chapters");
        const QString twoTracks = tm.path("mkv2audio");
        QMimeData mime;
        mime.setUrls({QUrl::fromLocalFile(twoTracks), QUrl::fromLocalFile(chapters)});
        // The enter event is checked for acceptance on its own, because the drop that follows is
        // sent straight to the window whether or not the enter was accepted.
        QDragEnterEvent enter(QPoint(40, 40), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&w, &enter);
        QVERIFY(enter.isAccepted());
        // The spy is made before the drop is sent, so an addingFinished that comes quickly is
        // still caught; adding and analysis may take up to a minute.
        QSignalSpy done(w.listCommands(), &TFileListCommands::addingFinished);
        QDropEvent drop(QPointF(40, 40), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&w, &drop);
        QVERIFY(done.wait(60000));

        TFileListModel *m = w.listModel();
        // Only the size of chapterBoundsMs is used here. For example, three chapters must give 2 +
        // 3 = 5 rows.
        const QList<QPair<int, int>> bounds = TestMedia::chapterBoundsMs();
        // One row per file plus one row per chapter of the chaptered file.
        QCOMPARE(m->rowCount(), 2 + int(bounds.size()));
        int fileRows = 0;
        int chapterRows = 0;
        // Chapter rows are counted apart from file rows and must all be checked. Every file row
        // must hold one of the two dropped paths.
        for (int r = 0; r < m->rowCount(); ++r) {
            if (m->isChapterRow(r)) {
                ++chapterRows;
                QVERIFY(m->isChecked(r));
                continue;
            }
            ++fileRows;
            const QString full = m->value(r, colFullFileName).toString();
            QVERIFY2(full == chapters || full == twoTracks, qPrintable(full));
            // The chaptered file's own row is unchecked: its chapters are converted instead.
            QCOMPARE(m->isChecked(r), full != chapters);
            // A size above zero and a non-empty duration show that each file was analysed, not
            // just listed.
            QVERIFY(m->value(r, colSize).toLongLong() > 0);
            QVERIFY2(!m->data(m->index(r, colDuration)).toString().isEmpty(), qPrintable(full));
        }
        QCOMPARE(fileRows, 2);
        QCOMPARE(chapterRows, int(bounds.size()));
        // The commands that need rows are now available.
        QVERIFY(w.listCommands()->actions().actCheckAll->isEnabled());
        QVERIFY(w.listCommands()->actions().actRemoveChecked->isEnabled());
    }

    // A serving TSingleInstance forwards one file to the idle window. It then forwards a second
    // file while a conversion is held by a script posing as FFmpeg. The second row must appear
    // only after the batch finishes.
    void handedOverFilesWaitForTheBatch()
    {
        TestMedia &tm = TestMedia::instance();
        QTemporaryDir appDir;
        // Makes a one-second stereo sine wave with the lavfi source. An empty path means TestMedia
        // failed, and errorText holds the reason.
        const QString wav = tm.make(QStringLiteral("handed-1s.wav"), {"-f", "lavfi", "-i", "sine=duration=1", "-ac", "2"});
        QVERIFY2(!wav.isEmpty(), qPrintable(tm.errorText()));
        const QString a = appDir.filePath("a.wav");
        const QString b = appDir.filePath("b.wav");
        // Two copies at different paths let each hand-over be told apart by its row.
        QVERIFY(QFile::copy(wav, a) && QFile::copy(wav, b));
        TFormMain w(appDir.path());
        TAppParams params = w.appParams();
        params.BatPreview = appDir.filePath("preview.sh");
        w.setAppParams(params);
        w.createSecondaryForms();
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // An FFmpeg that waits for a word from the test, so the batch is caught running.
        const QString go = appDir.filePath("go");
        const QString ffmpeg = appDir.filePath("ffmpeg");
        QFile script(ffmpeg);
        QVERIFY(script.open(QIODevice::WriteOnly));
        // The script checks for the go file every 0.05 s, at most 400 times, which is about 20 s.
        // It then execs the real FFmpeg with the same arguments, so the conversion still succeeds.
        // The real path is read from appParams before the script replaces it.
        script.write("#!/bin/sh\nn=0\nwhile [ ! -e '" + go.toUtf8() + "' ] && [ $n -lt 400 ]; do sleep 0.05; n=$((n+1)); done\nexec '"
                     + w.appParams().ffmpeg.toUtf8() + "' \"$@\"\n");
        script.close();
        // Owner execute permission lets the conversion run the script directly.
        QFile::setPermissions(ffmpeg, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

        // As the program wires it at start.
        QTemporaryDir runtime;
        // Both instances share appDir and runtime. Claimed with no files, this first one must
        // become the server.
        TSingleInstance instance(appDir.path(), runtime.path());
        QCOMPARE(instance.claim({}), TSingleInstance::Role::Serving);
        connect(&instance, &TSingleInstance::filesReceived, &w, &TFormMain::addHandedFiles);
        // Each hand-over claims from a second instance on another thread, so this thread's event
        // loop stays free for the serving instance to answer it.
        const auto handOver = [&](const QStringList &files) {
            // files is captured by value because the argument is a temporary list that ends before
            // the async task runs. appDir and runtime are taken by reference, and both outlive the
            // futures awaited below.
            return std::async(std::launch::async, [&, files] {
                TSingleInstance later(appDir.path(), runtime.path());
                return later.claim(files, 10000);
            });
        };
        // Spins the event loop in 10 ms steps until the future is ready or 20 s pass. A future
        // that never becomes ready maps to Role::Alone, which fails the HandedOver comparison
        // instead of blocking.
        const auto settle = [](std::future<TSingleInstance::Role> &f) {
            QDeadlineTimer deadline(20000);
            while (f.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready && !deadline.hasExpired())
                QTest::qWait(10);
            return f.wait_for(std::chrono::milliseconds(0)) == std::future_status::ready
                       ? f.get()
                       : TSingleInstance::Role::Alone;
        };

        // The spy exists before the first hand-over, so its addingFinished cannot be missed.
        QSignalSpy added(w.listCommands(), &TFileListCommands::addingFinished);
        auto first = handOver({a});
        QCOMPARE(settle(first), TSingleInstance::Role::HandedOver);
        QVERIFY(added.wait(60000));
        TFileListModel *m = w.listModel();
        QCOMPARE(m->rowCount(), 1);
        QCOMPARE(m->value(0, colFullFileName).toString(), a);

        // The waiting script becomes ffmpeg only now, after the first file has been added.
        params = w.appParams();
        params.ffmpeg = ffmpeg;
        params.RunParams.Silent = 2;
        w.setAppParams(params);
        // The batch must already be running when this returns, because the script holds it until
        // the go file exists.
        w.actConvertExecute();
        QVERIFY(w.isConverting());
        auto second = handOver({b});
        QCOMPARE(settle(second), TSingleInstance::Role::HandedOver);
        // 500 ms gives the handed-over file time to arrive, so a row count still at 1 shows it was
        // held back, not merely late.
        QTest::qWait(500);
        QCOMPARE(m->rowCount(), 1); // the list is the batch's while it runs
        // The spy is made before the go file appears, so a fast conversionFinished is not missed.
        QSignalSpy finished(&w, &TFormMain::conversionFinished);
        // Creating the empty go file ends the script's wait loop.
        QFile marker(go);
        QVERIFY(marker.open(QIODevice::WriteOnly));
        marker.close();
        QVERIFY(finished.wait(60000));
        // Only a.wav was in the list when the batch started, so exactly one file is converted.
        QVERIFY(w.conversionEngine()->result().Converted == 1);
        // The held file is added after the batch ends, so the test polls for up to 30 s. The file
        // must land as row 1.
        QTRY_COMPARE_WITH_TIMEOUT(m->rowCount(), 2, 30000);
        QCOMPARE(m->value(1, colFullFileName).toString(), b);
    }
};

QTEST_MAIN(TestWindowDrop)
#include "tst_mainwindow_drop.moc"
