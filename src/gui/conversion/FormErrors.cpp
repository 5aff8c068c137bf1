#include "gui/conversion/FormErrors.h"

#include "core/i18n/AppStrings.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFormErrors::TFormErrors(QWidget *owner, const TAppStrings &strings)
    : TSecondaryForm(owner, strings, QSize(786, 430), QSize(400, 200))
{
    setObjectName(QStringLiteral("FormErrors"));
    me = new QPlainTextEdit(this);
    me->setReadOnly(true);
    btnClearLog = new QPushButton(this);
    btnSaveLog = new QPushButton(this);
    m_btnClose = makeCloseButton();
    // Clearing and saving work on the error log, which comes with the conversion driver.
    btnClearLog->setEnabled(false);
    btnSaveLog->setEnabled(false);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(me, 1);
    layout->addLayout(buttonRow({btnClearLog, btnSaveLog, m_btnClose}, QSize(120, 27)));
    SetLang();
}

void TFormErrors::SetLang()
{
    const TErrorsModuleStrings &t = strings().Errors;
    setWindowTitle(t.Caption);
    btnClearLog->setText(t.actClearLog);
    btnSaveLog->setText(t.actSaveLog);
    m_btnClose->setText(t.actClose);
}

void TFormErrors::setLog(const TErrorLog &log, int errorCount)
{
    Q_UNUSED(log);
    Q_UNUSED(errorCount);
}
