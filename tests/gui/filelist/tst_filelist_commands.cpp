/*
 * Exercises TFileListCommands on a real QTableView whose dialogs and desktop calls are replaced by
 * recording lambdas. Fixture builds the model, view, strings, params and commands, then installs a
 * TFileListUi whose dialog functions log "caption | folder" and return preset answers, and whose
 * desktop functions log one line each into calls. Tests trigger the QActions from actions(), block
 * on the adder with wait() after any add that runs in the background, and then compare the model
 * rows, the call log or emitted signals. The last tests check free helpers directly: file icons,
 * property rows, dialog captions and dialog filters.
 */
#include "gui/appearance/FileIcons.h"
#include "gui/filelist/FileListCommands.h"
#include "core/filelist/FileListModel.h"
#include "core/filelist/FileListRows.h"
#include "core/filelist/ListFiles.h"
#include "core/base/AppCaption.h"
#include "core/filelist/SelectionTracker.h"
#include "core/platform/Platform.h"
#include "core/i18n/AppStrings.h"
#include "TestMedia.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDesktopServices>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// A list on a real view with fake dialogs and desktop calls.
struct Fixture {
    // Parent of the view, dialog parent given to the commands, and the widget tests install as the
    // drop target.
    QWidget window;
    TFileListModel model;
    QTableView *view = new QTableView(&window);
    TAppStrings strings;
    TAppParams params;
    // Points into cmd's action set, so it is only usable while cmd exists.
    const TFileListActions *actions = nullptr;
    TFileListCommands *cmd = nullptr;
    // One line per fake desktop, warning or filter call, in call order; several tests compare the
    // whole list.
    QStringList calls;
    QStringList dialogs; // "caption | folder it starts in"
    // Answers the fake dialogs hand back; left empty they act as a cancelled dialog, which
    // dialogsStartInLastDir relies on to show that LastDir does not move.
    QString listToSave, listToOpen, folderToChoose;
    QStringList filesToChoose;

    // Params are filled before the commands are built so later adds use quick analysis, chapter
    // splitting and the test media tools; setUi comes last so no real dialog can open.
    Fixture()
    {
        view->setModel(&model);
        // Whole-row, multi-row selection lets select() pick several complete rows as a user would.
        view->setSelectionBehavior(QAbstractItemView::SelectRows);
        view->setSelectionMode(QAbstractItemView::ExtendedSelection);
        TestMedia &tm = TestMedia::instance();
        params.FileAnalysis = faQuick;
        params.SplitChapters = true;
        params.MediaInfoDll = tm.mediaInfoLib();
        params.ffprobe = tm.ffprobe();
        params.ffmpeg = tm.ffmpeg();
        cmd = new TFileListCommands(&model, view, &strings, &params, &window, &window);
        actions = &cmd->actions();
        TFileListUi ui;
        // Shared by the four dialog fakes so dialogsStartInLastDir can check which folder each
        // dialog opened in, in order.
        const auto dialog = [this](const QString &caption, const QString &dir) {
            dialogs << caption + QStringLiteral(" | ") + dir;
        };
        ui.chooseFiles = [this, dialog](QWidget *, const QString &caption, const QString &dir, const QString &filter) {
            dialog(caption, dir);
            // Keeps the filter only up to seven characters past its first '(' so the log does not
            // depend on the full media pattern list, e.g. "Media files (*.mp3 ..." with '(' at 12
            // keeps the first 19 characters; with no '(' indexOf gives -1 and six characters are
            // kept.
            calls << QStringLiteral("files ") + filter.left(filter.indexOf(QLatin1Char('(')) + 7);
            return filesToChoose;
        };
        ui.chooseFolder = [this, dialog](QWidget *, const QString &caption, const QString &dir) {
            dialog(caption, dir);
            return folderToChoose;
        };
        ui.chooseListToOpen = [this, dialog](QWidget *, const QString &caption, const QString &dir, const QString &) {
            dialog(caption, dir);
            return listToOpen;
        };
        ui.chooseListToSave = [this, dialog](QWidget *, const QString &caption, const QString &dir,
                                             const QString &filter) {
            dialog(caption, dir);
            calls << QStringLiteral("save ") + filter;
            return listToSave;
        };
        // Logged as "caption: text", the form exploreAndProperties expects for the missing-folder
        // warning.
        ui.warn = [this](QWidget *, const QString &c, const QString &t) { calls << c + QStringLiteral(": ") + t; };
        ui.revealFile = [this](const QString &f) { calls << QStringLiteral("reveal ") + f; };
        ui.openFolder = [this](const QString &f) { calls << QStringLiteral("open folder ") + f; };
        ui.showProperties = [this](const QString &f) { calls << QStringLiteral("properties ") + f; };
        ui.openFile = [this](const QString &f) { calls << QStringLiteral("open ") + f; };
        // Replaces the defaults, so from here on no real dialog or desktop program is involved.
        cmd->setUi(ui);
    }

