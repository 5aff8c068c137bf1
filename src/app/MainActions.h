#pragma once

// Every command of the main window, created in one place with its shortcut and icon,
// and the menus, toolbars and pop-up menus that offer them. Captions come from the
// string table (SetLang). Commands whose work is not part of the program yet stay
// disabled; the code that brings the work enables and connects them.

#include <QList>
#include <QObject>

class QAction;
class QMenu;
class QMenuBar;
class QToolBar;
class QToolButton;
class QWidget;
class TAppStrings;
class TFileListColumnActions;

class TMainActions : public QObject
{
    Q_OBJECT
public:
    explicit TMainActions(QWidget *owner);

    // File
    QAction *actConvert, *actAddFiles, *actAddFolder, *actSaveBAT, *actShowOptions, *actStayOnTop,
        *actMinimizeToTray, *actExit;
    // File list
    QAction *actRemoveChecked, *actClearFileList, *actCheckAll, *actUncheckAll, *actInvertSelection,
        *actCheckSelected, *actUncheckSelected, *actRenumberFiles, *actLoadFileList, *actSaveFileList,
        *actShowHideFileInfo, *actExploreDirectory, *actShowSelectedFileProperties;
    // Encoder
    QAction *actShowProgressWindow, *actLoadProfile, *actSaveProfile, *actSetDefault_MP3, *actSetDefault_Vorbis,
        *actSetDefault_AAC, *actSetDefault_Opus, *actSetDefault_FLAC, *actSetDefault_ALAC, *actSetDefault_WavPack,
        *actSetDefault_AllEncoders, *actPlay, *actShowCmdLine, *actShowHideFormErrors, *actToolsInfo;
    QList<QAction *> actStartFrom; // "Start from 0%" .. "Start from 90%", data() = percent
    // Help
    QAction *actHelp, *actGoToHomePage, *actFacebook, *actTwitter, *actCheckUpdate, *actAbout;
    // Settings panel
    QAction *actShowHideSettingsPanel, *actShowOutput, *actShowProfile, *actShowAudio, *actShowAdditional,
        *actPanelsExpand, *actPanelsCollapse;
    // Key only, tray, output panel
    QAction *actEsc, *actShowHideMainWindow, *actBrowseOutDir, *actExploreOutDir, *actEditOutputDirList;

    QList<QAction *> all() const { return m_all; }

    void SetLang(const TAppStrings &strings, bool settingsPanelCollapsed);

    // Menu bar ("File", "File list", "Encoder", "Help") with the "Columns" submenu.
    void buildMenuBar(QMenuBar *bar, TFileListColumnActions *columns);
    void buildMainToolBar(QToolBar *bar);
    void buildListToolBar(QToolBar *bar);
    QMenu *buildListMenu(QWidget *parent, TFileListColumnActions *columns); // popNg
    QMenu *buildTrayMenu(QWidget *parent);                                  // popTi

    QMenu *mnuFile = nullptr, *mnuFileList = nullptr, *mnuEncoder = nullptr, *mnuHelp = nullptr;
    QList<QMenu *> columnMenus;
    QToolButton *btnPlay = nullptr;

private:
    QAction *make(const char *name, const QString &shortcut = QString(), bool built = false);

    QWidget *m_owner;
    QList<QAction *> m_all;
};
