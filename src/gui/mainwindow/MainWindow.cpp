/*
 * Builds and runs the program's main window: the constructor creates the session, timers, dialogs
 * and widgets, wires every command, then loads the list files, settings, language and start style
 * in a fixed order where each step reads what earlier ones set. The session owns the file-list
 * model, the conversion engine and the records the encoder panel edits, and the window keeps raw
 * pointers into it. InitControls is the one place that recomputes command texts and enabled
 * states, so most signals from the panel, the list commands and the tray menu lead back to it. The
 * secondary windows are made later, in createSecondaryForms, which hands them the settings file
 * read at start and then discards it. Closing runs a step sequence that may defer the close to the
 * exit timer, and the destructor tears down forms, panel and session in an order set by who reads
 * whom.
 */
#include "gui/mainwindow/MainWindow.h"

#include "core/base/AppCaption.h"

#include "gui/controls/ActionMaker.h"
#include "gui/controls/DesktopOpen.h"
#include "gui/controls/OneShotTimer.h"

#include "core/base/AppLinks.h"
#include "core/i18n/QtTranslations.h"
#include "core/settings/AppContext.h"
#include "core/settings/CloseSequence.h"
#include "core/settings/WindowPlacement.h"
#include "gui/mainwindow/MainActions.h"
#include "gui/mainwindow/SettingsPanel.h"
#include "core/encoding/FFmpegEncoders.h"
#include "core/encoding/OutputNaming.h"
#include "gui/encoding/EncoderCommands.h"
#include "gui/encoding/AdditionalSection.h"
#include "gui/encoding/AudioSection.h"
#include "gui/encoding/EncoderPanel.h"
#include "gui/encoding/OutputSection.h"
#include "gui/encoding/ProfileSection.h"
#include "gui/appearance/AppIcons.h"
#include "gui/controls/FlipPanel.h"
#include "gui/appearance/FileIcons.h"
#include "gui/appearance/VisualStyles.h"
#include "gui/filelist/FileGrid.h"
#include "gui/filelist/AddReportLabel.h"
#include "gui/filelist/FileListCommands.h"
#include "gui/filelist/FileListColumnActions.h"
#include "core/filelist/FileListColumns.h"
#include "core/filelist/FileListModel.h"
#include "core/filelist/SelectionTracker.h"
#include "gui/windows/FormAbout.h"
#include "gui/windows/FormCheckUpdate.h"
#include "gui/windows/FormCmdLine.h"
#include "gui/conversion/FormErrors.h"
#include "gui/windows/FormFileInfo.h"
#include "gui/windows/FormListFileEdit.h"
#include "gui/windows/FormOptions.h"
#include "gui/conversion/FormProgress.h"
#include "gui/windows/FormToolsInfo.h"
#include "gui/controls/SecondaryForm.h"
#include "gui/conversion/ConversionDialogs.h"
#include "gui/mainwindow/WindowShortcuts.h"
#include "core/conversion/ConversionEngine.h"
#include "core/platform/PowerOff.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QWindow>

#include <array>

namespace {

// The available area of every screen, the primary one first.
QList<QRect> availableScreenAreas()
{
    // The primary screen is added once, before the loop, and skipped inside it so it is not listed
    // twice; with no primary screen only the others are listed, and with no screens at all the
    // list is empty.
    QList<QRect> areas;
    const QScreen *primary = QGuiApplication::primaryScreen();
    if (primary)
        areas << primary->availableGeometry();
    for (const QScreen *s : QGuiApplication::screens())
        if (s != primary)
            areas << s->availableGeometry();
    return areas;
}

// The decoration the window manager puts around w: known once the window is on screen,
// otherwise a title bar and thin borders as the style draws them.
QMargins frameAllowance(const QWidget *w)
{
    // All-zero margins count as unknown, so a window that is not yet mapped falls through to the
    // style's estimate.
    if (const QWindow *handle = w->windowHandle())
        if (const QMargins m = handle->frameMargins(); !m.isNull())
            return m;
    // The estimate uses the frame width for the left, right and bottom edges and the title bar
    // height for the top, so a frame width of 4 and a title bar of 22 give margins (4, 22, 4, 4).
    const int border = w->style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, w);
    return {border, w->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, w), border, border};
}

} // namespace

// Delegates to the context constructor with the context loaded from appDir.
TFormMain::TFormMain(const QString &appDir, QWidget *parent) : TFormMain(LoadAppContext(appDir), parent)
{
}

