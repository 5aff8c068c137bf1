/*
 * Drives the main window's shutdown through callbacks the caller supplies, turns a run's outcome
 * into the exit status, and removes the preview batch file.
 */
#include "core/settings/CloseSequence.h"

#include <QFile>
#include <QFileInfo>

static void run(const std::function<void()> &step)
{
    if (step)
        step();
}

TCloseOutcome RunCloseSequence(const TCloseSteps &s, bool autoClose)
{
    // A running conversion refuses the close before any step runs, so nothing is saved or stopped.
    if (s.isConverting && s.isConverting())
        return TCloseOutcome::Refused;
    run(s.requestStopAdding);
    // A playing preview ends this pass right after stopping the add loop: nothing is saved yet,
    // and the exit timer runs the whole sequence again.
    if (s.isPreviewPlaying && s.isPreviewPlaying()) {
        run(s.closePreview);
        run(s.startExitTimer);
        return TCloseOutcome::Deferred;
    }
    if (!autoClose)
        run(s.saveSettings);
    run(s.saveListFiles);
    run(s.deletePreviewBatch);
    if (!autoClose)
        run(s.saveLastProfile);
    run(s.closeSecondaryForms);
    run(s.hideMainWindow);
    return TCloseOutcome::Closed;
}

int RunExitStatus(const TRunOutcome &o)
{
    // Checked in this order, so a missing FFmpeg outranks an interruption, which outranks failed
    // files.
    if (o.FFmpegMissing)
        return esFFmpegMissing;
    if (o.Interrupted)
        return esInterrupted;
    if (o.ErrorCount > 0 || o.NotConverted > 0 || o.StoppedEarly)
        return esFailed;
    return esOk;
}

bool DeletePreviewBatchFile(const QString &fileName)
{
    if (fileName.isEmpty())
        return true;
    const QFileInfo fi(fileName);
    if (!fi.exists() && !fi.isSymLink())
        return true;
    if (QFile::remove(fileName))
        return true;
    // chmod follows links: never change the permissions of whatever a link points to.
    if (fi.isSymLink())
        return false;
    QFile::setPermissions(fileName, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return QFile::remove(fileName);
}
