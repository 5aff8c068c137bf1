/*
 * Carries out the file list's commands against a list model and an optional view. These cover
 * adding files, folders and .lst lists through a TFileAdder that reports by signals, checking
 * rows, removing with one level of undo, renumbering, saving lists, and opening a row's file or
 * folder on the desktop. The constructor wires the adder's signals, the view's selection and the
 * model's change signals to InitControls, which recomputes enabling and texts from the grid
 * counts. Mutating commands end in changed(), which recalculates the footer, refreshes controls
 * and emits listChanged. Dialogs and file-manager calls go through the TFileListUi function table,
 * and every add path calls refreshSettings first.
 */
#include "gui/filelist/FileListCommands.h"

#include "gui/controls/OneShotTimer.h"

#include "core/base/Procs.h"
#include "gui/appearance/FileIcons.h"
#include "core/filelist/FileListModel.h"
#include "core/filelist/FileListRows.h"
#include "core/filelist/ListFiles.h"
#include "core/filelist/SelectionTracker.h"
#include "core/i18n/AppStrings.h"
#include "core/media/CodecTables.h"
#include "core/platform/FileManager.h"
#include "core/platform/Platform.h"
#include "gui/controls/DesktopOpen.h"
#include "gui/filelist/FileGrid.h"

#include <QAbstractItemView>
#include <QAction>
#include <QCoreApplication>
#include <QPointer>
#include <QApplication>
#include <QCollator>
#include <QDesktopServices>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QMimeData>
#include <QMimeDatabase>
#include <QRegularExpression>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <numeric>

namespace {

QString permissionsText(QFileDevice::Permissions p)
{
    // Owner, group, then other, each as read, write, execute, in the nine-character Unix listing
    // order; a missing bit prints '-', so owner read/write with read for the rest gives rw-r--r--.
    const struct {
        QFileDevice::Permission flag;
        char c;
    } bits[] = {{QFileDevice::ReadOwner, 'r'}, {QFileDevice::WriteOwner, 'w'}, {QFileDevice::ExeOwner, 'x'},
                {QFileDevice::ReadGroup, 'r'}, {QFileDevice::WriteGroup, 'w'}, {QFileDevice::ExeGroup, 'x'},
                {QFileDevice::ReadOther, 'r'}, {QFileDevice::WriteOther, 'w'}, {QFileDevice::ExeOther, 'x'}};
    QString s;
    for (const auto &b : bits)
        s += p.testFlag(b.flag) ? QLatin1Char(b.c) : QLatin1Char('-');
    return s;
}

void showOwnPropertiesDialog(const QString &file, QWidget *parent)
{
    // The dialog is modeless and deletes itself when closed, so nothing holds the pointer after
    // show().
    auto *dlg = new QDialog(parent);
    dlg->setAttribute(Qt::WA_DeleteOnClose);
    dlg->setObjectName(QStringLiteral("FileProperties"));
    dlg->setWindowTitle(QFileInfo(file).fileName());
    auto *layout = new QVBoxLayout(dlg);
    auto *form = new QFormLayout;
    for (const auto &row : FilePropertyRows(file)) {
        // Values can be selected with the mouse so paths and sizes can be copied; each row label
        // gets a trailing colon.
        auto *value = new QLabel(row.second, dlg);
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        form->addRow(row.first + QLatin1Char(':'), value);
    }
    layout->addLayout(form);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, dlg);
    // The Close button of a button box reports as rejected, hence the connection to rejected.
    QObject::connect(buttons, &QDialogButtonBox::rejected, dlg, &QDialog::close);
    layout->addWidget(buttons);
    dlg->show();
}

bool isListFile(const QString &path)
{
    // Only the extension decides, in any letter case; dropPaths also checks that the path is a
    // file.
    return path.endsWith(QLatin1String(".lst"), Qt::CaseInsensitive);
}

} // namespace

QString DialogFilter(const QString &text, const QString &patterns)
{
    QString name = text;
    // Drops one trailing parenthesised group without nested parentheses, and the spaces around it,
    // so a translated name that already carries patterns is not doubled: "Audio files (*.wav)"
    // with "*.mp3 *.flac" gives "Audio files (*.mp3 *.flac)".
    static const QRegularExpression ownPattern(QStringLiteral("\\s*\\([^()]*\\)\\s*$"));
    name.remove(ownPattern);
    return name.trimmed() + QStringLiteral(" (") + patterns + QLatin1Char(')');
}

