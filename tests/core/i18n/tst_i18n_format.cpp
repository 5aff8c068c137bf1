// The message formatter that expands stored texts for display.

#include "core/i18n/AppStrings.h"

#include <QtTest>

// Data-driven Qt Test cases for FormatMsg, which expands "\n" and "\t" escapes in stored text and
// fills "%s" placeholders, and FormatPlural, which picks a "|"-separated form by count and plural
// rule. Each *_data slot builds a row table whose column names the matching test slot reads back
// with QFETCH before comparing one call's result. tableMessages runs FormatMsg on real entries of
// TAppStrings, so it breaks if those stored texts change.
class TestFormatMsg : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void format_data();
    void format();
    void tableMessages();
    void plural_data();
    void plural();
};

// The form a count takes in each rule, and "%n" and "%s" filled in.
void TestFormatMsg::plural_data()
{
    // Column names and types must match the QFETCH calls in plural(), or the fetch fails at run
    // time.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("rule");
    QTest::addColumn<int>("n");
    QTest::addColumn<QString>("expected");
    // The forms are split on "|", and "%s" in the chosen form is filled with the "x" that plural()
    // passes.
    const QString en = QStringLiteral("Added %n file; %s|Added %n files; %s");
    const QString pl = QStringLiteral("%n plik|%n pliki|%n plików");
    const QString fr = QStringLiteral("%n fichier|%n fichiers");
    QTest::newRow("English 1") << en << "one-other" << 1 << "Added 1 file; x";
    QTest::newRow("English 0") << en << "one-other" << 0 << "Added 0 files; x";
    QTest::newRow("English 21") << en << "one-other" << 21 << "Added 21 files; x";
    // An unrecognised rule name behaves like one-other, so 1 still picks the first form.
    QTest::newRow("unknown rule is English's") << en << "klingon" << 1 << "Added 1 file; x";
    // Under zero-one-other, 0 takes the first form, while one-other gives 0 the plural form.
    QTest::newRow("French 0") << fr << "zero-one-other" << 0 << "0 fichier";
    QTest::newRow("French 1") << fr << "zero-one-other" << 1 << "1 fichier";
    QTest::newRow("French 2") << fr << "zero-one-other" << 2 << "2 fichiers";
    QTest::newRow("Polish 1") << pl << "one-few-many" << 1 << "1 plik";
    QTest::newRow("Polish 2") << pl << "one-few-many" << 2 << "2 pliki";
    QTest::newRow("Polish 4") << pl << "one-few-many" << 4 << "4 pliki";
    QTest::newRow("Polish 5") << pl << "one-few-many" << 5 << "5 plików";
    QTest::newRow("Polish 12") << pl << "one-few-many" << 12 << "12 plików";
    // Across these rows, 2, 4 and 22 take the second form and 5, 12 and 0 the third, so the rule
    // separates 12 from 22.
    QTest::newRow("Polish 22") << pl << "one-few-many" << 22 << "22 pliki";
    QTest::newRow("Polish 0") << pl << "one-few-many" << 0 << "0 plików";
    // Text without "|" is used for every count.
    QTest::newRow("one form for all") << QStringLiteral("duplikaty: %n") << "one-few-many" << 5 << "duplikaty: 5";
    // The rule asks for the third form for 5, but only two exist, so the last one given is used.
    QTest::newRow("fewer forms than the rule") << QStringLiteral("%n a|%n b") << "one-few-many" << 5 << "5 b";
    // "%s" is still filled when the text has no "%n" and no forms.
    QTest::newRow("no forms, old text") << QStringLiteral("Added %s files") << "one-other" << 1 << "Added x files";
}
void TestFormatMsg::plural()
{
    QFETCH(QString, text);
    QFETCH(QString, rule);
    QFETCH(int, n);
    QFETCH(QString, expected);
    QCOMPARE(FormatPlural(text, n, rule, QStringLiteral("x")), expected);
}