// Members are initialised in declaration order, so m_session must be declared before every member
// that reads from its context here.
TFormMain::TFormMain(TAppContext context, QWidget *parent)
    : QMainWindow(parent),
      m_session(std::make_unique<TAppSession>(std::move(context))),
      AppParams(m_session->context().AppParams),
      Strings(m_session->context().Strings),
      LangIniList(m_session->context().LangIniList),
      m_model(&m_session->fileList()),
      m_engine(&m_session->engine()),
      m_appDir(m_session->context().AppDir),
      // The settings file as read at start is the start's alone: its readers take their keys.
      m_startSettings(std::move(m_session->context().SettingsFile)),
      m_startSettingsRead(std::exchange(m_session->context().SettingsFileRead, false)),
      m_firstRun(m_session->context().FirstRun)
{
    setObjectName(QStringLiteral("FormMain"));
    // Initialised before the first bundled icon is requested just below.
    AppIcons::init();

    // The start-up order matters: each step relies on the ones before it.
    m_tray = new QSystemTrayIcon(AppIcons::bundled(TAppIcon::App), this);
    setWindowIcon(AppIcons::bundled(TAppIcon::App));

    setMinimumSize(TMainSettings::MinWidth, TMainSettings::MinHeight);
    // The designed size is only a start value; LoadSettingsFromIni moves and resizes the window
    // again.
    resize(DesignedWidth, DesignedHeight);
    m_tray->setToolTip(QStringLiteral("Wavelore"));

    // Three one-shot timers: the run parameters are parsed 800 ms after the first show, the
    // settings panel is realigned 100 ms after start or after a section expands again, and the
    // exit timer retries close 200 ms after the close sequence starts it.
    tmParseRunParams = MakeOneShotTimer(this, 800, "tmParseRunParams");
    tmFixControlPos = MakeOneShotTimer(this, 100, "tmFixControlPos");
    tmExit = MakeOneShotTimer(this, 200, "tmExit");
    // The session's records: the run parameters in force, and a loudness choice the
    // window greys out does not apply.
    m_session->settings().Run = AppParams.RunParams;
    m_session->settings().LoudnessOffWhenCopying = true;
    m_dialogs = std::make_unique<TConversionDialogs>(this, Strings);
    // The engine puts its questions through these dialogs, which is why the destructor ends the
    // session before m_dialogs is destroyed.
    m_engine->setRequests(m_dialogs.get());
    m_powerOff = std::make_unique<TLogindPowerOff>();
    // The widgets must exist before connectCommands wires them and before any settings are applied
    // to them.
    buildWindow();
    connectCommands();

    setWindowTitle(MainCaption());

    // The lists and their defaults; rows whose encoder this ffmpeg lacks say so.
    TFFmpegEncoderCache encoders;
    // The encoders offered are those reported by the configured ffmpeg, read through a cache made
    // just for this call.
    m_encoderPanel->setAvailableEncoders(encoders.encoders(AppParams.ffmpeg));
    // Picked before the secondary windows exist, since createSecondaryForms gives this font to the
    // errors window.
    AppParams.MonospaceFont = PickMonospaceFont(QFontDatabase::families());
    LoadListFiles();
    m_encoderPanel->PrepareControls();

    // The style manager must exist before applyStartStyle, the last step of construction.
    createVisualStyles();
    // The last session's encoder settings, then the settings file.
    if (QFileInfo::exists(AppParams.LastProfileFile))
        m_encoderPanel->LoadProfile(AppParams.LastProfileFile);
    // Reads the window's and encoder's keys from the start's settings file, after the last profile
    // so the file's values win.
    LoadSettingsFromIni();
    SetLang();
    InitControls();
    m_encoderPanel->GetProfiles();
    // Applied last so the colours reach every control built above; the secondary windows, made
    // later, get them in createSecondaryForms.
    applyStartStyle();

    CalcFooter();
    // Lets the settings panel realign once layout has settled.
    tmFixControlPos->start();
}

TFormMain::~TFormMain()
{
    // Nothing the engine still reports may reach the window while it goes.
    m_engine->disconnect(this);
    // A dialog hides itself while it is destroyed; its half-gone members must not reach our filter.
    if (FormErrors)
        FormErrors->removeEventFilter(this);
    // The secondary windows read the session's string table: they go first.
    qDeleteAll(findChildren<TSecondaryForm *>(QString(), Qt::FindDirectChildrenOnly));
    // The windows were deleted just above; clearing the pointers keeps later checks such as
    // InitControls or eventFilter from reading deleted objects.
    FormOptions = nullptr;
    FormProgress = nullptr;
    FormFileInfo = nullptr;
    FormErrors = nullptr;
    FormCmdLine = nullptr;
    FormAbout = nullptr;
    FormToolsInfo = nullptr;
    FormListFileEdit = nullptr;
    FormCheckUpdate = nullptr;
    // The panel's controls write the session's records: they go before them.
    delete m_encoderPanel;
    // The panel holds pointers into the session's records, so it must be gone before
    // m_session.reset().
    m_encoderPanel = nullptr;
    // The engine asks through the dialogs and may still run FFmpeg: the session, whose
    // engine goes first, goes before them.
    m_session.reset();
    // Both pointed into the session that was just destroyed.
    m_engine = nullptr;
    m_model = nullptr;
}

