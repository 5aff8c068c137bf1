/*
 * Runs a dbus-daemon child process for the test and provides objects that answer D-Bus calls in
 * the manner of logind, the notification service and the file manager. start() must succeed before
 * connect(), since connect uses the address read from the daemon's output. The answering objects
 * record each call in public fields the test reads. The logind one hands out pipe ends so lockHeld
 * can tell whether any copy is still open.
 */
#include "PrivateBus.h"

#include <QStandardPaths>

#include <fcntl.h>
#include <unistd.h>

TPrivateBus::~TPrivateBus()
{
    // Asks the daemon to quit first, and kills it only if it has not exited within five seconds.
    if (m_daemon) {
        m_daemon->terminate();
        if (!m_daemon->waitForFinished(5000))
            m_daemon->kill();
        m_daemon->waitForFinished(5000);
    }
}

QString TPrivateBus::start()
{
    const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
    if (daemon.isEmpty())
        return QStringLiteral("dbus-daemon is not installed (Debian package dbus-daemon)");
    m_daemon = std::make_unique<QProcess>();
    m_daemon->setProcessChannelMode(QProcess::SeparateChannels);
    // --nofork keeps the daemon inside this QProcess, and --print-address=1 writes its address as
    // one line on standard output.
    m_daemon->start(daemon, {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--nosyslog"),
                             QStringLiteral("--print-address=1")});
    if (!m_daemon->waitForStarted(10000))
        return QStringLiteral("dbus-daemon did not start: ") + m_daemon->errorString();
    // Waits until a whole line is available or ten seconds pass with no new output.
    while (!m_daemon->canReadLine() && m_daemon->waitForReadyRead(10000)) {
    }
    m_address = QString::fromUtf8(m_daemon->readLine()).trimmed();
    if (m_address.isEmpty())
        return QStringLiteral("dbus-daemon gave no address: ") + QString::fromLocal8Bit(m_daemon->readAllStandardError());
    return QString();
}

QDBusConnection TPrivateBus::connect(const QString &name) const
{
    return QDBusConnection::connectToBus(m_address, name);
}

TLogindStandIn::~TLogindStandIn()
{
    if (m_readEnd >= 0)
        ::close(m_readEnd);
}

QDBusUnixFileDescriptor TLogindStandIn::Inhibit(const QString &what, const QString &who, const QString &why,
                                               const QString &mode)
{
    ++calls;
    lastCall = {what, who, why, mode};
    int fds[2];
    // O_CLOEXEC keeps the pipe out of child processes, whose inherited copies would hold the lock
    // open.
    if (::pipe2(fds, O_CLOEXEC) != 0)
        return {};
    // Only the newest lock is tracked, because an earlier read end is closed when a new one is
    // handed out.
    if (m_readEnd >= 0)
        ::close(m_readEnd);
    m_readEnd = fds[0];
    ::fcntl(m_readEnd, F_SETFL, O_NONBLOCK);
    QDBusUnixFileDescriptor lock(fds[1]); // a copy: ours closes now
    ::close(fds[1]);
    return lock;
}

int TLogindStandIn::lockHeld() const
{
    if (m_readEnd < 0)
        return -1;
    char c;
    const ssize_t n = ::read(m_readEnd, &c, 1);
    // While a writer is still open, a nonblocking read finds no data and fails with -1, which also
    // gives 1.
    return n == 0 ? 0 : 1; // end of file once every writing end is closed
}

void TLogindStandIn::PowerOff(bool interactive)
{
    ++powerOffCalls;
    lastInteractive = interactive;
    // sendErrorReply turns the reply to this call into an AccessDenied error, while the counters
    // above still change.
    if (!powerOffRefusal.isEmpty())
        sendErrorReply(QDBusError::AccessDenied, powerOffRefusal);
}

uint TNotificationsStandIn::Notify(const QString &appName, uint replacesId, const QString &appIcon,
                                   const QString &summary, const QString &body, const QStringList &actions,
                                   const QVariantMap &hints, int timeout)
{
    calls << Call{appName, replacesId, appIcon, summary, body, actions, hints, timeout};
    // Ids count from 1, so the first call returns 1 and the third returns 3.
    return uint(calls.size());
}

void TFileManagerStandIn::ShowItems(const QStringList &uris, const QString &startupId)
{
    answer(QStringLiteral("ShowItems"), uris, startupId);
}

void TFileManagerStandIn::ShowItemProperties(const QStringList &uris, const QString &startupId)
{
    answer(QStringLiteral("ShowItemProperties"), uris, startupId);
}

void TFileManagerStandIn::answer(const QString &method, const QStringList &uris, const QString &startupId)
{
    // Each call is recorded before fail is checked, so failed calls also appear in calls.
    calls << Call{method, uris, startupId};
    if (fail)
        sendErrorReply(QDBusError::Failed, QStringLiteral("cannot show that"));
}
