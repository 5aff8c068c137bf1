/*
 * Puts a style sheet on a single text area that fixes its background and text colour, and its
 * selection colours when they are given. An invalid base removes the sheet instead.
 */
#include "gui/controls/TextAreaColors.h"

#include <QAbstractScrollArea>

void SetTextAreaColors(QAbstractScrollArea *area, const QColor &base, const QColor &text, const QColor &selection,
                       const QColor &selectedText)
{
    if (!area)
        return;
    if (!base.isValid()) {
        area->setStyleSheet(QString());
        return;
    }
    // The class name as selector: the rule reaches this widget, not what it holds.
    QString rule = QStringLiteral("%1 { background-color: %2; color: %3;")
                       .arg(QString::fromLatin1(area->metaObject()->className()), base.name(), text.name());
    if (selection.isValid())
        rule += QStringLiteral(" selection-background-color: %1;").arg(selection.name());
    if (selectedText.isValid())
        rule += QStringLiteral(" selection-color: %1;").arg(selectedText.name());
    rule += QStringLiteral(" }");
    area->setStyleSheet(rule);
}
