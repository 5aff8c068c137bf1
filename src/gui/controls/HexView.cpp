/*
 * Shows a file as a hex dump without loading it whole: bytes are read on demand in pages of
 * PageSize and kept in a cache of at most MaxCachedPages, the most recently used first. Each
 * painted line is built by lineText from bytesAt, which gets its pages through page. A failed read
 * closes the file, drops the cache and puts the unreadable-file message in place of the dump, and
 * a non-empty m_message marks that state throughout. The vertical scroll bar counts in steps of
 * m_linesPerStep lines, so files with more lines than an int can count still scroll. A byte
 * cursor, moved by keys or clicks, is highlighted in the hex and text columns and reported through
 * cursorMoved.
 */
#include "gui/controls/HexView.h"

#include <QFontDatabase>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>

namespace {
constexpr int Margin = 4;
constexpr int HeaderGap = 4;
// Columns: offset, two blanks, 16 × "xx " with an extra blank after 8, one blank, text.
constexpr int HexColumnChars = THexView::BytesPerLine * 3 + 1;
}

THexView::THexView(QWidget *parent) : QAbstractScrollArea(parent)
{
    setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setBackgroundRole(QPalette::Base);
    // Painting reads the scroll values directly, so any scroll just schedules a repaint.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, viewport(), qOverload<>(&QWidget::update));
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, viewport(), qOverload<>(&QWidget::update));
    updateScrollBars();
}

void THexView::clear()
{
    m_file.close();
    m_fileName.clear();
    m_size = 0;
    m_cursor = 0;
    m_pages.clear();
    m_message.clear();
    verticalScrollBar()->setValue(0);
    updateScrollBars();
    viewport()->update();
}

bool THexView::setFile(const QString &fileName)
{
    clear();
    m_fileName = fileName;
    m_file.setFileName(fileName);
    // Empty names, files that cannot be opened and sequential devices are rejected, because
    // reading pages needs seek and a known size.
    if (fileName.isEmpty() || !m_file.open(QIODevice::ReadOnly) || m_file.isSequential()) {
        m_file.close();
        // The message stays until the next clear or setFile, and paintEvent shows it instead of
        // the bytes.
        m_message = m_unreadableText;
        viewport()->update();
        return false;
    }
    m_size = m_file.size();
    updateScrollBars();
    // Emitted although the cursor is 0 after clear, so listeners reset for the new file.
    Q_EMIT cursorMoved(m_cursor);
    return true;
}

void THexView::setUnreadableText(const QString &text)
{
    // The shown message follows the new text only while it is the old unreadable-file text.
    if (m_message == m_unreadableText)
        m_message = text;
    m_unreadableText = text;
    viewport()->update();
}

void THexView::setAreaHeadings(const QString &offset, const QString &hex, const QString &text)
{
    m_headings[0] = offset;
    m_headings[1] = hex;
    m_headings[2] = text;
    viewport()->update();
}

void THexView::fail()
{
    m_file.close();
    m_pages.clear();
    m_message = m_unreadableText;
    viewport()->update();
}

const QByteArray *THexView::page(qint64 index)
{
    // A hit is moved to the front, so the list stays ordered by last use and the page at the back
    // is the one dropped.
    for (int i = 0; i < m_pages.size(); ++i) {
        if (m_pages[i].first == index) {
            if (i > 0)
                m_pages.move(i, 0);
            return &m_pages[0].second;
        }
    }
    if (!m_file.isOpen())
        return nullptr;
    const qint64 start = index * PageSize;
    // The last page is shorter: it holds only what is left of the file.
    const qint64 want = std::min(PageSize, m_size - start);
    // A page at or past the end of the file has nothing to read.
    if (want <= 0)
        return nullptr;
    QByteArray data;
    if (m_file.seek(start))
        data = m_file.read(want);
    // A file that shrank, vanished from a network share or fails to read.
    if (data.size() != want) {
        fail();
        return nullptr;
    }
    m_pages.prepend({index, data});
    while (m_pages.size() > MaxCachedPages)
        m_pages.removeLast();
    // The pointer points into m_pages, so callers use it before the next call to page, which may
    // move or drop entries.
    return &m_pages[0].second;
}

QByteArray THexView::bytesAt(qint64 offset, int count)
{
    QByteArray out;
    // Stops as soon as a read failure has set the message.
    while (count > 0 && offset < m_size && m_message.isEmpty()) {
        const QByteArray *p = page(offset / PageSize);
        if (!p)
            return {};
        const qint64 in = offset % PageSize;
        // A range that crosses a page boundary is copied in two pieces, each limited to what is
        // left of its page.
        const int n = int(std::min<qint64>(count, p->size() - in));
        out.append(p->constData() + in, n);
        offset += n;
        count -= n;
    }
    // Bytes gathered before a failure are dropped, so callers get all of the range or nothing.
    return m_message.isEmpty() ? out : QByteArray();
}

qint64 THexView::lineCount() const
{
    // Rounds up: with 16 bytes to a line, 33 bytes take 3 lines.
    return (m_size + BytesPerLine - 1) / BytesPerLine;
}

