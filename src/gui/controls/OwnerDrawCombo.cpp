/*
 * Routes all item painting of a combo box through the subclass's paintItem: a delegate forwards
 * each open-list row and its size to paintItem and itemSizeHint, and paintEvent draws the style's
 * frame and arrow, then paints the current row into the clipped edit field.
 */
#include "gui/controls/OwnerDrawCombo.h"

#include <QStyledItemDelegate>
#include <QStylePainter>

namespace {

class TOwnerDrawDelegate : public QStyledItemDelegate
{
public:
    explicit TOwnerDrawDelegate(TOwnerDrawCombo *combo) : QStyledItemDelegate(combo), m_combo(combo) {}

    void paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        m_combo->paintItem(p, option.rect, index.row(), option.state, true);
    }
    QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &index) const override
    {
        return m_combo->itemSizeHint(index.row());
    }

private:
    TOwnerDrawCombo *m_combo;
};

} // namespace

TOwnerDrawCombo::TOwnerDrawCombo(QWidget *parent) : QComboBox(parent)
{
    setItemDelegate(new TOwnerDrawDelegate(this));
}

void TOwnerDrawCombo::paintEvent(QPaintEvent *)
{
    QStylePainter p(this);
    QStyleOptionComboBox opt;
    initStyleOption(&opt);
    // Cleared so the style draws no text beneath the owner-drawn item.
    opt.currentText.clear();
    p.drawComplexControl(QStyle::CC_ComboBox, opt);
    const int row = currentIndex();
    if (row < 0)
        return;
    const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, this);
    p.setClipRect(field);
    paintItem(&p, field, row, {}, false);
}
