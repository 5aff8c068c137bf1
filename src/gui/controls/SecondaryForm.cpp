/*
 * The shared base of the secondary windows. The constructor gives a non-modal dialog its designed
 * size and lower limit. Each showing the program asks for first calls fitToScreen with the
 * available area of the owner's screen, or of the window's own screen while the owner is hidden.
 * When centring is on, the window is then centred on the owner within that area. scrollable and
 * sizeForContent work as a pair: a subclass wraps its content with the first, lays it out above a
 * buttonRow, and asks the second for the size that shows the content whole.
 */
#include "gui/controls/SecondaryForm.h"

#include <QHBoxLayout>
#include <QLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QScreen>
#include <QShowEvent>
#include <QStyle>

TSecondaryForm::TSecondaryForm(QWidget *owner, const TAppStrings &strings, const QSize &designedClientSize,
                               const QSize &minimumSize)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_strings(strings)
{
    // Non-modal, so the main window stays usable while this one is open.
    setModal(false);
    setMinimumSize(minimumSize);
    // The designed size is only where the window starts; fitToScreen may shrink it at the first
    // showing.
    resize(designedClientSize);
}

void TSecondaryForm::SetStyleColors(const QString &styleName, const TColorSet &)
{
    // Only the name is kept here; a subclass that colours its own controls overrides this and uses
    // the set.
    m_styleName = styleName;
}

void TSecondaryForm::setStaysOnTop(bool on)
{
    // Nothing is done when the flag already matches, since changing a window flag on a visible
    // window hides it.
    if (staysOnTop() == on)
        return;
    const bool wasVisible = isVisible();
    setWindowFlag(Qt::WindowStaysOnTopHint, on);
    if (wasVisible)
        show();
}

void TSecondaryForm::showInFront()
{
    // raise and activateWindow follow show, so a window that is already open but behind others
    // comes forward with the focus.
    show();
    raise();
    activateWindow();
}

bool TSecondaryForm::staysOnTop() const
{
    return windowFlags().testFlag(Qt::WindowStaysOnTopHint);
}

void TSecondaryForm::fitToScreen(const QRect &available)
{
    if (!available.isValid())
        return;
    // The frame is not known before the first showing; a title bar's worth is kept free.
    QSize frame = frameGeometry().size() - geometry().size();
    // Before the first showing, or while the frame reads as zero, the frame is estimated from
    // style metrics: two frame widths across, and a title bar plus two frame widths down.
    if (!isVisible() || frame.height() <= 0)
        frame = QSize(2 * style()->pixelMetric(QStyle::PM_DefaultFrameWidth),
                      style()->pixelMetric(QStyle::PM_TitleBarHeight) + 2 * style()->pixelMetric(QStyle::PM_DefaultFrameWidth));
    // The room never goes below 100 by 100. Example: a 1280x720 area and a 16x38 frame give a room
    // of 1264x682.
    const QSize room = (available.size() - frame).expandedTo(QSize(100, 100));
    // The limits are lowered first, so the resize below is not held back by a minimum larger than
    // the room.
    if (minimumWidth() > room.width())
        setMinimumWidth(room.width());
    if (minimumHeight() > room.height())
        setMinimumHeight(room.height());
    // An unset maximum (QWIDGETSIZE_MAX) is left alone; a set one is lowered to the room but never
    // below the minimum.
    if (maximumWidth() > room.width() && maximumWidth() < QWIDGETSIZE_MAX)
        setMaximumWidth(std::max(room.width(), minimumWidth()));
    if (maximumHeight() > room.height() && maximumHeight() < QWIDGETSIZE_MAX)
        setMaximumHeight(std::max(room.height(), minimumHeight()));
    if (width() > room.width() || height() > room.height())
        resize(size().boundedTo(room));
    // Inside the area, the top left corner first, so the title bar can be reached.
    QRect r(pos(), size() + frame);
    // The right and bottom edges are placed before the left and top. When the window is larger
    // than the area, this order leaves its top left corner inside it.
    if (r.right() > available.right())
        r.moveRight(available.right());
    if (r.bottom() > available.bottom())
        r.moveBottom(available.bottom());
    if (r.left() < available.left())
        r.moveLeft(available.left());
    if (r.top() < available.top())
        r.moveTop(available.top());
    // The window moves only when the corner changed.
    if (r.topLeft() != pos())
        move(r.topLeft());
}

