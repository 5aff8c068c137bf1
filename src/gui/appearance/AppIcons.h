#pragma once

// The program's icons: the desktop's icon theme where it has the icon, else a picture
// shipped with the program, so no button is ever blank.

#include <QIcon>
#include <QString>

#include <initializer_list>
#include <utility>

class QAction;

enum class TAppIcon {
    App,
    AddFiles,
    AddFolder,
    Remove,
    Convert,
    Play,
    FileInfo,
    Options,
    HomePage,
    Facebook,
    Twitter,
    StayOnTop,
    Exit,
    Help,
    About,
    CheckUpdate,
    SaveBat,
    LoadFileList,
    SaveFileList,
    CheckAll,
    UncheckAll,
    Invert,
    CheckSelected,
    UncheckSelected,
    ClearList,
    Renumber,
    ExploreDir,
    Properties,
    ProgressWindow,
    Errors,
    CmdLine,
    ToolsInfo,
    LoadProfile,
    SaveProfile,
    SetDefaults,
    CheckBoxHeader,
    ExpandAll,
    CollapseAll,
    Count
};

namespace AppIcons {

// Registers the shipped pictures and, when the platform names no icon theme (a bare X
// server, a headless run), picks an installed freedesktop theme. Safe to call twice.
void init();

QIcon icon(TAppIcon which);
// The shipped picture alone, for checks and for the window icon.
QIcon bundled(TAppIcon which);
QString bundledPath(TAppIcon which);
// The theme name looked up first; empty for pictures the themes do not have.
QString themeName(TAppIcon which);
// Gives each action its icon.
void setIcons(std::initializer_list<std::pair<QAction *, TAppIcon>> actions);

} // namespace AppIcons
