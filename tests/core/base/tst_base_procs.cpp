/*
 * Table-driven checks of the text and number helpers: strict float and integer parsing, digit
 * grouping, file-size and duration formatting, parsing of ffmpeg-style time strings, timestamp
 * building and removal of a trailing path delimiter. Each _data slot fills a table of named rows,
 * and its partner slot runs once per row, comparing the helper's result with the expected column.
 */
#include "core/base/Procs.h"

#include <QtTest>

class TestProcs : public QObject
{
    Q_OBJECT
private slots:
    // A comma counts as the decimal separator only when it stands alone; mixing it with a dot, or
    // using two commas, is refused. Outer blanks are trimmed but an inner blank fails, and an
    // exponent is accepted only when the second column allows it.
    void strToFloatStrict_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("exponent");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<double>("value");
        QTest::newRow("whole") << "25" << false << true << 25.0;
        QTest::newRow("dot") << "23.976" << false << true << 23.976;
        QTest::newRow("comma") << "1,5" << false << true << 1.5;
        QTest::newRow("blanks around") << " 2.5 " << false << true << 2.5;
        QTest::newRow("leading point") << ".5" << false << true << 0.5;
        QTest::newRow("trailing point") << "3." << false << true << 3.0;
        QTest::newRow("signed") << "-0.25" << false << true << -0.25;
        QTest::newRow("comma and dot") << "1,000.5" << false << false << 0.0;
        QTest::newRow("two commas") << "1,2,3" << false << false << 0.0;
        QTest::newRow("blank inside") << "1 5" << false << false << 0.0;
        QTest::newRow("exponent refused") << "1e3" << false << false << 0.0;
        QTest::newRow("exponent allowed") << "1e3" << true << true << 1000.0;
        // 1e999 lies beyond the range of a double, so it fails even though exponents are allowed.
        // "nan" likewise fails with exponents allowed.
        QTest::newRow("overflow") << "1e999" << true << false << 0.0;
        QTest::newRow("text") << "fps" << false << false << 0.0;
        QTest::newRow("empty") << "" << false << false << 0.0;
        QTest::newRow("nan") << "nan" << true << false << 0.0;
    }
    void strToFloatStrict()
    {
        QFETCH(QString, text);
        QFETCH(bool, exponent);
        QFETCH(bool, ok);
        QFETCH(double, value);
        // v starts at -7, so on the failing rows the second compare also proves that the helper
        // leaves the output untouched when it returns false.
        double v = -7;
        QCOMPARE(StrToFloatStrict(text, v, exponent), ok);
        QCOMPARE(v, ok ? value : -7.0);
    }

    // Digits are grouped in threes from the right with a blank between groups, and a minus sign
    // sits before the first group: -1234 gives "-1 234", while 999 stays ungrouped.
    void grouped_data()
    {
        QTest::addColumn<qint64>("n");
        QTest::addColumn<QString>("expected");
        QTest::newRow("zero") << qint64(0) << "0";
        QTest::newRow("three digits") << qint64(999) << "999";
        QTest::newRow("four digits") << qint64(1000) << "1 000";
        QTest::newRow("seven digits") << qint64(1234567) << "1 234 567";
        QTest::newRow("six digits") << qint64(123456) << "123 456";
        QTest::newRow("large") << qint64(9876543210LL) << "9 876 543 210";
        QTest::newRow("negative keeps sign apart") << qint64(-1234) << "-1 234";
    }
    void grouped()
    {
        QFETCH(qint64, n);
        QFETCH(QString, expected);
        QCOMPARE(IntToStrGrouped(n), expected);
    }

    // Below 1024 the value is shown in bytes, padded to two characters (5 gives " 5 bytes"). From
    // 1024 on it is divided into KB, MB or GB with two decimals. 1048575 / 1024 = 1023.999, which
    // rounds to "1024.00 KB" because the switch to MB comes only at 1048576. The MB row is 5.5 ×
    // 1048576, so "5.50 MB".
    void fileSize_data()
    {
        QTest::addColumn<qint64>("x");
        QTest::addColumn<QString>("expected");
        QTest::newRow("one byte padded to two") << qint64(5) << " 5 bytes";
        QTest::newRow("bytes") << qint64(1023) << "1023 bytes";
        QTest::newRow("one KB") << qint64(1024) << "1.00 KB";
        QTest::newRow("KB") << qint64(1536) << "1.50 KB";
        QTest::newRow("just below MB") << qint64(1048575) << "1024.00 KB";
        QTest::newRow("MB") << qint64(5 * 1048576 + 524288) << "5.50 MB";
        QTest::newRow("GB") << qint64(3LL * 1073741824LL) << "3.00 GB";
        QTest::newRow("negative") << qint64(-2048) << "-2.00 KB";
    }
    void fileSize()
    {
        QFETCH(qint64, x);
        QFETCH(QString, expected);
        QCOMPARE(FileSizeToStr(x), expected);
    }

    // Negative input shows as zero. Without milliseconds the time rounds to the nearest second:
    // 59499 ms gives 59 s, and 3599500 ms gives 3600 s, carrying into 01:00:00. With milliseconds,
    // 59999 shows .999 and is not rounded up. Hours are not capped at two digits: 360000000 ms is
    // 100 h.
    void msToTime_data()
    {
        QTest::addColumn<qint64>("ms");
        QTest::addColumn<bool>("withMs");
        QTest::addColumn<QString>("expected");
        QTest::newRow("zero with ms") << qint64(0) << true << "00:00:00.000";
        QTest::newRow("negative") << qint64(-5) << false << "00:00:00";
        QTest::newRow("with ms") << qint64(3723004) << true << "01:02:03.004";
        QTest::newRow("rounds down") << qint64(59499) << false << "00:00:59";
        QTest::newRow("rounds up and carries") << qint64(3599500) << false << "01:00:00";
        QTest::newRow("over 99 hours") << qint64(360000000) << false << "100:00:00";
        QTest::newRow("ms not rounded") << qint64(59999) << true << "00:00:59.999";
    }
    void msToTime()
    {
        QFETCH(qint64, ms);
        QFETCH(bool, withMs);
        QFETCH(QString, expected);
        QCOMPARE(MsToTimeStr(ms, withMs), expected);
    }

    // The fields are hours:minutes:seconds, with a comma accepted as the decimal point and blanks
    // tolerated. Text with no colon gives 0. With a single colon only the hours count: "2:30"
    // gives 2 × 3600 = 7200. A field that fails to parse adds nothing: "01:xx:05" gives 3600 + 5 =
    // 3605.
    void ffTime_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("seconds");
        QTest::newRow("banner duration") << "00:03:25.47" << 205.47;
        QTest::newRow("hours") << "01:00:01.5" << 3601.5;
        QTest::newRow("comma decimal and blanks") << " 00: 01:02,25" << 62.25;
        QTest::newRow("no colon") << "12.5" << 0.0;
        QTest::newRow("one colon gives hours only") << "2:30" << 7200.0;
        QTest::newRow("bad minutes count as 0") << "01:xx:05" << 3605.0;
        QTest::newRow("bad seconds count as 0") << "00:01:zz" << 60.0;
        QTest::newRow("N/A") << "N/A" << 0.0;
    }
    void ffTime()
    {
        QFETCH(QString, text);
        QFETCH(double, seconds);
        QCOMPARE(FFTimeToSeconds(text), seconds);
    }

    void strictInt_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("value");
        QTest::newRow("plain") << "320" << true << 320;
        QTest::newRow("signed") << "-12" << true << -12;
        QTest::newRow("outer blanks") << " 48000 " << true << 48000;
        QTest::newRow("blank inside") << "48 000" << false << 0;
        QTest::newRow("hex") << "0x10" << false << 0;
        QTest::newRow("decimal point") << "1.5" << false << 0;
        QTest::newRow("word") << "Auto" << false << 0;
        QTest::newRow("sign only") << "-" << false << 0;
        QTest::newRow("empty") << "" << false << 0;
        // 2147483648 is one more than the largest 32-bit int, so it is refused. The last row shows
        // that digits outside ASCII are not accepted either.
        QTest::newRow("beyond 32 bits") << "2147483648" << false << 0;
        QTest::newRow("non-ASCII digits") << QString::fromUtf8("\u0663\u0662") << false << 0;
    }
    void strictInt()
    {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(int, value);
        int v = 0;
        QCOMPARE(StrToIntStrict(text, v), ok);
        // Every failing row expects v to still hold 0, its starting value.
        QCOMPARE(v, value);
        // Independent of the row, the 64-bit variant must accept a value beyond the 32-bit range.
        qint64 big = 0;
        QCOMPARE(StrToInt64Strict(QStringLiteral("9876543210"), big), true);
        QCOMPARE(big, Q_INT64_C(9876543210));
    }

    void timestamp()
    {
        const QDateTime moment(QDate(2021, 3, 2), QTime(9, 5, 3, 7));
        // The outputs show the argument roles: date separator, time separator, text between date
        // and time, whether milliseconds follow, their separator, and the moment. Every field is
        // zero-padded, so March gives 03 and 7 ms gives 007. The second call, with empty
        // separators and no milliseconds, gives "20210302 090503".
        QCOMPARE(MakeTimestamp("-", "_", "@", true, ".", moment), QString("2021-03-02@09_05_03.007"));
        QCOMPARE(MakeTimestamp("", "", " ", false, ".", moment), QString("20210302 090503"));
    }

    // At most one trailing slash goes, or a trailing "/." as a whole. A dot that ends a folder
    // name is kept. "/" and "." both become empty, and "/opt//" loses only its last slash.
    void stripTrailing_data()
    {
        QTest::addColumn<QString>("in");
        QTest::addColumn<QString>("out");
        QTest::newRow("trailing slash") << "/opt/wavelore/" << "/opt/wavelore";
        QTest::newRow("dot then slash: only the dot goes") << "/opt/wavelore/." << "/opt/wavelore";
        QTest::newRow("plain") << "/opt/wavelore" << "/opt/wavelore";
        QTest::newRow("only one slash removed") << "/opt//" << "/opt/";
        QTest::newRow("root") << "/" << "";
        QTest::newRow("folder name ending in a dot is kept") << "/music/Vol." << "/music/Vol.";
        QTest::newRow("only a dot") << "." << "";
    }
    void stripTrailing()
    {
        QFETCH(QString, in);
        QFETCH(QString, out);
        QCOMPARE(StripTrailingDelimiter(in), out);
    }
};

QTEST_GUILESS_MAIN(TestProcs)
#include "tst_base_procs.moc"
