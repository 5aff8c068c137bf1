// The language files shipped in resources/lang: each complete against the generated
// English.ini, with the same placeholders and escapes, valid UTF-8 with a mark, found
// by the language list and the first-start choice, and loaded by the program's own
// reader without a text falling back. Then what the reader does with damaged files.

#include "core/base/IniFile.h"
#include "core/i18n/AppStrings.h"
#include "core/i18n/LangIniList.h"
#include "core/i18n/LanguageSetup.h"
#include "core/i18n/QtTranslations.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QtTest>

namespace {

QString shippedLangDir()
{
    return qEnvironmentVariable("WAVELORE_SOURCE_DIR") + QStringLiteral("/resources/lang");
}

QString generatedEnglishIni()
{
    return qEnvironmentVariable("WAVELORE_BUILD_DIR") + QStringLiteral("/lang/English.ini");
}

// One row per shipped file, so a file added later is checked without touching this test.
// An empty folder gives one row with no file, which fails: a test over nothing proves nothing.
void addShippedFileRows()
{
    QTest::addColumn<QString>("file");
    const QStringList names =
        QDir(shippedLangDir()).entryList({QStringLiteral("*.ini")}, QDir::Files, QDir::Name);
    for (const QString &n : names)
        QTest::newRow(qPrintable(n)) << QDir(shippedLangDir()).filePath(n);
    if (names.isEmpty())
        QTest::newRow("no language files") << QString();
}

QByteArray readBytes(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return f.write(bytes) == bytes.size();
}

// The placeholders and escapes of a text, sorted: a translation may move them, not
// drop, add or change them.
// The placeholders and escapes of a text. A text with plural forms ("|") has them in
// every form; forms that differ show as such.
QStringList markers(const QString &text)
{
    static const QRegularExpression re(QStringLiteral(R"(%s|%n|\\n|\\t)"));
    QList<QStringList> forms;
    for (const QString &form : text.split(QLatin1Char('|'))) {
        QStringList out;
        for (auto it = re.globalMatch(form); it.hasNext();)
            out << it.next().captured();
        out.sort();
        forms << out;
    }
    for (const QStringList &f : std::as_const(forms))
        if (f != forms.first())
            return {QStringLiteral("(forms differ)")};
    return forms.first();
}

void fillWithSentinels(TAppStrings &s)
{
    for (const TAppStringEntry &e : TAppStrings::keyedEntries())
        e.value(s) = QStringLiteral("#sentinel ") + QLatin1String(e.member);
}

} // namespace

class TestLangFiles : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();

    void hasEveryKeyOfEnglish_data() { addShippedFileRows(); }
    void hasEveryKeyOfEnglish();
    void keepsPlaceholdersAndEscapes_data() { addShippedFileRows(); }
    void keepsPlaceholdersAndEscapes();
    void isUtf8WithMark_data() { addShippedFileRows(); }
    void isUtf8WithMark();
    void loadsWithoutFallback_data() { addShippedFileRows(); }
    void loadsWithoutFallback();
    void listedAndChosenAtFirstStart_data() { addShippedFileRows(); }
    void listedAndChosenAtFirstStart();

    void damagedFileFallsBackToEnglish_data();
    void damagedFileFallsBackToEnglish();
    void pluralForms_data() { addShippedFileRows(); }
    void pluralForms();
    void qtTranslationsFollow_data();
    void qtTranslationsFollow();

private:
    TIniFile m_english;
    QTemporaryDir m_dir;
};

void TestLangFiles::initTestCase()
{
    QVERIFY2(!qEnvironmentVariable("WAVELORE_SOURCE_DIR").isEmpty(), "WAVELORE_SOURCE_DIR is not set");
    QVERIFY2(QFileInfo(generatedEnglishIni()).isFile(),
             qPrintable(generatedEnglishIni() + QStringLiteral(" was not generated")));
    QVERIFY(m_english.load(generatedEnglishIni()));
    QVERIFY(m_dir.isValid());
}

