#include "gui/controls/CurrentPageStack.h"

#include <QLayout>

TCurrentPageStack::TCurrentPageStack(QWidget *parent) : QStackedWidget(parent)
{
    // The stacked layout would pin the minimum height to the tallest page.
    layout()->setSizeConstraint(QLayout::SetNoConstraint);
    connect(this, &QStackedWidget::currentChanged, this, [this] { updateGeometry(); });
}

QSize TCurrentPageStack::sizeHint() const
{
    return currentWidget() ? currentWidget()->sizeHint() : QSize();
}

QSize TCurrentPageStack::minimumSizeHint() const
{
    return currentWidget() ? currentWidget()->minimumSizeHint() : QSize();
}
