/*
 * Builds a collapsible section from a bold tool-button header, a body widget with its own layout,
 * and a red warning label stacked under the body. Clicking the header flips the expanded state,
 * and setExpanded then shows or hides the body and the warning together and emits expandedChanged.
 * m_warningShown remembers a warning across collapsing, so it comes back when the group opens
 * again. A timer makes the warning flash by swapping its style sheet between red and transparent
 * text, so the line keeps its place in the layout. setColors switches between the desktop palette
 * and a style's colours, and the header's triangle is then either the button's own arrow or a
 * painted icon.
 */
#include "gui/controls/CollapsibleGroup.h"

#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

TCollapsibleGroup::TCollapsibleGroup(const QString &caption, QWidget *parent)
    : QWidget(parent), m_header(new QToolButton(this)), m_body(new QWidget(this)),
      m_bodyLayout(new QVBoxLayout(m_body)), m_warning(new QLabel(this)), m_flash(new QTimer(this))
{
    m_header->setText(caption);
    m_header->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_header->setArrowType(Qt::DownArrow);
    m_header->setAutoRaise(true);
    m_header->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    QFont f = m_header->font();
    f.setBold(true);
    m_header->setFont(f);
    // The header toggles through setExpanded, so the body, the triangle, the warning and the
    // signal all follow one path.
    connect(m_header, &QToolButton::clicked, this, [this] { setExpanded(!m_expanded); });

    m_warning->setWordWrap(true);
    // The label starts hidden; whether a warning is set is tracked apart from its visibility,
    // because collapsing hides the label without clearing the warning.
    m_warning->setVisible(false);
    m_warning->setStyleSheet(QStringLiteral("QLabel { color: rgb(200, 30, 30); font-weight: bold; }"));

    m_bodyLayout->setContentsMargins(12, 2, 2, 4);
    m_bodyLayout->setSpacing(4);
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    l->addWidget(m_header);
    l->addWidget(m_body);
    // Added after the body, so the warning appears beneath the group's contents.
    l->addWidget(m_warning);

    m_flash->setInterval(FlashIntervalMs);
    connect(m_flash, &QTimer::timeout, this, &TCollapsibleGroup::flashStep);
}

QString TCollapsibleGroup::caption() const
{
    return m_header->text();
}

void TCollapsibleGroup::setCaption(const QString &caption)
{
    m_header->setText(caption);
}

void TCollapsibleGroup::setExpanded(bool expanded)
{
    // Returning when nothing changes keeps expandedChanged from firing for a state that did not
    // move.
    if (m_expanded == expanded)
        return;
    m_expanded = expanded;
    m_body->setVisible(expanded);
    updateTriangle();
    // Collapsing hides the warning as well; reopening shows it again only while showWarning's text
    // has not been taken back by hideWarning.
    m_warning->setVisible(expanded && m_warningShown);
    Q_EMIT expandedChanged(expanded);
}

void TCollapsibleGroup::showWarning(const QString &text, bool flash)
{
    m_warning->setText(text);
    m_warningShown = true;
    // A warning set while the group is collapsed is stored but stays hidden until the group opens.
    m_warning->setVisible(m_expanded);
    if (flash) {
        // Each flash is one hide and one show.
        m_flashSteps = 2 * FlashCount;
        // With FlashCount 3 this gives 6 steps, about 1.08 seconds at 180 ms each; calling
        // showWarning again during a flash starts the count over.
        m_flash->start();
    }
}

void TCollapsibleGroup::hideWarning()
{
    // Stopping the timer first means no later flashStep can touch the label once the warning is
    // gone.
    m_flash->stop();
    m_flashSteps = 0;
    m_warningShown = false;
    m_warning->setVisible(false);
}

QString TCollapsibleGroup::warningText() const
{
    return m_warning->text();
}

bool TCollapsibleGroup::isFlashing() const
{
    return m_flash->isActive();
}

