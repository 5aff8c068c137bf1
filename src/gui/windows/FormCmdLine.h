#pragma once

// The window that shows the FFmpeg command line; the command builder fills it.

#include "gui/controls/SecondaryForm.h"

class QPlainTextEdit;
class QPushButton;

class TFormCmdLine : public TSecondaryForm
{
    Q_OBJECT
public:
    TFormCmdLine(QWidget *owner, const TAppStrings &strings);
    void SetLang() override;
    QPlainTextEdit *me;

private:
    QPushButton *m_btnClose = nullptr;
};