// Every section and key of English.ini, so no text of the translated program shows
// English. Missing keys are named, for whoever adds them.
void TestLangFiles::hasEveryKeyOfEnglish()
{
    QFETCH(QString, file);
    QVERIFY2(!file.isEmpty(), qPrintable(shippedLangDir() + QStringLiteral(" holds no language file")));
    TIniFile ini;
    QVERIFY(ini.load(file, TIniFile::Decoding::Text));

    QStringList missing, empty;
    for (const QString &section : m_english.sections()) {
        for (const QString &key : m_english.keys(section)) {
            if (!ini.valueExists(section, key))
                missing << section + QLatin1Char('/') + key;
            else if (ini.readString(section, key).isEmpty())
                empty << section + QLatin1Char('/') + key;
        }
    }
    QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("%1 key(s) missing: %2")
                                               .arg(missing.size())
                                               .arg(missing.join(QStringLiteral(", ")))));
    QVERIFY2(empty.isEmpty(), qPrintable(QStringLiteral("empty: ") + empty.join(QStringLiteral(", "))));

    // Nothing the program would not read: a misspelt key is a missing translation.
    QStringList unknown;
    for (const QString &section : ini.sections()) {
        if (!m_english.sectionExists(section)) {
            unknown << QLatin1Char('[') + section + QLatin1Char(']');
            continue;
        }
        for (const QString &key : ini.keys(section))
            if (!m_english.valueExists(section, key))
                unknown << section + QLatin1Char('/') + key;
    }
    QVERIFY2(unknown.isEmpty(), qPrintable(QStringLiteral("not read by the program: ") + unknown.join(QStringLiteral(", "))));
}

void TestLangFiles::keepsPlaceholdersAndEscapes()
{
    QFETCH(QString, file);
    QVERIFY2(!file.isEmpty(), qPrintable(shippedLangDir() + QStringLiteral(" holds no language file")));
    TIniFile ini;
    QVERIFY(ini.load(file, TIniFile::Decoding::Text));

    QStringList wrong;
    for (const QString &section : m_english.sections()) {
        if (section == QLatin1String(TAppStrings::InfoSection))
            continue;
        for (const QString &key : m_english.keys(section)) {
            if (!ini.valueExists(section, key))
                continue; // reported by hasEveryKeyOfEnglish
            const QString english = m_english.readString(section, key);
            const QString text = ini.readString(section, key);
            if (markers(english) != markers(text))
                wrong << QStringLiteral("%1/%2: [%3] instead of [%4]")
                             .arg(section, key, markers(text).join(QLatin1Char(' ')),
                                  markers(english).join(QLatin1Char(' ')));
        }
    }
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QLatin1Char('\n'))));
}