QScrollArea *TSecondaryForm::scrollable(QWidget *content)
{
    auto *area = new QScrollArea;
    area->setObjectName(QStringLiteral("scrollArea"));
    area->setWidget(content);
    // The content is resized with the area, so its layout fills the viewport's width.
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The area shows the content whole wherever the screen allows.
    area->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    // Neither the content nor the viewport paints a background, so the window's own background
    // shows through.
    content->setAutoFillBackground(false);
    area->viewport()->setAutoFillBackground(false);
    return area;
}

QSize TSecondaryForm::sizeForContent(const QScrollArea *area) const
{
    // A scroll area's own hint stops at a few dozen lines; the content's is the whole.
    // The window's rows are stacked: the area, then the buttons.
    const QSize whole = area->widget()->sizeHint() + QSize(2 * area->frameWidth(), 2 * area->frameWidth());
    QLayout *l = layout();
    if (!l)
        return whole;
    // The layout is invalidated so the items' hints are computed afresh.
    l->invalidate();
    int w = 0, h = 0, rows = 0;
    for (int i = 0; i < l->count(); ++i) {
        QLayoutItem *item = l->itemAt(i);
        // For the area's row, the content's whole size is used in place of the area's own hint.
        // Any other empty item, such as a hidden widget, adds neither height nor spacing.
        const QSize s = item->widget() == area ? whole : item->sizeHint();
        if (item->isEmpty() && item->widget() != area)
            continue;
        w = std::max(w, s.width());
        h += s.height();
        ++rows;
    }
    const QMargins m = l->contentsMargins();
    const int spacing = std::max(0, l->spacing());
    // Example: a 500x900 content, a 30-high button row, margins of 9 and a spacing of 6 give 518
    // wide and 900+30+18+6 = 954 high.
    return QSize(w + m.left() + m.right(), h + m.top() + m.bottom() + spacing * std::max(0, rows - 1));
}

void TSecondaryForm::showEvent(QShowEvent *event)
{
    // Spontaneous shows, such as the system restoring a minimised window, keep the window's size
    // and place; only shows the program asks for are fitted and centred.
    if (!event->spontaneous()) {
        const QWidget *owner = parentWidget();
        const QScreen *s = owner && owner->isVisible() ? owner->screen() : screen();
        if (s)
            fitToScreen(s->availableGeometry());
    }
    if (m_centreOnShow && !event->spontaneous()) {
        if (const QWidget *owner = parentWidget(); owner && owner->isVisible()) {
            QRect r = frameGeometry();
            r.moveCenter(owner->frameGeometry().center());
            if (const QScreen *s = owner->screen()) {
                // Centred, but never past an edge of the screen.
                const QRect a = s->availableGeometry();
                // Example: in an area spanning 0 to 1919, a 600-wide window centred at left 1500
                // moves to 1919-600+1 = 1320. A window wider than the area is placed at the area's
                // left edge.
                r.moveLeft(std::max(a.left(), std::min(r.left(), a.right() - r.width() + 1)));
                r.moveTop(std::max(a.top(), std::min(r.top(), a.bottom() - r.height() + 1)));
            }
            move(r.topLeft());
        }
    }
    QDialog::showEvent(event);
}

QPushButton *TSecondaryForm::makeCloseButton(const QSize &fixedSize)
{
    auto *b = new QPushButton(this);
    if (fixedSize.isValid())
        b->setMinimumSize(fixedSize);
    // Connected to close, so the button ends the window the same way the title bar's close button
    // does.
    connect(b, &QPushButton::clicked, this, &QWidget::close);
    return b;
}

QHBoxLayout *TSecondaryForm::buttonRow(const QList<QPushButton *> &buttons, const QSize &minimumSize)
{
    auto *row = new QHBoxLayout;
    // The leading stretch pushes the buttons to the right edge.
    row->addStretch(1);
    for (QPushButton *b : buttons) {
        // A designed width is a least width: longer words of other languages widen it.
        if (minimumSize.isValid())
            b->setMinimumSize(minimumSize);
        row->addWidget(b);
    }
    return row;
}
