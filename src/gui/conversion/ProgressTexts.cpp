/*
 * Formats the progress window's speed and time-left texts, maps a percentage to a bar colour
 * level, and looks through output lines for markers used by the hidden-output view.
 */
#include "gui/conversion/ProgressTexts.h"

#include "core/conversion/ConversionJob.h"
#include "core/i18n/AppStrings.h"

#include <cmath>

static const QString Dot = QStringLiteral(" \u00B7 ");

QString SpeedMultipleText(double speed)
{
    // The negated test also rejects NaN. Below 100, one decimal is kept: 2.34 gives "2.3×", while
    // 150.4 gives "150×".
    if (!(speed > 0))
        return QString();
    return QString::number(speed, 'f', speed >= 100 ? 0 : 1) + QChar(0x00D7);
}

QString DurationLeftText(double seconds)
{
    // Negative, NaN and infinite values give an empty text. Seconds round up: 61.2 becomes 62,
    // shown as "1:02", and 3725 gives "1:02:05".
    if (!(seconds >= 0) || !std::isfinite(seconds))
        return QString();
    const qint64 s = qint64(std::ceil(seconds));
    const qint64 h = s / 3600, m = (s / 60) % 60, sec = s % 60;
    const QString ss = QStringLiteral("%1").arg(sec, 2, 10, QLatin1Char('0'));
    if (h > 0)
        return QStringLiteral("%1:%2:").arg(h).arg(m, 2, 10, QLatin1Char('0')) + ss;
    return QString::number(m) + QLatin1Char(':') + ss;
}

QString FileEtaText(const TJobProgress &progress, const TAppStrings &strings)
{
    QStringList parts;
    if (const QString speed = SpeedMultipleText(progress.Speed); !speed.isEmpty())
        parts << speed;
    if (const QString left = DurationLeftText(progress.FileSecondsLeft); !left.isEmpty())
        parts << FormatMsg(strings.Own.stTimeLeft, left);
    // Either part may be missing; with both missing the text is empty.
    return parts.join(Dot);
}

QString BatchEtaText(int fileNo, int filesTotal, double secondsLeft, const TAppStrings &strings)
{
    QString text = FormatMsg(strings.Own.stBatchOfTotal, QString::number(fileNo), QString::number(filesTotal));
    if (const QString left = DurationLeftText(secondsLeft); !left.isEmpty())
        text += Dot + FormatMsg(strings.Own.stTimeLeft, left);
    return text;
}

int ProgressLevel(int percent)
{
    // 0 below 70, 1 from 70 and 2 from 90, so 85 gives 1.
    return percent >= 90 ? 2 : percent >= 70 ? 1 : 0;
}

bool HiddenOutputComplete(const QStringList &lines, int percent)
{
    if (percent == 100)
        return true;
    // Below 100 %, both marker texts must occur somewhere in the lines, on the same line or on
    // different ones.
    bool headers = false, overhead = false;
    for (const QString &l : lines) {
        headers = headers || l.contains(QLatin1String("global headers:"));
        overhead = overhead || l.contains(QLatin1String("muxing overhead:"));
    }
    return headers && overhead;
}

bool HasMultipleFramesLine(const QStringList &lines)
{
    for (const QString &l : lines)
        if (l.startsWith(QLatin1String("Multiple frames in a packet from stream"), Qt::CaseInsensitive))
            return true;
    return false;
}
