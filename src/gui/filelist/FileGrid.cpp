/*
 * Shows the file list as a table with a narrow row-indicator strip, a custom column header, a
 * delegate that colours each row, and a footer strip of column totals, all inside TFileGrid.
 * TFileGrid owns the view and the footer, computes row colours from a colour set or the system
 * palette for the delegate, and manages column widths: default widths that grow to fit captions
 * and content, and remembered widths for hidden columns. Rows are reordered by an internal drag
 * that carries only a marker MIME type; the drop reads the current selection and asks the model to
 * move those rows. The footer repaints whenever the header's geometry or the horizontal scroll
 * position changes, so each total stays under its column.
 */
#include "gui/filelist/FileGrid.h"

#include "gui/controls/OneShotTimer.h"

#include "core/settings/SettingsFile.h"
#include "gui/appearance/AppIcons.h"
#include "gui/appearance/VisualStyles.h"
#include "core/filelist/FileListColumns.h"
#include "core/filelist/FileListModel.h"

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QHeaderView>
#include <QTimer>
#include <QKeyEvent>
#include <QStyleOptionHeader>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// A marker type with an empty payload. Only drags that start in this view and carry it are
// accepted, and the rows themselves are taken from the selection at drop time.
const QString kRowsMime = QStringLiteral("application/x-wavelore-rows");
// The fixed width in pixels of the row-indicator strip, used both for its size hint and for each
// section's size.
constexpr int IndicatorWidth = 14;

// The row indicator: a narrow strip left of the rows with a triangle at the current row.
class TRowIndicator : public QHeaderView
{
public:
    // Sections have a fixed size and are clickable, and they are not highlighted for selected
    // rows; only the triangle marks the current row.
    explicit TRowIndicator(QWidget *parent) : QHeaderView(Qt::Vertical, parent)
    {
        setSectionResizeMode(QHeaderView::Fixed);
        setSectionsClickable(true);
        setHighlightSections(false);
    }
    // Only the width is fixed; the height comes from the base header view.
    QSize sizeHint() const override { return {IndicatorWidth, QHeaderView::sizeHint().height()}; }

protected:
    // Every section gets a button-coloured fill with grid lines on its right and bottom edges. The
    // triangle is drawn only in the section whose row is the table's current row.
    void paintSection(QPainter *p, const QRect &rect, int logicalIndex) const override
    {
        const QPalette &pal = palette();
        p->fillRect(rect, pal.color(QPalette::Button));
        p->setPen(pal.color(QPalette::Midlight));
        p->drawLine(rect.topRight(), rect.bottomRight());
        p->drawLine(rect.bottomLeft(), rect.bottomRight());
        const auto *table = qobject_cast<const QTableView *>(parentWidget());
        // The parent is the table view that installed this header; without a view or a selection
        // model no triangle is drawn.
        if (!table || !table->selectionModel() || table->selectionModel()->currentIndex().row() != logicalIndex)
            return;
        // The triangle's height is capped at 8 px and shrinks on rows shorter than 12 px. For a 20
        // px row, h is 8: the points lie at x c-3 and c+3 and at y c-4 to c+4 around the centre,
        // so the triangle points right.
        const int h = std::min(8, rect.height() - 4);
        const QPoint c = rect.center();
        const QPolygon tri({QPoint(c.x() - h / 4 - 1, c.y() - h / 2), QPoint(c.x() + h / 2 - 1, c.y()),
                            QPoint(c.x() - h / 4 - 1, c.y() + h / 2)});
        p->setRenderHint(QPainter::Antialiasing);
        p->setPen(Qt::NoPen);
        p->setBrush(pal.color(QPalette::ButtonText));
        p->drawPolygon(tri);
    }
    // Every section reports the same width and the default height whatever it contains, so the
    // strip never resizes for content.
    QSize sectionSizeFromContents(int) const override { return {IndicatorWidth, defaultSectionSize()}; }
};

// Column headers: the check-box column shows a check-box picture centred.
class TGridHeader : public QHeaderView
{
public:
    explicit TGridHeader(QWidget *parent) : QHeaderView(Qt::Horizontal, parent)
    {
        // The check-box picture is loaded once here and painted over the active column's header in
        // paintSection.
        m_checkPicture = AppIcons::bundled(TAppIcon::CheckBoxHeader);
    }

    // Room for the caption, the margins on both sides and a sort indicator.
    int captionFitWidth(int logicalIndex) const
    {
        // A column with no caption asks for no width, so fitDefaultWidths falls back to the
        // column's other widths.
        const QString text = model() ? model()->headerData(logicalIndex, Qt::Horizontal).toString() : QString();
        if (text.isEmpty())
            return 0;
        QStyleOptionHeader opt;
        initStyleOption(&opt);
        const int margin = style()->pixelMetric(QStyle::PM_HeaderMargin, &opt, this);
        // The width covers the text, a margin on each side, room for the sort indicator and 2 px
        // of slack. For example, 60 px of text with a 4 px margin on a 24 px header gives 60 + 8 +
        // 20 + 2 = 90.
        return fontMetrics().horizontalAdvance(text) + 2 * margin + sortIndicatorRoom(margin) + 2;
    }

protected:
    int sortIndicatorRoom(int margin) const
    {
        // The larger of the actual and the hinted height is used, because applyLook fixes the
        // header's height and that can exceed its hint.
        return std::max(height(), sizeHint().height()) / 2 + 2 * margin;
    }

