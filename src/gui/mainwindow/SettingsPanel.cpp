/*
 * Builds the panel on the right of the main window: a navigation row of flat buttons that trigger
 * the main window's actions, above a scroll area holding four flip-panel sections. Collapsing and
 * expanding are driven by m_collapsed. applyCollapsedState switches which widgets are visible and
 * the width limits, and setWidthInSplitter hands the resulting width to the splitter.
 * m_preferredWidth follows splitter drags only while the panel is expanded. The constructor
 * applies the state before any splitter is known, so setSplitter has to be called once the panel
 * sits in its splitter; only then can the handle be found and hidden.
 */
#include "gui/mainwindow/SettingsPanel.h"

#include "gui/mainwindow/MainActions.h"
#include "gui/controls/FlipPanel.h"
#include "gui/controls/FlowLayout.h"
#include "core/i18n/AppStrings.h"
#include "core/settings/SettingsFile.h"

#include <QAction>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>

// The settings file checks a stored width against the same limits.
static_assert(TSettingsPanel::DesignedWidth == TMainSettings::DesignedPanelWidth);
static_assert(TSettingsPanel::SplitterMinSize == TMainSettings::MinPaneWidth);

TSettingsPanel::TSettingsPanel(TMainActions *actions, QWidget *parent)
    : QWidget(parent), m_actions(actions), m_nav(new QWidget(this)), m_scroll(new QScrollArea(this)),
      m_column(new QWidget)
{
    setObjectName(QStringLiteral("pnSettings"));
    // A row of flat buttons in a slightly smaller font, so every command fits the
    // panel's 370 pixels with the desktop's font.
    QFont navFont = m_nav->font();
    // One point smaller than the inherited font, but never below 6 points: 9 pt becomes 8 pt, and
    // 6.5 pt becomes 6 pt.
    navFont.setPointSizeF(std::max(6.0, navFont.pointSizeF() - 1));
    m_nav->setFont(navFont);
    const auto button = [this](const char *name, QAction *action, Qt::ToolButtonStyle style) {
        auto *b = new QToolButton(m_nav);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoRaise(true);
        // The default action supplies the button's text, icon, tooltip and enabled state, so the
        // button follows the action wherever it changes.
        b->setDefaultAction(action);
        b->setToolButtonStyle(style);
        b->setIconSize(QSize(16, 16));
        return b;
    };
    const auto separator = [this] {
        auto *line = new QFrame(m_nav);
        line->setFrameShape(QFrame::VLine);
        line->setFrameShadow(QFrame::Sunken);
        return line;
    };
    m_btnShow = new QToolButton(m_nav);
    m_btnShow->setObjectName(QStringLiteral("btnShowSettingsPanel"));
    m_btnShow->setAutoRaise(true);
    m_btnShow->setText(QStringLiteral("<<"));
    // Both arrow buttons fire the same shared toggle command instead of calling toggleCollapsed
    // directly, so a click behaves like the menu item or shortcut.
    connect(m_btnShow, &QToolButton::clicked, actions->actShowHideSettingsPanel, &QAction::trigger);
    m_btnHide = new QToolButton(m_nav);
    m_btnHide->setObjectName(QStringLiteral("btnHideSettingsPanel"));
    m_btnHide->setAutoRaise(true);
    m_btnHide->setText(QStringLiteral(">>>"));
    connect(m_btnHide, &QToolButton::clicked, actions->actShowHideSettingsPanel, &QAction::trigger);

    // The commands wrap onto a second line where a language's captions need more room
    // than the panel has; ">>>" stays at the top right.
    auto *nav = new QHBoxLayout(m_nav);
    nav->setContentsMargins(0, 0, 0, 0);
    nav->setSpacing(0);
    nav->addWidget(m_btnShow, 0, Qt::AlignTop);
    m_navFlow = new TFlowLayout;
    // The separators go into m_expandedOnly as well, so they hide together with the buttons when
    // the panel collapses.
    m_expandedOnly << button("btnShowOutput", actions->actShowOutput, Qt::ToolButtonTextOnly)
                   << button("btnShowProfile", actions->actShowProfile, Qt::ToolButtonTextOnly)
                   << button("btnShowAudio", actions->actShowAudio, Qt::ToolButtonTextOnly)
                   << button("btnShowAdditional", actions->actShowAdditional, Qt::ToolButtonTextOnly) << separator()
                   << button("btnPanelsExpand", actions->actPanelsExpand, Qt::ToolButtonIconOnly)
                   << button("btnPanelsCollapse", actions->actPanelsCollapse, Qt::ToolButtonIconOnly) << separator();
    for (QWidget *w : std::as_const(m_expandedOnly))
        m_navFlow->addWidget(w);
    nav->addLayout(m_navFlow, 1);
    nav->addWidget(m_btnHide, 0, Qt::AlignTop);
    // ">>>" is added after the loop, so it stays outside the flow layout yet still hides while
    // collapsed.
    m_expandedOnly << m_btnHide;

    const char *names[SectionCount] = {"fpOutput", "fpProfile", "fpAudio", "fpAdditional"};
    auto *column = new QVBoxLayout(m_column);
    column->setContentsMargins(4, 4, 4, 4);
    column->setSpacing(4);
    for (int i = 0; i < SectionCount; ++i) {
        // Captions start empty and are filled in by SetLang.
        m_sections[i] = new TFlipPanel(QString(), m_column);
        m_sections[i]->setObjectName(QString::fromLatin1(names[i]));
        column->addWidget(m_sections[i]);
    }
    column->addStretch(1);
    m_scroll->setWidget(m_column);
    // A resizable widget with the horizontal bar off makes the column take the viewport's width,
    // so sections fit the panel instead of scrolling sideways.
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setFrameShape(QFrame::NoFrame);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(m_nav);
    layout->addWidget(m_scroll, 1);
    layout->addStretch(0); // keeps "<<" at the top while the sections are hidden

    // Designed state: the first three sections open, "Additional settings" closed.
    m_sections[Additional]->setExpanded(false);
    setMinimumWidth(SplitterMinSize);
    // m_collapsed is still false here, so this only sets the width limits and the ">>>" text; with
    // no splitter yet, the handle step is skipped.
    applyCollapsedState();
}

