#pragma once

// A drop-down whose rows have several columns (a value, a description, sometimes
// more). The closed box and the open list show the same aligned columns. Rows may
// carry a kind that shades their first cell, and a note shown after the last column.

#include "gui/controls/OwnerDrawCombo.h"

#include <QList>
#include <QStringList>

class TMultiColumnCombo : public TOwnerDrawCombo
{
    Q_OBJECT
public:
    static constexpr int KindRole = Qt::UserRole + 1;
    static constexpr int CellsRole = Qt::UserRole + 2;
    static constexpr int NoteRole = Qt::UserRole + 3;

    explicit TMultiColumnCombo(QWidget *parent = nullptr);

    // Replaces the rows, keeping the selected index when it still exists.
    void setRows(const QList<QStringList> &rows, const QList<int> &kinds = {});
    QStringList rowCells(int row) const;
    // Replaces one cell of a row (e.g. a localised "Auto").
    void setCell(int row, int column, const QString &text);
    // A note after the row's last column, e.g. why it may not work; empty removes it.
    void setRowNote(int row, const QString &note);
    QString rowNote(int row) const;

    // Width of each column in pixels (computed from the rows and the font).
    QList<int> columnWidths() const;
    // Shade of a kind's first cell (1 lossy, 2 lossless, 4 extraction).
    QColor kindColor(int kind) const;

    // The cell texts the closed box shows for row at its current width.
    QStringList closedBoxTexts(int row) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    void showPopup() override;
    void paintItem(QPainter *p, const QRect &r, int row, QStyle::State state, bool inList) const override;
    QSize itemSizeHint(int row) const override;

protected:
    void changeEvent(QEvent *event) override;

private:
    struct TShownCell {
        QRect Rect;
        QString Text;
    };
    // The cells of row laid out in r, each text cut to its cell.
    QList<TShownCell> shownCells(int row, const QRect &r, bool inPopup) const;
    void recomputeWidths();
    void paintCells(QPainter *p, const QRect &r, int row, bool selected, bool inPopup) const;

    QList<int> m_widths;
};
