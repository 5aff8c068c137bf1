/*
 * Implements a collapsible panel whose header is a private widget that paints its own gradient
 * bar, arrow, bold caption and an optional right-hand text. The header turns clicks and Space or
 * Enter into toggle calls on the panel. The panel keeps both captions in the header's fields and
 * repaints the header when they change. setExpanded shows or hides the body, and the arrow follows
 * because the header asks the panel for its state when it paints. The right-hand text is cut by
 * ElideHeaderCaption to the room left after the caption.
 */
#include "gui/controls/FlipPanel.h"

#include <QKeyEvent>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOption>
#include <QVBoxLayout>

class TFlipPanelHeader : public QWidget
{
public:
    explicit TFlipPanelHeader(TFlipPanel *panel) : QWidget(panel), m_panel(panel)
    {
        // Tab focus only: the keyboard can reach the header, and a click toggles the panel without
        // taking focus.
        setFocusPolicy(Qt::TabFocus);
        setCursor(Qt::PointingHandCursor);
        // WA_Hover repaints the header when the mouse enters or leaves it, so the lighter "hot"
        // gradient in paintEvent follows the mouse.
        setAttribute(Qt::WA_Hover);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

    QString caption;
    QString rightCaption;
    bool rightWarning = false;

    QRect captionRect() const
    {
        // side is the arrow's square, the height less 12; the caption starts after the arrow's
        // 8-pixel inset, the arrow and 8 more pixels. For a height of 26, side is 14 and the
        // caption starts at 30 and ends 6 pixels before the right edge.
        const int side = rect().height() - 12;
        return rect().adjusted(side + 16, 0, -6, 0);
    }
    QRect rightCaptionRect() const
    {
        QFont f = font();
        f.setBold(true);
        QRect r = captionRect();
        // The caption is painted bold, so it is measured in bold; the right-hand text starts 12
        // pixels after it.
        r.setLeft(r.left() + QFontMetrics(f).horizontalAdvance(caption) + 12);
        return r;
    }
    QString shownRightCaption() const
    {
        return ElideHeaderCaption(rightCaption, fontMetrics(), rightCaptionRect().width());
    }

    QSize sizeHint() const override
    {
        // The bar is the text height plus 10, and its width leaves room for the caption, the arrow
        // area and the insets.
        const int h = fontMetrics().height() + 10;
        return {fontMetrics().horizontalAdvance(caption) + h + 16, h};
    }
    // The minimum width is only twice the height, so a narrow panel elides its caption instead of
    // forcing its parent wider.
    QSize minimumSizeHint() const override { return {sizeHint().height() * 2, sizeHint().height()}; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        const QPalette &pal = palette();
        const QRect r = rect();
        const bool hot = underMouse();
        QLinearGradient g(r.topLeft(), r.bottomLeft());
        const QColor base = pal.color(QPalette::Button);
        // Both gradient stops come from the Button colour, lighter at the top and a little lighter
        // still under the mouse.
        g.setColorAt(0, hot ? base.lighter(112) : base.lighter(106));
        g.setColorAt(1, hot ? base : base.darker(104));
        p.fillRect(r, g);
        p.setPen(pal.color(QPalette::Mid));
        p.drawRect(r.adjusted(0, 0, -1, -1));

        QStyleOption arrow;
        arrow.initFrom(this);
        const int side = r.height() - 12;
        arrow.rect = QRect(8, (r.height() - side) / 2, side, side);
        // The arrow direction is read from the panel at paint time, so setExpanded only needs to
        // schedule a repaint.
        style()->drawPrimitive(m_panel->isExpanded() ? QStyle::PE_IndicatorArrowDown : QStyle::PE_IndicatorArrowRight,
                               &arrow, &p, this);

        QFont f = font();
        f.setBold(true);
        p.setFont(f);
        p.setPen(pal.color(QPalette::ButtonText));
        const QRect text = captionRect();
        p.drawText(text, Qt::AlignVCenter | Qt::AlignLeft,
                   QFontMetrics(f).elidedText(caption, Qt::ElideRight, text.width()));
        if (!rightCaption.isEmpty()) {
            p.setFont(font());
            // The pen is red for a warning, dark grey on a light button and a lightened text
            // colour on a dark one; the second call overrides the first in the first two cases.
            p.setPen(rightWarning ? QColor(200, 30, 30) : pal.color(QPalette::ButtonText).lighter(160));
            if (rightWarning || pal.color(QPalette::Button).lightness() > 128)
                p.setPen(rightWarning ? QColor(200, 30, 30) : QColor(71, 71, 71));
            p.drawText(rightCaptionRect(), Qt::AlignVCenter | Qt::AlignRight, shownRightCaption());
        }
        // The focus frame is drawn 2 pixels inside the bar, clear of its border.
        if (hasFocus()) {
            QStyleOptionFocusRect fr;
            fr.initFrom(this);
            fr.rect = r.adjusted(2, 2, -2, -2);
            style()->drawPrimitive(QStyle::PE_FrameFocusRect, &fr, &p, this);
        }
    }
    void mouseReleaseEvent(QMouseEvent *e) override
    {
        // Only a release inside the header toggles, so pressing and dragging out of it cancels the
        // click.
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
            m_panel->toggle();
    }
    void keyPressEvent(QKeyEvent *e) override
    {
        // Other keys go to QWidget, so Tab navigation and shortcuts still reach the rest of the
        // window.
        if (e->key() == Qt::Key_Space || e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)
            m_panel->toggle();
        else
            QWidget::keyPressEvent(e);
    }

private:
    TFlipPanel *m_panel;
};

TFlipPanel::TFlipPanel(const QString &caption, QWidget *parent)
    : QWidget(parent), m_header(new TFlipPanelHeader(this)), m_body(new QWidget(this)),
      m_bodyLayout(new QVBoxLayout(m_body))
{
    m_header->caption = caption;
    m_bodyLayout->setContentsMargins(8, 6, 8, 8);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_header);
    layout->addWidget(m_body);
    // The Maximum vertical policy keeps the panel no taller than its size hint, so collapsing the
    // body gives the space back.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
}

