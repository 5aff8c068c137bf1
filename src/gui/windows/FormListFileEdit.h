#pragma once

// The editor of the output-folder list; its grid and commands come with the list files.

#include "gui/controls/SecondaryForm.h"

class QPlainTextEdit;
class QPushButton;

class TFormListFileEdit : public TSecondaryForm
{
    Q_OBJECT
public:
    TFormListFileEdit(QWidget *owner, const TAppStrings &strings);
    void SetLang() override;
    QPushButton *btnOk;
    QPushButton *btnCancel;

private:
    QPushButton *m_btnClose = nullptr;
};
