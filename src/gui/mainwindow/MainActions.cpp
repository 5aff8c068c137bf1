/*
 * Creates the main window's actions, records each one in a single list, and lays them out in the
 * menu bar, both toolbars, the file list's pop-up menu and the tray menu. The features' actions
 * (file list, columns, encoder) are mixed in beside them. setFeatureActions must run before any
 * build method, because the builders dereference the stored pointers. Menus, submenus and the play
 * button are created untitled. SetLang gives them their texts, and only once they exist.
 */
#include "gui/mainwindow/MainActions.h"

#include "gui/appearance/AppIcons.h"
#include "gui/controls/ActionMaker.h"
#include "gui/encoding/EncoderActions.h"
#include "gui/filelist/FileListActions.h"
#include "gui/filelist/FileListColumnActions.h"
#include "core/i18n/AppStrings.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>
#include <QWidget>

// Every action made here is appended to m_all, which all() returns. The built flag is passed to
// MakeAction unchanged.
QAction *TMainActions::make(const char *name, const QString &shortcut, bool built)
{
    QAction *a = MakeAction(m_owner, name, shortcut, built);
    m_all << a;
    return a;
}

// The feature pointers are still null when this ends, so no menu or toolbar can be built until
// setFeatureActions has been called.
TMainActions::TMainActions(QWidget *owner) : QObject(owner), m_owner(owner)
{
    // Built here: the frame's own commands. Everything else waits for its work.
    actConvert = make("actConvert", QStringLiteral("Ctrl+E"));
    actSaveBAT = make("actSaveBAT");
    actShowOptions = make("actShowOptions", QStringLiteral("F12"));
    actStayOnTop = make("actStayOnTop", QString(), true);
    // Checkable, so menus and toolbars show whether the window is kept on top.
    actStayOnTop->setCheckable(true);
    actMinimizeToTray = make("actMinimizeToTray", QStringLiteral("Ctrl+Shift+M"), true);
    actExit = make("actExit", QString(), true);
    // The desktop's quit key (Ctrl+Q); a desktop without one still gets Ctrl+Q.
    const QList<QKeySequence> quitKeys = QKeySequence::keyBindings(QKeySequence::Quit);
    actExit->setShortcuts(quitKeys.isEmpty() ? QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::Key_Q)} : quitKeys);

    actShowHideFileInfo = make("actShowHideFileInfo", QStringLiteral("F10"));

    actShowProgressWindow = make("actShowProgressWindow", QStringLiteral("F8"), true);
    actPlay = make("actPlay", QStringLiteral("F5"));
    // Makes ten actions for 0% to 90% in steps of 10. Each is named popStartF plus the percent,
    // for example popStartF30, and data() holds that number, which SetLang reads back.
    for (int percent = 0; percent <= 90; percent += 10) {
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
    actEditOutputDirList = make("actEditOutputDirList");

    // Icons for the actions that have one. The settings panel's actions, actEsc,
    // actEditOutputDirList and the Start from entries get none here, and the tray and minimize
    // commands share the application icon.
    AppIcons::setIcons({
        {actConvert, TAppIcon::Convert},
        {actSaveBAT, TAppIcon::SaveBat},
        {actShowOptions, TAppIcon::Options},
        {actStayOnTop, TAppIcon::StayOnTop},
        {actExit, TAppIcon::Exit},
        {actShowHideFileInfo, TAppIcon::FileInfo},
        {actShowProgressWindow, TAppIcon::ProgressWindow},
        {actPlay, TAppIcon::Play},
        {actShowCmdLine, TAppIcon::CmdLine},
        {actShowHideFormErrors, TAppIcon::Errors},
        {actToolsInfo, TAppIcon::ToolsInfo},
        {actHelp, TAppIcon::Help},
        {actGoToHomePage, TAppIcon::HomePage},
        {actFacebook, TAppIcon::Facebook},
        {actTwitter, TAppIcon::Twitter},
        {actCheckUpdate, TAppIcon::CheckUpdate},
        {actAbout, TAppIcon::About},
        {actPanelsExpand, TAppIcon::ExpandAll},
        {actPanelsCollapse, TAppIcon::CollapseAll},
        {actMinimizeToTray, TAppIcon::App},
        {actShowHideMainWindow, TAppIcon::App},
    });
}

