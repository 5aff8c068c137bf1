// The list of language files and the choice of language at start.

#include "core/base/IniFile.h"
#include "core/i18n/LangIniList.h"
#include "core/i18n/LanguageSetup.h"
#include "core/platform/Platform.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Returns false when the file cannot be opened or fewer bytes were written than given. Truncate
// lets a test overwrite a file it already wrote.
bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return f.write(bytes) == bytes.size();
}

// Builds a language file as UTF-8 with a byte-order mark and CRLF line ends. A null argument
// leaves its key out entirely, while an empty string writes the key with an empty value; the
// "EmptyName.ini" case depends on that difference. The [MAIN] header is written even when neither
// Yes nor No is given.
QByteArray languageFile(const char *inEnglish, const char *native, const char *yes, const char *no = nullptr)
{
    QByteArray b = "\xEF\xBB\xBF[INFO]\r\n";
    if (inEnglish)
        b += QByteArray("LangName_InEnglish=") + inEnglish + "\r\n";
    if (native)
        b += QByteArray("LangName_Native=") + native + "\r\n";
    b += "[MAIN]\r\n";
    if (yes)
        b += QByteArray("Yes=") + yes + "\r\n";
    if (no)
        b += QByteArray("No=") + no + "\r\n";
    return b;
}

} // namespace

// Each test function writes its own files into a fresh "lang" folder and checks the language list,
// the table from system language ids to file names, and the start-up choice of language.
class TestLangIniList : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // QtTest runs init before every test function, so no test sees files left over by an earlier
    // one.
    void init();

    void listsOnlyFilesWithADisplayName();
    void extensionWithOrWithoutDot();
    void missingFolderGivesEmptyList();
    void sortedByDisplayName();
    void itemByShortFileName_data();
    void itemByShortFileName();
    void itemOutOfRange();
    void customDisplayNameKey();

    void fileForPrimaryId_data();
    void fileForPrimaryId();
    void systemLanguagesMapToFiles_data();
    void systemLanguagesMapToFiles();

    void firstRunPicksSystemLanguage();
    void firstRunWithoutTheFileStaysEnglish();
    void firstRunPortugueseAndCatalan_data();
    void firstRunPortugueseAndCatalan();
    void laterRunsUseTheSettingsFile();
    void laterRunWithMissingFileStaysEnglish();
    void laterRunWithoutSettingLoadsNothing();
    void applyLanguageResetsFirst();

private:
    // This is a pointer so init can replace the folder for each test function.
    QTemporaryDir *m_tmp = nullptr;
    QString m_lang;
    // Returns the path of a file inside the current test's lang folder, e.g. lang("Polish.ini")
    // gives "<tmp>/lang/Polish.ini".
    QString lang(const QString &name) const { return m_lang + QLatin1Char('/') + name; }
};

void TestLangIniList::init()
{
    // Deleting the previous QTemporaryDir removes its folder from disk before a new one is made.
    delete m_tmp;
    m_tmp = new QTemporaryDir;
    QVERIFY(m_tmp->isValid());
    m_lang = m_tmp->filePath(QStringLiteral("lang"));
    QVERIFY(QDir().mkpath(m_lang));
}

