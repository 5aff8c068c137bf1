#pragma once

// One window per settings folder: a start finds the running program through a local
// socket in the user's runtime folder and hands it its files, or becomes the program
// that listens. A local socket rather than D-Bus: it needs no session bus (ssh, bare
// window managers, xvfb), and its name can follow the settings folder, so two portable
// copies, or a test's copy in a temporary folder, never take each other's files.
//
// The listening side accepts and reads on a thread of its own, so a window busy with a
// long job (or a client that connects and says nothing) never keeps a later start
// waiting until it gives up and opens a second window.

#include <QByteArray>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

class QThread;
class TInstanceListener;

// What the bytes received so far on a connection make.
struct THandoverFrame {
    enum class State {
        Incomplete, // more bytes are needed: Size says how many in all
        Complete,   // a whole message of Size bytes; Paths holds it
        Invalid,    // not one of ours, too large, or not UTF-8
    };
    State Status = State::Incomplete;
    qint64 Size = 0;
    // Absolute, cleaned names in the order given, each once; relative and empty ones
    // are left out. None: the window is only to come forward.
    QStringList Paths;
};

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
    static constexpr int HeaderSize = TagSize + 4;
    static constexpr qint64 MaxPayload = 4 * 1024 * 1024;
    static constexpr char Ack[] = "OK\n";
    // A connection that has not sent its whole message by then is dropped.
    static constexpr int ReadTimeoutMs = 5000;
    // Connections read at once; past it the oldest is dropped, so a flood of idle
    // connections cannot use up the program's file handles.
    static constexpr int MaxClients = 512;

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
    // Reads the start of bytes as one message; never looks past its end. Pure: the
    // names are not looked up on disk.
    static THandoverFrame parseFrame(const QByteArray &bytes);
    // The paths of a complete message that name something on disk, absolute only;
    // false for a message that is not one of ours.
    static bool decode(const QByteArray &payload, QStringList *paths);

Q_SIGNALS:
    // A later start handed these over (maybe none: it only wants the window in front).
    // Hand-overs that arrive together come as one, each path once.
    void filesReceived(const QStringList &paths);

private:
    bool listen();
    void take(const QStringList &paths);
    void deliver();

    QString m_serverName;
    QThread *m_thread = nullptr;
    TInstanceListener *m_listener = nullptr;
    bool m_listening = false;
    // Received, not yet delivered.
    QStringList m_queued;
    QSet<QString> m_queuedSet;
    bool m_deliveryDue = false;
};
