// The main window's side of the file information and tools report windows: the two
// commands, the window following the selected row, and when the commands are enabled.

#include "gui/mainwindow/MainWindow.h"

#include "core/base/Procs.h"
#include "core/filelist/FileListModel.h"
#include "core/filelist/FileListRows.h"
#include "core/filelist/SelectionTracker.h"
#include "core/media/FFmpegInfo.h"
#include "core/reports/ToolsReport.h"
#include "gui/conversion/MonospaceFont.h"
#include "gui/filelist/FileGrid.h"
#include "gui/filelist/FileListCommands.h"
#include "gui/mainwindow/FFmpegNotFound.h"
#include "gui/mainwindow/MainActions.h"
#include "gui/windows/FormFileInfo.h"
#include "gui/windows/FormToolsInfo.h"

#include <QAction>
#include <QFileInfo>
#include <QTableView>

void TFormMain::connectInfoWindows(TSelectionHooks &track)
{
    connect(m_actions->actShowHideFileInfo, &QAction::triggered, this, &TFormMain::actShowHideFileInfoExecute);
    connect(m_actions->actToolsInfo, &QAction::triggered, this, &TFormMain::actToolsInfoExecute);
    // A hidden window is filled when it is opened; its tools need not run before.
    track.showFileInfo = [this](const TVideoFileInfo &info) {
        if (FormFileInfo && FormFileInfo->isVisible())
            showFileInfo(info);
    };
}

void TFormMain::initInfoWindowControls()
{
    m_actions->actShowHideFileInfo->setEnabled(m_model->rowCount() > 0);
    // The report needs no list and no tool: a missing tool is what it shows.
    m_actions->actToolsInfo->setEnabled(true);
}

void TFormMain::showFileInfo(const TVideoFileInfo &info)
{
    if (!FormFileInfo)
        return;
    // Tools and fonts may have changed in the options since the last showing.
    FormFileInfo->setAppParams(AppParams, m_appDir);
    FormFileInfo->setMonospaceFont(MonospaceFont(AppParams.MonospaceFont));
    FormFileInfo->setWindowTitle(Strings.FileInfo.Caption + QStringLiteral("   ::   ") + QFileInfo(info.FileName).fileName()
                                 + QStringLiteral("   ::   ") + FileSizeToStr(info.FileSize, QStringLiteral(" bytes")));
    FormFileInfo->UpdateList(info, 1, 1);
}

void TFormMain::actShowHideFileInfoExecute()
{
    if (!FormFileInfo)
        return;
    FormFileInfo->setWindowTitle(Strings.FileInfo.Caption);
    if (FormFileInfo->isVisible())
        FormFileInfo->close();
    else
        FormFileInfo->show();
    if (m_model->rowCount() > 0 && m_listCommands->selectedRow() < 0)
        m_grid->view()->selectRow(0);
    const int row = m_listCommands->selectedRow();
    if (!FormFileInfo->isVisible() || !IsValidRowIndex(*m_model, row))
        return;
    if (!QFileInfo(AppParams.ffmpeg).isFile()) {
        ShowFFmpegNotFound(this, Strings);
        return;
    }
    const QString file = GetNgFullFileName(*m_model, row);
    const TVideoFileInfo info = analysedFileInfo(file);
    showFileInfo(info);
}

void TFormMain::actToolsInfoExecute()
{
    if (!FormToolsInfo)
        return;
    FormToolsInfo->setMonospaceFont(MonospaceFont(AppParams.MonospaceFont));
    FormToolsInfo->setReport(ToolsReport(AppParams, 18, m_appDir));
    FormToolsInfo->show();
    FormToolsInfo->raise();
}

TVideoFileInfo TFormMain::analysedFileInfo(const QString &fileName)
{
    TVideoFileInfo info;
    if (!m_session->analyses().lookup(fileName, info)) {
        GetFileInfo_FFmpeg(fileName, AppParams.ffmpeg, AppParams.MediaInfoDll, info);
        m_session->analyses().store(fileName, info);
    }
    return info;
}
