#pragma once

// "Check for updates...": asks the update server for the latest version, about a
// second after the window opens or on "Check now", and says whether a newer one exists.
// The request runs in the background; the window never waits for it.

#include "gui/controls/SecondaryForm.h"

#include "core/base/AppParams.h"
#include "core/reports/UpdateCheck.h"

#include <QColor>

#include <optional>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTimer;

struct TStatusColors {
    QColor Background;
    QColor Font;
};

class TFormCheckUpdate : public TSecondaryForm
{
    Q_OBJECT
public:
    TFormCheckUpdate(QWidget *owner, const TAppStrings &strings);
    void SetLang() override;
    void SetStyleColors(const QString &styleName, const TColorSet &set) override;

    // The version file's address (the settings file's "UpdateCheckUrl").
    void setUpdateAddress(const QString &address) { m_address = address; }
    QString updateAddress() const { return m_address; }
    // The request's time limit; tests shorten it.
    void setRequestTimeoutMs(int ms);
    void setMonospaceFont(const TFontParams &font);

    // Idle colours, empty box, "Download..." hidden.
    void ClearStatus();
    // From the idle state, a check of address about a second from now.
    void scheduleCheck(const QString &address);
    void actCheckNowExecute();
    void actGoToDownloadPageExecute();

    bool isChecking() const;
    // The last check's result; empty before the first one ends.
    const std::optional<UpdateCheck::TResult> &lastResult() const { return m_result; }

    QTimer *tmCheckUpdate;
    QLabel *lblUserVersion;
    QLabel *lblUserVersionValue;
    QLabel *lblLatestVersion;
    QLabel *lblLatestVersionValue;
    QPlainTextEdit *memo;
    QPushButton *btnCheckNow;
    QPushButton *btnDownload;
    QPushButton *btnClose;

    static TStatusColors StatusNone();
    static TStatusColors StatusFailed();
    static TStatusColors StatusNoUpdates();
    static TStatusColors StatusUpdateAvailable();
    TStatusColors statusColors() const;

Q_SIGNALS:
    // A check has ended and its result is shown.
    void checkFinished();

private:
    void setStatusColors(const TStatusColors &c);
    void showResult();
    void onResponse(const QByteArray &response);

    TUpdateCheckRequest *m_request;
    QString m_address = UpdateCheck::defaultAddress();
    std::optional<UpdateCheck::TResult> m_result;
    TStatusColors m_statusColors;
};
