#include "core/platform/SleepInhibitor.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

TSleepInhibitor::TSleepInhibitor(QObject *parent) : QObject(parent)
{
}

TSleepInhibitor::~TSleepInhibitor() = default;

void TSleepInhibitor::acquire(const QString &why)
{
    if (m_asked)
        return;
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected() || !(bus.connectionCapabilities() & QDBusConnection::UnixFileDescriptorPassing))
        return;
    m_asked = true;
    const quint64 generation = ++m_generation;
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
        QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("Inhibit"));
    call << QStringLiteral("sleep:idle") << QStringLiteral("Wavelore") << why << QStringLiteral("block");
    // Not started on demand: a machine without logind has nothing to keep awake.
    call.setAutoStartService(false);
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, 10000), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher, generation] {
        watcher->deleteLater();
        const QDBusPendingReply<QDBusUnixFileDescriptor> reply = *watcher;
        // Released (or asked again) meanwhile: the answer's descriptor closes with it.
        if (generation != m_generation || !m_asked)
            return;
        if (reply.isValid() && reply.value().isValid())
            m_fd = reply.value();
        else
            m_asked = false;
        Q_EMIT answered(m_fd.isValid());
    });
}

void TSleepInhibitor::release()
{
    ++m_generation;
    m_asked = false;
    // The last copy of the descriptor closes it, and logind lets the machine sleep.
    m_fd = QDBusUnixFileDescriptor();
}
