/*
 * Edits a list of folders, each with an on/off check, in a three-column table of number, check and
 * value. Rows come from the toolbar or context-menu actions, a folder chooser, a dropped folder or
 * a loaded list file. Moving rows, by header drag or Alt+Up/Down, moves header sections and not
 * model rows, so rowsInGridOrder turns screen order into model rows for numbering and saving.
 * LoadGridData fills the table from records and SaveGridData reads them back; the three chooser
 * callbacks default to Qt file dialogs and can be replaced. InitControls resets which actions are
 * enabled after selection changes, item edits and mouse or key releases.
 */
#include "gui/windows/FormListFileEdit.h"

#include "core/filelist/DirListFile.h"
#include "core/i18n/AppStrings.h"
#include "core/platform/FileIdentity.h"
#include "core/platform/Platform.h"

#include <QAbstractItemDelegate>
#include <QAction>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QTableWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// The file-dialog filter: the translated description followed by the .dirlist pattern in brackets.
QString dirListFilter(const TAppStrings &s)
{
    return s.Own.dlgDirList_Filter + QStringLiteral(" (*.dirlist)");
}

} // namespace

// Builds actions, toolbar, table and buttons first; SetLang and InitControls run last because they
// touch every one of these widgets.
TFormListFileEdit::TFormListFileEdit(QWidget *owner, const TAppStrings &strings)
    : TSecondaryForm(owner, strings, QSize(620, 440), QSize(420, 300))
{
    setObjectName(QStringLiteral("FormListFileEdit"));
    setModal(true);
    // Drops are taken on the whole form; dragEnterEvent and dropEvent decide what counts.
    setAcceptDrops(true);

    // Each action is owned by the form and gets an object name and a theme icon; an empty icon
    // name, as for actUnselectAll, gives no icon.
    const auto make = [this](const char *name, const QString &icon) {
        auto *a = new QAction(this);
        a->setObjectName(QString::fromLatin1(name));
        a->setIcon(QIcon::fromTheme(icon));
        return a;
    };
    actAddNewRow = make("actAddNewRow", QStringLiteral("list-add"));
    actAddNewFolder = make("actAddNewFolder", QStringLiteral("folder-new"));
    actRemoveSelected = make("actRemoveSelected", QStringLiteral("list-remove"));
    actLoadList = make("actLoadList", QStringLiteral("document-open"));
    actSaveList = make("actSaveList", QStringLiteral("document-save-as"));
    actSelectAll = make("actSelectAll", QStringLiteral("edit-select-all"));
    actUnselectAll = make("actUnselectAll", QString());
    actMoveUp = make("actMoveUp", QStringLiteral("go-up"));
    actMoveDown = make("actMoveDown", QStringLiteral("go-down"));
    actMoveUp->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Up));
    actMoveDown->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Down));
    // Window-wide context plus adding both actions to the form lets Alt+Up/Down work wherever
    // focus is in the window, the cell editor included.
    for (QAction *a : {actMoveUp, actMoveDown})
        a->setShortcutContext(Qt::WindowShortcut);
    addActions({actMoveUp, actMoveDown});
    connect(actAddNewRow, &QAction::triggered, this, &TFormListFileEdit::actAddNewRowExecute);
    connect(actAddNewFolder, &QAction::triggered, this, &TFormListFileEdit::actAddNewFolderExecute);
    connect(actRemoveSelected, &QAction::triggered, this, &TFormListFileEdit::actRemoveSelectedExecute);
    connect(actLoadList, &QAction::triggered, this, &TFormListFileEdit::actLoadListExecute);
    connect(actSaveList, &QAction::triggered, this, &TFormListFileEdit::actSaveListExecute);
    connect(actSelectAll, &QAction::triggered, this, &TFormListFileEdit::actSelectAllExecute);
    connect(actUnselectAll, &QAction::triggered, this, &TFormListFileEdit::actUnselectAllExecute);
    connect(actMoveUp, &QAction::triggered, this, [this] { moveSelectedRows(-1); });
    connect(actMoveDown, &QAction::triggered, this, [this] { moveSelectedRows(1); });

    toolBar = new QToolBar(this);
    toolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    toolBar->addActions({actAddNewRow, actAddNewFolder, actRemoveSelected});
    toolBar->addSeparator();
    toolBar->addActions({actLoadList, actSaveList});
    toolBar->addSeparator();
    toolBar->addActions({actSelectAll, actUnselectAll});
    toolBar->addSeparator();
    toolBar->addActions({actMoveUp, actMoveDown});

    grid = new QTableWidget(0, ColumnCount, this);
    grid->setObjectName(QStringLiteral("ngList"));
    grid->setSelectionMode(QAbstractItemView::ExtendedSelection);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Editing opens only on a click into an already selected cell or on the edit key, so a first
    // click just selects the row.
    grid->setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
    grid->horizontalHeader()->setSectionsMovable(false);
    grid->horizontalHeader()->setSectionResizeMode(colNo, QHeaderView::Fixed);
    grid->horizontalHeader()->setSectionResizeMode(colActive, QHeaderView::ResizeToContents);
    grid->horizontalHeader()->setSectionResizeMode(colValue, QHeaderView::Stretch);
    grid->setColumnWidth(colNo, 44);
    // The right-click menu is made from the actions added to the table on the next line.
    grid->setContextMenuPolicy(Qt::ActionsContextMenu);
    grid->addActions({actAddNewRow, actAddNewFolder, actRemoveSelected, actLoadList, actSaveList, actSelectAll,
                      actUnselectAll, actMoveUp, actMoveDown});
    // Rows move by dragging their header, which shows a grip; "grid order" is the order
    // on screen.
    grid->verticalHeader()->setSectionsMovable(true);
    grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid->verticalHeader()->setDefaultAlignment(Qt::AlignCenter);
    grid->verticalHeader()->viewport()->setCursor(Qt::OpenHandCursor);
    // Every section move, whether dragged or made by moveSelectedRows, renumbers the rows so the
    // numbers follow screen order.
    connect(grid->verticalHeader(), &QHeaderView::sectionMoved, this, &TFormListFileEdit::renumber);
    // Both the table and its viewport are filtered so that mouse and key releases on either
    // refresh the actions in eventFilter.
    grid->viewport()->installEventFilter(this);
    grid->installEventFilter(this);
    connect(grid, &QTableWidget::itemSelectionChanged, this, &TFormListFileEdit::InitControls);
    connect(grid, &QTableWidget::itemChanged, this, &TFormListFileEdit::InitControls);

    lblDragInfo = new QLabel(this);
    btnOk = new QPushButton(this);
    btnCancel = new QPushButton(this);
    btnOk->setDefault(true);
    // The open editor is committed before accept, so a value still being typed is in the rows when
    // the caller reads them with SaveGridData.
    connect(btnOk, &QPushButton::clicked, this, [this] {
        finishEditing();
        accept();
    });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(lblDragInfo, 1);
    bottom->addWidget(btnOk);
    bottom->addWidget(btnCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(toolBar);
    layout->addWidget(grid, 1);
    layout->addLayout(bottom);

    // Each chooser returns an empty string on cancel, which every caller treats as doing nothing.
    ChooseFolder = [this](const QString &start) {
        return QFileDialog::getExistingDirectory(this, this->strings().DirectoryList.actAddNewFolder, start,
                                                 QFileDialog::ShowDirsOnly);
    };
    ChooseOpenFile = [this](const QString &start) {
        return QFileDialog::getOpenFileName(this, this->strings().DirectoryList.actLoadList, start,
                                            dirListFilter(this->strings()));
    };
    ChooseSaveFile = [this](const QString &start) {
        QFileDialog dlg(this, this->strings().DirectoryList.actSaveList, start, dirListFilter(this->strings()));
        dlg.setAcceptMode(QFileDialog::AcceptSave);
        dlg.setDefaultSuffix(QStringLiteral("dirlist"));
        // Only an accepted dialog gives a name, its first selected file; the default suffix adds
        // .dirlist when the typed name has none.
        return dlg.exec() == QDialog::Accepted && !dlg.selectedFiles().isEmpty() ? dlg.selectedFiles().first()
                                                                                 : QString();
    };

    SetLang();
    InitControls();
}

