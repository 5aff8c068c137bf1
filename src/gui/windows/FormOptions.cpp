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
    m_btnClose = makeCloseButton();
    auto *layout = new QVBoxLayout(this);
    layout->addStretch(1);
    layout->addLayout(buttonRow({m_btnClose}));
    SetLang();
}

void TFormOptions::SetLang()
{
    setWindowTitle(strings().Options.Caption);
    m_btnClose->setText(strings().Main.Close);
}