void TMainActions::SetLang(const TAppStrings &strings, bool settingsPanelCollapsed)
{
    const TMainModuleStrings &t = strings.Main;
    // Wraps SetActionTexts so that actions without a separate button text can omit the third
    // argument, which then stays empty.
    const auto set = [](QAction *a, const QString &text, const QString &buttonText = QString()) {
        SetActionTexts(a, text, buttonText);
    };
    set(actConvert, t.actConvert, t.btnConvert);
    set(actSaveBAT, t.actSaveBAT);
    set(actShowOptions, t.actShowOptions, t.btnOptions);
    set(actStayOnTop, t.actStayOnTop, t.btnStayOnTop);
    set(actMinimizeToTray, t.actMinimizeToTray);
    set(actExit, t.actExit);
    set(actShowHideFileInfo, t.actShowHideFileInfo, t.btnFileInfo);
    // Names the selected row's folder once the list commands fill it in.
    set(actShowProgressWindow, t.actShowProgressWindow);
    set(actPlay, t.Play);
    // Each Start from caption is built from the stored percent. For example, data() 30 puts "30%"
    // into the StartFrom_Percent text.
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
    set(actEditOutputDirList, t.EditOutputDirList);
    // mnuFile is set only by buildMenuBar, which creates all four menus at once, so testing it
    // covers the other three. Before that call, no menu titles are set.
    if (mnuFile) {
        mnuFile->setTitle(t.mnuFile);
        mnuFileList->setTitle(t.mnuFileList);
        mnuEncoder->setTitle(t.mnuEncoder);
        mnuHelp->setTitle(t.mnuHelp);
    }
    // Every Columns submenu that addListCommands registered, from the menu bar and from the pop-up
    // menu, gets the same title.
    for (QMenu *m : std::as_const(columnMenus))
        m->setTitle(t.mnuColumns);
    // btnPlay exists only after buildMainToolBar. It shows actPlay as its default action and has
    // its own tooltip set here.
    if (btnPlay)
        btnPlay->setToolTip(t.Play);
}

void TMainActions::setFeatureActions(const TFileListActions *list, TFileListColumnActions *columns,
                                    const TEncoderActions *encoder)
{
    m_list = list;
    m_columns = columns;
    m_encoder = encoder;
}

QList<QList<QAction *>> TMainActions::listCommandGroups(bool inMenu) const
{
    // Dereferences m_list, so setFeatureActions must have supplied the file list's actions first.
    const TFileListActions &l = *m_list;
    QList<QAction *> removing{l.actRemoveChecked, l.actClearFileList};
    QList<QAction *> files{l.actExploreDirectory, l.actShowSelectedFileProperties};
    // The menus also remove the selection, undo a removal and show the file information.
    if (inMenu) {
        // The menu adds Remove selected and Undo to the removing group, and the file information
        // command at the head of the last group. For example, the removing group holds 2 actions
        // on a toolbar and 4 in a menu.
        removing << l.actRemoveSelected << l.actUndoRemove;
        files.prepend(actShowHideFileInfo);
    }
    return {removing,
            {l.actCheckAll, l.actUncheckAll, l.actInvertSelection, l.actCheckSelected, l.actUncheckSelected},
            {l.actRenumberFiles},
            {l.actLoadFileList, l.actSaveFileList},
            files};
}

// A template because QMenu and QToolBar each declare their own addSeparator, and one layout
// routine serves both.
template <class Bar>
void TMainActions::addListGroups(Bar *bar, bool inMenu) const
{
    const QList<QList<QAction *>> groups = listCommandGroups(inMenu);
    for (qsizetype i = 0; i < groups.size(); ++i) {
        // Separators go only between groups, so none appears before the first group or after the
        // last.
        if (i > 0)
            bar->addSeparator();
        bar->addActions(groups.at(i));
    }
}

