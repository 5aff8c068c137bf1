#pragma once

// The list of parameter orders: each item is a row of cells, one per part ("A", "CL1",
// "CL2"), each cell painted in the colours of the part it names.

#include "gui/controls/OwnerDrawCombo.h"

#include <QColor>
#include <QHash>

class TParamOrderCombo : public TOwnerDrawCombo
{
    Q_OBJECT
public:
    explicit TParamOrderCombo(QWidget *parent = nullptr);

    // One item per order, its cells naming the parts in order.
    void setOrders(const QList<QStringList> &orders);
    // Background and text of the cells naming a part.
    void setPartColors(const QString &part, const QColor &background, const QColor &text);
    std::pair<QColor, QColor> cellColors(const QString &part) const;

    void paintItem(QPainter *p, const QRect &r, int row, QStyle::State state, bool inList) const override;
    QSize itemSizeHint(int row) const override;

private:
    QHash<QString, std::pair<QColor, QColor>> m_parts;
};
