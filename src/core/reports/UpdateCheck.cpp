/*
 * Turns the configured address into a URL, fetches the version file with one asynchronous GET,
 * judges the fetched bytes against our own version and builds the text of the result box. The
 * usual path is requestUrl, then TUpdateCheckRequest::start, then finished(bytes), then evaluate,
 * then resultText. A request is running exactly while m_reply is set. The body gathers in m_body
 * up to MaxResponseBytes, and both the single-shot timer and the transfer timeout limit the wait.
 * finish clears m_reply through abort before it emits, so each start gives at most one finished()
 * from a reply.
 */
#include "core/reports/UpdateCheck.h"

#include "core/base/AppLinks.h"
#include "core/base/IniFile.h"
#include "core/i18n/AppStrings.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

namespace UpdateCheck {

QString defaultAddress()
{
    return AppLinks::updateCheckAddress();
}

QString downloadPage()
{
    return AppLinks::downloadPage();
}

bool isOff(const QString &configured)
{
    // A build without the check is off even when an address is configured.
    return !AppLinks::updateCheckBuilt() || configured.trimmed().isEmpty();
}

TResult offResult()
{
    TResult r;
    r.Outcome = TOutcome::Off;
    return r;
}

QUrl requestUrl(const QString &configured)
{
    const QString text = configured.trimmed();
    if (text.isEmpty())
        return {};
    QUrl url(text, QUrl::StrictMode);
    if (url.scheme().isEmpty() || !text.contains(QLatin1String("://")))
        url = QUrl(QStringLiteral("https://") + text, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (scheme != QLatin1String("https") && scheme != QLatin1String("http")))
        return {};
    return url;
}

qint64 versionValue(const QString &version)
{
    QString v = version;
    // Only the first comma becomes a dot, so "2,11" reads like "2.11", while "2,1,1" becomes
    // "2.1,1" and fails below.
    const qsizetype comma = v.indexOf(QLatin1Char(','));
    if (comma >= 0)
        v[comma] = QLatin1Char('.');
    v.remove(QLatin1Char(' '));
    const qsizetype dot = v.indexOf(QLatin1Char('.'));
    if (dot < 0)
        return -1;
    bool okMajor = false;
    bool okMinor = false;
    // Everything after the first dot must be one whole number: "2.11.3" leaves "11.3", which does
    // not convert, and ".5" leaves an empty major, which fails too.
    const qint64 major = v.left(dot).toLongLong(&okMajor, 10);
    const qint64 minor = v.mid(dot + 1).toLongLong(&okMinor, 10);
    // A version with a sign or beyond a few digits is no release number of ours.
    if (!okMajor || !okMinor || major < 0 || minor < 0 || major > 99999 || minor > 99999)
        return -1;
    // "2.9" gives "20" and "009", joined to 20009; "2.11" gives "20" and "011", so 20011 sorts
    // above it.
    const QString joined = QString::number(major * 10) + QString::number(minor).rightJustified(3, QLatin1Char('0'));
    bool ok = false;
    const qint64 value = joined.toLongLong(&ok);
    return ok ? value : -1;
}

QString responseText(const QByteArray &response)
{
    // The limit is applied first, then the text stops at the first zero byte, so a response that
    // starts with a zero byte reads as empty.
    QByteArray head = response.left(MaxResponseBytes);
    const qsizetype zero = head.indexOf('\0');
    if (zero >= 0)
        head.truncate(zero);
    return QString::fromLocal8Bit(head);
}

TResult evaluate(const QByteArray &response, const QString &ownVersion)
{
    TResult r;
    r.Fetched = responseText(response);
    // An empty text, whether nothing arrived or a zero byte came first, counts as a failed
    // connection rather than an unreadable file.
    if (r.Fetched.isEmpty()) {
        r.Outcome = TOutcome::ConnectionFailed;
        return r;
    }
    TIniFile ini;
    ini.loadFromText(r.Fetched);
    const QString section = QStringLiteral("VersionInfo");
    const QString last = ini.readString(section, QStringLiteral("LastVersion"));
    const qint64 theirs = versionValue(last);
    // The value is read before the section check, but all three conditions are tested together, so
    // a missing section, a missing key or an invalid number all give CannotCheck.
    if (!ini.sectionExists(section) || last.isEmpty() || theirs < 0) {
        r.Outcome = TOutcome::CannotCheck;
        return r;
    }
    r.LatestVersion = last;
    r.ReleaseDate = ini.readString(section, QStringLiteral("ReleaseDate"));
    // Our own version is compared as a number too: with ours at 20011 and theirs at 20009, the
    // outcome is NoUpdates with ServerOlder set.
    const qint64 ours = versionValue(ownVersion);
    if (theirs > ours) {
        r.Outcome = TOutcome::UpdateAvailable;
    } else {
        // An older version on the server (a build of ours ahead of the release) is
        // reported as "no updates" too: there is nothing newer to fetch.
        r.Outcome = TOutcome::NoUpdates;
        r.ServerOlder = theirs < ours;
    }
    return r;
}

QString resultText(const TResult &result, const TAppStrings &strings)
{
    const TCheckUpdateModuleStrings &t = strings.CheckUpdate;
    QString text;
    switch (result.Outcome) {
    case TOutcome::ConnectionFailed:
        text = FormatMsg(t.ConnectionFailed);
        break;
    case TOutcome::CannotCheck:
        text = FormatMsg(t.CannotCheck);
        break;
    case TOutcome::NoUpdates:
        text = FormatMsg(t.NoUpdates);
        break;
    case TOutcome::UpdateAvailable:
        // Only this outcome adds the served values as "Key=value" lines under the message.
        text = FormatMsg(t.UpdatesAvailable) + QStringLiteral("\n\nLatestVersion=") + result.LatestVersion
               + QStringLiteral("\nReleaseDate=") + result.ReleaseDate;
        break;
    case TOutcome::Off:
        text = FormatMsg(strings.Own.UpdateCheckOff);
        break;
    }
    // What the server sent follows, so a user can see what the answer was.
    const QString fetched = result.Fetched.trimmed();
    if (!fetched.isEmpty())
        text += QStringLiteral("\n\n") + fetched;
    // The settings text from the server may carry CR LF, and the box wants bare "\n" throughout.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return text;
}

} // namespace UpdateCheck

