/*
 * Asks the login manager on the D-Bus system bus to power off. The result is an empty string on
 * success, or else a readable reason for the failure.
 */
#include "gui/mainwindow/LogindPowerOff.h"

#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusReply>

QString TLogindPowerOff::powerOff()
{
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected()) {
        const QString why = bus.lastError().message();
        // Empty means success to callers, so a bus that failed without any error text still has to
        // yield a non-empty reason.
        return why.isEmpty() ? QStringLiteral("The D-Bus system bus is not available.") : why;
    }
    QDBusInterface manager(QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
                           QStringLiteral("org.freedesktop.login1.Manager"), bus);
    if (!manager.isValid())
        return manager.lastError().message();
    // false: no interactive authentication; a refusal comes back as an error.
    const QDBusReply<void> reply = manager.call(QStringLiteral("PowerOff"), false);
    if (!reply.isValid()) {
        const QDBusError e = reply.error();
        // An error without a message falls back to its D-Bus error name, so the reason is not left
        // empty.
        return e.message().isEmpty() ? e.name() : e.message();
    }
    return QString();
}
