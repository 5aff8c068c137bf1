#pragma once

// The 23 show/hide commands of the list's columns, and the menus that offer them (the
// header's menu and the two "Columns" submenus).

#include <QList>
#include <QObject>

class QAction;
class QMenu;
class TFileGrid;
struct TMainModuleStrings;

class TFileListColumnActions : public QObject
{
    Q_OBJECT
public:
    TFileListColumnActions(TFileGrid *grid, QObject *parent = nullptr);

    QAction *action(int col) const; // nullptr for columns without a toggle
    const QList<QAction *> &actions() const { return m_actions; } // in menu order

    // Adds the toggles in menu order with their separators; each opening of the menu
    // first sets the check marks from the columns.
    void fillMenu(QMenu *menu);
    void syncChecks();
    void SetLang(const TMainModuleStrings &strings);

    // While raised, opening a menu leaves the check marks alone.
    void setUpdatingControls(bool on) { m_updating = on; }

Q_SIGNALS:
    // A toggle marked for the options window changed a column.
    void optionsColumnToggled(int col);

private:
    TFileGrid *m_grid;
    QList<QAction *> m_actions;
    QList<int> m_columns;
    bool m_updating = false;
};
