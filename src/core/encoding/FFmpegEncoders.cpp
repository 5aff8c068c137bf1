#include "core/encoding/FFmpegEncoders.h"

#include "core/media/AVFormatReader.h"
#include "core/media/ToolFileMemo.h"
#include "core/process/ConRun.h"

#include <QFileInfo>
#include <QMutexLocker>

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

namespace {

TToolFileMemo<QSet<QString>> &store()
{
    static TToolFileMemo<QSet<QString>> s;
    return s;
}

// ran: set when the tool was run for this call.
QSet<QString> lookup(const QString &ffmpegExe, bool *ran)
{
    const QFileInfo fi(ffmpegExe);
    if (ffmpegExe.isEmpty() || !fi.isFile())
        return {};
    // Held while the tool runs, so two callers do not both ask it.
    QMutexLocker lock(&store().mutex());
    if (const QSet<QString> *known = store().find(fi))
        return *known;

    QSet<QString> names;
    // The build of the linked libraries lists the same encoders without a start of ffmpeg;
    // a tool that gave no version in time is not waited for a second time.
    const TToolBuild build = ToolBuildOf(ffmpegExe);
    if (build != TToolBuild::Other) {
        if (build == TToolBuild::Linked)
            names = LinkedEncoderNames();
        store().insert(fi, names);
        return names;
    }
    if (ran)
        *ran = true;
    const TConsoleRunResult r =
        RunConsoleAppWait(ffmpegExe, {QStringLiteral("-hide_banner"), QStringLiteral("-encoders")}, 15000);
    if (r.Started && !r.TimedOut)
        names = ParseFFmpegEncoderList(r.Lines);
    store().insert(fi, names);
    return names;
}

} // namespace

QSet<QString> FFmpegEncoderNames(const QString &ffmpegExe)
{
    return lookup(ffmpegExe, nullptr);
}

TMissingEncoder MissingEncoder(const QString &ffmpegExe, const QString &requiredEncoder)
{
    TMissingEncoder m;
    if (requiredEncoder.isEmpty() || requiredEncoder == QLatin1String("copy"))
        return m;
    const QSet<QString> names = FFmpegEncoderNames(ffmpegExe);
    if (names.isEmpty() || names.contains(requiredEncoder))
        return m;
    m.Encoder = requiredEncoder;
    if (requiredEncoder == QLatin1String("libfdk_aac") && names.contains(QStringLiteral("aac")))
        m.Alternative = QStringLiteral("FFmpeg-AAC");
    return m;
}

QSet<QString> TFFmpegEncoderCache::encoders(const QString &ffmpegExe)
{
    bool ran = false;
    const QSet<QString> names = lookup(ffmpegExe, &ran);
    if (ran)
        ++m_runs;
    return names;
}

bool TFFmpegEncoderCache::hasEncoder(const QString &ffmpegExe, const QString &encoder)
{
    return encoders(ffmpegExe).contains(encoder);
}
