#pragma once

// The options window; its settings come with the options work.

#include "gui/controls/SecondaryForm.h"

class QPlainTextEdit;
class QPushButton;

class TFormOptions : public TSecondaryForm
{
    Q_OBJECT
public:
    TFormOptions(QWidget *owner, const TAppStrings &strings);
    void SetLang() override;

private:
    QPushButton *m_btnClose = nullptr;
};
