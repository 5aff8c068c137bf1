// The main window's side of playback and of the command-line window: "Play" and the
// "Start from N%" items run the selected row in FFplay, a second start, a conversion or
// closing stop it; the command-line window shows the selected row's commands.

#include "gui/mainwindow/MainWindow.h"

#include "core/conversion/CmdLineText.h"
#include "core/conversion/ConversionEngine.h"
#include "core/conversion/Playback.h"
#include "core/conversion/PlaybackProcess.h"
#include "core/encoding/CommandBuilder.h"
#include "core/encoding/ProfileItemLook.h"
#include "core/filelist/FileListModel.h"
#include "core/filelist/FileListRows.h"
#include "core/filelist/SelectionTracker.h"
#include "core/i18n/AppStrings.h"
#include "core/media/FFmpegInfo.h"
#include "core/platform/Platform.h"
#include "gui/encoding/EncoderPanel.h"
#include "gui/filelist/FileGrid.h"
#include "gui/filelist/FileListCommands.h"
#include "gui/mainwindow/MainActions.h"
#include "gui/windows/FormCmdLine.h"

#include <QAction>
#include <QItemSelectionModel>
#include <QStatusBar>

namespace {

// The quoted path and the arguments as one line, for reading and copying.
QString commandLineText(const QString &exe, const QString &paramsText)
{
    return QLatin1Char('"') + exe + QLatin1Char('"') + paramsText;
}

} // namespace

void TFormMain::connectRunAndPlayback()
{
    m_playback = new TPlaybackProcess(this);
    // One name per user, not one that every user of /tmp shares.
    const QString script = PreviewScriptFileName();
    if (!script.isEmpty())
        AppParams.BatPreview = script;

    Hooks.ParseRunParams = [this] { ParseRunParams(); };
    Hooks.IsPreviewPlaying = [this] { return IsPreviewPlaying(); };
    Hooks.ClosePreview = [this] {
        ClosePreview();
        // A conversion starts afresh: the next "Play" begins at the start again.
        PreviewStartPercent = 0;
        bStartFromPercent = false;
    };
    Hooks.ForgetPreview = [this] { m_playback->forget(); };

    TMainActions *a = m_actions;
    connect(a->actPlay, &QAction::triggered, this, &TFormMain::actPlayExecute);
    for (QAction *item : std::as_const(a->actStartFrom))
        connect(item, &QAction::triggered, this, [this, item] { StartFromPercent_Filters(item->data().toInt()); });
    connect(a->actShowCmdLine, &QAction::triggered, this, [this] { actShowCmdLineExecute(false); });

    TSelectionHooks track = m_listCommands->tracker()->hooks();
    track.refreshCmdLine = [this] {
        actShowCmdLineExecute(true);
        if (FormCmdLine)
            FormCmdLine->raise();
    };
    track.setPlayEnabled = [this](bool on) {
        if (bConverting)
            return;
        m_actions->actPlay->setEnabled(on);
        for (QAction *item : std::as_const(m_actions->actStartFrom))
            item->setEnabled(on);
    };
    m_listCommands->tracker()->setHooks(track);

    connect(m_playback, &TPlaybackProcess::finished, this, [this](int, bool stoppedByUs) {
        if (stoppedByUs)
            return;
        // A vanished or unreadable file: FFplay's complaint, where the user sees it.
        const QString failure = PlaybackFailureText(m_playback->lines());
        if (!failure.isEmpty())
            statusBar()->showMessage(failure, 15000);
    });
}

void TFormMain::initPlaybackControls()
{
    const bool rows = m_model->rowCount() > 0;
    m_actions->actPlay->setEnabled(rows);
    for (QAction *item : std::as_const(m_actions->actStartFrom))
        item->setEnabled(rows);
    m_actions->actShowCmdLine->setEnabled(true);
}

bool TFormMain::IsPreviewPlaying() const
{
    return m_playback && m_playback->isPlaying();
}

