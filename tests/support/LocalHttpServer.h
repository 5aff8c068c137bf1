/*
 * Serves one fixed HTTP response on a loopback port chosen by the system. Each accepted socket
 * reads until the gathered bytes contain the blank line that ends the headers, then sends the
 * response built from setBody and disconnects. In Silent mode a socket reads but never answers.
 * Call listen() before port() or url().
 */
#pragma once

// A tiny HTTP server on 127.0.0.1 for the update check's tests: every connection gets
// the same answer once its request has arrived, or no answer at all.

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QTcpServer>
#include <QTcpSocket>

class LocalHttpServer
{
public:
    enum class Mode { Answer, Silent };

    explicit LocalHttpServer(Mode mode = Mode::Answer) : m_mode(mode)
    {
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] {
            while (QTcpSocket *s = m_server.nextPendingConnection()) {
                // m_lastRequest gathers the bytes of every connection in arrival order and is
                // never cleared.
                QObject::connect(s, &QTcpSocket::readyRead, s, [this, s] {
                    m_lastRequest += s->readAll();
                    if (!m_lastRequest.contains("\r\n\r\n") || m_mode == Mode::Silent)
                        return;
                    ++m_requests;
                    s->write(response());
                    s->flush();
                    s->disconnectFromHost();
                });
                // Sockets are children of m_server, so connections() counts each one until this
                // deleteLater has run in the event loop.
                QObject::connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
            }
        });
    }

    // Port 0 lets the system pick a free port.
    bool listen() { return m_server.listen(QHostAddress::LocalHost, 0); }
    quint16 port() const { return m_server.serverPort(); }
    QString url(const QString &path = QStringLiteral("/products/wavelore/ver.ini")) const
    {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(port()).arg(path);
    }
    void close() { m_server.close(); }

    void setBody(const QByteArray &body, int status = 200)
    {
        m_body = body;
        m_status = status;
    }
    int requests() const { return m_requests; }
    int connections() const { return m_server.findChildren<QTcpSocket *>().size(); }
    QByteArray lastRequest() const { return m_lastRequest; }

private:
    QByteArray response() const
    {
        // Any status other than 200 gets the reason "Error". For example, body "abc" with status
        // 200 yields Content-Length: 3.
        QByteArray r = "HTTP/1.1 " + QByteArray::number(m_status) + (m_status == 200 ? " OK" : " Error") + "\r\n";
        r += "Content-Type: text/plain\r\nContent-Length: " + QByteArray::number(m_body.size())
             + "\r\nConnection: close\r\n\r\n";
        return r + m_body;
    }

    QTcpServer m_server;
    Mode m_mode;
    QByteArray m_body;
    int m_status = 200;
    int m_requests = 0;
    QByteArray m_lastRequest;
};
