// One window per settings folder: files handed from a later start arrive whole, in
// order and each once, a socket or lock left by a program that died never blocks a
// start, a window busy with something else (or clients that connect and say nothing)
// never keeps a later start from handing over, and what another local program writes to
// the socket (garbage, a huge length, a message cut short) is dropped without taking the
// listener down.

#include "core/platform/SingleInstance.h"

#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#include <future>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// True only when the file opened for writing and every byte was written; an existing file is
// truncated.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// A start in its own thread, as a second process would be: it blocks until the
// listener (on this thread's event loop) answers.
std::future<TSingleInstance::Role> claimElsewhere(const QString &key, const QString &runtime, const QStringList &paths)
{
    // std::launch::async forces a real thread, and the lambda captures key, runtime and paths by
    // value, so nothing depends on the caller's locals. The TSingleInstance is built and destroyed
    // inside that thread.
    return std::async(std::launch::async, [=] {
        TSingleInstance other(key, runtime);
        return other.claim(paths, 10000);
    });
}

// Raw bytes from another local program; true when the listener closed the connection.
std::future<bool> sendRaw(const QString &name, const QList<QByteArray> &chunks, int waitMs)
{
    return std::async(std::launch::async, [=] {
        QLocalSocket s;
        s.connectToServer(name);
        // A failed connect also returns false, the same value as an answered message.
        if (!s.waitForConnected(5000))
            return false;
        for (const QByteArray &c : chunks) {
            s.write(c);
            s.waitForBytesWritten(5000);
            // The 20 ms pause spaces the chunks out, so the listener tends to see each as a
            // separate read, as the byte-at-a-time row needs.
            QThread::msleep(20);
        }
        // The listener either answers or hangs up; neither within waitMs is "kept open".
        QByteArray answer;
        QDeadlineTimer deadline(waitMs);
        while (s.state() == QLocalSocket::ConnectedState && !deadline.hasExpired()) {
            if (s.waitForReadyRead(100))
                answer += s.readAll();
        }
        // True only for a hang-up with no answer bytes; an answer, or a connection still open at
        // the deadline, gives false.
        return s.state() != QLocalSocket::ConnectedState && answer.isEmpty();
    });
}

template<typename T>
bool settle(std::future<T> &f, int ms)
{
    // Polls every 10 ms while qWait runs this thread's event loop, so a listener living on this
    // thread can serve the other thread; a plain blocking wait would leave both sides waiting.
    QDeadlineTimer deadline(ms);
    while (f.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready && !deadline.hasExpired())
        QTest::qWait(10);
    // Checked once more after the deadline, so a result that arrived on the last poll still
    // counts.
    return f.wait_for(std::chrono::milliseconds(0)) == std::future_status::ready;
}

// A Unix socket file nobody listens on, as a program killed with SIGKILL leaves it.
bool makeDeadSocket(const QString &path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0)
        return false;
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    const QByteArray p = QFile::encodeName(path);
    // sun_path must keep room for the terminating zero that addr{} supplies; a longer path fails
    // here instead of being cut short.
    if (size_t(p.size()) >= sizeof(addr.sun_path)) {
        ::close(fd);
        return false;
    }
    memcpy(addr.sun_path, p.constData(), size_t(p.size()));
    // bind creates the socket file; closing without listen leaves a file whose connects are
    // refused.
    const bool ok = ::bind(fd, reinterpret_cast<sockaddr *>(&addr), sizeof(addr)) == 0;
    ::close(fd);
    // The existence check confirms the bind really left a file at that path.
    return ok && QFileInfo::exists(path);
}

