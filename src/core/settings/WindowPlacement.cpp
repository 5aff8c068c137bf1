/*
 * Fits a saved or designed window rectangle onto the available screen areas. Empty screens are
 * dropped, and the screen the framed window overlaps most is chosen. The size is capped by that
 * screen and floored by the minimum, and each axis is then placed by placeOnAxis.
 */
#include "core/settings/WindowPlacement.h"

#include <algorithm>

namespace {

// One axis: the window's extent (frame included) placed within [start, start + length).
// centre: centre it; otherwise move it only as far as needed.
int placeOnAxis(int pos, int extent, int start, int length, bool centre)
{
    // An extent that fills or exceeds the screen is pinned to start, so the frame's top-left
    // corner stays visible; for example, extent 1100 on length 1080 gives start.
    if (extent >= length)
        return start;
    if (centre)
        return start + (length - extent) / 2;
    // Clamping moves the window only as far as needed: pos 1900, extent 400, start 0 and length
    // 1920 give 1520.
    return std::clamp(pos, start, start + length - extent);
}

qint64 overlapArea(const QRect &a, const QRect &b)
{
    const QRect i = a.intersected(b);
    return i.isEmpty() ? 0 : qint64(i.width()) * i.height();
}

} // namespace

QRect FitWindowToScreens(const QRect &saved, const QSize &designed, const QSize &minimum,
                         const QList<QRect> &screens, const QMargins &frame)
{
    const bool firstStart = saved.isNull();
    const QRect wanted = firstStart ? QRect(QPoint(0, 0), designed) : saved;
    QList<QRect> usable;
    for (const QRect &s : screens)
        if (!s.isEmpty())
            usable << s;
    if (usable.isEmpty())
        return wanted;

    const int frameW = frame.left() + frame.right();
    const int frameH = frame.top() + frame.bottom();
    // The screen the window lands on: the one it overlaps most.
    QRect screen = usable.first();
    bool centre = firstStart;
    if (!firstStart) {
        const QRect outer(wanted.topLeft(), wanted.size() + QSize(frameW, frameH));
        qint64 best = 0;
        for (const QRect &s : std::as_const(usable)) {
            const qint64 area = overlapArea(outer, s);
            if (area > best) {
                best = area;
                screen = s;
            }
        }
        // If no screen overlaps the window, best stays 0, so the first usable screen is kept and
        // the window is centred on it.
        centre = best == 0;
    }

    // The minimum wins over the screen: a 600-wide screen with a frame of 16 caps a width of 1044
    // at 584, and a minimum of 650 raises it back to 650, so placeOnAxis pins it to the screen's
    // start.
    const int width = std::max(std::min(wanted.width(), screen.width() - frameW), minimum.width());
    const int height = std::max(std::min(wanted.height(), screen.height() - frameH), minimum.height());
    const int x = placeOnAxis(wanted.x(), width + frameW, screen.x(), screen.width(), centre);
    const int y = placeOnAxis(wanted.y(), height + frameH, screen.y(), screen.height(), centre);
    return QRect(x, y, width, height);
}