void TMainActions::addListCommands(QMenu *m)
{
    addListGroups(m, true);
    m->addSeparator();
    // Created untitled. m_columns fills it, and recording it in columnMenus lets SetLang title it
    // later.
    QMenu *cols = m->addMenu(QString());
    m_columns->fillMenu(cols);
    columnMenus << cols;
}

void TMainActions::buildMenuBar(QMenuBar *bar)
{
    // The menus start with empty titles, and SetLang must run after this call for File, File list,
    // Encoder and Help to show their names.
    mnuFile = bar->addMenu(QString());
    mnuFile->addActions({actConvert, m_list->actAddFiles, m_list->actAddFolder, actSaveBAT});
    mnuFile->addSeparator();
    mnuFile->addActions({actShowOptions, actStayOnTop, actMinimizeToTray});
    mnuFile->addSeparator();
    mnuFile->addAction(actExit);

    mnuFileList = bar->addMenu(QString());
    addListCommands(mnuFileList);

    mnuEncoder = bar->addMenu(QString());
    mnuEncoder->addAction(actShowProgressWindow);
    mnuEncoder->addSeparator();
    mnuEncoder->addActions({m_encoder->actLoadProfile, m_encoder->actSaveProfile});
    mnuEncoder->addSeparator();
    // The encoder's per-encoder set-default actions come as one list, followed by the action for
    // all encoders.
    mnuEncoder->addActions(m_encoder->setDefaultActions());
    mnuEncoder->addAction(m_encoder->actSetDefault_AllEncoders);
    mnuEncoder->addSeparator();
    mnuEncoder->addActions({actPlay, actShowCmdLine, actShowHideFormErrors, actToolsInfo});

    mnuHelp = bar->addMenu(QString());
    mnuHelp->addAction(actHelp);
    mnuHelp->addSeparator();
    mnuHelp->addActions({actGoToHomePage, actFacebook, actTwitter});
    mnuHelp->addSeparator();
    mnuHelp->addActions({actCheckUpdate, actAbout});
}

void TMainActions::buildMainToolBar(QToolBar *bar)
{
    bar->addActions({m_list->actAddFiles, m_list->actAddFolder, m_list->actRemoveChecked});
    bar->addSeparator();
    bar->addAction(actConvert);
    bar->addSeparator();
    // "Play" with its "Start from" drop-down.
    auto *playMenu = new QMenu(bar);
    playMenu->addActions(actStartFrom);
    btnPlay = new QToolButton(bar);
    btnPlay->setObjectName(QStringLiteral("btnPlay"));
    btnPlay->setDefaultAction(actPlay);
    btnPlay->setMenu(playMenu);
    // Clicking the button triggers actPlay, and its arrow opens the Start from percentages.
    btnPlay->setPopupMode(QToolButton::MenuButtonPopup);
    btnPlay->setToolButtonStyle(bar->toolButtonStyle());
    // A widget added with addWidget is not restyled by the bar the way its action buttons are.
    // These two connections, together with the setters beside them, keep btnPlay's style and icon
    // size in step with the rest.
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

void TMainActions::buildListToolBar(QToolBar *bar)
{
    // The same groups as the menus but without the menu-only actions, and with no Columns submenu.
    addListGroups(bar, false);
}

QMenu *TMainActions::buildListMenu(QWidget *parent)
{
    auto *m = new QMenu(parent);
    m->setObjectName(QStringLiteral("popNg"));
    m->addActions({actConvert, m_list->actAddFiles, m_list->actAddFolder});
    m->addSeparator();
    // Convert and the two add commands come first, then the same list commands as the File list
    // menu. This adds a second Columns submenu to columnMenus.
    addListCommands(m);
    return m;
}

QMenu *TMainActions::buildTrayMenu(QWidget *parent)
{
    auto *m = new QMenu(parent);
    m->setObjectName(QStringLiteral("popTi"));
    // The tray menu holds just the show/hide toggle and Exit, separated.
    m->addAction(actShowHideMainWindow);
    m->addSeparator();
    m->addAction(actExit);
    return m;
}