QList<QPair<QString, QString>> FilePropertyRows(const QString &fileName)
{
    // Returns label/value pairs in display order; labels are fixed English, while times follow the
    // default QLocale. An invalid time, such as a birth time the file system does not keep, comes
    // out as an empty string.
    const QFileInfo fi(fileName);
    const QLocale loc;
    const auto when = [&loc](const QDateTime &t) {
        return t.isValid() ? loc.toString(t.toLocalTime(), QLocale::LongFormat) : QString();
    };
    QList<QPair<QString, QString>> rows;
    rows << qMakePair(QStringLiteral("Name"), fi.fileName());
    rows << qMakePair(QStringLiteral("Folder"), QDir::toNativeSeparators(fi.absolutePath()));
    // The size appears twice: FileSizeToStr's short form, then the exact byte count with digit
    // grouping in parentheses.
    rows << qMakePair(QStringLiteral("Size"),
                      FileSizeToStr(fi.size(), QStringLiteral(" bytes")) + QStringLiteral(" (")
                          + IntToStrGrouped(fi.size()) + QStringLiteral(" bytes)"));
    rows << qMakePair(QStringLiteral("Type"), QMimeDatabase().mimeTypeForFile(fi).comment());
    rows << qMakePair(QStringLiteral("Created"), when(fi.birthTime()));
    rows << qMakePair(QStringLiteral("Modified"), when(fi.lastModified()));
    rows << qMakePair(QStringLiteral("Accessed"), when(fi.lastRead()));
    // Permission letters, two spaces, then owner:group.
    rows << qMakePair(QStringLiteral("Permissions"),
                      permissionsText(fi.permissions()) + QStringLiteral("  ") + fi.owner() + QLatin1Char(':')
                          + fi.group());
    return rows;
}

QString DialogCaption(const QString &commandText)
{
    // Strips menu markup from a command caption for a dialog title: a single & is removed, &&
    // becomes one &, and a trailing ellipsis is dropped; "&Add files..." becomes "Add files",
    // "Save && close" becomes "Save & close".
    QString out;
    out.reserve(commandText.size());
    for (qsizetype i = 0; i < commandText.size(); ++i) {
        const QChar c = commandText.at(i);
        if (c == QLatin1Char('&')) {
            // "&&" stands for the character itself, a single "&" marks the mnemonic.
            if (i + 1 < commandText.size() && commandText.at(i + 1) == QLatin1Char('&'))
                out += c, ++i;
            continue;
        }
        out += c;
    }
    // Trimming before and after the chop means "Add files ..." also ends with neither dots nor a
    // space.
    out = out.trimmed();
    // Both three dots and the single Unicode ellipsis character U+2026 are removed.
    if (out.endsWith(QLatin1String("...")))
        out.chop(3);
    else if (out.endsWith(QChar(0x2026)))
        out.chop(1);
    return out.trimmed();
}

