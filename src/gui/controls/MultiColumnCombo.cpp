/*
 * A combo box whose items each carry a list of cell texts, a kind and an optional note in item
 * data roles. recomputeWidths keeps one width per column, the widest cell plus padding over all
 * rows. shownCells lays a row out at those widths and elides what does not fit, and paintCells
 * draws that layout both in the open list and in the closed box through paintItem. showPopup
 * widens the list to the columns plus the widest note.
 */
#include "gui/controls/MultiColumnCombo.h"

#include "core/base/ColorMath.h"
#include "core/settings/VisualStyleRules.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QEvent>
#include <QPainter>
#include <QStandardItemModel>
#include <QStyleOption>

namespace {
// Pixels kept on each side of a cell's text; each column is its widest text plus twice this.
constexpr int cellPadding = 6;
}

TMultiColumnCombo::TMultiColumnCombo(QWidget *parent) : TOwnerDrawCombo(parent)
{
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setMinimumContentsLength(6);
}

void TMultiColumnCombo::setRows(const QList<QStringList> &rows, const QList<int> &kinds)
{
    // The current index is read before clear() resets it, and signals stay blocked so the rebuild
    // emits no index changes.
    const int keep = currentIndex();
    const QSignalBlocker block(this);
    clear();
    for (int i = 0; i < rows.size(); ++i) {
        QStringList cells = rows.at(i);
        // Trailing empty cells are no columns.
        while (cells.size() > 1 && cells.last().isEmpty())
            cells.removeLast();
        addItem(cells.join(QStringLiteral("  ")));
        setItemData(i, cells, CellsRole);
        // Rows with no entry in kinds get kind 0, which paints no shade.
        setItemData(i, i < kinds.size() ? kinds.at(i) : 0, KindRole);
        setItemData(i, cells.join(QStringLiteral(" - ")), Qt::ToolTipRole);
    }
    // The old index is kept if it still exists, else the first row, or -1 with no rows; e.g. index
    // 5 with 3 new rows selects 0.
    setCurrentIndex(keep >= 0 && keep < count() ? keep : (count() ? 0 : -1));
    recomputeWidths();
}

QStringList TMultiColumnCombo::rowCells(int row) const
{
    return itemData(row, CellsRole).toStringList();
}

void TMultiColumnCombo::setCell(int row, int column, const QString &text)
{
    if (row < 0 || row >= count() || column < 0)
        return;
    QStringList cells = rowCells(row);
    while (cells.size() <= column)
        cells << QString();
    cells[column] = text;
    setItemData(row, cells, CellsRole);
    setItemText(row, cells.join(QStringLiteral("  ")));
    recomputeWidths();
}

void TMultiColumnCombo::setRowNote(int row, const QString &note)
{
    if (row < 0 || row >= count())
        return;
    // An empty note stores an invalid variant, so rowNote returns an empty string and the tooltip
    // drops its parenthesised note.
    setItemData(row, note.isEmpty() ? QVariant() : QVariant(note), NoteRole);
    const QStringList cells = rowCells(row);
    setItemData(row, note.isEmpty() ? cells.join(QStringLiteral(" - ")) : cells.join(QStringLiteral(" - ")) + QStringLiteral(" (") + note + QLatin1Char(')'),
                Qt::ToolTipRole);
    update();
}

QString TMultiColumnCombo::rowNote(int row) const
{
    return itemData(row, NoteRole).toString();
}

QList<int> TMultiColumnCombo::columnWidths() const
{
    return m_widths;
}

void TMultiColumnCombo::recomputeWidths()
{
    m_widths.clear();
    const QFontMetrics fm = fontMetrics();
    for (int r = 0; r < count(); ++r) {
        const QStringList cells = rowCells(r);
        for (int c = 0; c < cells.size(); ++c) {
            // An empty first cell still counts as two "M" widths, so the first column, where the
            // kind shade is drawn, keeps some room.
            const int w = cells.at(c).isEmpty() && c == 0 ? fm.horizontalAdvance(QStringLiteral("MM"))
                                                           : fm.horizontalAdvance(cells.at(c));
            if (c >= m_widths.size())
                m_widths << 0;
            // Each column takes its widest cell over all rows plus padding on both sides; e.g.
            // cells of 40 and 55 pixels give 55 + 12 = 67.
            m_widths[c] = qMax(m_widths[c], w + 2 * cellPadding);
        }
    }
    updateGeometry();
    update();
}

