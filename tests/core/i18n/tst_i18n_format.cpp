// The message formatter that expands stored texts for display.

#include "core/i18n/AppStrings.h"

#include <QtTest>

class TestFormatMsg : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void format_data();
    void format();
    void tableMessages();
};

void TestFormatMsg::format_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("expected");

    QTest::newRow("plain") << QStringLiteral("Ready") << QStringList() << QStringLiteral("Ready");
    QTest::newRow("line break") << QStringLiteral("a\\nb") << QStringList() << QStringLiteral("a\r\nb");
    QTest::newRow("two line breaks") << QStringLiteral("a\\n\\nb") << QStringList() << QStringLiteral("a\r\n\r\nb");
    QTest::newRow("tab") << QStringLiteral("a\\tb") << QStringList() << QStringLiteral("a\tb");
    QTest::newRow("one argument") << QStringLiteral("Start from %s") << QStringList{QStringLiteral("10%")}
                                  << QStringLiteral("Start from 10%");
    QTest::newRow("two arguments in order") << QStringLiteral("%s then %s")
                                            << QStringList{QStringLiteral("A"), QStringLiteral("B")}
                                            << QStringLiteral("A then B");
    QTest::newRow("third placeholder stays") << QStringLiteral("%s %s %s")
                                             << QStringList{QStringLiteral("A"), QStringLiteral("B")}
                                             << QStringLiteral("A B %s");
    QTest::newRow("adjacent placeholders") << QStringLiteral("%s%s")
                                           << QStringList{QStringLiteral("A"), QStringLiteral("B")}
                                           << QStringLiteral("AB");
    QTest::newRow("first argument holds %s") << QStringLiteral("[%s] [%s]")
                                             << QStringList{QStringLiteral("x%sy"), QStringLiteral("B")}
                                             << QStringLiteral("[x%sy] [B]");
    QTest::newRow("second argument holds %s") << QStringLiteral("[%s] [%s] %s")
                                              << QStringList{QStringLiteral("A"), QStringLiteral("%s")}
                                              << QStringLiteral("[A] [%s] %s");
    QTest::newRow("argument escapes are not expanded")
        << QStringLiteral("Cannot delete file:\\n\\n%s") << QStringList{QStringLiteral("C:\\new\\table.mp3")}
        << QStringLiteral("Cannot delete file:\r\n\r\nC:\\new\\table.mp3");
    QTest::newRow("arguments not given are empty") << QStringLiteral("<%s|%s>") << QStringList()
                                                   << QStringLiteral("<|>");
    QTest::newRow("argument without placeholder") << QStringLiteral("No placeholder")
                                                  << QStringList{QStringLiteral("A"), QStringLiteral("B")}
                                                  << QStringLiteral("No placeholder");
    QTest::newRow("escapes and arguments") << QStringLiteral("Audio bitrate: %s\\nBitrate must be an integer value!")
                                           << QStringList{QStringLiteral("12x")}
                                           << QStringLiteral("Audio bitrate: 12x\r\nBitrate must be an integer value!");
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
    switch (args.size()) {
    case 0: result = FormatMsg(text); break;
    case 1: result = FormatMsg(text, args.at(0)); break;
    default: result = FormatMsg(text, args.at(0), args.at(1)); break;
    }
    QCOMPARE(result, expected);
}

void TestFormatMsg::tableMessages()
{
    const TAppStrings s;
    QCOMPARE(FormatMsg(s.Main.DeleteUnfinished, QStringLiteral("/music/out.mp3")),
             QStringLiteral("The conversion has been aborted.\r\n\r\nDo you want to delete a partially converted "
                            "file:\r\n\r\n/music/out.mp3"));
    QCOMPARE(FormatMsg(s.Main.actExploreDirectory, QStringLiteral("/home/user/Music")),
             QStringLiteral("Open directory \"/home/user/Music\""));
    QCOMPARE(FormatMsg(s.Options.chRecurseSubdirs), QStringLiteral("Search subdirectories when\r\nadding folders"));
    QCOMPARE(FormatMsg(s.FileInfo.Report_Info, QStringLiteral("Wavelore 2.11  [32-bit]")),
             QStringLiteral("Wavelore 2.11  [32-bit] - Media file information report"));
}

QTEST_GUILESS_MAIN(TestFormatMsg)
#include "tst_i18n_format.moc"
