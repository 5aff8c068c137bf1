/*
 * Builds window captions from the version, QSysInfo's word size and, after a dash, a file name.
 */
#include "core/base/AppCaption.h"

#include <QSysInfo>

QString MainCaption()
{
    return QStringLiteral("Wavelore %1  [%2-bit]").arg(QStringLiteral(WAVELORE_VERSION)).arg(QSysInfo::WordSize);
}

QString SelectedFileCaption(const QString &fileName)
{
    return MainCaption() + QStringLiteral(" - ") + fileName;
}
