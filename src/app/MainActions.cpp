/*
 * Creates every main-window command once, then places the same QAction objects in the menu bar,
 * the two toolbars and the list and tray pop-up menus, so a command's enabled, checked and caption
 * state looks the same wherever it appears. The constructor builds each action through make, which
 * gives it its object name and optional shortcut, registers it on the owner widget and records it
 * in m_all; icons are assigned right after. The build methods store the menus, Columns submenus
 * and Play button they create, and SetLang uses those to retitle them, so anything built after the
 * last SetLang call keeps empty titles until SetLang runs again.
 */
#include "app/MainActions.h"

#include "appearance/AppIcons.h"
#include "filelist/FileListColumnActions.h"
#include "i18n/AppStrings.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>
#include <QWidget>

// Every action is parented to and added to the owner widget and appended to m_all; with built left
// false the command starts disabled, so only those constructed with true are usable until other
// code enables them.
QAction *TMainActions::make(const char *name, const QString &shortcut, bool built)
{
    auto *a = new QAction(m_owner);
    a->setObjectName(QString::fromLatin1(name));
    // An empty shortcut leaves the action without a key; QKeySequence parses the portable text
    // form, such as "Ctrl+Shift+O".
    if (!shortcut.isEmpty())
        a->setShortcut(QKeySequence(shortcut));
    a->setEnabled(built);
    m_owner->addAction(a); // shortcuts work whether or not a menu shows the command
    // m_all keeps creation order, which is the order all() hands back.
    m_all << a;
    return a;
}

