/*
 * Formats numbers, byte sizes, durations and timestamps as text, and parses number and time text
 * back. The two parsers reject anything outside a plain decimal form and leave the output
 * untouched on failure. Each function stands alone; two() is the only helper they share, and it
 * zero-pads a value to at least two digits.
 */
#include "core/base/Procs.h"

#include <QDir>
#include <QRegularExpression>

#include <cmath>
#include <limits>

// The sign is removed first so it does not count as a digit, and a space goes before each digit
// whose count of remaining digits is a multiple of three: "1234567" (len 7) gets spaces at i=1 and
// i=4, giving "1 234 567"; -1234 gives "-1 234".
QString IntToStrGrouped(qint64 n)
{
    QString digits = QString::number(n);
    const bool negative = digits.startsWith(QLatin1Char('-'));
    if (negative)
        digits.remove(0, 1);
    QString out;
    const int len = int(digits.size());
    for (int i = 0; i < len; ++i) {
        if (i > 0 && (len - i) % 3 == 0)
            out += QLatin1Char(' ');
        out += digits.at(i);
    }
    return negative ? QLatin1Char('-') + out : out;
}

QString FileSizeToStr(qint64 x, const QString &suffix)
{
    // Negating the lowest qint64 would overflow, so the highest value stands in for it. Example:
    // -2048 becomes "-" + "2.00 KB".
    if (x < 0)
        return QLatin1Char('-') + FileSizeToStr(x == std::numeric_limits<qint64>::min() ? std::numeric_limits<qint64>::max() : -x, suffix);
    // Values below 1024 are right-aligned to width 2 (5 gives " 5 bytes"); the larger units divide
    // by 1024, 1024² and 1024³, so 1536 gives "1.50 KB". There is no unit above GB, so terabytes
    // show as thousands of GB.
    if (x < 1024)
        return QStringLiteral("%1").arg(x, 2, 10, QLatin1Char(' ')) + suffix;
    if (x < 1048576)
        return QString::number(double(x) / 1024.0, 'f', 2) + QStringLiteral(" KB");
    if (x < 1073741824)
        return QString::number(double(x) / 1048576.0, 'f', 2) + QStringLiteral(" MB");
    return QString::number(double(x) / 1073741824.0, 'f', 2) + QStringLiteral(" GB");
}

static QString two(qint64 v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); }

QString MsToTimeStr(qint64 ms, bool withMs)
{
    // Zero and negative durations give all-zero text rather than negative fields.
    if (ms <= 0)
        return withMs ? QStringLiteral("00:00:00.000") : QStringLiteral("00:00:00");
    if (withMs) {
        // Hours do not wrap at 24: 90061001 ms gives s=90061 and "25:01:01.001". The milliseconds
        // are cut off here, not rounded.
        const qint64 s = ms / 1000;
        return two(s / 3600) + QLatin1Char(':') + two((s / 60) % 60) + QLatin1Char(':') + two(s % 60)
               + QLatin1Char('.') + QStringLiteral("%1").arg(ms % 1000, 3, 10, QLatin1Char('0'));
    }
    // Rounds to the nearest second, so 1500 ms gives "00:00:02" but 1499 ms gives "00:00:01".
    const qint64 s = (ms + 500) / 1000;
    return two(s / 3600) + QLatin1Char(':') + two((s / 60) % 60) + QLatin1Char(':') + two(s % 60);
}

// Accepts "," as the decimal sign and ignores blanks. A part that fails to parse counts as 0
// rather than failing the whole text: "01:02:03,5" gives 3600 + 120 + 3.5 = 3723.5.
double FFTimeToSeconds(const QString &t)
{
    QString s = t;
    s.replace(QLatin1Char(','), QLatin1Char('.'));
    s.remove(QLatin1Char(' '));
    const qsizetype c1 = s.indexOf(QLatin1Char(':'));
    if (c1 < 0)
        return 0;
    bool ok = false;
    qint64 hours = s.left(c1).toLongLong(&ok);
    if (!ok)
        hours = 0;
    const qsizetype c2 = s.indexOf(QLatin1Char(':'), c1 + 1);
    // With only one ":", just the part before it is used, as hours: "5:30" gives 18000.
    if (c2 < 0)
        return double(hours) * 3600.0;
    qint64 minutes = s.mid(c1 + 1, c2 - c1 - 1).toLongLong(&ok);
    if (!ok)
        minutes = 0;
    double seconds = s.mid(c2 + 1).toDouble(&ok);
    if (!ok || !std::isfinite(seconds))
        seconds = 0;
    return double(hours) * 3600.0 + double(minutes) * 60.0 + seconds;
}