void TCollapsibleGroup::flashStep()
{
    // Nothing is left to do, or the warning was hidden meanwhile: the timer stops and the label's
    // visibility is set back from the group's state.
    if (m_flashSteps <= 0 || !m_warningShown) {
        m_flash->stop();
        m_warning->setVisible(m_warningShown && m_expanded);
        return;
    }
    --m_flashSteps;
    // Keep the layout still while flashing: fade the text instead of hiding the line.
    const bool dim = m_flashSteps % 2 == 1;
    m_warning->setStyleSheet(dim ? QStringLiteral("QLabel { color: transparent; font-weight: bold; }")
                                 : QStringLiteral("QLabel { color: rgb(200, 30, 30); font-weight: bold; }"));
    // Stops on that last red step, so isFlashing turns false as soon as the text stays steady.
    if (m_flashSteps == 0)
        m_flash->stop();
}

namespace {

// The header's triangle in one colour, pointing down (open) or right (closed).
QPixmap trianglePixmap(const QColor &color, bool down, int size, qreal ratio)
{
    // Sized in device pixels and tagged with the ratio, so the triangle stays sharp on high-DPI
    // screens while the path below uses logical coordinates.
    QPixmap pm(QSize(size, size) * ratio);
    pm.setDevicePixelRatio(ratio);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    // m is a 20% margin. For size 16, m is 3.2 and the downward triangle runs from (3.2, 4.8) to
    // (12.8, 4.8) with its point at (8, 12).
    const qreal s = size, m = s * 0.2;
    QPainterPath path;
    if (down) {
        path.moveTo(m, s * 0.3);
        path.lineTo(s - m, s * 0.3);
        path.lineTo(s / 2, s * 0.75);
    } else {
        path.moveTo(s * 0.3, m);
        path.lineTo(s * 0.75, s / 2);
        path.lineTo(s * 0.3, s - m);
    }
    path.closeSubpath();
    p.drawPath(path);
    return pm;
}

} // namespace

QWidget *TCollapsibleGroup::header() const
{
    return m_header;
}

void TCollapsibleGroup::setColors(const TColors &colors)
{
    m_colors = colors;
    // Only the Panel colour decides whether the style is applied; the header colours are used only
    // together with it.
    const bool styled = colors.Panel.isValid();
    setAutoFillBackground(styled);
    // Unstyled, a default QPalette replaces the colours an earlier style may have set.
    QPalette own = styled ? palette() : QPalette();
    if (styled)
        own.setColor(QPalette::Window, colors.Panel);
    setPalette(own);
    QPalette head = styled ? m_header->palette() : QPalette();
    if (styled) {
        head.setColor(QPalette::Button, colors.Header);
        head.setColor(QPalette::Window, colors.Header);
        head.setColor(QPalette::ButtonText, colors.HeaderText);
    }
    m_header->setPalette(head);
    m_header->setAutoFillBackground(styled);
    // The body's margin leaves room for the border drawn around it.
    setContentsMargins(styled ? QMargins(1, 1, 1, 1) : QMargins());
    // The triangle depends on m_colors, so it is rebuilt after they change.
    updateTriangle();
    update();
}

void TCollapsibleGroup::updateTriangle()
{
    // Without a Triangle colour the button draws its own arrow, and any painted icon from an
    // earlier style is removed.
    if (!m_colors.Triangle.isValid()) {
        m_header->setIcon(QIcon());
        m_header->setArrowType(m_expanded ? Qt::DownArrow : Qt::RightArrow);
        return;
    }
    // The built-in arrow is turned off so that it is not drawn next to the icon.
    m_header->setArrowType(Qt::NoArrow);
    const int size = m_header->iconSize().height();
    const qreal ratio = devicePixelRatioF();
    QIcon icon;
    icon.addPixmap(trianglePixmap(m_colors.Triangle, m_expanded, size, ratio), QIcon::Normal);
    // QIcon::Active is the mode used under the mouse; without TriangleHot both modes show the same
    // triangle.
    icon.addPixmap(trianglePixmap(m_colors.TriangleHot.isValid() ? m_colors.TriangleHot : m_colors.Triangle,
                                  m_expanded, size, ratio),
                   QIcon::Active);
    m_header->setIcon(icon);
}

void TCollapsibleGroup::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    // The border is drawn over the default painting only when the style gives one.
    if (!m_colors.Border.isValid())
        return;
    QPainter p(this);
    p.setPen(m_colors.Border);
    // Shrinking the rectangle by one keeps the right and bottom edges of the 1-pixel pen inside
    // the widget; the 1-pixel margin set in setColors keeps the children off the border.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}
