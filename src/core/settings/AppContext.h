#pragma once

// What both front ends start from, built once: the folders and tools, the settings
// file as read at start, the first-run flag and the string table in its language.

#include "core/base/IniFile.h"
#include "core/base/AppParams.h"
#include "core/i18n/AppStrings.h"
#include "core/i18n/LangIniList.h"

#include <QString>

struct TAppContextOptions {
    // Where the files the user changes live, for a copy taken as portable; empty: as
    // LocateAppFolders decides (beside a portable copy, else the user's XDG folders).
    QString ConfigDir;
    // Nothing on disk changes: no configuration or profiles folder is made and the
    // settings file is not rewritten. For the command-line tools.
    bool ReadOnly = false;
    // Primary language id that picks the language of a first run; -1 asks the system.
    int PrimaryLanguageId = -1;
};

// Puts new tool locations into params and looks every tool up again, once. Commands
// are built from the result; nothing looks at the disk per command.
void ApplyToolLocations(TToolLocations &params, const TToolLocations &locations, const QString &appDir);

struct TAppContext {
    QString AppDir;
    TAppParams AppParams;
    TAppStrings Strings;
    TLangIniList LangIniList;
    bool FirstRun = true;
    // The settings file as read at start; empty when there was none or it could not be
    // read. Whoever owns a key reads it from here, so the file is read only once.
    TIniFile SettingsFile;
    bool SettingsFileRead = false;
    // The tool locations in force: at start the settings file's, then the last ones set.
    TToolLocations ToolLocations;

    // For the options window: new tool locations take effect at once (ApplyToolLocations).
    void setToolLocations(const TToolLocations &locations);
};

// In this order: the folders under appDir and the configuration folder; the tools; the
// settings file, read once; the first-run flag; the language list and the language of
// the start (the last run's, or on a first run the system's); then the program's own
// keys of the settings file, whose saved language then wins. Unless read-only, a file
// read is written back at once, as the program writes it.
TAppContext LoadAppContext(const QString &appDir, const TAppContextOptions &options = {});