    // A caption wider than its column is cut at its end, not at both sides around the
    // centre.
    void initStyleOptionForIndex(QStyleOptionHeader *opt, int logicalIndex) const override
    {
        QHeaderView::initStyleOptionForIndex(opt, logicalIndex);
        const int margin = style()->pixelMetric(QStyle::PM_HeaderMargin, opt, this);
        // The available width excludes both margins and, when a sort arrow is shown on this
        // column, the room for that arrow.
        int room = sectionSize(logicalIndex) - 2 * margin;
        if (opt->sortIndicator != QStyleOptionHeader::None)
            room -= sortIndicatorRoom(margin);
        const QFontMetrics fm(font());
        // The caption is changed only when it does not fit. For an 80 px section with a 4 px
        // margin, a sort arrow and a 24 px header, room is 72 - 20 = 52, so a 70 px caption is cut
        // to 52 px. When room is 0 or less the caption is left untouched.
        if (room > 0 && fm.horizontalAdvance(opt->text) > room) {
            opt->text = fm.elidedText(opt->text, Qt::ElideRight, room);
            // Left alignment makes the caption start at the section's edge, so the cut falls at
            // the caption's end.
            opt->textAlignment = Qt::AlignLeft | Qt::AlignVCenter;
        }
    }

    void paintSection(QPainter *p, const QRect &rect, int logicalIndex) const override
    {
        // The base painter changes the painter's state, so it is saved and restored before the
        // picture is drawn on top.
        p->save();
        QHeaderView::paintSection(p, rect, logicalIndex);
        p->restore();
        if (logicalIndex == colActive) {
            // The picture is at most 16 px square and stays 4 px shorter than the section, centred
            // with a 1 px offset.
            const int side = std::min(16, rect.height() - 4);
            const QRect r(rect.center().x() - side / 2 + 1, rect.center().y() - side / 2 + 1, side, side);
            m_checkPicture.paint(p, r);
        }
    }

private:
    QIcon m_checkPicture;
};

// A check box drawn on a dark row: the styles draw its frame a shade darker than the
// window and fill it with the base colour, both lost on a dark row. The box then gets
// a light frame, a fill a step lighter than the row and a light check mark.
void ContrastCheckBox(QPalette &pal, const QColor &rowBackground)
{
    // An invalid colour or a row with lightness of 128 or more keeps the style's own check-box
    // colours.
    if (!rowBackground.isValid() || rowBackground.lightness() >= 128)
        return;
    // All three colour groups are changed so that the box keeps its contrast in an inactive window
    // and when disabled.
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        pal.setColor(g, QPalette::Window, QColor(176, 176, 176));
        pal.setColor(g, QPalette::Base, rowBackground.lighter(170));
        pal.setColor(g, QPalette::Text, QColor(240, 240, 240));
    }
}

class TFileGridDelegate : public QStyledItemDelegate
{
public:
    TFileGridDelegate(TFileGrid *grid) : QStyledItemDelegate(grid), m_grid(grid) {}

