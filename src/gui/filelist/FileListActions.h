#pragma once

// The file list's commands. The list commands create, connect and enable them; the
// main window only places them in its menus and toolbars.

#include <QList>
#include <QString>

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
    // "Open directory" names the selected row's folder, kept in this property of the
    // action; its caption in the language in force.
    static constexpr const char *FolderProperty = "wlFolder";
    static QString exploreCaption(const QAction *explore, const TMainModuleStrings &t);
    void SetLang(const TMainModuleStrings &t) const;
    void SetLang(const TMainModuleStrings &t, const TOwnModuleStrings &own) const;
};
