// Files dropped on the real main window become analysed rows, chapters split.

#include "gui/mainwindow/MainActions.h"
#include "gui/mainwindow/MainWindow.h"
#include "core/filelist/FileListColumns.h"
#include "gui/filelist/FileListCommands.h"
#include "core/filelist/FileListModel.h"
#include "TestMedia.h"

#include <QtTest>

class TestWindowDrop : public QObject
{
    Q_OBJECT
private slots:
    void dropOnMainWindow()
    {
        TestMedia &tm = TestMedia::instance();
        QTemporaryDir appDir;
        TFormMain w(appDir.path());
        w.AppParams.BatPreview = appDir.filePath("preview.sh");
        w.createSecondaryForms();
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QVERIFY2(!w.AppParams.ffprobe.isEmpty(), "ffprobe is needed for chapters");

        const QString chapters = tm.path("mp4chapters");
        const QString twoTracks = tm.path("mkv2audio");
        QMimeData mime;
        mime.setUrls({QUrl::fromLocalFile(twoTracks), QUrl::fromLocalFile(chapters)});
        QDragEnterEvent enter(QPoint(40, 40), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&w, &enter);
        QVERIFY(enter.isAccepted());
        QSignalSpy done(w.listCommands(), &TFileListCommands::addingFinished);
        QDropEvent drop(QPointF(40, 40), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&w, &drop);
        QVERIFY(done.wait(60000));

        TFileListModel *m = w.listModel();
        const QList<QPair<int, int>> bounds = TestMedia::chapterBoundsMs();
        // One row per file plus one row per chapter of the chaptered file.
        QCOMPARE(m->rowCount(), 2 + int(bounds.size()));
        int fileRows = 0;
        int chapterRows = 0;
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
            QVERIFY(m->value(r, colSize).toLongLong() > 0);
            QVERIFY2(!m->data(m->index(r, colDuration)).toString().isEmpty(), qPrintable(full));
        }
        QCOMPARE(fileRows, 2);
        QCOMPARE(chapterRows, int(bounds.size()));
        // The commands that need rows are now available.
        QVERIFY(w.listCommands()->actions().actCheckAll->isEnabled());
        QVERIFY(w.listCommands()->actions().actRemoveChecked->isEnabled());
    }
};

QTEST_MAIN(TestWindowDrop)
#include "tst_mainwindow_drop.moc"
