// The update-check window against a local server: what the box, the colours, the
// labels and the buttons show for each answer, and a window that keeps running while
// the server keeps silent.

#include "core/i18n/AppStrings.h"
#include "gui/windows/FormCheckUpdate.h"

#include "LocalHttpServer.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

// Starts the update-check window against a LocalHttpServer on this machine and checks the box
// text, the status colours, the version labels and the button states after each kind of answer.
class TestCheckUpdateWindow : public QObject
{
    Q_OBJECT
private:
    // Default strings, so every expected text below is the English built-in wording.
    TAppStrings m_strings;

    // Compares only the two colour fields that the window sets.
    static bool sameColors(const TStatusColors &a, const TStatusColors &b)
    {
        return a.Background == b.Background && a.Font == b.Font;
    }

private slots:
    // A window that has not checked yet shows its own version, an empty read-only box, no download
    // button and the neutral colours.
    void opensIdle()
    {
        TFormCheckUpdate w(nullptr, m_strings);
        QCOMPARE(w.windowTitle(), QString("Check for updates"));
        QCOMPARE(w.lblUserVersionValue->text(), QString(WAVELORE_VERSION));
        QVERIFY(w.memo->toPlainText().isEmpty());
        QVERIFY(w.btnDownload->isHidden());
        QVERIFY(w.memo->isReadOnly());
        // The automatic check waits one second and then fires only once.
        QCOMPARE(w.tmCheckUpdate->interval(), 1000);
        QVERIFY(w.tmCheckUpdate->isSingleShot());
        QVERIFY(sameColors(w.statusColors(), TFormCheckUpdate::StatusNone()));
        QCOMPARE(w.updateAddress(), UpdateCheck::defaultAddress());
    }

    void statusColorsAsDesigned()
    {
        QCOMPARE(TFormCheckUpdate::StatusFailed().Background, QColor(250, 218, 218));
        QCOMPARE(TFormCheckUpdate::StatusFailed().Font, QColor(79, 11, 11));
        QCOMPARE(TFormCheckUpdate::StatusUpdateAvailable().Background, QColor(230, 240, 227));
        QCOMPARE(TFormCheckUpdate::StatusUpdateAvailable().Font, QColor(29, 47, 26));
    }