TFileListUi TFileListUi::desktop(QWidget *parent, const TAppStrings *strings)
{
    TFileListUi ui;
    // The QPointer turns null if the parent widget is destroyed, so the stored calls then pass a
    // null parent rather than a dangling one.
    const QPointer<QWidget> owner(parent);
    // The string table outlives the commands that hold these calls.
    const auto openLocal = [owner, strings](const QString &path) {
        // With no string table, a default-built TAppStrings supplies the message text.
        OpenLocalOnDesktop(owner.data(), path,
                           strings ? strings->Own.msgCannotOpenOnDesktop : TAppStrings().Own.msgCannotOpenOnDesktop);
    };
    ui.chooseFiles = [](QWidget *parent, const QString &caption, const QString &dir, const QString &filter) {
        return QFileDialog::getOpenFileNames(parent, caption, dir, filter);
    };
    ui.chooseFolder = [](QWidget *parent, const QString &caption, const QString &dir) {
        return QFileDialog::getExistingDirectory(parent, caption, dir);
    };
    ui.chooseListToOpen = [](QWidget *parent, const QString &caption, const QString &dir, const QString &filter) {
        return QFileDialog::getOpenFileName(parent, caption, dir, filter);
    };
    ui.chooseListToSave = [](QWidget *parent, const QString &caption, const QString &dir, const QString &filter) {
        // A dialog object is used instead of the static helper so a default suffix can be set: a
        // name typed without extension gets .lst. Cancel, or no selection, returns an empty
        // string, which callers treat as cancelled.
        QFileDialog dlg(parent, caption, dir, filter);
        dlg.setAcceptMode(QFileDialog::AcceptSave);
        dlg.setDefaultSuffix(QStringLiteral("lst"));
        return dlg.exec() == QDialog::Accepted && !dlg.selectedFiles().isEmpty() ? dlg.selectedFiles().constFirst()
                                                                                  : QString();
    };
    ui.warn = [](QWidget *parent, const QString &caption, const QString &text) {
        QMessageBox box(QMessageBox::Warning, caption, text, QMessageBox::Ok, parent);
        box.setWindowFlag(Qt::WindowStaysOnTopHint);
        box.exec();
    };
    ui.openFolder = openLocal;
    ui.revealFile = [openLocal](const QString &file) {
        // AskFileManager gets a fallback that opens the file's containing folder on the desktop.
        AskFileManager(TFileManagerRequest::ShowItems, file, [openLocal, file] { openLocal(QFileInfo(file).absolutePath()); });
    };
    ui.showProperties = [](const QString &file) {
        // The fallback here is the program's own properties dialog, parented to whatever window is
        // active when it runs.
        AskFileManager(TFileManagerRequest::ShowItemProperties, file,
                       [file] { showOwnPropertiesDialog(file, QApplication::activeWindow()); });
    };
    ui.openFile = openLocal;
    return ui;
}

TFileListCommands::TFileListCommands(TFileListModel *model, QAbstractItemView *view, TAppStrings *strings,
                                     TAppParams *params, QWidget *dialogParent, QObject *parent)
    : QObject(parent), m_model(model), m_view(view), m_strings(strings), m_params(params),
      m_dialogParent(dialogParent), m_actions(dialogParent), m_adder(new TFileAdder(model, this)),
      m_tracker(new TSelectionTracker(model, &strings->Main, this)), m_ui(TFileListUi::desktop(dialogParent, strings))
{
    // The adder and tracker get their settings before any signal is connected.
    refreshSettings();
    if (m_view) {
        // Delete removes rows only while the list has the focus; elsewhere it edits text.
        QAction *del = m_actions.actRemoveSelected;
        // Taking the action off the dialog parent leaves the view as its only widget, so the
        // widget-with-children context limits Delete to the list.
        if (dialogParent)
            dialogParent->removeAction(del);
        del->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        m_view->addAction(del);
    }
    connect(m_adder, &TFileAdder::progress, this, [this] {
        // While adding, the footer is recalculated and the view follows the newest rows at the
        // bottom.
        m_model->CalcFooter();
        if (m_view)
            m_view->scrollToBottom();
    });
    connect(m_adder, &TFileAdder::finished, this, [this] {
        if (m_view)
            m_view->viewport()->update();
        changed();
        // The finished report becomes a short message plus details for whoever shows them, then
        // addingFinished follows.
        const TAddReport &report = m_adder->lastReport();
        Q_EMIT reportChanged(AddReportMessage(report, m_strings->Own), AddReportDetails(report, m_strings->Own));
        Q_EMIT addingFinished();
    });
    connect(m_adder, &TFileAdder::listFileError, this, [this](const QString &file, const QString &error) {
        if (m_ui.warn)
            m_ui.warn(m_dialogParent, QStringLiteral("Wavelore"), QDir::toNativeSeparators(file) + QStringLiteral("\n\n") + error);
    });
    if (m_view) {
        connect(m_view, &QAbstractItemView::clicked, this, &TFileListCommands::cellClicked);
        if (QItemSelectionModel *sm = m_view->selectionModel()) {
            connect(sm, &QItemSelectionModel::selectionChanged, this, &TFileListCommands::InitControls);
            connect(sm, &QItemSelectionModel::currentRowChanged, this,
                    [this](const QModelIndex &current) { m_tracker->ngSelectCell(current.row()); });
        }
    }
    // Check boxes clicked in the grid and rows added or removed elsewhere change the
    // enabling rules; one refresh per pass of the event loop is enough.
    m_refreshTimer = MakeOneShotTimer(this, 0);
    connect(m_refreshTimer, &QTimer::timeout, this, [this] {
        InitControls();
        Q_EMIT listChanged();
    });
    // later is the no-argument QTimer::start, so model signals with any arguments only restart the
    // zero-delay timer; several signals in one event-loop pass give one refresh.
    const auto later = qOverload<>(&QTimer::start);
    connect(m_model, &QAbstractItemModel::dataChanged, m_refreshTimer,
            [this](const QModelIndex &tl, const QModelIndex &br) {
                // Only changes whose column range includes colActive restart the timer; edits
                // confined to other columns do not.
                if (tl.column() <= colActive && br.column() >= colActive)
                    m_refreshTimer->start();
            });
    connect(m_model, &QAbstractItemModel::rowsInserted, m_refreshTimer, later);
    connect(m_model, &QAbstractItemModel::rowsRemoved, m_refreshTimer, later);
    connect(m_model, &QAbstractItemModel::modelReset, m_refreshTimer, later);
    // A cleared list moves no current row, so the selection's followers hear it here.
    connect(m_model, &QAbstractItemModel::rowsRemoved, this, &TFileListCommands::selectionGone, Qt::QueuedConnection);
    connect(m_model, &QAbstractItemModel::modelReset, this, &TFileListCommands::selectionGone, Qt::QueuedConnection);
    TSelectionHooks hooks;
    // The tracker asks this object for the selected row through a hook rather than reading the
    // view itself.
    hooks.selectedRow = [this] { return selectedRow(); };
    m_tracker->setHooks(hooks);
    // connectActions ends in InitControls, so enabling matches the model from the start.
    connectActions();
}