void TSettingsPanel::setSplitter(QSplitter *splitter)
{
    m_splitter = splitter;
    connect(splitter, &QSplitter::splitterMoved, this, [this] {
        const int index = m_splitter->indexOf(this);
        // A drag is recorded only while expanded, so the 26-pixel strip never overwrites the
        // remembered width; value() keeps the old width if the index is out of range.
        if (!m_collapsed && index >= 0)
            m_preferredWidth = m_splitter->sizes().value(index, m_preferredWidth);
    });
    // Applied again now that the handle can be looked up, so its event filter gets installed.
    applyCollapsedState();
}

void TSettingsPanel::toggleCollapsed()
{
    m_collapsed = !m_collapsed;
    applyCollapsedState();
    if (!m_collapsed) {
        // Expanding always restores 382 pixels, not the remembered preferred width.
        setWidthInSplitter(ExpandedWidth);
        Q_EMIT expandedAgain();
    }
    realign();
}

void TSettingsPanel::setWidthInSplitter(int width)
{
    if (!m_collapsed)
        m_preferredWidth = width;
    resize(width, height());
    if (!m_splitter)
        return;
    // The list takes whatever the panel leaves.
    const int total = std::max(m_splitter->width(), width + SplitterMinSize + m_splitter->handleWidth());
    m_splitter->setSizes({total - width - m_splitter->handleWidth(), width});
}

void TSettingsPanel::applyCollapsedState()
{
    m_btnShow->setVisible(m_collapsed);
    for (QWidget *w : std::as_const(m_expandedOnly))
        w->setVisible(!m_collapsed);
    m_scroll->setVisible(!m_collapsed);
    if (m_collapsed) {
        // setFixedWidth sets both limits, which is why the expanded branch resets the minimum and
        // the maximum.
        setFixedWidth(CollapsedWidth);
        setWidthInSplitter(CollapsedWidth);
    } else {
        setMinimumWidth(SplitterMinSize);
        setMaximumWidth(QWIDGETSIZE_MAX);
        m_btnHide->setText(QStringLiteral(">>>"));
    }
    if (QWidget *handle = splitterHandle()) {
        // The splitter shows its handles again whenever it lays itself out; the filter
        // keeps this one hidden while the panel is collapsed.
        handle->installEventFilter(this);
        handle->setVisible(!m_collapsed);
    }
}

QWidget *TSettingsPanel::splitterHandle() const
{
    if (!m_splitter || m_splitter->count() < 2)
        return nullptr;
    const int index = m_splitter->indexOf(const_cast<TSettingsPanel *>(this));
    // Handle 0 is never shown by QSplitter; the handle at the panel's index is the one between the
    // list and the panel.
    return index > 0 ? m_splitter->handle(index) : nullptr;
}

bool TSettingsPanel::eventFilter(QObject *watched, QEvent *event)
{
    // Sent once the handle has been shown, so it can be hidden again at once.
    if (event->type() == QEvent::ShowToParent && m_collapsed && watched == splitterHandle())
        static_cast<QWidget *>(watched)->hide();
    // The event is always passed on; hiding the handle does not consume it.
    return QWidget::eventFilter(watched, event);
}

void TSettingsPanel::showOnly(Section s)
{
    if (m_collapsed)
        m_actions->actShowHideSettingsPanel->trigger();
    // showOnly(Audio) expands index 2 and collapses the other three.
    for (int i = 0; i < SectionCount; ++i)
        m_sections[i]->setExpanded(i == s);
    Q_EMIT sectionsChanged();
    realign();
}

void TSettingsPanel::setAllExpanded(bool expanded)
{
    for (TFlipPanel *p : m_sections)
        p->setExpanded(expanded);
    Q_EMIT sectionsChanged();
    realign();
}

void TSettingsPanel::realign()
{
    // Activating the layout first makes adjustSize work from the sections' new size hints.
    if (QLayout *l = m_column->layout())
        l->activate();
    m_column->adjustSize();
    m_scroll->updateGeometry();
}

void TSettingsPanel::SetLang(const TAppStrings &strings)
{
    const TMainModuleStrings &t = strings.Main;
    m_sections[Output]->setCaption(t.cpOutput);
    m_sections[Profile]->setCaption(t.cpProfile);
    m_sections[Audio]->setCaption(t.cpAudio);
    m_sections[Additional]->setCaption(t.cpAdditional);
    m_btnShow->setToolTip(t.actShowSettingsPanel);
    m_btnHide->setToolTip(t.actHideSettingsPanel);

}
