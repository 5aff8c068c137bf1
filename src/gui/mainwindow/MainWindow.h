#pragma once

// The main window: the program's frame. It brings the subsystems up in a fixed order,
// owns the file list, the settings panel, the commands, the tray icon and the timers,
// and shuts everything down in a fixed order.

#include "core/settings/AppContext.h"
#include "core/settings/CloseSequence.h"
#include "core/settings/SettingsFile.h"
#include "core/base/AppParams.h"
#include "core/base/IniFile.h"
#include "core/i18n/AppStrings.h"
#include "core/i18n/LangIniList.h"
#include "core/session/AppSession.h"

#include <QMainWindow>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <memory>

class QAction;
class QMenu;
class QSplitter;
class QSystemTrayIcon;
class QTimer;
class QToolBar;
class TFileGrid;
class TFileIcons;
class TFileListCommands;
class TFileListColumnActions;
class TFileListModel;
class TMainActions;
class TMenuMnemonics;
class TSecondaryForm;
class TSettingsPanel;
class TEncoderCommands;
class TEncoderPanel;
class TFormAbout;
class TFormCheckUpdate;
class TFormCmdLine;
class TFormErrors;
class TFormFileInfo;
class TFormListFileEdit;
class TFormOptions;
class TFormProgress;
class TFormToolsInfo;
class TVisualStyles;
class TWindowShortcuts;
class TConversionDialogs;
class TConversionEngine;
class TPlaybackProcess;
class IPowerOff;
struct TBatchResult;
struct TDesktopNotification;
struct TJobProgress;
struct TSelectionHooks;
struct TVideoFileInfo;

// Work of other parts of the program that the frame calls at its place in the start,
// close and timer sequences. An empty hook is skipped.
struct TMainHooks {
    std::function<void()> ParseRunParams;    // about 800 ms after the first showing
    std::function<bool()> IsPreviewPlaying;  // closing waits for a playing preview
    std::function<void()> ClosePreview;
    std::function<void()> ForgetPreview;     // when the exit timer fires
    std::function<void()> SaveListFiles;
    std::function<void()> SaveLastProfile;
    // "Save BAT file...": the file to write, empty when cancelled. Default: a save dialog.
    std::function<QString(const QString &caption, const QString &startDir)> ChooseScriptFile;
    // Closing while converting: true aborts the conversion and closes. Default: Yes/No box.
    std::function<bool()> AskAbortOnClose;
    // The end of a batch told to the desktop. Default: the notification service.
    std::function<void(const TDesktopNotification &)> Notify;
};

class TFormMain : public QMainWindow
{
    Q_OBJECT
public:
    static constexpr int DesignedWidth = TMainSettings::DesignedWidth;
    static constexpr int DesignedHeight = TMainSettings::DesignedHeight;

    // Takes over the context's folders, tools, strings and start-up settings: the
    // window's session is made from it.
    explicit TFormMain(TAppContext context, QWidget *parent = nullptr);
    // Starts from LoadAppContext(appDir).
    explicit TFormMain(const QString &appDir, QWidget *parent = nullptr);
    ~TFormMain() override;

    // The secondary windows, created after the main window in their fixed order.
    void createSecondaryForms();
    QStringList secondaryFormOrder() const;

    // ---- the application's state, read-only from outside
    // What the window converts from: context, conversion records, file list, analyses
    // and engine. The window shows and edits its records.
    TAppSession &session() const { return *m_session; }
    const TAppParams &appParams() const { return AppParams; }
    // Replaces the application record as a whole; nothing is re-applied at once, the
    // window and its parts read the new values when they next act.
    void setAppParams(const TAppParams &params);
    const TAppStrings &strings() const { return Strings; }
    const TLangIniList &langIniList() const { return LangIniList; }
    const TMainHooks &hooks() const { return Hooks; }
    void setHooks(TMainHooks hooks);
    // A batch runs (also while only a script is written).
    bool isConverting() const { return bConverting; }
    // The interface language from a language file over English (empty: English alone),
    // on every window; the language setting itself stays.
    void applyLanguageFile(const QString &fileName);

