#pragma once

// Choosing and applying the interface language.

#include "core/base/AppParams.h"
#include "core/base/SettingsRows.h"
#include "core/i18n/AppStrings.h"
#include "core/i18n/LangIniList.h"

#include <QString>

class TIniFile;

// Language file for a Windows primary language identifier (the low 10 bits of a
// locale id); "English.ini" for any language without a file of its own.
QString LanguageFileForPrimaryId(int id);

// The language files of langDir ("*.ini") that name their language.
TLangIniList PrepareLangIniList(const QString &langDir);

// langDir + "/" + languageIni; empty when languageIni is empty.
QString LanguageFilePath(const QString &langDir, const QString &languageIni);

// Resets the table to English, then loads the named file of langDir over it, so keys
// the file lacks show English rather than the previous language.
void ApplyLanguage(TAppStrings &strings, const QString &langDir, const QString &languageIni);

// The language chosen at start. After the first run: "LanguageIni" of section "MAIN"
// in settingsFile, loaded into strings. On the first run: the file for the system's
// primary language id when langDir holds it, loaded into strings; an absent file
// leaves the texts and gives an empty name. Returns the new LanguageIni.
QString ChooseStartLanguage(TAppStrings &strings, const QString &langDir, bool firstRun,
                            const QString &settingsFile, int primaryLanguageId);
// The same with the settings file already read.
QString ChooseStartLanguage(TAppStrings &strings, const QString &langDir, bool firstRun, const TIniFile &settings,
                            int primaryLanguageId);

// ChooseStartLanguage with the primary language of the running system.
QString ChooseStartLanguage(TAppStrings &strings, const QString &langDir, bool firstRun,
                            const QString &settingsFile);

// The language's key of the settings file, section "MAIN".
const TSettingsRows<TLookParams> &LanguageRows();