// Of the nine entries written, only Polish.ini and German.INI qualify. The other seven are dropped
// for these reasons: NoInfo.ini has no [INFO] section. NativeOnly.ini lacks the English name,
// which is the default display key. EmptyName.ini has an empty English name. Garbage.ini is
// binary. Notes.txt has the wrong extension. sub/French.ini is in a subfolder, which is not
// searched. Folder.ini is a directory.
void TestLangIniList::listsOnlyFilesWithADisplayName()
{
    QVERIFY(writeBytes(lang(QStringLiteral("Polish.ini")), languageFile("Polish", "Polski", "Tak")));
    QVERIFY(writeBytes(lang(QStringLiteral("German.INI")), languageFile("German", "Deutsch", "Ja")));
    QVERIFY(writeBytes(lang(QStringLiteral("NoInfo.ini")), QByteArray("[MAIN]\r\nYes=Si\r\n")));
    QVERIFY(writeBytes(lang(QStringLiteral("NativeOnly.ini")), languageFile(nullptr, "Italiano", "Si")));
    QVERIFY(writeBytes(lang(QStringLiteral("EmptyName.ini")), languageFile("", "Nada", "Si")));
    QVERIFY(writeBytes(lang(QStringLiteral("Garbage.ini")), QByteArray("\x00\xFF\x13\x37 garbage", 12)));
    QVERIFY(writeBytes(lang(QStringLiteral("Notes.txt")), languageFile("Notes", "Notes", "x")));
    QVERIFY(QDir().mkpath(lang(QStringLiteral("sub"))));
    QVERIFY(writeBytes(lang(QStringLiteral("sub/French.ini")), languageFile("French", "Francais", "Oui")));
    QVERIFY(QDir().mkpath(lang(QStringLiteral("Folder.ini"))));

    TLangIniList list;
    list.AddIniFilesFromDir(m_lang, QStringLiteral("ini"));
    // German.INI counting here shows that the extension is matched without regard to case.
    QCOMPARE(list.Count(), 2);

    // German comes first because items are sorted by display name, not by file name.
    const TLangIniListItem *de = list.GetItem(0);
    QVERIFY(de);
    QCOMPARE(de->DisplayName, QStringLiteral("German"));
    QCOMPARE(de->LangName_InEnglish, QStringLiteral("German"));
    QCOMPARE(de->LangName_Native, QStringLiteral("Deutsch"));
    // FileName is absolute and keeps the case of the file on disk.
    QCOMPARE(de->FileName, QFileInfo(lang(QStringLiteral("German.INI"))).absoluteFilePath());

    const TLangIniListItem *pl = list.GetItem(1);
    QVERIFY(pl);
    QCOMPARE(pl->DisplayName, QStringLiteral("Polish"));
    QCOMPARE(pl->LangName_Native, QStringLiteral("Polski"));
    QCOMPARE(QFileInfo(pl->FileName).fileName(), QStringLiteral("Polish.ini"));
}

// ".ini" and "ini" select the same files. Polish.lng is found only when "lng" is asked for, and
// only Polish.ini when "ini" is asked for.
void TestLangIniList::extensionWithOrWithoutDot()
{
    QVERIFY(writeBytes(lang(QStringLiteral("Polish.ini")), languageFile("Polish", "Polski", "Tak")));
    QVERIFY(writeBytes(lang(QStringLiteral("Polish.lng")), languageFile("PolishLng", "Polski", "Tak")));
    TLangIniList withDot;
    withDot.AddIniFilesFromDir(m_lang, QStringLiteral(".ini"));
    QCOMPARE(withDot.Count(), 1);
    QCOMPARE(withDot.GetItem(0)->DisplayName, QStringLiteral("Polish"));
    TLangIniList other;
    other.AddIniFilesFromDir(m_lang, QStringLiteral("lng"));
    QCOMPARE(other.Count(), 1);
    QCOMPARE(other.GetItem(0)->DisplayName, QStringLiteral("PolishLng"));
}

// A folder that does not exist, or an empty path, gives an empty list rather than an error. The
// same holds for PrepareLangIniList.
void TestLangIniList::missingFolderGivesEmptyList()
{
    TLangIniList list;
    list.AddIniFilesFromDir(m_tmp->filePath(QStringLiteral("nowhere")), QStringLiteral("ini"));
    QCOMPARE(list.Count(), 0);
    list.AddIniFilesFromDir(QString(), QStringLiteral("ini"));
    QCOMPARE(list.Count(), 0);
    QCOMPARE(PrepareLangIniList(m_tmp->filePath(QStringLiteral("nowhere"))).Count(), 0);
}

