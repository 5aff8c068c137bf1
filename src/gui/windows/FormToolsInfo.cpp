/*
 * A read-only window that shows the tools report as plain, unwrapped text in a chosen font, with
 * Close and a window-wide Select all.
 */
#include "gui/windows/FormToolsInfo.h"

#include "core/i18n/AppStrings.h"

#include <QAction>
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
    // Without wrapping, a report's lines keep their columns, and long lines scroll sideways.
    me->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_btnClose = makeCloseButton(QSize(120, 27));
    // Ctrl+A selects the whole report wherever the focus is.
    auto *actSelectAll = new QAction(this);
    actSelectAll->setObjectName(QStringLiteral("actSelectAll"));
    actSelectAll->setShortcut(QKeySequence::SelectAll);
    // Window context makes the shortcut work even when the focus is on the Close button.
    actSelectAll->setShortcutContext(Qt::WindowShortcut);
    connect(actSelectAll, &QAction::triggered, me, &QPlainTextEdit::selectAll);
    addAction(actSelectAll);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(me, 1);
    layout->addLayout(buttonRow({m_btnClose}));
    SetLang();
}

void TFormToolsInfo::SetLang()
{
    setWindowTitle(strings().ToolsInfo.Caption);
    // The built-in "Close" never follows the language; the main window's word does.
    m_btnClose->setText(strings().Main.Close);
    m_btnClose->setToolTip(strings().Main.Close);
}

void TFormToolsInfo::setMonospaceFont(const QFont &font)
{
    me->setFont(font);
}

void TFormToolsInfo::setReport(const QString &text)
{
    // The text is copied before the replacement because the parameter is const.
    me->setPlainText(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}