// With a mark the reader takes UTF-8 under any locale; without one it would use the
// locale's encoding.
void TestLangFiles::isUtf8WithMark()
{
    QFETCH(QString, file);
    QVERIFY2(!file.isEmpty(), qPrintable(shippedLangDir() + QStringLiteral(" holds no language file")));
    const QByteArray bytes = readBytes(file);
    QVERIFY2(bytes.startsWith("\xEF\xBB\xBF"), "no UTF-8 byte-order mark");
    QStringDecoder dec(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = dec(bytes.mid(3));
    QVERIFY2(!dec.hasError(), "not valid UTF-8");
    QVERIFY2(!text.contains(QChar(0)), "holds a NUL character");
    QVERIFY2(!text.contains(QChar::ReplacementCharacter), "holds a replacement character");
}

// Through the program's own reader: every text of the table comes from the file.
void TestLangFiles::loadsWithoutFallback()
{
    QFETCH(QString, file);
    QVERIFY2(!file.isEmpty(), qPrintable(shippedLangDir() + QStringLiteral(" holds no language file")));
    TAppStrings s;
    fillWithSentinels(s);
    s.LoadFromFile(file);

    QStringList fellBack;
    for (const TAppStringEntry &e : TAppStrings::keyedEntries())
        if (e.value(s).startsWith(QLatin1String("#sentinel ")))
            fellBack << QLatin1String(e.section) + QLatin1Char('/') + QLatin1String(e.key);
    QVERIFY2(fellBack.isEmpty(), qPrintable(QStringLiteral("not in the file: ") + fellBack.join(QStringLiteral(", "))));

    const TIniFile ini(file);
    const QString inEnglish = ini.readString(QStringLiteral("INFO"), QStringLiteral("LangName_InEnglish"));
    QVERIFY(!inEnglish.isEmpty());
    QCOMPARE(s.LanguageName, inEnglish);
    // A translation, not a copy of English: most texts differ from the built-in ones.
    TAppStrings en;
    int same = 0;
    for (const TAppStringEntry &e : TAppStrings::keyedEntries())
        if (e.value(s) == e.value(en))
            ++same;
    QVERIFY2(same * 4 < int(TAppStrings::keyedEntries().size()),
             qPrintable(QStringLiteral("%1 texts are the English ones").arg(same)));
}

// The options window lists the file under its English and its own name, and the first
// start on a system of that language picks it.
void TestLangFiles::listedAndChosenAtFirstStart()
{
    QFETCH(QString, file);
    QVERIFY2(!file.isEmpty(), qPrintable(shippedLangDir() + QStringLiteral(" holds no language file")));
    const QString shortName = QFileInfo(file).fileName();

    const TLangIniList list = PrepareLangIniList(shippedLangDir());
    const TLangIniListItem *item = list.GetItemByShortFileName(shortName);
    QVERIFY2(item, "not in the language list");
    QVERIFY(!item->LangName_InEnglish.isEmpty());
    QVERIFY(!item->LangName_Native.isEmpty());
    QCOMPARE(item->DisplayName, item->LangName_InEnglish);

    int primaryId = -1;
    for (int id = 1; id < 0x400 && primaryId < 0; ++id)
        if (LanguageFileForPrimaryId(id) == shortName)
            primaryId = id;
    QVERIFY2(primaryId > 0, "no system language picks this file name");

    TAppStrings s;
    const QString chosen = ChooseStartLanguage(s, shippedLangDir(), true, QString(), primaryId);
    QCOMPARE(chosen, shortName);
    QCOMPARE(s.LanguageName, item->LangName_InEnglish);
    QCOMPARE(s.Main.Yes, TIniFile(file).readString(QStringLiteral("MAIN"), QStringLiteral("Yes")));
}

// A damaged language file chosen after German: no crash, and whatever the file does
// not give readably shows English, not German.
void TestLangFiles::damagedFileFallsBackToEnglish_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("language");   // LanguageName after loading
    QTest::addColumn<QString>("yes");        // Main.Yes after loading
    QTest::addColumn<QString>("caption");    // Progress.Caption after loading

    const QByteArray german = readBytes(QDir(shippedLangDir()).filePath(QStringLiteral("German.ini")));
    QVERIFY2(!german.isEmpty(), "German.ini is needed for this test");
    const QString text = QString::fromUtf8(german.startsWith("\xEF\xBB\xBF") ? german.mid(3) : german);

    QTest::newRow("empty") << QByteArray() << QString() << QStringLiteral("Yes") << QStringLiteral("Conversion");
    QTest::newRow("only a mark") << QByteArray("\xEF\xBB\xBF") << QString() << QStringLiteral("Yes")
                                 << QStringLiteral("Conversion");

    QRandomGenerator rng(16);
    QByteArray garbage(32 * 1024, '\0');
    for (char &c : garbage)
        c = char(rng.bounded(256));
    QTest::newRow("binary") << garbage << QString() << QStringLiteral("Yes") << QStringLiteral("Conversion");
    // Read as the locale's encoding, every name has a NUL between its letters and
    // matches nothing.
    QTest::newRow("UTF-16LE without a mark")
        << QByteArray(QStringEncoder(QStringEncoder::Utf16LE)(text)) << QString() << QStringLiteral("Yes")
        << QStringLiteral("Conversion");
    QTest::newRow("UTF-16BE without a mark")
        << QByteArray(QStringEncoder(QStringEncoder::Utf16BE)(text)) << QString() << QStringLiteral("Yes")
        << QStringLiteral("Conversion");
    // The same text with a mark is read in full: the rows above fail for the missing
    // mark, not for the text.
    QTest::newRow("UTF-16LE with a mark")
        << QByteArray(QStringEncoder(QStringEncoder::Utf16LE, QStringEncoder::Flag::WriteBom)(text))
        << QStringLiteral("German") << QStringLiteral("Ja") << QStringLiteral("Konvertierung");

    // Keys missing: the [Progress] section cut out, the rest German.
    QByteArray noProgress = german;
    const qsizetype from = noProgress.indexOf("[Progress]");
    const qsizetype to = noProgress.indexOf("[About]");
    QVERIFY(from > 0 && to > from);
    noProgress.remove(from, to - from);
    QTest::newRow("a section missing") << noProgress << QStringLiteral("German") << QStringLiteral("Ja")
                                       << QStringLiteral("Conversion");
    // Cut off in the middle of the file, inside a multi-byte letter.
    const qsizetype letter = german.indexOf("Kan\xC3\xA4le");
    QVERIFY(letter > 0);
    const qsizetype cut = letter + 4;
    QTest::newRow("cut in a letter") << german.left(cut) << QStringLiteral("German") << QStringLiteral("Ja")
                                     << QStringLiteral("Conversion");
}

