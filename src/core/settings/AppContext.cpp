#include "core/settings/AppContext.h"

#include "core/i18n/LanguageSetup.h"
#include "core/platform/Platform.h"
#include "core/settings/AppPaths.h"
#include "core/settings/SettingsFile.h"

#include <QDir>

TAppContext LoadAppContext(const QString &appDir, const TAppContextOptions &options)
{
    TAppContext ctx;
    ctx.AppDir = appDir;
    TAppParams &p = ctx.AppParams;

    const QString configDir = options.ConfigDir.isEmpty() ? Platform::settingsDir(appDir) : options.ConfigDir;
    if (!options.ReadOnly)
        PrepareConfigDir(appDir, configDir);
    InitAppParams(p, appDir, configDir);
    ResolveAllTools(p, appDir);
    p.LnkShortName = QStringLiteral("Wavelore.desktop");
    p.ScrollProgressToBottom = true;
    p.BatPreview = GetPreviewBatchFileName();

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
        ReadMainSettings(ctx.SettingsFile, TMainRecords{nullptr, &p, nullptr}, TScreenInfo{}, appDir);
        // The saved language wins over the one chosen at start.
        ApplyLanguage(ctx.Strings, p.LangDir, p.LanguageIni);
    }
    return ctx;
}