// Puts the current language's texts on the title, actions, headers and buttons; the two move
// actions also get tooltips of the form "text (shortcut)", with the shortcut in the platform's own
// notation.
void TFormListFileEdit::SetLang()
{
    const TDirectoryListModuleStrings &t = strings().DirectoryList;
    setWindowTitle(t.Caption);
    actAddNewRow->setText(t.actAddNewRow);
    actAddNewFolder->setText(t.actAddNewFolder);
    actRemoveSelected->setText(t.actRemoveSelected);
    actLoadList->setText(t.actLoadList);
    actSaveList->setText(t.actSaveList);
    actSelectAll->setText(t.actSelectAll);
    actUnselectAll->setText(t.actUnselectAll);
    actMoveUp->setText(strings().Own.actMoveUp);
    actMoveDown->setText(strings().Own.actMoveDown);
    for (QAction *a : {actMoveUp, actMoveDown})
        a->setToolTip(a->text() + QStringLiteral(" (") + a->shortcut().toString(QKeySequence::NativeText)
                      + QLatin1Char(')'));
    grid->verticalHeader()->setToolTip(strings().Own.stDragToMove);
    grid->setHorizontalHeaderLabels({t.colNo, t.colActive, t.colDirectory});
    lblDragInfo->setText(t.lblDragInfo);
    btnOk->setText(t.actOk);
    btnCancel->setText(t.actCancel);
}