// Writes the year unpadded, then month, day, hour, minute and second as two digits each, and
// optionally milliseconds as three, joined by the caller's separators. The fields come from
// moment's own date() and time(), so no time-zone conversion happens here.
QString MakeTimestamp(const QString &dateSep, const QString &timeSep, const QString &dateTimeSep,
                      bool withMs, const QString &msSep, const QDateTime &moment)
{
    const QDate d = moment.date();
    const QTime t = moment.time();
    QString out = QString::number(d.year()) + dateSep + two(d.month()) + dateSep + two(d.day())
                  + dateTimeSep + two(t.hour()) + timeSep + two(t.minute()) + timeSep + two(t.second());
    if (withMs)
        out += msSep + QStringLiteral("%1").arg(t.msec(), 3, 10, QLatin1Char('0'));
    return out;
}

bool StrToInt64Strict(const QString &s, qint64 &value)
{
    const QString t = s.trimmed();
    // An empty or sign-only text fails at the next check, since i already equals the size.
    qsizetype i = (!t.isEmpty() && (t.at(0) == QLatin1Char('-') || t.at(0) == QLatin1Char('+'))) ? 1 : 0;
    if (i == t.size())
        return false;
    // The digit check runs before toLongLong, so inner blanks, hex and other forms are refused.
    // Text that is too long makes toLongLong report failure, and value keeps its old content.
    for (; i < t.size(); ++i)
        if (t.at(i) < QLatin1Char('0') || t.at(i) > QLatin1Char('9'))
            return false;
    bool ok = false;
    const qint64 v = t.toLongLong(&ok, 10);
    if (ok)
        value = v;
    return ok;
}

bool StrToIntStrict(const QString &s, int &value)
{
    qint64 v = 0;
    // Text that fits qint64 but not int, such as "3000000000", fails here.
    if (!StrToInt64Strict(s, v) || v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
        return false;
    value = int(v);
    return true;
}

// "dir/." becomes "dir/" and then "dir"; "." and "/" both become empty; "dir//" loses only one
// "/".
QString StripTrailingDelimiter(const QString &path)
{
    QString s = path;
    // Only a "." that names the folder itself goes: on Linux "Vol." is another folder than "Vol".
    if (s == QLatin1String(".") || s.endsWith(QLatin1String("/.")) || s.endsWith(QDir::separator() + QLatin1Char('.')))
        s.chop(1);
    if (s.endsWith(QLatin1Char('/')) || s.endsWith(QDir::separator()))
        s.chop(1);
    return s;
}

bool StrToFloatStrict(const QString &s, double &value, bool allowExponent)
{
    QString t = s.trimmed();
    const qsizetype comma = t.indexOf(QLatin1Char(','));
    // The comma becomes the decimal sign only when there is no dot, so "1,5" gives 1.5, while
    // "1,000.5" keeps its comma and fails the pattern below.
    if (comma >= 0 && !t.contains(QLatin1Char('.')))
        t[comma] = QLatin1Char('.');
    // Both patterns allow "5." and ".5" but not a lone "."; they are built once, on the first
    // call.
    static const QRegularExpression plain(QStringLiteral("^[+-]?([0-9]+(\\.[0-9]*)?|\\.[0-9]+)$"));
    static const QRegularExpression withExponent(
        QStringLiteral("^[+-]?([0-9]+(\\.[0-9]*)?|\\.[0-9]+)([eE][+-]?[0-9]+)?$"));
    if (!(allowExponent ? withExponent : plain).match(t).hasMatch())
        return false;
    bool ok = false;
    const double v = t.toDouble(&ok);
    // An exponent that overflows, such as "1e999", passes the pattern and is refused here.
    if (!ok || !std::isfinite(v))
        return false;
    value = v;
    return true;
}
