#include "gui/appearance/FileIcons.h"
#include "gui/filelist/FileListCommands.h"
#include "core/filelist/FileListModel.h"
#include "core/filelist/FileListRows.h"
#include "core/filelist/ListFiles.h"
#include "core/i18n/AppStrings.h"
#include "TestMedia.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QMimeData>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// A list on a real view with fake dialogs and desktop calls.
struct Fixture {
    QWidget window;
    TFileListModel model;
    QTableView *view = new QTableView(&window);
    TAppStrings strings;
    TAppParams params;
    const TFileListActions *actions = nullptr;
    TFileListCommands *cmd = nullptr;
    QStringList calls;
    QString listToSave, listToOpen, folderToChoose;
    QStringList filesToChoose;

    Fixture()
    {
        view->setModel(&model);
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
        ui.chooseFiles = [this](QWidget *, const QString &, const QString &filter) {
            calls << QStringLiteral("files ") + filter.left(filter.indexOf(QLatin1Char('(')) + 7);
            return filesToChoose;
        };
        ui.chooseFolder = [this](QWidget *, const QString &) { return folderToChoose; };
        ui.chooseListToOpen = [this](QWidget *, const QString &, const QString &) { return listToOpen; };
        ui.chooseListToSave = [this](QWidget *, const QString &, const QString &filter) {
            calls << QStringLiteral("save ") + filter;
            return listToSave;
        };
        ui.warn = [this](QWidget *, const QString &c, const QString &t) { calls << c + QStringLiteral(": ") + t; };
        ui.revealFile = [this](const QString &f) { calls << QStringLiteral("reveal ") + f; };
        ui.openFolder = [this](const QString &f) { calls << QStringLiteral("open folder ") + f; };
        ui.showProperties = [this](const QString &f) { calls << QStringLiteral("properties ") + f; };
        ui.openFile = [this](const QString &f) { calls << QStringLiteral("open ") + f; };
        cmd->setUi(ui);
    }

