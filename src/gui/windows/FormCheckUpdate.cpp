/*
 * Runs the update check and colours the result box by outcome. scheduleCheck starts a timer; the
 * timer and the Check now button both lead to actCheckNowExecute. That resets the display and
 * either shows the fixed off result or starts the background request. onResponse evaluates the
 * reply into m_result, and showResult sets the text, the latest version, the colours and the
 * download button. m_result is kept so SetLang and SetStyleColors can redraw the last result in a
 * new language or style.
 */
#include "gui/windows/FormCheckUpdate.h"

#include "gui/controls/OneShotTimer.h"

#include "core/i18n/AppStrings.h"
#include "gui/controls/DesktopOpen.h"
#include "gui/controls/TextAreaColors.h"

#include <QApplication>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

TStatusColors TFormCheckUpdate::StatusNone()
{
    // The style in force: taken anew at every use, so a style switch is followed.
    const QPalette p = QApplication::palette();
    return {p.color(QPalette::Button), p.color(QPalette::WindowText)};
}

TStatusColors TFormCheckUpdate::StatusFailed()
{
    // Failure and update-available use fixed colour pairs that do not follow the style; no updates
    // looks the same as idle.
    return {QColor(250, 218, 218), QColor(79, 11, 11)};
}

TStatusColors TFormCheckUpdate::StatusNoUpdates()
{
    return StatusNone();
}

TStatusColors TFormCheckUpdate::StatusUpdateAvailable()
{
    return {QColor(230, 240, 227), QColor(29, 47, 26)};
}

TFormCheckUpdate::TFormCheckUpdate(QWidget *owner, const TAppStrings &strings)
    : TSecondaryForm(owner, strings, QSize(480, 260), QSize(400, 220))
{
    setObjectName(QStringLiteral("FormCheckUpdate"));
    // A one-shot timer of 1000 ms: scheduleCheck starts it, and its timeout runs the check about a
    // second later.
    tmCheckUpdate = MakeOneShotTimer(this, 1000, "tmCheckUpdate");
    connect(tmCheckUpdate, &QTimer::timeout, this, &TFormCheckUpdate::actCheckNowExecute);

    m_request = new TUpdateCheckRequest(this);
    // The request is a child of the form; its reply reaches onResponse through finished.
    connect(m_request, &TUpdateCheckRequest::finished, this, &TFormCheckUpdate::onResponse);

    lblUserVersion = new QLabel(this);
    lblUserVersionValue = new QLabel(QStringLiteral(WAVELORE_VERSION), this);
    lblLatestVersion = new QLabel(this);
    lblLatestVersionValue = new QLabel(this);
    for (QLabel *l : {lblUserVersionValue, lblLatestVersionValue}) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
        l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    }
    memo = new QPlainTextEdit(this);
    memo->setObjectName(QStringLiteral("memo"));
    memo->setReadOnly(true);
    memo->setAutoFillBackground(true);
    // The system fixed font is used until setMonospaceFont picks a configured one.
    memo->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));

    btnCheckNow = new QPushButton(this);
    btnDownload = new QPushButton(this);
    btnClose = makeCloseButton();
    connect(btnCheckNow, &QPushButton::clicked, this, &TFormCheckUpdate::actCheckNowExecute);
    connect(btnDownload, &QPushButton::clicked, this, &TFormCheckUpdate::actGoToDownloadPageExecute);

    auto *versions = new QGridLayout;
    versions->addWidget(lblUserVersion, 0, 0);
    versions->addWidget(lblUserVersionValue, 0, 1);
    versions->addWidget(lblLatestVersion, 1, 0);
    versions->addWidget(lblLatestVersionValue, 1, 1);
    versions->setColumnStretch(1, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(btnCheckNow);
    buttons->addWidget(btnDownload);
    buttons->addStretch(1);
    buttons->addWidget(btnClose);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(versions);
    layout->addWidget(memo, 1);
    layout->addLayout(buttons);

    SetLang();
    // The window opens empty, in idle colours and with the download button hidden, until a check
    // has run.
    ClearStatus();
}

void TFormCheckUpdate::SetLang()
{
    const TCheckUpdateModuleStrings &t = strings().CheckUpdate;
    setWindowTitle(t.Caption);
    lblUserVersion->setText(t.lblUserVersion);
    lblLatestVersion->setText(t.lblLatestVersion);
    btnCheckNow->setText(t.CheckNow);
    btnDownload->setText(t.btnDownload);
    btnDownload->setToolTip(t.GoToDownloadPage);
    // The built-in "Close" never follows the language; the main window's word does.
    btnClose->setText(strings().Main.Close);
    // A shown result is told again in the new language.
    if (isChecking())
        memo->setPlainText(FormatMsg(t.CheckingUpdates).replace(QLatin1String("\r\n"), QLatin1String("\n")));
    else if (m_result)
        showResult();
}

