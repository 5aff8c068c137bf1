/*
 * Maps a numeric language id to a default language file, lists the language files in a folder, and
 * loads a chosen file into the app's strings. The ChooseStartLanguage overloads all end in the one
 * taking a TIniFile. On a later run it loads the file named under MAIN/LanguageIni. On a first run
 * it derives a name from the id and keeps that name only if the file exists. LanguageRows exposes
 * the LanguageIni key as a settings row of TLookParams.
 */
#include "core/i18n/LanguageSetup.h"

#include "core/base/IniFile.h"
#include "core/platform/Platform.h"

#include <QFileInfo>

QString LanguageFileForPrimaryId(int id)
{
    // Any id without a case, for example 0x03, falls back to English.ini; only a name is returned,
    // with no check that the file exists.
    switch (id) {
    case 0x01: return QStringLiteral("Arabic.ini");
    case 0x02: return QStringLiteral("Bulgarian.ini");
    case 0x04: return QStringLiteral("Chinese.ini");
    case 0x05: return QStringLiteral("Czech.ini");
    case 0x06: return QStringLiteral("Danish.ini");
    case 0x07: return QStringLiteral("German.ini");
    case 0x08: return QStringLiteral("Greek.ini");
    case 0x0A: return QStringLiteral("Spanish.ini");
    case 0x0B: return QStringLiteral("Finnish.ini");
    case 0x0C: return QStringLiteral("French.ini");
    case 0x0D: return QStringLiteral("Hebrew.ini");
    case 0x0E: return QStringLiteral("Hungarian.ini");
    case 0x0F: return QStringLiteral("Icelandic.ini");
    case 0x10: return QStringLiteral("Italian.ini");
    case 0x11: return QStringLiteral("Japanese.ini");
    case 0x12: return QStringLiteral("Korean.ini");
    case 0x13: return QStringLiteral("Dutch.ini");
    case 0x14: return QStringLiteral("Norwegian.ini");
    case 0x15: return QStringLiteral("Polish.ini");
    case 0x16: return QStringLiteral("Portuguese_BR.ini");
    case 0x18: return QStringLiteral("Romanian.ini");
    case 0x19: return QStringLiteral("Russian.ini");
    case 0x1A: return QStringLiteral("Croatian.ini");
    case 0x1B: return QStringLiteral("Slovak.ini");
    case 0x1C: return QStringLiteral("Albanian.ini");
    case 0x1D: return QStringLiteral("Swedish.ini");
    case 0x1E: return QStringLiteral("Thai.ini");
    case 0x1F: return QStringLiteral("Turkish.ini");
    case 0x22: return QStringLiteral("Ukrainian.ini");
    case 0x23: return QStringLiteral("Belarusian.ini");
    case 0x24: return QStringLiteral("Slovenian.ini");
    case 0x25: return QStringLiteral("Estonian.ini");
    case 0x26: return QStringLiteral("Latvian.ini");
    case 0x27: return QStringLiteral("Lithuanian.ini");
    case 0x2A: return QStringLiteral("Vietnamese.ini");
    default: return QStringLiteral("English.ini");
    }
}

TLangIniList PrepareLangIniList(const QString &langDir)
{
    TLangIniList list;
    // The box then lists languages by their English names; the extension is passed without a dot.
    list.SectionWithDisplayName = QStringLiteral("INFO");
    list.DisplayNameID = QStringLiteral("LangName_InEnglish");
    list.AddIniFilesFromDir(langDir, QStringLiteral("ini"));
    return list;
}

QString LanguageFilePath(const QString &langDir, const QString &languageIni)
{
    // An empty name gives an empty path rather than "lang/"; otherwise ("lang", "German.ini")
    // gives "lang/German.ini".
    if (languageIni.isEmpty())
        return QString();
    return langDir + QLatin1Char('/') + languageIni;
}

void ApplyLanguage(TAppStrings &strings, const QString &langDir, const QString &languageIni)
{
    // Unlike ChooseStartLanguage, this calls SetEN before loading, so a change at run time starts
    // from that reset rather than from the earlier file's strings.
    strings.SetEN();
    strings.LoadFromFile(LanguageFilePath(langDir, languageIni));
}

QString ChooseStartLanguage(TAppStrings &strings, const QString &langDir, bool firstRun,
                            const QString &settingsFile, int primaryLanguageId)
{
    // On a first run the settings file is never opened; an empty TIniFile is passed, and that
    // branch does not read it.
    return ChooseStartLanguage(strings, langDir, firstRun, firstRun ? TIniFile() : TIniFile(settingsFile),
                               primaryLanguageId);
}

QString ChooseStartLanguage(TAppStrings &strings, const QString &langDir, bool firstRun, const TIniFile &settings,
                            int primaryLanguageId)
{
    // Later runs use the stored name as is, even when it is empty, and return it without checking
    // that the file exists.
    if (!firstRun) {
        const QString languageIni = settings.readString(QStringLiteral("MAIN"), QStringLiteral("LanguageIni"));
        strings.LoadFromFile(LanguageFilePath(langDir, languageIni));
        return languageIni;
    }

    const QString name = LanguageFileForPrimaryId(primaryLanguageId);
    const QString fullName = LanguageFilePath(langDir, name);
    QString languageIni;
    // The derived name is returned only when its file exists, so a missing file gives an empty
    // result, though its path still goes to LoadFromFile.
    if (QFileInfo(fullName).isFile())
        languageIni = name;
    strings.LoadFromFile(fullName);
    return languageIni;
}

QString ChooseStartLanguage(TAppStrings &strings, const QString &langDir, bool firstRun,
                            const QString &settingsFile)
{
    // Takes the system's language id; the overload with an explicit id lets a caller supply its
    // own.
    return ChooseStartLanguage(strings, langDir, firstRun, settingsFile, Platform::systemPrimaryLanguageId());
}

const TSettingsRows<TLookParams> &LanguageRows()
{
    // Built once, on the first call; the row binds the text key LanguageIni to
    // TLookParams::LanguageIni through the accessor lambda.
    static const TSettingsRows<TLookParams> rows = {
        TextKey<TLookParams>(7, "LanguageIni", TKeyKind::Text, [](TLookParams &s) -> QString & { return s.LanguageIni; }),
    };
    return rows;
}