void TFormMain::buildWindow()
{
    m_actions = new TMainActions(this);
    m_grid = new TFileGrid(this);
    m_grid->setObjectName(QStringLiteral("ng"));
    m_grid->setModel(m_model);
    m_fileIcons = std::make_unique<TFileIcons>(-1);
    // The chapter icon's index is kept and handed to the list commands in connectCommands.
    m_chapterIconIndex = m_fileIcons->AddIcon(TFileIcons::ChapterKey(), TFileIcons::ChapterIcon());
    // The grid looks icons up by index through m_fileIcons, so the icon set must live as long as
    // the grid can paint.
    m_grid->setIconProvider([this](int index) { return m_fileIcons->icon(index); });
    m_columnActions = new TFileListColumnActions(m_grid, this);
    // The features own their commands; the window places them.
    m_listCommands = new TFileListCommands(m_model, m_grid->view(), &Strings, &AppParams, this, this);
    TSessionSettings &records = m_session->settings();
    // Only a folder of the user's own choosing: the desktop's Music folder may well be
    // where the library to convert lives.
    m_listCommands->setOutputFolderSource([&records] {
        // Only output mode 4 supplies a folder; every other mode returns an empty string, which
        // means no folder.
        return records.Output.OutDirMode == 4 ? OutputFolderForMode(4, records.Output.OutDir) : QString();
    });
    // The panel gets pointers into the session's records, so its edits land directly in the
    // settings the next batch reads.
    m_encoderPanel = new TEncoderPanel(
        &AppParams, {&records.Encoder, &records.Output, &records.TrashOriginals, &records.MaxJobs}, this);
    m_encoderCommands = new TEncoderCommands(m_encoderPanel, &AppParams, &Strings, this);
    // The feature actions must be known before the menu bar and toolbars below are built from
    // them.
    m_actions->setFeatureActions(&m_listCommands->actions(), m_columnActions, &m_encoderCommands->actions());

    m_actions->buildMenuBar(menuBar());

    // A fixed toolbar with text beside icons; the context menu is prevented so it cannot be hidden
    // from the window.
    m_mainToolBar = addToolBar(QString());
    m_mainToolBar->setObjectName(QStringLiteral("tbMain"));
    m_mainToolBar->setMovable(false);
    m_mainToolBar->setFloatable(false);
    m_mainToolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_mainToolBar->setIconSize(QSize(22, 22));
    m_mainToolBar->setContextMenuPolicy(Qt::PreventContextMenu);
    m_actions->buildMainToolBar(m_mainToolBar);

    // The vertical list toolbar sits in the left pane beside the grid, not in a toolbar area.
    m_listToolBar = new QToolBar(this);
    m_listToolBar->setObjectName(QStringLiteral("tbList"));
    m_listToolBar->setOrientation(Qt::Vertical);
    m_listToolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    m_listToolBar->setIconSize(QSize(20, 20));
    m_actions->buildListToolBar(m_listToolBar);

    auto *left = new QWidget(this);
    auto *leftLayout = new QHBoxLayout(left);
    leftLayout->setContentsMargins(2, 2, 0, 2);
    leftLayout->setSpacing(2);
    leftLayout->addWidget(m_listToolBar);
    leftLayout->addWidget(m_grid, 1);

    m_panel = new TSettingsPanel(m_actions, this);
    // Only the left pane stretches on resize; the panel keeps its width, and neither side can be
    // collapsed away by dragging.
    m_splitter = new QSplitter(Qt::Horizontal, this);
    m_splitter->setObjectName(QStringLiteral("spRight"));
    m_splitter->setChildrenCollapsible(false);
    m_splitter->addWidget(left);
    m_splitter->addWidget(m_panel);
    m_splitter->setStretchFactor(0, 1);
    m_splitter->setStretchFactor(1, 0);
    left->setMinimumWidth(TSettingsPanel::SplitterMinSize);
    // The designed width is split so the panel gets its designed width and the list takes the
    // rest.
    m_splitter->setSizes({DesignedWidth - TSettingsPanel::DesignedWidth, TSettingsPanel::DesignedWidth});
    m_panel->setSplitter(m_splitter);
    // The encoder panel's four sections are placed into the settings panel's matching section
    // bodies.
    m_panel->section(TSettingsPanel::Output)->bodyLayout()->addWidget(m_encoderPanel->outputSection());
    m_panel->section(TSettingsPanel::Profile)->bodyLayout()->addWidget(m_encoderPanel->profileSection());
    m_panel->section(TSettingsPanel::Audio)->bodyLayout()->addWidget(m_encoderPanel->audioSection());
    m_panel->section(TSettingsPanel::Additional)->bodyLayout()->addWidget(m_encoderPanel->additionalSection());
    setCentralWidget(m_splitter);

    m_popNg = m_actions->buildListMenu(this);
    m_popColumns = new QMenu(this);
    m_popColumns->setObjectName(QStringLiteral("popColumns"));
    m_columnActions->fillMenu(m_popColumns);
    m_popTi = m_actions->buildTrayMenu(this);
    m_tray->setContextMenu(m_popTi);
    // Every menu, including the tray menu and the play button's menu, is given to the mnemonics
    // helper, which SetLang holds and releases around its text changes.
    m_mnemonics = new TMenuMnemonics(this);
    for (QWidget *menu : std::initializer_list<QWidget *>{menuBar(), m_popNg, m_popColumns, m_popTi,
                                                           m_actions->btnPlay->menu()})
        m_mnemonics->addMenu(menu);

    // Hints stay 10 s before they hide.
    for (QToolBar *bar : {m_mainToolBar, m_listToolBar})
        for (QToolButton *b : bar->findChildren<QToolButton *>())
            b->setToolTipDuration(10000);
}