// Start folders for actAddNewFolder: the output folder first, the last folder when that is empty
// or not a directory.
void TFormListFileEdit::setFolderStart(const QString &outputFolder, const QString &lastFolder)
{
    m_outputFolder = outputFolder;
    m_lastFolder = lastFolder;
}

// Adds a row at the model's end with a read-only number, a checkable active cell and an editable
// value, and returns its model row. Signals are blocked so the new items do not fire itemChanged
// and InitControls for each cell.
int TFormListFileEdit::appendRow(bool active, const QString &value)
{
    const QSignalBlocker block(grid);
    const int row = grid->rowCount();
    grid->insertRow(row);
    auto *no = new QTableWidgetItem;
    no->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    no->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto *check = new QTableWidgetItem;
    check->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    check->setCheckState(active ? Qt::Checked : Qt::Unchecked);
    auto *val = new QTableWidgetItem(value);
    val->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable);
    grid->setItem(row, colNo, no);
    grid->setItem(row, colActive, check);
    grid->setItem(row, colValue, val);
    grid->setVerticalHeaderItem(row, new QTableWidgetItem(QStringLiteral("\u2261"))); // the grip
    renumber();
    return row;
}

// Every row is numbered by its place on screen, also after moving rows.
void TFormListFileEdit::renumber()
{
    // Blocked so that setting the numbers does not emit itemChanged.
    const QSignalBlocker block(grid);
    const QList<int> rows = rowsInGridOrder();
    for (int i = 0; i < rows.size(); ++i)
        if (QTableWidgetItem *no = grid->item(rows.at(i), colNo))
            no->setText(QString::number(i + 1));
}

// For each screen position from the top, logicalIndex gives the model row shown there; with three
// rows, after dragging row 2 to the top the result is [2, 0, 1].
QList<int> TFormListFileEdit::rowsInGridOrder() const
{
    QList<int> rows;
    const QHeaderView *h = grid->verticalHeader();
    for (int v = 0; v < grid->rowCount(); ++v)
        rows << h->logicalIndex(v);
    return rows;
}

// Does nothing when no editor is open on the current cell; otherwise commitData writes the editor
// text into the item and closeEditor closes it.
void TFormListFileEdit::finishEditing()
{
    // The open cell editor's text goes into its row before a command looks at the rows.
    if (QWidget *editor = grid->indexWidget(grid->currentIndex())) {
        QAbstractItemDelegate *delegate = grid->itemDelegate();
        Q_EMIT delegate->commitData(editor);
        Q_EMIT delegate->closeEditor(editor);
    }
}

