// The main window's side of a conversion: the settings of the batch, the commands off
// while it runs, the row statuses, the progress in the caption and the tray, and the
// steps after it (errors, the after-conversion action, a close that waited for it).

#include "gui/mainwindow/MainWindow.h"

#include "core/conversion/BatchEndNotice.h"
#include "core/conversion/ConversionEngine.h"
#include "core/filelist/FileListColumns.h"
#include "core/filelist/FileListModel.h"
#include "core/i18n/AppStrings.h"
#include "core/platform/PowerOff.h"
#include "core/settings/RunParams.h"
#include "gui/controls/FlipPanel.h"
#include "gui/conversion/ConversionDialogs.h"
#include "gui/conversion/FormErrors.h"
#include "gui/conversion/FormProgress.h"
#include "gui/encoding/EncoderPanel.h"
#include "gui/filelist/FileGrid.h"
#include "gui/mainwindow/MainActions.h"
#include "gui/mainwindow/SettingsPanel.h"

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QRegularExpression>
#include <QStatusBar>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QToolBar>

namespace {

// A caption from a command's text: no mnemonic marks, no trailing dots.
QString dialogCaption(QString text)
{
    text.replace(QLatin1String("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QStringLiteral("\x01"), QStringLiteral("&"));
    while (text.endsWith(QLatin1Char('.')) || text.endsWith(QChar(0x2026)))
        text.chop(1);
    return text.trimmed();
}

// The patterns of a filter text ("Batch files (*.BAT)"), each in both cases so that a
// case-sensitive file system shows "x.bat" as well as "X.BAT".
QString withBothCases(const QString &filter)
{
    static const QRegularExpression patterns(QStringLiteral("\\(([^()]*)\\)\\s*$"));
    const QRegularExpressionMatch m = patterns.match(filter);
    if (!m.hasMatch())
        return filter;
    QStringList out;
    for (const QString &p : m.captured(1).split(QLatin1Char(' '), Qt::SkipEmptyParts))
        for (const QString &v : {p, p.toLower(), p.toUpper()})
            if (!out.contains(v))
                out << v;
    return filter.left(m.capturedStart(0)) + QLatin1Char('(') + out.join(QLatin1Char(' ')) + QLatin1Char(')');
}

// The extension a filter stands for: its first pattern's, in lower case.
QString filterSuffix(const QString &filter)
{
    static const QRegularExpression pattern(QStringLiteral("\\*\\.([A-Za-z0-9]+)"));
    const QRegularExpressionMatch m = pattern.match(filter);
    return m.hasMatch() ? m.captured(1).toLower() : QString();
}

} // namespace

int TFormMain::simultaneousConversions() const
{
    return m_encoderPanel->simultaneousConversions();
}

void TFormMain::setPowerOff(std::unique_ptr<IPowerOff> powerOff)
{
    m_powerOff = std::move(powerOff);
}

void TFormMain::holdCommands()
{
    // The tray's way back to the window stays.
    for (QAction *a : QWidget::actions()) {
        if (a == m_actions->actShowHideMainWindow || !a->isEnabled())
            continue;
        a->setEnabled(false);
        if (!m_heldCommands.contains(a))
            m_heldCommands << a;
    }
}

void TFormMain::DisableAll()
{
    holdCommands();
    for (QWidget *w : std::initializer_list<QWidget *>{m_mainToolBar, m_listToolBar, m_grid})
        w->setEnabled(false);
    for (int i = 0; i < TSettingsPanel::SectionCount; ++i)
        m_panel->section(TSettingsPanel::Section(i))->setEnabled(false);
}

void TFormMain::EnableAll()
{
    for (const QPointer<QAction> &a : std::as_const(m_heldCommands))
        if (a)
            a->setEnabled(true);
    m_heldCommands.clear();
    for (QWidget *w : std::initializer_list<QWidget *>{m_mainToolBar, m_listToolBar, m_grid})
        w->setEnabled(true);
    for (int i = 0; i < TSettingsPanel::SectionCount; ++i)
        m_panel->section(TSettingsPanel::Section(i))->setEnabled(true);
    InitControls();
}

void TFormMain::actConvertExecute()
{
    runConversion(false, QString());
}

void TFormMain::actSaveBATExecute()
{
    if (bConverting)
        return;
    const QString caption = dialogCaption(Strings.Main.actSaveBAT);
    const QString startDir = AppParams.LastDir.isEmpty() ? m_appDir : AppParams.LastDir;
    const QString file = Hooks.ChooseScriptFile ? Hooks.ChooseScriptFile(caption, startDir)
                                                : chooseScriptFile(caption, startDir);
    if (file.isEmpty())
        return;
    runConversion(true, QFileInfo(file).absoluteFilePath());
}

QString TFormMain::chooseScriptFile(const QString &caption, const QString &startDir)
{
    const QString shell = Strings.Own.dlgSaveBAT_ShellFilter;
    const QString batch = withBothCases(Strings.Main.dlgSaveBAT_Filter);
    QFileDialog dlg(this, caption, startDir);
    dlg.setObjectName(QStringLiteral("dlgSaveBAT"));
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    dlg.setFileMode(QFileDialog::AnyFile);
    dlg.setOption(QFileDialog::DontConfirmOverwrite, false);
#ifdef Q_OS_WIN
    dlg.setNameFilters({batch, shell});
    const QString first = batch;
#else
    dlg.setNameFilters({shell, batch});
    const QString first = shell;
#endif
    dlg.selectNameFilter(first);
    dlg.setDefaultSuffix(filterSuffix(first));
    connect(&dlg, &QFileDialog::filterSelected, &dlg,
            [&dlg](const QString &filter) { dlg.setDefaultSuffix(filterSuffix(filter)); });
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return QString();
    return dlg.selectedFiles().constFirst();
}

bool TFormMain::runConversion(bool batOnly, const QString &scriptFile)
{
    if (bConverting || m_engine->state().bConverting)
        return false;

    // A pattern with an unknown placeholder names nothing: refuse before anything starts.
    const QString patternError = m_encoderPanel->namePatternError();
    if (!patternError.isEmpty()) {
        refuseNamePattern(patternError);
        return false;
    }

    // The panels and the progress window keep the session's records up to date.
    const TConversionSettings settings = m_session->batchSettings({batOnly, scriptFile});
    const QList<TConversionEntry> entries = m_session->batchEntries();

    bConverting = true;
    m_batOnly = batOnly;
    m_scriptFile = scriptFile;
    m_captionBeforeBatch = windowTitle();
    m_dialogs->setSilent(settings.Run.Silent);
    if (Hooks.ClosePreview)
        Hooks.ClosePreview();
    if (FormErrors) {
        FormErrors->setLog(TErrorLog(), 0);
        FormErrors->setWindowTitle(Strings.Errors.Caption);
    }
    DisableAll();
    if (FormProgress)
        FormProgress->attach(m_engine);

    const bool showProgress = !batOnly && !(settings.Run.bAutoConvert && settings.Run.Silent >= 1);
    if (!m_session->startBatch(settings, entries)) {
        // Cannot happen while bConverting is kept in step; put the window back.
        bConverting = false;
        EnableAll();
        return false;
    }
    // An early stop (no FFmpeg, nothing checked) has already ended the batch.
    if (bConverting && showProgress && FormProgress) {
        FormProgress->show();
        FormProgress->raise();
    }
    return true;
}

void TFormMain::refuseNamePattern(const QString &error)
{
    const TRunParams &run = runParams();
    // The user sees the field that needs the change.
    TFlipPanel *output = m_panel->section(TSettingsPanel::Output);
    if (!output->isExpanded())
        output->setExpanded(true);
    if (run.Silent < 1)
        showWarning(QStringLiteral("msgNamePatternRefused"), FormatMsg(Strings.Own.msgNamePatternRefused, error));
    m_encoderPanel->focusNamePattern();
    // An unattended run ends as one that stopped before converting.
    m_autoConvertPending = false;
    m_runOutcome.StoppedEarly = true;
    if (run.bAutoConvert && run.bAutoClose)
        autoCloseAfterBatch();
}

void TFormMain::showConversionProgress(const TJobProgress &p)
{
    if (!bConverting || m_batOnly)
        return;
    setWindowTitle(QStringLiteral("(%1/%2) %3 % - Wavelore").arg(p.FileNo).arg(p.FilesTotal).arg(p.Percent));
    m_tray->setToolTip(QStringLiteral("Wavelore - %1 - %2 %")
                           .arg(FormatMsg(Strings.Own.stTrayFileOf, QString::number(p.FileNo),
                                          QString::number(p.FilesTotal)))
                           .arg(p.Percent));
}

void TFormMain::showWarning(const QString &name, const QString &text)
{
    auto *box = new QMessageBox(QMessageBox::Warning, QStringLiteral("Wavelore"), text, QMessageBox::Ok, this);
    box->setObjectName(name);
    box->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    box->setAttribute(Qt::WA_DeleteOnClose, true);
    box->setWindowModality(Qt::WindowModal);
    box->show();
}

void TFormMain::conversionEnded(const TBatchResult &r)
{
    // Clean-up: always, also after an early stop.
    const bool batOnly = m_batOnly;
    bConverting = false;
    EnableAll();
    setWindowTitle(m_captionBeforeBatch.isEmpty() ? QStringLiteral("Wavelore") : m_captionBeforeBatch);
    m_tray->setToolTip(QStringLiteral("Wavelore"));
    if (FormErrors)
        FormErrors->setLog(m_engine->errorLog(), r.ErrorCount);
    if (FormProgress && FormProgress->closeAfterConversion())
        FormProgress->hide();

    m_autoConvertPending = false;
    m_runOutcome.FFmpegMissing = r.FFmpegMissing;
    m_runOutcome.ErrorCount = r.ErrorCount;
    m_runOutcome.StoppedEarly = !r.StopMessage.isEmpty();
    m_runOutcome.Interrupted = m_signalInterrupted || r.Aborted || r.ForceStop;
    updateErrorLogCommand();

    if (m_closeWhenConverted) {
        m_batOnly = false;
        Q_EMIT conversionFinished();
        close();
        return;
    }
    notifyBatchEnd(r, batOnly);
    // Files handed over by another start while the list was busy.
    addHandedFilesNow();
    if (batOnly && r.ReachedEnd && !r.ScriptWritten && runParams().Silent < 1)
        showWarning(QStringLiteral("msgScriptNotWritten"),
                    FormatMsg(Strings.Own.msgScriptNotWritten, m_scriptFile, r.ScriptError));
    if (batOnly && r.ScriptWritten)
        statusBar()->showMessage(FormatMsg(Strings.Own.stScriptWritten, QDir::toNativeSeparators(m_scriptFile)), 15000);
    // The ending follows a batch that ran its course (or was aborted by the user); an
    // unattended run ends also after an early stop, so a script never waits for it.
    if (r.ReachedEnd)
        afterConversionAction(r);
    else if (runParams().bAutoClose)
        autoCloseAfterBatch();
    m_batOnly = false;
    Q_EMIT conversionFinished();
}

void TFormMain::notifyBatchEnd(const TBatchResult &r, bool batOnly)
{
    TBatchEndSituation situation;
    situation.ScriptOnly = batOnly;
    situation.Silent = runParams().Silent;
    situation.InFront = QApplication::activeWindow() != nullptr;
    if (!WantsBatchEndNotice(r, situation))
        return;
    QString icon = QGuiApplication::desktopFileName();
    if (icon.isEmpty())
        icon = QStringLiteral("org.wavelore.Wavelore");
    const TDesktopNotification n = BatchEndNotice(r, Strings, icon);
    if (Hooks.Notify)
        Hooks.Notify(n);
    else
        SendDesktopNotification(n);
}

void TFormMain::afterConversionAction(const TBatchResult &r)
{
    const TRunParams &run = runParams();
    if (r.ErrorCount > 0 && FormErrors)
        FormErrors->setWindowTitle(QStringLiteral("%1 (%2)").arg(Strings.Main.Errors).arg(r.ErrorCount));
    if (run.bAutoClose) {
        if (r.ErrorCount > 0 && run.Silent != 2 && !r.ForceStop && FormErrors) {
            FormErrors->setLog(m_engine->errorLog(), r.ErrorCount);
            FormErrors->exec();
        }
        autoCloseAfterBatch();
        return;
    }
    if (r.ErrorCount > 0 && !r.ForceStop && FormErrors) {
        FormErrors->show();
        FormErrors->raise();
    }
    // Writing a script converts nothing: no reason to close or to power off after it.
    if (m_batOnly || r.FilesTotal <= 0 || r.ForceStop || r.Aborted || r.ErrorCount > 0)
        return;
    switch (m_encoderPanel->afterConversion()) {
    case 1:
        close();
        break;
    case 2: {
        const QString why = m_powerOff ? m_powerOff->powerOff() : QStringLiteral("-");
        if (why.isEmpty())
            close();
        else
            showWarning(QStringLiteral("msgPowerOffFailed"), FormatMsg(Strings.Own.msgPowerOffFailed, why));
        break;
    }
    default:
        break;
    }
}

bool TFormMain::askAbortOnClose()
{
    QMessageBox box(QMessageBox::Question, QStringLiteral("Wavelore"),
                    FormatMsg(Strings.Own.msgAbortConversionOnClose), QMessageBox::Yes | QMessageBox::No, this);
    box.setDefaultButton(QMessageBox::No);
    box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    return box.exec() == QMessageBox::Yes;
}

void TFormMain::autoCloseAfterBatch()
{
    // A message shown below -SILENT=2 is read first; the window closes once it is gone.
    for (QMessageBox *box : findChildren<QMessageBox *>()) {
        if (!box->isVisible())
            continue;
        connect(
            box, &QDialog::finished, this,
            [this] { QTimer::singleShot(0, this, &TFormMain::autoCloseAfterBatch); }, Qt::SingleShotConnection);
        return;
    }
    hide();
    if (FormProgress)
        FormProgress->hide();
    close();
}

TRunParams TFormMain::requestedRunParams() const
{
    if (m_runParamsApplied || m_runArguments.isEmpty())
        return runParams();
    TRunParamsContext context;
    context.Run = runParams();
    return ::ParseRunParams(m_runArguments, context).Run;
}

int TFormMain::exitStatus() const
{
    if (requestedRunParams().bAutoClose)
        return RunExitStatus(m_runOutcome);
    return m_signalInterrupted ? int(esInterrupted) : int(esOk);
}

void TFormMain::updateErrorLogCommand()
{
    if (bConverting)
        return; // everything stays off during a batch
    m_actions->actShowHideFormErrors->setEnabled(FormErrors && (!FormErrors->lines().isEmpty() || FormErrors->isVisible()));
}

void TFormMain::actShowHideFormErrorsExecute()
{
    if (!FormErrors)
        return;
    if (FormErrors->isVisible())
        FormErrors->close();
    else
        FormErrors->showInFront();
    updateErrorLogCommand();
}

void TFormMain::actShowProgressWindowExecute()
{
    if (FormProgress)
        FormProgress->showInFront();
}

void TFormMain::requestTermination()
{
    // The work an unattended run was started for is cut short: the exit status says so.
    if (bConverting || m_autoConvertPending || (!m_runParamsApplied && requestedRunParams().bAutoConvert)) {
        m_signalInterrupted = true;
        m_runOutcome.Interrupted = true;
    }
    if (!bConverting) {
        close();
        return;
    }
    m_dialogs->setEnding(true);
    m_closeWhenConverted = true;
    m_engine->abort();
}