// The TMainActions object is a QObject child of owner, and each action is parented to owner too,
// so Qt deletes them all with the window.
TMainActions::TMainActions(QWidget *owner) : QObject(owner), m_owner(owner)
{
    // Built here: the frame's own commands. Everything else waits for its work.
    actConvert = make("actConvert", QStringLiteral("Ctrl+E"));
    actAddFiles = make("actAddFiles", QStringLiteral("Ctrl+O"));
    actAddFolder = make("actAddFolder", QStringLiteral("Ctrl+F"));
    actSaveBAT = make("actSaveBAT");
    actShowOptions = make("actShowOptions", QStringLiteral("F12"));
    // Stay on top is the only toggling command here; because menu and toolbar share this action,
    // both show the same checked state.
    actStayOnTop = make("actStayOnTop", QString(), true);
    actStayOnTop->setCheckable(true);
    actMinimizeToTray = make("actMinimizeToTray", QStringLiteral("Ctrl+Shift+M"), true);
    actExit = make("actExit", QString(), true);

    actRemoveChecked = make("actRemoveChecked");
    actClearFileList = make("actClearFileList");
    actCheckAll = make("actCheckAll", QStringLiteral("Ctrl+A"));
    actUncheckAll = make("actUncheckAll");
    actInvertSelection = make("actInvertSelection", QStringLiteral("Ctrl+I"));
    actCheckSelected = make("actCheckSelected");
    actUncheckSelected = make("actUncheckSelected");
    actRenumberFiles = make("actRenumberFiles");
    actLoadFileList = make("actLoadFileList", QStringLiteral("Ctrl+Shift+O"));
    actSaveFileList = make("actSaveFileList", QStringLiteral("Ctrl+Shift+S"));
    actShowHideFileInfo = make("actShowHideFileInfo", QStringLiteral("F10"));
    actExploreDirectory = make("actExploreDirectory");
    actShowSelectedFileProperties = make("actShowSelectedFileProperties");

    actShowProgressWindow = make("actShowProgressWindow", QStringLiteral("F8"));
    actLoadProfile = make("actLoadProfile", QStringLiteral("Ctrl+P"));
    actSaveProfile = make("actSaveProfile", QStringLiteral("Ctrl+S"));
    actSetDefault_MP3 = make("actSetDefault_MP3");
    actSetDefault_Vorbis = make("actSetDefault_Vorbis");
    actSetDefault_AAC = make("actSetDefault_AAC");
    actSetDefault_Opus = make("actSetDefault_Opus");
    actSetDefault_FLAC = make("actSetDefault_FLAC");
    actSetDefault_ALAC = make("actSetDefault_ALAC");
    actSetDefault_WavPack = make("actSetDefault_WavPack");
    actSetDefault_AllEncoders = make("actSetDefault_AllEncoders");
    actPlay = make("actPlay", QStringLiteral("F5"));
    // Ten entries cover 0% to 90% in steps of ten, with object names popStartF0 to popStartF90;
    // each keeps its percent in data(), which SetLang reads to build the caption.
    for (int percent = 0; percent <= 90; percent += 10) {
        // The temporary QByteArray lasts until the end of this statement, and make copies the name
        // into a QString inside the call.
        QAction *a = make(QStringLiteral("popStartF%1").arg(percent).toLatin1().constData());
        a->setData(percent);
        actStartFrom << a;
    }
    actShowCmdLine = make("actShowCmdLine", QStringLiteral("F2"));
    actShowHideFormErrors = make("actShowHideFormErrors", QStringLiteral("F11"));
    actToolsInfo = make("actToolsInfo", QStringLiteral("Ctrl+Shift+I"));

    actHelp = make("actHelp", QStringLiteral("F1"), true);
    actGoToHomePage = make("actGoToHomePage", QString(), true);
    actFacebook = make("actFacebook", QString(), true);
    actTwitter = make("actTwitter", QString(), true);
    actCheckUpdate = make("actCheckUpdate", QStringLiteral("Ctrl+Shift+U"));
    actAbout = make("actAbout", QStringLiteral("Ctrl+Shift+F1"));

    actShowHideSettingsPanel = make("actShowHideSettingsPanel", QStringLiteral("Ctrl+Shift+P"), true);
    actShowOutput = make("actShowOutput", QStringLiteral("Ctrl+Shift+1"), true);
    actShowProfile = make("actShowProfile", QStringLiteral("Ctrl+Shift+2"), true);
    actShowAudio = make("actShowAudio", QStringLiteral("Ctrl+Shift+3"), true);
    actShowAdditional = make("actShowAdditional", QStringLiteral("Ctrl+Shift+4"), true);
    actPanelsExpand = make("actPanelsExpand", QString(), true);
    actPanelsCollapse = make("actPanelsCollapse", QString(), true);

    actEsc = make("actEsc", QStringLiteral("Esc")); // enabled by the EscExit setting
    actShowHideMainWindow = make("actShowHideMainWindow", QString(), true);
    actBrowseOutDir = make("actBrowseOutDir");
    actExploreOutDir = make("actExploreOutDir");
    actEditOutputDirList = make("actEditOutputDirList");

    // Only the actions listed below receive an icon; the per-encoder default commands, the
    // start-from entries, the settings-panel section commands, actEsc and the output-folder
    // commands stay without one. Minimize to tray and show or hide main window both use the
    // application icon.
    const auto icon = [](QAction *a, TAppIcon i) { a->setIcon(AppIcons::icon(i)); };
    icon(actConvert, TAppIcon::Convert);
    icon(actAddFiles, TAppIcon::AddFiles);
    icon(actAddFolder, TAppIcon::AddFolder);
    icon(actSaveBAT, TAppIcon::SaveBat);
    icon(actShowOptions, TAppIcon::Options);
    icon(actStayOnTop, TAppIcon::StayOnTop);
    icon(actExit, TAppIcon::Exit);
    icon(actRemoveChecked, TAppIcon::Remove);
    icon(actClearFileList, TAppIcon::ClearList);
    icon(actCheckAll, TAppIcon::CheckAll);
    icon(actUncheckAll, TAppIcon::UncheckAll);
    icon(actInvertSelection, TAppIcon::Invert);
    icon(actCheckSelected, TAppIcon::CheckSelected);
    icon(actUncheckSelected, TAppIcon::UncheckSelected);
    icon(actRenumberFiles, TAppIcon::Renumber);
    icon(actLoadFileList, TAppIcon::LoadFileList);
    icon(actSaveFileList, TAppIcon::SaveFileList);
    icon(actShowHideFileInfo, TAppIcon::FileInfo);
    icon(actExploreDirectory, TAppIcon::ExploreDir);
    icon(actShowSelectedFileProperties, TAppIcon::Properties);
    icon(actShowProgressWindow, TAppIcon::ProgressWindow);
    icon(actLoadProfile, TAppIcon::LoadProfile);
    icon(actSaveProfile, TAppIcon::SaveProfile);
    icon(actSetDefault_AllEncoders, TAppIcon::SetDefaults);
    icon(actPlay, TAppIcon::Play);
    icon(actShowCmdLine, TAppIcon::CmdLine);
    icon(actShowHideFormErrors, TAppIcon::Errors);
    icon(actToolsInfo, TAppIcon::ToolsInfo);
    icon(actHelp, TAppIcon::Help);
    icon(actGoToHomePage, TAppIcon::HomePage);
    icon(actFacebook, TAppIcon::Facebook);
    icon(actTwitter, TAppIcon::Twitter);
    icon(actCheckUpdate, TAppIcon::CheckUpdate);
    icon(actAbout, TAppIcon::About);
    icon(actPanelsExpand, TAppIcon::ExpandAll);
    icon(actPanelsCollapse, TAppIcon::CollapseAll);
    icon(actMinimizeToTray, TAppIcon::App);
    icon(actShowHideMainWindow, TAppIcon::App);
}