    // Builds a TRowState for the cell and applies the colours TFileGrid chooses for it. A selected
    // cell gets them through the Highlight roles, which the style paints; any other cell gets them
    // through Text and the background brush.
    void initStyleOption(QStyleOptionViewItem *opt, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(opt, index);
        if (index.data(TFileListModel::BoldRole).toBool())
            opt->font.setBold(true);
        const TFileListModel *m = m_grid->model();
        const TFileGridView *view = m_grid->view();
        TRowState state;
        state.Checked = index.data(TFileListModel::RowCheckedRole).toBool();
        state.Selected = opt->state.testFlag(QStyle::State_Selected);
        // The row counts as focused only while the view has focus and its window is active, so the
        // colours change when the user switches to another window.
        state.Focused = view->hasFocus() && view->isActiveWindow();
        state.SelectedCount = selectedRowsUpTo2(view);
        // A column counts as sorted only while the list has rows.
        state.SortedColumn = m && m->sortColumn() == index.column() && m->rowCount() > 0;
        const TRowLook look = m_grid->rowLook(state);
        const QColor bg = ToQColor(look.Background), fg = ToQColor(look.Text);
        for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive}) {
            if (state.Selected) {
                opt->palette.setColor(g, QPalette::Highlight, bg);
                opt->palette.setColor(g, QPalette::HighlightedText, fg);
            } else {
                opt->palette.setColor(g, QPalette::Text, fg);
            }
        }
        if (!state.Selected)
            opt->backgroundBrush = bg;
        // The built-in check indicator is removed because paint draws its own check box, centred
        // in the cell.
        if (index.column() == colActive)
            opt->features &= ~QStyleOptionViewItem::HasCheckIndicator;
    }

    void paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // Only the check-box column and the icon column are painted by hand; every other column
        // uses the standard item painting.
        if (index.column() != colActive && index.column() != colIcon) {
            QStyledItemDelegate::paint(p, option, index);
            return;
        }
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        // With the text cleared, drawControl paints only the background, selection and focus, and
        // the check box or icon is drawn over that.
        opt.text.clear();
        const QWidget *w = option.widget;
        QStyle *style = w ? w->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &opt, p, w);
        if (index.column() == colActive) {
            QStyleOptionViewItem check = opt;
            check.rect = checkRect(option);
            // The check box itself never shows a focus rectangle; the cell's focus is already
            // shown by drawControl.
            check.state &= ~QStyle::State_HasFocus;
            check.state |= index.data(Qt::CheckStateRole).toInt() == Qt::Checked ? QStyle::State_On : QStyle::State_Off;
            // Contrast is judged against the colour the cell really shows: the highlight colour
            // when the row is selected, otherwise the row's background brush.
            ContrastCheckBox(check.palette, opt.state.testFlag(QStyle::State_Selected)
                                                ? opt.palette.color(QPalette::Highlight)
                                                : opt.backgroundBrush.color());
            style->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &check, p, w);
        } else {
            // The icon's number comes from the model's ValueRole; iconFor returns a null icon for
            // a negative number, and nothing is drawn then.
            const QIcon icon = m_grid->iconFor(index.data(TFileListModel::ValueRole).toInt());
            if (!icon.isNull()) {
                // The icon is at most 16 px square and stays 2 px shorter than the row.
                const int side = std::min(16, option.rect.height() - 2);
                icon.paint(p, QRect(option.rect.center().x() - side / 2 + 1, option.rect.center().y() - side / 2 + 1,
                                    side, side));
            }
        }
    }

    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override
    {
        // Every column except the check-box column gets the standard editor-event handling.
        if (index.column() != colActive)
            return QStyledItemDelegate::editorEvent(event, model, option, index);
        const auto toggle = [&] {
            const bool on = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
            // The result of setData is returned as the event's result, so a model that refuses the
            // change leaves the event unhandled.
            return model->setData(index, on ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
        };
        switch (event->type()) {
        case QEvent::MouseButtonRelease: {
            const auto *me = static_cast<QMouseEvent *>(event);
            // A click anywhere in the cell toggles it.
            if (me->button() == Qt::LeftButton && option.rect.contains(me->position().toPoint()))
                return toggle();
            // Other mouse buttons, and releases outside the cell, are not consumed.
            return false;
        }
        case QEvent::MouseButtonDblClick:
            return true; // swallow, or the second click would toggle back twice
        default: // Space is the view's: it toggles every selected row

            return false;
        }
    }

private:
    // Whether one row or several are selected is all the colours need.
    static int selectedRowsUpTo2(const QAbstractItemView *view)
    {
        if (!view->selectionModel())
            return 0;
        // The count adds up the heights of the selection ranges and stops as soon as it passes 1.
        // It is exact for 0 and 1; any larger result only means that several rows are selected.
        int n = 0;
        for (const QItemSelectionRange &r : view->selectionModel()->selection()) {
            n += r.height();
            if (n > 1)
                break;
        }
        return n;
    }

    static QRect checkRect(const QStyleOptionViewItem &option)
    {
        const QWidget *w = option.widget;
        QStyle *style = w ? w->style() : QApplication::style();
        // The box takes the style's indicator width, centred in the cell with the same 1 px offset
        // used for the icons.
        const int side = style->pixelMetric(QStyle::PM_IndicatorWidth, &option, w);
        return QRect(option.rect.center().x() - side / 2 + 1, option.rect.center().y() - side / 2 + 1, side, side);
    }

    TFileGrid *m_grid;
};

} // namespace