    void plainRows(int n)
    {
        for (int i = 0; i < n; ++i) {
            TAnalysedFile f;
            f.FileName = QStringLiteral("/m/%1.mp3").arg(i + 1);
            AppendFileRows(model, f, false, -1, -1, TRowTexts());
        }
        cmd->InitControls();
    }
    void select(const QList<int> &rows)
    {
        view->selectionModel()->clear();
        for (int r : rows)
            view->selectionModel()->select(model.index(r, 0),
                                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
        if (!rows.isEmpty())
            view->selectionModel()->setCurrentIndex(model.index(rows.first(), 0), QItemSelectionModel::NoUpdate);
    }
    bool wait() { return cmd->adder()->waitUntilIdle(60000); }
};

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
        QVERIFY(!f.actions->actCheckSelected->isEnabled());
        QVERIFY(f.actions->actUncheckSelected->isEnabled());
        QVERIFY(f.actions->actExploreDirectory->isEnabled());
        QCOMPARE(f.actions->actExploreDirectory->text(), QStringLiteral("Open directory \"/m\""));
        f.actions->actUncheckSelected->trigger();
        QCOMPARE(f.model.checkedCount(), 0);
        QVERIFY(f.actions->actCheckSelected->isEnabled());
        f.select({0, 2});
        f.actions->actCheckSelected->trigger();
        QCOMPARE(f.model.checkedCount(), 2);
        QVERIFY(!f.model.isChecked(1));
        f.actions->actInvertSelection->trigger();
        QCOMPARE(f.model.checkedCount(), 1);
        QVERIFY(f.model.isChecked(1));
        f.actions->actCheckAll->trigger();
        QVERIFY(!f.actions->actCheckAll->isEnabled());
        QCOMPARE(f.model.footerText(colActive), QStringLiteral("3"));
        f.actions->actClearFileList->trigger();
        QCOMPARE(f.model.rowCount(), 0);
        QVERIFY(!f.actions->actClearFileList->isEnabled());
        QVERIFY(!f.actions->actExploreDirectory->isEnabled());
    }

    void removeCheckedRenumbers()
    {
        Fixture f;
        f.plainRows(5);
        f.model.setChecked(1, true);
        f.model.setChecked(3, true);
        QTRY_VERIFY(f.actions->actRemoveChecked->isEnabled()); // follows the check boxes
        f.actions->actRemoveChecked->trigger();
        QCOMPARE(names(f.model), (QStringList{"/m/1.mp3", "/m/3.mp3", "/m/5.mp3"}));
        for (int r = 0; r < 3; ++r)
            QCOMPARE(f.model.value(r, colNo).toLongLong(), r + 1);
        f.model.setValue(0, colNo, qint64(9));
        f.actions->actRenumberFiles->trigger();
        QCOMPARE(f.model.value(0, colNo).toLongLong(), 1);
    }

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
        QCOMPARE(f.cmd->initialFolder(), QFileInfo(tm.path(QStringLiteral("mp3"))).absolutePath());
        QCOMPARE(f.model.rowCount(), 5);
        const QStringList saved = names(f.model);
        QCOMPARE(saved.count(tm.path(QStringLiteral("mp4chapters"))), 4);

        f.listToSave = dir.filePath(QStringLiteral("my list.lst"));
        f.actions->actSaveFileList->trigger();
        QCOMPARE(f.calls.last(), QStringLiteral("save List files (*.lst *.LST)"));
        QStringList lines;
        QVERIFY(ReadListFile(f.listToSave, lines));
        QCOMPARE(lines, saved);

        Fixture g;
        g.listToOpen = f.listToSave;
        g.actions->actLoadFileList->trigger();
        QVERIFY(g.wait());
        QCOMPARE(names(g.model), saved);
        QCOMPARE(g.model.isChecked(0), false);
        QCOMPARE(g.model.isChecked(4), true);
        QCOMPARE(g.cmd->initialFolder(), dir.path());
    }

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
            f.cmd->installDropTarget(&f.window);
            QMimeData mime;
            mime.setUrls({QUrl::fromLocalFile(single), QUrl::fromLocalFile(folder), QUrl::fromLocalFile(lst)});
            // As a file manager delivers it: the window is entered, then dropped on.
            QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(&f.window, &enter);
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
            for (int r = 0; r < f.model.rowCount(); ++r)
                QCOMPARE(f.model.value(r, colNo).toLongLong(), r + 1);
        }
    }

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

    void iconClick()
    {
        TestMedia &tm = TestMedia::instance();
        for (const bool open : {false, true}) {
            Fixture f;
            f.params.OpenFileAfterIconClick = open;
            TAnalysedFile a;
            a.FileName = tm.path(QStringLiteral("mp3"));
            AppendFileRows(f.model, a, true, -1, -1, TRowTexts());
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

    void fileIcons()
    {
        QTemporaryDir dir;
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
        QCOMPARE(icons.GetFileIconIndex(touch(QStringLiteral("b.MP4"))), a);
        QVERIFY(icons.GetFileIconIndex(touch(QStringLiteral("x.exe"))) >= 0);
        QVERIFY(icons.GetFileIconIndex(touch(QStringLiteral("y.exe"))) >= 0);
        QCOMPARE(icons.GetFileIconIndex(dir.filePath(QStringLiteral("missing.ogg"))), -1);
        QCOMPARE(icons.GetFileIconIndex(touch(QStringLiteral("there.ogg"))), -1);
        QCOMPARE(asked, (QStringList{"a.mp4", "x.exe", "y.exe"}));
        QCOMPARE(icons.imageCount(), 3);
        const int chapter = icons.AddIcon(QStringLiteral(" chapter "), TFileIcons::ChapterIcon());
        QVERIFY(!TFileIcons::ChapterIcon().isNull());
        QCOMPARE(icons.AddIcon(QStringLiteral(".CHAPTER"), TFileIcons::ChapterIcon()), chapter);
        QCOMPARE(icons.imageCount(), 4);
        QCOMPARE(icons.AddIcon(QStringLiteral(".NONE"), QIcon()), -1);

        TFileIcons capped(2);
        capped.setLookup([](const QString &) { return TFileIcons::ChapterIcon(); });
        QVERIFY(capped.GetFileIconIndex(touch(QStringLiteral("a.mp4"))) >= 0);
        QVERIFY(capped.GetFileIconIndex(touch(QStringLiteral("a.mp3"))) >= 0);
        QCOMPARE(capped.GetFileIconIndex(touch(QStringLiteral("a.mp4"))), -1); // full, even for a known key
        // The desktop's icon for a real file is never empty.
        QVERIFY(!TFileIcons::DesktopFileIcon(touch(QStringLiteral("z.flac"))).isNull());
    }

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
    static QString IntToStrGroupedForTest(qint64 n)
    {
        QString s = QString::number(n);
        for (int i = int(s.size()) - 3; i > 0; i -= 3)
            s.insert(i, QLatin1Char(' '));
        return s;
    }
};

QTEST_MAIN(TestFileListCommands)
#include "tst_filelist_commands.moc"
