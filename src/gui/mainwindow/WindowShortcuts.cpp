/*
 * Lets the window's own enabled command keys win over whatever widget inside it has the focus. The
 * object filters the whole application and watches every ShortcutOverride sent to a widget in the
 * window. It asks belongsToWindow whether the key matches an enabled action's shortcut. If it
 * does, the event is ignored and consumed, so the focused widget cannot claim the key and the
 * action's shortcut fires.
 */
#include "gui/mainwindow/WindowShortcuts.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

TWindowShortcuts::TWindowShortcuts(QWidget *window) : QObject(window), m_window(window)
{
    // An application-wide filter sees the ShortcutOverride before the focused child widget's own
    // handlers run.
    qApp->installEventFilter(this);
}

TWindowShortcuts::~TWindowShortcuts()
{
    // qApp is null when this object outlives the QApplication, so the removal is skipped then.
    if (qApp)
        qApp->removeEventFilter(this);
}

bool TWindowShortcuts::belongsToWindow(const QKeyEvent *event) const
{
    if (!m_window)
        return false;
    // Plain typing and Esc (which closes a field's pop-up first) are the field's.
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    const int key = event->key();
    const bool functionKey = key >= Qt::Key_F1 && key <= Qt::Key_F35;
    if (!functionKey && (mods & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) == 0)
        return false;
    for (QKeySequence::StandardKey editing : {QKeySequence::Copy, QKeySequence::Cut, QKeySequence::Paste,
                                              QKeySequence::Undo, QKeySequence::Redo, QKeySequence::SelectAll,
                                              QKeySequence::Delete})
        if (event->matches(editing))
            return false;
    // The sequence is built from the modifiers without the keypad flag, so Ctrl with a number-pad
    // key matches the plain Ctrl shortcut.
    const QKeySequence pressed(QKeyCombination(mods, Qt::Key(key)));
    for (const QAction *a : m_window->actions()) {
        if (!a->isEnabled())
            continue;
        for (const QKeySequence &s : a->shortcuts())
            if (s.matches(pressed) == QKeySequence::ExactMatch)
                return true;
    }
    return false;
}

bool TWindowShortcuts::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::ShortcutOverride || !m_window || !watched->isWidgetType())
        return false;
    const auto *w = static_cast<QWidget *>(watched);
    // The window itself is skipped, because only widgets inside it compete with its actions.
    if (w == m_window || w->window() != m_window)
        return false;
    if (!belongsToWindow(static_cast<QKeyEvent *>(event)))
        return false;
    // Not accepted and not delivered: the widget cannot claim the key, so the command's
    // shortcut fires.
    event->ignore();
    return true;
}