    // Each row gives the server body and what the window shows once the check ends: the box text,
    // the colour set, whether a download is offered and the latest-version label.
    void checkShowsResult_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("colors"); // none, failed, update
        QTest::addColumn<bool>("download");
        QTest::addColumn<QString>("latest");
        // The box text is the message, a blank line, the parsed LatestVersion and ReleaseDate, a
        // blank line, and then the server body with CRLF turned into LF and the trailing line
        // break dropped.
        QTest::newRow("newer") << QByteArray("[VersionInfo]\r\nLastVersion=2.12\r\nReleaseDate=2026-12-01\r\n")
                               << "A new version is available.\n\nLatestVersion=2.12\nReleaseDate=2026-12-01\n\n"
                                  "[VersionInfo]\nLastVersion=2.12\nReleaseDate=2026-12-01"
                               << "update" << true << "2.12";
        // A comma is accepted as the separator, and the version is shown as the server wrote it.
        QTest::newRow("comma") << QByteArray("[VersionInfo]\r\nLastVersion=2,12\r\nReleaseDate=x\r\n")
                               << "A new version is available.\n\nLatestVersion=2,12\nReleaseDate=x\n\n"
                                  "[VersionInfo]\nLastVersion=2,12\nReleaseDate=x" << "update" << true
                               << "2,12";
        // LastVersion 2.11 gives no update, so a version equal to this one is not reported as
        // newer.
        QTest::newRow("equal") << QByteArray("[VersionInfo]\r\nLastVersion=2.11\r\n")
                               << "No updates available.\nYou have the latest version.\n\n[VersionInfo]\nLastVersion=2.11"
                               << "none" << false << "2.11";
        // 2.9 is older here, so the comparison goes part by part (9 below 11) and not as a decimal
        // number, where 2.9 would come above 2.11.
        QTest::newRow("lower") << QByteArray("[VersionInfo]\r\nLastVersion=2.9\r\n")
                               << "No updates available.\nYou have the latest version.\n\n[VersionInfo]\nLastVersion=2.9"
                               << "none" << false << "2.9";
        // A version with no separator counts as a failed retrieval: the latest label stays empty,
        // but the body is still shown under the message.
        QTest::newRow("no dot") << QByteArray("[VersionInfo]\r\nLastVersion=3\r\n")
                                << "Unable to retrieve version information.\nPlease try again in a few minutes.\n\n"
                                   "[VersionInfo]\nLastVersion=3"
                                << "failed" << false << "";
        // Only the first 1024 characters are kept: the ';' plus 1023 x's. The [VersionInfo]
        // section falls past the cut, so the result is a failure.
        QTest::newRow("cut at 1024")
            << QByteArray(";" + QByteArray(1100, 'x') + "\r\n[VersionInfo]\r\nLastVersion=2.12\r\n")
            << "Unable to retrieve version information.\nPlease try again in a few minutes.\n\n;" + QString(1023, 'x')
            << "failed" << false << "";
        // The explicit length of 34 keeps the leading NUL, which a plain C-string constructor
        // would stop at. A body that starts with a zero byte is reported as a failed connection,
        // with no body shown.
        QTest::newRow("zero byte first") << QByteArray("\0[VersionInfo]\r\nLastVersion=2.12\r\n", 34)
                                         << "Can not connect to the server.\nPlease try again in a few minutes."
                                         << "failed" << false << "";
    }
    void checkShowsResult()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, text);
        QFETCH(QString, colors);
        QFETCH(bool, download);
        QFETCH(QString, latest);
        // A fresh server on a local port for every row.
        LocalHttpServer server;
        QVERIFY(server.listen());
        server.setBody(body);
        TFormCheckUpdate w(nullptr, m_strings);
        w.setUpdateAddress(server.url());
        // The spy is attached before the check starts, so even a quick finish is recorded.
        QSignalSpy done(&w, &TFormCheckUpdate::checkFinished);
        // The request runs in the background, so the state right after this call is the
        // in-progress state.
        w.actCheckNowExecute();
        // Running in the background: the button waits, the box says so.
        QVERIFY(w.isChecking());
        QVERIFY(!w.btnCheckNow->isEnabled());
        QCOMPARE(w.memo->toPlainText(), QString("Checking available updates.\nPlease wait..."));
        // wait runs the event loop until checkFinished is emitted, for up to ten seconds.
        QVERIFY(done.wait(10000));
        QCOMPARE(w.memo->toPlainText(), text);
        // "Download..." needs a page to open; the build names none unless a packager does.
        QCOMPARE(!w.btnDownload->isHidden(), download && !UpdateCheck::downloadPage().isEmpty());
        QCOMPARE(w.lblLatestVersionValue->text(), latest);
        QVERIFY(w.btnCheckNow->isEnabled());
        // Turns the colour key of the row into the matching preset. Any key other than "update" or
        // "failed" means the neutral colours.
        const TStatusColors expected = colors == "update"   ? TFormCheckUpdate::StatusUpdateAvailable()
                                       : colors == "failed" ? TFormCheckUpdate::StatusFailed()
                                                            : TFormCheckUpdate::StatusNone();
        QVERIFY(sameColors(w.statusColors(), expected));
    }

    // A failed connection gets its own message and the failed colours.
    void unreachableServer()
    {
        // The server listens and is destroyed at the end of the block, which leaves a port number
        // where nothing is listening.
        quint16 port = 0;
        {
            LocalHttpServer gone;
            QVERIFY(gone.listen());
            port = gone.port();
        }
        TFormCheckUpdate w(nullptr, m_strings);
        w.setUpdateAddress(QString("http://127.0.0.1:%1/ver.ini").arg(port));
        QSignalSpy done(&w, &TFormCheckUpdate::checkFinished);
        w.actCheckNowExecute();
        QVERIFY(done.wait(10000));
        QCOMPARE(w.memo->toPlainText(), QString("Can not connect to the server.\nPlease try again in a few minutes."));
        QVERIFY(sameColors(w.statusColors(), TFormCheckUpdate::StatusFailed()));
    }

    // A server that accepts and never answers: the window goes on handling events, and
    // the check ends as a failed connection at the limit.
    void silentServerNeverFreezesTheWindow()
    {
        // In Silent mode the server accepts the connection but never replies.
        LocalHttpServer server(LocalHttpServer::Mode::Silent);
        QVERIFY(server.listen());
        TFormCheckUpdate w(nullptr, m_strings);
        w.setUpdateAddress(server.url());
        // Lowers the request limit so the silent server runs into it well before the ten-second
        // wait ends.
        w.setRequestTimeoutMs(400);
        QSignalSpy done(&w, &TFormCheckUpdate::checkFinished);
        int ticks = 0;
        // A 20 ms timer counts how many times the event loop gets to run while the check is
        // waiting.
        QTimer tick;
        connect(&tick, &QTimer::timeout, [&] { ++ticks; });
        tick.start(20);
        w.actCheckNowExecute();
        QVERIFY(done.wait(10000));
        // At least five ticks means events kept being handled during the wait. The count is
        // printed if the check fails.
        QVERIFY2(ticks >= 5, qPrintable(QString::number(ticks)));
        QCOMPARE(w.memo->toPlainText(), QString("Can not connect to the server.\nPlease try again in a few minutes."));
        QVERIFY(w.btnCheckNow->isEnabled());
    }

    // A timeout of the window's timer starts the check by itself, without the button.
    void timerStartsTheCheck()
    {
        LocalHttpServer server;
        QVERIFY(server.listen());
        server.setBody("[VersionInfo]\r\nLastVersion=2.11\r\n");
        TFormCheckUpdate w(nullptr, m_strings);
        w.setUpdateAddress(server.url());
        QSignalSpy done(&w, &TFormCheckUpdate::checkFinished);
        w.tmCheckUpdate->setInterval(10);
        // The interval is shortened to 10 ms so the test does not wait the default second.
        w.tmCheckUpdate->start();
        QVERIFY(done.wait(10000));
        // Exactly one request reaches the server, and the single-shot timer is stopped afterwards.
        QCOMPARE(server.requests(), 1);
        QVERIFY(!w.tmCheckUpdate->isActive());
    }

    // With an empty address no request is made and the box explains why, leaving the window ready
    // and neutral.
    void offWithoutAddress()
    {
        TFormCheckUpdate w(nullptr, m_strings);
        w.setUpdateAddress(QString());
        QSignalSpy done(&w, &TFormCheckUpdate::checkFinished);
        w.actCheckNowExecute();
        // Nothing is asked, and the box says why.
        QVERIFY(!w.isChecking());
        QCOMPARE(w.memo->toPlainText(), QString("The update check is off: no address to ask is set."));
        QVERIFY(w.btnCheckNow->isEnabled());
        QVERIFY(w.btnDownload->isHidden());
        QVERIFY(sameColors(w.statusColors(), TFormCheckUpdate::StatusNone()));
    }

    // ClearStatus hides the download button, empties the box and restores the neutral colours
    // after a real result.
    void clearStatusAfterAResult()
    {
        LocalHttpServer server;
        QVERIFY(server.listen());
        server.setBody("[VersionInfo]\r\nLastVersion=2.12\r\n");
        TFormCheckUpdate w(nullptr, m_strings);
        w.setUpdateAddress(server.url());
        QSignalSpy done(&w, &TFormCheckUpdate::checkFinished);
        w.actCheckNowExecute();
        QVERIFY(done.wait(10000));
        // The download button shows after a newer version only when the build defines a download
        // page.
        QCOMPARE(!w.btnDownload->isHidden(), !UpdateCheck::downloadPage().isEmpty());
        w.ClearStatus();
        QVERIFY(w.btnDownload->isHidden());
        QVERIFY(w.memo->toPlainText().isEmpty());
        QVERIFY(sameColors(w.statusColors(), TFormCheckUpdate::StatusNone()));
    }

    void resultFollowsLanguage()
    {
        LocalHttpServer server;
        QVERIFY(server.listen());
        server.setBody("[VersionInfo]\r\nLastVersion=2.11\r\n");
        // A local strings object, so the changes below do not touch the shared m_strings.
        TAppStrings strings;
        TFormCheckUpdate w(nullptr, strings);
        w.setUpdateAddress(server.url());
        QSignalSpy done(&w, &TFormCheckUpdate::checkFinished);
        w.actCheckNowExecute();
        QVERIFY(done.wait(10000));
        // The "\\n" in the literal is a backslash followed by n, which the window turns into a
        // real line break in the box.
        strings.CheckUpdate.NoUpdates = "Keine Updates.\\nAktuell.";
        strings.CheckUpdate.CheckNow = "Jetzt prüfen";
        // SetLang rebuilds the last result and the button text from strings as they are now, after
        // the check has finished.
        w.SetLang();
        QCOMPARE(w.memo->toPlainText(), QString("Keine Updates.\nAktuell.\n\n[VersionInfo]\nLastVersion=2.11"));
        QCOMPARE(w.btnCheckNow->text(), QString("Jetzt prüfen"));
    }
};

// Needs a full QApplication because the window and its widgets are created.
QTEST_MAIN(TestCheckUpdateWindow)
#include "tst_windows_checkupdate.moc"