void TMainActions::SetLang(const TAppStrings &strings, bool settingsPanelCollapsed)
{
    // Every caption comes from the Main part of the string table; calling SetLang again replaces
    // all of them, so a language switch needs no rebuild of menus or toolbars.
    const TMainModuleStrings &t = strings.Main;
    // The tooltip and icon text drop every "..." from the caption, so "Add files..." gives the
    // tooltip "Add files"; a separate button text, where one is passed, replaces only the icon
    // text.
    const auto set = [](QAction *a, const QString &text, const QString &buttonText = QString()) {
        a->setText(text);
        a->setToolTip(QString(text).remove(QStringLiteral("...")));
        a->setIconText(buttonText.isEmpty() ? QString(text).remove(QStringLiteral("...")) : buttonText);
    };
    set(actConvert, t.actConvert, t.btnConvert);
    set(actAddFiles, t.actAddFiles, t.btnAdd);
    set(actAddFolder, t.actAddFolder, t.btnAddFolder);
    set(actSaveBAT, t.actSaveBAT);
    set(actShowOptions, t.actShowOptions, t.btnOptions);
    set(actStayOnTop, t.actStayOnTop, t.btnStayOnTop);
    set(actMinimizeToTray, t.actMinimizeToTray);
    set(actExit, t.actExit);
    set(actRemoveChecked, t.actRemoveChecked, t.btnRemove);
    set(actClearFileList, t.actClearFileList);
    set(actCheckAll, t.actCheckAll);
    set(actUncheckAll, t.actUncheckAll);
    set(actInvertSelection, t.actInvertSelection);
    set(actCheckSelected, t.actCheckSelected);
    set(actUncheckSelected, t.actUncheckSelected);
    set(actRenumberFiles, t.actRenumberFiles);
    set(actLoadFileList, t.actLoadFileList);
    set(actSaveFileList, t.actSaveFileList);
    set(actShowHideFileInfo, t.actShowHideFileInfo, t.btnFileInfo);
    // Names the selected row's folder once the list commands fill it in.
    set(actExploreDirectory, FormatMsg(t.actExploreDirectory, QString()));
    set(actShowSelectedFileProperties, t.actShowSelectedFileProperties);
    set(actShowProgressWindow, t.actShowProgressWindow);
    set(actLoadProfile, t.actLoadProfile);
    set(actSaveProfile, t.actSaveProfile);
    set(actSetDefault_MP3, t.actSetDefault_MP3);
    set(actSetDefault_Vorbis, t.actSetDefault_Vorbis);
    set(actSetDefault_AAC, t.actSetDefault_AAC);
    set(actSetDefault_Opus, t.actSetDefault_Opus);
    set(actSetDefault_FLAC, t.actSetDefault_FLAC);
    set(actSetDefault_ALAC, t.actSetDefault_ALAC);
    set(actSetDefault_WavPack, t.actSetDefault_WavPack);
    set(actSetDefault_AllEncoders, t.actSetDefault_AllEncoders);
    set(actPlay, t.Play);
    // The percent stored in data() is formatted as text, so the entry made with 30 passes "30%" to
    // the StartFrom_Percent message.
    for (QAction *a : std::as_const(actStartFrom))
        set(a, FormatMsg(t.StartFrom_Percent, QString::number(a->data().toInt()) + QLatin1Char('%')));
    set(actShowCmdLine, t.actShowCmdLine);
    set(actShowHideFormErrors, t.actShowHideFormErrors);
    set(actToolsInfo, t.actToolsInfo);
    set(actHelp, t.mnuHelp);
    set(actGoToHomePage, t.actGoToHomePage, t.btnHomePage);
    set(actFacebook, t.btnFacebook);
    set(actTwitter, QStringLiteral("Twitter"));
    set(actCheckUpdate, t.actCheckUpdate);
    set(actAbout, t.actAbout);
    set(actShowHideSettingsPanel, settingsPanelCollapsed ? t.actShowSettingsPanel : t.actHideSettingsPanel);
    set(actShowOutput, t.cpOutput);
    set(actShowProfile, t.cpProfile);
    set(actShowAudio, t.cpAudio);
    set(actShowAdditional, t.cpAdditional);
    set(actPanelsExpand, t.actPanelsExpand);
    set(actPanelsCollapse, t.actPanelsCollapse);
    set(actBrowseOutDir, t.actBrowseOutDir);
    set(actExploreOutDir, t.actExploreOutDir);
    set(actEditOutputDirList, t.EditOutputDirList);
    // The menu pointers stay null until buildMenuBar, which sets all four together, so testing
    // mnuFile is enough; a language set before the menu bar exists leaves its titles for the next
    // call.
    if (mnuFile) {
        mnuFile->setTitle(t.mnuFile);
        mnuFileList->setTitle(t.mnuFileList);
        mnuEncoder->setTitle(t.mnuEncoder);
        mnuHelp->setTitle(t.mnuHelp);
    }
    // One Columns submenu is recorded per buildMenuBar or buildListMenu call, and each gets the
    // same title.
    for (QMenu *m : std::as_const(columnMenus))
        m->setTitle(t.mnuColumns);
    // btnPlay exists only after buildMainToolBar; its tooltip is set here to the plain Play text.
    if (btnPlay)
        btnPlay->setToolTip(t.Play);
}

