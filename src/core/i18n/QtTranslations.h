#pragma once

// Qt's own texts (the standard buttons Yes, No, OK, Cancel, Close, the file dialogs)
// in the language of the string table, from the translations Qt ships
// (Debian: qt6-translations-l10n).

#include <QLocale>
#include <QString>

// The language a language file names in English ("German", "Portuguese (Brazil)");
// QLocale::AnyLanguage when there is none of that name.
QLocale::Language LanguageOfEnglishName(const QString &englishName);

// Replaces the Qt translation in force by the one for englishName. English, an unknown
// name or a language Qt has no translation for leave Qt's English texts. Returns
// whether a translation is now installed. Needs a QCoreApplication.
bool InstallQtTranslations(const QString &englishName);
