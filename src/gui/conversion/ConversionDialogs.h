#pragma once

// The window's answers to the conversion engine's questions: warnings in message boxes
// and the Yes/No question about partial files. An unattended run (Silent 1 or 2) shows
// nothing.

#include "core/conversion/ConversionRequests.h"

#include <QPointer>
#include <QWidget>

class QMessageBox;
class TAppStrings;

class TConversionDialogs : public IConversionRequests
{
public:
    TConversionDialogs(QWidget *owner, const TAppStrings &strings);

    // Run.Silent of the batch: above 0 nothing is shown.
    void setSilent(int silent) { m_silent = silent; }
    // The program is being ended by the system: partial files are deleted unasked.
    void setEnding(bool ending) { m_ending = ending; }

    void showMessage(TConversionMessage kind, const QString &text) override;
    void askDeleteUnfinished(const QStringList &partialFiles, const QString &question,
                             std::function<void(bool deleteThem)> answer) override;

    // The boxes shown and not yet closed (for the window's tests).
    QList<QMessageBox *> openBoxes() const;

private:
    QMessageBox *makeBox(int icon, const QString &text);

    QPointer<QWidget> m_owner;
    const TAppStrings &m_strings;
    int m_silent = 0;
    bool m_ending = false;
    QList<QPointer<QMessageBox>> m_boxes;
};
