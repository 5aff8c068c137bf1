/*
 * Makes one checkable show/hide action per toggleable column, in the order FileListToggleOrder
 * gives. It keeps two parallel lists, so index i pairs an action with its column. Triggering an
 * action shows or hides the grid column directly. The grid holds the truth, so check marks are
 * read back from it when the actions are built and each time a filled menu opens, unless updating
 * is raised.
 */
#include "gui/filelist/FileListColumnActions.h"

#include "gui/filelist/FileGrid.h"
#include "core/filelist/FileListColumns.h"

#include <QAction>
#include <QMenu>

namespace {
// Toggles whose columns the options window shows too.
bool refreshesOptions(int col)
{
    // Only these eight columns make the options window refresh; other toggles change the grid
    // alone.
    switch (col) {
    case colNo:
    case colIcon:
    case colDirectory:
    case colSize:
    case colDuration:
    case colAudio:
    case colVideo:
    case colStatus:
        return true;
    default:
        return false;
    }
}
} // namespace

TFileListColumnActions::TFileListColumnActions(TFileGrid *grid, QObject *parent) : QObject(parent), m_grid(grid)
{
    for (int col : FileListToggleOrder()) {
        auto *a = new QAction(this);
        a->setObjectName(QString::fromLatin1(FileListColumn(col).ToggleAction));
        a->setCheckable(true);
        // The lambda captures the column number, not the action's position, so it stays right
        // whatever order the menus use.
        connect(a, &QAction::triggered, this, [this, col](bool on) {
            m_grid->setColumnVisible(col, on);
            if (refreshesOptions(col))
                Q_EMIT optionsColumnToggled(col);
        });
        m_actions << a;
        m_columns << col;
    }
    syncChecks();
}

QAction *TFileListColumnActions::action(int col) const
{
    // Linear search over the toggled columns; a column outside FileListToggleOrder gives -1 and so
    // nullptr.
    const qsizetype i = m_columns.indexOf(col);
    return i < 0 ? nullptr : m_actions.at(i);
}

void TFileListColumnActions::fillMenu(QMenu *menu)
{
    for (int i = 0; i < m_actions.size(); ++i) {
        // The separator goes before an action that starts a group, so a group starting at index 0
        // puts a separator at the very top.
        if (FileListToggleStartsGroup(m_columns.at(i)))
            menu->addSeparator();
        menu->addAction(m_actions.at(i));
    }
    connect(menu, &QMenu::aboutToShow, this, [this] {
        if (!m_updating)
            syncChecks();
    });
}

void TFileListColumnActions::syncChecks()
{
    for (int i = 0; i < m_actions.size(); ++i)
        m_actions.at(i)->setChecked(m_grid->isColumnVisible(m_columns.at(i)));
}

void TFileListColumnActions::SetLang(const TMainModuleStrings &strings)
{
    for (int i = 0; i < m_actions.size(); ++i)
        m_actions.at(i)->setText(FileListToggleCaption(m_columns.at(i), strings));
}