// The expected order is case-insensitive: "english" sorts between "Czech" and "Zulu". Plain
// code-unit order would put it last, since 'e' (0x65) is greater than 'Z' (0x5A).
void TestLangIniList::sortedByDisplayName()
{
    // File names in the opposite order of the display names.
    QVERIFY(writeBytes(lang(QStringLiteral("a.ini")), languageFile("Zulu", "isiZulu", "Yebo")));
    QVERIFY(writeBytes(lang(QStringLiteral("b.ini")), languageFile("english", "English", "Yes")));
    QVERIFY(writeBytes(lang(QStringLiteral("c.ini")), languageFile("Czech", "Cestina", "Ano")));
    QVERIFY(writeBytes(lang(QStringLiteral("z.ini")), languageFile("Afrikaans", "Afrikaans", "Ja")));
    const TLangIniList list = PrepareLangIniList(m_lang);
    QStringList names;
    for (int i = 0; i < list.Count(); ++i)
        names << list.GetItem(i)->DisplayName;
    QCOMPARE(names, QStringList({QStringLiteral("Afrikaans"), QStringLiteral("Czech"), QStringLiteral("english"),
                                 QStringLiteral("Zulu")}));
}

// Lookup by short name ignores case and surrounding blanks. It needs the extension and takes no
// folder part. A file skipped from the list cannot be found by name.
void TestLangIniList::itemByShortFileName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("displayName"); // empty: no item

    QTest::newRow("exact") << QStringLiteral("Polish.ini") << QStringLiteral("Polish");
    QTest::newRow("lower case") << QStringLiteral("polish.ini") << QStringLiteral("Polish");
    QTest::newRow("upper case, blanks") << QStringLiteral("  POLISH.INI  ") << QStringLiteral("Polish");
    // The file on disk is "GERMAN.INI", so this row checks case folding in the other direction.
    QTest::newRow("upper-case file") << QStringLiteral("german.ini") << QStringLiteral("German");
    QTest::newRow("without extension") << QStringLiteral("Polish") << QString();
    QTest::newRow("skipped file") << QStringLiteral("NoInfo.ini") << QString();
    QTest::newRow("full path is not a short name") << QStringLiteral("lang/Polish.ini") << QString();
    QTest::newRow("empty") << QString() << QString();
}

// GetItemByShortFileName and IndexOfShortFileName must agree: -1 exactly when no item is found,
// otherwise an index whose item is the same pointer.
void TestLangIniList::itemByShortFileName()
{
    QFETCH(QString, name);
    QFETCH(QString, displayName);
    QVERIFY(writeBytes(lang(QStringLiteral("Polish.ini")), languageFile("Polish", "Polski", "Tak")));
    QVERIFY(writeBytes(lang(QStringLiteral("GERMAN.INI")), languageFile("German", "Deutsch", "Ja")));
    QVERIFY(writeBytes(lang(QStringLiteral("NoInfo.ini")), QByteArray("[MAIN]\r\nYes=Si\r\n")));
    const TLangIniList list = PrepareLangIniList(m_lang);
    const TLangIniListItem *item = list.GetItemByShortFileName(name);
    if (displayName.isEmpty()) {
        QVERIFY(!item);
        QCOMPARE(list.IndexOfShortFileName(name), -1);
    } else {
        QVERIFY(item);
        QCOMPARE(item->DisplayName, displayName);
        QCOMPARE(list.GetItem(list.IndexOfShortFileName(name)), item);
    }
}

// GetItem returns null for a negative index, for an index equal to Count, and for any index on an
// empty list.
void TestLangIniList::itemOutOfRange()
{
    QVERIFY(writeBytes(lang(QStringLiteral("Polish.ini")), languageFile("Polish", "Polski", "Tak")));
    const TLangIniList list = PrepareLangIniList(m_lang);
    QCOMPARE(list.Count(), 1);
    QVERIFY(list.GetItem(0));
    QVERIFY(!list.GetItem(-1));
    QVERIFY(!list.GetItem(1));
    QVERIFY(!TLangIniList().GetItem(0));
}

