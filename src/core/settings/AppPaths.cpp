/*
 * Decides whether the program runs as a portable copy or an installed one, and where its shared
 * data, configuration and user data live. Fills the application parameters with defaults from
 * those folders, and resolves each tool in a fixed order: a named existing file, the tools folder,
 * version files shared beside a portable copy, then the system's copy. One walk for version files
 * is memoised per resolution pass, and the settings rows for tool locations resolve a tool again
 * as soon as its key is read.
 */
#include "core/settings/AppPaths.h"

#include "core/base/IniFile.h"
#include "core/base/Procs.h"
#include "core/platform/Platform.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QHash>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>

QString GetAppDir()
{
    // Without an application object, the current folder stands in for the program's folder.
    QString dir = QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath();
    return StripTrailingDelimiter(dir);
}

static bool hasShippedFiles(const QString &dir)
{
    // A "lang" folder marks a folder that holds the shipped data.
    return !dir.isEmpty() && QFileInfo(dir + QStringLiteral("/lang")).isDir();
}

static QString cleanDir(const QString &dir)
{
    return dir.isEmpty() ? QString() : QDir::cleanPath(QDir(dir).absolutePath());
}

// The installed data of a program file in <prefix>/bin: <prefix>/share/wavelore.
static QString prefixShareDir(const QString &appDir)
{
    const QString dir = cleanDir(appDir);
    // "/opt/wl/bin" gives "/opt/wl/share/wavelore"; a folder not named "bin" gives nothing.
    if (QFileInfo(dir).fileName() != QLatin1String("bin"))
        return {};
    return QDir::cleanPath(dir + QStringLiteral("/../share/wavelore"));
}

bool IsPortableInstance(const QString &appDir)
{
    // Checked in this order: data beside the program means portable; data in the prefix's share
    // folder means installed; a system program folder means installed; anything else is portable.
    if (hasShippedFiles(appDir))
        return true;
    if (hasShippedFiles(prefixShareDir(appDir)))
        return false;
    // Whatever happened to the data, nothing is written into the system's program folders.
    static const char *const systemFolders[] = {"/usr/bin", "/bin", "/usr/local/bin", "/usr/games",
                                                "/usr/local/games", "/usr/sbin", "/sbin", "/usr/local/sbin"};
    const QString dir = cleanDir(appDir);
    // The canonical path also catches a folder reached through a link, such as "/bin" pointing to
    // "/usr/bin".
    const QString canonical = QFileInfo(dir).canonicalFilePath();
    for (const char *f : systemFolders)
        if (dir == QLatin1String(f) || canonical == QLatin1String(f))
            return false;
    return true;
}

QStringList ShareDirCandidates(const QString &appDir)
{
    QStringList dirs;
    const auto add = [&dirs](const QString &dir) {
        // Paths are cleaned before the duplicate test, so the same folder written two ways is
        // listed once.
        const QString d = cleanDir(dir);
        if (!d.isEmpty() && !dirs.contains(d))
            dirs << d;
    };
    // QStandardPaths gives the user's data folder first, then XDG_DATA_DIRS. The
    // application's own location would be ".../Wavelore", after the application name.
    const QStringList xdg = QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation);
    const QString home = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    // Order of the candidates: the user's own data folder, the prefix beside the program, the XDG
    // data folders, then "/usr/share/wavelore".
    if (!home.isEmpty())
        add(home + QStringLiteral("/wavelore"));
    add(prefixShareDir(appDir));
    for (const QString &d : xdg)
        add(d + QStringLiteral("/wavelore"));
    add(QStringLiteral("/usr/share/wavelore"));
    return dirs;
}

QString FindShareDir(const QString &appDir)
{
    // The first candidate holding a "lang" folder wins, so data in the user's folder takes
    // precedence over the system's.
    for (const QString &d : ShareDirCandidates(appDir))
        if (hasShippedFiles(d))
            return d;
    return {};
}