// Replaces every row. A non-empty currentValue missing from the records is appended as an active
// row at the end; that match is exact and case-sensitive, unlike AddDirectoryToList. Repainting is
// off while rows are added.
void TFormListFileEdit::LoadGridData(const QList<TListFileRec> &list, const QString &currentValue)
{
    grid->setUpdatesEnabled(false);
    {
        const QSignalBlocker block(grid);
        grid->setRowCount(0);
        // A fresh header forgets rows moved at the last opening.
        grid->verticalHeader()->reset();
    }
    bool found = false;
    for (const TListFileRec &r : list) {
        appendRow(r.Active, r.ItemValue);
        found = found || r.ItemValue == currentValue;
    }
    if (!currentValue.isEmpty() && !found)
        appendRow(true, currentValue);
    grid->setUpdatesEnabled(true);
    InitControls();
}

// Clears list and then adds one record per row in screen order; rows with an empty value are
// dropped, so a new row left blank is not kept, and a row with no check item counts as inactive.
void TFormListFileEdit::SaveGridData(QList<TListFileRec> &list) const
{
    list.clear();
    for (const int row : rowsInGridOrder()) {
        const QTableWidgetItem *val = grid->item(row, colValue);
        const QTableWidgetItem *check = grid->item(row, colActive);
        const QString value = val ? val->text() : QString();
        if (value.isEmpty())
            continue;
        list.append(TListFileRec{check && check->checkState() == Qt::Checked, value});
    }
}

// Returns false without a change when the normalised folder is empty or equals the normalised
// value of any existing row; otherwise appends it, normalised, as an active row and returns true.
bool TFormListFileEdit::AddDirectoryToList(const QString &folder)
{
    const QString wanted = NormaliseDirListValue(folder);
    if (wanted.isEmpty())
        return false;
    for (int row = 0; row < grid->rowCount(); ++row) {
        const QTableWidgetItem *val = grid->item(row, colValue);
        // Case is ignored only on platforms whose file names ignore it.
        if (val && NormaliseDirListValue(val->text()).compare(wanted, Platform::fileNamesIgnoreCase()
                                                                              ? Qt::CaseInsensitive
                                                                              : Qt::CaseSensitive) == 0)
            return false;
    }
    appendRow(true, wanted);
    InitControls();
    return true;
}

int TFormListFileEdit::selectedRowCount() const
{
    // Counts whole selected rows; row selection behaviour keeps selections to whole rows.
    return int(grid->selectionModel()->selectedRows().size());
}

void TFormListFileEdit::InitControls()
{
    const int selected = selectedRowCount();
    const int rows = grid->rowCount();
    actRemoveSelected->setEnabled(selected > 0);
    // With no rows, 0 < 0 is false, so Select all is off on an empty table.
    actSelectAll->setEnabled(selected < rows);
    actUnselectAll->setEnabled(selected > 0 && rows > 0);
    // On at the first or last place too: the key is then taken and changes nothing,
    // where it would otherwise move the list's cursor and lose the selection.
    actMoveUp->setEnabled(selected > 0);
    actMoveDown->setEnabled(selected > 0);
}

QList<int> TFormListFileEdit::selectedVisualRows() const
{
    QList<int> visual;
    for (const QModelIndex &i : grid->selectionModel()->selectedRows())
        visual << grid->verticalHeader()->visualIndex(i.row());
    std::sort(visual.begin(), visual.end());
    return visual;
}

void TFormListFileEdit::moveSelectedRows(int step)
{
    finishEditing();
    const QList<int> visual = selectedVisualRows();
    // The whole block is refused when any selected row already sits at the edge in the move's
    // direction: with rows at screen places [0, 3], moving up moves neither.
    if (visual.isEmpty() || (step < 0 && visual.first() == 0) || (step > 0 && visual.last() == grid->rowCount() - 1))
        return;
    QHeaderView *h = grid->verticalHeader();
    // The selected rows move as a block, each by one place; the nearest first, so none
    // jumps over another.
    QList<int> order = visual;
    // Example with four rows and places [1, 2] moving down: the order becomes [2, 1], so 2 goes to
    // 3 and then 1 goes to 2. Moving 1 first would swap it with the selected row at 2, which would
    // then carry the first row on to 3.
    if (step > 0)
        std::reverse(order.begin(), order.end());
    for (const int v : std::as_const(order))
        h->moveSection(v, v + step);
    // moveSection changes where rows show, so the current row is scrolled back into view.
    const int current = grid->currentRow();
    if (current >= 0)
        grid->scrollTo(grid->model()->index(current, colValue));
    InitControls();
}