// DisplayNameID, set before the folder is read, decides which [INFO] key supplies DisplayName. It
// also decides which files qualify: NoNative.ini has no LangName_Native and is skipped. The
// English name is still read into its own field.
void TestLangIniList::customDisplayNameKey()
{
    QVERIFY(writeBytes(lang(QStringLiteral("Polish.ini")), languageFile("Polish", "Polski", "Tak")));
    QVERIFY(writeBytes(lang(QStringLiteral("NoNative.ini")), languageFile("Czech", nullptr, "Ano")));
    TLangIniList list;
    // This has to be set before AddIniFilesFromDir, because items take their display name while
    // the folder is read.
    list.DisplayNameID = QStringLiteral("LangName_Native");
    list.AddIniFilesFromDir(m_lang, QStringLiteral("ini"));
    QCOMPARE(list.Count(), 1);
    QCOMPARE(list.GetItem(0)->DisplayName, QStringLiteral("Polski"));
    QCOMPARE(list.GetItem(0)->LangName_InEnglish, QStringLiteral("Polish"));
}

// Maps each primary language id to the file the program ships for it. Portuguese maps to
// Portuguese_BR.ini. Ids without a row of their own, values above the table and -1 all give
// English.ini.
void TestLangIniList::fileForPrimaryId_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("file");
    const struct {
        int id;
        const char *file;
    } rows[] = {
        {0x01, "Arabic.ini"},     {0x02, "Bulgarian.ini"}, {0x04, "Chinese.ini"},     {0x05, "Czech.ini"},
        {0x06, "Danish.ini"},     {0x07, "German.ini"},    {0x08, "Greek.ini"},       {0x0A, "Spanish.ini"},
        {0x0B, "Finnish.ini"},    {0x0C, "French.ini"},    {0x0D, "Hebrew.ini"},      {0x0E, "Hungarian.ini"},
        {0x0F, "Icelandic.ini"},  {0x10, "Italian.ini"},   {0x11, "Japanese.ini"},    {0x12, "Korean.ini"},
        {0x13, "Dutch.ini"},      {0x14, "Norwegian.ini"}, {0x15, "Polish.ini"},      {0x16, "Portuguese_BR.ini"},
        {0x18, "Romanian.ini"},   {0x19, "Russian.ini"},   {0x1A, "Croatian.ini"},    {0x1B, "Slovak.ini"},
        {0x1C, "Albanian.ini"},   {0x1D, "Swedish.ini"},   {0x1E, "Thai.ini"},        {0x1F, "Turkish.ini"},
        {0x22, "Ukrainian.ini"},  {0x23, "Belarusian.ini"}, {0x24, "Slovenian.ini"},  {0x25, "Estonian.ini"},
        {0x26, "Latvian.ini"},    {0x27, "Lithuanian.ini"}, {0x2A, "Vietnamese.ini"},
        // Languages without a file of their own.
        {0x00, "English.ini"},    {0x03, "English.ini"},   {0x09, "English.ini"},     {0x17, "English.ini"},
        {0x20, "English.ini"},    {0x21, "English.ini"},   {0x28, "English.ini"},     {0x29, "English.ini"},
        {0x2B, "English.ini"},    {0x415, "English.ini"},  {-1, "English.ini"},
    };
    // Each row is named after its id in hex, so a failing row shows which id broke.
    for (const auto &r : rows)
        QTest::addRow("0x%02X", r.id) << r.id << QString::fromLatin1(r.file);
}

void TestLangIniList::fileForPrimaryId()
{
    QFETCH(int, id);
    QFETCH(QString, file);
    QCOMPARE(LanguageFileForPrimaryId(id), file);
}

// Starts from QLocale languages, so the platform's conversion to a primary id is checked together
// with the table.
void TestLangIniList::systemLanguagesMapToFiles_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("file");
    QTest::newRow("Polish") << int(QLocale::Polish) << QStringLiteral("Polish.ini");
    QTest::newRow("Portuguese") << int(QLocale::Portuguese) << QStringLiteral("Portuguese_BR.ini");
    // Catalan has no file of its own in the table and falls back to English.ini.
    QTest::newRow("Catalan") << int(QLocale::Catalan) << QStringLiteral("English.ini");
    QTest::newRow("German") << int(QLocale::German) << QStringLiteral("German.ini");
    QTest::newRow("English") << int(QLocale::English) << QStringLiteral("English.ini");
    // The C locale is treated as English.
    QTest::newRow("C locale") << int(QLocale::C) << QStringLiteral("English.ini");
}

