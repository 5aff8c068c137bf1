#pragma once

// The error log window. The log itself comes with the conversion driver.

#include "gui/controls/SecondaryForm.h"

class QPlainTextEdit;
class QPushButton;

class TFormErrors : public TSecondaryForm
{
    Q_OBJECT
public:
    TFormErrors(QWidget *owner, const TAppStrings &strings);
    void SetLang() override;
    QPlainTextEdit *me;
    QPushButton *btnClearLog;
    QPushButton *btnSaveLog;

private:
    QPushButton *m_btnClose = nullptr;
};
