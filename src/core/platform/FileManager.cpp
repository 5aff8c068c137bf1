/*
 * Talks to the freedesktop FileManager1 service. It checks that the service runs or can be
 * started, then sends ShowItems or ShowItemProperties asynchronously. The caller's fallback runs
 * when the service is absent or the call fails.
 */
#include "core/platform/FileManager.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusReply>
#include <QStringList>
#include <QUrl>

namespace {

const QString kFileManagerService = QStringLiteral("org.freedesktop.FileManager1");

} // namespace

bool FileManagerAvailable()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface())
        return false;
    // A running service is enough; otherwise the bus must list it as activatable, so the call
    // itself can start it on demand.
    if (bus.interface()->isServiceRegistered(kFileManagerService).value())
        return true;
    const QDBusReply<QStringList> names = bus.interface()->activatableServiceNames();
    return names.isValid() && names.value().contains(kFileManagerService);
}

void AskFileManager(TFileManagerRequest request, const QString &file, const std::function<void()> &fallback)
{
    if (!FileManagerAvailable()) {
        if (fallback)
            fallback();
        return;
    }
    const QString method = request == TFileManagerRequest::ShowItemProperties ? QStringLiteral("ShowItemProperties")
                                                                                : QStringLiteral("ShowItems");
    QDBusMessage msg = QDBusMessage::createMethodCall(kFileManagerService, QStringLiteral("/org/freedesktop/FileManager1"),
                                                      kFileManagerService, method);
    // The file as a URI, and no start-up notification id.
    msg << QStringList{QUrl::fromLocalFile(file).toString()} << QString();
    // The watcher lives until the call ends or its 5000 ms timeout passes; a timeout also comes
    // back as an error and so runs the fallback.
    auto *watcher = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(msg, 5000));
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher, [watcher, fallback] {
        if (watcher->isError() && fallback)
            fallback();
        // The lambda holds its own copy of fallback, so it outlives the caller's reference;
        // deleteLater frees the watcher once the slot has returned.
        watcher->deleteLater();
    });
}