void TFormMain::connectCommands()
{
    TMainActions *a = m_actions;
    connect(a->actExit, &QAction::triggered, this, &QWidget::close);
    connect(a->actConvert, &QAction::triggered, this, &TFormMain::actConvertExecute);
    connect(a->actSaveBAT, &QAction::triggered, this, &TFormMain::actSaveBATExecute);
    connect(a->actShowHideFormErrors, &QAction::triggered, this, &TFormMain::actShowHideFormErrorsExecute);
    connect(a->actShowProgressWindow, &QAction::triggered, this, &TFormMain::actShowProgressWindowExecute);
    m_windowShortcuts = new TWindowShortcuts(this);
    // The row may be gone from the list by the time the engine reports it, so invalid rows are
    // ignored.
    connect(m_engine, &TConversionEngine::entryStatusChanged, this, [this](int, int row, const QString &status) {
        if (!m_model->isValidRow(row))
            return;
        m_model->setValue(row, colStatus, status);
        // The list's last column: brought into view so the user sees the batch advance.
        if (status == Strings.Main.Converting)
            m_grid->view()->scrollTo(m_model->index(row, colStatus));
    });
    connect(m_engine, &TConversionEngine::progressChanged, this, &TFormMain::showConversionProgress);
    connect(m_engine, &TConversionEngine::finished, this, &TFormMain::conversionEnded);
    connect(a->actEsc, &QAction::triggered, this, &TFormMain::actEscExecute);
    connect(a->actStayOnTop, &QAction::triggered, this, &TFormMain::actStayOnTopExecute);
    connect(a->actMinimizeToTray, &QAction::triggered, this, &TFormMain::actMinimizeToTrayExecute);
    connect(a->actShowHideMainWindow, &QAction::triggered, this, &TFormMain::actShowHideMainWindowExecute);
    connect(a->actHelp, &QAction::triggered, this, &TFormMain::actHelpExecute);
    connect(a->actGoToHomePage, &QAction::triggered, this, [this] { OpenOnDesktop(this, QUrl(AppLinks::homePage()), Strings.Own.msgCannotOpenOnDesktop); });
    connect(a->actFacebook, &QAction::triggered, this, [this] { OpenOnDesktop(this, QUrl(AppLinks::facebook()), Strings.Own.msgCannotOpenOnDesktop); });
    connect(a->actTwitter, &QAction::triggered, this, [this] { OpenOnDesktop(this, QUrl(AppLinks::twitter()), Strings.Own.msgCannotOpenOnDesktop); });
    // A page nobody named for this build has no command.
    a->actGoToHomePage->setVisible(!AppLinks::homePage().isEmpty());
    // Each command is shown only when its link is non-empty, and update checking only when that
    // feature is built.
    a->actFacebook->setVisible(!AppLinks::facebook().isEmpty());
    a->actTwitter->setVisible(!AppLinks::twitter().isEmpty());
    a->actCheckUpdate->setVisible(AppLinks::updateCheckBuilt());

    connect(a->actShowHideSettingsPanel, &QAction::triggered, this, &TFormMain::actShowHideSettingsPanelExecute);
    // Returns a fresh slot for the given section, so each command shows only its own section.
    const auto showOnly = [this](TSettingsPanel::Section s) { return [this, s] { m_panel->showOnly(s); }; };
    connect(a->actShowOutput, &QAction::triggered, this, showOnly(TSettingsPanel::Output));
    connect(a->actShowProfile, &QAction::triggered, this, showOnly(TSettingsPanel::Profile));
    connect(a->actShowAudio, &QAction::triggered, this, showOnly(TSettingsPanel::Audio));
    connect(a->actShowAdditional, &QAction::triggered, this, showOnly(TSettingsPanel::Additional));
    connect(a->actPanelsExpand, &QAction::triggered, this, [this] { m_panel->setAllExpanded(true); });
    connect(a->actPanelsCollapse, &QAction::triggered, this, [this] { m_panel->setAllExpanded(false); });
    connect(m_panel, &TSettingsPanel::sectionsChanged, this, &TFormMain::InitControls);
    // qOverload picks the no-argument start, so the timer restarts with its 100 ms interval.
    connect(m_panel, &TSettingsPanel::expandedAgain, tmFixControlPos, qOverload<>(&QTimer::start));

    // The encoder menu's commands, and what the panel's changes mean for the window.
    connect(m_encoderPanel, &TEncoderPanel::controlsInitialized, this, &TFormMain::updateSectionCaptions);
    connect(m_encoderPanel, &TEncoderPanel::settingsChanged, this, &TFormMain::InitControls);
    connect(m_encoderPanel, &TEncoderPanel::outputChanged, this, &TFormMain::InitControls);
    connect(m_encoderPanel, &TEncoderPanel::editOutputDirListRequested, a->actEditOutputDirList, &QAction::trigger);
    // A default is set only when the hooks have none; setHooks replaces all hooks, including this
    // default.
    if (!Hooks.SaveLastProfile)
        Hooks.SaveLastProfile = [this] { m_encoderPanel->SaveProfile(AppParams.LastProfileFile); };
    connectOptionsCommands();

    // The file list's commands, drops on the window and the selected row's tracking.
    m_listCommands->setFileIcons(m_fileIcons.get(), m_chapterIconIndex);
    m_listCommands->installDropTarget(this);
    connect(m_listCommands, &TFileListCommands::listChanged, this, &TFormMain::InitControls);
    // What each run of adding did, with the files passed over in the tooltip.
    auto *addReport = new TAddReportLabel(statusBar());
    statusBar()->addWidget(addReport, 1);
    connect(m_listCommands, &TFileListCommands::reportChanged, addReport, &TAddReportLabel::showReport);
    // A copy of the tracker's hooks is edited here and in connectInfoWindows, then set back as a
    // whole below.
    TSelectionHooks track = m_listCommands->tracker()->hooks();
    // While a batch runs the caption shows its progress; the selection's caption waits.
    track.setCaption = [this](const QString &caption) {
        if (bConverting)
            m_captionBeforeBatch = caption;
        else
            setWindowTitle(caption);
    };
    track.isFileInfoVisible = [this] { return FormFileInfo && FormFileInfo->isVisible(); };
    track.isCmdLineVisible = [this] { return FormCmdLine && FormCmdLine->isVisible(); };
    track.audioTrackIndex = [this] { return m_encoderPanel->settings().Audio.TrackNo; };
    track.setAudioTrackItems = [this](const QStringList &items, int index) {
        m_encoderPanel->setAudioTrackList(items, index);
    };
    connectInfoWindows(track);
    m_listCommands->tracker()->setHooks(track);
    // The tracker and the adder share the session's analysis cache.
    m_listCommands->tracker()->setAnalysisCache(&m_session->analyses());
    m_listCommands->adder()->setAnalysisCache(&m_session->analyses());

    connect(m_grid, &TFileGrid::headerMenuRequested, this, [this](const QPoint &p) { m_popColumns->popup(p); });
    connect(m_grid, &TFileGrid::listMenuRequested, this, [this](const QPoint &p) { m_popNg->popup(p); });

    // Only a plain click on the tray icon acts, and only while the window is hidden.
    connect(m_tray, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger && !isVisible())
            actShowHideMainWindowExecute();
    });
    // The tray menu's texts and states are refreshed each time before it opens.
    connect(m_popTi, &QMenu::aboutToShow, this, &TFormMain::InitControls);

    connectRunAndPlayback();
    // Started once from the first showEvent; with no hook set the timeout does nothing.
    connect(tmParseRunParams, &QTimer::timeout, this, [this] {
        if (Hooks.ParseRunParams)
            Hooks.ParseRunParams();
    });
    connect(tmFixControlPos, &QTimer::timeout, m_panel, &TSettingsPanel::realign);
    // The timeout calls close again, so closeEvent runs its sequence anew once the preview is
    // forgotten.
    connect(tmExit, &QTimer::timeout, this, [this] {
        if (Hooks.ForgetPreview)
            Hooks.ForgetPreview();
        close();
    });
}

