#include "gui/windows/FormOptions.h"

#include "core/i18n/AppStrings.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

TFormOptions::TFormOptions(QWidget *owner, const TAppStrings &strings)
    : TSecondaryForm(owner, strings, QSize(540, 460), QSize(540, 460))
{
    setObjectName(QStringLiteral("FormOptions"));
    setMaximumSize(540, 460); // a fixed-size window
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

void TFormOptions::SetLang()
{
    setWindowTitle(strings().Options.Caption);
    m_btnClose->setText(strings().Main.Close);
}
