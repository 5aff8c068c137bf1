#pragma once

// The settings panel on the right of the main window: its navigation bar and a
// scrolling column of four collapsible sections ("Output", "Profile", "Audio",
// "Additional settings"). The sections' contents come with the encoder settings work.

#include <QWidget>

class QAction;
class QScrollArea;
class QSplitter;
class QToolButton;
class QVBoxLayout;
class TAppStrings;
class TFlipPanel;
class TFlowLayout;
class TMainActions;

class TSettingsPanel : public QWidget
{
    Q_OBJECT
public:
    enum Section { Output, Profile, Audio, Additional, SectionCount };

    static constexpr int DesignedWidth = 370;
    static constexpr int ExpandedWidth = 382;
    static constexpr int CollapsedWidth = 26;
    static constexpr int SplitterMinSize = 80;

    TSettingsPanel(TMainActions *actions, QWidget *parent = nullptr);

    // The splitter the panel sits in; its handle hides while the panel is collapsed.
    void setSplitter(QSplitter *splitter);

    TFlipPanel *section(Section s) const { return m_sections[s]; }
    // "<<", ">>>", and the navigation row's other buttons and separators.
    QToolButton *showButton() const { return m_btnShow; }
    QToolButton *hideButton() const { return m_btnHide; }
    const QList<QWidget *> &expandedOnlyWidgets() const { return m_expandedOnly; }
    bool isCollapsed() const { return m_collapsed; }
    // The navigation row's commands, laid out over as many lines as their texts need.
    TFlowLayout *navigationLayout() const { return m_navFlow; }

    // The show/hide toggle: collapsed to a narrow strip with "<<", or expanded again.
    void toggleCollapsed();
    // Opens the panel when collapsed, expands one section and collapses the others.
    void showOnly(Section s);
    void setAllExpanded(bool expanded);

    // Gives the panel this width in its splitter (the list gets the rest).
    void setWidthInSplitter(int width);
    // The width the expanded panel was given last, by the program or by dragging the
    // splitter; kept while the panel is collapsed.
    int preferredWidth() const { return m_preferredWidth; }

    // Re-aligns the sections after the panel changed its size or shape.
    void realign();

    void SetLang(const TAppStrings &strings);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

Q_SIGNALS:
    // The panel was expanded again: the main window re-aligns the section contents shortly.
    void expandedAgain();
    // A section changed its expanded state through a command (InitControls is due).
    void sectionsChanged();

private:
    void applyCollapsedState();
    QWidget *splitterHandle() const;

    TMainActions *m_actions;
    QSplitter *m_splitter = nullptr;
    QWidget *m_nav;
    TFlowLayout *m_navFlow;
    QToolButton *m_btnShow;          // "<<", only while collapsed
    QToolButton *m_btnHide;          // ">>>"
    QList<QWidget *> m_expandedOnly; // visible only while the panel is expanded
    QScrollArea *m_scroll;
    QWidget *m_column;
    TFlipPanel *m_sections[SectionCount];
    bool m_collapsed = false;
    int m_preferredWidth = DesignedWidth;
};
