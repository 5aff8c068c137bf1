/*
 * Sends one Notify call to the freedesktop notification service on the session bus without waiting
 * for the reply, so the result only says whether the message left.
 */
#include "core/platform/DesktopNotification.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QStringList>
#include <QVariantMap>

bool SendDesktopNotification(const TDesktopNotification &n)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("/org/freedesktop/Notifications"),
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("Notify"));
    QVariantMap hints;
    if (!n.DesktopEntry.isEmpty())
        hints.insert(QStringLiteral("desktop-entry"), n.DesktopEntry);
    // Notify's arguments in order: app name, 0 so no earlier notification is replaced, icon,
    // summary, body, no actions, the hints and the timeout.
    call << n.AppName << quint32(0) << n.AppIcon << n.Summary << n.Body << QStringList() << hints << qint32(n.TimeoutMs);
    // The answer (an id, or "no such service") changes nothing here.
    return bus.send(call);
}
