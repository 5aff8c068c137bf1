#pragma once

// A small collapsible section inside a page (the FLAC groups): a clickable header with
// a triangle, a body, and a warning line that can flash to draw the eye.

#include <QColor>
#include <QWidget>

class QLabel;
class QTimer;
class QToolButton;
class QVBoxLayout;

class TCollapsibleGroup : public QWidget
{
    Q_OBJECT
public:
    static constexpr int FlashCount = 3;
    static constexpr int FlashIntervalMs = 180;

    explicit TCollapsibleGroup(const QString &caption = QString(), QWidget *parent = nullptr);

    QString caption() const;
    void setCaption(const QString &caption);
    bool isExpanded() const { return m_expanded; }
    void setExpanded(bool expanded);

    QWidget *body() const { return m_body; }
    QVBoxLayout *bodyLayout() const { return m_bodyLayout; }

    // Shows the warning text and makes it flash FlashCount times; hideWarning hides it.
    void showWarning(const QString &text, bool flash = true);
    void hideWarning();
    bool isWarningShown() const { return m_warningShown; }
    QString warningText() const;
    bool isFlashing() const;

    // A visual style's colours: the body, its border, the header and its text, and the
    // triangle (hot: under the mouse). Invalid colours give the desktop's look back.
    struct TColors {
        QColor Panel, Border, Header, HeaderText, Triangle, TriangleHot;
    };
    void setColors(const TColors &colors);
    TColors colors() const { return m_colors; }
    QWidget *header() const;

protected:
    void paintEvent(QPaintEvent *event) override;

Q_SIGNALS:
    void expandedChanged(bool expanded);

private:
    void flashStep();
    void updateTriangle();

    QToolButton *m_header;
    QWidget *m_body;
    QVBoxLayout *m_bodyLayout;
    QLabel *m_warning;
    QTimer *m_flash;
    int m_flashSteps = 0;
    bool m_expanded = true;
    bool m_warningShown = false;
    TColors m_colors;
};
