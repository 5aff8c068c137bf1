// The desktop over D-Bus, on buses of the test's own: logind's sleep lock is asked with
// the right words and really let go (its descriptor closed) on release, also when the
// release comes before logind's answer; without logind nothing is held. The end-of-batch
// notification reaches the notification service with its texts and icon.

#include "core/platform/DesktopNotification.h"
#include "core/platform/SleepInhibitor.h"

#include "PrivateBus.h"

#include <QSignalSpy>
#include <QtTest>

class TestDesktopBus : public QObject
{
    Q_OBJECT
private:
    TPrivateBus m_system; // stands in for the system bus
    TPrivateBus m_session;
    TLogindStandIn *m_logind = nullptr;
    TNotificationsStandIn *m_notifications = nullptr;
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
};

QTEST_GUILESS_MAIN(TestDesktopBus)
#include "tst_platform_dbus.moc"