TAppFolders LocateAppFolders(const QString &appDir)
{
    TAppFolders f;
    f.AppDir = appDir;
    f.Portable = IsPortableInstance(appDir);
    if (f.Portable) {
        f.ShareDir = f.ConfigDir = f.UserDataDir = appDir;
        return f;
    }
    f.ShareDir = FindShareDir(appDir);
    if (f.ShareDir.isEmpty())
        f.ShareDir = prefixShareDir(appDir).isEmpty() ? QStringLiteral("/usr/share/wavelore") : prefixShareDir(appDir);
    QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    // Fallbacks for when QStandardPaths gives no location.
    if (config.isEmpty())
        config = QDir::homePath() + QStringLiteral("/.config");
    QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (data.isEmpty())
        data = QDir::homePath() + QStringLiteral("/.local/share");
    f.ConfigDir = cleanDir(config) + QStringLiteral("/wavelore");
    f.UserDataDir = cleanDir(data) + QStringLiteral("/wavelore");
    return f;
}

void InitAppParams(TAppParams &p, const QString &appDir, const QString &configDir)
{
    const QString cfg = configDir.isEmpty() ? appDir : configDir;
    // This overload always takes the portable layout, with configuration and user data both in
    // cfg.
    InitAppParams(p, TAppFolders{appDir, true, appDir, cfg, cfg});
}

void InitAppParams(TAppParams &p, const TAppFolders &folders)
{
    const QString &appDir = folders.AppDir;
    const QString &share = folders.ShareDir;
    const QString &cfg = folders.ConfigDir;
    // Every field starts from its default, so nothing from an earlier call survives.
    p = TAppParams{};
    p.Portable = folders.Portable;
    p.ShareDir = share;
    // The tools folder is always under the program's own folder, even for an installed copy whose
    // data lives elsewhere.
    p.ToolsDir = appDir + QStringLiteral("/tools");
    p.LangDir = share + QStringLiteral("/lang");
    p.DataDir = share + QStringLiteral("/data");
    p.StylesDir = share + QStringLiteral("/styles");
    p.ffmpeg = p.ToolsDir + QLatin1Char('/') + Platform::toolRelativePath(Platform::Tool::FFmpeg);
    p.ffplay = p.ToolsDir + QLatin1Char('/') + Platform::toolRelativePath(Platform::Tool::FFplay);
    p.ffprobe = p.ToolsDir + QLatin1Char('/') + Platform::toolRelativePath(Platform::Tool::FFprobe);
    p.MediaInfoDll = p.ToolsDir + QLatin1Char('/') + Platform::toolRelativePath(Platform::Tool::MediaInfo);
    // Lists and the settings file go in the configuration folder, profiles in the user data
    // folder, and read-only data in the share folder.
    p.ListFile_Directories = cfg + QStringLiteral("/data/directories.ini");
    p.DirListFile = cfg + QStringLiteral("/directories.txt");
    // The first file dialogs open among the user's files, not in the program's folder.
    p.LastDir = Platform::startFolder();
    p.LanguageIni.clear();
    p.IniName = cfg + QStringLiteral("/WaveLore.ini");
    p.AudioBitratesFile = p.DataDir + QStringLiteral("/audio_bitrates.html");
    p.FileNamePrefixTxt = p.DataDir + QStringLiteral("/FileNamePrefix.txt");
    p.FileNameSuffixTxt = p.DataDir + QStringLiteral("/FileNameSuffix.txt");
    p.ProfilesDir = folders.UserDataDir + QStringLiteral("/profiles");
    p.LastProfileFile = p.ProfilesDir + QStringLiteral("/__Last.ini");
    p.ShippedProfilesDir = share + QStringLiteral("/profiles");

    // Default colours and switches, which the settings file may later overwrite.
    p.ColorProgressDark = RGBColor(45, 63, 104);
    p.ColorProgressLight = RGBColor(0, 0, 255);
    p.ColorOK = RGBColor(16, 135, 233);
    p.ColorError = RGBColor(239, 75, 75);
    p.DragAcceptDirectories = true;
    p.OpenFileAfterIconClick = true;
    p.FileAnalysis = faFull;
    p.StyleName = QStringLiteral("Windows");
    p.SplitChapters = true;
    p.ScrollProgressToBottom = false;
    p.DarkStyle = false;
    p.RecurseSubdirectories = true;

    // The run parameters are reset before the one switch that defaults to on.
    p.RunParams = TRunParams{};
    p.RunParams.bSaveHtml = true;

    p.PanelProfile.ColorPanelBackground = RGBColor(88, 88, 88);
    p.PanelProfile.ColorItem = clWhite;
    p.PanelProfile.ColorItemFocused = clHighlight;
    p.PanelProfile.ColorFont = clBlack;
}

