#include "gui/windows/FormAbout.h"

#include "gui/appearance/AppIcons.h"
#include "core/i18n/AppStrings.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TFormAbout::TFormAbout(QWidget *owner, const TAppStrings &strings)
    : TSecondaryForm(owner, strings, QSize(460, 300), QSize(360, 240))
{
    setObjectName(QStringLiteral("FormAbout"));
    auto *icon = new QLabel(this);
    icon->setPixmap(AppIcons::bundled(TAppIcon::App).pixmap(64, 64));
    auto *name = new QLabel(QStringLiteral("<h2>Wavelore %1</h2>").arg(QStringLiteral(WAVELORE_VERSION)), this);
    m_donation = new QLabel(this);
    m_donation->setWordWrap(true);
    m_btnClose = makeCloseButton();
    auto *head = new QHBoxLayout;
    head->addWidget(icon);
    head->addWidget(name, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(head);
    layout->addWidget(m_donation);
    layout->addStretch(1);
    layout->addLayout(buttonRow({m_btnClose}));
    SetLang();
}

void TFormAbout::SetLang()
{
    setWindowTitle(strings().About.Caption);
    m_donation->setText(strings().About.Donation);
    m_btnClose->setText(strings().Main.Close);
}
