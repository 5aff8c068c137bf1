#pragma once

// The About window.

#include "gui/controls/SecondaryForm.h"

class QPlainTextEdit;
class QLabel;
class QPushButton;

class TFormAbout : public TSecondaryForm
{
    Q_OBJECT
public:
    TFormAbout(QWidget *owner, const TAppStrings &strings);
    void SetLang() override;

private:
    QPushButton *m_btnClose = nullptr;
    QLabel *m_donation = nullptr;
};
