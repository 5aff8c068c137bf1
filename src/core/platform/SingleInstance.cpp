/*
 * Keeps one program per key. The first start takes a lock file, finds no live socket, and listens
 * on a local socket in the runtime folder; later starts send their file names there and stand
 * aside once acknowledged. A listener on its own thread reads framed messages, acknowledges each
 * and passes on the names that exist. The owning object merges them without duplicates and emits
 * one batch per event-loop turn. The destructor closes the server on the listener's thread before
 * stopping that thread.
 */
#include "core/platform/SingleInstance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QThread>
#include <QTimer>
#include <QtEndian>

#include <algorithm>
#include <functional>
#include <utility>

namespace {

enum class Sent { NoServer, Taken, NoAnswer };

// Taken only once the complete acknowledgement came back; NoServer tells the caller it may serve
// itself, NoAnswer that it must not.
Sent sendPaths(const QString &name, const QStringList &paths, int timeoutMs)
{
    if (name.isEmpty())
        return Sent::NoServer;
    QLocalSocket socket;
    socket.connectToServer(name);
    if (!socket.waitForConnected(timeoutMs))
        // A refused or missing socket means nobody listens; anything else may be a
        // program that is busy, whose socket must stay.
        return socket.error() == QLocalSocket::ServerNotFoundError
                       || socket.error() == QLocalSocket::ConnectionRefusedError
                   ? Sent::NoServer
                   : Sent::NoAnswer;
    socket.write(TSingleInstance::encode(paths));
    if (!socket.waitForBytesWritten(timeoutMs))
        return Sent::NoAnswer;
    QByteArray answer;
    const QByteArray ack(TSingleInstance::Ack);
    // The acknowledgement may arrive in pieces; reading stops at its length or when a wait times
    // out, so a partial or different answer is NoAnswer.
    while (answer.size() < ack.size() && socket.waitForReadyRead(timeoutMs))
        answer += socket.read(ack.size() - answer.size());
    return answer == ack ? Sent::Taken : Sent::NoAnswer;
}

// The names of a payload: absolute, cleaned, each once, in order. False when it is not
// UTF-8.
bool parsePayload(QByteArrayView payload, QStringList *paths)
{
    // The whole payload is decoded at once; any malformed sequence sets hasError and rejects the
    // entire message, not just one name.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8(payload);
    if (utf8.hasError())
        return false;
    paths->clear();
    QSet<QString> seen;
    // NUL separates names; SkipEmptyParts drops empty ones, so "/a", NUL, NUL, "/b" gives two
    // names.
    for (const QString &p : text.split(QChar(0), Qt::SkipEmptyParts)) {
        // ":" starts one of Qt's resource names, which no other program can mean.
        if (!QDir::isAbsolutePath(p) || p.startsWith(QLatin1Char(':')))
            continue;
        // Cleaning before the duplicate check makes "/m/x/../b.mp3" and "/m/b.mp3" one entry, kept
        // at its first position.
        const QString clean = QDir::cleanPath(p);
        if (!seen.contains(clean)) {
            seen.insert(clean);
            *paths << clean;
        }
    }
    return true;
}

QStringList onDisk(const QStringList &paths)
{
    QStringList found;
    for (const QString &p : paths)
        if (QFileInfo::exists(p))
            found << p;
    return found;
}

} // namespace

// The listening end, on a thread of its own: accepts, reads each message (never more
// than one a connection), answers, and hands the paths on.
class TInstanceListener : public QObject
{
public:
    explicit TInstanceListener(std::function<void(const QStringList &)> deliver) : m_deliver(std::move(deliver)) {}

    bool listen(const QString &name)
    {
        m_server = new QLocalServer(this);
        m_server->setSocketOptions(QLocalServer::UserAccessOption);
        // Starts that come while a burst is being accepted wait in the queue, not outside.
        m_server->setListenBacklogSize(TSingleInstance::MaxClients);
        m_server->setMaxPendingConnections(TSingleInstance::MaxClients);
        if (!m_server->listen(name)) {
            delete m_server;
            m_server = nullptr;
            return false;
        }
        connect(m_server, &QLocalServer::newConnection, this, &TInstanceListener::accept);
        return true;
    }
    void close()
    {
        for (QLocalSocket *s : m_clients.keys())
            drop(s);
        delete m_server; // removes the socket file
        m_server = nullptr;
    }

private:
    struct Client {
        QByteArray buffer;
        quint64 serial = 0;
    };