// Top-level menus get empty titles here and SetLang names them, so it must run after this for the
// titles to appear. Separators group the actions; because the actions are shared, the same
// commands also work from the toolbars and pop-ups.
void TMainActions::buildMenuBar(QMenuBar *bar, TFileListColumnActions *columns)
{
    mnuFile = bar->addMenu(QString());
    mnuFile->addActions({actConvert, actAddFiles, actAddFolder, actSaveBAT});
    mnuFile->addSeparator();
    mnuFile->addActions({actShowOptions, actStayOnTop, actMinimizeToTray});
    mnuFile->addSeparator();
    mnuFile->addAction(actExit);

    mnuFileList = bar->addMenu(QString());
    mnuFileList->addActions({actRemoveChecked, actClearFileList});
    mnuFileList->addSeparator();
    mnuFileList->addActions({actCheckAll, actUncheckAll, actInvertSelection, actCheckSelected, actUncheckSelected});
    mnuFileList->addSeparator();
    mnuFileList->addAction(actRenumberFiles);
    mnuFileList->addSeparator();
    mnuFileList->addActions({actLoadFileList, actSaveFileList});
    mnuFileList->addSeparator();
    mnuFileList->addActions({actShowHideFileInfo, actExploreDirectory, actShowSelectedFileProperties});
    mnuFileList->addSeparator();
    // The column commands come from TFileListColumnActions; the submenu is kept in columnMenus so
    // SetLang can title it.
    QMenu *cols = mnuFileList->addMenu(QString());
    columns->fillMenu(cols);
    columnMenus << cols;

    mnuEncoder = bar->addMenu(QString());
    mnuEncoder->addAction(actShowProgressWindow);
    mnuEncoder->addSeparator();
    mnuEncoder->addActions({actLoadProfile, actSaveProfile});
    mnuEncoder->addSeparator();
    mnuEncoder->addActions({actSetDefault_MP3, actSetDefault_Vorbis, actSetDefault_AAC, actSetDefault_Opus,
                            actSetDefault_FLAC, actSetDefault_ALAC, actSetDefault_WavPack});
    mnuEncoder->addAction(actSetDefault_AllEncoders);
    mnuEncoder->addSeparator();
    mnuEncoder->addActions({actPlay, actShowCmdLine, actShowHideFormErrors, actToolsInfo});

    mnuHelp = bar->addMenu(QString());
    mnuHelp->addAction(actHelp);
    mnuHelp->addSeparator();
    mnuHelp->addActions({actGoToHomePage, actFacebook, actTwitter});
    mnuHelp->addSeparator();
    mnuHelp->addActions({actCheckUpdate, actAbout});
}