// Connections that say nothing, held open until destroyed; made without an event loop
// and never waiting, so a listener that does not accept cannot hang the test.
struct HeldConnections {
    // Descriptors connected so far; fewer than asked for when a socket or connect failed, which
    // the test sees through its size check.
    QList<int> fds;
    explicit HeldConnections(const QString &path, int count)
    {
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        const QByteArray p = QFile::encodeName(path);
        if (size_t(p.size()) >= sizeof(addr.sun_path))
            return;
        memcpy(addr.sun_path, p.constData(), size_t(p.size()));
        for (int i = 0; i < count; ++i) {
            // SOCK_NONBLOCK keeps connect from waiting: against a full backlog it returns an
            // error, which ends the loop early rather than hanging.
            const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0);
            if (fd < 0)
                return;
            // Stops at the first failure and keeps the connections already made.
            if (::connect(fd, reinterpret_cast<sockaddr *>(&addr), sizeof(addr)) != 0) {
                ::close(fd);
                return;
            }
            fds << fd;
        }
    }
    ~HeldConnections()
    {
        // Closing the descriptors is what lets the listener see these clients go away.
        for (int fd : std::as_const(fds))
            ::close(fd);
    }
};

// Waits for f without running this thread's event loop, as a window busy with a long
// job would.
template<typename T>
bool settleBlocked(std::future<T> &f, int ms)
{
    // One blocking wait: no events run here, so a listener on this thread cannot react until it
    // returns.
    return f.wait_for(std::chrono::milliseconds(ms)) == std::future_status::ready;
}

} // namespace

// Each test gets a fresh temporary folder from init: run/ as the runtime folder, media/ for files
// to hand over, and the config path as the key naming the settings folder.
class TestSingleInstance : public QObject
{
    Q_OBJECT
private:
    // Held by pointer so cleanup can delete the folder and everything in it between tests.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_runtime;
    QString m_key;