    void accept()
    {
        while (QLocalSocket *socket = m_server->nextPendingConnection()) {
            m_clients.insert(socket, Client{QByteArray(), ++m_serial});
            // Beyond MaxClients open connections, the one accepted earliest (lowest serial) is
            // aborted to make room.
            if (m_clients.size() > TSingleInstance::MaxClients)
                dropOldest();
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readFrom(socket); });
            connect(socket, &QLocalSocket::disconnected, this, [this, socket] { drop(socket); });
            // Each connection gets ReadTimeoutMs to send its message, after which drop aborts it.
            // Once readFrom has removed the client, drop does nothing, and the timer dies with the
            // socket.
            QTimer::singleShot(TSingleInstance::ReadTimeoutMs, socket, [this, socket] { drop(socket); });
            readFrom(socket);
        }
    }
    void readFrom(QLocalSocket *socket)
    {
        const auto it = m_clients.find(socket);
        if (it == m_clients.end())
            return;
        QByteArray &buffer = it->buffer;
        THandoverFrame frame = TSingleInstance::parseFrame(buffer);
        // The frame states the total bytes it needs in Size; only the missing part is read, so
        // bytes beyond one message stay unread. With the header in and a stated length of 20, Size
        // becomes HeaderSize + 20.
        while (frame.Status == THandoverFrame::State::Incomplete) {
            const QByteArray more = socket->read(frame.Size - buffer.size());
            // Nothing more is available yet: the partial buffer stays with the client until the
            // next readyRead.
            if (more.isEmpty())
                return;
            buffer += more;
            frame = TSingleInstance::parseFrame(buffer);
        }
        // A wrong tag, an oversized length or a non-UTF-8 payload closes the connection without an
        // acknowledgement.
        if (frame.Status == THandoverFrame::State::Invalid) {
            drop(socket);
            return;
        }
        // The client is removed and its connections to this object are cut before the reply, so a
        // later timer or disconnect finds no entry and cannot abort the acknowledgement.
        m_clients.erase(it);
        socket->disconnect(this);
        socket->write(TSingleInstance::Ack);
        socket->flush();
        socket->disconnectFromServer();
        socket->deleteLater();
        m_deliver(onDisk(frame.Paths));
    }
    void drop(QLocalSocket *socket)
    {
        if (!m_clients.remove(socket))
            return;
        socket->disconnect(this);
        socket->abort();
        socket->deleteLater();
    }
    void dropOldest()
    {
        const auto oldest = std::min_element(m_clients.cbegin(), m_clients.cend(),
                                             [](const Client &a, const Client &b) { return a.serial < b.serial; });
        drop(oldest.key());
    }

    std::function<void(const QStringList &)> m_deliver;
    QLocalServer *m_server = nullptr;
    QHash<QLocalSocket *, Client> m_clients;
    quint64 m_serial = 0;
};

// The key is made absolute and cleaned before hashing, so different spellings of one path share a
// socket named from the first 16 hex digits of its SHA-1. Without a usable runtime folder,
// m_serverName stays empty and claim answers Alone.
TSingleInstance::TSingleInstance(const QString &key, const QString &runtimeDir, QObject *parent) : QObject(parent)
{
    // Qt checks the runtime folder belongs to the user and is private (or makes one).
    const QString dir = runtimeDir.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation)
                                             : runtimeDir;
    if (dir.isEmpty() || !QFileInfo(dir).isDir())
        return;
    const QByteArray hash = QCryptographicHash::hash(QDir::cleanPath(QFileInfo(key).absoluteFilePath()).toUtf8(),
                                                     QCryptographicHash::Sha1)
                                .toHex()
                                .left(16);
    m_serverName = QDir(dir).filePath(QStringLiteral("wavelore-%1.socket").arg(QString::fromLatin1(hash)));
}

TSingleInstance::~TSingleInstance()
{
    if (!m_thread)
        return;
    // The socket file goes with the server, before this returns.
    QMetaObject::invokeMethod(m_listener, [l = m_listener] { l->close(); }, Qt::BlockingQueuedConnection);
    m_thread->quit();
    m_thread->wait();
    delete m_thread;
}

bool TSingleInstance::isServing() const
{
    return m_listening;
}

QByteArray TSingleInstance::encode(const QStringList &paths)
{
    // A message is Tag, the payload length as 4 big-endian bytes, then the NUL-joined UTF-8 names.
    // For "/a" and "/b" the payload is 5 bytes and the length bytes are 00 00 00 05.
    const QByteArray payload = paths.join(QChar(0)).toUtf8();
    QByteArray message(Tag, TagSize);
    char length[4];
    qToBigEndian(quint32(payload.size()), length);
    message.append(length, 4);
    message.append(payload);
    return message;
}