void TestLangIniList::systemLanguagesMapToFiles()
{
    QFETCH(int, language);
    QFETCH(QString, file);
    QCOMPARE(LanguageFileForPrimaryId(Platform::primaryLanguageId(QLocale::Language(language))), file);
}

// On a first run the system language decides. The settings path passed in does not exist, so it
// plays no part.
void TestLangIniList::firstRunPicksSystemLanguage()
{
    QVERIFY(writeBytes(lang(QStringLiteral("Polish.ini")), languageFile("Polish", "Polski", "Tak", "Nie")));
    QVERIFY(writeBytes(lang(QStringLiteral("German.ini")), languageFile("German", "Deutsch", "Ja", "Nein")));
    TAppStrings s;
    const QString chosen = ChooseStartLanguage(s, m_lang, true, m_tmp->filePath(QStringLiteral("WaveLore.ini")),
                                               Platform::primaryLanguageId(QLocale::Polish));
    // ChooseStartLanguage returns the short file name it picked and fills s from that file.
    QCOMPARE(chosen, QStringLiteral("Polish.ini"));
    QCOMPARE(s.LanguageName, QStringLiteral("Polish"));
    QCOMPARE(s.Main.Yes, QStringLiteral("Tak"));
    QCOMPARE(s.Main.No, QStringLiteral("Nie"));
}

// Id 0x15 maps to Polish.ini (see the table above), but only German.ini exists. The result is an
// empty name, and s stays equal to the built-in strings; another file present in the folder is not
// taken instead.
void TestLangIniList::firstRunWithoutTheFileStaysEnglish()
{
    QVERIFY(writeBytes(lang(QStringLiteral("German.ini")), languageFile("German", "Deutsch", "Ja", "Nein")));
    TAppStrings s;
    const QString chosen = ChooseStartLanguage(s, m_lang, true, QString(), 0x15);
    QCOMPARE(chosen, QString());
    QVERIFY(s == TAppStrings());
}

void TestLangIniList::firstRunPortugueseAndCatalan_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<bool>("englishPresent");
    QTest::addColumn<QString>("languageIni");
    QTest::addColumn<QString>("yes");
    QTest::newRow("Portuguese") << int(QLocale::Portuguese) << true << QStringLiteral("Portuguese_BR.ini")
                                << QStringLiteral("Sim");
    QTest::newRow("Catalan, English.ini present") << int(QLocale::Catalan) << true << QStringLiteral("English.ini")
                                                  << QStringLiteral("Yes (file)");
    QTest::newRow("Catalan, no English.ini") << int(QLocale::Catalan) << false << QString() << QStringLiteral("Yes");
}

// Catalan maps to English.ini. When that file exists it is loaded, as "Yes (file)" shows. Without
// it the result is empty and the built-in "Yes" remains.
void TestLangIniList::firstRunPortugueseAndCatalan()
{
    QFETCH(int, language);
    QFETCH(bool, englishPresent);
    QFETCH(QString, languageIni);
    QFETCH(QString, yes);
    QVERIFY(writeBytes(lang(QStringLiteral("Portuguese_BR.ini")), languageFile("Portuguese", "Portugues", "Sim")));
    // A file named after the language itself is not what the table picks.
    QVERIFY(writeBytes(lang(QStringLiteral("Catalan.ini")), languageFile("Catalan", "Catala", "Si")));
    if (englishPresent)
        QVERIFY(writeBytes(lang(QStringLiteral("English.ini")), languageFile("English", "English", "Yes (file)")));
    TAppStrings s;
    const QString chosen =
        ChooseStartLanguage(s, m_lang, true, QString(), Platform::primaryLanguageId(QLocale::Language(language)));
    QCOMPARE(chosen, languageIni);
    QCOMPARE(s.Main.Yes, yes);
}