void TFormMain::createSecondaryForms()
{
    // Runs only once: FormOptions is the first window made and marks the rest as made.
    if (FormOptions)
        return;
    FormOptions = new TFormOptions(this, Strings, &AppParams, &AppParams, &LangIniList);
    // The windows read their saved state only when the start's settings file was read; otherwise
    // they get null.
    const TIniFile *saved = m_startSettingsRead ? &m_startSettings : nullptr;
    FormProgress = new TFormProgress(this, Strings, AppParams, saved);
    // "Don't show encoder output" is a record of the next batch.
    m_session->settings().HideEncoderOutput = FormProgress->hidesEncoderOutput();
    connect(FormProgress, &TFormProgress::hideEncoderOutputChanged, this,
            [this](bool hide) { m_session->settings().HideEncoderOutput = hide; });
    FormFileInfo = new TFormFileInfo(this, Strings, AppParams.IniName, saved);
    FormErrors = new TFormErrors(this, Strings);
    FormErrors->setMonospaceFont(AppParams.MonospaceFont);
    FormErrors->installEventFilter(this); // F11 follows the window's showing and hiding
    FormCmdLine = new TFormCmdLine(this, Strings);
    FormAbout = new TFormAbout(this, Strings);
    FormToolsInfo = new TFormToolsInfo(this, Strings);
    FormListFileEdit = new TFormListFileEdit(this, Strings);
    FormCheckUpdate = new TFormCheckUpdate(this, Strings);
    // Holds the windows' object names in the order they were made.
    m_formOrder.clear();
    for (QObject *f : std::initializer_list<QObject *>{FormOptions, FormProgress, FormFileInfo, FormErrors, FormCmdLine,
                                                        FormAbout, FormToolsInfo, FormListFileEdit, FormCheckUpdate})
        m_formOrder << f->objectName();
    prepareOptionsForms();
    FormOptions->setStyleChoices([this] { return visualStyleNames(); }, [this] { return activeVisualStyle(); },
                                 [this](const QString &name) { ApplyVisualStyle(name); });
    // The new windows did not exist when the start style was applied, so the current colours are
    // applied again.
    SetStyleColors(m_colorStyleName);
    // Every reader of the start's settings has had its keys.
    m_startSettings.clear();
    m_startSettingsRead = false;
}