qint64 THexView::topLine() const
{
    // Turns the scroll position back into a line index by the step size.
    return qint64(verticalScrollBar()->value()) * m_linesPerStep;
}

qint64 THexView::cachedBytes() const
{
    qint64 n = 0;
    for (const auto &p : m_pages)
        n += p.second.size();
    return n;
}

int THexView::offsetDigits() const
{
    // Offsets past 0xFFFFFFFF need more than 8 hex digits; 10 cover files up to 16^10 bytes (1
    // TiB).
    return m_size > 0xFFFFFFFFLL ? 10 : 8;
}

QString THexView::lineText(qint64 line)
{
    // Lines outside the file, or any line while the message is shown, give an empty string.
    if (line < 0 || line >= lineCount() || !m_message.isEmpty())
        return {};
    const QByteArray bytes = bytesAt(line * BytesPerLine, BytesPerLine);
    if (bytes.isEmpty())
        return {};
    QString hex, text;
    for (int i = 0; i < BytesPerLine; ++i) {
        // The extra blank goes before the first byte of the second half.
        if (i == BytesPerLine / 2)
            hex += QLatin1Char(' ');
        if (i < bytes.size()) {
            const uchar b = uchar(bytes[i]);
            hex += QStringLiteral("%1 ").arg(b, 2, 16, QLatin1Char('0')).toUpper();
            // Only printable ASCII (0x20 to 0x7E) is shown as text; every other byte shows as a
            // dot.
            text += (b >= 0x20 && b < 0x7F) ? QChar(b) : QLatin1Char('.');
        } else {
            // The missing bytes of a short last line are padded, so the hex column keeps its
            // width.
            hex += QStringLiteral("   ");
        }
    }
    // Offset in zero-padded upper-case hex, two blanks, the hex column, one blank and the text:
    // paintEvent cuts the line apart by exactly these widths.
    return QStringLiteral("%1  ").arg(line * BytesPerLine, offsetDigits(), 16, QLatin1Char('0')).toUpper() + hex
           + QLatin1Char(' ') + text;
}

int THexView::lineHeight() const
{
    return fontMetrics().height();
}

int THexView::charWidth() const
{
    // Never 0, because mousePressEvent divides by it.
    return std::max(1, fontMetrics().horizontalAdvance(QLatin1Char('0')));
}

int THexView::visibleLines() const
{
    // Lines that fit below the heading row, at least 1.
    return std::max(1, (viewport()->height() - Margin - lineHeight() - HeaderGap) / lineHeight());
}

void THexView::updateScrollBars()
{
    const qint64 lines = lineCount();
    const qint64 maxTop = std::max<qint64>(0, lines - visibleLines());
    // The scroll bar counts in int: very large files scroll several lines per step.
    m_linesPerStep = std::max<qint64>(1, maxTop / (std::numeric_limits<int>::max() / 2) + 1);
    // Rounding up lets the last lines be reached when maxTop is not a multiple of the step.
    verticalScrollBar()->setRange(0, int((maxTop + m_linesPerStep - 1) / m_linesPerStep));
    verticalScrollBar()->setPageStep(std::max(1, int(visibleLines() / m_linesPerStep)));
    verticalScrollBar()->setSingleStep(1);
    // The full width of a line: offset, two blanks, hex column, one blank, text and both margins.
    const int width = (offsetDigits() + 2 + HexColumnChars + 1 + BytesPerLine) * charWidth() + 2 * Margin;
    horizontalScrollBar()->setRange(0, std::max(0, width - viewport()->width()));
    horizontalScrollBar()->setPageStep(viewport()->width());
}

void THexView::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    // The number of visible lines depends on the viewport's height, so the ranges are worked out
    // again.
    updateScrollBars();
}

void THexView::paintEvent(QPaintEvent *)
{
    QPainter p(viewport());
    p.setFont(font());
    const int lh = lineHeight();
    const int cw = charWidth();
    const int x0 = Margin - horizontalScrollBar()->value();
    const int ascent = fontMetrics().ascent();
    if (!m_message.isEmpty()) {
        p.setPen(palette().color(QPalette::Text));
        p.drawText(viewport()->rect().adjusted(Margin, Margin, -Margin, -Margin), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                   m_message);
        return;
    }
    const int hexX = x0 + (offsetDigits() + 2) * cw;
    const int textX = hexX + (HexColumnChars + 1) * cw;
    p.setPen(palette().color(QPalette::PlaceholderText));
    p.drawText(x0, Margin + ascent, m_headings[0]);
    p.drawText(hexX, Margin + ascent, m_headings[1]);
    p.drawText(textX, Margin + ascent, m_headings[2]);
    const int y0 = Margin + lh + HeaderGap;
    // The rule under the headings runs through the middle of the gap.
    p.drawLine(0, y0 - HeaderGap / 2, viewport()->width(), y0 - HeaderGap / 2);

    const qint64 top = topLine();
    // One extra line covers the line cut off at the bottom of the viewport.
    const int n = visibleLines() + 1;
    for (int i = 0; i < n; ++i) {
        const qint64 line = top + i;
        if (line >= lineCount())
            break;
        const QString text = lineText(line);
        // A read can fail while building a line; painting stops and a new repaint shows the
        // message instead.
        if (!m_message.isEmpty()) {
            viewport()->update(); // the message replaces the bytes
            return;
        }
        const int y = y0 + i * lh;
        // The cursor's byte in both areas.
        if (m_cursor / BytesPerLine == line) {
            const int col = int(m_cursor % BytesPerLine);
            // Each byte takes 3 characters, plus 1 after the middle blank: with 16 to a line, byte
            // 9 starts at character 28.
            const int hexCol = col * 3 + (col >= BytesPerLine / 2 ? 1 : 0);
            p.fillRect(hexX + hexCol * cw, y, 2 * cw, lh, palette().color(QPalette::Highlight));
            p.fillRect(textX + col * cw, y, cw, lh, palette().color(QPalette::Highlight));
        }
        const int digits = offsetDigits();
        p.setPen(palette().color(QPalette::PlaceholderText));
        // The offset column is drawn dimmer; the slices below skip the two blanks after it and the
        // one blank after the hex column.
        p.drawText(x0, y + ascent, text.left(digits));
        p.setPen(palette().color(QPalette::Text));
        p.drawText(hexX, y + ascent, text.mid(digits + 2, HexColumnChars));
        p.drawText(textX, y + ascent, text.mid(digits + 2 + HexColumnChars + 1));
    }
}

