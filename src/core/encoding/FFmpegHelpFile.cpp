/*
 * Finds or makes a file holding the text of "ffmpeg -hide_banner -h long" for one executable. A
 * help file lying beside the executable is used as it is. Otherwise a non-empty file in cacheDir
 * is reused; its name, from FFmpegHelpCacheName, carries the executable's size, modification time
 * and path hash, so a replaced executable gets a new one. Failing both, the tool is run and its
 * output saved there. Errors come back as text in the result instead of a file name.
 */
#include "core/encoding/FFmpegHelpFile.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>

namespace {

// More than any ffmpeg's help; a tool that writes without end is not ffmpeg.
constexpr qint64 MaxHelpBytes = 16 * 1024 * 1024;

} // namespace

QString FFmpegHelpCacheDir()
{
    QString base = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    // Used when Qt reports no writable cache location.
    if (base.isEmpty())
        base = QDir::homePath() + QStringLiteral("/.cache");
    return base + QStringLiteral("/wavelore");
}

QString FFmpegHelpCacheName(const QString &ffmpeg)
{
    const QFileInfo fi(ffmpeg);
    if (ffmpeg.isEmpty() || !fi.isFile())
        return {};
    // The canonical path makes two links to one executable share a name, and only its first 8 hex
    // digits of SHA-1 go into the name.
    const QString path = fi.canonicalFilePath().isEmpty() ? fi.absoluteFilePath() : fi.canonicalFilePath();
    const QByteArray pathHash = QCryptographicHash::hash(path.toUtf8(), QCryptographicHash::Sha1).toHex().left(8);
    return QStringLiteral("ffmpeg_HELP_long-%1-%2-%3.txt")
        .arg(fi.size())
        .arg(fi.lastModified().toSecsSinceEpoch())
        .arg(QString::fromLatin1(pathHash));
}

TFFmpegHelpFile EnsureFFmpegHelpFile(const QString &ffmpeg, const QString &cacheDir, int timeoutMs)
{
    TFFmpegHelpFile r;
    const QFileInfo exe(ffmpeg);
    if (ffmpeg.isEmpty() || !exe.isFile()) {
        r.Error = QStringLiteral("FFmpeg was not found: %1").arg(ffmpeg);
        return r;
    }
    const QString shipped = exe.absoluteDir().filePath(QStringLiteral("ffmpeg_HELP_long.txt"));
    if (QFileInfo(shipped).isFile()) {
        r.FileName = shipped;
        return r;
    }
    const QString target = QDir(cacheDir).filePath(FFmpegHelpCacheName(ffmpeg));
    // An empty file left from an earlier failure counts as absent, so the tool runs again.
    if (QFileInfo(target).isFile() && QFileInfo(target).size() > 0) {
        r.FileName = target;
        return r;
    }

    QProcess p;
    p.setProcessChannelMode(QProcess::SeparateChannels);
    p.setStandardInputFile(QProcess::nullDevice());
    p.start(exe.absoluteFilePath(), {QStringLiteral("-hide_banner"), QStringLiteral("-h"), QStringLiteral("long")});
    if (!p.waitForStarted(timeoutMs)) {
        r.Error = p.errorString();
        return r;
    }
    QByteArray text;
    QDeadlineTimer deadline(timeoutMs);
    bool finished = false;
    // The output is drained every 200 ms at most, until the deadline passes or the text exceeds
    // MaxHelpBytes.
    while (!deadline.hasExpired() && text.size() <= MaxHelpBytes) {
        finished = p.waitForFinished(int(qMin<qint64>(deadline.remainingTime(), 200)));
        text += p.readAllStandardOutput();
        p.readAllStandardError(); // the pipe must not fill up
        if (finished)
            break;
    }
    // Here the deadline passed or the limit was exceeded, so the process is killed before the
    // error is reported.
    if (!finished) {
        p.kill();
        p.waitForFinished(2000);
        r.Error = text.size() > MaxHelpBytes ? QStringLiteral("%1 wrote more than a help text.").arg(ffmpeg)
                                             : QStringLiteral("%1 did not finish in time.").arg(ffmpeg);
        return r;
    }
    // Takes what arrived between the last drain and the exit.
    text += p.readAllStandardOutput();
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0 || text.trimmed().isEmpty()) {
        r.Error = QStringLiteral("%1 -h long ended with code %2.").arg(ffmpeg).arg(p.exitCode());
        return r;
    }

    if (!QDir().mkpath(cacheDir)) {
        r.Error = QStringLiteral("The folder %1 could not be created.").arg(cacheDir);
        return r;
    }
    // QSaveFile writes to a temporary file and renames on commit, so a failed write leaves nothing
    // at target.
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly) || out.write(text) != text.size() || !out.commit()) {
        r.Error = out.errorString();
        return r;
    }
    r.FileName = target;
    return r;
}
