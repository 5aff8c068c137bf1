#pragma once

// A drop-down that paints its own items. The open list and the closed box go through
// one item painter, so both show the same thing; the closed box keeps the style's
// frame and arrow and paints the current item into its text field.

#include <QComboBox>
#include <QStyle>

class TOwnerDrawCombo : public QComboBox
{
    Q_OBJECT
public:
    explicit TOwnerDrawCombo(QWidget *parent = nullptr);

    // How an item is painted. inList: in the open list (state holds its selection and
    // hover); otherwise in the closed box's field, with an empty state.
    virtual void paintItem(QPainter *p, const QRect &r, int row, QStyle::State state, bool inList) const = 0;
    // Size of an item in the open list.
    virtual QSize itemSizeHint(int row) const = 0;

protected:
    void paintEvent(QPaintEvent *event) override;
};