// Commits any open edit, appends an empty active row and opens its value editor; if it is left
// empty, SaveGridData drops it.
void TFormListFileEdit::actAddNewRowExecute()
{
    finishEditing();
    const int row = appendRow(true, QString());
    grid->scrollToItem(grid->item(row, colValue));
    grid->setCurrentCell(row, colValue);
    grid->editItem(grid->item(row, colValue));
    InitControls();
}

void TFormListFileEdit::actAddNewFolderExecute()
{
    QString start = m_outputFolder;
    if (start.isEmpty() || !QFileInfo(start).isDir())
        start = m_lastFolder;
    // With no chooser set, nothing is added; a folder already in the list is silently skipped by
    // AddDirectoryToList.
    const QString folder = ChooseFolder ? ChooseFolder(start) : QString();
    if (!folder.isEmpty())
        AddDirectoryToList(folder);
    InitControls();
}

void TFormListFileEdit::actRemoveSelectedExecute()
{
    finishEditing();
    QList<int> rows;
    for (const QModelIndex &i : grid->selectionModel()->selectedRows())
        rows << i.row();
    // Rows are removed from the highest index down so no removal shifts a row still to be removed:
    // for [1, 3], row 3 goes first, then row 1.
    std::sort(rows.begin(), rows.end(), std::greater<int>());
    for (const int row : rows)
        grid->removeRow(row);
    renumber();
    InitControls();
}

// The chosen file's records replace all rows; no current value is passed, so nothing extra is
// appended.
void TFormListFileEdit::actLoadListExecute()
{
    const QString file = ChooseOpenFile ? ChooseOpenFile(m_dataDir) : QString();
    if (file.isEmpty())
        return;
    QList<TListFileRec> list;
    ReadDirListFile(file, list, true);
    LoadGridData(list, QString());
}

void TFormListFileEdit::actSaveListExecute()
{
    finishEditing();
    // The dialog starts in m_dataDir and the rows are written in screen order, blank values left
    // out.
    const QString file = ChooseSaveFile ? ChooseSaveFile(m_dataDir) : QString();
    if (file.isEmpty())
        return;
    QList<TListFileRec> list;
    SaveGridData(list);
    WriteDirListFile(file, list, true, true);
}

void TFormListFileEdit::actSelectAllExecute()
{
    grid->selectAll();
    InitControls();
}

void TFormListFileEdit::actUnselectAllExecute()
{
    // Repainting is off around clearSelection so the table repaints once.
    grid->setUpdatesEnabled(false);
    grid->clearSelection();
    grid->setUpdatesEnabled(true);
    InitControls();
}

void TFormListFileEdit::dragEnterEvent(QDragEnterEvent *event)
{
    // Any drag carrying URLs is accepted here; dropEvent keeps only a local folder.
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void TFormListFileEdit::dropEvent(QDropEvent *event)
{
    const QList<QUrl> urls = event->mimeData()->urls();
    // Only the first item counts, and only when it is a folder.
    if (!urls.isEmpty() && urls.first().isLocalFile()) {
        const QString path = urls.first().toLocalFile();
        if (QFileInfo(path).isDir())
            AddDirectoryToList(path);
    }
    // The drop is accepted even when nothing was added.
    event->acceptProposedAction();
}

bool TFormListFileEdit::eventFilter(QObject *watched, QEvent *event)
{
    // The event is only observed, never consumed; it is always passed on to the base class.
    if (event->type() == QEvent::MouseButtonRelease || event->type() == QEvent::KeyRelease)
        InitControls();
    return TSecondaryForm::eventFilter(watched, event);
}
