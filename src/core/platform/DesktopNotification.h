#pragma once

// A message in the desktop's notification area (org.freedesktop.Notifications on the
// session bus). Sent without waiting; with no bus or no notification service nothing
// is shown and nothing is reported.

#include <QString>

struct TDesktopNotification {
    QString AppName = QStringLiteral("Wavelore");
    QString AppIcon;  // an icon name of the theme (the desktop entry's Icon)
    QString Summary;
    QString Body;
    QString DesktopEntry; // the "desktop-entry" hint: lets the desktop group and raise us
    int TimeoutMs = -1;   // -1: the service decides
};

// False when there is no session bus to send it on.
bool SendDesktopNotification(const TDesktopNotification &n);
