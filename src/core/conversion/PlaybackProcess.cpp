/*
 * Runs one FFplay through a TConsoleRunner child, forwarding its lines and finish as signals.
 * m_stopping marks a stop started by stop(), so the next finished signal reports it as ours and
 * then resets the flag. start() always stops a running playback first, and the destructor
 * disconnects before stopping so no signal leaves a half-destroyed object.
 */
#include "core/conversion/PlaybackProcess.h"

#include "core/process/ConRun.h"

#include <QFileInfo>

TPlaybackProcess::TPlaybackProcess(QObject *parent) : QObject(parent), m_runner(new TConsoleRunner(this))
{
    connect(m_runner, &TConsoleRunner::lineReceived, this, [this](const QString &line, bool) {
        Q_EMIT lineReceived(line);
    });
    connect(m_runner, &TConsoleRunner::finished, this, [this](int code) {
        m_exitCode = code;
        // Read and reset together, so one stop() marks only the finish that follows it.
        const bool ours = m_stopping;
        m_stopping = false;
        Q_EMIT finished(code, ours);
    });
}

TPlaybackProcess::~TPlaybackProcess()
{
    // Disconnected first, so stopping here emits no finished signal during destruction.
    m_runner->disconnect(this);
    stop();
}

bool TPlaybackProcess::start(const QString &ffplay, const QStringList &args)
{
    stop();
    m_errorText.clear();
    m_missing = false;
    m_program = ffplay;
    m_args = args;
    m_exitCode = -1;
    const QFileInfo fi(ffplay);
    // Checked before launching, so a missing or non-executable FFplay is reported with its path as
    // the error text.
    if (ffplay.isEmpty() || !fi.isFile() || !fi.isExecutable()) {
        m_missing = true;
        m_errorText = ffplay;
        return false;
    }
    m_runner->clearLines();
    if (!m_runner->start(ffplay, args)) {
        m_errorText = m_runner->errorText();
        return false;
    }
    Q_EMIT started();
    return true;
}

void TPlaybackProcess::stop()
{
    if (!m_runner->isRunning())
        return;
    m_stopping = true;
    m_runner->SendToConsoleApp(QStringLiteral("q"));
    m_runner->kill();
    // The killed child is reaped at once, so a new playback may start right after.
    m_runner->waitForFinished(3000);
}

void TPlaybackProcess::forget()
{
    if (m_runner->isRunning()) {
        m_runner->kill();
        m_runner->waitForFinished(3000);
    }
}

bool TPlaybackProcess::isPlaying() const
{
    return m_runner->isRunning();
}

QStringList TPlaybackProcess::lines() const
{
    return m_runner->lines();
}