QList<TSecondaryForm *> TFormMain::secondaryForms() const
{
    // Windows that stay above the main window; the list editor is a modal dialog.
    QList<TSecondaryForm *> out;
    // Windows not yet made are skipped, so the list is empty before createSecondaryForms.
    for (TSecondaryForm *f : std::initializer_list<TSecondaryForm *>{
             FormOptions, FormProgress, FormFileInfo, FormErrors, FormAbout, FormToolsInfo, FormCheckUpdate, FormCmdLine})
        if (f)
            out << f;
    return out;
}

QStringList TFormMain::secondaryFormOrder() const
{
    return m_formOrder;
}

void TFormMain::setAppParams(const TAppParams &params)
{
    // Assigned in place: the parts that were handed the record keep reading it.
    AppParams = params;
    // The session's run parameters are kept equal to the window's record.
    m_session->settings().Run = params.RunParams;
}

void TFormMain::setRunParams(const TRunParams &run)
{
    AppParams.RunParams = run;
    m_session->settings().Run = run;
}

void TFormMain::setHooks(TMainHooks hooks)
{
    Hooks = std::move(hooks);
}

TScreenInfo TFormMain::screenInfo() const
{
    // Falls back to the primary screen when the window has no screen yet, and to an empty value
    // when there is neither.
    const QScreen *s = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!s)
        return {};
    return TScreenInfo{QGuiApplication::primaryScreen()->size(), s->virtualSize()};
}

void TFormMain::setUpdatingControls(bool on)
{
    m_updatingControls = on;
    // The column actions get the same flag as the window.
    m_columnActions->setUpdatingControls(on);
}

void TFormMain::LoadSettingsFromIni()
{
    setUpdatingControls(true);
    // Defaults in force: the designed look, with the desktop's font for the list.
    const QFont appFont = QApplication::font();
    // These defaults stay in force for every key the settings file does not set.
    m_settings.ListFontName = appFont.family();
    // A font sized in pixels reports a point size of -1, so 9 is used instead, then clamped to the
    // list's allowed range.
    m_settings.ListFontSize = std::clamp(appFont.pointSize() > 0 ? appFont.pointSize() : 9,
                                         int(TMainSettings::MinListFontSize), int(TMainSettings::MaxListFontSize));
    m_settings.Columns = m_grid->columnLayout();
    // The panel's current states are the defaults for the expanded keys, so a missing key changes
    // nothing.
    for (int i = 0; i < TSettingsPanel::SectionCount; ++i)
        m_settings.PanelExpanded[i] = m_panel->section(TSettingsPanel::Section(i))->isExpanded();
    EncoderSettings encoder = m_encoderPanel->settings();

    // The program's own keys were read with the context; these are the window's and the
    // encoder's.
    if (m_startSettingsRead)
        ReadMainSettings(m_startSettings, TMainRecords{&m_settings, nullptr, &encoder}, screenInfo(), m_appDir);

    // Esc closes the window only when that setting is on.
    m_actions->actEsc->setEnabled(m_settings.EscExit);
    for (int i = 0; i < TSettingsPanel::SectionCount; ++i)
        m_panel->section(TSettingsPanel::Section(i))->setExpanded(m_settings.PanelExpanded[i]);
    // Without a key the FLAC groups keep their default, collapsed.
    TEncoderPanel::TPanelState panelState;
    // The FLAC groups' states sit in PanelExpanded after the sections, starting at fpsFlacLpc:
    // group 0 reads PanelExpanded[fpsFlacLpc], group 1 the next, and so on.
    for (int i = 0; i < int(panelState.FlacGroupsExpanded.size()); ++i)
        panelState.FlacGroupsExpanded[i] = m_settings.PanelExpanded[fpsFlacLpc + i];
    m_encoderPanel->setPanelState(panelState);
    // First start centres the designed size; a saved place is kept on the screen it lands on.
    const bool geometrySaved = m_startSettingsRead && HasSavedWindowGeometry(m_startSettings);
    const QRect placed = FitWindowToScreens(
        geometrySaved ? QRect(m_settings.Left, m_settings.Top, m_settings.Width, m_settings.Height) : QRect(),
        QSize(DesignedWidth, DesignedHeight), minimumSize(), availableScreenAreas(), frameAllowance(this));
    // The window is moved and resized before it is maximised, so the fitted rectangle becomes its
    // normal geometry.
    move(placed.topLeft());
    resize(placed.size());
    m_panel->setWidthInSplitter(m_settings.SettingsPanelWidth);
    if (m_settings.Maximized)
        setWindowState(windowState() | Qt::WindowMaximized);
    // toggleCollapsed flips the state, so it is called only when the saved state differs.
    if (m_settings.RightPanelCollapsed != m_panel->isCollapsed())
        m_panel->toggleCollapsed();
    m_grid->applyColumnLayout(m_settings.Columns);
    m_grid->applyLook(m_settings);
    m_encoderPanel->setOutput(m_settings.Output);
    m_encoderPanel->setTrashOriginals(m_settings.TrashOriginals);
    m_encoderPanel->setAfterConversion(m_settings.AfterConversion);
    m_encoderPanel->setSimultaneousConversions(m_settings.SimultaneousConversions);
    // The encoder settings are applied after the output and conversion choices, then the style
    // name.
    m_encoderPanel->setSettings(encoder);
    m_encoderPanel->setStyleName(AppParams.StyleName);
    // Cleared outright, unlike SetLang, which restores the state it found.
    setUpdatingControls(false);
}