TUpdateCheckRequest::TUpdateCheckRequest(QObject *parent) : QObject(parent)
{
    m_manager = new QNetworkAccessManager(this);
    m_timer = new QTimer(this);
    m_timer->setSingleShot(true);
    // The timer runs over the whole request, and the reply is still unfinished when it fires, so
    // finish sees a failure and emits empty bytes.
    connect(m_timer, &QTimer::timeout, this, [this] {
        // No answer in time: whatever came so far is not a whole version file.
        m_body.clear();
        finish();
    });
}

TUpdateCheckRequest::~TUpdateCheckRequest()
{
    // Disconnecting first keeps the abort's own finished signal away from finish while this object
    // is being destroyed.
    if (m_reply) {
        m_reply->disconnect(this);
        m_reply->abort();
        m_reply->deleteLater();
    }
}

void TUpdateCheckRequest::start(const QUrl &url)
{
    // Also stops the timer, so a timeout left over from the previous request cannot end this one.
    abort();
    m_body.clear();
    if (!url.isValid() || url.host().isEmpty()) {
        // Emitted from the event loop, so a caller that connects to finished() after start still
        // receives the empty result; isRunning is already false.
        QTimer::singleShot(0, this, [this] { Q_EMIT finished(QByteArray()); });
        return;
    }
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::UserAgentHeader,
                      QStringLiteral("Mozilla/4.0 (compatible; MSIE 7.0; Windows NT 5.1)"));
    request.setRawHeader("Accept", "*/*");
    // Always fetched from the network and never stored in a cache, so every check sees the current
    // file.
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    // The transfer timeout covers a stalled transfer; the timer started below covers the total
    // time.
    request.setTransferTimeout(m_timeoutMs);
    m_reply = m_manager->get(request);
    connect(m_reply, &QNetworkReply::readyRead, this, &TUpdateCheckRequest::takeAvailable);
    connect(m_reply, &QNetworkReply::finished, this, &TUpdateCheckRequest::finish);
    m_timer->start(m_timeoutMs);
}

void TUpdateCheckRequest::abort()
{
    m_timer->stop();
    if (!m_reply)
        return;
    QNetworkReply *reply = m_reply;
    // m_reply is cleared before abort, so any handler reached during the abort returns at its
    // guard.
    m_reply = nullptr;
    reply->disconnect(this);
    reply->abort();
    reply->deleteLater();
}

void TUpdateCheckRequest::takeAvailable()
{
    if (!m_reply)
        return;
    // Reads no more than the space left, so m_body never grows beyond MaxResponseBytes.
    const qint64 room = UpdateCheck::MaxResponseBytes - m_body.size();
    if (room > 0)
        m_body += m_reply->read(room);
    // Enough read: the rest of a large answer is never looked at.
    if (m_body.size() >= UpdateCheck::MaxResponseBytes)
        finish();
}

void TUpdateCheckRequest::finish()
{
    // finish can be reached more than once for one request (a full body, then the reply's finished
    // signal or the timer); only the first call, while m_reply is still set, emits.
    if (!m_reply)
        return;
    QNetworkReply *reply = m_reply;
    // Whatever is still buffered is taken up to the limit, but only from a reply without an error.
    if (m_body.size() < UpdateCheck::MaxResponseBytes && reply->error() == QNetworkReply::NoError) {
        const qint64 room = UpdateCheck::MaxResponseBytes - m_body.size();
        m_body += reply->read(room);
    }
    const bool full = m_body.size() >= UpdateCheck::MaxResponseBytes;
    // An HTTP error page is not a version file; a body cut short by our own limit is fine.
    const bool failed = !full && (reply->error() != QNetworkReply::NoError || !reply->isFinished());
    QByteArray body = failed ? QByteArray() : m_body;
    // Cleared before emitting, so a receiver of finished() may call start again at once.
    abort();
    m_body.clear();
    Q_EMIT finished(body);
}