// The totals below the rows, each under its column.
class TFooterStrip : public QWidget
{
public:
    // The footer's height is fixed; applyLook sets it from the row height.
    TFooterStrip(TFileGrid *grid) : QWidget(grid), m_grid(grid)
    {
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

    // Converts a column's viewport position into footer coordinates: the view's x within the
    // shared parent minus the footer's x, plus the viewport's offset inside the view (the
    // indicator strip, when shown), plus the column's scrolled position. For a view and footer
    // both at x 0, a viewport at 14 and a column at 100, the result is 114.
    int cellLeft(int col) const
    {
        const QTableView *v = m_grid->view();
        return v->geometry().x() - x() + v->viewport()->geometry().x() + v->columnViewportPosition(col);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        const QPalette &pal = palette();
        // The background and the top splitter line are drawn before the model check, so an empty
        // footer still looks like a footer.
        p.fillRect(rect(), pal.color(QPalette::Button));
        p.setPen(pal.color(QPalette::Mid));
        p.drawLine(rect().topLeft(), rect().topRight());
        const TFileListModel *m = m_grid->model();
        const QTableView *v = m_grid->view();
        if (!m)
            return;
        const int left = v->geometry().x() - x() + v->viewport()->geometry().x();
        const int right = left + v->viewport()->width();
        // Clipping to the viewport's span keeps cells scrolled past the left edge from being drawn
        // over the area beside the indicator strip.
        p.setClipRect(QRect(left, 0, right - left, height()));
        for (int col = 0; col < FileListColumnCount; ++col) {
            // Hidden columns take no room in the view, so they get no footer cell.
            if (v->isColumnHidden(col))
                continue;
            const QRect cell(cellLeft(col), 1, v->columnWidth(col), height() - 1);
            // Every column whose kind is not Text gets a shaded cell: the style's footer colour
            // when a colour set is applied, otherwise the base colour darkened by 3%.
            const bool numeric = FileListColumn(col).Kind != TColumnKind::Text;
            if (numeric)
                p.fillRect(cell.adjusted(1, 1, -1, -1),
                           m_grid->hasStyleColors()
                               ? ToQColor(m_grid->styleColors()[csGridFooterTextBackground])
                               : pal.color(QPalette::Base).darker(103));
            p.setPen(pal.color(QPalette::Midlight));
            p.drawLine(cell.topRight(), cell.bottomRight());
            const QString text = m->footerText(col);
            if (text.isEmpty())
                continue;
            p.setPen(pal.color(QPalette::ButtonText));
            // The text is inset by 4 px on each side, which is the 8 px that contentFitWidth adds
            // for footer text.
            const QRect inner = cell.adjusted(4, 0, -4, 0);
            p.drawText(inner, (FileListColumn(col).Centred ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter,
                       p.fontMetrics().elidedText(text, Qt::ElideRight, inner.width()));
        }
    }

private:
    TFileGrid *m_grid;
};

TFileGridView::TFileGridView(QWidget *parent) : QTableView(parent)
{
    // contentFitWidth and captionFitWidth rely on this header type, and TRowIndicator relies on
    // being installed as the vertical header of this view.
    setHorizontalHeader(new TGridHeader(this));
    setVerticalHeader(new TRowIndicator(this));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    // No cell can be edited; only the check-box column changes, through the delegate's
    // editorEvent.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setAlternatingRowColors(false);
    setDragDropMode(QAbstractItemView::DragDrop);
    // With move as the default drop action and overwriting turned off, a drop places rows between
    // existing rows instead of replacing them.
    setDefaultDropAction(Qt::MoveAction);
    setDragDropOverwriteMode(false);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    setDropIndicatorShown(false); // drawn by paintEvent: the rows move, they are not copied
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSortIndicatorShown(true);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setMinimumSectionSize(8);
    horizontalHeader()->setStretchLastSection(false);
    horizontalHeader()->setTextElideMode(Qt::ElideRight);
    setTextElideMode(Qt::ElideRight);
    // Tab moves on to the next control, as in any form; the arrows move in the list.
    setTabKeyNavigation(false);
    setRowMovingAllowed(true);
    // No model is set yet, so this first call turns the horizontal scroll bar off.
    updateScrollBarPolicy();
}

void TFileGridView::setModel(QAbstractItemModel *model)
{
    QAbstractItemModel *old = this->model();
    // Setting the same model again returns early, which also keeps the connections below from
    // being made twice.
    if (model == old)
        return;
    // The previous model's signals are disconnected so that it no longer updates this view's
    // scroll bar.
    if (old) {
        disconnect(old, &QAbstractItemModel::rowsInserted, this, &TFileGridView::updateScrollBarPolicy);
        disconnect(old, &QAbstractItemModel::rowsRemoved, this, &TFileGridView::updateScrollBarPolicy);
        disconnect(old, &QAbstractItemModel::modelReset, this, &TFileGridView::updateScrollBarPolicy);
    }
    QTableView::setModel(model);
    if (model) {
        connect(model, &QAbstractItemModel::rowsInserted, this, &TFileGridView::updateScrollBarPolicy);
        connect(model, &QAbstractItemModel::rowsRemoved, this, &TFileGridView::updateScrollBarPolicy);
        connect(model, &QAbstractItemModel::modelReset, this, &TFileGridView::updateScrollBarPolicy);
    }
    updateScrollBarPolicy();
}

void TFileGridView::updateScrollBarPolicy()
{
    // An empty list has nothing to scroll to; the columns stay where they are.
    const bool empty = !model() || model()->rowCount() == 0;
    // Scrolling is hidden while the list is empty and comes back as soon as rows arrive.
    setHorizontalScrollBarPolicy(empty ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    // The view is scrolled back to the left edge, so an emptied list does not stay scrolled
    // sideways.
    if (empty)
        horizontalScrollBar()->setValue(0);
    // The repaint shows or hides the placeholder text, which paintEvent draws only while there are
    // no rows.
    viewport()->update();
}

void TFileGridView::setPlaceholderText(const QString &text)
{
    // Setting the same text again causes no repaint.
    if (m_placeholder == text)
        return;
    m_placeholder = text;
    viewport()->update();
}

bool TFileGridView::toggleCheckedRows()
{
    TFileListModel *m = listModel();
    const int current = currentIndex().row();
    if (!m || !selectionModel() || !m->isValidRow(current))
        return false;
    // The new state is the opposite of the current row's state and is applied to every affected
    // row. If the current row is unchecked and the selection also holds a checked row, both end up
    // checked.
    const bool on = !m->isChecked(current);
    QList<int> rows{current};
    // The other selected rows join in only when the current row is part of the selection;
    // otherwise only the current row toggles.
    if (selectionModel()->isRowSelected(current, QModelIndex()))
        for (const QModelIndex &idx : selectionModel()->selectedRows())
            rows << idx.row();
    // The current row can appear twice in the list, but after the first pass it already matches
    // on, so it is written only once.
    for (int r : std::as_const(rows))
        if (m->isChecked(r) != on)
            m->setChecked(r, on);
    // The totals are recalculated once after all the rows are changed, not once per row.
    m->CalcFooter();
    // When there is no valid current row this returns false, and Space then falls through to the
    // standard table handling.
    return true;
}

void TFileGridView::keyPressEvent(QKeyEvent *event)
{
    // Shift does not count as a modifier here, so Shift+Space toggles too.
    const bool plain = !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    if (plain && (event->key() == Qt::Key_Space || event->key() == Qt::Key_Select) && toggleCheckedRows()) {
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

TFileListModel *TFileGridView::listModel() const
{
    return qobject_cast<TFileListModel *>(model());
}

void TFileGridView::setRowMovingAllowed(bool allowed)
{
    m_rowMoving = allowed;
    // Turning row moving off also stops drags from starting, and startDrag checks the same flag.
    setDragEnabled(allowed);
}

void TFileGridView::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QTableView::currentChanged(current, previous);
    // The indicator strip is repainted so that its triangle follows the new current row.
    verticalHeader()->viewport()->update();
}

void TFileGridView::startDrag(Qt::DropActions)
{
    // The requested drop actions are ignored: a drag starts only while row moving is allowed and
    // some rows are selected.
    if (!m_rowMoving || !selectionModel() || !selectionModel()->hasSelection())
        return;
    auto *mime = new QMimeData;
    mime->setData(kRowsMime, QByteArray());
    auto *drag = new QDrag(this);
    drag->setMimeData(mime);
    // The drop itself moves the rows; nothing is removed here afterwards.
    drag->exec(Qt::MoveAction, Qt::MoveAction);
    m_dropRow = -1;
    viewport()->update();
}

void TFileGridView::dragEnterEvent(QDragEnterEvent *event)
{
    // Only a drag from this view carrying the marker type is accepted here.
    if (event->source() == this && event->mimeData()->hasFormat(kRowsMime)) {
        event->setDropAction(Qt::MoveAction);
        event->accept();
    } else {
        event->ignore(); // files from outside go to the window
    }
}

void TFileGridView::dragMoveEvent(QDragMoveEvent *event)
{
    if (event->source() != this || !event->mimeData()->hasFormat(kRowsMime)) {
        event->ignore();
        return;
    }
    // The target row is stored for paintEvent, which draws the insertion line there.
    m_dropRow = dropRowAt(event->position().toPoint());
    event->setDropAction(Qt::MoveAction);
    event->accept();
    viewport()->update();
}

void TFileGridView::dragLeaveEvent(QDragLeaveEvent *event)
{
    // Leaving the view clears the drop line, and the repaint removes it from the screen.
    m_dropRow = -1;
    viewport()->update();
    QTableView::dragLeaveEvent(event);
}

int TFileGridView::dropRowAt(const QPoint &pos) const
{
    const QModelIndex idx = indexAt(pos);
    // A point below the last row, or on an empty list, targets the end of the list.
    if (!idx.isValid())
        return model() ? model()->rowCount() : 0;
    // The lower half of a row targets the slot after it. For a row 3 spanning y 60 to 79, a point
    // at y 75 gives 4 and a point at y 65 gives 3.
    return pos.y() > visualRect(idx).center().y() ? idx.row() + 1 : idx.row();
}

void TFileGridView::dropEvent(QDropEvent *event)
{
    TFileListModel *m = listModel();
    if (event->source() != this || !event->mimeData()->hasFormat(kRowsMime) || !m) {
        event->ignore();
        return;
    }
    const int dest = dropRowAt(event->position().toPoint());
    QList<int> rows;
    for (const QModelIndex &idx : selectionModel()->selectedRows())
        rows << idx.row();
    // The rows are sorted so that the count below and the model's move both see them in list
    // order.
    std::sort(rows.begin(), rows.end());
    // before counts the moved rows that lie above the target, because taking them out shifts the
    // target up. For rows {1, 2, 7} dropped at 5, before is 2, so the block starts at row 3 and
    // rows 3 to 5 end up selected.
    const int before = int(std::count_if(rows.begin(), rows.end(), [dest](int r) { return r < dest; }));
    if (m->moveRowsTo(rows, dest)) {
        const int first = dest - before;
        // The selection covers every column, so whole rows stay selected after the move.
        QItemSelection sel(m->index(first, 0), m->index(first + int(rows.size()) - 1, FileListColumnCount - 1));
        selectionModel()->select(sel, QItemSelectionModel::ClearAndSelect);
        // The current index moves to the first moved row but keeps its column, or column 0 when
        // there is none; NoUpdate leaves the new selection as it is.
        selectionModel()->setCurrentIndex(m->index(first, currentIndex().column() < 0 ? 0 : currentIndex().column()),
                                          QItemSelectionModel::NoUpdate);
        // TFileGrid reacts to this signal by clearing the sort indicator, since the rows are no
        // longer in sorted order.
        Q_EMIT rowsDragged();
    }
    // The drop is accepted and the line cleared even if the model refuses the move.
    m_dropRow = -1;
    event->setDropAction(Qt::MoveAction);
    event->accept();
    viewport()->update();
}

void TFileGridView::paintPlaceholder()
{
    // The text keeps 12 px side margins and 8 px top and bottom margins, and nothing is drawn if
    // the viewport is smaller than that.
    const QRect area = viewport()->rect().adjusted(12, 8, -12, -8);
    if (area.width() <= 0 || area.height() <= 0)
        return;
    QPainter p(viewport());
    p.setPen(palette().color(QPalette::PlaceholderText));
    const QFontMetrics fm(font());
    int flags = Qt::AlignCenter | Qt::TextWordWrap;
    QString text = m_placeholder;
    // The wrapped text is measured first, inside the same area it will be drawn in.
    const QRect needed = fm.boundingRect(area, flags, text);
    // Wrapped where there is height for it; one elided line where there is not.
    if (needed.height() > area.height() || needed.width() > area.width()) {
        flags = Qt::AlignCenter;
        text = fm.elidedText(text, Qt::ElideRight, area.width());
    }
    p.drawText(area, flags, text);
}

void TFileGridView::paintEvent(QPaintEvent *event)
{
    QTableView::paintEvent(event);
    // The placeholder shows only while the model has no rows and a text has been set.
    if (model() && model()->rowCount() == 0 && !m_placeholder.isEmpty())
        paintPlaceholder();
    if (m_dropRow < 0 || !model())
        return;
    // The line goes at the top of the target row. A target at the end goes below the last row, and
    // on an empty list it stays at y 0.
    int y = 0;
    if (m_dropRow < model()->rowCount())
        y = rowViewportPosition(m_dropRow);
    else if (model()->rowCount() > 0)
        y = rowViewportPosition(model()->rowCount() - 1) + rowHeight(model()->rowCount() - 1);
    QPainter p(viewport());
    p.setPen(QPen(palette().color(QPalette::Highlight), 2));
    // A 2 px line in the highlight colour across the whole viewport marks where the rows will
    // land.
    p.drawLine(0, y, viewport()->width(), y);
}

TFileGrid::TFileGrid(QWidget *parent) : QWidget(parent), m_view(new TFileGridView(this)), m_footer(new TFooterStrip(this))
{
    // The delegate keeps a pointer back to this grid and reads its colours and icons while
    // painting.
    m_view->setItemDelegate(new TFileGridDelegate(this));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_view, 1);
    layout->addWidget(m_footer);
    // Every remembered hidden width starts at 0, which means nothing is remembered for that
    // column.
    m_hiddenWidths.fill(0, FileListColumnCount);
    // The designed widths are the starting defaults that fitDefaultWidths compares against.
    for (const TColumnInfo &c : DesignedColumnLayout())
        m_defaultWidths << c.Width;

    QHeaderView *h = m_view->horizontalHeader();
    h->setContextMenuPolicy(Qt::CustomContextMenu);
    // Both menus are requested in global coordinates, so the receiver can open them directly at
    // that point.
    connect(h, &QWidget::customContextMenuRequested, this,
            [this, h](const QPoint &pos) { Q_EMIT headerMenuRequested(h->mapToGlobal(pos)); });
    m_view->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_view, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { Q_EMIT listMenuRequested(m_view->viewport()->mapToGlobal(pos)); });

    // The footer's cells follow the header sections, so resizing, moving or scrolling columns, and
    // changing the indicator strip's geometry, all repaint it.
    const auto repaintFooter = [this] { m_footer->update(); };
    connect(h, &QHeaderView::sectionResized, this, repaintFooter);
    connect(h, &QHeaderView::sectionMoved, this, repaintFooter);
    connect(h, &QHeaderView::geometriesChanged, this, repaintFooter);
    connect(m_view->horizontalScrollBar(), &QScrollBar::valueChanged, this, repaintFooter);
    connect(m_view->verticalHeader(), &QHeaderView::geometriesChanged, this, repaintFooter);
    // The grid starts with the system colours until a colour set is applied.
    setStyleColors(nullptr, false);
}

void TFileGrid::setStyleColors(const TColorSet *set, bool darkStyle)
{
    m_darkStyle = darkStyle;
    // m_ownColors decides whether a later palette change from the desktop replaces the colours.
    m_ownColors = set != nullptr;
    if (!set) {
        // The reset palette inherits the window's colours, and the colour set is then derived from
        // that palette.
        setPalette(QPalette()); // inherit the window's again
        m_colors = ColorSetFromSystem(SystemColorsOf(palette()));
        m_view->viewport()->update();
        return;
    }
    m_colors = *set;
    const TColorSet &c = m_colors;
    // The palette roles are set from the colour set, for the Active and Inactive groups only.
    QPalette p = palette();
    const auto put = [&p](QPalette::ColorRole role, TColor colour) {
        for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive})
            p.setColor(g, role, ToQColor(colour));
    };
    put(QPalette::Base, c[csGridColumnsBackground]);
    put(QPalette::Window, c[csGridBackground]);
    put(QPalette::Text, c[csGridFont]);
    put(QPalette::Highlight, c[csGridSelection]);
    put(QPalette::HighlightedText, ReadableTextColor(c[csGridSelectedText], c[csGridSelection], c[csGridSelection]));
    put(QPalette::Button, c[csGridHeader]);
    put(QPalette::ButtonText, ReadableTextColor(c[csGridHeaderFont], c[csGridHeader], c[csGridFooter]));
    put(QPalette::Midlight, c[csGridLines]);
    put(QPalette::Mid, c[csGridFooterSplitter]);
    // The placeholder text gets a shade of the grid's font colour worked out against the column
    // background.
    put(QPalette::PlaceholderText, ReadableShade(c[csGridFont], c[csGridColumnsBackground], 3.0));
    setPalette(p);
    m_view->viewport()->update();
    m_footer->update();
}