void TestFormatMsg::format_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("expected");

    QTest::newRow("plain") << QStringLiteral("Ready") << QStringList() << QStringLiteral("Ready");
    // The literal holds a backslash and an "n", which FormatMsg turns into CR LF.
    QTest::newRow("line break") << QStringLiteral("a\\nb") << QStringList() << QStringLiteral("a\r\nb");
    QTest::newRow("two line breaks") << QStringLiteral("a\\n\\nb") << QStringList() << QStringLiteral("a\r\n\r\nb");
    QTest::newRow("tab") << QStringLiteral("a\\tb") << QStringList() << QStringLiteral("a\tb");
    // A "%" inside an argument is inserted unchanged.
    QTest::newRow("one argument") << QStringLiteral("Start from %s") << QStringList{QStringLiteral("10%")}
                                  << QStringLiteral("Start from 10%");
    QTest::newRow("two arguments in order") << QStringLiteral("%s then %s")
                                            << QStringList{QStringLiteral("A"), QStringLiteral("B")}
                                            << QStringLiteral("A then B");
    // Only two arguments exist, so the third "%s" is left in the output.
    QTest::newRow("third placeholder stays") << QStringLiteral("%s %s %s")
                                             << QStringList{QStringLiteral("A"), QStringLiteral("B")}
                                             << QStringLiteral("A B %s");
    QTest::newRow("adjacent placeholders") << QStringLiteral("%s%s")
                                           << QStringList{QStringLiteral("A"), QStringLiteral("B")}
                                           << QStringLiteral("AB");
    // Placeholders are filled left to right without rescanning inserted text, so B goes into the
    // second bracket, not into "x%sy".
    QTest::newRow("first argument holds %s") << QStringLiteral("[%s] [%s]")
                                             << QStringList{QStringLiteral("x%sy"), QStringLiteral("B")}
                                             << QStringLiteral("[x%sy] [B]");
    // The second argument's "%s" lands literally, and the text's trailing "%s" stays because no
    // third argument exists.
    QTest::newRow("second argument holds %s") << QStringLiteral("[%s] [%s] %s")
                                              << QStringList{QStringLiteral("A"), QStringLiteral("%s")}
                                              << QStringLiteral("[A] [%s] %s");
    // Escapes are expanded only in the message text, so the backslashes of the path argument
    // remain.
    QTest::newRow("argument escapes are not expanded")
        << QStringLiteral("Cannot delete file:\\n\\n%s") << QStringList{QStringLiteral("C:\\new\\table.mp3")}
        << QStringLiteral("Cannot delete file:\r\n\r\nC:\\new\\table.mp3");
    // Called with no arguments, FormatMsg empties both placeholders, unlike the unfilled third one
    // in the three-placeholder row.
    QTest::newRow("arguments not given are empty") << QStringLiteral("<%s|%s>") << QStringList()
                                                   << QStringLiteral("<|>");
    QTest::newRow("argument without placeholder") << QStringLiteral("No placeholder")
                                                  << QStringList{QStringLiteral("A"), QStringLiteral("B")}
                                                  << QStringLiteral("No placeholder");
    QTest::newRow("escapes and arguments") << QStringLiteral("Audio bitrate: %s\\nBitrate must be an integer value!")
                                           << QStringList{QStringLiteral("12x")}
                                           << QStringLiteral("Audio bitrate: 12x\r\nBitrate must be an integer value!");
    // Only "%s" is a placeholder; a lone "%" and "%d" stay.
    QTest::newRow("percent alone stays") << QStringLiteral("100% %d %") << QStringList{QStringLiteral("A")}
                                         << QStringLiteral("100% %d %");
    QTest::newRow("non-ASCII") << QStringLiteral("Plik: %s") << QStringList{QStringLiteral("\u017C\u00F3\u0142w.mp3")}
                               << QStringLiteral("Plik: \u017C\u00F3\u0142w.mp3");
}

void TestFormatMsg::format()
{
    QFETCH(QString, text);
    QFETCH(QStringList, args);
    QFETCH(QString, expected);
    QString result;
    // Argument count picks the overload; any rows with more than two would have only the first two
    // passed.
    switch (args.size()) {
    case 0: result = FormatMsg(text); break;
    case 1: result = FormatMsg(text, args.at(0)); break;
    default: result = FormatMsg(text, args.at(0), args.at(1)); break;
    }
    QCOMPARE(result, expected);
}

void TestFormatMsg::tableMessages()
{
    // The expected texts assume the English strings a default-constructed TAppStrings holds.
    const TAppStrings s;
    QCOMPARE(FormatMsg(s.Main.DeleteUnfinished, QStringLiteral("/music/out.mp3")),
             QStringLiteral("The conversion has been aborted.\r\n\r\nDo you want to delete a partially converted "
                            "file:\r\n\r\n/music/out.mp3"));
    QCOMPARE(FormatMsg(s.Main.actExploreDirectory, QStringLiteral("/home/user/Music")),
             QStringLiteral("Open directory \"/home/user/Music\""));
    // With no argument, only the stored escape is expanded, to CR LF.
    QCOMPARE(FormatMsg(s.Options.chRecurseSubdirs), QStringLiteral("Search subdirectories when\r\nadding folders"));
    QCOMPARE(FormatMsg(s.FileInfo.Report_Info, QStringLiteral("Wavelore 2.11  [32-bit]")),
             QStringLiteral("Wavelore 2.11  [32-bit] - Media file information report"));
}

// Runs the tests with a non-GUI application object; the moc include is needed because the Q_OBJECT
// class is declared in this .cpp.
QTEST_GUILESS_MAIN(TestFormatMsg)
#include "tst_i18n_format.moc"
