#pragma once

// The main window's command keys work wherever the focus is in the window. A text field
// or a combo box would otherwise claim some of them for itself (Ctrl+E moves to the end
// of a line on this desktop, for one). The keys every text field is expected to keep
// (copy, cut, paste, undo, redo, select all, delete) stay the field's.

#include <QObject>
#include <QPointer>

class QKeyEvent;
class QWidget;

class TWindowShortcuts : public QObject
{
public:
    // Watches the whole application for key presses inside window.
    explicit TWindowShortcuts(QWidget *window);
    ~TWindowShortcuts() override;

    // True when the key pressed is one of the window's enabled command keys that a
    // focused widget must not take.
    bool belongsToWindow(const QKeyEvent *event) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QWidget> m_window;
};