namespace {

TColor FromQColorValue(const QColor &c)
{
    return RGBColor(c.red(), c.green(), c.blue());
}

QColor ToQColorValue(TColor c)
{
    return QColor(ColorRed(c), ColorGreen(c), ColorBlue(c));
}

} // namespace

QColor TMultiColumnCombo::kindColor(int kind) const
{
    const QColor base = palette().color(QPalette::Base);
    // Kind 1 tints blue, kind 2 green, any other kind orange; the tint is mixed into Base at 22%
    // on light bases and 35% on dark ones, so white with kind 1 gives about (214, 227, 247).
    const QColor tint = kind == 1 ? QColor(70, 130, 220) : kind == 2 ? QColor(60, 170, 90) : QColor(220, 150, 40);
    const qreal a = base.lightnessF() > 0.5 ? 0.22 : 0.35;
    return QColor::fromRgbF(base.redF() * (1 - a) + tint.redF() * a, base.greenF() * (1 - a) + tint.greenF() * a,
                            base.blueF() * (1 - a) + tint.blueF() * a);
}

void TMultiColumnCombo::paintCells(QPainter *p, const QRect &r, int row, bool selected, bool inPopup) const
{
    const QPalette &pal = palette();
    const QStringList cells = rowCells(row);
    const int kind = itemData(row, KindRole).toInt();
    const QString note = rowNote(row);
    p->save();
    // The style's shades: its selection, lines between columns, and in the Windows
    // style lines between rows.
    const QString styleName = qApp ? qApp->property(ActiveStyleProperty).toString() : QString();
    const TControlColors look = StyleControlColors(
        styleName, TColorSet{}, FromQColorValue(pal.color(QPalette::Button)), FromQColorValue(pal.color(QPalette::Dark)),
        FromQColorValue(pal.color(QPalette::Base)), FromQColorValue(pal.color(QPalette::Highlight)));
    const QColor selection = ToQColorValue(look.ComboSelection);
    if (inPopup)
        p->fillRect(r, selected ? selection : pal.color(QPalette::Base));
    // Selected popup text takes the highlighted-text colour adjusted to stay readable on the
    // selection; otherwise the normal or disabled text colour is used.
    const QColor text = selected && inPopup ? ToQColorValue(ReadableTextColor(FromQColorValue(pal.color(QPalette::HighlightedText)),
                                                                              look.ComboSelection, look.ComboSelection))
                        : isEnabled()       ? pal.color(QPalette::Text)
                                            : pal.color(QPalette::Disabled, QPalette::Text);
    const QColor grid = ToQColorValue(look.ComboGridLines);
    if (inPopup && look.ComboHorizontalLines) {
        p->setPen(grid);
        p->drawLine(r.left(), r.bottom(), r.right(), r.bottom());
    }
    int x = r.left();
    const QList<TShownCell> shown = shownCells(row, r, inPopup);
    for (int c = 0; c < shown.size(); ++c) {
        const bool last = c == cells.size() - 1;
        const QRect cell = shown.at(c).Rect;
        const int w = cell.width();
        // The kind shade fills only the first cell and is left out on a selected popup row so the
        // selection colour shows through.
        if (c == 0 && kind != 0 && !(selected && inPopup))
            p->fillRect(cell, kindColor(kind));
        p->setPen(text);
        p->drawText(cell.adjusted(cellPadding, 0, -cellPadding, 0), Qt::AlignVCenter | Qt::AlignLeft, shown.at(c).Text);
        x += w;
        if (!last && inPopup) {
            p->setPen(grid);
            p->drawLine(x - 1, r.top(), x - 1, r.bottom());
        }
        if (x > r.right())
            break;
    }
    // The note follows the last drawn cell only while room is left, italic, red unless the popup
    // row is selected, and elided to the remaining width.
    if (!note.isEmpty() && x < r.right()) {
        QFont f = p->font();
        f.setItalic(true);
        p->setFont(f);
        p->setPen(selected && inPopup ? text : QColor(200, 40, 40));
        const QRect tr(x + cellPadding, r.top(), r.right() - x - cellPadding, r.height());
        p->drawText(tr, Qt::AlignVCenter | Qt::AlignLeft, QFontMetrics(f).elidedText(note, Qt::ElideRight, tr.width()));
    }
    p->restore();
}

