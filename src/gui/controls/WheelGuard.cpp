/*
 * Each guarded value control gets this object as its event filter. A wheel turn over an unfocused
 * control is swallowed. When an enclosing scroll area can still move in the turn's direction, a
 * copy of the event, with its position remapped, is sent to that area's viewport. A focused
 * control receives the wheel untouched.
 */
#include "gui/controls/WheelGuard.h"

#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QScrollBar>
#include <QWheelEvent>

namespace {

// The nearest enclosing scroll area that can still move in the wheel's direction.
QAbstractScrollArea *scrollTarget(QWidget *w, const QWheelEvent *e)
{
    const QPoint delta = e->angleDelta();
    // The axis is the one with the larger delta; a tie counts as vertical.
    const bool vertical = qAbs(delta.y()) >= qAbs(delta.x());
    const int step = vertical ? delta.y() : delta.x();
    for (QWidget *p = w->parentWidget(); p; p = p->parentWidget()) {
        auto *area = qobject_cast<QAbstractScrollArea *>(p);
        if (!area)
            continue;
        const QScrollBar *bar = vertical ? area->verticalScrollBar() : area->horizontalScrollBar();
        if (!bar || bar->minimum() == bar->maximum())
            continue;
        // A positive step moves toward the bar's minimum. An area already at that end is passed
        // over in favour of one further out that can still move.
        if ((step > 0 && bar->value() > bar->minimum()) || (step < 0 && bar->value() < bar->maximum()))
            return area;
    }
    return nullptr;
}

} // namespace

bool IsWheelValueControl(const QWidget *w)
{
    return qobject_cast<const QComboBox *>(w) || qobject_cast<const QAbstractSpinBox *>(w)
           || qobject_cast<const QAbstractSlider *>(w);
}

TWheelGuard::TWheelGuard(QObject *parent) : QObject(parent) {}

void TWheelGuard::guard(QWidget *root)
{
    if (!root)
        return;
    QList<QWidget *> all = root->findChildren<QWidget *>();
    // The root is added by hand, because findChildren returns only descendants.
    all.prepend(root);
    for (QWidget *w : std::as_const(all)) {
        // Scroll bars belong to scroll areas: they keep the wheel.
        if (!IsWheelValueControl(w) || qobject_cast<QScrollBar *>(w))
            continue;
        // StrongFocus leaves out wheel focus, so a turn alone never focuses the control, and the
        // filter's focus test keeps answering false.
        w->setFocusPolicy(Qt::StrongFocus);
        // guard can run again over the same tree; removing first keeps a single filter on each
        // control.
        w->removeEventFilter(this);
        w->installEventFilter(this);
    }
}

bool TWheelGuard::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::Wheel)
        return false;
    auto *w = qobject_cast<QWidget *>(watched);
    // A focused control keeps the wheel as usual.
    if (!w || w->hasFocus())
        return false;
    auto *wheel = static_cast<QWheelEvent *>(event);
    // The control does not see the turn; the panel around it scrolls.
    if (QAbstractScrollArea *area = scrollTarget(w, wheel)) {
        QWidget *viewport = area->viewport();
        // The forwarded event carries the position in the viewport's coordinates, with deltas,
        // buttons, phase and source unchanged.
        const QPointF pos = viewport->mapFromGlobal(wheel->globalPosition());
        QWheelEvent forwarded(pos, wheel->globalPosition(), wheel->pixelDelta(), wheel->angleDelta(), wheel->buttons(),
                              wheel->modifiers(), wheel->phase(), wheel->inverted(), wheel->source());
        QApplication::sendEvent(viewport, &forwarded);
    }
    // The event is swallowed even when no area can move, so an unfocused control never changes its
    // value.
    return true;
}
