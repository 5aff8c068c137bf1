/*
 * A word-wrapping rich-text label with no text interaction, whose minimum size hint is eight "M"
 * widths by one line of the font.
 */
#include "gui/controls/HtmlLabel.h"

THtmlLabel::THtmlLabel(const QString &html, QWidget *parent) : QLabel(parent)
{
    setTextFormat(Qt::RichText);
    setWordWrap(true);
    setTextInteractionFlags(Qt::NoTextInteraction);
    setText(html);
}

void THtmlLabel::setHtml(const QString &html)
{
    setText(html);
}

QSize THtmlLabel::minimumSizeHint() const
{
    return {fontMetrics().horizontalAdvance(QStringLiteral("MMMMMMMM")), fontMetrics().height()};
}