TRowLook TFileGrid::rowLook(const TRowState &state) const
{
    // The disabled text colour of the view's palette is passed along with the colour set and row
    // state.
    return FileRowLook(m_colors, m_darkStyle, state,
                       FromQColor(m_view->palette().color(QPalette::Disabled, QPalette::Text)));
}

void TFileGrid::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // Following the desktop: its colours may change under a running program.
    if (event->type() == QEvent::PaletteChange && !m_ownColors)
        m_colors = ColorSetFromSystem(SystemColorsOf(palette()));
}

TFileGrid::~TFileGrid()
{
    // The children outlive this part of the object and still emit while they are torn down.
    m_view->horizontalHeader()->disconnect(this);
    // The vertical header, the scroll bar and the view itself are disconnected too, so none of
    // their signals reach this object's lambdas after it is gone.
    m_view->verticalHeader()->disconnect(this);
    m_view->horizontalScrollBar()->disconnect(this);
    m_view->disconnect(this);
}

QWidget *TFileGrid::footer() const
{
    return m_footer;
}

void TFileGrid::setModel(TFileListModel *model)
{
    m_model = model;
    QHeaderView *h = m_view->horizontalHeader();
    // No sorting until the user clicks a header.
    h->setSortIndicator(-1, Qt::AscendingOrder);
    m_view->setModel(model);
    m_view->setSortingEnabled(true);
    // A change in the totals repaints only the footer.
    connect(model, &TFileListModel::footerChanged, m_footer, qOverload<>(&QWidget::update));
    connect(model, &QAbstractItemModel::headerDataChanged, this, &TFileGrid::fitDefaultWidths);
    // New statuses, sizes and totals widen their columns while they are at their default.
    connect(model, &TFileListModel::footerChanged, this, &TFileGrid::scheduleFit);
    connect(model, &QAbstractItemModel::rowsInserted, this, &TFileGrid::scheduleFit);
    connect(model, &QAbstractItemModel::modelReset, this, &TFileGrid::scheduleFit);
    connect(model, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex &from, const QModelIndex &to) {
                // Only a change whose column range starts at or before colStatus and ends at or
                // after colSize schedules a fit; other cell changes leave the widths alone.
                if (from.column() <= colStatus && to.column() >= colSize)
                    scheduleFit();
            });
    // Rows arriving at a sorted list take their places; dragged rows end the sort.
    connect(m_view, &TFileGridView::rowsDragged, this, [this] {
        m_view->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    });
    // The designed layout is applied first, so fitDefaultWidths compares against the widths it has
    // just set.
    applyColumnLayout(DesignedColumnLayout());
    fitDefaultWidths();
}

