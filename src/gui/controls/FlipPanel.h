#pragma once

// A collapsible section: a header bar with a triangle and a caption, and a body that
// shows or hides when the header is clicked.

#include <QWidget>

class QVBoxLayout;
class TFlipPanelHeader;

class TFlipPanel : public QWidget
{
    Q_OBJECT
public:
    explicit TFlipPanel(const QString &caption = QString(), QWidget *parent = nullptr);

    QString caption() const;
    void setCaption(const QString &caption);
    // A second text on the right of the header (e.g. the current choice); a warning
    // text is drawn in red.
    QString rightCaption() const;
    void setRightCaption(const QString &text, bool warning = false);

    bool isExpanded() const { return m_expanded; }
    void setExpanded(bool expanded);
    void toggle() { setExpanded(!m_expanded); }

    // The body's contents go here.
    QWidget *body() const { return m_body; }
    QVBoxLayout *bodyLayout() const { return m_bodyLayout; }
    QWidget *header() const;

Q_SIGNALS:
    void expandedChanged(bool expanded);

private:
    TFlipPanelHeader *m_header;
    QWidget *m_body;
    QVBoxLayout *m_bodyLayout;
    bool m_expanded = true;
};
