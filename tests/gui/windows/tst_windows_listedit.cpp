// The favourite-folder editor: loading and handing back rows, adding folders without
// duplicates, command states, removing, loading and saving list files, and drops.

#include "core/filelist/DirListFile.h"
#include "core/i18n/AppStrings.h"
#include "core/platform/FileIdentity.h"
#include "core/platform/Platform.h"
#include "gui/windows/FormListFileEdit.h"

#include <QAction>
#include <QHeaderView>
#include <QMimeData>
#include <QTableWidget>
#include <QToolBar>
#include <QtTest>

using List = QList<TListFileRec>;

// Renders rows as "active:value" pairs joined by " | ", so {true,"/a"},{false,"/b"} becomes "1:/a
// | 0:/b". An empty list gives an empty string, which is what the drop cases that add nothing
// expect.
static QString describe(const List &list)
{
    QStringList out;
    for (const TListFileRec &r : list)
        out << QString("%1:%2").arg(r.Active ? 1 : 0).arg(r.ItemValue);
    return out.join(" | ");
}

// The window as the desktop's drag and drop reaches it.
class DropTarget : public TFormListFileEdit
{
public:
    using TFormListFileEdit::TFormListFileEdit;
    using TFormListFileEdit::dropEvent;
};

// Each test builds its own editor with no parent. File-system tests share m_dir, so "sub",
// "file.txt" and "chosen" stay there from one test to the next.
class TestListEdit : public QObject
{
    Q_OBJECT
private:
    // The strings handed to every editor. textsFromTheTable makes its own object instead, because
    // it changes texts.
    TAppStrings m_strings;
    QTemporaryDir m_dir;

    // Reads the grid back through SaveGridData, so each check sees the rows as the editor hands
    // them back: empty rows left out and rows in on-screen order.
    static QString saved(const TFormListFileEdit &w)
    {
        List l;
        w.SaveGridData(l);
        return describe(l);
    }
    // Selects whole rows by logical index. InitControls then recomputes the command states before
    // the test reads them.
    static void selectRows(TFormListFileEdit &w, const QList<int> &rows)
    {
        // Starts from no selection, so an empty list leaves nothing selected.
        w.grid->clearSelection();
        for (int r : rows)
            w.grid->selectionModel()->select(w.grid->model()->index(r, 0),
                                             QItemSelectionModel::Select | QItemSelectionModel::Rows);
        w.InitControls();
    }

private slots:
    // The current value becomes an extra active row unless the same text is already listed. The
    // match is case-sensitive, so "/A" is added next to "/a". An empty value adds nothing.
    void loadAddsCurrentValue_data()
    {
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("rows");
        QTest::newRow("not on the list") << "/new" << "1:/a | 0:/b | 1:/new";
        QTest::newRow("on the list") << "/b" << "1:/a | 0:/b";
        QTest::newRow("differs in case only") << "/A" << "1:/a | 0:/b | 1:/A";
        QTest::newRow("empty") << "" << "1:/a | 0:/b";
    }
    void loadAddsCurrentValue()
    {
        QFETCH(QString, current);
        QFETCH(QString, rows);
        TFormListFileEdit w(nullptr, m_strings);
        w.LoadGridData({{true, "/a"}, {false, "/b"}}, current);
        QCOMPARE(saved(w), rows);
        // A second loading starts afresh.
        w.LoadGridData({{true, "/z"}}, QString());
        QCOMPARE(saved(w), QString("1:/z"));
    }

    // A new row starts checked with empty text. SaveGridData leaves it out until text is typed
    // into it.
    void emptyRowsAreDropped()
    {
        TFormListFileEdit w(nullptr, m_strings);
        w.LoadGridData({{true, "/a"}}, QString());
        w.actAddNewRowExecute();
        QCOMPARE(w.grid->rowCount(), 2);
        QCOMPARE(w.grid->item(1, TFormListFileEdit::colActive)->checkState(), Qt::Checked);
        QCOMPARE(saved(w), QString("1:/a"));
        w.grid->item(1, TFormListFileEdit::colValue)->setText("/typed");
        QCOMPARE(saved(w), QString("1:/a | 1:/typed"));
    }