THandoverFrame TSingleInstance::parseFrame(const QByteArray &bytes)
{
    THandoverFrame frame;
    const QByteArrayView tag(Tag, TagSize);
    // Only as many tag bytes as have arrived are compared, so a short prefix that matches so far
    // waits for more, while any wrong byte makes the frame Invalid at once.
    if (!tag.startsWith(QByteArrayView(bytes).first(std::min<qsizetype>(bytes.size(), TagSize)))) {
        frame.Status = THandoverFrame::State::Invalid;
        return frame;
    }
    frame.Size = HeaderSize;
    if (bytes.size() < HeaderSize)
        return frame;
    const qint64 length = qFromBigEndian<quint32>(bytes.constData() + TagSize);
    // The length is checked before it sets Size, so an oversized claim never makes the reader wait
    // for or buffer that many bytes.
    if (length > MaxPayload) {
        frame.Status = THandoverFrame::State::Invalid;
        return frame;
    }
    frame.Size = HeaderSize + length;
    if (bytes.size() < frame.Size)
        return frame;
    frame.Status = parsePayload(QByteArrayView(bytes).sliced(HeaderSize, length), &frame.Paths)
                           ? THandoverFrame::State::Complete
                           : THandoverFrame::State::Invalid;
    return frame;
}

bool TSingleInstance::decode(const QByteArray &payload, QStringList *paths)
{
    if (!parsePayload(payload, paths))
        return false;
    *paths = onDisk(*paths);
    return true;
}

bool TSingleInstance::handOver(const QStringList &paths, int timeoutMs)
{
    return sendPaths(m_serverName, paths, timeoutMs) == Sent::Taken;
}

TSingleInstance::Role TSingleInstance::claim(const QStringList &paths, int timeoutMs)
{
    if (m_serverName.isEmpty())
        return Role::Alone;
    // The lock serialises concurrent starts: only its holder may remove a stale socket and listen,
    // so two simultaneous starts cannot both serve. QLockFile releases it when claim returns.
    QLockFile lock(m_serverName + QStringLiteral(".lock"));
    // Another start holds the lock beyond timeoutMs: the names go to whichever program serves, and
    // if none takes them this start runs without serving.
    if (!lock.tryLock(timeoutMs))
        return handOver(paths, timeoutMs) ? Role::HandedOver : Role::Alone;
    switch (sendPaths(m_serverName, paths, timeoutMs)) {
    case Sent::Taken:
        return Role::HandedOver;
    // A socket that exists but does not answer may belong to a busy program, so it is left in
    // place and this start runs without serving.
    case Sent::NoAnswer:
        return Role::Alone;
    case Sent::NoServer:
        break;
    }
    // Nobody answers on it: a socket left behind by a program that died.
    QLocalServer::removeServer(m_serverName);
    return listen() ? Role::Serving : Role::Alone;
}

bool TSingleInstance::listen()
{
    if (m_thread)
        return m_listening;
    m_thread = new QThread;
    m_thread->setObjectName(QStringLiteral("wavelore-instance"));
    // Runs on the listener's thread: the paths cross to this object's thread queued.
    m_listener = new TInstanceListener([this](const QStringList &paths) {
        QMetaObject::invokeMethod(this, [this, paths] { take(paths); }, Qt::QueuedConnection);
    });
    m_listener->moveToThread(m_thread);
    connect(m_thread, &QThread::finished, m_listener, &QObject::deleteLater);
    m_thread->start();
    bool ok = false;
    // Blocks until listen has run on the new thread, which is why capturing ok by reference is
    // valid and ok is set before it is read.
    QMetaObject::invokeMethod(
        m_listener, [&ok, l = m_listener, name = m_serverName] { ok = l->listen(name); },
        Qt::BlockingQueuedConnection);
    m_listening = ok;
    return ok;
}

void TSingleInstance::take(const QStringList &paths)
{
    for (const QString &p : paths) {
        // m_queuedSet removes duplicates across all hand-overs collected before the next delivery;
        // m_queued keeps first-arrival order.
        if (!m_queuedSet.contains(p)) {
            m_queuedSet.insert(p);
            m_queued << p;
        }
    }
    if (m_deliveryDue)
        return;
    // Hand-overs already queued behind this one join it.
    m_deliveryDue = true;
    QMetaObject::invokeMethod(this, &TSingleInstance::deliver, Qt::QueuedConnection);
}

void TSingleInstance::deliver()
{
    m_deliveryDue = false;
    m_queuedSet.clear();
    // The flag and set are cleared before emitting, and m_queued is left empty, so a take from a
    // slot connected to filesReceived starts a fresh batch.
    Q_EMIT filesReceived(std::exchange(m_queued, QStringList()));
}
