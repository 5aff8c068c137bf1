#include "core/encoding/FFmpegEncoders.h"

#include "core/process/ConRun.h"

#include <QFileInfo>

QSet<QString> ParseFFmpegEncoderList(const QStringList &lines)
{
    QSet<QString> out;
    bool inList = false;
    for (const QString &raw : lines) {
        const QString line = raw.trimmed();
        if (!inList) {
            // The legend ends with a rule of dashes.
            if (line.startsWith(QLatin1String("---")))
                inList = true;
            continue;
        }
        const QStringList parts = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // " A....D libmp3lame   description": six capability flags, then the name.
        if (parts.size() >= 2 && parts.at(0).size() == 6)
            out.insert(parts.at(1));
    }
    return out;
}

QSet<QString> TFFmpegEncoderCache::encoders(const QString &ffmpegExe)
{
    const QFileInfo fi(ffmpegExe);
    if (ffmpegExe.isEmpty() || !fi.isFile())
        return {};
    const QString key = fi.canonicalFilePath();
    const auto it = m_entries.constFind(key);
    if (it != m_entries.constEnd() && it->size == fi.size() && it->modified == fi.lastModified())
        return it->names;

    ++m_runs;
    const TConsoleRunResult r =
        RunConsoleAppWait(ffmpegExe, {QStringLiteral("-hide_banner"), QStringLiteral("-encoders")}, 15000);
    Entry e;
    e.size = fi.size();
    e.modified = fi.lastModified();
    if (r.Started && !r.TimedOut)
        e.names = ParseFFmpegEncoderList(r.Lines);
    m_entries.insert(key, e);
    return e.names;
}

bool TFFmpegEncoderCache::hasEncoder(const QString &ffmpegExe, const QString &encoder)
{
    return encoders(ffmpegExe).contains(encoder);
}
