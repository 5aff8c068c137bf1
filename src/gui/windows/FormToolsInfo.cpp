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
    m_btnClose = makeCloseButton(QSize(120, 27));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(me, 1);
    layout->addLayout(buttonRow({m_btnClose}));
    SetLang();
}

void TFormToolsInfo::SetLang()
{
    setWindowTitle(strings().ToolsInfo.Caption);
    m_btnClose->setText(strings().ToolsInfo.actClose);
}
