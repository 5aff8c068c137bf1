#include "gui/controls/CollapsibleGroup.h"

#include <QLabel>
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
    connect(m_header, &QToolButton::clicked, this, [this] { setExpanded(!m_expanded); });

    m_warning->setWordWrap(true);
    m_warning->setVisible(false);
    m_warning->setStyleSheet(QStringLiteral("QLabel { color: rgb(200, 30, 30); font-weight: bold; }"));

    m_bodyLayout->setContentsMargins(12, 2, 2, 4);
    m_bodyLayout->setSpacing(4);
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    l->addWidget(m_header);
    l->addWidget(m_body);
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
    if (m_expanded == expanded)
        return;
    m_expanded = expanded;
    m_body->setVisible(expanded);
    m_header->setArrowType(expanded ? Qt::DownArrow : Qt::RightArrow);
    m_warning->setVisible(expanded && m_warningShown);
    Q_EMIT expandedChanged(expanded);
}

void TCollapsibleGroup::showWarning(const QString &text, bool flash)
{
    m_warning->setText(text);
    m_warningShown = true;
    m_warning->setVisible(m_expanded);
    if (flash) {
        // Each flash is one hide and one show.
        m_flashSteps = 2 * FlashCount;
        m_flash->start();
    }
}

void TCollapsibleGroup::hideWarning()
{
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
    if (m_flashSteps == 0)
        m_flash->stop();
}
