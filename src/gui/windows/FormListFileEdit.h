#pragma once

// The editor of the favourite output folders: a grid of rows (number, active, folder)
// with commands to add, remove, select, load and save, and folders dropped from a file
// manager. Shown modally; OK hands the rows back.

#include "gui/controls/SecondaryForm.h"

#include "core/base/AppParams.h"

#include <QList>

#include <functional>

class QAction;
class QLabel;
class QPushButton;
class QTableWidget;
class QToolBar;

class TFormListFileEdit : public TSecondaryForm
{
    Q_OBJECT
public:
    enum Column { colNo, colActive, colValue, ColumnCount };

    TFormListFileEdit(QWidget *owner, const TAppStrings &strings);
    void SetLang() override;

    // Fills the grid from list; a current value not among the rows (compared exactly)
    // becomes one more active row.
    void LoadGridData(const QList<TListFileRec> &list, const QString &currentValue);
    // The rows in grid order whose value is not empty.
    void SaveGridData(QList<TListFileRec> &list) const;
    // Adds folder (normalised) as an active row unless a row names it already (letter
    // case counts where the file system tells it apart). Returns whether it added.
    bool AddDirectoryToList(const QString &folder);
    void InitControls();

    // Where the list files are loaded from and saved to.
    void setDataDir(const QString &dir) { m_dataDir = dir; }
    // Where "Add folder..." starts: the output folder when it exists, else the last one.
    void setFolderStart(const QString &outputFolder, const QString &lastFolder);

    // The dialogs, replaceable by tests. Each returns the chosen path, empty when cancelled.
    std::function<QString(const QString &startDir)> ChooseFolder;
    std::function<QString(const QString &startDir)> ChooseOpenFile;
    std::function<QString(const QString &startDir)> ChooseSaveFile;

    void actAddNewRowExecute();
    void actAddNewFolderExecute();
    void actRemoveSelectedExecute();
    void actLoadListExecute();
    void actSaveListExecute();
    void actSelectAllExecute();
    void actUnselectAllExecute();

    QTableWidget *grid;
    QToolBar *toolBar;
    QLabel *lblDragInfo;
    QAction *actAddNewRow, *actAddNewFolder, *actRemoveSelected, *actLoadList, *actSaveList, *actSelectAll,
        *actUnselectAll;
    // Move the selected rows one place up or down (Alt+Up, Alt+Down).
    QAction *actMoveUp, *actMoveDown;
    QPushButton *btnOk;
    QPushButton *btnCancel;

    int selectedRowCount() const;

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    int appendRow(bool active, const QString &value);
    void renumber();
    void finishEditing();
    QList<int> rowsInGridOrder() const;
    QList<int> selectedVisualRows() const; // places on screen, ascending
    void moveSelectedRows(int step);

    QString m_dataDir;
    QString m_outputFolder;
    QString m_lastFolder;
};
