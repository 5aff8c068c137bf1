#pragma once

// The update check: the version rules, what the check window's box shows for a
// fetched version file, and the one asynchronous GET that fetches it.

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QNetworkReply>
#include <QUrl>

class QNetworkAccessManager;
class QTimer;
class TAppStrings;

namespace UpdateCheck {

// Where the version file lives unless the settings file names another address; empty
// when the build names none.
QString defaultAddress();
// The page "Download..." opens; empty when the build names none, and the button stays hidden.
QString downloadPage();
// No check is made: the build has none, or no address is set (configured is the
// settings file's "UpdateCheckUrl", or the build's address).
bool isOff(const QString &configured);
// Only this much of the response is looked at.
inline constexpr int MaxResponseBytes = 1024;
// A request that has not finished by then counts as a failed connection.
inline constexpr int DefaultTimeoutMs = 15000;

// The configured address as a URL: https unless the address itself says http; an
// address without a scheme is taken as https. Other schemes give an invalid URL.
QUrl requestUrl(const QString &configured);

// Comparison value of a version "major.minor" ("major,minor" as well; blanks do not
// count): major × 10 followed by minor with at least three digits, so "2.11" gives
// 20011 and "2.9" gives 20009. -1 for a text that is no such version.
qint64 versionValue(const QString &version);

// The response as the check reads it: at most MaxResponseBytes, up to the first zero
// byte, in the locale's encoding.
QString responseText(const QByteArray &response);

enum class TOutcome {
    ConnectionFailed, // nothing came back
    CannotCheck,      // no "VersionInfo", or no valid "LastVersion"
    NoUpdates,        // the same version, or the server names an older one
    UpdateAvailable,
    Off,              // nothing asked: see isOff
};

struct TResult {
    TOutcome Outcome = TOutcome::ConnectionFailed;
    QString LatestVersion; // as served; empty unless it was a valid version
    QString ReleaseDate;
    QString Fetched;       // the response text (responseText)
    bool ServerOlder = false;
};

// The result of a check that is off.
TResult offResult();

// Judges a response against our own version (always a valid one).
TResult evaluate(const QByteArray &response, const QString &ownVersion = QStringLiteral(WAVELORE_VERSION));

// The text of the result box, line breaks as "\n".
QString resultText(const TResult &result, const TAppStrings &strings);

// Whether the check worked: a version was read from the server.
inline bool succeeded(const TResult &r)
{
    return r.Outcome == TOutcome::NoUpdates || r.Outcome == TOutcome::UpdateAvailable;
}

} // namespace UpdateCheck

// One GET of the version file. Never blocks: finished() comes from the event loop,
// with the first bytes of the body, or empty bytes when there was no connection, an
// HTTP error, or no answer within the time limit.
class TUpdateCheckRequest : public QObject
{
    Q_OBJECT
public:
    explicit TUpdateCheckRequest(QObject *parent = nullptr);
    ~TUpdateCheckRequest() override;

    void setTimeoutMs(int ms) { m_timeoutMs = ms; }
    int timeoutMs() const { return m_timeoutMs; }

    // Starts the request; one that is running is dropped first. An invalid URL
    // finishes at once (from the event loop) with empty bytes.
    void start(const QUrl &url);
    void abort();
    bool isRunning() const { return m_reply != nullptr; }

Q_SIGNALS:
    void finished(const QByteArray &response);

private:
    void takeAvailable();
    void finish();

    QNetworkAccessManager *m_manager = nullptr;
    QPointer<QNetworkReply> m_reply;
    QTimer *m_timer = nullptr;
    QByteArray m_body;
    int m_timeoutMs = UpdateCheck::DefaultTimeoutMs;
};