void TFormMain::ClosePreview()
{
    if (m_playback)
        m_playback->stop();
}

void TFormMain::StartFromPercent_Filters(int percent)
{
    PreviewStartPercent = ClampStartPercent(percent);
    bStartFromPercent = true;
    actPlayExecute();
}

void TFormMain::actPlayExecute()
{
    ClosePreview();
    if (!bStartFromPercent)
        PreviewStartPercent = 0;
    QItemSelectionModel *sm = m_grid->view()->selectionModel();
    if (m_model->rowCount() > 0 && m_listCommands->selectedRow() < 0 && sm) {
        const QModelIndex first = m_model->index(0, 0);
        sm->setCurrentIndex(first, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    const int row = m_listCommands->selectedRow();
    if (!IsValidRowIndex(*m_model, row))
        return;
    const QString fileName = GetNgFullFileName(*m_model, row);

    const TVideoFileInfo info = analysedFileInfo(fileName);
    const EncoderSettings settings = m_encoderPanel->settings();
    TEncodingParams ep;
    ep.fIn = fileName;
    if (bStartFromPercent) {
        // From the chosen point to the end; the time range is not read.
        ep.StartOffsetMs = PreviewStartOffsetMs(PreviewStartPercent, qint64(info.Duration));
        ep.DurationMs = -1;
    } else {
        // The time range alone: without one FFplay plays the whole file, no "-t".
        GetAdditionalParamsStr(ep, settings, nullptr, false);
    }
    const TFFplayCommand cmd = GetFFplayParamsStr(ep, settings.Audio.Volume);
    if (!m_playback->start(AppParams.ffplay, cmd.Args))
        showPlaybackFailure();
}

void TFormMain::showPlaybackFailure()
{
    if (m_playback->missingTool()) {
        const QString where = AppParams.ffplay.isEmpty() ? QStringLiteral("ffplay") : AppParams.ffplay;
        showWarning(QStringLiteral("msgFFplayNotFound"),
                    FormatMsg(Strings.Own.msgFFplayNotFound, where,
                              Platform::toolInstallHint(Platform::Tool::FFplay)));
    } else {
        showWarning(QStringLiteral("msgFFplayCannotStart"),
                    FormatMsg(Strings.Own.msgFFplayCannotStart, AppParams.ffplay, m_playback->errorText()));
    }
}

void TFormMain::actShowCmdLineExecute(bool fromList)
{
    if (!FormCmdLine)
        return;
    if (!fromList) {
        if (FormCmdLine->isVisible()) {
            FormCmdLine->hide();
            return;
        }
    } else if (!FormCmdLine->isVisible()) {
        return;
    }
    bStartFromPercent = false;

    QString fileName;
    TVideoFileInfo info;
    const int row = m_listCommands->selectedRow();
    if (IsValidRowIndex(*m_model, row)) {
        fileName = GetNgFullFileName(*m_model, row);
        info = analysedFileInfo(fileName);
    }
    const EncoderSettings settings = m_encoderPanel->settings();
    const TCmdLineText t = BuildCmdLineText(fileName, info, settings, m_encoderPanel->output(), AppParams,
                                            ConversionTextsFrom(Strings).Builder);

    // What "Play" would run for the same row: the time range, the volume.
    TEncodingParams ep;
    ep.fIn = fileName.isEmpty() ? QStringLiteral("<input_file>") : fileName;
    GetAdditionalParamsStr(ep, settings, nullptr, false);
    const QString ffplayLine = commandLineText(AppParams.ffplay, GetFFplayParamsStr(ep, settings.Audio.Volume).Text);

    FormCmdLine->SetLang();
    FormCmdLine->SetStyleColors(AppParams.DarkStyle || IsDarkStyleName(AppParams.StyleName));
    FormCmdLine->setMonospaceFont(AppParams.MonospaceFont);
    FormCmdLine->SetMemoText(t.FFmpeg, t.Params, t.OutputName, ffplayLine, t.MeasureLine);
    FormCmdLine->show();
}