    // The secondary windows; null before createSecondaryForms().
    TFormOptions *optionsWindow() const { return FormOptions; }
    TFormProgress *progressWindow() const { return FormProgress; }
    TFormFileInfo *fileInfoWindow() const { return FormFileInfo; }
    TFormErrors *errorsWindow() const { return FormErrors; }
    TFormCmdLine *cmdLineWindow() const { return FormCmdLine; }
    TFormAbout *aboutWindow() const { return FormAbout; }
    TFormToolsInfo *toolsInfoWindow() const { return FormToolsInfo; }
    TFormListFileEdit *listFileEditWindow() const { return FormListFileEdit; }
    TFormCheckUpdate *checkUpdateWindow() const { return FormCheckUpdate; }

    TMainActions *actions() const { return m_actions; }
    TSettingsPanel *settingsPanel() const { return m_panel; }
    // The settings panel's sections as a view of the encoder and output settings.
    TEncoderPanel *encoderPanel() const { return m_encoderPanel; }
    TFileGrid *grid() const { return m_grid; }
    TFileListModel *listModel() const { return &m_session->fileList(); }
    TFileListColumnActions *columnActions() const { return m_columnActions; }
    TFileListCommands *listCommands() const { return m_listCommands; }
    QSystemTrayIcon *trayIcon() const { return m_tray; }
    QMenu *listMenu() const { return m_popNg; }
    QMenu *columnsMenu() const { return m_popColumns; }
    QToolBar *mainToolBar() const { return m_mainToolBar; }
    QToolBar *listToolBar() const { return m_listToolBar; }
    const TMainSettings &settings() const { return m_settings; }
    bool isFirstRun() const { return m_firstRun; }
    bool isStayOnTop() const { return m_stayOnTop; }
    bool isAfterFirstShow() const { return m_afterFirstShow; }

    // The frame's timers: run parameters after the first showing, the panel's layout
    // after a change, the close that waited for a playing preview.
    const QTimer *parseRunParamsTimer() const { return tmParseRunParams; }
    const QTimer *fixControlPosTimer() const { return tmFixControlPos; }
    const QTimer *exitTimer() const { return tmExit; }

    void SaveSettingsToIni();
    // The commands' enabling, the panel's texts and the list footer from the state in force.
    void InitControls();

    // The conversion: every checked row, or only their commands into a script.
    void actConvertExecute();
    // The system asks the program to end: a running batch is aborted without asking,
    // then the window closes.
    void requestTermination();
    // The exit status once the window has closed: with -AUTOCLOSE how the run went
    // (RunExitStatus); otherwise 0, or 130 when a termination signal stopped a batch.
    int exitStatus() const;
    TConversionEngine *conversionEngine() const { return &m_session->engine(); }
    TConversionDialogs *conversionDialogs() const { return m_dialogs.get(); }
    // "Close Windows" after a conversion powers off through this (default: logind).
    void setPowerOff(std::unique_ptr<IPowerOff> powerOff);
    int simultaneousConversions() const;

    // Where the desktop launcher goes; empty: the desktop folder.
    void setShortcutDesktopDir(const QString &dir) { ShortcutDesktopDir = dir; }

    // ---- run parameters and playback (MainRunParams.cpp, MainPlayback.cpp)
    // The program's arguments after its name; tmParseRunParams applies them once.
    void setRunArguments(const QStringList &args) { m_runArguments = args; }
    void ParseRunParams();
    // Files another start of the program handed over ("Open with" in a file manager):
    // the window comes to the front and they are added as a drop would add them, once
    // a running batch has ended.
    void addHandedFiles(const QStringList &paths);
    // "Play" (F5) and the "Start from N%" items: the selected row in FFplay.
    void actPlayExecute();
    void StartFromPercent_Filters(int percent);
    void ClosePreview();
    bool IsPreviewPlaying() const;
    TPlaybackProcess *playback() const { return m_playback; }
    // Where the next "Play" starts, when a "Start from N%" item asked for it.
    int previewStartPercent() const { return PreviewStartPercent; }
    bool startsFromPercent() const { return bStartFromPercent; }

