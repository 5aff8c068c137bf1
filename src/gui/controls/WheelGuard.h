#pragma once

// Keeps the mouse wheel for scrolling a panel of settings: a wheel turn over a combo
// box, spin box or slider that does not have the keyboard focus scrolls the panel
// instead of changing the value under the pointer. A focused control takes the wheel
// as usual, and a wheel turn no longer gives a control the focus.

#include <QObject>

class QWidget;

class TWheelGuard : public QObject
{
    Q_OBJECT
public:
    explicit TWheelGuard(QObject *parent = nullptr);

    // Guards every combo box, spin box and slider below root (root included).
    void guard(QWidget *root);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

// True for the controls whose value a wheel turn changes.
bool IsWheelValueControl(const QWidget *w);
