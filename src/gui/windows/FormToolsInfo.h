#pragma once

// The tools report window; the report is written by the tools-report work.

#include "gui/controls/SecondaryForm.h"

class QPlainTextEdit;
class QPushButton;

class TFormToolsInfo : public TSecondaryForm
{
    Q_OBJECT
public:
    TFormToolsInfo(QWidget *owner, const TAppStrings &strings);
    void SetLang() override;
    QPlainTextEdit *me;

private:
    QPushButton *m_btnClose = nullptr;
};
