// The desktop over D-Bus, on buses of the test's own: logind's sleep lock is asked with
// the right words and really let go (its descriptor closed) on release, also when the
// release comes before logind's answer; without logind nothing is held. The end-of-batch
// notification reaches the notification service with its texts and icon. Power-off asks
// logind without interaction and passes on its refusal; the file manager is asked for
// the file's URI, and the fallback runs when it is missing or fails.

#include "core/platform/DesktopNotification.h"
#include "core/platform/FileManager.h"
#include "core/platform/PowerOff.h"
#include "core/platform/SleepInhibitor.h"

#include "PrivateBus.h"

#include <QDBusConnectionInterface>
#include <QDBusReply>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QThread>
#include <QtTest>

class TestDesktopBus : public QObject
{
    Q_OBJECT
private:
    TPrivateBus m_system; // stands in for the system bus
    TPrivateBus m_session;
    TLogindStandIn *m_logind = nullptr;
    TNotificationsStandIn *m_notifications = nullptr;
    TFileManagerStandIn *m_fileManager = nullptr;
    QString m_skip;

private slots:
    void initTestCase()
    {
        // Before anything asks Qt for the system or session bus.
        for (TPrivateBus *bus : {&m_system, &m_session}) {
            m_skip = bus->start();
            if (!m_skip.isEmpty())
                QSKIP(qPrintable(m_skip));
        }
        qputenv("DBUS_SYSTEM_BUS_ADDRESS", m_system.address().toUtf8());
        qputenv("DBUS_SESSION_BUS_ADDRESS", m_session.address().toUtf8());

        QDBusConnection system = m_system.connect(QStringLiteral("logind"));
        QVERIFY(system.isConnected());
        m_logind = new TLogindStandIn(this);
        QVERIFY(system.registerObject(QStringLiteral("/org/freedesktop/login1"), m_logind, QDBusConnection::ExportAllSlots));
        QDBusConnection session = m_session.connect(QStringLiteral("notifications"));
        QVERIFY(session.isConnected());
        m_notifications = new TNotificationsStandIn(this);
        QVERIFY(session.registerObject(QStringLiteral("/org/freedesktop/Notifications"), m_notifications,
                                       QDBusConnection::ExportAllSlots));
        QVERIFY(session.registerService(QStringLiteral("org.freedesktop.Notifications")));
        QDBusConnection files = m_session.connect(QStringLiteral("filemanager"));
        QVERIFY(files.isConnected());
        m_fileManager = new TFileManagerStandIn(this);
        QVERIFY(files.registerObject(QStringLiteral("/org/freedesktop/FileManager1"), m_fileManager,
                                     QDBusConnection::ExportAllSlots));
    }

    void sleepLock_data()
    {
        QTest::addColumn<bool>("logind");       // the service is on the bus
        QTest::addColumn<bool>("releaseAtOnce"); // released before the answer came
        QTest::newRow("held, then let go") << true << false;
        QTest::newRow("let go before logind answered") << true << true;
        QTest::newRow("no logind") << false << false;
    }
    void sleepLock()
    {
        QFETCH(bool, logind);
        QFETCH(bool, releaseAtOnce);
        QDBusConnection system = QDBusConnection(QStringLiteral("logind"));
        const QString name = QStringLiteral("org.freedesktop.login1");
        if (logind)
            QVERIFY(system.registerService(name));
        else
            system.unregisterService(name);
        const int before = m_logind->calls;

        TSleepInhibitor inhibitor;
        QSignalSpy answered(&inhibitor, &TSleepInhibitor::answered);
        inhibitor.acquire(QStringLiteral("Converting audio files"));
        QVERIFY(inhibitor.isAsked());
        if (releaseAtOnce) {
            inhibitor.release();
            QTRY_COMPARE(m_logind->calls, before + 1);
            QTest::qWait(200); // the answer arrives and is dropped
            QVERIFY(!inhibitor.isHeld());
            QTRY_COMPARE(m_logind->lockHeld(), 0);
            QCOMPARE(answered.count(), 0);
            return;
        }
        QTRY_COMPARE(answered.count(), 1);
        QCOMPARE(answered.at(0).at(0).toBool(), logind);
        QCOMPARE(inhibitor.isHeld(), logind);
        if (!logind) {
            QCOMPARE(m_logind->calls, before);
            return;
        }
        QCOMPARE(m_logind->calls, before + 1);
        QCOMPARE(m_logind->lastCall,
                 (QStringList{"sleep:idle", "Wavelore", "Converting audio files", "block"}));
        // Held for as long as the batch runs ...
        QTest::qWait(100);
        QCOMPARE(m_logind->lockHeld(), 1);
        inhibitor.acquire(QStringLiteral("again")); // a second ask while held changes nothing
        QCOMPARE(m_logind->calls, before + 1);
        // ... and closed at its end.
        inhibitor.release();
        QVERIFY(!inhibitor.isHeld());
        QTRY_COMPARE(m_logind->lockHeld(), 0);
    }

