// The update check: the version rules, and the whole check against a local server that
// serves good, odd and broken version files, refuses, or never answers.

#include "core/i18n/AppStrings.h"
#include "core/reports/UpdateCheck.h"
#include "core/base/AppLinks.h"

#include "LocalHttpServer.h"

#include <QtTest>

using namespace UpdateCheck;

// Registers TOutcome with the meta-type system so addColumn and QFETCH can carry it as a column in
// checkAgainstServer.
Q_DECLARE_METATYPE(UpdateCheck::TOutcome)

class TestUpdateCheck : public QObject
{
    Q_OBJECT
private:
    // Runs one request to url and returns what it finished with; fails the test when it
    // does not finish within waitMs.
    static QByteArray fetch(const QUrl &url, int timeoutMs = 5000, int waitMs = 10000)
    {
        // Each call builds its own request on the stack, and the request is destroyed when fetch
        // returns, whether it finished or not.
        TUpdateCheckRequest request;
        request.setTimeoutMs(timeoutMs);
        // The spy is attached before start(), so a finish emitted at any later point is recorded.
        // done.first().first() below is the first argument of the first emission, which is the
        // response bytes.
        QSignalSpy done(&request, &TUpdateCheckRequest::finished);
        request.start(url);
        // The request never blocks: nothing has finished before the event loop runs.
        if (done.count() != 0)
            qWarning("finished inside start()");
        // This sentinel differs from an empty array. Empty means the request finished with nothing
        // (refused, timed out, invalid address); this text means the spy's waitMs ran out with no
        // finish at all.
        if (!done.wait(waitMs))
            return QByteArray("<<no finish>>");
        return done.first().first().toByteArray();
    }

private slots:
    // Expected values follow major × 10000 + minor, so "2.11" gives 2×10000 + 11 = 20011 and
    // "10.0" gives 100000. A comma acts as the dot, blanks around parts are ignored and a
    // zero-padded minor drops its zeros. The rows giving -1 cover a missing dot, empty or
    // non-numeric parts, three parts, a major too large and a sign.
    void versionValue_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<qint64>("value");
        QTest::newRow("ours") << "2.11" << qint64(20011);
        QTest::newRow("minor below ten") << "2.9" << qint64(20009);
        QTest::newRow("comma") << "2,12" << qint64(20012);
        QTest::newRow("blanks") << " 2 . 11 " << qint64(20011);
        QTest::newRow("three-digit minor") << "2.123" << qint64(20123);
        QTest::newRow("new major") << "10.0" << qint64(100000);
        QTest::newRow("zero padded minor") << "2.011" << qint64(20011);
        QTest::newRow("no dot") << "3" << qint64(-1);
        QTest::newRow("empty") << "" << qint64(-1);
        QTest::newRow("letters") << "2.x" << qint64(-1);
        QTest::newRow("three parts") << "2.1.1" << qint64(-1);
        QTest::newRow("empty minor") << "2." << qint64(-1);
        QTest::newRow("only a comma") << "," << qint64(-1);
        QTest::newRow("huge") << "99999999999999999999.1" << qint64(-1);
        QTest::newRow("negative") << "-2.11" << qint64(-1);
    }
    void versionValue()
    {
        QFETCH(QString, version);
        QFETCH(qint64, value);
        QCOMPARE(UpdateCheck::versionValue(version), value);
    }

    // As text "9" would sort after "11", but as values 20009 < 20011. Likewise 2.99 gives 20099,
    // below 3.0's 30000.
    void minorNumbersCompareAsIntegers()
    {
        QVERIFY(UpdateCheck::versionValue("2.9") < UpdateCheck::versionValue("2.11"));
        QVERIFY(UpdateCheck::versionValue("2.99") < UpdateCheck::versionValue("3.0"));
    }

    // An empty expected url marks a refused address, for which requestUrl returns an invalid QUrl.
    // The rows show that only http and https pass, a missing scheme becomes https, the scheme is
    // lower-cased and surrounding blanks are trimmed.
    void requestUrl_data()
    {
        QTest::addColumn<QString>("configured");
        QTest::addColumn<QString>("url"); // empty: refused
        QTest::newRow("https") << "https://up.example.org/ver.ini" << "https://up.example.org/ver.ini";
        QTest::newRow("http when asked") << "http://127.0.0.1:8080/ver.ini" << "http://127.0.0.1:8080/ver.ini";
        QTest::newRow("no scheme is https") << "up.example.org/products/wavelore/ver.ini"
                                            << "https://up.example.org/products/wavelore/ver.ini";
        QTest::newRow("upper-case scheme") << "HTTP://up.example.org/v.ini" << "http://up.example.org/v.ini";
        QTest::newRow("blanks around") << "  https://up.example.org/v.ini  " << "https://up.example.org/v.ini";
        QTest::newRow("file") << "file:///etc/passwd" << "";
        QTest::newRow("ftp") << "ftp://up.example.org/ver.ini" << "";
        QTest::newRow("empty") << "" << "";
        QTest::newRow("no host") << "https:///ver.ini" << "";
    }
    void requestUrl()
    {
        QFETCH(QString, configured);
        QFETCH(QString, url);
        const QUrl got = UpdateCheck::requestUrl(configured);
        // For refused rows the failure message prints what came back, so a wrongly accepted
        // address shows in the output.
        if (url.isEmpty())
            QVERIFY2(!got.isValid(), qPrintable(got.toString()));
        else
            QCOMPARE(got.toString(), url);
    }

    // The build names the address, or none (the default): then the check is off.
    void defaultAddressIsHttpsOnOurPath()
    {
        // The result depends on the build. With no address built in, only isOff is checked and the
        // scheme and path checks are skipped.
        const QString address = UpdateCheck::defaultAddress();
        if (address.isEmpty()) {
            QVERIFY(UpdateCheck::isOff(address));
            return;
        }
        const QUrl url = UpdateCheck::requestUrl(address);
        QCOMPARE(url.scheme(), QString("https"));
        QCOMPARE(url.path(), QString("/products/wavelore/ver.ini"));
    }

    // The third row's expectation follows the build: a configured address turns the check on only
    // when AppLinks::updateCheckBuilt() is true.
    void offWithoutAddress_data()
    {
        QTest::addColumn<QString>("configured");
        QTest::addColumn<bool>("off");
        QTest::newRow("empty") << QString() << true;
        QTest::newRow("blanks") << QString("   ") << true;
        // A user's own address is asked, unless the build has no check at all.
        QTest::newRow("settings file's address") << QString("http://127.0.0.1:9/ver.ini") << !AppLinks::updateCheckBuilt();
    }
    void offWithoutAddress()
    {
        QFETCH(QString, configured);
        QFETCH(bool, off);
        QCOMPARE(UpdateCheck::isOff(configured), off);
        // offResult is checked the same way for every row. It must not count as success, and its
        // text is fixed whatever address is configured.
        const UpdateCheck::TResult r = UpdateCheck::offResult();
        QVERIFY(!UpdateCheck::succeeded(r));
        const TAppStrings strings;
        QCOMPARE(UpdateCheck::resultText(r, strings), QString("The update check is off: no address to ask is set."));
    }

    // The whole check against a server on this machine.
    void checkAgainstServer_data()
    {
        // Each row's body is served by the local server with the given HTTP status, then evaluated
        // against a running version of "2.11". latest is the version read from the file, or empty
        // where none was found.
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::addColumn<UpdateCheck::TOutcome>("outcome");
        QTest::addColumn<QString>("latest");
        const QByteArray head = "[VersionInfo]\r\nLastVersion=";
        QTest::newRow("newer") << head + "2.12\r\nReleaseDate=2026-11-30\r\n" << 200 << TOutcome::UpdateAvailable
                               << "2.12";
        QTest::newRow("equal") << head + "2.11\r\nReleaseDate=2026-01-01\r\n" << 200 << TOutcome::NoUpdates << "2.11";
        QTest::newRow("lower") << head + "2.9\r\n" << 200 << TOutcome::NoUpdates << "2.9";
        QTest::newRow("comma") << head + "2,12\r\n" << 200 << TOutcome::UpdateAvailable << "2,12";
        QTest::newRow("no dot") << head + "3\r\n" << 200 << TOutcome::CannotCheck << "";
        QTest::newRow("empty version") << head + "\r\n" << 200 << TOutcome::CannotCheck << "";
        QTest::newRow("no section") << QByteArray("LastVersion=2.12\r\n") << 200 << TOutcome::CannotCheck << "";
        QTest::newRow("other section") << QByteArray("[Other]\r\nLastVersion=2.12\r\n") << 200 << TOutcome::CannotCheck
                                       << "";
        // The first 1024 bytes only: a long comment pushes the version out of them.
        QTest::newRow("cut at 1024")
            << QByteArray(";" + QByteArray(1100, 'x') + "\r\n" + head + "2.12\r\n") << 200 << TOutcome::CannotCheck << "";
        // Here the version line ends at byte 33 (27 bytes of head plus "2.12\r\n"), well inside
        // the first 1024, so the 4000 comment bytes after it change nothing.
        QTest::newRow("version within 1024") << QByteArray(head + "2.12\r\n;" + QByteArray(4000, 'x') + "\r\n") << 200
                                             << TOutcome::UpdateAvailable << "2.12";
        // The text ends at the first zero byte.
        QTest::newRow("zero byte after version")
            << QByteArray(head + "2.12\r\n" + QByteArray(1, '\0') + "garbage") << 200 << TOutcome::UpdateAvailable
            << "2.12";
        // The zero byte ends the text right after the section header, so LastVersion is never
        // seen. The file reads as a section without a version, giving CannotCheck.
        QTest::newRow("zero byte before version")
            << QByteArray("[VersionInfo]\r\n" + QByteArray(1, '\0') + "LastVersion=2.12\r\n") << 200
            << TOutcome::CannotCheck << "";
        // With the zero byte first, the text is empty and is treated like no response at all:
        // ConnectionFailed rather than CannotCheck.
        QTest::newRow("zero byte first") << QByteArray(QByteArray(1, '\0') + head + "2.12\r\n") << 200
                                         << TOutcome::ConnectionFailed << "";
        // Each byte is (i·37 + 11) mod 255 + 1, which lies in 1..255, so no zero byte cuts the
        // text short. The 900 bytes hold no section and give CannotCheck.
        QByteArray binary;
        for (int i = 0; i < 900; ++i)
            binary += char((i * 37 + 11) % 255 + 1);
        QTest::newRow("binary") << binary << 200 << TOutcome::CannotCheck << "";
        QTest::newRow("empty response") << QByteArray() << 200 << TOutcome::ConnectionFailed << "";
        // A 404 counts as ConnectionFailed and yields no version, even though its body is a valid
        // version file.
        QTest::newRow("not found") << QByteArray(head + "2.12\r\n") << 404 << TOutcome::ConnectionFailed << "";
    }
    void checkAgainstServer()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        QFETCH(UpdateCheck::TOutcome, outcome);
        QFETCH(QString, latest);
        LocalHttpServer server;
        QVERIFY(server.listen());
        server.setBody(body, status);

        // The server's address goes through requestUrl as a configured address would. fetch then
        // allows 10 s for the finish.
        const QByteArray response = fetch(UpdateCheck::requestUrl(server.url()));
        QVERIFY(response != "<<no finish>>");
        // The size bound must hold for every row, including those whose body is thousands of bytes
        // long.
        QVERIFY(response.size() <= UpdateCheck::MaxResponseBytes);
        const TResult r = UpdateCheck::evaluate(response, "2.11");
        QCOMPARE(r.Outcome, outcome);
        QCOMPARE(r.LatestVersion, latest);
        // Exactly one request reaches the server per check, so an odd or failing answer is never
        // retried.
        QCOMPARE(server.requests(), 1);
    }

    // Checks the raw request as received: the GET line, the exact User-Agent and Accept header
    // lines, and at least one of the two no-cache headers, matched without regard to case.
    void requestAsTheServerSeesIt()
    {
        LocalHttpServer server;
        QVERIFY(server.listen());
        server.setBody("[VersionInfo]\r\nLastVersion=2.11\r\n");
        fetch(UpdateCheck::requestUrl(server.url()));
        const QByteArray req = server.lastRequest();
        QVERIFY2(req.startsWith("GET /products/wavelore/ver.ini HTTP/1.1\r\n"), req.constData());
        QVERIFY(req.contains("\r\nUser-Agent: Mozilla/4.0 (compatible; MSIE 7.0; Windows NT 5.1)\r\n"));
        QVERIFY(req.contains("\r\nAccept: */*\r\n"));
        QVERIFY(req.toLower().contains("cache-control: no-cache") || req.toLower().contains("pragma: no-cache"));
    }

    void unreachablePortFailsToConnect()
    {
        // The listener exists only in the inner scope. It takes a free port, closes and is
        // destroyed before fetch, so nothing listens on that port when the request connects.
        quint16 port = 0;
        {
            LocalHttpServer gone;
            QVERIFY(gone.listen());
            port = gone.port();
            gone.close();
        }
        const QByteArray response = fetch(QUrl(QString("http://127.0.0.1:%1/ver.ini").arg(port)));
        QCOMPARE(response, QByteArray());
        QCOMPARE(UpdateCheck::evaluate(response).Outcome, TOutcome::ConnectionFailed);
    }

    void serverThatNeverAnswersEndsAtTheLimit()
    {
        // The silent server never sends a reply, so only the request's own timeout can end this
        // fetch.
        LocalHttpServer server(LocalHttpServer::Mode::Silent);
        QVERIFY(server.listen());
        QElapsedTimer t;
        t.start();
        // A short limit stands in for the 15 s of real use.
        const QByteArray response = fetch(UpdateCheck::requestUrl(server.url()), 300, 10000);
        QCOMPARE(response, QByteArray());
        // This is well under the spy's 10 s wait, so the 300 ms limit ended the request, and it
        // did so with an empty response rather than the no-finish sentinel.
        QVERIFY(t.elapsed() < 9000);
        QCOMPARE(UpdateCheck::evaluate(response).Outcome, TOutcome::ConnectionFailed);
    }

    void invalidAddressFinishesWithoutBlocking()
    {
        // Even an empty QUrl ends with the finished signal and an empty response, not the
        // sentinel.
        QCOMPARE(fetch(QUrl()), QByteArray());
    }

    void abortedRequestNeverFinishes()
    {
        LocalHttpServer server(LocalHttpServer::Mode::Silent);
        QVERIFY(server.listen());
        TUpdateCheckRequest request;
        request.setTimeoutMs(200);
        QSignalSpy done(&request, &TUpdateCheckRequest::finished);
        request.start(UpdateCheck::requestUrl(server.url()));
        QVERIFY(request.isRunning());
        request.abort();
        QVERIFY(!request.isRunning());
        // The 200 ms limit would fire inside this 600 ms window if abort left its timer running.
        // No finished signal here shows that abort stops the timer as well as the request.
        QVERIFY(!done.wait(600));
    }

    // The result, then what the server sent.
    void resultTexts_data()
    {
        // The expected text is the outcome message, a blank line, then the body as sent, with CR
        // LF turned into LF and the trailing line end dropped ("equal, CR LF" shows both). Only
        // the update-available text adds LatestVersion and ReleaseDate lines from the file, and
        // with no response there is no body part at all.
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("text");
        QTest::newRow("newer") << QByteArray("[VersionInfo]\nLastVersion=2.12\nReleaseDate=30 Nov 2026\n")
                               << "A new version is available.\n\nLatestVersion=2.12\nReleaseDate=30 Nov 2026"
                                  "\n\n[VersionInfo]\nLastVersion=2.12\nReleaseDate=30 Nov 2026";
        QTest::newRow("equal, CR LF") << QByteArray("[VersionInfo]\r\nLastVersion=2.11\r\n")
                                      << "No updates available.\nYou have the latest version.\n\n"
                                         "[VersionInfo]\nLastVersion=2.11";
        QTest::newRow("lower") << QByteArray("[VersionInfo]\nLastVersion=1.5\n")
                               << "No updates available.\nYou have the latest version.\n\n[VersionInfo]\nLastVersion=1.5";
        QTest::newRow("cannot check") << QByteArray("[VersionInfo]\nLastVersion=3\n")
                                      << "Unable to retrieve version information.\nPlease try again in a few minutes.\n\n"
                                         "[VersionInfo]\nLastVersion=3";
        QTest::newRow("an error page") << QByteArray("<html>404 Not Found</html>")
                                       << "Unable to retrieve version information.\nPlease try again in a few minutes.\n\n"
                                          "<html>404 Not Found</html>";
        QTest::newRow("no connection") << QByteArray()
                                       << "Can not connect to the server.\nPlease try again in a few minutes.";
    }
    void resultTexts()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, text);
        const TAppStrings strings;
        // Every row uses "2.11" as the running version, so 2.12 is newer while 2.11 and 1.5 give
        // no updates.
        QCOMPARE(UpdateCheck::resultText(UpdateCheck::evaluate(body, "2.11"), strings), text);
    }
};

QTEST_GUILESS_MAIN(TestUpdateCheck)
#include "tst_reports_updatecheck.moc"
