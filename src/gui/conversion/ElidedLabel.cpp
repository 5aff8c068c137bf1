/*
 * Paints the label's whole text shortened in the middle to the width the label gets. Small fixed
 * size hints and an ignored horizontal policy stop the text's length from setting that width.
 */
#include "gui/conversion/ElidedLabel.h"

#include <QPainter>
#include <QStyle>

TElidedLabel::TElidedLabel(QWidget *parent)
    : QLabel(parent)
{
    // Ignored horizontally: the layout may give the label any width.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

void TElidedLabel::setFullText(const QString &text)
{
    setText(text);
    setToolTip(text.trimmed());
}

QSize TElidedLabel::minimumSizeHint() const
{
    return QSize(20, QLabel::minimumSizeHint().height());
}

QSize TElidedLabel::sizeHint() const
{
    return QSize(100, QLabel::sizeHint().height());
}

void TElidedLabel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // The margin is taken off every side before eliding, so the shown text fits the inner width.
    const QRect r = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    const QString shown = fontMetrics().elidedText(text(), Qt::ElideMiddle, r.width());
    // Only the shortened copy is drawn; text() still holds the whole text.
    style()->drawItemText(&p, r, int(alignment()), palette(), isEnabled(), shown, foregroundRole());
}
