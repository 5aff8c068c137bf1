#include "gui/windows/FormListFileEdit.h"

#include "core/i18n/AppStrings.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

TFormListFileEdit::TFormListFileEdit(QWidget *owner, const TAppStrings &strings)
    : TSecondaryForm(owner, strings, QSize(620, 440), QSize(420, 300))
{
    setObjectName(QStringLiteral("FormListFileEdit"));
    setModal(true);
    btnOk = new QPushButton(this);
    btnCancel = new QPushButton(this);
    btnOk->setDefault(true);
    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addStretch(1);
    layout->addLayout(buttonRow({btnOk, btnCancel}));
    SetLang();
}

void TFormListFileEdit::SetLang()
{
    const TDirectoryListModuleStrings &t = strings().DirectoryList;
    setWindowTitle(t.Caption);
    btnOk->setText(t.actOk);
    btnCancel->setText(t.actCancel);
}
