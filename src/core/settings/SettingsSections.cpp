/*
 * Builds, for each section of the settings file, the flat list of rows that reading and writing
 * walk through. Each feature's row list is bound to the record that holds its values and is
 * appended in a fixed order. Only the "MAIN" list depends on which records are given.
 */
#include "core/settings/SettingsSections.h"

#include "core/encoding/EncoderSettings.h"
#include "core/encoding/OutputSettings.h"
#include "core/filelist/ListBehaviour.h"
#include "core/i18n/LanguageSetup.h"
#include "core/settings/AppPaths.h"
#include "core/settings/VisualStyleRules.h"
#include "core/settings/WindowSettings.h"

QList<TBoundSettingsRow> MainSectionRows(const TMainRecords &records)
{
    QList<TBoundSettingsRow> rows;
    if (TMainSettings *window = records.Window) {
        BindRows(rows, MainWindowRows(), *window);
        BindRows(rows, OutputSettingsRows(), window->Output);
    }
    if (TAppParams *app = records.App) {
        // The explicit type argument binds each list to the matching part of *app, here its
        // TToolLocations values. Language and style rows both bind to its TLookParams part.
        BindRows<TToolLocations>(rows, ToolLocationRows(), *app);
        BindRows<TLookParams>(rows, LanguageRows(), *app);
        BindRows<TAppFiles>(rows, AppFileRows(), *app);
        BindRows<TListBehaviour>(rows, ListBehaviourRows(), *app);
        BindRows<TLookParams>(rows, StyleRows(), *app);
        BindRows(rows, UpdateCheckRows(), *app);
    }
    if (EncoderSettings *encoder = records.Encoder)
        BindRows(rows, EncoderSettingsFileRows(), *encoder);
    return rows;
}

QList<TBoundSettingsRow> ProgressSectionRows(TProgressSettings &s)
{
    QList<TBoundSettingsRow> rows;
    BindRows(rows, ProgressWindowRows(), s);
    return rows;
}

QList<TBoundSettingsRow> FileInfoSectionRows(TFileInfoSettings &s)
{
    QList<TBoundSettingsRow> rows;
    BindRows(rows, FileInfoWindowRows(), s);
    return rows;
}