TFileListCommands::~TFileListCommands() = default;

void TFileListCommands::refreshSettings()
{
    // Rebuilt from the parameters each time, so options changed since the last add reach the next
    // one.
    TAddOptions options = AddOptionsFromParams(*m_params);
    options.CueTexts = CueTextsFrom(*m_strings);
    // The full analysis is the one a conversion makes: the batch then takes it as it is.
    options.ForConversion = options.FileAnalysis == faFull;
    // When an output-folder provider is set and returns a path, that folder joins SkipFolders as
    // an absolute path, so adding a folder that contains it leaves it out.
    if (const QString out = m_outputFolder ? m_outputFolder() : QString(); !out.isEmpty())
        options.SkipFolders << QFileInfo(out).absoluteFilePath();
    m_adder->setOptions(options);
    TRowTexts texts;
    texts.Ready = m_strings->Main.Ready;
    texts.ChannelsLabel = m_strings->FileInfo.lblChannels;
    texts.ChapterNoLength = m_strings->Own.msgChapterNoLength;
    m_adder->setTexts(texts);
    m_tracker->setTools(m_params->ffmpeg, m_params->MediaInfoDll);
}

void TFileListCommands::setFileIcons(TFileIcons *icons, int chapterIconIndex)
{
    // The lambda keeps the raw pointer, so the icon set must outlive the adder's use of it; a null
    // pointer clears the provider instead.
    m_icons = icons;
    m_adder->setChapterIconIndex(chapterIconIndex);
    if (icons)
        m_adder->setIconIndexProvider([icons](const QString &f) { return icons->GetFileIconIndex(f); });
    else
        m_adder->setIconIndexProvider({});
}

