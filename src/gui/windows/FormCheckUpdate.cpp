#include "gui/windows/FormCheckUpdate.h"

#include "core/i18n/AppStrings.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

TFormCheckUpdate::TFormCheckUpdate(QWidget *owner, const TAppStrings &strings)
    : TSecondaryForm(owner, strings, QSize(480, 260), QSize(400, 220))
{
    setObjectName(QStringLiteral("FormCheckUpdate"));
    m_btnClose = new QPushButton(this);
    connect(m_btnClose, &QPushButton::clicked, this, &QWidget::close);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_btnClose);
    auto *layout = new QVBoxLayout(this);
    layout->addStretch(1);
    layout->addLayout(buttons);
    SetLang();
}

void TFormCheckUpdate::SetLang()
{
    setWindowTitle(strings().CheckUpdate.Caption);
    m_btnClose->setText(strings().CheckUpdate.actClose);
}