int TFileGrid::captionFitWidth(int col) const
{
    // The static_cast relies on the view's constructor having installed a TGridHeader.
    const auto *h = static_cast<const TGridHeader *>(m_view->horizontalHeader());
    return IsValidFileListColumn(col) ? h->captionFitWidth(col) : 0;
}

int TFileGrid::contentFitWidth(int col) const
{
    // Sizes and statuses are short and read whole ("OK - Umbenannt", "1 023.45 MB"),
    // in their cells and in the footer.
    if (!m_model || (col != colSize && col != colStatus))
        return 0;
    const QFontMetrics cells(m_view->font());
    // The cell padding is the focus-frame margin plus 1 on each side, plus 4; a 2 px margin gives
    // 2 × 3 + 4 = 10.
    const int margin = 2 * (m_view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, m_view) + 1) + 4;
    int widest = 0;
    // Every row is measured, so the cost grows with the list; scheduleFit keeps this to one pass
    // however many signals arrive.
    for (int row = 0; row < m_model->rowCount(); ++row)
        widest = std::max(widest, cells.horizontalAdvance(m_model->data(m_model->index(row, col)).toString()) + margin);
    const QString footer = m_model->footerText(col);
    if (!footer.isEmpty())
        widest = std::max(widest, QFontMetrics(m_footer->font()).horizontalAdvance(footer) + 8 + 2);
    return widest;
}

