#pragma once

// The update-check window; the check itself is a later piece of work.

#include "gui/controls/SecondaryForm.h"

class QPlainTextEdit;
class QPushButton;

class TFormCheckUpdate : public TSecondaryForm
{
    Q_OBJECT
public:
    TFormCheckUpdate(QWidget *owner, const TAppStrings &strings);
    void SetLang() override;

private:
    QPushButton *m_btnClose = nullptr;
};