    // Appends n unanalysed rows named /m/1.mp3 to /m/n.mp3; the false argument leaves each
    // unchecked, which enabling relies on when it expects Uncheck all to be disabled.
    void plainRows(int n)
    {
        for (int i = 0; i < n; ++i) {
            TAnalysedFile f;
            f.FileName = QStringLiteral("/m/%1.mp3").arg(i + 1);
            AppendFileRows(model, f, false, -1, -1, TRowTexts());
        }
        // The action states are refreshed only here, so tests that change rows by hand call
        // InitControls themselves.
        cmd->InitControls();
    }
    // Clears first so the selection is exactly the given rows; the first row also becomes current
    // without changing the selection, since commands such as Open directory work on the current
    // row.
    void select(const QList<int> &rows)
    {
        view->selectionModel()->clear();
        for (int r : rows)
            view->selectionModel()->select(model.index(r, 0),
                                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
        if (!rows.isEmpty())
            view->selectionModel()->setCurrentIndex(model.index(rows.first(), 0), QItemSelectionModel::NoUpdate);
    }
    // Blocks until the background adder is idle or 60 seconds pass; false on timeout, so
    // QVERIFY(wait()) fails rather than hangs.
    bool wait() { return cmd->adder()->waitUntilIdle(60000); }
};

// Snapshot of every cell of every row, compared whole to prove that undo restores order, checks
// and chapter rows.
QList<TFileListModel::Row> rows(const TFileListModel &m)
{
    QList<TFileListModel::Row> out;
    for (int r = 0; r < m.rowCount(); ++r) {
        TFileListModel::Row cells;
        for (int c = 0; c < FileListColumnCount; ++c)
            cells[size_t(c)] = m.value(r, c);
        out << cells;
    }
    return out;
}

// Finds an action by objectName so data rows can name it as a string; -1 when no action has that
// name.
int indexOfAction(const TFileListActions &a, const QString &name)
{
    const QList<QAction *> all = a.all();
    for (int i = 0; i < all.size(); ++i)
        if (all.at(i)->objectName() == name)
            return i;
    return -1;
}

// Full file name of each row in display order, chapter rows included.
QStringList names(const TFileListModel &m)
{
    QStringList out;
    for (int r = 0; r < m.rowCount(); ++r)
        out << GetNgFullFileName(m, r);
    return out;
}

} // namespace

class TestFileListCommands : public QObject
{
    Q_OBJECT
private slots:
    // Walks the enabled state of the actions from an empty list through rows, a check and a
    // selection, and checks what each command does to the check boxes.
    void enabling()
    {
        Fixture f;
        QVERIFY(f.actions->actAddFiles->isEnabled());
        QVERIFY(!f.actions->actSaveFileList->isEnabled());
        QVERIFY(!f.actions->actCheckAll->isEnabled());
        f.plainRows(3);
        QVERIFY(f.actions->actSaveFileList->isEnabled());
        QVERIFY(f.actions->actCheckAll->isEnabled());
        QVERIFY(!f.actions->actUncheckAll->isEnabled()); // nothing checked
        QVERIFY(!f.actions->actRemoveChecked->isEnabled());
        QVERIFY(!f.actions->actExploreDirectory->isEnabled());
        f.model.setChecked(1, true);
        f.cmd->InitControls();
        QVERIFY(f.actions->actUncheckAll->isEnabled());
        QVERIFY(f.actions->actRemoveChecked->isEnabled());
        f.select({1});
        // Row 1 is selected and already checked, so there is nothing for Check selected to do.
        QVERIFY(!f.actions->actCheckSelected->isEnabled());
        QVERIFY(f.actions->actUncheckSelected->isEnabled());
        QVERIFY(f.actions->actExploreDirectory->isEnabled());
        QCOMPARE(f.actions->actExploreDirectory->text(), QStringLiteral("Open directory \"/m\""));
        f.actions->actUncheckSelected->trigger();
        QCOMPARE(f.model.checkedCount(), 0);
        QVERIFY(f.actions->actCheckSelected->isEnabled());
        // After unchecking row 1, checking rows 0 and 2 gives 2 checked; Invert selection then
        // flips the check boxes, leaving only row 1 checked.
        f.select({0, 2});
        f.actions->actCheckSelected->trigger();
        QCOMPARE(f.model.checkedCount(), 2);
        QVERIFY(!f.model.isChecked(1));
        f.actions->actInvertSelection->trigger();
        QCOMPARE(f.model.checkedCount(), 1);
        QVERIFY(f.model.isChecked(1));
        f.actions->actCheckAll->trigger();
        QVERIFY(!f.actions->actCheckAll->isEnabled());
        // The Active footer counts checked rows: all three after Check all, which then disables
        // itself.
        QCOMPARE(f.model.footerText(colActive), QStringLiteral("3"));
        f.actions->actClearFileList->trigger();
        QCOMPARE(f.model.rowCount(), 0);
        QVERIFY(!f.actions->actClearFileList->isEnabled());
        QVERIFY(!f.actions->actExploreDirectory->isEnabled());
    }