    // ---- visual styles (MainStyles.cpp)
    // "Windows" first, then the style files found in StylesDir.
    QStringList visualStyleNames() const;
    QString activeVisualStyle() const;
    // Switches the style and recolours every window; the window keeps its place. The
    // choice goes to StyleName and DarkStyle and is saved with the settings.
    void ApplyVisualStyle(const QString &name);
    QString toolbarSkin() const { return m_toolbarSkin; }

Q_SIGNALS:
    // The close sequence has run to its end; the program may quit.
    void closed();
    // A batch has ended and its closing steps have run.
    void conversionFinished();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    // Goes explicitly in the destructor, after the windows that read its texts and
    // before the members its engine asks through.
    std::unique_ptr<TAppSession> m_session;
    // The session's context and list under the names the window's parts use.
    TAppParams &AppParams;
    TAppStrings &Strings;
    TLangIniList &LangIniList;
    TFileListModel *m_model;
    TConversionEngine *m_engine;
    TMainHooks Hooks;
    bool bConverting = false;

    TFormOptions *FormOptions = nullptr;
    TFormProgress *FormProgress = nullptr;
    TFormFileInfo *FormFileInfo = nullptr;
    TFormErrors *FormErrors = nullptr;
    TFormCmdLine *FormCmdLine = nullptr;
    TFormAbout *FormAbout = nullptr;
    TFormToolsInfo *FormToolsInfo = nullptr;
    TFormListFileEdit *FormListFileEdit = nullptr;
    TFormCheckUpdate *FormCheckUpdate = nullptr;

    QTimer *tmParseRunParams;
    QTimer *tmFixControlPos;
    QTimer *tmExit;

    QString ShortcutDesktopDir;
    int PreviewStartPercent = 0;
    bool bStartFromPercent = false;

    void buildWindow();
    void connectCommands();
    void connectInfoWindows(TSelectionHooks &track); // MainInfoWindows.cpp
    void initInfoWindowControls();                   // MainInfoWindows.cpp
    void connectOptionsCommands(); // MainOptions.cpp
    void prepareOptionsForms();    // MainOptions.cpp, once the secondary windows exist
    QList<TSecondaryForm *> secondaryForms() const;
    TScreenInfo screenInfo() const;

    void LoadSettingsFromIni();
    void SetLang();
    void CalcFooter();
    void CloseAllSecondaryForms();

    // The frame's commands.
    void actStayOnTopExecute();
    void actMinimizeToTrayExecute();
    void actShowHideMainWindowExecute();
    void actEscExecute();
    void actHelpExecute();
    void actShowHideSettingsPanelExecute();
    void actSaveBATExecute();
    // The main window's commands, toolbars, file list and settings sections, off while
    // a batch runs and back afterwards.
    void DisableAll();
    void EnableAll();
    // "Show / hide error log" (F11): enabled while the log holds entries or is shown.
    void actShowHideFormErrorsExecute();
    // "Show progress window" (F8): brings the progress window up, with the last run's texts.
    void actShowProgressWindowExecute();

    // ---- The file information and tools report windows (MainInfoWindows.cpp).
    // Shows or hides the file information window with the selected row's analysis.
    void actShowHideFileInfoExecute();
    // Shows the tools report, label width 18.
    void actToolsInfoExecute();
    // A selected row's analysis, into the file information window.
    void showFileInfo(const TVideoFileInfo &info);

    // ---- Options window, language switch, favourite output folders, update check and
    // About (MainOptions.cpp, MainLanguage.cpp).
    // The favourite output folders: read at start, written at close.
    void LoadListFiles();
    bool SaveListFiles();
    // The output-folder box offers the active favourite folders.
    void LoadComboList();
    void actShowOptionsExecute();
    void actAboutExecute();
    void actCheckUpdateExecute();
    void actEditOutputDirListExecute();
    void actCreateDesktopShortcutExecute();
    // Switches to the language list's item at index: English first, then its file, then
    // the texts of every window and of the list footer. Kept at close.
    void SwitchLanguage(int index);
    // fromList: the selection changed while the window is open (refresh, never hide).
    void actShowCmdLineExecute(bool fromList = false);