void TFileListCommands::connectActions()
{
    const TFileListActions *a = &m_actions;
    // Every slot takes no arguments, so the checked flag of triggered is dropped.
    const auto hook = [this](QAction *action, void (TFileListCommands::*f)()) {
        connect(action, &QAction::triggered, this, f);
    };
    hook(a->actAddFiles, &TFileListCommands::actAddFilesExecute);
    hook(a->actAddFolder, &TFileListCommands::actAddFolderExecute);
    hook(a->actCheckAll, &TFileListCommands::actCheckAllExecute);
    hook(a->actUncheckAll, &TFileListCommands::actUncheckAllExecute);
    hook(a->actInvertSelection, &TFileListCommands::actInvertSelectionExecute);
    hook(a->actCheckSelected, &TFileListCommands::actCheckSelectedExecute);
    hook(a->actUncheckSelected, &TFileListCommands::actUncheckSelectedExecute);
    hook(a->actRemoveChecked, &TFileListCommands::actRemoveCheckedExecute);
    hook(a->actClearFileList, &TFileListCommands::actClearFileListExecute);
    hook(a->actRenumberFiles, &TFileListCommands::actRenumFilesExecute);
    hook(a->actLoadFileList, &TFileListCommands::actLoadFileListExecute);
    hook(a->actSaveFileList, &TFileListCommands::actSaveFileListExecute);
    hook(a->actExploreDirectory, &TFileListCommands::actExploreDirectoryExecute);
    hook(a->actShowSelectedFileProperties, &TFileListCommands::actShowSelectedFilePropertiesExecute);
    hook(a->actRemoveSelected, &TFileListCommands::actRemoveSelectedExecute);
    hook(a->actUndoRemove, &TFileListCommands::actUndoRemoveExecute);
    // InitControls never touches these three, so they stay enabled.
    a->actAddFiles->setEnabled(true);
    a->actAddFolder->setEnabled(true);
    a->actLoadFileList->setEnabled(true);
    InitControls();
}

QList<int> TFileListCommands::selectedRows() const
{
    QList<int> rows;
    // Without a view or selection model, no rows count as selected.
    if (!m_view || !m_view->selectionModel())
        return rows;
    for (const QModelIndex &i : m_view->selectionModel()->selectedRows())
        rows << i.row();
    // Sorted ascending, because the selection model's order follows the selection, not the rows.
    std::sort(rows.begin(), rows.end());
    return rows;
}

int TFileListCommands::selectedRow() const
{
    if (!m_view || !m_view->selectionModel())
        return -1;
    const QItemSelectionModel *sm = m_view->selectionModel();
    // Prefers the current row when it is itself selected, otherwise the lowest selected row, else
    // -1; with rows 2 and 5 selected and the cursor on 5 it gives 5, with the cursor on unselected
    // row 7 it gives 2.
    const int current = sm->currentIndex().row();
    if (IsValidRowIndex(*m_model, current) && sm->isRowSelected(current, QModelIndex()))
        return current;
    const QList<int> rows = selectedRows();
    return rows.isEmpty() ? -1 : rows.constFirst();
}

TGridInfo TFileListCommands::gridInfo() const
{
    return GetGridInfo(*m_model, selectedRows());
}

void TFileListCommands::InitControls()
{
    const TGridInfo gi = gridInfo();
    const int n = gi.RowCount;
    const TFileListActions *a = &m_actions;
    a->actSaveFileList->setEnabled(n > 0);
    a->actClearFileList->setEnabled(n > 0);
    a->actInvertSelection->setEnabled(n > 0);
    a->actRenumberFiles->setEnabled(n > 0);
    // Check all is offered only while some row is unchecked: with 4 rows all checked, CheckedCount
    // equals n and the command is disabled.
    a->actCheckAll->setEnabled(n > 0 && gi.CheckedCount < n);
    a->actUncheckAll->setEnabled(n > 0 && gi.UncheckedCount < n);
    a->actCheckSelected->setEnabled(gi.SelectedUncheckedCount > 0);
    a->actUncheckSelected->setEnabled(gi.SelectedCheckedCount > 0);
    a->actRemoveChecked->setEnabled(gi.CheckedCount > 0);
    a->actRemoveSelected->setEnabled(gi.SelectedCount > 0);
    a->actUndoRemove->setEnabled(canUndoRemove());
    // Runs on every refresh, so captions and Status cells catch up with a language change the next
    // time controls are updated.
    applyOwnTexts();
    const int row = selectedRow();
    const bool valid = IsValidRowIndex(*m_model, row);
    a->actExploreDirectory->setEnabled(valid);
    a->actShowSelectedFileProperties->setEnabled(valid);
    // The folder stays with the command, so its caption keeps it when the texts change.
    a->actExploreDirectory->setProperty(TFileListActions::FolderProperty,
                                        valid ? QDir::toNativeSeparators(GetNgDirectory(*m_model, row)) : QString());
    const QString caption = TFileListActions::exploreCaption(a->actExploreDirectory, m_strings->Main);
    a->actExploreDirectory->setText(caption);
    a->actExploreDirectory->setToolTip(caption);
}

