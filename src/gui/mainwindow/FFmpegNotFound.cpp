/*
 * Builds the missing-FFmpeg warning from the string table's text and wraps it in a warning box
 * that stays above other windows. ShowFFmpegNotFound runs that box modally and then deletes it.
 */
#include "gui/mainwindow/FFmpegNotFound.h"

#include "core/base/AppLinks.h"
#include "core/i18n/AppStrings.h"
#include "core/platform/Platform.h"

#include <QMessageBox>

QString FFmpegNotFoundText(const TAppStrings &strings)
{
    QString text = FormatMsg(strings.Main.FFmpegNotExists, AppLinks::portableArchive(), QStringLiteral("Wavelore"));
#ifndef Q_OS_WIN
    const QString hint = Platform::toolInstallHint(Platform::Tool::FFmpeg);
    // Off Windows, the tool's install hint follows after a blank line, and an empty hint adds
    // nothing.
    if (!hint.isEmpty())
        text += QStringLiteral("\r\n\r\n") + hint;
#endif
    return text;
}

QMessageBox *CreateFFmpegNotFoundBox(QWidget *owner, const TAppStrings &strings)
{
    auto *box = new QMessageBox(QMessageBox::Warning, QStringLiteral("Wavelore"), FFmpegNotFoundText(strings),
                                QMessageBox::Ok, owner);
    box->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    // The box is not deleted when it closes, so whoever calls CreateFFmpegNotFoundBox owns it, as
    // ShowFFmpegNotFound's own delete shows.
    box->setAttribute(Qt::WA_DeleteOnClose, false);
    return box;
}

void ShowFFmpegNotFound(QWidget *owner, const TAppStrings &strings)
{
    QMessageBox *box = CreateFFmpegNotFoundBox(owner, strings);
    box->exec();
    delete box;
}