    // Removing the checked rows 1 and 3 (files 2 and 4) leaves 1, 3 and 5, renumbered 1 to 3;
    // Renumber then resets a number changed by hand from 9 back to 1.
    void removeCheckedRenumbers()
    {
        Fixture f;
        f.plainRows(5);
        f.model.setChecked(1, true);
        f.model.setChecked(3, true);
        // No InitControls here, so QTRY keeps the event loop running until the commands notice the
        // new checks themselves.
        QTRY_VERIFY(f.actions->actRemoveChecked->isEnabled()); // follows the check boxes
        f.actions->actRemoveChecked->trigger();
        QCOMPARE(names(f.model), (QStringList{"/m/1.mp3", "/m/3.mp3", "/m/5.mp3"}));
        for (int r = 0; r < 3; ++r)
            QCOMPARE(f.model.value(r, colNo).toLongLong(), r + 1);
        f.model.setValue(0, colNo, qint64(9));
        f.actions->actRenumberFiles->trigger();
        QCOMPARE(f.model.value(0, colNo).toLongLong(), 1);
    }

    // Adds a chaptered file, one with a non-ASCII name and a missing file: the first yields 4 rows
    // with the same name and the missing one none, 5 rows in all; the list saved from them is then
    // loaded into a fresh fixture.
    void listRoundTrip()
    {
        TestMedia &tm = TestMedia::instance();
        QTemporaryDir dir;
        Fixture f;
        f.filesToChoose = {tm.path(QStringLiteral("mp4chapters")), tm.path(QStringLiteral("nonascii")),
                           dir.filePath(QStringLiteral("missing.mp3"))};
        f.actions->actAddFiles->trigger();
        QVERIFY(f.wait());
        QVERIFY2(f.calls.value(0).startsWith(QStringLiteral("files Media files (*.")), qPrintable(f.calls.value(0)));
        // Adding files moves the initial folder, and with it the saved LastDir, to the folder of
        // the added media.
        QCOMPARE(f.cmd->initialFolder(), QFileInfo(tm.path(QStringLiteral("mp3"))).absolutePath());
        QCOMPARE(f.params.LastDir, f.cmd->initialFolder());
        QCOMPARE(f.model.rowCount(), 5);
        const QStringList saved = names(f.model);
        QCOMPARE(saved.count(tm.path(QStringLiteral("mp4chapters"))), 4);

        // The name holds a space to show that the path from the dialog is used as given.
        f.listToSave = dir.filePath(QStringLiteral("my list.lst"));
        f.actions->actSaveFileList->trigger();
        QCOMPARE(f.calls.last(), QStringLiteral("save List files (*.lst *.LST)"));
        QStringList lines;
        // The list file holds one line per row, repeated names of chapter rows included, in list
        // order.
        QVERIFY(ReadListFile(f.listToSave, lines));
        QCOMPARE(lines, saved);

        Fixture g;
        g.listToOpen = f.listToSave;
        g.actions->actLoadFileList->trigger();
        QVERIFY(g.wait());
        QCOMPARE(names(g.model), saved);
        // Loading gives back the same names with the first row unchecked and the fifth checked,
        // and moves the initial folder to the list file's folder.
        QCOMPARE(g.model.isChecked(0), false);
        QCOMPARE(g.model.isChecked(4), true);
        QCOMPARE(g.cmd->initialFolder(), dir.path());
    }

    // Drops a media file, a folder holding one mp3 and a list file naming a wav, once with folders
    // refused and once accepted.
    void drops()
    {
        TestMedia &tm = TestMedia::instance();
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("dropped folder"));
        QDir().mkpath(folder);
        QVERIFY(QFile::copy(tm.path(QStringLiteral("mp3")), folder + QStringLiteral("/in folder.mp3")));
        const QString lst = dir.filePath(QStringLiteral("A.LST"));
        QVERIFY(WriteListFile(lst, {tm.path(QStringLiteral("wav"))}));
        const QString single = tm.path(QStringLiteral("flac24"));