void TFileListCommands::changed()
{
    m_model->CalcFooter();
    InitControls();
    Q_EMIT listChanged();
}

void TFileListCommands::actCheckAllExecute()
{
    // Each check command edits the model, then changed() refreshes the footer, the enabling and
    // listeners.
    SetAllChecked(*m_model, true);
    changed();
}

void TFileListCommands::actUncheckAllExecute()
{
    SetAllChecked(*m_model, false);
    changed();
}

void TFileListCommands::actInvertSelectionExecute()
{
    InvertChecked(*m_model);
    changed();
}

void TFileListCommands::actCheckSelectedExecute()
{
    SetRowsChecked(*m_model, selectedRows(), true);
    changed();
}

void TFileListCommands::actUncheckSelectedExecute()
{
    SetRowsChecked(*m_model, selectedRows(), false);
    changed();
}

namespace {

TStatusWords statusWordsOf(const TMainModuleStrings &t)
{
    // TStatusWords is aggregate-initialized, so these eight words must stay in the order of its
    // members.
    return {t.Ready, t.Converting, t.Done, t.Skipped, t.Aborted, t.Error, t.OK_Renamed, t.OK_Overwritten};
}

bool sameWords(const TStatusWords &a, const TStatusWords &b)
{
    return a.Ready == b.Ready && a.Converting == b.Converting && a.Done == b.Done && a.Skipped == b.Skipped
           && a.Aborted == b.Aborted && a.Error == b.Error && a.OK_Renamed == b.OK_Renamed
           && a.OK_Overwritten == b.OK_Overwritten;
}

} // namespace

void TFileListCommands::applyOwnTexts()
{
    // After a language switch the Status cells are told in the new language too.
    const TStatusWords words = statusWordsOf(m_strings->Main);
    // Only when a word differs are the Status cells rewritten, mapping each old word to its new
    // one.
    if (!sameWords(words, m_statusWords)) {
        RetranslateStatusCells(*m_model, m_statusWords, words);
        m_statusWords = words;
    }
    // The texts of the program's own commands follow the language like the others.
    const TOwnModuleStrings &own = m_strings->Own;
    // The two-table SetLang runs only when either own caption differs from the table, and then
    // recaptions all sixteen commands.
    if (m_actions.actUndoRemove->text() != own.actUndoRemove || m_actions.actRemoveSelected->text() != own.actRemoveSelected)
        m_actions.SetLang(m_strings->Main, own);
    // Only a TFileGridView shows the empty-list hint; other views are left as they are.
    if (auto *grid = qobject_cast<TFileGridView *>(m_view))
        grid->setPlaceholderText(own.stEmptyListHint);
}

void TFileListCommands::remember(TRemovedRows removed)
{
    // An empty removal keeps the previous one, so a remove that took nothing does not lose the
    // undo; a non-empty removal replaces the only one kept.
    if (!removed.isEmpty())
        m_lastRemoved = std::move(removed);
}

void TFileListCommands::selectionGone()
{
    // The tracker gets the current row if it still exists, else -1.
    const int current = m_view && m_view->selectionModel() ? m_view->selectionModel()->currentIndex().row() : -1;
    m_tracker->ngSelectCell(IsValidRowIndex(*m_model, current) ? current : -1);
}

void TFileListCommands::actRemoveCheckedExecute()
{
    TRemovedRows removed;
    RemoveCheckedRows(*m_model, &removed);
    remember(std::move(removed));
    changed();
}

void TFileListCommands::actClearFileListExecute()
{
    // Row numbers 0 to n-1, so clearing goes through TakeRows and can be undone like any removal.
    QList<int> all(m_model->rowCount());
    std::iota(all.begin(), all.end(), 0);
    remember(TakeRows(*m_model, all, false));
    changed();
}

void TFileListCommands::actRemoveSelectedExecute()
{
    remember(TakeRows(*m_model, selectedRows(), true));
    changed();
}

