/*
 * Decides whether a finished batch gets a desktop notification, and builds its title and text from
 * the batch result and the strings of the language in force.
 */
#include "core/conversion/BatchEndNotice.h"

#include "core/i18n/AppStrings.h"

bool WantsBatchEndNotice(const TBatchResult &result, const TBatchEndSituation &situation)
{
    // Any -SILENT level, even 1, suppresses the notice, as does a run that only wrote a script or
    // a program window that is active.
    if (situation.ScriptOnly || situation.Silent >= 1 || situation.InFront)
        return false;
    // A batch that never started has its own message box.
    return result.FilesTotal > 0 && !result.FFmpegMissing && result.MissingEncoder.isEmpty();
}

TDesktopNotification BatchEndNotice(const TBatchResult &result, const TAppStrings &strings, const QString &iconName)
{
    const TOwnModuleStrings &t = strings.Own;
    const QString &rule = t.PluralRule;
    TDesktopNotification n;
    n.AppIcon = iconName;
    n.DesktopEntry = iconName;
    // A batch stopped by a message counts as aborted even when Aborted is false.
    n.Summary = result.Aborted || !result.StopMessage.isEmpty() ? FormatMsg(t.stNotifyAborted)
                                                                 : FormatMsg(t.stNotifyFinished);
    // The error phrase is pluralised by ErrorCount first, then passed into the converted phrase,
    // which is pluralised by Converted under the same rule.
    n.Body = result.ErrorCount > 0
                 ? FormatPlural(t.stNotifyConvertedErrors, result.Converted, rule,
                                FormatPlural(t.stNotifyErrors, result.ErrorCount, rule))
                 : FormatPlural(t.stNotifyConverted, result.Converted, rule);
    return n;
}
