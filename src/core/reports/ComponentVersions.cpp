/*
 * Turns ffmpeg's version output and the MediaInfo library's Info_Version text into bare version
 * strings. MediaInfoLibraryVersion chains two steps. MediaInfoInfoVersion loads the library at a
 * path and asks a fresh handle for its text. MediaInfoVersionFromInfo then keeps only the trailing
 * "v"-number.
 */
#include "core/reports/ComponentVersions.h"

#include "core/media/MediaInfo.h"

#include <QRegularExpression>

QStringList FFmpegVersionArguments()
{
    return {QStringLiteral("-hide_banner"), QStringLiteral("-version")};
}

QString FFmpegVersionFromOutput(const QString &output)
{
    // Without a multiline option, ^ anchors to the start of the whole output, so a version line
    // further down is not found.
    static const QRegularExpression re(QStringLiteral("^\\s*ffmpeg version (\\S+)"));
    const QRegularExpressionMatch m = re.match(output);
    return m.hasMatch() ? m.captured(1) : QString();
}

QString MediaInfoVersionFromInfo(const QString &info)
{
    // Anchored at the end, so only a v-number that closes the trimmed text is taken; anything else
    // comes back whole.
    static const QRegularExpression re(QStringLiteral("\\bv(\\d[\\w.\\-]*)\\s*$"));
    const QString t = info.trimmed();
    const QRegularExpressionMatch m = re.match(t);
    return m.hasMatch() ? m.captured(1) : t;
}

QString MediaInfoInfoVersion(const QString &path)
{
    if (path.isEmpty())
        return {};
    TMediaInfoLib *lib = TMediaInfoLib::get(path);
    if (!lib)
        return {};
    void *h = lib->New();
    if (!h)
        return {};
    const QString info = lib->Option(h, QStringLiteral("Info_Version"), QString()).trimmed();
    lib->Delete(h);
    return info;
}

QString MediaInfoLibraryVersion(const QString &path)
{
    return MediaInfoVersionFromInfo(MediaInfoInfoVersion(path));
}