    QString m_appDir;
    // The settings file as read at start, until the secondary windows have their keys.
    TIniFile m_startSettings;
    bool m_startSettingsRead = false;
    TMainSettings m_settings;
    TMainActions *m_actions = nullptr;
    TFileGrid *m_grid = nullptr;
    TFileListColumnActions *m_columnActions = nullptr;
    TFileListCommands *m_listCommands = nullptr;
    std::unique_ptr<TFileIcons> m_fileIcons;
    int m_chapterIconIndex = -1;
    TSettingsPanel *m_panel = nullptr;
    TEncoderPanel *m_encoderPanel = nullptr;
    TEncoderCommands *m_encoderCommands = nullptr;
    void updateSectionCaptions();
    QSplitter *m_splitter = nullptr;
    QToolBar *m_mainToolBar = nullptr;
    QToolBar *m_listToolBar = nullptr;
    QMenu *m_popNg = nullptr;
    QMenu *m_popColumns = nullptr;
    QMenu *m_popTi = nullptr;
    QSystemTrayIcon *m_tray = nullptr;
    TMenuMnemonics *m_mnemonics = nullptr; // the menus' Alt+letter keys, from the texts in force
    QStringList m_formOrder;
    bool m_stayOnTop = false;
    bool m_afterFirstShow = false;
    bool m_firstRun = true;
    bool m_updatingControls = false;
    // Raises or lowers the updating-controls flag for the window and its column menus.
    void setUpdatingControls(bool on);

    bool runConversion(bool batOnly, const QString &scriptFile);
    void conversionEnded(const TBatchResult &result);
    void showConversionProgress(const TJobProgress &progress);
    void afterConversionAction(const TBatchResult &result);
    void notifyBatchEnd(const TBatchResult &result, bool batOnly);
    void addHandedFilesNow(); // unless a batch runs
    void holdCommands();
    QString chooseScriptFile(const QString &caption, const QString &startDir);
    bool askAbortOnClose();
    void showWarning(const QString &name, const QString &text);
    // Convert refused: the file name pattern holds a placeholder that is unknown.
    void refuseNamePattern(const QString &error);
    // The report the cache holds for an unchanged file, else FFmpeg's analysis, kept.
    TVideoFileInfo analysedFileInfo(const QString &fileName);
    std::unique_ptr<TConversionDialogs> m_dialogs;
    std::unique_ptr<IPowerOff> m_powerOff;
    QList<QPointer<QAction>> m_heldCommands; // enabled before the batch, off during it
    QString m_captionBeforeBatch;
    bool m_closeWhenConverted = false; // the window closes once the aborted batch ended
    bool m_batOnly = false;
    QStringList m_handedFiles;         // handed over during a batch: added after it
    QString m_scriptFile;
    // How the run went so far, for the exit status.
    TRunOutcome m_runOutcome;
    bool m_signalInterrupted = false;  // a termination signal stopped a batch or a pending one
    bool m_autoConvertPending = false; // -AUTOCONVERT asked for a batch that has not ended yet
    // The run parameters in force, or those the arguments ask for before they are applied.
    TRunParams requestedRunParams() const;
    const TRunParams &runParams() const { return m_session->settings().Run; }
    void setRunParams(const TRunParams &run);
    // The unattended ending: after any message still open, the window closes.
    void autoCloseAfterBatch();
    void updateErrorLogCommand();
    TWindowShortcuts *m_windowShortcuts = nullptr;

    // ---- visual styles (MainStyles.cpp)
    // The colour set, toolbar skin and icons of a style name on the main window's own
    // controls and the secondary windows that have their own colours.
    void SetStyleColors(const QString &styleName);
    void createVisualStyles();
    void applyStartStyle();
    std::unique_ptr<TVisualStyles> m_visualStyles;
    QString m_toolbarSkin = QStringLiteral("main");
    QString m_colorStyleName; // the name the colours were last applied for
    // ---- run parameters, playback and the command-line window
    void connectRunAndPlayback();
    void initPlaybackControls();
    void showPlaybackFailure();
    QStringList m_runArguments;
    TPlaybackProcess *m_playback = nullptr;
    bool m_runParamsApplied = false;
};
