/*
 * Prepares FFplay previews: the arguments, built twice in step as display text and as an argument
 * vector, the time format FFplay reads, the failure message found in its output, the start offset
 * for a percentage, and a preview script path. The script path is placed only in a folder that
 * passes isPrivateFolder, first the runtime folder, then a per-user folder in the temporary folder
 * created with owner-only permissions. Every function here is free-standing and keeps no state.
 */
#include "core/conversion/Playback.h"

#include "core/platform/Platform.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cmath>
#include <limits>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace {

// Joined with the platform's script extension to make the script's file name.
const QString BaseName = QStringLiteral("wavelore_converter_preview");

// A folder that exists, is a real folder (no link) and belongs to this user alone.
bool isPrivateFolder(const QString &dir)
{
    // exists() follows links, and isSymLink rejects a link to a folder, so only a real folder
    // passes.
    const QFileInfo fi(dir);
    if (!fi.exists() || fi.isSymLink() || !fi.isDir())
        return false;
#ifdef Q_OS_UNIX
    // On Unix the owner must be the current user; elsewhere only the permission bits below are
    // checked.
    if (fi.ownerId() != ::getuid())
        return false;
#endif
    const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther
                                      | QFile::WriteOther | QFile::ExeOther;
    // Any group or other bit set rejects the folder.
    return (fi.permissions() & others) == 0;
}

} // namespace

QString FFplayTimeText(qint64 ms)
{
    if (ms < 0)
        ms = 0;
    // 3723456 ms gives "3723.456" and 500 gives "0000.500"; negative values print as "0000.000".
    return QStringLiteral("%1.%2").arg(ms / 1000, 4, 10, QLatin1Char('0')).arg(ms % 1000, 3, 10, QLatin1Char('0'));
}

TFFplayCommand GetFFplayParamsStr(const TEncodingParams &ep, int volumePercent)
{
    TFFplayCommand c;
    QString seek, length, volume;
    QStringList seekArgs, lengthArgs, volumeArgs;
    // Zero or negative offsets and durations add no option at all.
    if (ep.StartOffsetMs > 0) {
        seek = QStringLiteral("-ss ") + FFplayTimeText(ep.StartOffsetMs) + QLatin1Char(' ');
        seekArgs << QStringLiteral("-ss") << FFplayTimeText(ep.StartOffsetMs);
    }
    if (ep.DurationMs > 0) {
        length = QStringLiteral(" -t ") + FFplayTimeText(ep.DurationMs);
        lengthArgs << QStringLiteral("-t") << FFplayTimeText(ep.DurationMs);
    }
    if (volumePercent != 100) {
        // Two decimals: 75 gives "0.75" and 150 gives "1.50".
        const QString factor = QString::number(volumePercent / 100.0, 'f', 2);
        volume = QStringLiteral(" -af volume=") + factor + QLatin1Char(' ');
        volumeArgs << QStringLiteral("-af") << QStringLiteral("volume=") + factor;
    }
    const QString title = QStringLiteral("Wavelore - ") + QFileInfo(ep.fIn).fileName() + QStringLiteral(" - Press Q to exit!");
    // The quotes here serve display only; Args below carries the name and title unquoted as single
    // elements, so spaces in them need no escaping.
    c.Text = QStringLiteral(" -i \"") + ep.fIn + QStringLiteral("\" ") + seek + length + volume
             + QStringLiteral(" -sn -window_title \"") + title + QLatin1Char('"');
    // An absolute name: FFplay reads a name starting with "-" or "x:" otherwise.
    const QString input = ep.fIn.isEmpty() ? ep.fIn : QFileInfo(ep.fIn).absoluteFilePath();
    c.Args << QStringLiteral("-i") << input << seekArgs << lengthArgs << volumeArgs << QStringLiteral("-sn")
           << QStringLiteral("-window_title") << title;
    return c;
}

QString PlaybackFailureText(const QStringList &lines)
{
    QString last;
    // Any line starting with "Input #" means the file was opened; otherwise the last non-empty
    // trimmed line is the complaint, and no lines give an empty text.
    for (const QString &l : lines) {
        const QString t = l.trimmed();
        if (t.startsWith(QLatin1String("Input #")))
            return QString();
        if (!t.isEmpty())
            last = t;
    }
    return last;
}

int ClampStartPercent(int percent)
{
    // Out-of-range values become 0, not the nearest bound: 120 gives 0, not 100.
    return (percent < 0 || percent > 100) ? 0 : percent;
}

int PreviewStartOffsetMs(int percent, qint64 durationMs)
{
    percent = ClampStartPercent(percent);
    if (percent <= 0 || durationMs <= 0)
        return 0;
    // nearbyint rounds halves to even in the default rounding mode.
    const double seconds = std::nearbyint(percent * (double(durationMs) / 1000.0) / 100.0);
    const double ms = seconds * 1000.0;
    // A start beyond int range gives 0, so playback starts at the beginning.
    if (ms >= double(std::numeric_limits<int>::max()))
        return 0;
    return int(ms);
}

QString PreviewScriptFileName(const QString &runtimeDir, const QString &tempDir)
{
    const QString file = BaseName + Platform::scriptExtension();
    QString runtime = runtimeDir;
#ifdef Q_OS_UNIX
    // Asked directly: Qt's lookup would warn on every start without the variable.
    if (runtime.isEmpty())
        runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
#else
    if (runtime.isEmpty())
        runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
#endif
    // The runtime folder is used only when it passes the same privacy check.
    if (!runtime.isEmpty() && isPrivateFolder(runtime))
        return QDir::cleanPath(runtime) + QLatin1Char('/') + file;

    // No runtime folder: one of our own in the temporary folder, never a name there
    // that another user could have put in place.
    const QString temp = tempDir.isEmpty() ? QDir::tempPath() : tempDir;
#ifdef Q_OS_UNIX
    // A per-user suffix keeps each user's folder apart in a shared temporary folder.
    const QString user = QString::number(::getuid());
#else
    const QString user = qEnvironmentVariable("USERNAME");
#endif
    const QString own = QDir::cleanPath(temp) + QStringLiteral("/wavelore-") + user;
    if (!QFileInfo::exists(own)) {
        // Created with owner-only bits; a folder that already exists, or a failed creation, is
        // judged by the check below.
        QDir().mkdir(own, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    if (isPrivateFolder(own))
        return own + QLatin1Char('/') + file;
    return QString(); // nowhere safe: no preview script at all
}
