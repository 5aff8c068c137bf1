/*
 * Builds a single-shot timer owned by parent with interval ms, named only when name is non-null.
 */
#include "gui/controls/OneShotTimer.h"

#include <QString>
#include <QTimer>

QTimer *MakeOneShotTimer(QObject *parent, int ms, const char *name)
{
    auto *t = new QTimer(parent);
    if (name)
        t->setObjectName(QString::fromLatin1(name));
    t->setSingleShot(true);
    t->setInterval(ms);
    return t;
}