void TFileGrid::scheduleFit()
{
    // The timer is created on the first call and reused afterwards.
    if (!m_fitTimer) {
        m_fitTimer = MakeOneShotTimer(this, 0);
        connect(m_fitTimer, &QTimer::timeout, this, &TFileGrid::fitDefaultWidths);
    }
    // start restarts a timer that is still pending, so many signals in one pass of the event loop
    // lead to a single fit.
    m_fitTimer->start(); // once per pass of the event loop
}

void TFileGrid::fitDefaultWidths()
{
    QHeaderView *h = m_view->horizontalHeader();
    // Nothing is fitted before a model is set or while the header has a different number of
    // sections from the column table.
    if (!m_model || h->count() != FileListColumnCount)
        return;
    const QList<TColumnInfo> designed = DesignedColumnLayout();
    for (int col = 0; col < FileListColumnCount; ++col) {
        // Columns with a non-zero Tag are always hidden by applyColumnLayout and are never fitted.
        if (FileListColumn(col).Tag != 0)
            continue;
        // The wanted width is the largest of the designed, caption and content widths: designed
        // 80, caption 90 and content 120 give 120.
        const int wanted = std::max({designed.at(col).Width, captionFitWidth(col), contentFitWidth(col)});
        const int before = m_defaultWidths.at(col);
        if (wanted == before)
            continue;
        // Only a column still at its default follows; a width the user chose stays.
        if (h->isSectionHidden(col)) {
            // A hidden column follows the new width only if its remembered width still equals the
            // old default.
            if (m_hiddenWidths.at(col) == before)
                m_hiddenWidths[col] = wanted;
        } else if (h->sectionSize(col) == before) {
            h->resizeSection(col, wanted);
            m_hiddenWidths[col] = wanted;
        }
        // The default is updated even for a column the user resized, so the next comparison is
        // against the new default.
        m_defaultWidths[col] = wanted;
    }
    m_footer->update();
}

void TFileGrid::applyLook(const TMainSettings &s)
{
    m_view->setShowGrid(s.GridLines);
    m_view->verticalHeader()->setVisible(s.RowIndicator);
    m_footer->setVisible(s.GridFooter);
    m_view->setRowMovingAllowed(s.AllowRowMoving);
    m_view->horizontalHeader()->setSectionsMovable(s.AllowColumnMoving);

    QFont f = font();
    f.setFamily(s.ListFontName);
    // The font size is clamped to the settings' limits before it is used.
    f.setPointSize(std::clamp(s.ListFontSize, int(TMainSettings::MinListFontSize), int(TMainSettings::MaxListFontSize)));
    m_view->setFont(f);
    m_view->horizontalHeader()->setFont(f);
    m_footer->setFont(f);
    // The header's height is fixed from the font size, and sortIndicatorRoom then depends on it.
    m_view->horizontalHeader()->setFixedHeight(HeaderHeightForFontSize(f.pointSize()));
    // A new font changes caption and content widths, so the columns at their default widths are
    // fitted again.
    fitDefaultWidths();

    const int rowHeight = std::clamp(s.RowHeight, int(TMainSettings::MinRowHeight), int(TMainSettings::MaxRowHeight));
    QHeaderView *rows = m_view->verticalHeader();
    rows->setMinimumSectionSize(TMainSettings::MinRowHeight);
    rows->setDefaultSectionSize(rowHeight);
    rows->setSectionResizeMode(QHeaderView::Fixed);
    // The footer is 2 px taller than a row, which leaves room for its top line and the 1 px offset
    // of its cells.
    m_footer->setFixedHeight(rowHeight + 2);
}

