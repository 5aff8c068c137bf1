#pragma once

// A D-Bus daemon of the test's own, and the services of the desktop the program talks
// to (logind's Inhibit, the notification service), answered by the test on a connection
// of their own. The addresses must be in the environment before the program's first
// use of a bus, since Qt keeps the system and session connections for the process.

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusUnixFileDescriptor>
#include <QObject>
#include <QProcess>
#include <QStringList>
#include <QVariantMap>

#include <memory>

class TPrivateBus
{
public:
    TPrivateBus() = default;
    ~TPrivateBus();
    // Empty on success, else why the bus could not be had (no dbus-daemon ...).
    QString start();
    QString address() const { return m_address; }
    // A connection of the test's own to the bus, named name.
    QDBusConnection connect(const QString &name) const;

private:
    std::unique_ptr<QProcess> m_daemon;
    QString m_address;
};

// logind's manager: Inhibit answers with the writing end of a pipe and keeps the reading
// end, so the test sees when the last copy of the lock is closed. PowerOff powers nothing
// off: it counts, and refuses when told to.
class TLogindStandIn : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.login1.Manager")
public:
    explicit TLogindStandIn(QObject *parent = nullptr) : QObject(parent) {}
    ~TLogindStandIn() override;
    QStringList lastCall;  // what, who, why, mode
    int calls = 0;
    // 1: a lock handed out is still held by somebody; 0: all copies closed; -1: none handed out.
    int lockHeld() const;
    int powerOffCalls = 0;
    bool lastInteractive = true;
    QString powerOffRefusal; // not empty: PowerOff answers with this error message

public Q_SLOTS:
    QDBusUnixFileDescriptor Inhibit(const QString &what, const QString &who, const QString &why, const QString &mode);
    void PowerOff(bool interactive);

private:
    int m_readEnd = -1;
};

class TNotificationsStandIn : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    explicit TNotificationsStandIn(QObject *parent = nullptr) : QObject(parent) {}
    struct Call {
        QString appName;
        uint replacesId = 0;
        QString appIcon, summary, body;
        QStringList actions;
        QVariantMap hints;
        int timeout = 0;
    };
    QList<Call> calls;

public Q_SLOTS:
    uint Notify(const QString &appName, uint replacesId, const QString &appIcon, const QString &summary,
                const QString &body, const QStringList &actions, const QVariantMap &hints, int timeout);
};

// The file manager's interface: records what it was asked, or answers with an error.
class TFileManagerStandIn : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")
public:
    explicit TFileManagerStandIn(QObject *parent = nullptr) : QObject(parent) {}
    struct Call {
        QString method;
        QStringList uris;
        QString startupId;
    };
    QList<Call> calls;
    bool fail = false;

public Q_SLOTS:
    void ShowItems(const QStringList &uris, const QString &startupId);
    void ShowItemProperties(const QStringList &uris, const QString &startupId);

private:
    void answer(const QString &method, const QStringList &uris, const QString &startupId);
};
