#include "gui/controls/ActionMaker.h"

#include <QAction>
#include <QWidget>

QAction *MakeAction(QWidget *owner, const char *name, const QString &shortcut, bool enabled)
{
    auto *a = new QAction(owner);
    a->setObjectName(QString::fromLatin1(name));
    if (!shortcut.isEmpty())
        a->setShortcut(QKeySequence(shortcut));
    a->setEnabled(enabled);
    owner->addAction(a);
    return a;
}

void SetActionTexts(QAction *a, const QString &text, const QString &buttonText)
{
    const QString plain = QString(text).remove(QStringLiteral("..."));
    a->setText(text);
    a->setToolTip(plain);
    a->setIconText(buttonText.isEmpty() ? plain : buttonText);
}
