#pragma once

// Commands are created the same way by every feature that owns some.

#include <QString>

class QAction;
class QWidget;

// A command named for its handler, with its shortcut. It is added to owner, so the
// shortcut works whether or not a menu shows the command. Disabled until its work
// enables it.
QAction *MakeAction(QWidget *owner, const char *name, const QString &shortcut = QString(), bool enabled = false);

// The caption, a tooltip without "..." and the toolbar text (buttonText, or the caption
// without "...").
void SetActionTexts(QAction *a, const QString &text, const QString &buttonText = QString());
