// The run parameters, applied once after the first showing: tool locations, profiles,
// files and list files in the order given, then an unattended conversion when asked.

#include "gui/mainwindow/MainWindow.h"

#include "core/filelist/FileAdder.h"
#include "core/settings/RunParams.h"
#include "gui/encoding/EncoderPanel.h"
#include "gui/filelist/FileListCommands.h"

#include <QDir>

void TFormMain::ParseRunParams()
{
    if (m_runParamsApplied)
        return;
    m_runParamsApplied = true;
    if (m_runArguments.isEmpty())
        return;

    TRunParamsContext context;
    context.CurrentDir = QDir::currentPath();
    context.ProfilesDir = AppParams.ProfilesDir;
    context.ShippedProfilesDir = AppParams.ShippedProfilesDir;
    context.Tools = {AppParams.ffmpeg, AppParams.ffplay, AppParams.MediaInfoDll, AppParams.ToolsDir};
    context.Run = AppParams.RunParams;
    const TRunParamsResult r = ::ParseRunParams(m_runArguments, context);

    AppParams.RunParams = r.Run;
    AppParams.ffmpeg = r.Tools.ffmpeg;
    AppParams.ffplay = r.Tools.ffplay;
    AppParams.MediaInfoDll = r.Tools.MediaInfoDll;
    AppParams.ToolsDir = r.Tools.ToolsDir;
    m_listCommands->refreshSettings(); // the adder and the selection read the tools

    // Unattended: a list file that cannot be read must not wait for an answer.
    if (r.Run.Silent >= 1) {
        TFileListUi ui = m_listCommands->ui();
        ui.warn = nullptr;
        m_listCommands->setUi(ui);
    }

    // Profiles take effect at once (a conversion reads the settings when it starts);
    // files and lists are added in their order, one after the other.
    QStringList files;
    const auto flushFiles = [this, &files] {
        if (!files.isEmpty())
            m_listCommands->addFiles(files);
        files.clear();
    };
    for (const TRunStep &step : r.Steps) {
        switch (step.kind) {
        case TRunStep::DefaultProfile:
            m_encoderPanel->actSetDefault_AllEncodersExecute();
            break;
        case TRunStep::LoadProfile:
            m_encoderPanel->LoadProfile(step.path);
            break;
        case TRunStep::AddFile:
            files << step.path;
            break;
        case TRunStep::LoadFileList:
            flushFiles();
            m_listCommands->LoadFileList(step.path);
            break;
        }
    }
    flushFiles();
    InitControls();

    if (AppParams.RunParams.bAutoConvert)
        m_listCommands->adder()->addStep([this] { actConvertExecute(); });
}
