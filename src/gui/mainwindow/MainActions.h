#pragma once

// The main window's own commands, and the menus, toolbars and pop-up menus that offer
// them beside the commands the features own (the file list's, the encoder's). Captions
// come from the string table (SetLang). Commands whose work is not part of the program
// yet stay disabled; the code that brings the work enables and connects them.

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
struct TEncoderActions;
struct TFileListActions;

class TMainActions : public QObject
{
    Q_OBJECT
public:
    explicit TMainActions(QWidget *owner);

    // File
    QAction *actConvert, *actSaveBAT, *actShowOptions, *actStayOnTop, *actMinimizeToTray, *actExit;
    // File list
    QAction *actShowHideFileInfo;
    // Encoder
    QAction *actShowProgressWindow, *actPlay, *actShowCmdLine, *actShowHideFormErrors, *actToolsInfo;
    QList<QAction *> actStartFrom; // "Start from 0%" .. "Start from 90%", data() = percent
    // Help
    QAction *actHelp, *actGoToHomePage, *actFacebook, *actTwitter, *actCheckUpdate, *actAbout;
    // Settings panel
    QAction *actShowHideSettingsPanel, *actShowOutput, *actShowProfile, *actShowAudio, *actShowAdditional,
        *actPanelsExpand, *actPanelsCollapse;
    // Key only, tray, output panel
    QAction *actEsc, *actShowHideMainWindow, *actEditOutputDirList;

    QList<QAction *> all() const { return m_all; }

    void SetLang(const TAppStrings &strings, bool settingsPanelCollapsed);

    // The features' commands that the menus and toolbars place beside the frame's.
    void setFeatureActions(const TFileListActions *list, TFileListColumnActions *columns,
                           const TEncoderActions *encoder);

    // Menu bar ("File", "File list", "Encoder", "Help") with the "Columns" submenu.
    void buildMenuBar(QMenuBar *bar);
    void buildMainToolBar(QToolBar *bar);
    void buildListToolBar(QToolBar *bar);
    QMenu *buildListMenu(QWidget *parent); // popNg
    QMenu *buildTrayMenu(QWidget *parent);                                  // popTi

    QMenu *mnuFile = nullptr, *mnuFileList = nullptr, *mnuEncoder = nullptr, *mnuHelp = nullptr;
    QList<QMenu *> columnMenus;
    QToolButton *btnPlay = nullptr;

private:
    QAction *make(const char *name, const QString &shortcut = QString(), bool built = false);
    // The file list's commands from "Remove" to "Properties" with their "Columns" submenu,
    // shared by the "File list" menu and the list's pop-up menu.
    void addListCommands(QMenu *m);
    // The file list's commands in the groups a menu or a bar separates.
    QList<QList<QAction *>> listCommandGroups(bool inMenu) const;
    template <class Bar>
    void addListGroups(Bar *bar, bool inMenu) const;

    QWidget *m_owner;
    const TFileListActions *m_list = nullptr;
    TFileListColumnActions *m_columns = nullptr;
    const TEncoderActions *m_encoder = nullptr;
    QList<QAction *> m_all;
};