    void notification()
    {
        TDesktopNotification n;
        n.AppIcon = QStringLiteral("org.wavelore.Wavelore");
        n.DesktopEntry = QStringLiteral("org.wavelore.Wavelore");
        n.Summary = QStringLiteral("Conversion finished");
        n.Body = QStringLiteral("3 converted, 1 error");
        QVERIFY(SendDesktopNotification(n));
        QTRY_COMPARE(m_notifications->calls.size(), 1);
        const TNotificationsStandIn::Call &c = m_notifications->calls.first();
        QCOMPARE(c.appName, QStringLiteral("Wavelore"));
        QCOMPARE(c.replacesId, 0u);
        QCOMPARE(c.appIcon, QStringLiteral("org.wavelore.Wavelore"));
        QCOMPARE(c.summary, QStringLiteral("Conversion finished"));
        QCOMPARE(c.body, QStringLiteral("3 converted, 1 error"));
        QCOMPARE(c.hints.value(QStringLiteral("desktop-entry")).toString(), QStringLiteral("org.wavelore.Wavelore"));
        QCOMPARE(c.timeout, -1);

        // Without the service the call goes nowhere and nothing waits for it.
        QVERIFY(QDBusConnection(QStringLiteral("notifications")).unregisterService(QStringLiteral("org.freedesktop.Notifications")));
        QElapsedTimer t;
        t.start();
        SendDesktopNotification(n);
        QVERIFY(t.elapsed() < 1000);
        QTest::qWait(200);
        QCOMPARE(m_notifications->calls.size(), 1);
    }

    void powerOff_data()
    {
        QTest::addColumn<bool>("logind");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("accepted") << true << QString();
        QTest::newRow("refused by the policy") << true << QStringLiteral("Interactive authentication required.");
        QTest::newRow("no logind") << false << QString();
    }
    void powerOff()
    {
        QFETCH(bool, logind);
        QFETCH(QString, refusal);
        // The request waits for logind's answer: logind answers from a thread of its own.
        QThread thread;
        thread.start();
        TLogindStandIn standIn;
        standIn.powerOffRefusal = refusal;
        standIn.moveToThread(&thread);
        const QString connectionName = QStringLiteral("logind-poweroff");
        QDBusConnection connection = m_system.connect(connectionName);
        QVERIFY(connection.isConnected());
        QVERIFY(connection.registerObject(QStringLiteral("/org/freedesktop/login1"), &standIn,
                                          QDBusConnection::ExportAllSlots));
        const QString name = QStringLiteral("org.freedesktop.login1");
        QDBusConnection(QStringLiteral("logind")).unregisterService(name);
        if (logind)
            QVERIFY(connection.registerService(name));
        const auto cleanUp = qScopeGuard([&] {
            connection.unregisterService(name);
            connection.unregisterService(QStringLiteral("org.wavelore.TestSystemBus"));
            connection.unregisterObject(QStringLiteral("/org/freedesktop/login1"));
            QDBusConnection::disconnectFromBus(connectionName);
            thread.quit();
            thread.wait();
        });
        // Only ever on the test's own bus: the real logind would power the machine off.
        QDBusConnection system = QDBusConnection::systemBus();
        QVERIFY(system.isConnected());
        QVERIFY(system.interface());
        QVERIFY(connection.registerService(QStringLiteral("org.wavelore.TestSystemBus")));
        QVERIFY(system.interface()->isServiceRegistered(QStringLiteral("org.wavelore.TestSystemBus")).value());
        if (logind)
            QCOMPARE(system.interface()->serviceOwner(name).value(), connection.baseService());
        else
            QVERIFY(!system.interface()->isServiceRegistered(name).value());

        const QString why = TLogindPowerOff().powerOff();
        if (!logind) {
            QVERIFY(!why.isEmpty()); // a refusal, never taken for an accepted request
            QCOMPARE(standIn.powerOffCalls, 0);
            return;
        }
        QCOMPARE(standIn.powerOffCalls, 1);
        QVERIFY(!standIn.lastInteractive); // never a password prompt behind the window
        QCOMPARE(why, refusal);
    }