void TFileListCommands::actUndoRemoveExecute()
{
    // With nothing saved, undo does nothing; after a restore the saved rows are dropped, so each
    // removal can be undone once.
    if (m_lastRemoved.isEmpty())
        return;
    RestoreRows(*m_model, m_lastRemoved);
    m_lastRemoved = TRemovedRows();
    changed();
}

void TFileListCommands::actRenumFilesExecute()
{
    RenumNg(*m_model);
    changed();
}

void TFileListCommands::startRun()
{
    // Each add starts from settings freshly read from the parameters.
    refreshSettings();
}

void TFileListCommands::actAddFilesExecute()
{
    if (!m_ui.chooseFiles)
        return;
    // The filter's name comes from the translated table, its patterns from the supported
    // extensions.
    const QString filter = DialogFilter(m_strings->Main.dlgOpen_Filter1, SupportedFileExtPatterns());
    const QStringList files =
        m_ui.chooseFiles(m_dialogParent, DialogCaption(m_strings->Main.actAddFiles), initialFolder(), filter);
    if (files.isEmpty())
        return;
    // The folder of the first chosen file becomes the next starting folder.
    UpdateInitialFolders(QFileInfo(files.constFirst()).absolutePath());
    addFiles(files);
}

void TFileListCommands::addFiles(const QStringList &files)
{
    startRun();
    m_adder->addFiles(files);
}

void TFileListCommands::actAddFolderExecute()
{
    if (!m_ui.chooseFolder)
        return;
    const QString folder = m_ui.chooseFolder(m_dialogParent, DialogCaption(m_strings->Main.actAddFolder), initialFolder());
    if (folder.isEmpty())
        return;
    addFolder(folder);
}

void TFileListCommands::addFolder(const QString &folder)
{
    startRun();
    UpdateInitialFolders(folder);
    // UpdateInitialFolders ignores an empty path too, and an empty folder is never handed to the
    // adder.
    if (!folder.isEmpty())
        m_adder->addFolder(folder);
}

QString TFileListCommands::chooseListFile(const TFileListUi::TListFileChooser &choose, const QString &command,
                                          const QString &filterName) const
{
    if (!choose)
        return {};
    // Both list dialogs share this path, and the pattern names .lst in both letter cases for
    // systems whose names are case-sensitive.
    return choose(m_dialogParent, DialogCaption(command), initialFolder(),
                  DialogFilter(filterName, QStringLiteral("*.lst *.LST")));
}

void TFileListCommands::actLoadFileListExecute()
{
    const QString lst =
        chooseListFile(m_ui.chooseListToOpen, m_strings->Main.actLoadFileList, m_strings->Main.dlgOpenFileList_Filter);
    if (lst.isEmpty())
        return;
    UpdateInitialFolders(QFileInfo(lst).absolutePath());
    LoadFileList(lst);
}

void TFileListCommands::LoadFileList(const QString &lstFile)
{
    startRun();
    m_adder->addListFile(lstFile);
}

void TFileListCommands::actSaveFileListExecute()
{
    const QString lst =
        chooseListFile(m_ui.chooseListToSave, m_strings->Main.actSaveFileList, m_strings->Main.dlgSaveFileList_Filter);
    if (lst.isEmpty())
        return;
    // Saving swallows its errors, as every save of the program's own files does.
    SaveFileList(lst);
}

bool TFileListCommands::SaveFileList(const QString &lstFile, QString *error)
{
    // Writes the model's paths; the result and optional error serve callers that want them.
    return WriteListFile(lstFile, FileListPaths(*m_model), error);
}

void TFileListCommands::actExploreDirectoryExecute()
{
    const int row = selectedRow();
    // Nothing happens without a valid row.
    if (!IsValidRowIndex(*m_model, row))
        return;
    const QString d = GetNgDirectory(*m_model, row);
    const QString f = GetNgFullFileName(*m_model, row);
    // When the folder exists, an existing file is revealed and a missing one falls back to opening
    // the folder; a missing folder gives a warning.
    if (QFileInfo(d).isDir()) {
        if (QFileInfo::exists(f)) {
            if (m_ui.revealFile)
                m_ui.revealFile(f);
        } else if (m_ui.openFolder) {
            m_ui.openFolder(d);
        }
    } else if (m_ui.warn) {
        m_ui.warn(m_dialogParent, QStringLiteral("Warning"),
                  QStringLiteral("Directory \"") + QDir::toNativeSeparators(d) + QStringLiteral("\" does not exists!"));
    }
}