static bool isExistingFile(const QString &path)
{
    if (path.isEmpty())
        return false;
    const QFileInfo fi(path);
    // A dangling link does not exist for QFileInfo, so it counts as no file, and so does a folder.
    return fi.exists() && !fi.isDir();
}

namespace {

// Version files below a folder, found in one walk and shared by the four tools: a
// portable copy beside a large tree would otherwise walk it four times at every start.
struct TVersionFiles {
    // Keyed by the root string exactly as given, so the same folder written two ways is walked
    // twice.
    QHash<QString, QStringList> byRoot; // root -> every "*.ver" below it, sorted
};

void collectVersionFiles(const QString &dir, int depthLeft, QStringList &out)
{
    // The iterator types entries from the directory read itself; no stat per entry.
    QDirIterator it(dir, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    while (it.hasNext()) {
        const QFileInfo fi = it.nextFileInfo();
        if (fi.isDir()) {
            // Called with 3, the walk lists the root and three levels of folders below it; at
            // depth 0 a folder's files are still listed but its subfolders are not entered.
            if (depthLeft > 0)
                collectVersionFiles(fi.filePath(), depthLeft - 1, out);
        } else if (fi.fileName().endsWith(QLatin1String(".ver"), Qt::CaseInsensitive)) {
            out << fi.filePath();
        }
    }
}

const QStringList &versionFilesBelow(const QString &root, TVersionFiles &memo)
{
    auto found = memo.byRoot.find(root);
    if (found != memo.byRoot.end())
        return *found;
    QStringList files;
    // A root that is not a folder gives an empty list, and that list is memoised as well.
    if (QFileInfo(root).isDir())
        collectVersionFiles(root, 3, files);
    // A case-insensitive sort makes the first match the same on every run.
    std::sort(files.begin(), files.end(),
              [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    // The returned reference into the hash stays valid only until the next insertion into memo.
    return *memo.byRoot.insert(root, files);
}

QString searchVersionFiles(const QString &root, const QString &verName, const QString &tool, const QString &bits,
                           const QString &version, Platform::Tool which, TVersionFiles &memo)
{
    for (const QString &f : versionFilesBelow(root, memo)) {
        // Only files with exactly the tool's version-file name count, in any letter case.
        if (QFileInfo(f).fileName().compare(verName, Qt::CaseInsensitive) != 0)
            continue;
        const TIniFile ini(f);
        const auto up = [&](const char *key) { return ini.readString(QStringLiteral("MAIN"), QLatin1String(key)).toUpper(); };
        // tool, bits and ver in MAIN must all match without regard to case; the path returned is
        // the tool's file beside the version file, whether or not that file exists.
        if (up("tool") == tool.toUpper() && up("bits") == bits.toUpper() && up("ver") == version.toUpper())
            return QFileInfo(f).absolutePath() + QLatin1Char('/') + Platform::toolFileName(which);
    }
    return {};
}

QString findSharedToolPath(const QString &appDir, const QString &tool, const QString &bits, const QString &version,
                           TVersionFiles &memo)
{
    // Only these four tool words are known; any other gives an empty path.
    const QString word = tool.toUpper();
    Platform::Tool which;
    QString verName;
    if (word == QLatin1String("FFMPEG")) {
        which = Platform::Tool::FFmpeg;
        verName = QStringLiteral("ffmpeg.ver");
    } else if (word == QLatin1String("FFPLAY")) {
        which = Platform::Tool::FFplay;
        verName = QStringLiteral("ffplay.ver");
    } else if (word == QLatin1String("FFPROBE")) {
        which = Platform::Tool::FFprobe;
        verName = QStringLiteral("ffprobe.ver");
    } else if (word == QLatin1String("MEDIAINFO")) {
        which = Platform::Tool::MediaInfo;
        verName = QStringLiteral("MediaInfo.ver");
    } else {
        return {};
    }

    // The parent of the program's folder: "/opt/apps/wl" gives "/opt/apps", "/wl" gives "/", and a
    // path with no slash stays as it is.
    QString parent = appDir;
    const qsizetype slash = parent.lastIndexOf(QLatin1Char('/'));
    if (slash > 0)
        parent = parent.left(slash);
    else if (slash == 0)
        parent = QStringLiteral("/");

    // "/opt/apps" gives "/opt/apps/_common", and "/" gives "/_common".
    const QString common = parent.endsWith(QLatin1Char('/')) ? parent + QStringLiteral("_common")
                                                              : parent + QStringLiteral("/_common");
    // The "_common" folder is searched first; the whole parent is searched only when that gives no
    // existing file.
    QString result = searchVersionFiles(common, verName, tool, bits, version, which, memo);
    if (!isExistingFile(result))
        result = searchVersionFiles(parent, verName, tool, bits, version, which, memo);
    return result;
}

QString resolveTool(QString &field, const QString &toolsDir, const QString &appDir, Platform::Tool tool,
                    const char *word, const char *version, TVersionFiles &memo)
{
    // A named file that exists wins over everything and is stored as an absolute path.
    if (!field.isEmpty()) {
        const QString full = QFileInfo(field).absoluteFilePath();
        if (isExistingFile(full)) {
            field = full;
            return field;
        }
    }
    QString result = toolsDir + QLatin1Char('/') + Platform::toolRelativePath(tool);
    // An empty appDir means the folder of the running program.
    const QString dir = appDir.isEmpty() ? GetAppDir() : appDir;
    // Tools shared between portable programs lie beside them; an installed copy would
    // only walk the system's folders for nothing.
    if (!isExistingFile(result) && IsPortableInstance(dir))
        result = findSharedToolPath(dir, QString::fromLatin1(word), QStringLiteral("32"), QString::fromLatin1(version), memo);
    // A Linux user installs the tools with the package manager.
    if (!isExistingFile(result))
        result = Platform::findSystemTool(tool);
    // When no candidate exists the field ends up empty, which marks the tool as missing.
    if (!isExistingFile(result))
        result.clear();
    field = result;
    return field;
}

QString resolveTool(QString &field, const QString &toolsDir, const QString &appDir, Platform::Tool tool,
                    const char *word, const char *version)
{
    // A single resolution gets a memo of its own, so its walk is not shared with any other call.
    TVersionFiles memo;
    return resolveTool(field, toolsDir, appDir, tool, word, version, memo);
}

} // namespace

QString ResolveFfmpegPath(TToolLocations &p, const QString &appDir)
{
    return resolveTool(p.ffmpeg, p.ToolsDir, appDir, Platform::Tool::FFmpeg, "ffmpeg", DefaultFFmpegToolsVersion);
}

QString ResolveFfplayPath(TToolLocations &p, const QString &appDir)
{
    return resolveTool(p.ffplay, p.ToolsDir, appDir, Platform::Tool::FFplay, "ffplay", DefaultFFmpegToolsVersion);
}

QString ResolveFfprobePath(TToolLocations &p, const QString &appDir)
{
    return resolveTool(p.ffprobe, p.ToolsDir, appDir, Platform::Tool::FFprobe, "ffprobe", DefaultFFmpegToolsVersion);
}

QString ResolveMediaInfoPath(TToolLocations &p, const QString &appDir)
{
    return resolveTool(p.MediaInfoDll, p.ToolsDir, appDir, Platform::Tool::MediaInfo, "MediaInfo", DefaultMediaInfoVersion);
}

void ResolveAllTools(TToolLocations &p, const QString &appDir)
{
    // All four tools share one memo, so each root is walked once for the whole pass.
    TVersionFiles memo;
    resolveTool(p.ffmpeg, p.ToolsDir, appDir, Platform::Tool::FFmpeg, "ffmpeg", DefaultFFmpegToolsVersion, memo);
    resolveTool(p.ffplay, p.ToolsDir, appDir, Platform::Tool::FFplay, "ffplay", DefaultFFmpegToolsVersion, memo);
    resolveTool(p.ffprobe, p.ToolsDir, appDir, Platform::Tool::FFprobe, "ffprobe", DefaultFFmpegToolsVersion, memo);
    resolveTool(p.MediaInfoDll, p.ToolsDir, appDir, Platform::Tool::MediaInfo, "MediaInfo", DefaultMediaInfoVersion, memo);
}

QString FindSharedToolPath(const QString &appDir, const QString &tool, const QString &bits, const QString &version)
{
    TVersionFiles memo;
    return findSharedToolPath(appDir, tool, bits, version, memo);
}

QString GetPreviewBatchFileName()
{
    // The preview script lives in the temporary folder, with the platform's script extension.
    return StripTrailingDelimiter(Platform::tempDir()) + QStringLiteral("/wavelore_converter_preview")
           + Platform::scriptExtension();
}

bool PrepareUserFolders(const TAppFolders &folders)
{
    // A portable copy has nothing to create here and counts as prepared; otherwise the profiles
    // folder is tried only after the data folder was made.
    if (folders.Portable)
        return true;
    return QDir().mkpath(folders.ConfigDir + QStringLiteral("/data"))
           && QDir().mkpath(folders.UserDataDir + QStringLiteral("/profiles"));
}

namespace {

// One row per tool: Field names the path inside the record, and Resolve looks the tool up again at
// once, so reading the key leaves a resolved path behind.
template <QString (*Resolve)(TToolLocations &, const QString &), QString TToolLocations::*Field>
TSettingsRow<TToolLocations> toolRow(int order, const char *name)
{
    using T = TToolLocations;
    return OnlyUsed(WithRead(TextKey<T>(order, name, TKeyKind::Text, [](T &t) -> QString & { return t.*Field; }),
                             [](const TIniFile &ini, const QString &sec, const QString &key, T &t,
                                const TSettingsEnv &env) {
                                 // The current value is the default, so a key absent from the file
                                 // keeps the path already in place before it is resolved.
                                 const QString value = ini.readString(sec, key, t.*Field);
                                 t.*Field = value.isEmpty() ? QString() : QFileInfo(value).absoluteFilePath();
                                 Resolve(t, env.appDir);
                             }),
                    TKeyUse::ReadOnly);
}

} // namespace

const TSettingsRows<TToolLocations> &ToolLocationRows()
{
    using T = TToolLocations;
    static const TSettingsRows<T> rows = {
        toolRow<ResolveFfmpegPath, &T::ffmpeg>(2, "ffmpeg"),
        toolRow<ResolveFfplayPath, &T::ffplay>(3, "ffplay"),
        toolRow<ResolveFfprobePath, &T::ffprobe>(4, "ffprobe"),
        toolRow<ResolveMediaInfoPath, &T::MediaInfoDll>(5, "MediaInfoDll"),
        OnlyUsed(WithRead(TextKey<T>(6, "ToolsDir", TKeyKind::Text, [](T &t) -> QString & { return t.ToolsDir; }),
                          [](const TIniFile &ini, const QString &sec, const QString &key, T &t, const TSettingsEnv &) {
                              const QString dir = ini.readString(sec, key, t.ToolsDir);
                              // An empty or absent key keeps the tools folder already set.
                              if (dir.isEmpty())
                                  return;
                              QString full = StripTrailingDelimiter(QFileInfo(dir).absoluteFilePath());
                              // As in ApplyToolLocations, trailing slashes are removed but a lone
                              // "/" stays.
                              while (full.size() > 1 && full.endsWith(QLatin1Char('/')))
                                  full.chop(1);
                              if (!full.isEmpty())
                                  t.ToolsDir = full;
                          }),
                 TKeyUse::ReadOnly),
    };
    return rows;
}

const TSettingsRows<TAppFiles> &AppFileRows()
{
    using F = TAppFiles;
    static const TSettingsRows<F> rows = {
        TextKey<F>(31, "LastDir", TKeyKind::KeptText, [](F &f) -> QString & { return f.LastDir; }),
        TextKey<F>(33, "StylesDir", TKeyKind::KeptText, [](F &f) -> QString & { return f.StylesDir; }),
    };
    return rows;
}

const TSettingsRows<TAppParams> &UpdateCheckRows()
{
    using A = TAppParams;
    static const TSettingsRows<A> rows = {
        OnlyUsed(TextKey<A>(53, "UpdateCheckUrl", TKeyKind::KeptText, [](A &p) -> QString & { return p.UpdateCheckUrl; }),
                 TKeyUse::ReadOnly),
    };
    return rows;
}
