#pragma once

// One window per settings folder: a start finds the running program through a local
// socket in the user's runtime folder and hands it its files, or becomes the program
// that listens. A local socket rather than D-Bus: it needs no session bus (ssh, bare
// window managers, xvfb), and its name can follow the settings folder, so two portable
// copies, or a test's copy in a temporary folder, never take each other's files.

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>

class QLocalServer;
class QLocalSocket;

class TSingleInstance : public QObject
{
    Q_OBJECT
public:
    enum class Role {
        HandedOver, // a running program took the files: this one ends
        Serving,    // this one listens for later starts
        Alone,      // neither: it runs on its own (no runtime folder, the other one hangs)
    };

    // The message: a tag, the payload's length, then absolute paths separated by NUL
    // bytes (the one byte no path can hold), UTF-8.
    static constexpr char Tag[] = "WAVELORE-OPEN-1\n";
    static constexpr int TagSize = int(sizeof(Tag)) - 1;
    static constexpr qint64 MaxPayload = 4 * 1024 * 1024;
    static constexpr char Ack[] = "OK\n";
    // A connection that has not sent its whole message by then is dropped.
    static constexpr int ReadTimeoutMs = 5000;

    // key: what makes a program the same one (its settings folder). runtimeDir: where
    // the socket lives; empty: the user's runtime folder.
    explicit TSingleInstance(const QString &key, const QString &runtimeDir = QString(), QObject *parent = nullptr);
    ~TSingleInstance() override;

    // The socket's full name; empty when there is no private runtime folder.
    QString serverName() const { return m_serverName; }

    // Hands paths (absolute; none: the window is only brought forward) to a running
    // program, or else starts listening. A socket left by a program that died is
    // replaced. Starts that race each other are kept apart by a lock file.
    Role claim(const QStringList &paths, int timeoutMs = 5000);
    // Only the handing over; false when nobody took the paths.
    bool handOver(const QStringList &paths, int timeoutMs = 5000);
    bool isServing() const;

    static QByteArray encode(const QStringList &paths);
    // The paths of a complete message that name something on disk, absolute only;
    // false for a message that is not one of ours.
    static bool decode(const QByteArray &payload, QStringList *paths);

Q_SIGNALS:
    // A later start handed these over (maybe none: it only wants the window in front).
    void filesReceived(const QStringList &paths);

private:
    bool listen();
    void accept();
    void readFrom(QLocalSocket *socket);
    void drop(QLocalSocket *socket);

    QString m_serverName;
    QLocalServer *m_server = nullptr;
    QHash<QLocalSocket *, QByteArray> m_pending;
};
