/*
 * Hands a URL or local path to the desktop and, when that fails, shows a warning with the path put
 * into the given message text.
 */
#include "gui/controls/DesktopOpen.h"

#include "core/i18n/AppStrings.h"

#include <QApplication>
#include <QDesktopServices>
#include <QMessageBox>

bool OpenOnDesktop(QWidget *parent, const QUrl &url, const QString &messageText)
{
    if (url.isValid() && QDesktopServices::openUrl(url))
        return true;
    // A local file is shown as a path, not as a file URL.
    const QString shown = url.isLocalFile() ? url.toLocalFile() : url.toString();
    QMessageBox::warning(parent, QApplication::applicationDisplayName(), FormatMsg(messageText, shown));
    return false;
}

bool OpenLocalOnDesktop(QWidget *parent, const QString &path, const QString &messageText)
{
    return OpenOnDesktop(parent, QUrl::fromLocalFile(path), messageText);
}
