#include "gui/windows/FormCmdLine.h"

#include "core/i18n/AppStrings.h"

#include <QPlainTextEdit>
#include <QVBoxLayout>

TFormCmdLine::TFormCmdLine(QWidget *owner, const TAppStrings &strings)
    : TSecondaryForm(owner, strings, QSize(853, 176), QSize(500, 150))
{
    setObjectName(QStringLiteral("FormCmdLine"));
    me = new QPlainTextEdit(this);
    me->setReadOnly(true);
    me->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    me->setContextMenuPolicy(Qt::NoContextMenu);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(me);
    SetLang(); // Esc closes: the dialog's own reject
}

void TFormCmdLine::SetLang()
{
    setWindowTitle(strings().Main.CommandLineInfo);
}
