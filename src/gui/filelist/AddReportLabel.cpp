/*
 * Shows a one-line plain-text report with its details in the tooltip, sized so that the text never
 * sets the window's width.
 */
#include "gui/filelist/AddReportLabel.h"

TAddReportLabel::TAddReportLabel(QWidget *parent) : QLabel(parent)
{
    setObjectName(QStringLiteral("lblAddReport"));
    setTextFormat(Qt::PlainText);
    // A long line must not widen the window.
    setMinimumWidth(0);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

void TAddReportLabel::showReport(const QString &message, const QString &details)
{
    setText(message);
    setToolTip(details);
}