void TFileListCommands::actShowSelectedFilePropertiesExecute()
{
    const int row = selectedRow();
    const QString f = GetNgFullFileName(*m_model, row);
    // Properties open only for a non-empty name of a file that exists.
    if (!f.isEmpty() && QFileInfo::exists(f) && m_ui.showProperties)
        m_ui.showProperties(f);
}

void TFileListCommands::dropPaths(const QStringList &paths)
{
    startRun();
    QStringList sorted = paths;
    // Sorted case-insensitively with the locale's collation; stable_sort keeps paths the collator
    // calls equal in their dropped order.
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(sorted.begin(), sorted.end(),
                     [&collator](const QString &a, const QString &b) { return collator.compare(a, b) < 0; });
    // Plain files in a row go to the adder as one run: a hand-over of thousands of names
    // would otherwise end (and repaint) one run per name.
    QStringList files;
    // Flushes the pending run of plain files and takes its last file's folder as the next starting
    // folder.
    const auto addPending = [&] {
        if (files.isEmpty())
            return;
        m_adder->addFiles(files);
        UpdateInitialFolders(QFileInfo(files.constLast()).absolutePath());
        files.clear();
    };
    for (const QString &p : std::as_const(sorted)) {
        const QFileInfo fi(p);
        // A .lst that is a file is read as a list, a folder is scanned only when dropped folders
        // are allowed, and anything else, including a path that does not exist, joins the plain
        // files; pending files go first so the adder keeps the sorted order.
        if (isListFile(p) && fi.isFile()) {
            addPending();
            m_adder->addListFile(p);
        } else if (fi.isDir()) {
            addPending();
            if (m_params->DragAcceptDirectories) {
                UpdateInitialFolders(p);
                m_adder->addFolder(p);
            }
        } else {
            files << p;
        }
    }
    addPending();
    // Renumbering is handed to the adder as a step after the adds, so it comes after all dropped
    // items.
    m_adder->addStep([this] { RenumNg(*m_model); });
}

QString TFileListCommands::initialFolder() const
{
    // With no LastDir, the platform's start folder is used.
    return m_params->LastDir.isEmpty() ? Platform::startFolder() : m_params->LastDir;
}

void TFileListCommands::UpdateInitialFolders(const QString &dir)
{
    // The settings file keeps it as LastDir.
    if (dir.isEmpty() || m_params->LastDir == dir)
        return;
    m_params->LastDir = dir;
    Q_EMIT initialFolderChanged(dir);
}

void TFileListCommands::cellClicked(const QModelIndex &index)
{
    // Only a click on the icon column of an existing row opens that row's file, only while the
    // option is on, and only when the path is still a file.
    if (!index.isValid() || index.column() != colIcon || !IsValidRowIndex(*m_model, index.row()))
        return;
    if (!m_params->OpenFileAfterIconClick)
        return;
    const QString f = GetNgFullFileName(*m_model, index.row());
    if (QFileInfo(f).isFile() && m_ui.openFile)
        m_ui.openFile(f);
}

void TFileListCommands::installDropTarget(QWidget *w)
{
    // Drags and drops on w are then handled by eventFilter.
    w->setAcceptDrops(true);
    w->installEventFilter(this);
}

bool TFileListCommands::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove) {
        // QDragEnterEvent derives from QDragMoveEvent, so one cast serves both event types.
        auto *e = static_cast<QDragMoveEvent *>(event);
        // Any drag carrying URLs is accepted here; non-local URLs are filtered out only on drop.
        if (e->mimeData()->hasUrls()) {
            e->acceptProposedAction();
            return true;
        }
    } else if (event->type() == QEvent::Drop) {
        auto *e = static_cast<QDropEvent *>(event);
        QStringList paths;
        for (const QUrl &u : e->mimeData()->urls())
            if (u.isLocalFile())
                paths << u.toLocalFile();
        // A drop with no local file goes on to the default handling.
        if (!paths.isEmpty()) {
            e->acceptProposedAction();
            dropPaths(paths);
            return true;
        }
    }
    // All other events pass through unchanged.
    return QObject::eventFilter(watched, event);
}
