#pragma once

// The error log window. The log itself comes with the conversion driver.

#include "gui/controls/SecondaryForm.h"

class QPlainTextEdit;
class TErrorLog;
class QPushButton;

class TFormErrors : public TSecondaryForm
{
    Q_OBJECT
public:
    TFormErrors(QWidget *owner, const TAppStrings &strings);
    void SetLang() override;
    // Shows the batch's log; with errorCount above 0 the caption says how many failed.
    void setLog(const TErrorLog &log, int errorCount);
    QPlainTextEdit *me;
    QPushButton *btnClearLog;
    QPushButton *btnSaveLog;

private:
    QPushButton *m_btnClose = nullptr;
};