    // Writes media/name and returns its path, or an empty string when the write failed, which
    // callers check for.
    QString file(const QString &name, const QByteArray &bytes = "x")
    {
        const QString p = m_dir->filePath("media/" + name);
        return writeFile(p, bytes) ? p : QString();
    }

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        m_runtime = m_dir->filePath("run");
        QVERIFY(QDir().mkpath(m_runtime));
        // Owner-only access, as a per-user runtime folder has under the XDG base directory rules.
        QVERIFY(QFile::setPermissions(m_runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        QVERIFY(QDir().mkpath(m_dir->filePath("media")));
        m_key = m_dir->filePath("config");
    }
    void cleanup() { m_dir.reset(); }

    void handsFilesOver_data()
    {
        QTest::addColumn<QStringList>("names");    // below media/; "@gone" names nothing, "@rel" is relative
        QTest::addColumn<QStringList>("expected"); // what the listener receives, in order
        QTest::newRow("two files in their order") << QStringList{"b.wav", "a.flac"} << QStringList{"b.wav", "a.flac"};
        QTest::newRow("names a shell would mangle")
            << QStringList{"-a \"b\" 'c'.mp3", "line\nbreak.ogg", "caf\xC3\xA9 \xE2\x99\xAB.m4a", "$(x)*?.wav"}
            << QStringList{"-a \"b\" 'c'.mp3", "line\nbreak.ogg", "caf\xC3\xA9 \xE2\x99\xAB.m4a", "$(x)*?.wav"};
        // With no files the second start still hands over, and the listener receives one empty
        // list.
        QTest::newRow("none: the window only comes forward") << QStringList{} << QStringList{};
        // The path for gone.wav names a file that is never written.
        QTest::newRow("a name gone meanwhile is left out") << QStringList{"a.wav", "@gone", "b.wav"}
                                                            << QStringList{"a.wav", "b.wav"};
        // A path relative to the working folder, which the listener is expected to drop.
        QTest::newRow("a relative name is left out") << QStringList{"@rel", "a.wav"} << QStringList{"a.wav"};
    }
    void handsFilesOver()
    {
        QFETCH(QStringList, names);
        QFETCH(QStringList, expected);
        TSingleInstance first(m_key, m_runtime);
        QCOMPARE(first.claim({}), TSingleInstance::Role::Serving);
        QVERIFY(first.isServing());
        QSignalSpy received(&first, &TSingleInstance::filesReceived);

        QStringList paths;
        for (const QString &n : names) {
            if (n == "@gone")
                paths << m_dir->filePath("media/gone.wav");
            else if (n == "@rel")
                paths << "media/a.wav";
            else
                paths << file(n);
        }
        // An empty path here means one of the writes failed.
        QVERIFY(!paths.contains(QString()));
        auto second = claimElsewhere(m_key, m_runtime, paths);
        // settle keeps this thread's event loop running, so first can answer while the other
        // thread waits.
        QVERIFY(settle(second, 15000));
        QCOMPARE(second.get(), TSingleInstance::Role::HandedOver);
        QTRY_COMPARE(received.count(), 1);
        QStringList want;
        for (const QString &n : expected)
            want << QDir::cleanPath(m_dir->filePath("media/" + n));
        QCOMPARE(received.at(0).at(0).toStringList(), want);
    }

    // However often a start names a file, or under whichever spelling, it comes once.
    void duplicatesComeOnce()
    {
        TSingleInstance first(m_key, m_runtime);
        QCOMPARE(first.claim({}), TSingleInstance::Role::Serving);
        QSignalSpy received(&first, &TSingleInstance::filesReceived);
        const QString a = file("a.wav");
        const QString b = file("b.wav");
        QStringList paths{a, a, b};
        // Ten thousand more copies of a make a long message that must still reduce to two names.
        for (int i = 0; i < 10000; ++i)
            paths << a;
        // Three other spellings: a dot segment, a doubled slash and a detour through run/.. all
        // name a or b again.
        paths << m_dir->filePath("media/./a.wav") << m_dir->filePath("media//b.wav")
              << m_dir->filePath("run/../media/a.wav");
        auto second = claimElsewhere(m_key, m_runtime, paths);
        QVERIFY(settle(second, 15000));
        QCOMPARE(second.get(), TSingleInstance::Role::HandedOver);
        QTRY_COMPARE(received.count(), 1);
        // Order of first appearance is kept: a, then b.
        QCOMPARE(received.at(0).at(0).toStringList(), (QStringList{a, b}));
    }

    // The window's thread is busy (it runs no events while the start waits): the files
    // are taken all the same, and come once the window gets to them.
    void busyWindowStillTakesFiles_data()
    {
        QTest::addColumn<int>("idle"); // connections held open that never send a byte
        QTest::newRow("nobody else") << 0;
        QTest::newRow("a client that says nothing") << 1;
        QTest::newRow("300 idle connections") << 300;
    }
    void busyWindowStillTakesFiles()
    {
        QFETCH(int, idle);
        TSingleInstance first(m_key, m_runtime);
        QCOMPARE(first.claim({}), TSingleInstance::Role::Serving);
        QSignalSpy received(&first, &TSingleInstance::filesReceived);
        // The server name is the socket's file path, so raw connects can reach the listener
        // directly.
        const HeldConnections held(first.serverName(), idle);
        QCOMPARE(held.fds.size(), idle);
        const QString a = file("a.wav");
        auto second = claimElsewhere(m_key, m_runtime, {a});
        // settleBlocked runs no events here, so the handover has to finish without this thread's
        // event loop.
        QVERIFY2(settleBlocked(second, 30000), "the start never ended");
        QCOMPARE(second.get(), TSingleInstance::Role::HandedOver);
        QCOMPARE(received.count(), 0); // nothing reaches the busy thread behind its back
        // QTRY_COMPARE runs the event loop, and only then is the signal expected to arrive.
        QTRY_COMPARE(received.count(), 1);
        QCOMPARE(received.at(0).at(0).toStringList(), QStringList{a});
    }

    // The socket file goes with the listener.
    void socketGoesWithListener()
    {
        QString name;
        {
            TSingleInstance first(m_key, m_runtime);
            QCOMPARE(first.claim({}), TSingleInstance::Role::Serving);
            name = first.serverName();
            QVERIFY(QFileInfo::exists(name));
        }
        QVERIFY(!QFileInfo::exists(name));
        TSingleInstance next(m_key, m_runtime);
        // A new start on the same key finds nothing in its way and serves.
        QCOMPARE(next.claim({}), TSingleInstance::Role::Serving);
    }

    // Another settings folder is another program: it listens on its own.
    void otherSettingsFolderListensItself()
    {
        TSingleInstance first(m_key, m_runtime);
        QCOMPARE(first.claim({}), TSingleInstance::Role::Serving);
        // A different key gives a different server name, so this start serves even though it names
        // a file.
        TSingleInstance other(m_dir->filePath("other-config"), m_runtime);
        QVERIFY(other.serverName() != first.serverName());
        QCOMPARE(other.claim({file("a.wav")}), TSingleInstance::Role::Serving);
    }

    void leftoversDoNotBlock_data()
    {
        QTest::addColumn<QString>("leftover");
        QTest::newRow("socket of a killed program") << "socket";
        QTest::newRow("a plain file in its place") << "file";
        QTest::newRow("lock of a killed program") << "lock";
    }
    void leftoversDoNotBlock()
    {
        QFETCH(QString, leftover);
        // A throwaway object yields the name before anything listens; it depends on the key and
        // runtime folder alone.
        const QString name = TSingleInstance(m_key, m_runtime).serverName();
        QVERIFY(!name.isEmpty());
        if (leftover == "socket")
            QVERIFY(makeDeadSocket(name));
        else if (leftover == "file")
            QVERIFY(writeFile(name, "not a socket"));
        else // pid, program name, host name: a process that no longer exists
            QVERIFY(writeFile(name + ".lock", "2147483000\nwavelore\n" + QSysInfo::machineHostName().toUtf8() + "\n"));

        TSingleInstance first(m_key, m_runtime);
        QElapsedTimer t;
        t.start();
        // The start is given 3000 ms, and the elapsed check shows it did not spend them waiting on
        // the leftover.
        QCOMPARE(first.claim({file("a.wav")}, 3000), TSingleInstance::Role::Serving);
        QVERIFY2(t.elapsed() < 3000, "the start waited for the leftover");
        // The spy is attached after the first claim, so only the second start's file is counted.
        QSignalSpy received(&first, &TSingleInstance::filesReceived);
        auto second = claimElsewhere(m_key, m_runtime, {file("b.wav")});
        QVERIFY(settle(second, 15000));
        QCOMPARE(second.get(), TSingleInstance::Role::HandedOver);
        QTRY_COMPARE(received.count(), 1);
        QCOMPARE(received.at(0).at(0).toStringList(), QStringList{m_dir->filePath("media/b.wav")});
    }

    void strangersAreDropped_data()
    {
        QTest::addColumn<QList<QByteArray>>("chunks");
        QTest::addColumn<bool>("taken"); // a whole message of ours: answered and delivered
        QTest::addColumn<bool>("atOnce"); // dropped as soon as the header is read, not on the timeout
        const QByteArray tag(TSingleInstance::Tag, TSingleInstance::TagSize);
        // A 4-byte big-endian length, as it follows the tag in a message header.
        const auto length = [](quint32 n) {
            char b[4];
            qToBigEndian(n, b);
            return QByteArray(b, 4);
        };
        QTest::newRow("another protocol") << QList<QByteArray>{"GET / HTTP/1.0\r\n\r\n"} << false << true;
        // A declared length of 0xFFFFFFFF must be refused on the header alone, without waiting for
        // data.
        QTest::newRow("a length of 4 GiB") << QList<QByteArray>{tag + length(0xFFFFFFFFu) + "abc"} << false << true;
        QTest::newRow("just over the size cap")
            << QList<QByteArray>{tag + length(quint32(TSingleInstance::MaxPayload + 1))} << false << true;
        QTest::newRow("not UTF-8") << QList<QByteArray>{tag + length(4) + "\xFF\xFE\xC0\x80"} << false << true;
        // Declares 100 bytes but sends six: it can only be dropped when the read timeout runs out,
        // so not at once.
        QTest::newRow("cut short, then silence") << QList<QByteArray>{tag + length(100) + "/tmp/x"} << false << false;
        // Left empty here; the test fills it with the encoded message split into single bytes.
        QTest::newRow("our message a byte at a time") << QList<QByteArray>{} << true << true;
    }
    void strangersAreDropped()
    {
        QFETCH(QList<QByteArray>, chunks);
        QFETCH(bool, taken);
        QFETCH(bool, atOnce);
        TSingleInstance first(m_key, m_runtime);
        QCOMPARE(first.claim({}), TSingleInstance::Role::Serving);
        QSignalSpy received(&first, &TSingleInstance::filesReceived);
        const QString a = file("a.wav");
        if (chunks.isEmpty())
            for (char c : TSingleInstance::encode({a}))
                chunks << QByteArray(1, c);

        QElapsedTimer t;
        t.start();
        // Waiting ReadTimeoutMs plus 3000 ms lets a drop on the read timeout still fall inside the
        // wait.
        auto sent = sendRaw(first.serverName(), chunks, TSingleInstance::ReadTimeoutMs + 3000);
        QVERIFY(settle(sent, 30000 + TSingleInstance::ReadTimeoutMs));
        // "At once" means in under half the read timeout, well before the timeout could have
        // closed it.
        if (atOnce)
            QVERIFY2(t.elapsed() < TSingleInstance::ReadTimeoutMs / 2, qPrintable(QString::number(t.elapsed())));
        if (taken) {
            // False from sendRaw means the listener answered instead of hanging up.
            QVERIFY(!sent.get()); // answered
            QTRY_COMPARE(received.count(), 1);
            QCOMPARE(received.at(0).at(0).toStringList(), QStringList{a});
        } else {
            QVERIFY2(sent.get(), "the connection was kept open or answered");
            QCOMPARE(received.count(), 0);
        }
        // Still listening.
        auto second = claimElsewhere(m_key, m_runtime, {file("b.wav")});
        QVERIFY(settle(second, 15000));
        QCOMPARE(second.get(), TSingleInstance::Role::HandedOver);
        // Two signals when the byte-wise message was taken, otherwise only this one.
        QTRY_COMPARE(received.count(), taken ? 2 : 1);
    }

    void parseFrame_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("status");       // THandoverFrame::State
        QTest::addColumn<int>("size");         // -1: the whole message as encode() makes it
        QTest::addColumn<QStringList>("paths");
        const QByteArray tag(TSingleInstance::Tag, TSingleInstance::TagSize);
        const auto length = [](quint32 n) {
            char b[4];
            qToBigEndian(n, b);
            return QByteArray(b, 4);
        };
        const int header = TSingleInstance::HeaderSize;
        const int incomplete = int(THandoverFrame::State::Incomplete);
        const int complete = int(THandoverFrame::State::Complete);
        const int invalid = int(THandoverFrame::State::Invalid);
        // For an incomplete frame Size is how many bytes are needed so far: the header size until
        // the header is in, then header plus declared length, e.g. header + 6.
        QTest::newRow("nothing yet") << QByteArray() << incomplete << header << QStringList{};
        QTest::newRow("part of the tag") << tag.left(5) << incomplete << header << QStringList{};
        QTest::newRow("the header, no payload yet") << tag + length(6) << incomplete << header + 6 << QStringList{};
        QTest::newRow("one name") << TSingleInstance::encode({"/m/a.wav"}) << complete << -1 << QStringList{"/m/a.wav"};
        QTest::newRow("none") << TSingleInstance::encode({}) << complete << header << QStringList{};
        // "/m/a.wav" is 8 bytes, so Size of header + 8 shows only the first message was consumed.
        QTest::newRow("the next message is not read")
            << TSingleInstance::encode({"/m/a.wav"}) + TSingleInstance::encode({"/m/b.wav"}) << complete
            << header + 8 << QStringList{"/m/a.wav"};
        // Only absolute names survive, cleaned and each once: "/m/a.wav" and "/m/b.wav".
        QTest::newRow("duplicates, spellings, relative and empty names")
            << TSingleInstance::encode({"/m/a.wav", "rel.wav", "", "/m/./a.wav", "/m/b.wav", "/m//a.wav", "/x/../m/b.wav"})
            << complete << -1 << QStringList{"/m/a.wav", "/m/b.wav"};
        // A Qt resource path starting with ":/" is dropped, leaving no names.
        QTest::newRow("a resource name") << TSingleInstance::encode({":/icons/a.wav"}) << complete << -1 << QStringList{};
        QTest::newRow("another protocol") << QByteArray("GET / HTTP/1.0\r\n\r\n") << invalid << 0 << QStringList{};
        QTest::newRow("one wrong byte") << QByteArray("W") + QByteArray(1, 'X') << invalid << 0 << QStringList{};
        QTest::newRow("a length of 4 GiB") << tag + length(0xFFFFFFFFu) + "abc" << invalid << 0 << QStringList{};
        QTest::newRow("just over the size cap") << tag + length(quint32(TSingleInstance::MaxPayload + 1)) << invalid << 0
                                                << QStringList{};
        // A length exactly at the cap is accepted and awaits its payload, so Size is header plus
        // MaxPayload.
        QTest::newRow("the size cap itself")
            << tag + length(quint32(TSingleInstance::MaxPayload)) << incomplete
            << int(header + TSingleInstance::MaxPayload) << QStringList{};
        QTest::newRow("not UTF-8") << tag + length(4) + "\xFF\xFE\xC0\x80" << invalid << 0 << QStringList{};
    }
    void parseFrame()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, status);
        QFETCH(int, size);
        QFETCH(QStringList, paths);
        const THandoverFrame frame = TSingleInstance::parseFrame(bytes);
        QCOMPARE(int(frame.Status), status);
        // Size is compared only for frames that are not invalid.
        if (frame.Status != THandoverFrame::State::Invalid)
            QCOMPARE(frame.Size, size < 0 ? qint64(bytes.size()) : qint64(size));
        QCOMPARE(frame.Paths, paths);
    }

    void decode_data()
    {
        QTest::addColumn<QByteArray>("payload");
        QTest::addColumn<bool>("ours");
        QTest::addColumn<int>("count");
        QTest::newRow("empty") << QByteArray() << true << 0;
        // Five separators and nothing between them: accepted, with no names.
        QTest::newRow("only separators") << QByteArray(5, '\0') << true << 0;
        // Names split by a zero byte; both are relative, so none remain, yet the payload still
        // counts as ours.
        QTest::newRow("relative names") << QByteArray("a.wav\0b.wav", 11) << true << 0;
        // "@dir" is replaced by the temporary folder's path, an existing absolute name, so one
        // path comes out.
        QTest::newRow("the folder itself") << QByteArray("@dir") << true << 1;
        // An overlong UTF-8 encoding is refused as a whole, making the payload not ours.
        QTest::newRow("overlong UTF-8 slash") << QByteArray("\xC0\xAF" "etc") << false << 0;
    }
    void decode()
    {
        QFETCH(QByteArray, payload);
        QFETCH(bool, ours);
        QFETCH(int, count);
        payload.replace("@dir", QFile::encodeName(m_dir->path()));
        // Prefilled with "stale": a count of 0 then shows decode replaces the list rather than
        // appending to it.
        QStringList paths{"stale"};
        QCOMPARE(TSingleInstance::decode(payload, &paths), ours);
        if (ours)
            QCOMPARE(paths.size(), count);
    }
};

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "tst_platform_instance.moc"