void THexView::setCursorOffset(qint64 offset)
{
    if (m_size <= 0)
        return;
    // Offsets are clamped into the file, and an empty file has no cursor to move.
    offset = std::clamp<qint64>(offset, 0, m_size - 1);
    if (offset == m_cursor)
        return;
    m_cursor = offset;
    ensureCursorVisible();
    viewport()->update();
    Q_EMIT cursorMoved(m_cursor);
}

void THexView::ensureCursorVisible()
{
    const qint64 line = m_cursor / BytesPerLine;
    const qint64 top = topLine();
    // A line above the view is scrolled to the top; one below it is scrolled to the bottom, with
    // the step rounded up so the line surely fits.
    if (line < top)
        verticalScrollBar()->setValue(int(line / m_linesPerStep));
    else if (line >= top + visibleLines())
        verticalScrollBar()->setValue(int((line - visibleLines() + 1 + m_linesPerStep - 1) / m_linesPerStep));
}

void THexView::keyPressEvent(QKeyEvent *event)
{
    // Page Up and Page Down move by a screenful of lines.
    const qint64 page = qint64(visibleLines()) * BytesPerLine;
    qint64 to = m_cursor;
    switch (event->key()) {
    case Qt::Key_Left: to -= 1; break;
    case Qt::Key_Right: to += 1; break;
    case Qt::Key_Up: to -= BytesPerLine; break;
    case Qt::Key_Down: to += BytesPerLine; break;
    case Qt::Key_PageUp: to -= page; break;
    case Qt::Key_PageDown: to += page; break;
    case Qt::Key_Home:
        // Home goes to the start of the line, Ctrl+Home to the first byte; End goes to the last
        // byte of the line, or of the file with Ctrl, and a short last line is clamped below.
        to = (event->modifiers() & Qt::ControlModifier) ? 0 : to - to % BytesPerLine;
        break;
    case Qt::Key_End:
        to = (event->modifiers() & Qt::ControlModifier) ? m_size - 1 : to - to % BytesPerLine + BytesPerLine - 1;
        break;
    default:
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    // Steps past either end stop at the first or last byte.
    setCursorOffset(std::clamp<qint64>(to, 0, std::max<qint64>(0, m_size - 1)));
}

void THexView::mousePressEvent(QMouseEvent *event)
{
    // Other buttons, the message state and empty files go to the default handling.
    if (event->button() != Qt::LeftButton || !m_message.isEmpty() || m_size <= 0)
        return QAbstractScrollArea::mousePressEvent(event);
    const int cw = charWidth();
    const int lh = lineHeight();
    const int y0 = Margin + lh + HeaderGap;
    const QPoint pos = event->position().toPoint();
    // Clicks on the heading row select nothing.
    if (pos.y() < y0)
        return;
    const qint64 line = topLine() + (pos.y() - y0) / lh;
    // The margin and horizontal scroll are taken off, so x counts from the start of the offset
    // column.
    const int x = pos.x() - (Margin - horizontalScrollBar()->value());
    const int hexStart = (offsetDigits() + 2) * cw;
    const int textStart = hexStart + (HexColumnChars + 1) * cw;
    int col = -1;
    if (x >= textStart) {
        col = (x - textStart) / cw;
    } else if (x >= hexStart) {
        int c = (x - hexStart) / cw;
        // Past the middle blank the character count moves back by one: character 25 becomes 24,
        // which is byte 8.
        if (c >= (BytesPerLine / 2) * 3)
            c -= 1;
        col = c / 3;
    }
    // Clicks in the offset column, in the blank after the hex column or right of the text select
    // nothing.
    if (col < 0 || col >= BytesPerLine)
        return;
    // A click below the last line becomes an offset past the end, which setCursorOffset clamps to
    // the last byte.
    setCursorOffset(line * BytesPerLine + col);
}