    void fileManager_data()
    {
        QTest::addColumn<bool>("present");
        QTest::addColumn<bool>("fails");
        QTest::addColumn<int>("request");
        QTest::addColumn<QString>("method");
        const int items = int(TFileManagerRequest::ShowItems);
        const int properties = int(TFileManagerRequest::ShowItemProperties);
        QTest::newRow("show in folder") << true << false << items << "ShowItems";
        QTest::newRow("properties") << true << false << properties << "ShowItemProperties";
        QTest::newRow("file manager fails") << true << true << items << "ShowItems";
        QTest::newRow("no file manager") << false << false << properties << QString();
    }
    void fileManager()
    {
        QFETCH(bool, present);
        QFETCH(bool, fails);
        QFETCH(int, request);
        QFETCH(QString, method);
        QDBusConnection files = QDBusConnection(QStringLiteral("filemanager"));
        const QString name = QStringLiteral("org.freedesktop.FileManager1");
        if (present) {
            QVERIFY(files.registerService(name));
        } else {
            files.unregisterService(name);
            const QDBusReply<QStringList> activatable = QDBusConnection::sessionBus().interface()->activatableServiceNames();
            if (activatable.isValid() && activatable.value().contains(name))
                QSKIP("a file manager of this machine can be started on the test's bus");
        }
        QCOMPARE(FileManagerAvailable(), present);
        m_fileManager->calls.clear();
        m_fileManager->fail = fails;

        const QString file = QStringLiteral("/srv/some folder/\u00fcber #1.wav");
        int fallbacks = 0;
        AskFileManager(TFileManagerRequest(request), file, [&fallbacks] { ++fallbacks; });
        if (!present) {
            QCOMPARE(fallbacks, 1); // at once: nothing to wait for
            QTest::qWait(100);
            QCOMPARE(m_fileManager->calls.size(), 0);
            return;
        }
        QCOMPARE(fallbacks, 0); // the call does not wait for the answer
        QTRY_COMPARE(m_fileManager->calls.size(), 1);
        const TFileManagerStandIn::Call &c = m_fileManager->calls.first();
        QCOMPARE(c.method, method);
        QCOMPARE(c.uris.size(), 1);
        QVERIFY2(c.uris.first().startsWith(QLatin1String("file:///")), qPrintable(c.uris.first()));
        QCOMPARE(QUrl(c.uris.first()).toLocalFile(), file); // blanks, "#" and umlaut intact
        QVERIFY(c.startupId.isEmpty());
        if (fails)
            QTRY_COMPARE(fallbacks, 1);
        else {
            QTest::qWait(200);
            QCOMPARE(fallbacks, 0);
        }
    }
};

QTEST_GUILESS_MAIN(TestDesktopBus)
#include "tst_platform_dbus.moc"
