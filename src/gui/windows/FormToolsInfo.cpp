#include "gui/windows/FormToolsInfo.h"

#include "core/i18n/AppStrings.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFormToolsInfo::TFormToolsInfo(QWidget *owner, const TAppStrings &strings)
    : TSecondaryForm(owner, strings, QSize(732, 579), QSize(400, 300))
{
    setObjectName(QStringLiteral("FormToolsInfo"));
    me = new QPlainTextEdit(this);
    me->setReadOnly(true);
    me->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_btnClose = new QPushButton(this);
    m_btnClose->setFixedSize(120, 27);
    connect(m_btnClose, &QPushButton::clicked, this, &QWidget::close);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_btnClose);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(me, 1);
    layout->addLayout(buttons);
    SetLang();
}

void TFormToolsInfo::SetLang()
{
    setWindowTitle(strings().ToolsInfo.Caption);
    m_btnClose->setText(strings().ToolsInfo.actClose);
}
