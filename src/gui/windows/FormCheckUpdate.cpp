#include "gui/windows/FormCheckUpdate.h"

#include "core/i18n/AppStrings.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

TFormCheckUpdate::TFormCheckUpdate(QWidget *owner, const TAppStrings &strings)
    : TSecondaryForm(owner, strings, QSize(480, 260), QSize(400, 220))
{
    setObjectName(QStringLiteral("FormCheckUpdate"));
    m_btnClose = makeCloseButton();
    auto *layout = new QVBoxLayout(this);
    layout->addStretch(1);
    layout->addLayout(buttonRow({m_btnClose}));
    SetLang();
}

void TFormCheckUpdate::SetLang()
{
    setWindowTitle(strings().CheckUpdate.Caption);
    m_btnClose->setText(strings().CheckUpdate.actClose);
}