void TFormMain::SaveSettingsToIni()
{
    // A maximised window leaves Left, Top, Width and Height as they were, so the size to restore
    // comes from the last normal state.
    m_settings.Maximized = windowState().testFlag(Qt::WindowMaximized);
    if (!m_settings.Maximized) {
        // A minimised window's own position and size do not give its normal place, so
        // normalGeometry is used then.
        const QRect g = windowState().testFlag(Qt::WindowMinimized) ? normalGeometry() : QRect(pos(), size());
        m_settings.Left = g.x();
        m_settings.Top = g.y();
        m_settings.Width = g.width();
        m_settings.Height = g.height();
    }
    m_settings.RightPanelCollapsed = m_panel->isCollapsed();
    m_settings.SettingsPanelWidth = m_panel->preferredWidth();
    for (int i = 0; i < TSettingsPanel::SectionCount; ++i)
        m_settings.PanelExpanded[i] = m_panel->section(TSettingsPanel::Section(i))->isExpanded();
    const TEncoderPanel::TPanelState panelState = m_encoderPanel->panelState();
    // Mirrors the read in LoadSettingsFromIni, starting at fpsFlacLpc.
    for (int i = 0; i < int(panelState.FlacGroupsExpanded.size()); ++i)
        m_settings.PanelExpanded[fpsFlacLpc + i] = panelState.FlacGroupsExpanded[i];
    m_settings.Columns = m_grid->columnLayout();
    m_grid->storeLook(m_settings);
    m_settings.Output = m_encoderPanel->output();
    m_settings.TrashOriginals = m_encoderPanel->trashOriginals();
    m_settings.AfterConversion = m_encoderPanel->afterConversion();
    m_settings.SimultaneousConversions = simultaneousConversions();

    TProgressSettings progress;
    // Before the progress window exists no progress settings are passed, only null.
    if (FormProgress)
        progress = FormProgress->settings();
    // Errors while saving are swallowed: the file then stays as it was.
    SaveMainSettingsFile(AppParams.IniName, m_settings, AppParams, m_encoderPanel->settings(), true,
                         FormProgress ? &progress : nullptr);
}

void TFormMain::SetLang()
{
    // The previous flag is restored at the end because SetLang also runs while other updates hold
    // it on.
    const bool wasUpdating = m_updatingControls;
    setUpdatingControls(true);
    m_mnemonics->hold(); // one assignment for all the new texts
    // Installed first so the standard buttons follow the language along with the texts set below.
    InstallQtTranslations(Strings.LanguageName); // the standard buttons follow the language
    m_actions->SetLang(Strings, m_panel->isCollapsed());
    m_listCommands->actions().SetLang(Strings.Main);
    m_encoderCommands->actions().SetLang(Strings.Main);
    m_columnActions->SetLang(Strings.Main);
    m_model->setTexts(FileListHeaderTexts(Strings.Main), Strings.Main.Yes, Strings.Main.AverageShort);
    m_panel->SetLang(Strings);
    m_encoderPanel->SetLang(Strings);
    // Every text has changed by now, so the mnemonics are assigned once over all menus.
    m_mnemonics->release();
    setUpdatingControls(wasUpdating);
    // Runs after the flag is restored so the states are computed from the new texts.
    InitControls();
}

void TFormMain::InitControls()
{
    const TMainModuleStrings &t = Strings.Main;
    m_actions->actShowHideMainWindow->setText(isVisible() ? t.actMinimizeToTray : t.actShowMainWindow);
    m_actions->actShowHideSettingsPanel->setText(m_panel->isCollapsed() ? t.actShowSettingsPanel
                                                                        : t.actHideSettingsPanel);
    m_actions->actStayOnTop->setChecked(m_stayOnTop);
    m_encoderPanel->InitControls();
    // Guarded because InitControls can run through signals while the list commands do not exist.
    if (m_listCommands)
        m_listCommands->InitControls();
    // Convert and Save BAT need at least one checked row and no running batch.
    const bool anyChecked = m_model->checkedCount() > 0;
    m_actions->actConvert->setEnabled(anyChecked && !bConverting);
    m_actions->actSaveBAT->setEnabled(anyChecked && !bConverting);
    initInfoWindowControls();
    initPlaybackControls();
    updateErrorLogCommand();
    CalcFooter();
    // The rules above know nothing of a running batch: everything stays off.
    if (bConverting)
        holdCommands();
}

void TFormMain::CalcFooter()
{
    m_model->CalcFooter();
}

bool TFormMain::eventFilter(QObject *watched, QEvent *event)
{
    // The errors window's showing and hiding refresh its command; the event always goes on to the
    // base class, so nothing is consumed.
    if (watched == FormErrors && (event->type() == QEvent::Show || event->type() == QEvent::Hide))
        updateErrorLogCommand();
    return QMainWindow::eventFilter(watched, event);
}

void TFormMain::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    InitControls();
    // The run parameters are parsed only after the first show, through the 800 ms timer.
    if (!m_afterFirstShow) {
        m_afterFirstShow = true;
        tmParseRunParams->start();
    }
}