QString TFlipPanel::caption() const
{
    return m_header->caption;
}

void TFlipPanel::setCaption(const QString &caption)
{
    m_header->caption = caption;
    // The caption's width is part of the header's size hint, so the layout is told to measure
    // again.
    m_header->updateGeometry();
    m_header->update();
}

QString TFlipPanel::rightCaption() const
{
    return m_header->rightCaption;
}

void TFlipPanel::setRightCaption(const QString &text, bool warning)
{
    m_header->rightCaption = text;
    m_header->rightWarning = warning;
    // The right-hand text is not in the size hint, so a repaint is enough.
    m_header->update();
}

QString TFlipPanel::shownRightCaption() const
{
    return m_header->shownRightCaption();
}

QString ElideHeaderCaption(const QString &text, const QFontMetrics &metrics, int width)
{
    // A path is text that starts with "/", "~", two backslashes or a drive letter with a colon and
    // a slash: "C:\Music\Album" loses its middle, "CAF - Opus audio" its end.
    static const QRegularExpression path(QStringLiteral("^(/|~|\\\\\\\\|[A-Za-z]:[\\\\/])"));
    const bool isPath = path.match(text).hasMatch();
    // qMax keeps the width from going negative when the caption already fills the header.
    return metrics.elidedText(text, isPath ? Qt::ElideMiddle : Qt::ElideRight, qMax(0, width));
}

QWidget *TFlipPanel::header() const
{
    return m_header;
}

void TFlipPanel::setExpanded(bool expanded)
{
    if (m_expanded == expanded)
        return;
    m_expanded = expanded;
    // Hiding the body lets the layout shrink the panel down to its header.
    m_body->setVisible(expanded);
    m_header->update();
    Q_EMIT expandedChanged(expanded);
}
