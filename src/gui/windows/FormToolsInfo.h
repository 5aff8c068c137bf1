#pragma once

// The tools report window: a read-only memo with the report and a Close button.

#include "gui/controls/SecondaryForm.h"

#include <QFont>

class QPlainTextEdit;
class QPushButton;

class TFormToolsInfo : public TSecondaryForm
{
    Q_OBJECT
public:
    TFormToolsInfo(QWidget *owner, const TAppStrings &strings);
    void SetLang() override;
    void setMonospaceFont(const QFont &font);
    // Replaces the memo's text (CR LF line ends allowed).
    void setReport(const QString &text);
    QPlainTextEdit *me;

private:
    QPushButton *m_btnClose = nullptr;
};