void TFormMain::hideEvent(QHideEvent *event)
{
    QMainWindow::hideEvent(event);
    InitControls();
}

void TFormMain::closeEvent(QCloseEvent *event)
{
    if (bConverting) {
        // The window stays until the batch has ended; Yes aborts it and closes then.
        event->ignore();
        // An abort is already under way; further close requests wait for the batch to end.
        if (m_closeWhenConverted)
            return;
        const bool abort = Hooks.AskAbortOnClose ? Hooks.AskAbortOnClose() : askAbortOnClose();
        if (!abort)
            return;
        m_closeWhenConverted = true;
        // Checked again because the batch may have ended while the question was open.
        if (bConverting)
            m_engine->abort();
        else
            QTimer::singleShot(0, this, &QWidget::close); // it ended while the question was open
        return;
    }
    // The close sequence gets each step as a callback; the hooks may be empty, and the sequence
    // decides which steps run.
    TCloseSteps steps;
    steps.isConverting = [this] { return bConverting; };
    steps.isPreviewPlaying = Hooks.IsPreviewPlaying;
    steps.requestStopAdding = [this] { m_listCommands->adder()->requestStop(); };
    steps.closePreview = Hooks.ClosePreview;
    steps.startExitTimer = [this] { tmExit->start(); };
    steps.saveSettings = [this] { SaveSettingsToIni(); };
    steps.saveListFiles = Hooks.SaveListFiles;
    steps.deletePreviewBatch = [this] { DeletePreviewBatchFile(AppParams.BatPreview); };
    steps.saveLastProfile = Hooks.SaveLastProfile;
    steps.closeSecondaryForms = [this] { CloseAllSecondaryForms(); };
    steps.hideMainWindow = [this] {
        hide();
        m_tray->hide();
    };
    // A playing preview defers the close to the exit timer.
    if (RunCloseSequence(steps, runParams().bAutoClose) != TCloseOutcome::Closed) {
        event->ignore();
        return;
    }
    event->accept();
    // Emitted only once the close is accepted.
    Q_EMIT closed();
}

void TFormMain::CloseAllSecondaryForms()
{
    // Closes whichever of these six windows are visible.
    for (QWidget *f : std::initializer_list<QWidget *>{FormCmdLine, FormFileInfo, FormAbout, FormErrors, FormOptions,
                                                        FormProgress})
        if (f && f->isVisible())
            f->close();
}

void TFormMain::actStayOnTopExecute()
{
    // The setting is flipped before the flag is changed, so the secondary windows below follow the
    // new state.
    m_stayOnTop = !m_stayOnTop;
    const bool wasVisible = isVisible();
    setWindowFlag(Qt::WindowStaysOnTopHint, m_stayOnTop);
    if (wasVisible)
        show(); // changing the flag re-creates the native window hidden
    // The secondary windows follow, so they stay above the main window.
    for (TSecondaryForm *f : secondaryForms())
        f->setStaysOnTop(m_stayOnTop);
    // Kept checked in step with the state, as the command's own check state is not relied on.
    m_actions->actStayOnTop->setChecked(m_stayOnTop);
}

void TFormMain::actMinimizeToTrayExecute()
{
    // The tray icon is shown before the window hides, so there is a way back.
    if (QSystemTrayIcon::isSystemTrayAvailable()) {
        m_tray->show();
        hide();
    } else {
        // Without a tray the window could not be found again: minimise it instead.
        showMinimized();
    }
    InitControls();
}

void TFormMain::actShowHideMainWindowExecute()
{
    if (isVisible()) {
        // Hiding takes the options, progress and about windows along with the main window.
        for (QWidget *w : std::initializer_list<QWidget *>{FormOptions, this, FormProgress, FormAbout})
            if (w)
                w->hide();
    } else {
        show();
        raise();
        activateWindow();
        // A running batch brings its progress window back with the main window.
        if (bConverting && FormProgress)
            FormProgress->show();
    }
    // The tray icon shows only while the window is hidden and a tray exists.
    m_tray->setVisible(!isVisible() && QSystemTrayIcon::isSystemTrayAvailable());
    InitControls();
}

void TFormMain::actEscExecute()
{
    // Esc never closes the window during a batch.
    if (!bConverting)
        close();
}

void TFormMain::actHelpExecute()
{
    // The quick start page is opened from the share directory.
    OpenLocalOnDesktop(this, AppParams.ShareDir + QLatin1Char('/') + AppLinks::quickStartPage(), Strings.Own.msgCannotOpenOnDesktop);
}

void TFormMain::actShowHideSettingsPanelExecute()
{
    m_panel->toggleCollapsed();
    InitControls();
}

void TFormMain::updateSectionCaptions()
{
    m_panel->section(TSettingsPanel::Output)->setRightCaption(m_encoderPanel->outputHeaderCaption());
    const QString warning = m_encoderPanel->encoderWarning();
    // An encoder warning replaces the audio section's caption and is shown flagged.
    m_panel->section(TSettingsPanel::Audio)->setRightCaption(
        warning.isEmpty() ? m_encoderPanel->audioHeaderCaption() : warning, !warning.isEmpty());
}