    // The check box in colActive is what SaveGridData reports as Active.
    void uncheckingKeepsTheRowInactive()
    {
        TFormListFileEdit w(nullptr, m_strings);
        w.LoadGridData({{true, "/a"}, {true, "/b"}}, QString());
        w.grid->item(0, TFormListFileEdit::colActive)->setCheckState(Qt::Unchecked);
        QCOMPARE(saved(w), QString("0:/a | 1:/b"));
    }

    // moveSection changes only the visual order, so logical row 2 ("/c") is shown first.
    // SaveGridData follows the screen, and the number column is renumbered by place: logical row 2
    // shows "1" and logical row 0 shows "2".
    void movedRowsKeepTheirNewOrder()
    {
        TFormListFileEdit w(nullptr, m_strings);
        w.LoadGridData({{true, "/a"}, {true, "/b"}, {true, "/c"}}, QString());
        w.grid->verticalHeader()->moveSection(2, 0);
        QCOMPARE(saved(w), QString("1:/c | 1:/a | 1:/b"));
        QCOMPARE(w.grid->item(2, TFormListFileEdit::colNo)->text(), QString("1"));
        QCOMPARE(w.grid->item(0, TFormListFileEdit::colNo)->text(), QString("2"));
    }

    // Folders are normalised before comparing: trailing separators and a trailing "." go, so
    // "/new/" is stored as "/new" and "/music//" matches "/music". An empty folder is refused.
    void addDirectory_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<bool>("added");
        QTest::addColumn<QString>("rows");
        QTest::newRow("new") << "/new/" << true << "1:/music | 1:/new";
        QTest::newRow("same") << "/music" << false << "1:/music";
        // On Linux letter case makes another folder.
        QTest::newRow("other case") << "/MUSIC" << true << "1:/music | 1:/MUSIC";
        QTest::newRow("other case, trailing separator") << "/Music//" << true << "1:/music | 1:/Music";
        QTest::newRow("trailing separator") << "/music//" << false << "1:/music";
        QTest::newRow("folder itself") << "/music/." << false << "1:/music";
        QTest::newRow("empty") << "" << false << "1:/music";
    }
    void addDirectory()
    {
        QFETCH(QString, folder);
        QFETCH(bool, added);
        QFETCH(QString, rows);
        TFormListFileEdit w(nullptr, m_strings);
        w.LoadGridData({{true, "/music"}}, QString());
        // AddDirectoryToList reports whether a row was added.
        QCOMPARE(w.AddDirectoryToList(folder), added);
        QCOMPARE(saved(w), rows);
        // The appended row is numbered after the existing one.
        if (added)
            QCOMPARE(w.grid->item(1, TFormListFileEdit::colNo)->text(), QString("2"));
    }

    // Folders whose names differ only in letter case are two folders on Linux: both
    // reach the editor, both come back from it. Real duplicates still become one.
    void folderCaseCounts_data()
    {
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("rows");
        QTest::newRow("two folders") << QStringList{"/srv/Music", "/srv/music"} << "" << "1:/srv/Music | 1:/srv/music";
        QTest::newRow("current differs in case") << QStringList{"/srv/Music"} << "/srv/music"
                                                 << "1:/srv/Music | 1:/srv/music";
        QTest::newRow("same folder twice") << QStringList{"/srv/Music", "/srv/Music/"} << "" << "1:/srv/Music";
        QTest::newRow("three spellings") << QStringList{"/a/B", "/a/b", "/A/b", "/a/b"} << "/a/B"
                                         << "1:/a/B | 1:/A/b | 1:/a/b";
    }
    // In "three spellings" the second "/a/b" is a duplicate. The expected order "/a/B, /A/b, /a/b"
    // shows that the later of the two copies is the one kept. "/a/B" as the current value is
    // already listed, so it adds nothing.
    void folderCaseCounts()
    {
        QFETCH(QStringList, values);
        QFETCH(QString, current);
        QFETCH(QString, rows);
        // The main window's steps: duplicates out, the editor, OK, duplicates out again.
        List list;
        for (const QString &v : values)
            AddDirListEntry(list, true, NormaliseDirListValue(v));
        // The platform's own case rule decides what counts as the same folder.
        RemoveDirListDuplicates(list, Platform::fileNamesIgnoreCase());
        TFormListFileEdit w(nullptr, m_strings);
        w.LoadGridData(list, current);
        List back;
        w.SaveGridData(back);
        RemoveDirListDuplicates(back, Platform::fileNamesIgnoreCase());
        QCOMPARE(describe(back), rows);
    }

    // Rows move with Move up and Move down (Alt+Up, Alt+Down), several at once, and
    // by dragging the row header, which is shown with a grip.
    void moveRows_data()
    {
        QTest::addColumn<QList<int>>("selected");
        QTest::addColumn<QString>("keys"); // u = Alt+Up, d = Alt+Down
        QTest::addColumn<QString>("rows");
        QTest::addColumn<QList<int>>("selectedAfter"); // places on screen
        QTest::newRow("up") << QList<int>{2} << "u" << "1:/a | 1:/c | 1:/b | 1:/d" << QList<int>{1};
        QTest::newRow("up to the top and no further") << QList<int>{2} << "uuu" << "1:/c | 1:/a | 1:/b | 1:/d"
                                                      << QList<int>{0};
        QTest::newRow("down") << QList<int>{0} << "d" << "1:/b | 1:/a | 1:/c | 1:/d" << QList<int>{1};
        QTest::newRow("two apart, down") << QList<int>{0, 2} << "d" << "1:/b | 1:/a | 1:/d | 1:/c" << QList<int>{1, 3};
        QTest::newRow("block stops at the end") << QList<int>{2, 3} << "dd" << "1:/a | 1:/b | 1:/c | 1:/d"
                                                << QList<int>{2, 3};
        QTest::newRow("down then up") << QList<int>{1} << "ddu" << "1:/a | 1:/c | 1:/b | 1:/d" << QList<int>{2};
    }
    // Alt+Up and Alt+Down work as action shortcuts, which reach only an active window, hence show,
    // activate and wait.
    void moveRows()
    {
        QFETCH(QList<int>, selected);
        QFETCH(QString, keys);
        QFETCH(QString, rows);
        QFETCH(QList<int>, selectedAfter);
        TFormListFileEdit w(nullptr, m_strings);
        w.show();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        // Example "two apart, down": rows 0 and 2 ("/a", "/c") each move one place down, giving
        // "/b /a /d /c", with the selection on places 1 and 3.
        w.LoadGridData({{true, "/a"}, {true, "/b"}, {true, "/c"}, {true, "/d"}}, QString());
        selectRows(w, selected);
        w.grid->setFocus();
        for (const QChar k : keys)
            QTest::keyClick(w.grid, k == 'u' ? Qt::Key_Up : Qt::Key_Down, Qt::AltModifier);
        QCOMPARE(saved(w), rows);
        // Places are taken through visualIndex because a move may only reorder header sections.
        // They are sorted because selectedRows gives no set order.
        QList<int> places;
        for (const QModelIndex &i : w.grid->selectionModel()->selectedRows())
            places << w.grid->verticalHeader()->visualIndex(i.row());
        std::sort(places.begin(), places.end());
        QCOMPARE(places, selectedAfter);
        // The numbers follow the places on screen.
        for (int v = 0; v < w.grid->rowCount(); ++v)
            QCOMPARE(w.grid->item(w.grid->verticalHeader()->logicalIndex(v), TFormListFileEdit::colNo)->text(),
                     QString::number(v + 1));
        // Both move commands stay enabled whenever something is selected, even at the top or end
        // ("up to the top" leaves place 0 selected). They go off only with no selection.
        QVERIFY(w.actMoveUp->isEnabled() && w.actMoveDown->isEnabled());
        w.grid->clearSelection();
        w.InitControls();
        QVERIFY(!w.actMoveUp->isEnabled() && !w.actMoveDown->isEnabled());
    }

    // The short wait lets the header lay itself out. A width over 4 shows the header is not
    // collapsed, and the non-empty header text is the grip.
    void dragHandleIsShown()
    {
        TFormListFileEdit w(nullptr, m_strings);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.LoadGridData({{true, "/a"}, {true, "/b"}}, QString());
        QTest::qWait(20);
        QHeaderView *h = w.grid->verticalHeader();
        QVERIFY(h->isVisible());
        QVERIFY(h->width() > 4);
        QVERIFY(h->sectionsMovable());
        QVERIFY(!w.grid->model()->headerData(0, Qt::Vertical).toString().isEmpty());
        QCOMPARE(w.actMoveUp->shortcut(), QKeySequence(Qt::ALT | Qt::Key_Up));
        QCOMPARE(w.actMoveDown->shortcut(), QKeySequence(Qt::ALT | Qt::Key_Down));
        // Move up sits in the toolbar, and Move down is also added to the grid itself.
        QVERIFY(w.toolBar->actions().contains(w.actMoveUp));
        QVERIFY(w.grid->actions().contains(w.actMoveDown));
    }

    // Remove and Unselect all need at least one selected row. Select all needs at least one
    // unselected row, so with an empty grid all three are off.
    void commandStates_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<QList<int>>("selected");
        QTest::addColumn<bool>("remove");
        QTest::addColumn<bool>("selectAll");
        QTest::addColumn<bool>("unselectAll");
        QTest::newRow("empty grid") << 0 << QList<int>{} << false << false << false;
        QTest::newRow("none selected") << 3 << QList<int>{} << false << true << false;
        QTest::newRow("some selected") << 3 << QList<int>{1} << true << true << true;
        QTest::newRow("all selected") << 3 << QList<int>{0, 1, 2} << true << false << true;
    }
    void commandStates()
    {
        QFETCH(int, rows);
        QFETCH(QList<int>, selected);
        QFETCH(bool, remove);
        QFETCH(bool, selectAll);
        QFETCH(bool, unselectAll);
        TFormListFileEdit w(nullptr, m_strings);
        List l;
        // Rows are named "/f0", "/f1" and so on, all active.
        for (int i = 0; i < rows; ++i)
            l.append({true, QString("/f%1").arg(i)});
        w.LoadGridData(l, QString());
        selectRows(w, selected);
        QCOMPARE(w.actRemoveSelected->isEnabled(), remove);
        QCOMPARE(w.actSelectAll->isEnabled(), selectAll);
        QCOMPARE(w.actUnselectAll->isEnabled(), unselectAll);
    }

    void selectAndUnselectAll()
    {
        TFormListFileEdit w(nullptr, m_strings);
        w.LoadGridData({{true, "/a"}, {true, "/b"}}, QString());
        w.actSelectAllExecute();
        QCOMPARE(w.selectedRowCount(), 2);
        QVERIFY(!w.actSelectAll->isEnabled());
        w.actUnselectAllExecute();
        QCOMPARE(w.selectedRowCount(), 0);
        QVERIFY(!w.actUnselectAll->isEnabled());
    }

    // After rows 1 and 3 go, "/c" moves to row 1 and is renumbered "2". With nothing left
    // selected, Remove turns off.
    void removeSelectedRows()
    {
        TFormListFileEdit w(nullptr, m_strings);
        w.LoadGridData({{true, "/a"}, {true, "/b"}, {true, "/c"}, {true, "/d"}}, QString());
        selectRows(w, {1, 3});
        w.actRemoveSelectedExecute();
        QCOMPARE(saved(w), QString("1:/a | 1:/c"));
        QCOMPARE(w.grid->item(1, TFormListFileEdit::colNo)->text(), QString("2"));
        QVERIFY(!w.actRemoveSelected->isEnabled());
    }

    // ChooseSaveFile and ChooseOpenFile stand in for the file dialogs. Both are expected to get
    // the data folder as their start folder.
    void saveAndLoadListFiles()
    {
        TFormListFileEdit w(nullptr, m_strings);
        w.setDataDir(m_dir.path());
        QString askedIn;
        const QString file = m_dir.filePath("mine.dirlist");
        w.ChooseSaveFile = [&](const QString &start) {
            askedIn = start;
            return file;
        };
        w.ChooseOpenFile = [&](const QString &start) {
            askedIn = start;
            return file;
        };
        // The file read back keeps the spaces around " /blank " but not the trailing separator of
        // "/off/".
        w.LoadGridData({{true, " /blank "}, {false, "/off/"}}, QString());
        w.actSaveListExecute();
        QCOMPARE(askedIn, m_dir.path());
        QVERIFY(QFile::exists(file));
        List back;
        ReadDirListFile(file, back, true);
        QCOMPARE(describe(back), QString("1: /blank  | 0:/off"));

        // Loading a file replaces the grid's rows with the file's rows.
        w.LoadGridData({{true, "/other"}}, QString());
        w.actLoadListExecute();
        QCOMPARE(saved(w), QString("1: /blank  | 0:/off"));

        // Cancelled dialogs change nothing.
        w.ChooseOpenFile = [](const QString &) { return QString(); };
        w.LoadGridData({{true, "/kept"}}, QString());
        w.actLoadListExecute();
        QCOMPARE(saved(w), QString("1:/kept"));
    }

    // setFolderStart gives two start folders. The first is used when it exists, otherwise the
    // second, so "missing" falls back to "/last".
    void addFolderStartsAtTheOutputFolder()
    {
        TFormListFileEdit w(nullptr, m_strings);
        QString startedAt;
        const QString chosen = m_dir.filePath("chosen");
        QDir().mkpath(chosen);
        w.ChooseFolder = [&](const QString &start) {
            startedAt = start;
            return chosen;
        };
        w.setFolderStart(m_dir.path(), "/last");
        w.LoadGridData({}, QString());
        w.actAddNewFolderExecute();
        QCOMPARE(startedAt, m_dir.path());
        QCOMPARE(saved(w), "1:" + chosen);
        w.setFolderStart(m_dir.filePath("missing"), "/last");
        w.actAddNewFolderExecute();
        QCOMPARE(startedAt, QString("/last"));
        // Choosing the same folder again is refused as a duplicate, so the grid keeps one row.
        QCOMPARE(w.grid->rowCount(), 1); // the same folder again
    }

    // Only the first dropped item counts, and only when it is an existing folder. "{dir}" is
    // replaced by the temporary folder's path.
    void dropsTakeTheFirstItemWhenItIsAFolder_data()
    {
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<QString>("rows");
        QTest::newRow("folder") << QStringList{"sub"} << "1:{dir}/sub";
        QTest::newRow("folder then file") << QStringList{"sub", "file.txt"} << "1:{dir}/sub";
        QTest::newRow("file then folder") << QStringList{"file.txt", "sub"} << "";
        QTest::newRow("missing") << QStringList{"gone"} << "";
    }
    void dropsTakeTheFirstItemWhenItIsAFolder()
    {
        QFETCH(QStringList, items);
        QFETCH(QString, rows);
        // The folder and the empty file are created again for each data row, which does no harm
        // when they already exist.
        QDir().mkpath(m_dir.filePath("sub"));
        QFile f(m_dir.filePath("file.txt"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        DropTarget w(nullptr, m_strings);
        w.LoadGridData({}, QString());
        QMimeData mime;
        QList<QUrl> urls;
        for (const QString &i : items)
            urls << QUrl::fromLocalFile(m_dir.filePath(i));
        mime.setUrls(urls);
        // The event goes straight to dropEvent through DropTarget, with no drag-enter step before
        // it.
        QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        w.dropEvent(&drop);
        QCOMPARE(saved(w), rows.replace("{dir}", m_dir.path()));
    }

    // The editor starts in the built-in English texts.
    void textsFromTheTable()
    {
        TAppStrings strings;
        TFormListFileEdit w(nullptr, strings);
        QCOMPARE(w.windowTitle(), QString("Directories"));
        QCOMPARE(w.grid->horizontalHeaderItem(TFormListFileEdit::colValue)->text(), QString("Directory"));
        strings.DirectoryList.colDirectory = "Ordner";
        strings.DirectoryList.actAddNewRow = "Neue Zeile";
        // SetLang re-reads the same strings object, so changes made to it after construction show
        // up.
        w.SetLang();
        QCOMPARE(w.grid->horizontalHeaderItem(TFormListFileEdit::colValue)->text(), QString("Ordner"));
        QCOMPARE(w.actAddNewRow->text(), QString("Neue Zeile"));
    }
};

QTEST_MAIN(TestListEdit)
#include "tst_windows_listedit.moc"
