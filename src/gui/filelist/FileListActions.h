#pragma once

// The file list's commands. The list commands create, connect and enable them; the
// main window only places them in its menus and toolbars.

#include <QList>

class QAction;
class QMenu;
class QWidget;
struct TMainModuleStrings;
struct TOwnModuleStrings;

struct TFileListActions {
    explicit TFileListActions(QWidget *owner);

    QAction *actAddFiles, *actAddFolder, *actRemoveChecked, *actClearFileList, *actCheckAll, *actUncheckAll,
        *actInvertSelection, *actCheckSelected, *actUncheckSelected, *actRenumberFiles, *actLoadFileList,
        *actSaveFileList, *actExploreDirectory, *actShowSelectedFileProperties;
    // Taking back the last removal or clearing, and removing the selected rows (the
    // Delete key, while the list has the focus).
    QAction *actUndoRemove, *actRemoveSelected;

    QList<QAction *> all() const;
    void SetLang(const TMainModuleStrings &t) const;
    void SetLang(const TMainModuleStrings &t, const TOwnModuleStrings &own) const;
};
