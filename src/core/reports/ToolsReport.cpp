/*
 * Writes the plain-text report of the external tools in use. For ffmpeg, ffplay, ffprobe and
 * MediaInfo, and for the FFmpeg libraries found beside ffmpeg or in system library folders, it
 * gives a block of labelled lines: name, size, CRC-32, binary type and, where it can be learned,
 * version. ToolsReport resolves the tool paths and passes them, with the default library folders,
 * to ToolsReportFor, which joins the blocks with dashed rules.
 */
#include "core/reports/ToolsReport.h"

#include "core/base/Procs.h"
#include "core/media/MediaInfo.h"
#include "core/process/ConRun.h"
#include "core/reports/BinaryType.h"
#include "core/reports/ComponentVersions.h"
#include "core/reports/FileDigest.h"
#include "core/settings/AppPaths.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>

namespace {

const QString CrLf = QStringLiteral("\r\n");

// Right-justifies the label to width so that all values line up; a label longer than width is not
// cut.
QString labelled(const QString &label, int width, const QString &value)
{
    return label.rightJustified(width) + QLatin1Char(' ') + value;
}

bool isSystemBinFolder(const QString &dir)
{
    static const QStringList bins{QStringLiteral("/usr/bin"), QStringLiteral("/bin"), QStringLiteral("/usr/local/bin"),
                                  QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")};
    // cleanPath removes trailing slashes and "." or ".." parts, so "/usr/bin/" also counts.
    return bins.contains(QDir::cleanPath(dir));
}

} // namespace

QString FileCrc32Text(const QString &fileName)
{
    // Reads in 102400-byte blocks with no size limit. The result is "$" plus eight upper-case hex
    // digits, e.g. "$1A2B3C4D", or empty when the file cannot be read.
    const TFileDigest d = ReadFileDigest(fileName, false, std::numeric_limits<qint64>::max(), 102400);
    return d.Read ? QStringLiteral("$%1").arg(d.Crc32, 8, 16, QLatin1Char('0')).toUpper() : QString();
}

QString ToolVersionLine(const QString &exe, int timeoutMs)
{
    // Runs the tool with -version and keeps its first non-blank output line; a tool that fails to
    // start or times out gives an empty string.
    const TConsoleRunResult r = RunConsoleAppWait(exe, {QStringLiteral("-version")}, timeoutMs);
    if (!r.Started || r.TimedOut)
        return {};
    for (const QString &line : r.Lines) {
        const QString t = line.trimmed();
        if (!t.isEmpty())
            return t;
    }
    return {};
}

QString ToolFileReport(const QString &fileName, int w)
{
    const QFileInfo fi(fileName);
    // Only existing regular files are described; empty, missing or folder paths give an empty
    // block.
    if (fileName.isEmpty() || !fi.isFile())
        return {};
    QStringList lines;
    lines << labelled(QStringLiteral("File name:"), w, fileName);
    const qint64 size = fi.size();
    lines << labelled(QStringLiteral("File size:"), w,
                      IntToStrGrouped(size) + QStringLiteral(" bytes (") + FileSizeToStr(size, QStringLiteral(" bytes"))
                          + QLatin1Char(')'));
    const QString crc = FileCrc32Text(fileName);
    lines << labelled(QStringLiteral("File CRC32:"), w, crc.isEmpty() ? QStringLiteral("unknown") : crc);
    const TBinaryType type = ReadBinaryType(fileName);
    // The binary type is shown only for ELF, PE or NE headers; scripts and other files get no such
    // line.
    if (type.Format != TBinaryFormat::None)
        lines << labelled(QStringLiteral("Binary type:"), w, type.Text);
    if (type.Format == TBinaryFormat::Pe) {
        const QMap<QString, QString> v = ReadPeVersionStrings(fileName);
        // All three version lines are written whenever the resource has any strings at all, blank
        // for those it lacks.
        if (!v.isEmpty()) {
            lines << labelled(QStringLiteral("Product version:"), w, v.value(QStringLiteral("ProductVersion")));
            lines << labelled(QStringLiteral("File version:"), w, v.value(QStringLiteral("FileVersion")));
            lines << labelled(QStringLiteral("File description:"), w, v.value(QStringLiteral("FileDescription")));
        }
    }
    QString version;
    // Only readable ELF executables that have the execute permission are run to ask their version.
    // An ELF library is queried only when its name starts with libmediainfo, by loading it as the
    // MediaInfo library. PE and NE tools are never run.
    if (type.Format == TBinaryFormat::Elf && type.Readable && type.Executable && fi.isExecutable())
        version = ToolVersionLine(fi.absoluteFilePath());
    else if (type.Format == TBinaryFormat::Elf && type.Library && fi.fileName().startsWith(QLatin1String("libmediainfo")))
        version = MediaInfoInfoVersion(fi.absoluteFilePath());
    if (!version.isEmpty())
        lines << labelled(QStringLiteral("Version:"), w, version);
    return lines.join(CrLf);
}

QStringList DefaultSystemLibDirs()
{
    QStringList dirs;
    for (const QString &root : {QStringLiteral("/usr/local/lib"), QStringLiteral("/usr/lib"), QStringLiteral("/lib")}) {
        // Debian's multiarch folders first: they hold the libraries the system's ffmpeg uses.
        const QStringList multiarch = QDir(root).entryList({QStringLiteral("*-linux-*")}, QDir::Dirs, QDir::Name);
        for (const QString &m : multiarch)
            dirs << root + QLatin1Char('/') + m;
        // The 64 folders are listed whether or not they exist, and /usr/local/lib gets none; a
        // missing folder simply lists no files later.
        if (root != QLatin1String("/usr/local/lib"))
            dirs << root + QStringLiteral("64");
        dirs << root;
    }
    return dirs;
}

QString FFmpegLibraryFolder(const QString &ffmpegPath, const QStringList &systemLibDirs)
{
    if (ffmpegPath.isEmpty())
        return {};
    const QString dir = QFileInfo(ffmpegPath).absolutePath();
    // An ffmpeg outside the system bin folders has its own folder searched, which is returned only
    // if it exists.
    if (!isSystemBinFolder(dir))
        return QFileInfo(dir).isDir() ? dir : QString();
    const QStringList probes{QStringLiteral("libavutil.so*"), QStringLiteral("libavcodec.so*")};
    for (const QString &d : systemLibDirs) {
        // The first folder in the given order that holds libavutil or libavcodec wins.
        // QDir::System lets broken symbolic links be listed as well.
        if (!QDir(d).entryList(probes, QDir::Files | QDir::System).isEmpty())
            return d;
    }
    return {};
}

QStringList FFmpegLibraryFiles(const QString &folder, bool windowsTools, bool onlyFFmpegNames)
{
    // A dash, dot or digit must follow the base name. So "libavcodec.so.59" and "avcodec-59.dll"
    // pass, while a name like "libavahi-common.so.3", which the libav* mask catches, does not.
    static const QRegularExpression ffmpegName(
        QStringLiteral("^(lib)?(avcodec|avformat|avutil|avdevice|avfilter|avresample|swscale|swresample|postproc)[-.0-9]"),
        QRegularExpression::CaseInsensitiveOption);
    const QStringList masks = windowsTools
                                  ? QStringList{QStringLiteral("av*.dll"), QStringLiteral("sw*.dll"), QStringLiteral("post*.dll")}
                                  : QStringList{QStringLiteral("libav*.so*"), QStringLiteral("libsw*.so*"),
                                                QStringLiteral("libpostproc*.so*")};
    QStringList found;
    const QDir dir(folder);
    for (const QString &mask : masks) {
        for (const QString &name : dir.entryList({mask}, QDir::Files | QDir::System, QDir::Name)) {
            if (onlyFFmpegNames && !ffmpegName.match(name).hasMatch())
                continue;
            found << dir.filePath(name);
        }
    }
    // A library is usually there three times: the file and the symbolic links that name
    // its version. It is listed once, under its own name when it lies in this folder.
    QStringList keys;
    QHash<QString, QString> chosen;
    for (const QString &f : std::as_const(found)) {
        const QFileInfo fi(f);
        const QString key = fi.canonicalFilePath();
        if (key.isEmpty()) // a link to nothing
            continue;
        // The first name seen for a target fixes that target's place in the output. A later plain
        // file replaces a link chosen before it, but a link never replaces a file.
        const auto it = chosen.find(key);
        if (it == chosen.end()) {
            keys << key;
            chosen.insert(key, f);
        } else if (QFileInfo(it.value()).isSymLink() && !fi.isSymLink()) {
            it.value() = f;
        }
    }
    QStringList out;
    for (const QString &key : std::as_const(keys))
        out << chosen.value(key);
    return out;
}

QString ToolsReport(const TToolLocations &params, int w, const QString &appDir)
{
    TToolLocations p = params;
    TToolPaths tools;
    tools.ffmpeg = ResolveFfmpegPath(p, appDir);
    tools.ffplay = ResolveFfplayPath(p, appDir);
    tools.ffprobe = ResolveFfprobePath(p, appDir);
    tools.MediaInfo = ResolveMediaInfoPath(p, appDir);
    return ToolsReportFor(tools, w, DefaultSystemLibDirs());
}

QString ToolsReportFor(const TToolPaths &tools, int w, const QStringList &systemLibDirs)
{
    const QString &ffmpeg = tools.ffmpeg;

    // Each tool block ends with CR LF and an 83-dash rule.
    const QString s = CrLf + QString(83, QLatin1Char('-'));
    QString text = QStringLiteral("FFmpeg") + CrLf + ToolFileReport(ffmpeg, w) + s;
    const struct {
        const char *name;
        const QString &path;
    } others[] = {{"FFplay", tools.ffplay}, {"FFprobe", tools.ffprobe}, {"MediaInfo", tools.MediaInfo}};
    // Each block is written even when the tool is missing: its heading stays, and ToolFileReport
    // gives an empty body.
    for (const auto &o : others)
        text += CrLf + QString::fromLatin1(o.name) + CrLf + ToolFileReport(o.path, w) + s;

    const QString folder = FFmpegLibraryFolder(ffmpeg, systemLibDirs);
    if (!folder.isEmpty()) {
        // Windows tools are recognised by a PE header or, failing that, by an .exe ending; either
        // one selects the .dll masks.
        const bool windowsTools = ReadBinaryType(ffmpeg).Format == TBinaryFormat::Pe
                                  || ffmpeg.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive);
        // When the libraries come from a system folder, only names matching the FFmpeg library
        // pattern are kept; beside ffmpeg itself, every mask match is listed.
        const bool systemFolder = folder != QFileInfo(ffmpeg).absolutePath();
        text += CrLf + QStringLiteral("FFMPEG LIBRARIES") + CrLf;
        for (const QString &lib : FFmpegLibraryFiles(folder, windowsTools, systemFolder))
            text += CrLf + ToolFileReport(lib, w) + s;
    }
    return text;
}