void TFormCheckUpdate::setRequestTimeoutMs(int ms)
{
    m_request->setTimeoutMs(ms);
}

void TFormCheckUpdate::setMonospaceFont(const TFontParams &font)
{
    QFont f = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    // The configured name is used only if an installed family matches it case-insensitively; a
    // size of zero or less becomes 9 points. Example: a listed family with size 0 gives that
    // family at 9; an unknown name keeps the system fixed font.
    if (!font.Name.isEmpty() && QFontDatabase::families().contains(font.Name, Qt::CaseInsensitive))
        f = QFont(font.Name, font.Size > 0 ? font.Size : 9);
    memo->setFont(f);
}

void TFormCheckUpdate::setStatusColors(const TStatusColors &c)
{
    m_statusColors = c;
    // The colours are kept so statusColors reports what the box shows.
    SetTextAreaColors(memo, c.Background, c.Font);
}

TStatusColors TFormCheckUpdate::statusColors() const
{
    return m_statusColors;
}

void TFormCheckUpdate::SetStyleColors(const QString &styleName, const TColorSet &set)
{
    // The failure and update-available colours are fixed, so they stay as they are when the
    // palette changes.
    TSecondaryForm::SetStyleColors(styleName, set);
    // The idle colours are the style's own: they change with it.
    if (!m_result || m_result->Outcome == UpdateCheck::TOutcome::NoUpdates)
        setStatusColors(StatusNone());
}

void TFormCheckUpdate::ClearStatus()
{
    setStatusColors(StatusNone());
    memo->clear();
    btnDownload->hide();
}

void TFormCheckUpdate::scheduleCheck(const QString &address)
{
    // A second call restarts the one-shot timer rather than adding a second pending check.
    ClearStatus();
    m_address = address;
    tmCheckUpdate->start();
}

bool TFormCheckUpdate::isChecking() const
{
    return m_request->isRunning();
}

void TFormCheckUpdate::actCheckNowExecute()
{
    // Stopping the timer keeps a pending scheduled check from sending a second request right after
    // a manual one.
    tmCheckUpdate->stop();
    // The old result is dropped, so a language switch during the request shows the checking text
    // and not an outdated answer.
    m_result.reset();
    memo->clear();
    setStatusColors(StatusNone());
    btnCheckNow->setEnabled(false);
    btnDownload->hide();
    lblLatestVersionValue->clear();
    memo->setPlainText(
        FormatMsg(strings().CheckUpdate.CheckingUpdates).replace(QLatin1String("\r\n"), QLatin1String("\n")));
    // An address marked off never reaches the network: the fixed off result is shown at once, and
    // checkFinished is not sent on this path.
    if (UpdateCheck::isOff(m_address)) {
        m_result = UpdateCheck::offResult();
        showResult();
        btnCheckNow->setEnabled(true);
        return;
    }
    m_request->start(UpdateCheck::requestUrl(m_address));
}

void TFormCheckUpdate::onResponse(const QByteArray &response)
{
    m_result = UpdateCheck::evaluate(response);
    showResult();
    btnCheckNow->setEnabled(true);
    // Sent after the result is on screen, so a listener reading lastResult sees the new one.
    Q_EMIT checkFinished();
}

void TFormCheckUpdate::showResult()
{
    using UpdateCheck::TOutcome;
    // Every caller sets or checks m_result first, so it holds a value here.
    const UpdateCheck::TResult &r = *m_result;
    memo->setPlainText(UpdateCheck::resultText(r, strings()));
    lblLatestVersionValue->setText(r.LatestVersion);
    switch (r.Outcome) {
    case TOutcome::ConnectionFailed:
    case TOutcome::CannotCheck:
        setStatusColors(StatusFailed());
        btnDownload->hide();
        break;
    case TOutcome::NoUpdates:
        setStatusColors(StatusNoUpdates());
        btnDownload->hide();
        break;
    case TOutcome::UpdateAvailable:
        setStatusColors(StatusUpdateAvailable());
        // The download button appears only when a download page address is known.
        btnDownload->setVisible(!UpdateCheck::downloadPage().isEmpty());
        break;
    case TOutcome::Off:
        setStatusColors(StatusNone());
        btnDownload->hide();
        break;
    }
}

void TFormCheckUpdate::actGoToDownloadPageExecute()
{
    OpenOnDesktop(this, QUrl(UpdateCheck::downloadPage()), strings().Own.msgCannotOpenOnDesktop);
}
