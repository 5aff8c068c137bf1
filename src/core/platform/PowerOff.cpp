#include "core/platform/PowerOff.h"

#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusReply>

QString TLogindPowerOff::powerOff()
{
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected()) {
        const QString why = bus.lastError().message();
        return why.isEmpty() ? QStringLiteral("The D-Bus system bus is not available.") : why;
    }
    QDBusInterface manager(QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
                           QStringLiteral("org.freedesktop.login1.Manager"), bus);
    if (!manager.isValid()) {
        // Without logind on the bus Qt may leave the error empty, which would read as success.
        const QDBusError e = manager.lastError();
        if (!e.message().isEmpty())
            return e.message();
        return e.isValid() ? e.name() : QStringLiteral("systemd-logind is not available on the D-Bus system bus.");
    }
    // false: no interactive authentication; a refusal comes back as an error.
    const QDBusReply<void> reply = manager.call(QStringLiteral("PowerOff"), false);
    if (!reply.isValid()) {
        const QDBusError e = reply.error();
        return e.message().isEmpty() ? e.name() : e.message();
    }
    return QString();
}
