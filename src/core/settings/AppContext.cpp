/*
 * Builds the start context in a fixed order (folders, default tools, settings file, first-run
 * flag, language, main settings) and keeps the tool locations as the settings file names them.
 * When new locations are applied later, the resolved paths go into AppParams and the locations as
 * given stay in ToolLocations.
 */
#include "core/settings/AppContext.h"

#include "core/base/Procs.h"
#include "core/i18n/LanguageSetup.h"
#include "core/platform/Platform.h"
#include "core/settings/AppPaths.h"
#include "core/settings/SettingsFile.h"

#include <QDir>
#include <QFileInfo>

namespace {

QString fullPath(const QString &path)
{
    // An empty path stays empty instead of becoming the current folder.
    return path.isEmpty() ? QString() : QFileInfo(path).absoluteFilePath();
}

} // namespace

void ApplyToolLocations(TToolLocations &p, const TToolLocations &locations, const QString &appDir)
{
    // No tools folder named means the one under appDir; a named one is made absolute.
    QString dir = locations.ToolsDir.isEmpty() ? appDir + QStringLiteral("/tools")
                                               : StripTrailingDelimiter(fullPath(locations.ToolsDir));
    // Trailing slashes go, but a lone "/" stays.
    while (dir.size() > 1 && dir.endsWith(QLatin1Char('/')))
        dir.chop(1);
    p.ToolsDir = dir;
    // A tool found before would be kept by the lookup; only a named file may be kept.
    p.ffmpeg = fullPath(locations.ffmpeg);
    p.ffplay = fullPath(locations.ffplay);
    p.ffprobe = fullPath(locations.ffprobe);
    p.MediaInfoDll = fullPath(locations.MediaInfoDll);
    // A named file that exists is kept as it is; missing or unnamed tools go through the whole
    // lookup.
    ResolveAllTools(p, appDir);
}

void TAppContext::setToolLocations(const TToolLocations &locations)
{
    ToolLocations = locations;
    ApplyToolLocations(AppParams, locations, AppDir);
}

TAppContext LoadAppContext(const QString &appDir, const TAppContextOptions &options)
{
    TAppContext ctx;
    ctx.AppDir = appDir;
    TAppParams &p = ctx.AppParams;

    TAppFolders folders = LocateAppFolders(appDir);
    if (!options.ConfigDir.isEmpty())
        folders = TAppFolders{appDir, true, appDir, options.ConfigDir, options.ConfigDir};
    if (!options.ReadOnly)
        PrepareUserFolders(folders);
    InitAppParams(p, folders);
    // Resolved here from the default locations, before the settings file can name others.
    ResolveAllTools(p, appDir);
    p.LnkShortName = QStringLiteral("Wavelore.desktop");
    p.ScrollProgressToBottom = true;
    p.BatPreview = GetPreviewBatchFileName();

    // The last argument lets the file be rewritten only when the context is not read-only.
    ctx.SettingsFileRead = ReadSettingsFile(p.IniName, ctx.SettingsFile, !options.ReadOnly);
    ctx.FirstRun = CheckIniFile(ctx.SettingsFile);

    ctx.LangIniList = PrepareLangIniList(p.LangDir);
    // The language of the last run, or on the first run the system's.
    const int language =
        options.PrimaryLanguageId >= 0 ? options.PrimaryLanguageId : Platform::systemPrimaryLanguageId();
    p.LanguageIni = ChooseStartLanguage(ctx.Strings, p.LangDir, ctx.FirstRun, ctx.SettingsFile, language);

    // A failure to create the profiles folder is ignored.
    if (!options.ReadOnly)
        QDir().mkpath(p.ProfilesDir);

    if (ctx.SettingsFileRead) {
        // Only the application parameters are read here; the other record slots are left null.
        ReadMainSettings(ctx.SettingsFile, TMainRecords{nullptr, &p, nullptr}, TScreenInfo{}, appDir);
        // The saved language wins over the one chosen at start.
        ApplyLanguage(ctx.Strings, p.LangDir, p.LanguageIni);
    }

    TToolLocations &tools = ctx.ToolLocations;
    tools.ToolsDir = p.ToolsDir;
    const QString main = QStringLiteral("MAIN");
    // These keys are read raw and only made absolute, never resolved, so ToolLocations keeps the
    // file's own naming; an absent key stays empty.
    tools.ffmpeg = fullPath(ctx.SettingsFile.readString(main, QStringLiteral("ffmpeg")));
    tools.ffplay = fullPath(ctx.SettingsFile.readString(main, QStringLiteral("ffplay")));
    tools.ffprobe = fullPath(ctx.SettingsFile.readString(main, QStringLiteral("ffprobe")));
    tools.MediaInfoDll = fullPath(ctx.SettingsFile.readString(main, QStringLiteral("MediaInfoDll")));
    return ctx;
}
