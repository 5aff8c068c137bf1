/*
 * makeBox creates every message box with the owner as parent. Each box stays on top, is deleted on
 * close and is window-modal, and it is tracked by a guarded pointer so openBoxes can list those
 * still visible. Both requests return at once. showMessage shows an OK box. askDeleteUnfinished
 * shows a Yes/No box and passes the answer to the callback when the box closes. While ending or
 * silent, it answers at once without a box: yes when ending, no when silent.
 */
#include "gui/conversion/ConversionDialogs.h"

#include "core/i18n/AppStrings.h"
#include "core/platform/Platform.h"

#include <QMessageBox>

#include <memory>

TConversionDialogs::TConversionDialogs(QWidget *owner, const TAppStrings &strings)
    : m_owner(owner), m_strings(strings)
{
}

QMessageBox *TConversionDialogs::makeBox(int icon, const QString &text)
{
    auto *box = new QMessageBox(QMessageBox::Icon(icon), QStringLiteral("Wavelore"), text, QMessageBox::NoButton,
                                m_owner.data());
    box->setObjectName(QStringLiteral("conversionMessage"));
    box->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    // The box deletes itself when closed, and its QPointer entry then becomes null.
    box->setAttribute(Qt::WA_DeleteOnClose, true);
    // Not modal to the application: the batch goes on while a warning is read.
    box->setWindowModality(Qt::WindowModal);
    // Entries for boxes already deleted are dropped, so the list does not grow over a long batch.
    m_boxes.removeIf([](const QPointer<QMessageBox> &b) { return b.isNull(); });
    m_boxes << box;
    return box;
}

void TConversionDialogs::showMessage(TConversionMessage kind, const QString &text)
{
    if (m_silent >= 1 || m_ending)
        return;
    QString shown = text;
#ifndef Q_OS_WIN
    // Outside Windows, the platform's install hint is appended after a blank line when FFmpeg is
    // missing and a hint exists.
    if (kind == TConversionMessage::FFmpegNotExists) {
        const QString hint = Platform::toolInstallHint(Platform::Tool::FFmpeg);
        if (!hint.isEmpty())
            shown += QStringLiteral("\n\n") + hint;
    }
#else
    Q_UNUSED(kind);
#endif
    // Only CannotDeleteFile is shown as critical; every other kind is shown as a warning.
    QMessageBox *box = makeBox(kind == TConversionMessage::CannotDeleteFile ? QMessageBox::Critical
                                                                            : QMessageBox::Warning,
                               shown);
    box->setStandardButtons(QMessageBox::Ok);
    box->show();
    box->raise();
}

void TConversionDialogs::askDeleteUnfinished(const QStringList &partialFiles, const QString &question,
                                             std::function<void(bool)> answer)
{
    Q_UNUSED(partialFiles);
    if (m_ending) {
        answer(true); // a logout or a kill leaves no half-written files behind
        return;
    }
    if (m_silent >= 1) {
        answer(false);
        return;
    }
    QMessageBox *box = makeBox(QMessageBox::Question, question);
    box->setStandardButtons(QMessageBox::Yes | QMessageBox::No);
    // No is both the default and the escape button, so Enter and Esc both keep the partial files.
    box->setDefaultButton(QMessageBox::No);
    box->setEscapeButton(QMessageBox::No);
    // The engine waits for the answer; the box answers once, whichever way it closes.
    auto answered = std::make_shared<bool>(false);
    // The shared flag lets the callback run at most once. The answer is yes only when the Yes
    // button was the one clicked.
    QObject::connect(box, &QMessageBox::finished, box, [box, answer, answered](int) {
        if (*answered)
            return;
        *answered = true;
        answer(box->clickedButton() == box->button(QMessageBox::Yes));
    });
    box->show();
    box->raise();
    box->activateWindow();
}

QList<QMessageBox *> TConversionDialogs::openBoxes() const
{
    QList<QMessageBox *> out;
    // Deleted boxes read as null and closed ones as hidden; both are skipped.
    for (const QPointer<QMessageBox> &b : m_boxes)
        if (b && b->isVisible())
            out << b.data();
    return out;
}
