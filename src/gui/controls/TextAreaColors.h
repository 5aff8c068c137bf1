#pragma once

// Colours of a text area (memo, text browser) that hold under every visual style: a
// style sheet on the widget itself, which the application's sheet and palette
// switches cannot leave half applied (new text colour on the old background).

#include <QColor>

class QAbstractScrollArea;

// An invalid base removes the widget's own colours: it then follows the style again.
void SetTextAreaColors(QAbstractScrollArea *area, const QColor &base, const QColor &text,
                       const QColor &selection = QColor(), const QColor &selectedText = QColor());
