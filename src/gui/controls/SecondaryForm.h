#pragma once

// What every secondary window shares: the string table it takes its texts from, a
// designed size, a place above the main window (centred on it when shown), and the
// stay-on-top switch that follows the main window's.

#include "core/settings/VisualStyleRules.h"

#include <QDialog>
#include <QList>
#include <QSize>

class QHBoxLayout;
class QPushButton;
class QScrollArea;
class TAppStrings;

class TSecondaryForm : public QDialog
{
    Q_OBJECT
public:
    TSecondaryForm(QWidget *owner, const TAppStrings &strings, const QSize &designedClientSize,
                   const QSize &minimumSize);

    // Applies the texts of the string table.
    virtual void SetLang() = 0;
    // Applies the colours of a visual style to the window's own controls; set is the
    // style's colour set (for the Windows style: the desktop's colours). The style
    // sheet and palette of the style itself reach every window by themselves.
    virtual void SetStyleColors(const QString &styleName, const TColorSet &set);
    QString styleName() const { return m_styleName; }

    // Keeps the window above everything while the main window stays on top; the
    // window is shown again if changing the flag hid it.
    void setStaysOnTop(bool on);
    bool staysOnTop() const;
    // Shown above the other windows and active, as a command that opens it asks.
    void showInFront();

    // Centred on the owner at every showing (false for windows that keep their place).
    void setCentreOnShow(bool centre) { m_centreOnShow = centre; }

    // Makes the window no larger than the available area (its limits lowered where they
    // ask for more) and moves it inside. Runs at every showing with the screen's area.
    void fitToScreen(const QRect &available);

protected:
    const TAppStrings &strings() const { return m_strings; }
    // A button that closes the window.
    QPushButton *makeCloseButton(const QSize &fixedSize = QSize());
    // The bottom row: the buttons aligned to the right in the order given, each at least
    // of minimumSize when one is given and wider where its text needs it.
    static QHBoxLayout *buttonRow(const QList<QPushButton *> &buttons, const QSize &minimumSize = QSize());
    // The window's content above its buttons, in a frameless scroll area: on a small
    // screen the content scrolls and the buttons stay in view.
    static QScrollArea *scrollable(QWidget *content);
    // The window's size that shows the scroll area's content whole.
    QSize sizeForContent(const QScrollArea *area) const;
    void showEvent(QShowEvent *event) override;

private:
    const TAppStrings &m_strings;
    bool m_centreOnShow = true;
    QString m_styleName;
};
