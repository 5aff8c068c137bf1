/*
 * Builds the file list's sixteen commands against one owner widget and gives them icons, then
 * later sets their captions from the language tables. The constructor must run first, since it
 * fills every pointer that all() and both SetLang overloads read. The one-table SetLang captions
 * fourteen commands. The two-table overload calls it and then adds the undo and remove-selected
 * commands. The Open directory caption is rebuilt from the folder kept in an action property, so a
 * language switch keeps the folder the selection last stored there.
 */
#include "gui/filelist/FileListActions.h"

#include "core/i18n/AppStrings.h"
#include "gui/appearance/AppIcons.h"
#include "gui/controls/ActionMaker.h"

#include <QAction>
#include <QIcon>
#include <QKeySequence>

TFileListActions::TFileListActions(QWidget *owner)
{
    // Each object name repeats the member name and the matching field of the string tables; the
    // third argument, where given, is the shortcut written as text.
    actAddFiles = MakeAction(owner, "actAddFiles", QStringLiteral("Ctrl+O"));
    actAddFolder = MakeAction(owner, "actAddFolder", QStringLiteral("Ctrl+F"));
    actRemoveChecked = MakeAction(owner, "actRemoveChecked");
    actClearFileList = MakeAction(owner, "actClearFileList");
    actCheckAll = MakeAction(owner, "actCheckAll", QStringLiteral("Ctrl+A"));
    actUncheckAll = MakeAction(owner, "actUncheckAll");
    actInvertSelection = MakeAction(owner, "actInvertSelection", QStringLiteral("Ctrl+I"));
    actCheckSelected = MakeAction(owner, "actCheckSelected");
    actUncheckSelected = MakeAction(owner, "actUncheckSelected");
    actRenumberFiles = MakeAction(owner, "actRenumberFiles");
    actLoadFileList = MakeAction(owner, "actLoadFileList", QStringLiteral("Ctrl+Shift+O"));
    actSaveFileList = MakeAction(owner, "actSaveFileList", QStringLiteral("Ctrl+Shift+S"));
    actExploreDirectory = MakeAction(owner, "actExploreDirectory");
    actShowSelectedFileProperties = MakeAction(owner, "actShowSelectedFileProperties");
    // A QKeySequence built from a standard key takes the platform's first binding for it, and
    // toString turns it into text so it can be passed like the other shortcuts.
    actUndoRemove = MakeAction(owner, "actUndoRemove", QKeySequence(QKeySequence::Undo).toString());
    actRemoveSelected = MakeAction(owner, "actRemoveSelected", QKeySequence(QKeySequence::Delete).toString());

    // Fifteen commands take their icons from the program's icon set; remove-checked and
    // remove-selected share the same Remove icon, and the undo command is left out.
    AppIcons::setIcons({
        {actAddFiles, TAppIcon::AddFiles},
        {actAddFolder, TAppIcon::AddFolder},
        {actRemoveChecked, TAppIcon::Remove},
        {actClearFileList, TAppIcon::ClearList},
        {actCheckAll, TAppIcon::CheckAll},
        {actUncheckAll, TAppIcon::UncheckAll},
        {actInvertSelection, TAppIcon::Invert},
        {actCheckSelected, TAppIcon::CheckSelected},
        {actUncheckSelected, TAppIcon::UncheckSelected},
        {actRenumberFiles, TAppIcon::Renumber},
        {actLoadFileList, TAppIcon::LoadFileList},
        {actSaveFileList, TAppIcon::SaveFileList},
        {actExploreDirectory, TAppIcon::ExploreDir},
        {actShowSelectedFileProperties, TAppIcon::Properties},
        {actRemoveSelected, TAppIcon::Remove},
    });
    // The undo icon comes from the desktop theme instead, so it stays empty where the theme has no
    // edit-undo icon.
    actUndoRemove->setIcon(QIcon::fromTheme(QStringLiteral("edit-undo")));
}

QList<QAction *> TFileListActions::all() const
{
    // Lists every action member in a fixed order, including the two that only the two-table
    // SetLang captions.
    return {actAddFiles,        actAddFolder,     actRemoveChecked,   actClearFileList,   actCheckAll,
            actUncheckAll,      actInvertSelection, actCheckSelected, actUncheckSelected, actRenumberFiles,
            actLoadFileList,    actSaveFileList,  actExploreDirectory, actShowSelectedFileProperties,
            actUndoRemove,      actRemoveSelected};
}

void TFileListActions::SetLang(const TMainModuleStrings &t) const
{
    // The first three commands also get a second caption taken from the table's button texts.
    SetActionTexts(actAddFiles, t.actAddFiles, t.btnAdd);
    SetActionTexts(actAddFolder, t.actAddFolder, t.btnAddFolder);
    SetActionTexts(actRemoveChecked, t.actRemoveChecked, t.btnRemove);
    SetActionTexts(actClearFileList, t.actClearFileList);
    SetActionTexts(actCheckAll, t.actCheckAll);
    SetActionTexts(actUncheckAll, t.actUncheckAll);
    SetActionTexts(actInvertSelection, t.actInvertSelection);
    SetActionTexts(actCheckSelected, t.actCheckSelected);
    SetActionTexts(actUncheckSelected, t.actUncheckSelected);
    SetActionTexts(actRenumberFiles, t.actRenumberFiles);
    SetActionTexts(actLoadFileList, t.actLoadFileList);
    SetActionTexts(actSaveFileList, t.actSaveFileList);
    // This caption depends on the folder stored in the action, so it is built through
    // exploreCaption rather than taken straight from the table.
    SetActionTexts(actExploreDirectory, exploreCaption(actExploreDirectory, t));
    SetActionTexts(actShowSelectedFileProperties, t.actShowSelectedFileProperties);
}

QString TFileListActions::exploreCaption(const QAction *explore, const TMainModuleStrings &t)
{
    // The table entry is a message format filled with the folder; with the property unset or
    // cleared, toString gives an empty folder, as when no row is selected.
    return FormatMsg(t.actExploreDirectory, explore->property(FolderProperty).toString());
}

void TFileListActions::SetLang(const TMainModuleStrings &t, const TOwnModuleStrings &own) const
{
    // The fourteen shared commands first, then the two whose captions live in the second table.
    SetLang(t);
    SetActionTexts(actUndoRemove, own.actUndoRemove);
    SetActionTexts(actRemoveSelected, own.actRemoveSelected);
}
