/*
 * Reads FFmpeg's console output for a conversion: ParseProgress goes back through the lines for
 * the progress fields and computes a percentage from the known duration. ProgressTimeLabel and
 * SpeedFactor turn those fields into display values. FilterEncoderOutput drops noise and blank
 * lines for display, while EncoderOutputForLog drops only the version banner, so the log keeps
 * every message about a failure. The banner is the first fourteen entries of dropPrefixes, so that
 * table's order matters.
 */
#include "core/conversion/ProgressParser.h"

#include "core/base/Procs.h"

#include <QRegularExpression>

#include <cmath>

namespace {

const QLatin1String multipleFrames("Multiple frames in a packet from stream");

// Round half to even, as the display has always rounded.
qint64 roundEven(double v)
{
    // nearbyint in the default rounding mode sends ties to even: 2.5 gives 2 and 3.5 gives 4.
    return qint64(std::nearbyint(v));
}

QString twoDigits(qint64 n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

} // namespace

TProgressValues ParseProgress(const QStringList &lines, qint64 durationSecs)
{
    TProgressValues v;
    for (qsizetype i = lines.size() - 1; i >= 0; --i) {
        const QString &line = lines.at(i);
        // A line starting with this text, met anywhere on the way back, discards all values found
        // so far and returns only Stopped.
        if (line.startsWith(multipleFrames, Qt::CaseInsensitive)) {
            v = TProgressValues();
            v.Stopped = true;
            return v;
        }
        const qsizetype timeAt = line.indexOf(QLatin1String("time="));
        // Only lines holding both "time=" and "size=" count as progress lines.
        if (timeAt < 0 || !line.contains(QLatin1String("size=")))
            continue;

        const qsizetype speedAt = line.indexOf(QLatin1String("speed="));
        if (speedAt >= 0) {
            // Everything after "speed=" to the end of the line, trimmed: "speed=1.5x" gives
            // "1.5x".
            v.SpeedText = line.mid(speedAt + 6).trimmed();
            v.HasSpeed = true;
        }
        const qsizetype bitrateAt = line.indexOf(QLatin1String("bitrate="));
        if (bitrateAt >= 0) {
            QString b = line.mid(bitrateAt + 8).trimmed();
            const qsizetype k = b.indexOf(QLatin1String("kbits/s"));
            // Whatever follows the unit is cut: "128.0kbits/s speed=2x" gives "128.0 kbits/s".
            if (k >= 0)
                b = b.left(k) + QStringLiteral(" kbits/s");
            v.BitrateText = b;
            v.HasBitrate = true;
        }
        // The size is searched only before "time=".
        const QString beforeTime = line.left(timeAt);
        const qsizetype sizeAt = beforeTime.indexOf(QLatin1String("size="));
        if (sizeAt >= 0) {
            v.SizeText = beforeTime.mid(sizeAt + 5).trimmed();
            QString n = v.SizeText;
            const qsizetype kb = n.indexOf(QLatin1String("kB"));
            if (kb >= 0)
                n.remove(kb, 2);
            bool ok = false;
            const qint64 kib = n.toLongLong(&ok);
            // "2048kB" gives 2048, shown as 2097152 bytes; the bound 2^52 keeps the product within
            // qint64, and an unparsable size keeps its raw text.
            if (ok && kib >= 0 && kib < (qint64(1) << 52))
                v.SizeText = FileSizeToStr(kib * 1024, QStringLiteral(" bytes"));
            v.HasSize = true;
        }
        const QString rest = line.mid(timeAt + 5).trimmed();
        // The time counts only when a blank follows it; a time ending the line leaves HasTime
        // unset.
        const qsizetype blank = rest.indexOf(QLatin1Char(' '));
        if (blank >= 0) {
            v.TimeText = rest.left(blank);
            const double secs = FFTimeToSeconds(v.TimeText);
            // Infinite, NaN or absurdly large times give position 0.
            v.Position = std::isfinite(secs) && std::fabs(secs) < 1e15 ? roundEven(secs) : 0;
            v.HasTime = true;
        }
    }

    v.Percentage = 0;
    if (durationSecs > 0 && v.Position > 0) {
        // Position 45 of 180 seconds gives 25; the result is clamped to 0..100, and an unknown
        // duration leaves 0.
        const double p = std::nearbyint(double(v.Position) * 100.0 / double(durationSecs));
        v.Percentage = int(std::clamp(p, 0.0, 100.0));
    }
    return v;
}

QString ProgressTimeLabel(const QString &timeText, qint64 durationSecs)
{
    const qint64 d = qMax<qint64>(0, durationSecs);
    // A duration of 3725 seconds gives "01:02:05"; a negative one shows "00:00:00".
    return timeText + QStringLiteral(" / ") + twoDigits(d / 3600) + QLatin1Char(':') + twoDigits(d / 60 % 60)
           + QLatin1Char(':') + twoDigits(d % 60);
}

double SpeedFactor(const QString &speedText)
{
    // A leading number with an optional fraction and exponent: "1.25x" gives 1.25, "N/A" or "0x"
    // gives 0.
    static const QRegularExpression number(QStringLiteral("^\\s*([0-9]+(?:\\.[0-9]*)?(?:e[+-]?[0-9]+)?)"));
    const QRegularExpressionMatch m = number.match(speedText);
    if (!m.hasMatch())
        return 0;
    const double f = m.captured(1).toDouble();
    return std::isfinite(f) && f > 0 ? f : 0;
}

namespace {

// The first fourteen prefixes, up to the libswresample line, are the banner EncoderOutputForLog
// removes; a prefix matches regardless of case.
const char *const dropPrefixes[] = {
    "FFmpeg version",
    "  configuration:",
    "  built with gcc",
    "  libavutil ",
    "  libavcodec ",
    "  libavresample ",
    "  libavformat ",
    "  libavdevice ",
    "  libswscale",
    "  libpostproc",
    "  built on ",
    "  libavcore ",
    "  libavfilter ",
    "  libswresample ",
    "Unable to parse option value",
    "Multiple frames in a packet from stream",
    "[mpeg4 @ 01478BD0]",
    "-async is forwarded",
    "Press [q] to stop",
    "Past duration",
};

// One text, or both texts of a pair (second non-null).
struct Contains {
    const char *a;
    const char *b;
};
// A pair drops a line only when both texts occur in it; these matches are case-sensitive, unlike
// the prefixes.
const Contains dropContains[] = {
    {"Note: libopencore_amrnb supports dtx", nullptr},
    {"h263 @", "warning, clipping"},
    {"The requested thread algorithm is not supported with this thread library.", nullptr},
    {"Buffering several frames is not supported. Please consume all available", nullptr},
    {"Warning, extension is not", nullptr},
    {"vcd", "buffer underflow"},
    {"mpeg4", "Error at MB:"},
    {"mpeg4", "concealing"},
    {"ff asf skip", nullptr},
    {"ff asf bad header", nullptr},
    {"freeing incomplete packet size", nullptr},
    {"Last message repeated", nullptr},
    {"Invalid and inefficient vfw-avi packed B frames detected", nullptr},
    {"mpeg @", "Invalid timestamps"},
    {"Invalid data found when processing input", nullptr},
    {"Header missing", nullptr},
    {"start time is not set in estimate_timings_from_pts", nullptr},
    {"Consider increasing the value for the", nullptr},
    {"mpegts", "hdmv_pgs_subtitle"},
    {"Application provided invalid, non monotonically increasing", nullptr},
    {"Non-monotonous DTS in output stream", nullptr},
    {"Queue input is backward in time", nullptr},
    {"Not yet implemented in FFmpeg, patches welcome", nullptr},
    {"Update your FFmpeg version to the newest one from Git", nullptr},
    {"amrnb", "Corrupt bitstream"},
    {"Using AVStream.codec to pass codec parameters to muxers is deprecated", nullptr},
    {"overread", "enddists:"},
};

bool dropLine(const QString &line)
{
    if (line.trimmed().isEmpty())
        return true;
    for (const char *p : dropPrefixes)
        if (line.startsWith(QLatin1String(p), Qt::CaseInsensitive))
            return true;
    for (const Contains &c : dropContains) {
        if (line.contains(QLatin1String(c.a)) && (!c.b || line.contains(QLatin1String(c.b))))
            return true;
    }
    return false;
}

} // namespace

void FilterEncoderOutput(QStringList &lines)
{
    // Removed from the end backwards, so the indexes of the lines still to visit stay valid.
    for (qsizetype i = lines.size() - 1; i >= 0; --i)
        if (dropLine(lines.at(i)))
            lines.removeAt(i);
}

QStringList EncoderOutputForLog(const QStringList &lines, int maxLines)
{
    // Only the banner goes: every message FFmpeg gave about the failure stays.
    constexpr int bannerPrefixes = 14;
    QStringList kept;
    for (const QString &line : lines) {
        // Blank lines and the "Press [q] to stop" hint are dropped even though they are not banner
        // lines.
        if (line.trimmed().isEmpty() || line.startsWith(QLatin1String("Press [q] to stop"), Qt::CaseInsensitive))
            continue;
        bool banner = false;
        for (int i = 0; i < bannerPrefixes && !banner; ++i)
            banner = line.startsWith(QLatin1String(dropPrefixes[i]), Qt::CaseInsensitive);
        if (!banner)
            kept << line;
    }
    if (maxLines > 0 && kept.size() > maxLines)
        kept = kept.mid(kept.size() - maxLines);
    return kept;
}