// Main toolbar: add and remove, convert, play with its start-from drop-down, file info and
// options, the web links, and stay on top, in groups split by separators.
void TMainActions::buildMainToolBar(QToolBar *bar)
{
    bar->addActions({actAddFiles, actAddFolder, actRemoveChecked});
    bar->addSeparator();
    bar->addAction(actConvert);
    bar->addSeparator();
    // "Play" with its "Start from" drop-down.
    auto *playMenu = new QMenu(bar);
    playMenu->addActions(actStartFrom);
    // MenuButtonPopup makes the button's main part trigger actPlay while its arrow opens the
    // start-from list.
    btnPlay = new QToolButton(bar);
    btnPlay->setObjectName(QStringLiteral("btnPlay"));
    btnPlay->setDefaultAction(actPlay);
    btnPlay->setMenu(playMenu);
    btnPlay->setPopupMode(QToolButton::MenuButtonPopup);
    // The toolbar's own action buttons follow its style and icon size; this added widget gets both
    // copied now, and the two connections keep it in step when the toolbar changes.
    btnPlay->setToolButtonStyle(bar->toolButtonStyle());
    connect(bar, &QToolBar::toolButtonStyleChanged, btnPlay, &QToolButton::setToolButtonStyle);
    connect(bar, &QToolBar::iconSizeChanged, btnPlay, &QToolButton::setIconSize);
    btnPlay->setIconSize(bar->iconSize());
    bar->addWidget(btnPlay);
    bar->addSeparator();
    bar->addActions({actShowHideFileInfo, actShowOptions});
    bar->addSeparator();
    bar->addActions({actGoToHomePage, actFacebook});
    bar->addSeparator();
    bar->addAction(actStayOnTop);
}

// Offers the File list menu's commands except the file info toggle and the Columns submenu.
void TMainActions::buildListToolBar(QToolBar *bar)
{
    bar->addActions({actRemoveChecked, actClearFileList});
    bar->addSeparator();
    bar->addActions({actCheckAll, actUncheckAll, actInvertSelection, actCheckSelected, actUncheckSelected});
    bar->addSeparator();
    bar->addAction(actRenumberFiles);
    bar->addSeparator();
    bar->addActions({actLoadFileList, actSaveFileList});
    bar->addSeparator();
    bar->addActions({actExploreDirectory, actShowSelectedFileProperties});
}

QMenu *TMainActions::buildListMenu(QWidget *parent, TFileListColumnActions *columns)
{
    // The list pop-up belongs to parent, which deletes it; it puts convert and the two add
    // commands ahead of the File list menu's content, and each call records another Columns
    // submenu.
    auto *m = new QMenu(parent);
    m->setObjectName(QStringLiteral("popNg"));
    m->addActions({actConvert, actAddFiles, actAddFolder});
    m->addSeparator();
    m->addActions({actRemoveChecked, actClearFileList});
    m->addSeparator();
    m->addActions({actCheckAll, actUncheckAll, actInvertSelection, actCheckSelected, actUncheckSelected});
    m->addSeparator();
    m->addAction(actRenumberFiles);
    m->addSeparator();
    m->addActions({actLoadFileList, actSaveFileList});
    m->addSeparator();
    m->addActions({actShowHideFileInfo, actExploreDirectory, actShowSelectedFileProperties});
    m->addSeparator();
    QMenu *cols = m->addMenu(QString());
    columns->fillMenu(cols);
    columnMenus << cols;
    return m;
}

QMenu *TMainActions::buildTrayMenu(QWidget *parent)
{
    // The tray menu, owned by parent, offers only showing or hiding the main window and exit, both
    // enabled from the start.
    auto *m = new QMenu(parent);
    m->setObjectName(QStringLiteral("popTi"));
    m->addAction(actShowHideMainWindow);
    m->addSeparator();
    m->addAction(actExit);
    return m;
}
