#include "core/platform/SingleInstance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QTimer>
#include <QtEndian>

namespace {

enum class Sent { NoServer, Taken, NoAnswer };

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
    while (answer.size() < ack.size() && socket.waitForReadyRead(timeoutMs))
        answer += socket.read(ack.size() - answer.size());
    return answer == ack ? Sent::Taken : Sent::NoAnswer;
}

} // namespace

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

TSingleInstance::~TSingleInstance() = default;

bool TSingleInstance::isServing() const
{
    return m_server && m_server->isListening();
}

QByteArray TSingleInstance::encode(const QStringList &paths)
{
    const QByteArray payload = paths.join(QChar(0)).toUtf8();
    QByteArray message(Tag, TagSize);
    char length[4];
    qToBigEndian(quint32(payload.size()), length);
    message.append(length, 4);
    message.append(payload);
    return message;
}

bool TSingleInstance::decode(const QByteArray &payload, QStringList *paths)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8(payload);
    if (utf8.hasError())
        return false;
    paths->clear();
    if (text.isEmpty())
        return true;
    for (const QString &p : text.split(QChar(0))) {
        if (p.isEmpty() || !QDir::isAbsolutePath(p))
            continue;
        const QFileInfo fi(p);
        if (fi.exists())
            *paths << QDir::cleanPath(fi.absoluteFilePath());
    }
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
    QLockFile lock(m_serverName + QStringLiteral(".lock"));
    if (!lock.tryLock(timeoutMs))
        return handOver(paths, timeoutMs) ? Role::HandedOver : Role::Alone;
    switch (sendPaths(m_serverName, paths, timeoutMs)) {
    case Sent::Taken:
        return Role::HandedOver;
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
    auto *server = new QLocalServer(this);
    server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server->listen(m_serverName)) {
        delete server;
        return false;
    }
    m_server = server;
    connect(m_server, &QLocalServer::newConnection, this, &TSingleInstance::accept);
    return true;
}

void TSingleInstance::accept()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        m_pending.insert(socket, QByteArray());
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readFrom(socket); });
        connect(socket, &QLocalSocket::disconnected, this, [this, socket] { drop(socket); });
        QTimer::singleShot(ReadTimeoutMs, socket, [this, socket] { drop(socket); });
        readFrom(socket);
    }
}

void TSingleInstance::readFrom(QLocalSocket *socket)
{
    auto it = m_pending.find(socket);
    if (it == m_pending.end())
        return;
    QByteArray &buffer = it.value();
    const qint64 header = TagSize + 4;
    // The header first; never more than one whole message is read.
    if (buffer.size() < header)
        buffer += socket->read(header - buffer.size());
    if (!QByteArray(Tag, TagSize).startsWith(buffer.left(TagSize))) {
        drop(socket);
        return;
    }
    if (buffer.size() < header)
        return;
    const qint64 length = qFromBigEndian<quint32>(buffer.constData() + TagSize);
    if (length > MaxPayload) {
        drop(socket);
        return;
    }
    if (buffer.size() < header + length) {
        buffer += socket->read(header + length - buffer.size());
        if (buffer.size() < header + length)
            return;
    }
    QStringList paths;
    if (!decode(buffer.mid(header, length), &paths)) {
        drop(socket);
        return;
    }
    m_pending.erase(it);
    socket->write(Ack);
    socket->flush();
    socket->disconnectFromServer();
    socket->deleteLater();
    Q_EMIT filesReceived(paths);
}

void TSingleInstance::drop(QLocalSocket *socket)
{
    if (!m_pending.remove(socket))
        return;
    socket->disconnect(this);
    socket->abort();
    socket->deleteLater();
}