void TFileGrid::storeLook(TMainSettings &s) const
{
    s.GridLines = m_view->showGrid();
    // isHidden is used instead of isVisible, so the stored value is correct even while the window
    // is not shown.
    s.RowIndicator = !m_view->verticalHeader()->isHidden();
    s.GridFooter = !m_footer->isHidden();
    s.AllowRowMoving = m_view->rowMovingAllowed();
    s.AllowColumnMoving = m_view->horizontalHeader()->sectionsMovable();
    s.ListFontName = m_view->font().family();
    s.ListFontSize = m_view->font().pointSize();
    // The row height is read back from the header's default section size, which applyLook set.
    s.RowHeight = m_view->verticalHeader()->defaultSectionSize();
}

QList<TColumnInfo> TFileGrid::columnLayout() const
{
    // The designed layout provides every column's entry, and the header's current state then
    // overwrites position, visibility and width.
    QList<TColumnInfo> out = DesignedColumnLayout();
    const QHeaderView *h = m_view->horizontalHeader();
    for (TColumnInfo &ci : out) {
        const int col = ci.Index;
        ci.Position = h->visualIndex(col);
        ci.Visible = !h->isSectionHidden(col);
        // A hidden column reports its remembered width, or its designed width when nothing is
        // remembered.
        ci.Width = ci.Visible ? h->sectionSize(col) : (m_hiddenWidths.at(col) > 0 ? m_hiddenWidths.at(col) : ci.Width);
    }
    return out;
}

void TFileGrid::applyColumnLayout(const QList<TColumnInfo> &layout)
{
    QHeaderView *h = m_view->horizontalHeader();
    // Without the full set of header sections, the layout is not applied.
    if (h->count() != FileListColumnCount)
        return;
    QList<TColumnInfo> cols = layout;
    // Entries with an unknown column index are dropped, so a stored layout from a different column
    // set does not break this.
    cols.erase(std::remove_if(cols.begin(), cols.end(), [](const TColumnInfo &c) { return !IsValidFileListColumn(c.Index); }),
               cols.end());
    // Ties and gaps in the stored positions resolve by column order.
    std::stable_sort(cols.begin(), cols.end(), [](const TColumnInfo &a, const TColumnInfo &b) {
        return a.Position != b.Position ? a.Position < b.Position : a.Index < b.Index;
    });
    // Signals are blocked while the sections are moved, so the handlers tied to sectionMoved do
    // not run once per column; the footer is updated once at the end.
    const bool blocked = h->blockSignals(true);
    for (int i = 0; i < cols.size(); ++i)
        h->moveSection(h->visualIndex(cols.at(i).Index), i);
    h->blockSignals(blocked);
    for (const TColumnInfo &c : std::as_const(cols)) {
        const bool internal = FileListColumn(c.Index).Tag != 0;
        // A stored width of 0 or less falls back to DefaultColumnWidth, and that width is also
        // remembered for when the column is shown later.
        const int width = c.Width > 0 ? c.Width : DefaultColumnWidth;
        h->resizeSection(c.Index, width);
        m_hiddenWidths[c.Index] = width;
        // Columns with a non-zero Tag are hidden whatever the layout says.
        h->setSectionHidden(c.Index, internal || !c.Visible);
    }
    m_footer->update();
}

bool TFileGrid::isColumnVisible(int col) const
{
    return IsValidFileListColumn(col) && !m_view->horizontalHeader()->isSectionHidden(col);
}

void TFileGrid::setColumnVisible(int col, bool visible)
{
    // Invalid columns, tagged columns and requests that change nothing return early, so a tagged
    // column can never be shown this way.
    if (!IsValidFileListColumn(col) || FileListColumn(col).Tag != 0 || isColumnVisible(col) == visible)
        return;
    QHeaderView *h = m_view->horizontalHeader();
    // The width is remembered before hiding, so showing the column again brings back the size the
    // user left it at.
    if (!visible)
        m_hiddenWidths[col] = h->sectionSize(col);
    h->setSectionHidden(col, !visible);
    // A column with nothing remembered keeps the section size the header has for it.
    if (visible && m_hiddenWidths.at(col) > 0)
        h->resizeSection(col, m_hiddenWidths.at(col));
    m_footer->update();
}

void TFileGrid::setIconProvider(std::function<QIcon(int)> provider)
{
    m_iconProvider = std::move(provider);
    // The viewport is repainted so the icon column picks up the new provider.
    m_view->viewport()->update();
}

QIcon TFileGrid::iconFor(int index) const
{
    // A negative index or a missing provider gives a null icon, which the delegate skips.
    return (index >= 0 && m_iconProvider) ? m_iconProvider(index) : QIcon();
}

int TFileGrid::footerCellLeft(int col) const
{
    // Exposes the footer's coordinate mapping, so callers can place things under a given column's
    // footer cell.
    return m_footer->cellLeft(col);
}
