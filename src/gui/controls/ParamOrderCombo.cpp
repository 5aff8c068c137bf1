/*
 * A combo whose items are rows of cells kept in the item's user data, each cell painted in the
 * colours registered for the part it names; unregistered parts use the palette's Base and Text.
 */
#include "gui/controls/ParamOrderCombo.h"

#include <QPainter>

TParamOrderCombo::TParamOrderCombo(QWidget *parent) : TOwnerDrawCombo(parent) {}

void TParamOrderCombo::setOrders(const QList<QStringList> &orders)
{
    clear();
    for (const QStringList &cells : orders)
        addItem(cells.join(QLatin1Char(' ')), cells);
}

void TParamOrderCombo::setPartColors(const QString &part, const QColor &background, const QColor &text)
{
    m_parts.insert(part, {background, text});
    update();
}

std::pair<QColor, QColor> TParamOrderCombo::cellColors(const QString &part) const
{
    return m_parts.value(part, {palette().color(QPalette::Base), palette().color(QPalette::Text)});
}

void TParamOrderCombo::paintItem(QPainter *p, const QRect &itemRect, int row, QStyle::State state, bool inList) const
{
    const QStringList cells = itemData(row).toStringList();
    if (cells.isEmpty())
        return;
    // In the closed box the cells keep a pixel off the field's top and bottom.
    const QRect r = inList ? itemRect : itemRect.adjusted(0, 1, 0, -1);
    const bool selected = inList && (state & QStyle::State_Selected);
    p->save();
    // Cells share the width equally and the last one takes the remainder; e.g. 100 pixels over 3
    // cells gives 33, 33 and 34.
    const int w = r.width() / int(cells.size());
    QFont f = font();
    f.setBold(true);
    p->setFont(f);
    for (int c = 0; c < cells.size(); ++c) {
        const QRect cell(r.left() + c * w, r.top(), c == cells.size() - 1 ? r.width() - c * w : w, r.height());
        auto [bg, fg] = cellColors(cells.at(c));
        // A selected list row overrides every part colour with the highlight colours.
        if (selected) {
            bg = palette().color(QPalette::Highlight);
            fg = palette().color(QPalette::HighlightedText);
        }
        // The fill is inset one pixel, so a one-pixel edge around each cell stays unfilled and
        // neighbouring cells stay apart.
        p->fillRect(cell.adjusted(1, 1, -1, -1), bg);
        p->setPen(fg);
        p->drawText(cell, Qt::AlignCenter, cells.at(c));
    }
    p->restore();
}

QSize TParamOrderCombo::itemSizeHint(int) const
{
    return {width(), fontMetrics().height() + 8};
}
