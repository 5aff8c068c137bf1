#pragma once

// A collapsible section: a header bar with a triangle and a caption, and a body that
// shows or hides when the header is clicked.

#include <QWidget>

class QFontMetrics;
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
    // The right-hand text as the header has room for it now.
    QString shownRightCaption() const;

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

// A header's right-hand text cut to width: a folder path loses its middle (the root and
// the last folder stay), any other text its end, so a caption that begins with a name
// ("CAF - Opus audio, ...") keeps the name.
QString ElideHeaderCaption(const QString &text, const QFontMetrics &metrics, int width);
