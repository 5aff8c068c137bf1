#pragma once

// The string table: every user-visible text, English built in, overridable by
// language files (INI). The keys, members and English texts live in one table
// (AppStringsTable.h); the records, the defaults, the reader and the writer below
// are all derived from it.

#include "core/i18n/AppStringsTable.h"

#include <QString>

#include <span>

class TIniFile;

#define WL_DECLARE_KEYED_MEMBER(member, key, english) QString member;
#define WL_DECLARE_BUILTIN_MEMBER(member, english) QString member;
#define WL_DECLARE_GROUP_RECORD(group, type, section, keyed, builtin) \
    struct type {                                                     \
        keyed(WL_DECLARE_KEYED_MEMBER)                                \
        builtin(WL_DECLARE_BUILTIN_MEMBER)                            \
        bool operator==(const type &) const = default;                \
    };

// TMainModuleStrings, TErrorsModuleStrings, TFileInfoModuleStrings, TOptionsModuleStrings,
// TProgressModuleStrings, TAboutModuleStrings, TToolsInfoModuleStrings,
// TDirectoryListModuleStrings and TCheckUpdateModuleStrings.
WL_STRING_GROUPS(WL_DECLARE_GROUP_RECORD)

#undef WL_DECLARE_GROUP_RECORD
#undef WL_DECLARE_BUILTIN_MEMBER
#undef WL_DECLARE_KEYED_MEMBER

class TAppStrings;

// One text of the table, for code that walks all of them (writers, checks, key lists).
struct TAppStringEntry {
    const char *section; // section in the language file
    const char *key;     // key in the language file; nullptr for built-in-only members
    const char *member;  // member name in its record
    const char *english; // built-in text
    QString &(*ref)(TAppStrings &);

    bool isBuiltinOnly() const { return key == nullptr; }
    QString &value(TAppStrings &s) const { return ref(s); }
    const QString &value(const TAppStrings &s) const { return ref(const_cast<TAppStrings &>(s)); }
};

class TAppStrings
{
public:
    static constexpr auto InfoSection = "INFO";
    static constexpr auto LangNameInEnglishKey = "LangName_InEnglish";
    static constexpr auto LangNameNativeKey = "LangName_Native";

    // Filled with English.
    TAppStrings();

    QString LanguageName;
#define WL_DECLARE_GROUP_MEMBER(group, type, section, keyed, builtin) type group;
    WL_STRING_GROUPS(WL_DECLARE_GROUP_MEMBER)
#undef WL_DECLARE_GROUP_MEMBER

    // Every member back to its built-in English text; LanguageName "English".
    void SetEN();

    // Overrides the texts with those of a language file. Does nothing when fName is
    // not an existing file. Never resets first: callers switching languages call
    // SetEN before. Keys missing from the file keep the text in force.
    void LoadFromFile(const QString &fName);
    void LoadFromIni(const TIniFile &ini);

    // A complete language file of the texts in force: section INFO with the language
    // name, then every section and key of the table.
    TIniFile toIni() const;
    // Written atomically; false when it could not be written.
    bool SaveToFile(const QString &fName) const;

    bool operator==(const TAppStrings &) const = default;

    // The keys read from language files, in file order: INFO's
    // LangName_InEnglish (filling LanguageName) first, then each group's keys.
    static std::span<const TAppStringEntry> keyedEntries();
    // The members that keep their built-in text and are never read from a file.
    static std::span<const TAppStringEntry> builtinOnlyEntries();
    // The group sections, in file order: the nine classic ones, then the program's own.
    static std::span<const char *const> groupSections();
};

// Expands a stored text for use: backslash-n becomes CR LF, backslash-t a tab, then
// the first "%s" takes arg1 and the next "%s" of the text takes arg2. Placeholders
// are found in the text only, never inside an argument; a third "%s" stays as it is.
QString FormatMsg(const QString &text, const QString &arg1 = QString(), const QString &arg2 = QString());

// Texts with plural forms, as Qt's "%n" texts: the forms are separated by "|", "%n"
// stands for the number. The language's rule (the PluralRule text) picks the form:
// "one-other" (English, German, Spanish: 1 file, 0 files), "zero-one-other" (French:
// 0 and 1 singular), "one-few-many" (Polish: 1, 2-4 except 12-14, the rest). A text
// with fewer forms uses its last one.
int PluralFormIndex(qint64 n, const QString &rule);
// The chosen form with "%n" filled in, then expanded as FormatMsg with arg.
QString FormatPlural(const QString &text, qint64 n, const QString &rule, const QString &arg = QString());
