// The run parameters, applied once after the first showing: tool locations, profiles,
// files and list files in the order given, then an unattended conversion when asked.

#include "gui/mainwindow/MainWindow.h"

#include "core/filelist/FileAdder.h"
#include "core/filelist/FileListColumns.h"
#include "core/filelist/FileListModel.h"
#include "core/settings/RunParams.h"
#include "gui/encoding/EncoderPanel.h"
#include "gui/filelist/FileListCommands.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

#include <utility>

#include <cstdio>

namespace {

QString sameFileKey(const QString &path)
{
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(path) : canonical;
}

} // namespace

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
    context.Run = runParams();
    const TRunParamsResult r = ::ParseRunParams(m_runArguments, context);

    setRunParams(r.Run);
    AppParams.ffmpeg = r.Tools.ffmpeg;
    AppParams.ffplay = r.Tools.ffplay;
    AppParams.MediaInfoDll = r.Tools.MediaInfoDll;
    AppParams.ToolsDir = r.Tools.ToolsDir;
    m_listCommands->refreshSettings(); // the adder and the selection read the tools

    // A script learns of a misspelt name from stderr and the exit status.
    for (const QString &missing : r.MissingInputs) {
        const QByteArray line = QStringLiteral("wavelore: input not found: %1\n").arg(missing).toLocal8Bit();
        std::fwrite(line.constData(), 1, size_t(line.size()), stderr);
    }
    std::fflush(stderr);
    m_runOutcome.NotConverted += int(r.MissingInputs.size());

    // Unattended: a list file that cannot be read must not wait for an answer.
    if (r.Run.Silent >= 1) {
        TFileListUi ui = m_listCommands->ui();
        ui.warn = nullptr;
        m_listCommands->setUi(ui);
    }

    // Profiles take effect at once (a conversion reads the settings when it starts);
    // files and lists are added in their order, one after the other.
    QStringList files;
    QStringList named;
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
            named << step.path;
            break;
        case TRunStep::LoadFileList:
            flushFiles();
            m_listCommands->LoadFileList(step.path);
            break;
        }
    }
    flushFiles();
    InitControls();

    // A named file the list did not take (not a media file, unreadable) is not converted.
    if (!named.isEmpty())
        m_listCommands->adder()->addStep([this, named] {
            QSet<QString> listed;
            for (int row = 0; row < m_model->rowCount(); ++row)
                listed.insert(sameFileKey(m_model->value(row, colFullFileName).toString()));
            for (const QString &file : named)
                if (!listed.contains(sameFileKey(file)))
                    ++m_runOutcome.NotConverted;
        });
    if (runParams().bAutoConvert) {
        m_autoConvertPending = true;
        m_listCommands->adder()->addStep([this] { actConvertExecute(); });
    }
}

void TFormMain::addHandedFiles(const QStringList &paths)
{
    if (isMinimized())
        showNormal();
    else if (!isVisible())
        actShowHideMainWindowExecute(); // back from the tray
    raise();
    activateWindow();
    // During a batch hand-overs pile up; a path waits there once.
    QSet<QString> waiting(m_handedFiles.cbegin(), m_handedFiles.cend());
    for (const QString &p : paths) {
        if (!waiting.contains(p)) {
            waiting.insert(p);
            m_handedFiles << p;
        }
    }
    addHandedFilesNow();
}

void TFormMain::addHandedFilesNow()
{
    if (bConverting || m_handedFiles.isEmpty())
        return;
    m_listCommands->dropPaths(std::exchange(m_handedFiles, QStringList()));
}