// On a later run the LanguageIni value under [MAIN] of the settings file is used, even though the
// system id passed in is Polish's.
void TestLangIniList::laterRunsUseTheSettingsFile()
{
    QVERIFY(writeBytes(lang(QStringLiteral("Polish.ini")), languageFile("Polish", "Polski", "Tak", "Nie")));
    QVERIFY(writeBytes(lang(QStringLiteral("German.ini")), languageFile("German", "Deutsch", "Ja", "Nein")));
    const QString settings = m_tmp->filePath(QStringLiteral("WaveLore.ini"));
    QVERIFY(writeBytes(settings, QByteArray("\xEF\xBB\xBF[MAIN]\r\nLeft=0\r\nLanguageIni=German.ini\r\n")));
    TAppStrings s;
    // The system says Polish; the saved choice wins.
    const QString chosen = ChooseStartLanguage(s, m_lang, false, settings, 0x15);
    QCOMPARE(chosen, QStringLiteral("German.ini"));
    QCOMPARE(s.Main.Yes, QStringLiteral("Ja"));
    QCOMPARE(s.LanguageName, QStringLiteral("German"));
}

// A saved name whose file is missing is still returned as chosen, but nothing is loaded and the
// strings stay built-in.
void TestLangIniList::laterRunWithMissingFileStaysEnglish()
{
    const QString settings = m_tmp->filePath(QStringLiteral("WaveLore.ini"));
    QVERIFY(writeBytes(settings, QByteArray("[MAIN]\r\nLanguageIni=Klingon.ini\r\n")));
    TAppStrings s;
    const QString chosen = ChooseStartLanguage(s, m_lang, false, settings, 0x15);
    QCOMPARE(chosen, QStringLiteral("Klingon.ini"));
    QVERIFY(s == TAppStrings());
}

// The settings file has no LanguageIni, so nothing may be loaded. The test also checks that a
// missing settings file gives an empty choice.
void TestLangIniList::laterRunWithoutSettingLoadsNothing()
{
    // A language file sitting where an empty name would point must not be taken.
    QVERIFY(writeBytes(m_lang + QStringLiteral(".ini"), languageFile("Wrong", "Wrong", "Wrong")));
    const QString settings = m_tmp->filePath(QStringLiteral("WaveLore.ini"));
    QVERIFY(writeBytes(settings, QByteArray("[MAIN]\r\nLeft=0\r\n")));
    TAppStrings s;
    QCOMPARE(ChooseStartLanguage(s, m_lang, false, settings, 0x15), QString());
    QVERIFY(s == TAppStrings());
    QCOMPARE(ChooseStartLanguage(s, m_lang, false, m_tmp->filePath(QStringLiteral("missing.ini")), 0x15), QString());
    QVERIFY(s == TAppStrings());
}

// ApplyLanguage resets every text to the built-in ones before reading the file. Partial.ini gives
// only Yes, so No falls back to "No" instead of keeping German's "Nein".
void TestLangIniList::applyLanguageResetsFirst()
{
    QVERIFY(writeBytes(lang(QStringLiteral("German.ini")), languageFile("German", "Deutsch", "Ja", "Nein")));
    QVERIFY(writeBytes(lang(QStringLiteral("Partial.ini")), languageFile("Partial", "Partial", "Tak")));
    TAppStrings s;
    ApplyLanguage(s, m_lang, QStringLiteral("German.ini"));
    QCOMPARE(s.Main.No, QStringLiteral("Nein"));
    ApplyLanguage(s, m_lang, QStringLiteral("Partial.ini"));
    QCOMPARE(s.Main.Yes, QStringLiteral("Tak"));
    QCOMPARE(s.Main.No, QStringLiteral("No"));
    // A file deleted since the list was built: the reset still happens.
    ApplyLanguage(s, m_lang, QStringLiteral("German.ini"));
    QVERIFY(QFile::remove(lang(QStringLiteral("German.ini"))));
    // Even when the file can no longer be read, the reset has already happened, so s matches the
    // built-in strings.
    ApplyLanguage(s, m_lang, QStringLiteral("German.ini"));
    QVERIFY(s == TAppStrings());
}

QTEST_GUILESS_MAIN(TestLangIniList)
#include "tst_i18n_langlist.moc"
