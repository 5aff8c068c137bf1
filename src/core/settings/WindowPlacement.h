#pragma once

// Where a top-level window opens, worked out from rectangles only, so every screen
// layout can be checked without a screen. All values are device-independent pixels,
// the units the toolkit reports screens in at any scale factor.

#include <QList>
#include <QMargins>
#include <QRect>
#include <QSize>

// A window rectangle as the settings file keeps it: the frame's top-left corner and the
// size of the window without its frame.
//
// saved: the stored geometry, or a null rectangle at first start.
// designed, minimum: the window's designed and minimum sizes (without frame).
// screens: the available area of each screen (without panels and docks), the primary
// screen first. frame: the window manager's decoration around the window.
//
// First start: the designed size, shrunk to fit the primary screen, centred on it.
// Saved: the screen the window overlaps most takes it (the primary screen when it
// overlaps none, for example because that screen is gone, and then it is centred);
// the window is shrunk to fit that screen and moved just far enough to lie on it.
// The minimum size always holds; a window that cannot fit keeps its top-left corner
// (and so its title bar) on the screen. Without screens the input is returned as is.
QRect FitWindowToScreens(const QRect &saved, const QSize &designed, const QSize &minimum,
                         const QList<QRect> &screens, const QMargins &frame = QMargins());