QList<TMultiColumnCombo::TShownCell> TMultiColumnCombo::shownCells(int row, const QRect &r, bool inPopup) const
{
    QList<TShownCell> out;
    const QStringList cells = rowCells(row);
    const bool hasNote = !rowNote(row).isEmpty();
    int x = r.left();
    for (int c = 0; c < cells.size() && x <= r.right(); ++c) {
        const bool last = c == cells.size() - 1;
        int w = c < m_widths.size() ? m_widths.at(c) : 0;
        // Without a note the last cell stretches to the right edge; with one it keeps its column
        // width so the note can follow it.
        if (last && !hasNote)
            w = qMax(w, r.right() - x + 1);
        // The closed box ends at its field: a cell that runs past it is cut with "…"
        // rather than clipped mid-letter.
        if (!inPopup)
            w = qMin(w, r.right() - x + 1);
        const QRect cell(x, r.top(), w, r.height());
        const int textWidth = qMax(0, w - 2 * cellPadding);
        // Column widths come from horizontalAdvance, which rounds: a text measured to fit
        // its column stays whole.
        const QFontMetrics fm = fontMetrics();
        const QString &t = cells.at(c);
        out.append({cell, fm.horizontalAdvance(t) <= textWidth ? t : fm.elidedText(t, Qt::ElideRight, textWidth)});
        x += w;
    }
    return out;
}

QStringList TMultiColumnCombo::closedBoxTexts(int row) const
{
    QStyleOptionComboBox opt;
    initStyleOption(&opt);
    const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, this);
    QStringList out;
    // The field is widened left exactly as paintItem does for the closed box, so these texts match
    // what is painted there.
    for (const TShownCell &c : shownCells(row, field.adjusted(-cellPadding + 2, 0, 0, 0), false))
        out << c.Text;
    return out;
}

QSize TMultiColumnCombo::sizeHint() const
{
    QSize s = QComboBox::sizeHint();
    return {qMin(s.width(), 200), s.height()};
}

QSize TMultiColumnCombo::minimumSizeHint() const
{
    return {60, QComboBox::minimumSizeHint().height()};
}

void TMultiColumnCombo::showPopup()
{
    int w = 0;
    for (int cw : m_widths)
        w += cw;
    int note = 0;
    for (int r = 0; r < count(); ++r)
        if (!rowNote(r).isEmpty())
            note = qMax(note, fontMetrics().horizontalAdvance(rowNote(r)) + 2 * cellPadding);
    // The list is at least as wide as the box, else the columns plus the widest note plus 24; e.g.
    // columns 67 and 120 and a note of 80 give 291.
    view()->setMinimumWidth(qMax(width(), w + note + 24));
    QComboBox::showPopup();
}

void TMultiColumnCombo::paintItem(QPainter *p, const QRect &r, int row, QStyle::State state, bool inList) const
{
    if (inList)
        paintCells(p, r, row, state & QStyle::State_Selected, true);
    else
        paintCells(p, r.adjusted(-cellPadding + 2, 0, 0, 0), row, false, false);
}

QSize TMultiColumnCombo::itemSizeHint(int row) const
{
    int w = 0;
    for (int cw : m_widths)
        w += cw;
    const QString note = rowNote(row);
    if (!note.isEmpty())
        w += fontMetrics().horizontalAdvance(note) + 2 * cellPadding;
    return {w, fontMetrics().height() + 6};
}

void TMultiColumnCombo::changeEvent(QEvent *event)
{
    QComboBox::changeEvent(event);
    // Font and style changes alter text widths, so the columns are measured again.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        recomputeWidths();
}
