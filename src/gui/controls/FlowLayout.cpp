/*
 * Places items left to right and wraps to a new line when the next one would not fit. doLayout is
 * used both to measure, for heightForWidth, and to place the items, for setGeometry. Every item in
 * a line gets the height of the line's tallest item. Vertical-line frames at the start or end of a
 * line are given an empty geometry instead of a place. The layout owns its items and deletes the
 * ones it still holds when it is destroyed.
 */
#include "gui/controls/FlowLayout.h"

#include <QFrame>
#include <QWidget>

#include <algorithm>

namespace {

bool isSeparator(const QLayoutItem *item)
{
    // Only a QFrame with the VLine shape counts as a separator; other frames are laid out like any
    // widget.
    const auto *frame = qobject_cast<const QFrame *>(item->widget());
    return frame && frame->frameShape() == QFrame::VLine;
}

} // namespace

TFlowLayout::TFlowLayout(QWidget *parent) : QLayout(parent)
{
    setContentsMargins(0, 0, 0, 0);
    setSpacing(0);
}

TFlowLayout::~TFlowLayout()
{
    // takeAt returns null once the list is empty, which ends the loop.
    while (QLayoutItem *item = takeAt(0))
        delete item;
}

void TFlowLayout::addItem(QLayoutItem *item)
{
    m_items << item;
}

int TFlowLayout::count() const
{
    return int(m_items.size());
}

QLayoutItem *TFlowLayout::itemAt(int index) const
{
    // value gives null for an index out of range, which QLayout expects from itemAt.
    return m_items.value(index, nullptr);
}

QLayoutItem *TFlowLayout::takeAt(int index)
{
    if (index < 0 || index >= m_items.size())
        return nullptr;
    return m_items.takeAt(index);
}

int TFlowLayout::heightForWidth(int width) const
{
    // The height of the rectangle is ignored; doLayout measures only, without moving any item, and
    // returns the height needed at that width.
    return doLayout(QRect(0, 0, width, 0), false);
}

QSize TFlowLayout::minimumSize() const
{
    // As narrow as the widest single item: everything else can wrap.
    QSize size;
    for (const QLayoutItem *item : m_items)
        if (!item->isEmpty())
            size = size.expandedTo(item->minimumSize());
    const QMargins m = contentsMargins();
    return size + QSize(m.left() + m.right(), m.top() + m.bottom());
}

QSize TFlowLayout::sizeHint() const
{
    // One line holding everything.
    int w = 0, h = 0;
    for (const QLayoutItem *item : m_items) {
        if (item->isEmpty())
            continue;
        const QSize s = item->sizeHint();
        // Spacing goes only between items: three items 50 wide with spacing 4 give a width of 158.
        w += s.width() + (w > 0 ? spacing() : 0);
        h = std::max(h, s.height());
    }
    const QMargins m = contentsMargins();
    return QSize(w + m.left() + m.right(), h + m.top() + m.bottom());
}

void TFlowLayout::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    int lines = 1;
    // The line count is taken from the same pass that places the items, so lineCount matches what
    // is shown.
    doLayout(rect, true, &lines);
    m_lines = lines;
}

int TFlowLayout::doLayout(const QRect &rect, bool apply, int *lines) const
{
    const QRect area = rect.marginsRemoved(contentsMargins());
    const int gap = std::max(0, spacing());
    int x = area.x(), y = area.y(), lineHeight = 0, lineCount = 1;
    bool lineEmpty = true;
    // Items of one line share its height, so the buttons of a line stay aligned.
    QList<QPair<QLayoutItem *, QRect>> line;
    const auto flush = [&] {
        for (auto &[item, r] : line) {
            r.setHeight(lineHeight);
            if (apply)
                item->setGeometry(r);
        }
        line.clear();
    };
    for (QLayoutItem *item : m_items) {
        if (item->isEmpty())
            continue;
        QSize s = item->sizeHint();
        // Wider than the area, an item is cut to the area's width, but never below its minimum: a
        // hint of 300 in an area of 200 gives 200, or 250 if its minimum is 250, which then runs
        // past the edge.
        s.setWidth(std::min(s.width(), std::max(area.width(), item->minimumSize().width())));
        // An empty line takes an item even if it is too wide, so an oversized item never leaves an
        // empty line behind.
        if (!lineEmpty && x + s.width() > area.x() + area.width()) {
            // A separator at the end of a line would stand alone: it goes with the break.
            if (isSeparator(item)) {
                if (apply)
                    item->setGeometry(QRect());
                // A skipped separator gets an empty rectangle so that it is not left showing where
                // an earlier layout put it.
                continue;
            }
            // Nor does a separator end a line.
            if (!line.isEmpty() && isSeparator(line.last().first)) {
                if (apply)
                    line.last().first->setGeometry(QRect());
                line.removeLast();
            }
            // The finished line gets its height before lineHeight is reset for the next one.
            flush();
            x = area.x();
            y += lineHeight + gap;
            lineHeight = 0;
            lineEmpty = true;
            ++lineCount;
        }
        // The same rule keeps a separator from starting any line, including the first.
        if (lineEmpty && isSeparator(item)) {
            if (apply)
                item->setGeometry(QRect());
            continue;
        }
        line.append({item, QRect(QPoint(x, y), s)});
        // The gap is added after each item, but the overflow test above uses only the next item's
        // width, so a trailing gap never forces a break.
        x += s.width() + gap;
        lineHeight = std::max(lineHeight, s.height());
        lineEmpty = false;
    }
    flush();
    if (lines)
        *lines = lineCount;
    const QMargins m = contentsMargins();
    return y + lineHeight - rect.y() + m.bottom();
}
