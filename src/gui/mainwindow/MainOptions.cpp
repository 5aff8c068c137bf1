// The main window's side of the options window, the favourite output folders, the
// update check and the About window.

#include "gui/mainwindow/MainWindow.h"

#include "core/base/AppCaption.h"

#include "core/filelist/DirListFile.h"
#include "core/platform/DesktopShortcut.h"
#include "core/platform/FileIdentity.h"
#include "core/platform/Platform.h"
#include "gui/encoding/EncoderPanel.h"
#include "gui/filelist/FileGrid.h"
#include "gui/filelist/FileListColumnActions.h"
#include "gui/mainwindow/MainActions.h"
#include "gui/windows/FormAbout.h"
#include "gui/windows/FormCheckUpdate.h"
#include "gui/windows/FormListFileEdit.h"
#include "gui/windows/FormOptions.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStatusBar>
#include <QSysInfo>
#include <QTimer>

// Enables the four commands without any condition, since none of them depends on the file list,
// and routes each to its handler.
void TFormMain::connectOptionsCommands()
{
    TMainActions *a = m_actions;
    for (QAction *c : {a->actShowOptions, a->actAbout, a->actCheckUpdate, a->actEditOutputDirList})
        c->setEnabled(true);
    connect(a->actShowOptions, &QAction::triggered, this, &TFormMain::actShowOptionsExecute);
    connect(a->actAbout, &QAction::triggered, this, &TFormMain::actAboutExecute);
    connect(a->actCheckUpdate, &QAction::triggered, this, &TFormMain::actCheckUpdateExecute);
    connect(a->actEditOutputDirList, &QAction::triggered, this, &TFormMain::actEditOutputDirListExecute);
    // The column toggles that the options window shows refresh it while it is open.
    connect(m_columnActions, &TFileListColumnActions::optionsColumnToggled, this, [this] {
        if (FormOptions && FormOptions->isVisible())
            FormOptions->InitControls();
    });
    // A SaveListFiles hook that is already set is kept; only an empty one gets this window's
    // saver.
    if (!Hooks.SaveListFiles)
        Hooks.SaveListFiles = [this] { SaveListFiles(); };
}

// Must run after the options, list-edit, update-check and About windows exist, because none of
// them is checked for null here.
void TFormMain::prepareOptionsForms()
{
    TOptionsHooks hooks;
    // Works on a copy of the kept settings with the grid's current look laid over it, so asking
    // for the look never changes m_settings.
    hooks.listLook = [this] {
        TMainSettings s = m_settings;
        m_grid->storeLook(s);
        return s;
    };
    hooks.applyListLook = [this](const TMainSettings &s) {
        // The grid is given the look first and then read back into m_settings, so the kept
        // settings match what the grid shows.
        m_grid->applyLook(s);
        m_grid->storeLook(m_settings);
    };
    hooks.switchLanguage = [this](int index) { SwitchLanguage(index); };
    hooks.createShortcut = [this] { actCreateDesktopShortcutExecute(); };
    FormOptions->setHooks(std::move(hooks));

    FormListFileEdit->setDataDir(QFileInfo(AppParams.ListFile_Directories).absolutePath());
    FormCheckUpdate->setUpdateAddress(AppParams.UpdateCheckUrl);
    FormCheckUpdate->setMonospaceFont(AppParams.MonospaceFont);
    FormAbout->setToolPaths(AppParams.ffmpeg, AppParams.MediaInfoDll);
}

void TFormMain::LoadListFiles()
{
    // Cleared first so that reading the file replaces the old entries instead of adding to them.
    AppParams.ArrListOutputDirectories.clear();
    ReadDirListFile(AppParams.ListFile_Directories, AppParams.ArrListOutputDirectories, true);
}

bool TFormMain::SaveListFiles()
{
    const QString file = AppParams.ListFile_Directories;
    if (file.isEmpty())
        return false;
    // The list's folder is made when missing; when it cannot be, the list is not saved.
    const QString dir = QFileInfo(file).absolutePath();
    // mkpath also succeeds when the folder already exists; the isDir check then turns away a path
    // that names something other than a folder.
    if (!QDir().mkpath(dir) || !QFileInfo(dir).isDir())
        return false;
    return WriteDirListFile(file, AppParams.ArrListOutputDirectories, true, true,
                            QStringLiteral("\r\n;List of directories\r\n;"));
}

void TFormMain::LoadComboList()
{
    // Only the entries that ActiveDirListValues returns reach the encoder panel's folder list.
    m_encoderPanel->setOutputDirectories(ActiveDirListValues(AppParams.ArrListOutputDirectories));
}

void TFormMain::actShowOptionsExecute()
{
    if (FormOptions)
        FormOptions->showInFront();
}

void TFormMain::actAboutExecute()
{
    if (FormAbout)
        FormAbout->showInFront();
}

void TFormMain::actCheckUpdateExecute()
{
    if (!FormCheckUpdate)
        return;
    FormCheckUpdate->scheduleCheck(AppParams.UpdateCheckUrl);
    FormCheckUpdate->showInFront();
}

void TFormMain::actEditOutputDirListExecute()
{
    if (!FormListFileEdit)
        return;
    QList<TListFileRec> &list = AppParams.ArrListOutputDirectories;
    // Duplicates are removed before editing and again after saving, with case counted or not as
    // the platform's file names require.
    RemoveDirListDuplicates(list, Platform::fileNamesIgnoreCase());
    const QString current = m_encoderPanel->output().OutDir;
    FormListFileEdit->setFolderStart(current, AppParams.LastDir);
    FormListFileEdit->LoadGridData(list, current);
    FormListFileEdit->SetLang();
    // Any result other than Accepted drops the edits, but the first removal of duplicates stays in
    // the list.
    if (FormListFileEdit->exec() != QDialog::Accepted)
        return;
    FormListFileEdit->SaveGridData(list);
    RemoveDirListDuplicates(list, Platform::fileNamesIgnoreCase());
    // The folder list is reloaded and the controls are set up again, so the panel shows the edited
    // folders.
    LoadComboList();
    InitControls();
}

void TFormMain::actCreateDesktopShortcutExecute()
{
    TDesktopShortcut s;
    s.Target = QCoreApplication::applicationFilePath();
    s.WorkingDir = QCoreApplication::applicationDirPath();
    // The program's own caption: the window's may show a selected file or a batch's progress.
    s.Description = MainCaption();
    // A non-empty ShortcutDesktopDir takes the place of the platform's desktop folder.
    const QString desktop = ShortcutDesktopDir.isEmpty() ? Platform::desktopDir() : ShortcutDesktopDir;
    const TShortcutResult result = CreateDesktopShortcut(desktop, s, FindTrustTool());
    // The outcome stays in the status bar for 15000 ms, that is, 15 seconds.
    statusBar()->showMessage(ShortcutResultMessage(Strings.Own, result, desktop, s.FileName), 15000);
}