void TestLangFiles::damagedFileFallsBackToEnglish()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, language);
    QFETCH(QString, yes);
    QFETCH(QString, caption);

    const QString dir = m_dir.path();
    QVERIFY(QFile::copy(QDir(shippedLangDir()).filePath(QStringLiteral("German.ini")),
                        QDir(dir).filePath(QStringLiteral("German.ini")))
            || QFileInfo::exists(QDir(dir).filePath(QStringLiteral("German.ini"))));
    QVERIFY(writeBytes(QDir(dir).filePath(QStringLiteral("Damaged.ini")), content));

    TAppStrings s;
    ApplyLanguage(s, dir, QStringLiteral("German.ini"));
    QCOMPARE(s.Main.Yes, QStringLiteral("Ja"));
    ApplyLanguage(s, dir, QStringLiteral("Damaged.ini"));
    QCOMPARE(s.LanguageName, language);
    QCOMPARE(s.Main.Yes, yes);
    QCOMPARE(s.Progress.Caption, caption);
    // The table stays complete: no text is left empty by a damaged file (the language
    // name, first, is empty when the file names none).
    for (const TAppStringEntry &e : TAppStrings::keyedEntries().subspan(1))
        QVERIFY2(!e.value(s).isEmpty(), e.key);
    // The language list skips what names no language and does not stop at it.
    const TLangIniList list = PrepareLangIniList(dir);
    QVERIFY(list.GetItemByShortFileName(QStringLiteral("German.ini")));
    QCOMPARE(list.GetItemByShortFileName(QStringLiteral("Damaged.ini")) != nullptr, !language.isEmpty());
}

// Each file names a plural rule the program knows, and its plural texts have no more
// forms than that rule picks from; "Added 1 files" never shows.
void TestLangFiles::pluralForms()
{
    QFETCH(QString, file);
    QVERIFY2(!file.isEmpty(), qPrintable(shippedLangDir() + QStringLiteral(" holds no language file")));
    TAppStrings s;
    s.LoadFromFile(file);
    const QHash<QString, int> rules{{QStringLiteral("one-other"), 2},
                                    {QStringLiteral("zero-one-other"), 2},
                                    {QStringLiteral("one-few-many"), 3}};
    QVERIFY2(rules.contains(s.Own.PluralRule), qPrintable(s.Own.PluralRule));
    const int forms = rules.value(s.Own.PluralRule);
    for (const QString *text : {&s.Own.stFilesAdded, &s.Own.stFilesAddedSkipped, &s.Own.stSkippedDuplicate,
                                &s.Own.stSkippedNotMedia, &s.Own.stSkippedMissing}) {
        QVERIFY2(text->count(QLatin1Char('|')) < forms, qPrintable(*text));
        QVERIFY2(text->contains(QLatin1String("%n")), qPrintable(*text));
    }
    // One file and many files read differently where the language tells them apart.
    if (s.Own.stFilesAdded.contains(QLatin1Char('|')))
        QVERIFY(FormatPlural(s.Own.stFilesAdded, 1, s.Own.PluralRule)
                != QString(FormatPlural(s.Own.stFilesAdded, 7, s.Own.PluralRule)).replace(QLatin1Char('7'), QLatin1Char('1')));
}

// Qt's standard buttons follow the language; English and unknown names give Qt's own.
void TestLangFiles::qtTranslationsFollow_data()
{
    QTest::addColumn<QString>("languageFile");
    QTest::addColumn<QString>("cancel");
    QTest::addColumn<bool>("installed");
    QTest::newRow("German") << "German.ini" << "Abbrechen" << true;
    QTest::newRow("French") << "French.ini" << "Annuler" << true;
    QTest::newRow("Spanish") << "Spanish.ini" << "Cancelar" << true;
    QTest::newRow("Polish") << "Polish.ini" << "Anuluj" << true;
    QTest::newRow("English after Polish") << "" << "Cancel" << false;
}
void TestLangFiles::qtTranslationsFollow()
{
    QFETCH(QString, languageFile);
    QFETCH(QString, cancel);
    QFETCH(bool, installed);
    TAppStrings s;
    if (!languageFile.isEmpty())
        s.LoadFromFile(QDir(shippedLangDir()).filePath(languageFile));
    QCOMPARE(InstallQtTranslations(s.LanguageName), installed);
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), cancel);
    QCOMPARE(LanguageOfEnglishName(QStringLiteral("Portuguese (Brazil)")), QLocale::Portuguese);
    QCOMPARE(LanguageOfEnglishName(QStringLiteral("Klingon")), QLocale::AnyLanguage);
}

QTEST_GUILESS_MAIN(TestLangFiles)
#include "tst_i18n_langfiles.moc"