        for (const bool acceptFolders : {false, true}) {
            Fixture f;
            f.params.DragAcceptDirectories = acceptFolders;
            // Drag events are sent to the window, so the commands must watch it for them to reach
            // the drop handling.
            f.cmd->installDropTarget(&f.window);
            QMimeData mime;
            mime.setUrls({QUrl::fromLocalFile(single), QUrl::fromLocalFile(folder), QUrl::fromLocalFile(lst)});
            // As a file manager delivers it: the window is entered, then dropped on.
            QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(&f.window, &enter);
            // The drop is only delivered in the next step; the enter event has to be accepted for
            // a drop to be allowed.
            QVERIFY(enter.isAccepted());
            QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(&f.window, &drop);
            QVERIFY(drop.isAccepted());
            QVERIFY(f.wait());
            // Sorted without regard to case: ".../A.LST", ".../dropped folder", then the fixture.
            QStringList expected{tm.path(QStringLiteral("wav"))};
            if (acceptFolders)
                expected << folder + QStringLiteral("/in folder.mp3");
            expected << single;
            QCOMPARE(names(f.model), expected);
            // Whatever was dropped, the rows end numbered 1 to n.
            for (int r = 0; r < f.model.rowCount(); ++r)
                QCOMPARE(f.model.value(r, colNo).toLongLong(), r + 1);
        }
    }

    // Three rows: a file in a missing folder, a real file, and a missing file in a real folder.
    // Five triggers give four calls: the missing folder only warns and its properties log nothing,
    // the real file is revealed and shown, and the missing file opens its existing folder.
    void exploreAndProperties()
    {
        TestMedia &tm = TestMedia::instance();
        Fixture f;
        f.actions->actExploreDirectory->trigger(); // no row: nothing
        QVERIFY(f.calls.isEmpty());
        TAnalysedFile a;
        a.FileName = QStringLiteral("/no/such/folder/a.mp3");
        AppendFileRows(f.model, a, true, -1, -1, TRowTexts());
        a.FileName = tm.path(QStringLiteral("mp3"));
        AppendFileRows(f.model, a, true, -1, -1, TRowTexts());
        a.FileName = QFileInfo(tm.path(QStringLiteral("mp3"))).absolutePath() + QStringLiteral("/gone.mp3");
        AppendFileRows(f.model, a, true, -1, -1, TRowTexts());
        f.select({0});
        f.actions->actExploreDirectory->trigger();
        f.actions->actShowSelectedFileProperties->trigger();
        f.select({1});
        f.actions->actExploreDirectory->trigger();
        f.actions->actShowSelectedFileProperties->trigger();
        f.select({2});
        f.actions->actExploreDirectory->trigger();
        const QString dirOfMedia = QFileInfo(tm.path(QStringLiteral("mp3"))).absolutePath();
        QCOMPARE(f.calls, (QStringList{"Warning: Directory \"/no/such/folder\" does not exists!",
                                       "reveal " + tm.path(QStringLiteral("mp3")),
                                       "properties " + tm.path(QStringLiteral("mp3")), "open folder " + dirOfMedia}));
    }

    // Clicks the file name cell, then the icon cell; only the icon click opens the file, and only
    // when OpenFileAfterIconClick is set, so at most one "open" is logged.
    void iconClick()
    {
        TestMedia &tm = TestMedia::instance();
        for (const bool open : {false, true}) {
            Fixture f;
            f.params.OpenFileAfterIconClick = open;
            TAnalysedFile a;
            a.FileName = tm.path(QStringLiteral("mp3"));
            AppendFileRows(f.model, a, true, -1, -1, TRowTexts());
            // Both the window and the view are widened so the file name and icon columns are on
            // screen and visualRect gives clickable points.
            f.window.resize(800, 300);
            f.view->resize(800, 300);
            f.window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&f.window));
            for (int col : {int(colFileName), int(colIcon)}) {
                const QRect r = f.view->visualRect(f.model.index(0, col));
                QTest::mouseClick(f.view->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
            }
            QCOMPARE(f.calls, open ? QStringList{"open " + a.FileName} : QStringList{});
        }
    }

    // Checks the icon cache of TFileIcons with a fake lookup that logs each file it is asked
    // about.
    void fileIcons()
    {
        QTemporaryDir dir;
        // Creates an empty file and returns its path, so the lookups see a file that exists.
        const auto touch = [&dir](const QString &n) {
            QFile f(dir.filePath(n));
            f.open(QIODevice::WriteOnly);
            return dir.filePath(n);
        };
        TFileIcons icons;
        QStringList asked;
        icons.setLookup([&asked](const QString &f) {
            asked << QFileInfo(f).fileName();
            return TFileIcons::ChapterIcon();
        });
        const int a = icons.GetFileIconIndex(touch(QStringLiteral("a.mp4")));
        QVERIFY(a >= 0);
        // "b.MP4" gets the index of "a.mp4" and is not looked up again, so the cache ignores the
        // case of the extension; the two .exe files are each looked up.
        QCOMPARE(icons.GetFileIconIndex(touch(QStringLiteral("b.MP4"))), a);
        QVERIFY(icons.GetFileIconIndex(touch(QStringLiteral("x.exe"))) >= 0);
        QVERIFY(icons.GetFileIconIndex(touch(QStringLiteral("y.exe"))) >= 0);
        QCOMPARE(icons.GetFileIconIndex(dir.filePath(QStringLiteral("missing.ogg"))), -1);
        // Both .ogg paths give -1, whether or not the file exists, and neither reaches the lookup.
        QCOMPARE(icons.GetFileIconIndex(touch(QStringLiteral("there.ogg"))), -1);
        QCOMPARE(asked, (QStringList{"a.mp4", "x.exe", "y.exe"}));
        QCOMPARE(icons.imageCount(), 3);
        // The test expects " chapter " and ".CHAPTER" to share one slot, raising the count from 3
        // to 4; a null icon is refused with -1.
        const int chapter = icons.AddIcon(QStringLiteral(" chapter "), TFileIcons::ChapterIcon());
        QVERIFY(!TFileIcons::ChapterIcon().isNull());
        QCOMPARE(icons.AddIcon(QStringLiteral(".CHAPTER"), TFileIcons::ChapterIcon()), chapter);
        QCOMPARE(icons.imageCount(), 4);
        QCOMPARE(icons.AddIcon(QStringLiteral(".NONE"), QIcon()), -1);

        // Built with room for two images, which a.mp4 and a.mp3 fill.
        TFileIcons capped(2);
        capped.setLookup([](const QString &) { return TFileIcons::ChapterIcon(); });
        QVERIFY(capped.GetFileIconIndex(touch(QStringLiteral("a.mp4"))) >= 0);
        QVERIFY(capped.GetFileIconIndex(touch(QStringLiteral("a.mp3"))) >= 0);
        QCOMPARE(capped.GetFileIconIndex(touch(QStringLiteral("a.mp4"))), -1); // full, even for a known key
        // The desktop's icon for a real file is never empty.
        QVERIFY(!TFileIcons::DesktopFileIcon(touch(QStringLiteral("z.flac"))).isNull());
    }

    // The properties of the non-ASCII file come as 8 pairs: name, folder, a size containing the
    // grouped byte count, two filled rows at 3 and 5, and permissions starting with "rw".
    void propertyRows()
    {
        TestMedia &tm = TestMedia::instance();
        const QString f = tm.path(QStringLiteral("nonascii"));
        const auto rows = FilePropertyRows(f);
        QCOMPARE(rows.size(), 8);
        QCOMPARE(rows.at(0).second, QFileInfo(f).fileName());
        QCOMPARE(rows.at(1).second, QFileInfo(f).absolutePath());
        QVERIFY(rows.at(2).second.contains(IntToStrGroupedForTest(QFileInfo(f).size())));
        QVERIFY(!rows.at(3).second.isEmpty());
        QVERIFY(!rows.at(5).second.isEmpty());
        QVERIFY(rows.at(7).second.startsWith(QLatin1String("rw")));
    }

    // The dialogs start in LastDir (the music folder while it is empty), and the
    // folder of files or a folder chosen becomes the new LastDir, which the settings file keeps.
    // Outputs of an earlier batch in an output folder inside the added folder are no inputs;
    // the added folder itself is walked even when it is the output folder.
    void outputFolderNotWalked_data()
    {
        QTest::addColumn<QString>("output"); // relative to the added folder; empty: beside the inputs
        QTest::addColumn<QStringList>("expected");
        // With the output folder "out", out/b.mp3 is skipped; beside the inputs or "." nothing is
        // skipped.
        QTest::newRow("beside the inputs") << QString() << QStringList{"a.mp3", "out/b.mp3", "sub/c.mp3"};
        QTest::newRow("a folder inside") << "out" << QStringList{"a.mp3", "sub/c.mp3"};
        QTest::newRow("the added folder itself") << "." << QStringList{"a.mp3", "out/b.mp3", "sub/c.mp3"};
    }
    // Copies the same mp3 to a.mp3, out/b.mp3 and sub/c.mp3, then adds the folder once through the
    // Add folder dialog and once as a drop, recursing into subfolders.
    void outputFolderNotWalked()
    {
        QFETCH(QString, output);
        QFETCH(QStringList, expected);
        TestMedia &tm = TestMedia::instance();
        QTemporaryDir dir;
        for (const char *name : {"a.mp3", "out/b.mp3", "sub/c.mp3"}) {
            const QString target = dir.filePath(QLatin1String(name));
            QVERIFY(QDir().mkpath(QFileInfo(target).absolutePath()));
            QVERIFY(QFile::copy(tm.path(QStringLiteral("mp3")), target));
        }
        for (const bool dropped : {false, true}) {
            Fixture f;
            f.params.RecurseSubdirectories = true;
            f.params.DragAcceptDirectories = true;
            // cleanPath turns dir/. into dir itself, so the "." row names the added folder.
            const QString out = output.isEmpty() ? QString() : QDir::cleanPath(dir.filePath(output));
            f.cmd->setOutputFolderSource([out] { return out; });
            if (dropped) {
                // dropPaths takes paths directly, without drag events.
                f.cmd->dropPaths({dir.path()});
            } else {
                f.folderToChoose = dir.path();
                f.actions->actAddFolder->trigger();
            }
            QVERIFY(f.wait());
            QStringList got = names(f.model);
            for (QString &g : got)
                g = QDir(dir.path()).relativeFilePath(g);
            got.sort();
            QCOMPARE(got, expected);
        }
    }

    // Trace: the cancelled Add folder and Load list leave LastDir at start; Add files moves it to
    // the media folder, where Save opens; Add folder then moves it to other, where the last Load
    // opens.
    void dialogsStartInLastDir()
    {
        TestMedia &tm = TestMedia::instance();
        QTemporaryDir start, other;
        const QString mediaDir = QFileInfo(tm.path(QStringLiteral("mp3"))).absolutePath();
        Fixture f;
        f.params.LastDir = start.path();
        f.actions->actAddFolder->trigger(); // cancelled: nothing moves
        f.actions->actLoadFileList->trigger();
        f.filesToChoose = {tm.path(QStringLiteral("mp3"))};
        f.actions->actAddFiles->trigger();
        QVERIFY(f.wait());
        QCOMPARE(f.params.LastDir, mediaDir);
        f.actions->actSaveFileList->trigger();
        f.folderToChoose = other.path();
        f.actions->actAddFolder->trigger();
        QVERIFY(f.wait());
        QCOMPARE(f.params.LastDir, other.path());
        f.actions->actLoadFileList->trigger();
        QCOMPARE(f.dialogs, (QStringList{"Add folder | " + start.path(), "Load file list | " + start.path(),
                                         "Add files | " + start.path(), "Save file list | " + mediaDir,
                                         "Add folder | " + mediaDir, "Load file list | " + other.path()}));

        // With LastDir cleared, the first dialog opens in the platform's start folder.
        Fixture g;
        g.params.LastDir.clear();
        g.actions->actAddFiles->trigger();
        QCOMPARE(g.dialogs, QStringList{"Add files | " + Platform::startFolder()});
    }

    // After a language switch the Status cells speak the new language (the exit code of
    // an error stays), and "Open directory" still names the selected row's folder.
    void languageSwitchRewritesStatusAndFolder_data()
    {
        QTest::addColumn<QString>("from"); // language files, "" for English
        QTest::addColumn<QString>("to");
        QTest::newRow("English to French") << "" << "French.ini";
        QTest::newRow("German to French") << "German.ini" << "French.ini";
        QTest::newRow("Polish to English") << "Polish.ini" << "";
    }
    void languageSwitchRewritesStatusAndFolder()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        // Language files are read from the source tree named by WAVELORE_SOURCE_DIR.
        const QString langDir = qEnvironmentVariable("WAVELORE_SOURCE_DIR") + QStringLiteral("/resources/lang/");
        Fixture f;
        // Resets to English before each load, so every switch starts from English and an empty
        // name leaves English in place.
        const auto load = [&](const QString &file) {
            f.strings.SetEN();
            if (!file.isEmpty())
                f.strings.LoadFromFile(langDir + file);
        };
        load(from);
        f.plainRows(5);
        // t refers to the live strings, so after the switch the same expressions used for after
        // give the new language's texts.
        const TMainModuleStrings &t = f.strings.Main;
        const QStringList before{t.Done, t.Error + " (1)", t.Aborted, t.OK_Renamed, "something else"};
        for (int r = 0; r < before.size(); ++r)
            f.model.setValue(r, colStatus, before.at(r));
        f.select({2});
        f.cmd->InitControls();
        load(to);
        // Guards against a switch that changed nothing, except when both sides are the same
        // language.
        QVERIFY(f.strings.Main.Done != before.first() || from == to);
        // What the main window does on a switch: the commands' texts, then the rules.
        f.actions->SetLang(f.strings.Main);
        QVERIFY2(f.actions->actExploreDirectory->text().contains("/m"), qPrintable(f.actions->actExploreDirectory->text()));
        // After SetLang, InitControls rewrites the Status cells: known statuses are translated,
        // "(1)" stays with the error, and unknown text is left as it is.
        f.cmd->InitControls();
        const QStringList after{t.Done, t.Error + " (1)", t.Aborted, t.OK_Renamed, "something else"};
        QStringList cells;
        for (int r = 0; r < before.size(); ++r)
            cells << f.model.value(r, colStatus).toString();
        QCOMPARE(cells, after);
        QCOMPARE(f.actions->actExploreDirectory->text(), FormatMsg(t.actExploreDirectory, "/m"));
    }

    // The caption drops trailing dots or an ellipsis character, removes a single '&' and turns
    // "&&" into "&".
    void dialogCaption_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("caption");
        QTest::newRow("dots") << "Add files..." << "Add files";
        QTest::newRow("ellipsis character") << QString("Add folder") + QChar(0x2026) << "Add folder";
        QTest::newRow("mnemonic") << "&Load file list..." << "Load file list";
        QTest::newRow("literal ampersand") << "Save && go" << "Save & go";
        QTest::newRow("plain") << "Liste laden" << "Liste laden";
    }
    void dialogCaption()
    {
        QFETCH(QString, command);
        QFETCH(QString, caption);
        QCOMPARE(DialogCaption(command), caption);
    }

    // The texts change after the commands were built, so the captions are read from the strings
    // each time a dialog opens; "Liste &speichern..." becomes "Liste speichern".
    void dialogCaptionsFollowLanguage()
    {
        Fixture f;
        f.strings.Main.actAddFiles = QStringLiteral("Dateien hinzuf\u00fcgen...");
        f.strings.Main.actSaveFileList = QStringLiteral("Liste &speichern...");
        f.params.LastDir = QStringLiteral("/x");
        f.plainRows(1); // saving needs a row
        f.actions->actAddFiles->trigger();
        f.actions->actSaveFileList->trigger();
        QCOMPARE(f.dialogs, (QStringList{"Dateien hinzuf\u00fcgen | /x", "Liste speichern | /x"}));
    }

    // Trace of the row counts: Remove checked takes a and the three chapters, leaving 2; deleting
    // rows 1, 3 and 5 leaves rows 0, 2 and 4; the Delete key on rows 0 and 2 leaves 4.
    void undoRemoval_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QList<int>>("selected");
        QTest::addColumn<int>("left");
        // Rows: 0 a (checked), 1 movie file row (unchecked), 2-4 its chapters (checked), 5 b (unchecked).
        QTest::newRow("remove checked") << "actRemoveChecked" << QList<int>{} << 2;
        QTest::newRow("clear") << "actClearFileList" << QList<int>{} << 0;
        QTest::newRow("delete selected") << "actRemoveSelected" << QList<int>{1, 3, 5} << 3;
        QTest::newRow("delete key") << "Delete key" << QList<int>{0, 2} << 4;
    }
    void undoRemoval()
    {
        QFETCH(QString, command);
        QFETCH(QList<int>, selected);
        QFETCH(int, left);
        Fixture f;
        // Builds an analysed file of 3000 ms; ChapterCount is incremented after its old value
        // picks the slot, so the first chapter fills slot 0 and is titled "Part 1".
        const auto file = [](const QString &name, const QList<int> &chapters) {
            TAnalysedFile a;
            a.FileName = name;
            a.Analysed = true;
            ClearFileInfo(a.Info);
            a.Info.Duration = 3000;
            for (int ms : chapters) {
                TMediaChapter &c = ElementToFill(a.Info.Chapters, a.Info.ChapterCount++);
                c.Exists = true;
                c.DurationMs = ms;
                c.Title = QStringLiteral("Part %1").arg(a.Info.ChapterCount);
            }
            return a;
        };
        AppendFileRows(f.model, file(QStringLiteral("/m/a.mp3"), {}), true, -1, -1, TRowTexts());
        AppendFileRows(f.model, file(QStringLiteral("/m/movie.mkv"), {1000, 1000, 1000}), true, -1, -1, TRowTexts());
        AppendFileRows(f.model, file(QStringLiteral("/m/b.mp3"), {}), false, -1, -1, TRowTexts());
        f.cmd->InitControls();
        const QList<TFileListModel::Row> before = rows(f.model);
        QVERIFY(!f.actions->actUndoRemove->isEnabled());
        QCOMPARE(f.actions->actUndoRemove->shortcut(), QKeySequence(QKeySequence::Undo));
        f.select(selected);
        // Delete is first pressed in a line edit: with the cursor at 0 it removes the 'a' of "abc"
        // and the list keeps all 6 rows; only with focus in the view does it remove rows.
        if (command == QLatin1String("Delete key")) {
            auto *edit = new QLineEdit(&f.window);
            f.window.show();
            QApplication::setActiveWindow(&f.window);
            QVERIFY(QTest::qWaitForWindowActive(&f.window));
            // Delete while typing edits the text, not the list.
            edit->setText(QStringLiteral("abc"));
            edit->setFocus();
            edit->setCursorPosition(0);
            QTest::keyClick(edit, Qt::Key_Delete);
            QCOMPARE(edit->text(), QStringLiteral("bc"));
            QCOMPARE(f.model.rowCount(), 6);
            f.view->setFocus();
            QTest::keyClick(f.view, Qt::Key_Delete);
        } else {
            f.actions->all().at(indexOfAction(*f.actions, command))->trigger();
        }
        QCOMPARE(f.model.rowCount(), left);
        // Remaining rows are renumbered from 1 after any removal.
        for (int r = 0; r < left; ++r)
            QCOMPARE(f.model.value(r, colNo).toLongLong(), command == QLatin1String("actClearFileList") ? 0 : r + 1);
        QVERIFY(f.actions->actUndoRemove->isEnabled());
        f.actions->actUndoRemove->trigger();
        QCOMPARE(rows(f.model), before); // order, check boxes, chapter rows and all
        QVERIFY(!f.actions->actUndoRemove->isEnabled());
        // After undo the footer counts 4 checked rows again: a and the three chapters.
        QCOMPARE(f.model.footerText(colActive), QStringLiteral("4"));
    }

    // Remove selected needs a selection and is bound to the Delete key.
    void deleteNeedsASelection()
    {
        Fixture f;
        f.plainRows(3);
        QVERIFY(!f.actions->actRemoveSelected->isEnabled());
        f.select({1});
        QVERIFY(f.actions->actRemoveSelected->isEnabled());
        QCOMPARE(f.actions->actRemoveSelected->shortcut(), QKeySequence(QKeySequence::Delete));
        // Delete belongs to the list, not to the whole window.
        QCOMPARE(f.actions->actRemoveSelected->shortcutContext(), Qt::WidgetWithChildrenShortcut);
        // Attached to the view and not to the window, so with WidgetWithChildrenShortcut the key
        // only acts when focus is in the list.
        QVERIFY(f.view->actions().contains(f.actions->actRemoveSelected));
        QVERIFY(!f.window.actions().contains(f.actions->actRemoveSelected));
        QVERIFY(!f.actions->actRemoveSelected->text().isEmpty());
        QVERIFY(!f.actions->actUndoRemove->text().isEmpty());
    }

    // What a run of adding did reaches the status line, the reasons its tooltip.
    void reportOfARun()
    {
        TestMedia &tm = TestMedia::instance();
        QTemporaryDir dir;
        const QString lst = dir.filePath(QStringLiteral("l.lst"));
        const QString txt = dir.filePath(QStringLiteral("notes.txt"));
        // Created empty so it exists yet is not a media file.
        QFile(txt).open(QIODevice::WriteOnly);
        QVERIFY(WriteListFile(lst, {tm.path(QStringLiteral("mp3")), QStringLiteral("relative.mp3"), txt,
                                    tm.path(QStringLiteral("wav")), QStringLiteral("/gone/x.flac")}));
        Fixture f;
        QSignalSpy report(f.cmd, &TFileListCommands::reportChanged);
        f.filesToChoose = {tm.path(QStringLiteral("mp3"))};
        f.actions->actAddFiles->trigger();
        QVERIFY(f.wait());
        // Each run of adding emits one reportChanged: the summary, then the details, which are
        // empty when nothing was skipped.
        QCOMPARE(report.count(), 1);
        QCOMPARE(report.at(0).at(0).toString(), QStringLiteral("Added 1 file"));
        QCOMPARE(report.at(0).at(1).toString(), QString());
        // Loads the list without a dialog; of its five entries the mp3 is already listed,
        // relative.mp3 and /gone/x.flac are not found, the text file is no media, and only the wav
        // is added.
        f.cmd->LoadFileList(lst);
        QVERIFY(f.wait());
        QCOMPARE(report.count(), 2);
        QCOMPARE(report.at(1).at(0).toString(),
                 QStringLiteral("Added 1 file; skipped 4 (1 duplicate, 1 not media, 2 missing)"));
        const QString details = report.at(1).at(1).toString();
        for (const QString &part : {QStringLiteral("Already on the list:\n  ") + tm.path(QStringLiteral("mp3")),
                                    QStringLiteral("Not a media file:\n  ") + txt,
                                    QStringLiteral("File not found:\n  relative.mp3\n  /gone/x.flac")})
            QVERIFY2(details.contains(part), qPrintable(details));
    }

    // Remove and clear leave no removed file's name in the caption.
    void captionForgetsRemovedFile()
    {
        // Captures every caption the tracker sets and checks that removing or clearing rows does
        // not leave a removed file's name in the caption.
        Fixture f;
        QStringList captions;
        TSelectionHooks h = f.cmd->tracker()->hooks();
        h.setCaption = [&captions](const QString &c) { captions << c; };
        f.cmd->tracker()->setHooks(h);
        f.plainRows(3);
        f.model.setChecked(1, true);
        // Runs queued notices first, then refreshes the caption for the row the tracker last saw
        // selected.
        const auto update = [&f] {
            QCoreApplication::processEvents(); // queued notices
            f.cmd->tracker()->ngUpdateRowFileInfo(f.cmd->tracker()->LastSelectedRow());
        };
        f.select({1});
        f.view->selectionModel()->setCurrentIndex(f.model.index(1, colFileName), QItemSelectionModel::NoUpdate);
        update();
        QCOMPARE(captions.last(), SelectedFileCaption(QStringLiteral("/m/2.mp3")));
        // Row 1, /m/2.mp3, is the checked one and is removed while it is selected.
        f.actions->actRemoveChecked->trigger();
        update();
        QVERIFY2(!captions.last().contains(QStringLiteral("/m/2.mp3")), qPrintable(captions.last()));
        f.select({0});
        update();
        QCOMPARE(captions.last(), SelectedFileCaption(QStringLiteral("/m/1.mp3")));
        f.actions->actClearFileList->trigger();
        update();
        QCOMPARE(captions.last(), MainCaption());
        // After Clear the caption is the plain main caption and the tracker's update timer is
        // still running.
        QVERIFY(f.cmd->tracker()->tmUpdateLastSelectedRow()->isActive());
    }

    // Folder, file and properties opens that no desktop program answers say so.
    void desktopFailureIsShown()
    {
        QWidget parent;
        TAppStrings strings;
        strings.Own.msgCannotOpenOnDesktop = QStringLiteral("Cannot open %s");
        // Builds the desktop-backed ui, whose failure message fills %s with the path.
        const TFileListUi ui = TFileListUi::desktop(&parent, &strings);
        // Offscreen, the desktop has no services: every open fails.
        QVERIFY(!QDesktopServices::openUrl(QUrl::fromLocalFile(QDir::tempPath())));
        QStringList shown;
        // Each 10 ms it closes the active modal message box and keeps its text; the failure
        // messages are shown modally, so the timer fires inside their event loops.
        QTimer closer;
        QObject::connect(&closer, &QTimer::timeout, [&shown] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                shown << box->text();
                box->done(0);
            }
        });
        closer.start(10);
        ui.openFolder(QStringLiteral("/srv/some folder"));
        ui.openFile(QStringLiteral("/srv/a b.mp3"));
        // Without a file manager on the session bus, the folder is opened instead.
        ui.revealFile(QStringLiteral("/srv/x/c.mp3"));
        // The reveal fails to the folder fallback, which fails too, so the third message names
        // /srv/x.
        QTRY_COMPARE(shown, (QStringList{"Cannot open /srv/some folder", "Cannot open /srv/a b.mp3", "Cannot open /srv/x"}));
    }

    // A pattern in parentheses in the translated text is replaced by the given patterns; text
    // without one gets them appended.
    void dialogFilter_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("filter");
        QTest::newRow("own pattern replaced") << "List files (*.LST)" << "List files (*.lst *.LST)";
        QTest::newRow("no pattern") << "Listen" << "Listen (*.lst *.LST)";
    }
    void dialogFilter()
    {
        QFETCH(QString, text);
        QFETCH(QString, filter);
        QCOMPARE(DialogFilter(text, QStringLiteral("*.lst *.LST")), filter);
    }

private:
    // Groups digits by three from the right with spaces, e.g. 1234567: inserts at 4, then at 1,
    // giving "1 234 567".
    static QString IntToStrGroupedForTest(qint64 n)
    {
        QString s = QString::number(n);
        for (int i = int(s.size()) - 3; i > 0; i -= 3)
            s.insert(i, QLatin1Char(' '));
        return s;
    }
};

// Creates the QApplication the widget tests need and runs every private slot in order.
QTEST_MAIN(TestFileListCommands)
#include "tst_filelist_commands.moc"
