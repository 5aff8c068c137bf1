// The favourite-folder list file: its format, normalisation, duplicates, and files
// that are damaged, hand-edited or garbage.

#include "core/filelist/DirListFile.h"

#include <QtTest>

using List = QList<TListFileRec>;

// Shows each record as Active:Value, with Active as 1 or 0, joined by " | ". An empty list gives
// an empty string, which several data rows expect.
static QString describe(const List &list)
{
    QStringList out;
    for (const TListFileRec &r : list)
        out << QString("%1:%2").arg(r.Active ? 1 : 0).arg(r.ItemValue);
    return out.join(" | ");
}

class TestDirList : public QObject
{
    Q_OBJECT
private:
    // One temporary folder for the whole test object. The default name directories.ini is reused
    // and overwritten by each test that writes it.
    QTemporaryDir m_dir;
    QString file(const QString &name = "directories.ini") const { return m_dir.filePath(name); }
    static void writeBytes(const QString &f, const QByteArray &bytes)
    {
        QFile out(f);
        QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(bytes);
    }
    static QByteArray readBytes(const QString &f)
    {
        QFile in(f);
        // A file that cannot be opened reads as empty bytes.
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
    }

private slots:
    void writesTheFormat()
    {
        const List list = {{true, "/music"}, {false, "/data/old"}};
        // The output starts with the UTF-8 mark and the encoding line, then the comment text after
        // a leading ;. After that comes one numbered section per entry, with CRLF line ends,
        // bracketed values and a blank line after each section.
        QVERIFY(WriteDirListFile(file(), list, true, true, "\r\n;List of directories\r\n;"));
        QCOMPARE(readBytes(file()), QByteArray("\xEF\xBB\xBF;Encoding: UTF-8\r\n;\r\n;List of directories\r\n;\r\n"
                                               "[Item_01]\r\nActive=1\r\nValue=[/music]\r\n\r\n"
                                               "[Item_02]\r\nActive=0\r\nValue=[/data/old]\r\n\r\n"));
    }

    void withoutEncodingLineOrComment()
    {
        // With the third argument false the encoding line is left out, and with no comment text
        // none is written. The UTF-8 mark is still written.
        QVERIFY(WriteDirListFile(file("a.dirlist"), {{true, "/x"}}, false, true));
        QCOMPARE(readBytes(file("a.dirlist")), QByteArray("\xEF\xBB\xBF[Item_01]\r\nActive=1\r\nValue=[/x]\r\n\r\n"));
    }

    void sectionNumbers_data()
    {
        // Section numbers are padded to two digits but never cut, so 100 and 1000 keep all their
        // digits.
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("name");
        QTest::newRow("1") << 1 << "Item_01";
        QTest::newRow("99") << 99 << "Item_99";
        QTest::newRow("100") << 100 << "Item_100";
        QTest::newRow("1000") << 1000 << "Item_1000";
    }
    void sectionNumbers()
    {
        QFETCH(int, number);
        QFETCH(QString, name);
        QCOMPARE(DirListSectionName(number), name);
    }

    void hundredthEntryHasThreeDigits()
    {
        List list;
        for (int i = 1; i <= 100; ++i)
            list.append({true, QString("/f%1").arg(i)});
        QVERIFY(WriteDirListFile(file(), list, true, true));
        const QByteArray bytes = readBytes(file());
        QVERIFY(bytes.contains("[Item_99]\r\nActive=1\r\nValue=[/f99]"));
        QVERIFY(bytes.contains("[Item_100]\r\nActive=1\r\nValue=[/f100]"));
        List back;
        ReadDirListFile(file(), back, true);
        // Reading the 100 entries back must return them in order, whatever the width of the
        // section numbers.
        QCOMPARE(describe(back), describe(list));
    }

    // Folders with missing entries, duplicates, blanks and odd characters come back as
    // they went in; blanks survive thanks to the brackets.
    void roundTrip()
    {
        // Surrounding blanks, the repeated /music, non-ASCII text and the characters = ; [ ] must
        // all come back unchanged.
        const List list = {{true, "  /music with blanks  "}, {false, "/gone/away"}, {true, "/music"},
                           {true, "/music"}, {true, QString::fromUtf8("/Müsik/日本")}, {true, "/a=b;[c]"}};
        QVERIFY(WriteDirListFile(file(), list, true, true, "\r\n;List of directories\r\n;"));
        List back;
        ReadDirListFile(file(), back, true);
        QCOMPARE(describe(back), describe(list));
    }

    void readingRules_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("list");
        // Section names are not checked, and each section is one entry in file order. A missing
        // Active means active, so [Zeta] reads as 1:/z.
        QTest::newRow("any section name, file order")
            << QByteArray("[Zeta]\nValue=[/z]\n[alpha]\nActive=0\nValue=[/a]\n") << "1:/z | 0:/a";
        QTest::newRow("same section name twice is two entries")
            << QByteArray("[Item_01]\nValue=[/a]\n[Item_01]\nValue=[/b]\n") << "1:/a | 1:/b";
        QTest::newRow("no brackets") << QByteArray("[I]\nValue=/plain\n") << "1:/plain";
        // Only the outermost bracket pair is removed.
        QTest::newRow("one bracket pair only") << QByteArray("[I]\nValue=[[/x]]\n") << "1:[/x]";
        // With normalisation on, trailing separators and a final /. are dropped, while the root /
        // and a name that ends in a dot are kept.
        QTest::newRow("trailing separators") << QByteArray("[I]\nValue=[/music//]\n") << "1:/music";
        QTest::newRow("folder itself") << QByteArray("[I]\nValue=[/music/.]\n") << "1:/music";
        QTest::newRow("a name ending in a dot stays") << QByteArray("[I]\nValue=[/Vol.]\n") << "1:/Vol.";
        QTest::newRow("root") << QByteArray("[I]\nValue=[/]\n") << "1:/";
        // Entries with an empty or absent Value are dropped without affecting the entry after
        // them.
        QTest::newRow("empty value skipped") << QByteArray("[I]\nValue=[]\n[J]\nValue=[/j]\n") << "1:/j";
        QTest::newRow("no value skipped") << QByteArray("[I]\nActive=1\n[J]\nValue=/j\n") << "1:/j";
        // Only Active=0 makes an entry inactive; -3 and a non-number both read as active.
        QTest::newRow("active any integer") << QByteArray("[I]\nActive=-3\nValue=/i\n") << "1:/i";
        QTest::newRow("active not a number") << QByteArray("[I]\nActive=no\nValue=/i\n") << "1:/i";
        QTest::newRow("active zero") << QByteArray("[I]\nActive=0\nValue=/i\n") << "0:/i";
        QTest::newRow("keys any case") << QByteArray("[I]\nactive=0\nVALUE=[/i]\n") << "0:/i";
        // Lines starting with ; are comments even when they look like keys.
        QTest::newRow("comments and blank lines")
            << QByteArray("\xEF\xBB\xBF;Encoding: UTF-8\r\n;\r\n\r\n[I]\r\n;Value=[/no]\r\nValue=[/yes]\r\n") << "1:/yes";
        QTest::newRow("keys before any section") << QByteArray("Value=/stray\n[I]\nValue=/i\n") << "1:/i";
        QTest::newRow("garbage lines") << QByteArray("%%%\n[I\n]]]\n[I]\nnonsense\n=/x\nValue=/i\n") << "1:/i";
        // The explicit length keeps the bytes after the embedded NUL; the resulting list must be
        // empty.
        QTest::newRow("binary") << QByteArray("\x01\x02\xff\xfe\x00\x7f[", 7) << "";
        // The 26 bytes end without a final line break, so the Value line runs to the end of the
        // file and must still be read.
        QTest::newRow("UTF-16 with mark")
            << QByteArray("\xFF\xFE[\0I\0]\0\n\0V\0a\0l\0u\0e\0=\0/\0u\0\n\0", 26) << "1:/u";
        QTest::newRow("empty file") << QByteArray() << "";
    }
    void readingRules()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, list);
        writeBytes(file(), bytes);
        List got;
        ReadDirListFile(file(), got, true);
        QCOMPARE(describe(got), list);
    }

    void readingAppendsAndMissingFileChangesNothing()
    {
        List list = {{true, "/first"}};
        // A missing file leaves the list as it was; an existing one appends its entries after
        // those already there.
        ReadDirListFile(file("missing.ini"), list, true);
        QCOMPARE(describe(list), QString("1:/first"));
        writeBytes(file(), "[I]\nValue=/second\n");
        ReadDirListFile(file(), list, true);
        QCOMPARE(describe(list), QString("1:/first | 1:/second"));
    }

    void withoutNormalisationValuesStay()
    {
        writeBytes(file(), "[I]\nValue=[/music/]\n");
        List got;
        // With normalisation off, the trailing slash is kept.
        ReadDirListFile(file(), got, false);
        QCOMPARE(describe(got), QString("1:/music/"));
    }

    void writingFailsIntoMissingFolder()
    {
        // The writer does not create parent folders.
        QVERIFY(!WriteDirListFile(file("no/such/folder/x.ini"), {{true, "/x"}}, true, true));
    }

    void writingOverAFolderFails()
    {
        QVERIFY(QDir(m_dir.path()).mkpath("folder.ini"));
        // Writing over a folder fails and leaves the folder in place.
        QVERIFY(!WriteDirListFile(file("folder.ini"), {{true, "/x"}}, true, true));
        QVERIFY(QFileInfo(file("folder.ini")).isDir());
    }

    void lineBreaksCannotBeKept()
    {
        // A value containing a line break is written, but reading the file back loses that entry
        // and keeps only /c.
        QVERIFY(WriteDirListFile(file(), {{true, "/a\nb"}, {true, "/c"}}, false, true));
        List back;
        ReadDirListFile(file(), back, true);
        QCOMPARE(describe(back), QString("1:/c"));
    }

    void removeDuplicates_data()
    {
        QTest::addColumn<QStringList>("values"); // "1/path" or "0/path"
        QTest::addColumn<bool>("ignoreCase");
        QTest::addColumn<QString>("list");
        // Each group of duplicates keeps its last member, with that member's own flag and text, at
        // that member's position. /music and /music/ count as the same folder.
        QTest::newRow("last of each group survives, with its flag")
            << QStringList{"1/music", "1/x", "0/music/"} << true << "1:/x | 0:/music/";
        QTest::newRow("case ignored") << QStringList{"1/Music", "1/music", "1/MUSIC"} << true << "1:/MUSIC";
        QTest::newRow("case kept") << QStringList{"1/Music", "1/music"} << false << "1:/Music | 1:/music";
        // Surrounding blanks are ignored when comparing, so " /a " and "/a" are one folder.
        QTest::newRow("blanks trimmed") << QStringList{"1 /a ", "0/a"} << true << "0:/a";
        QTest::newRow("no duplicates") << QStringList{"1/a", "1/b"} << true << "1:/a | 1:/b";
        QTest::newRow("empty") << QStringList{} << true << "";
    }
    void removeDuplicates()
    {
        QFETCH(QStringList, values);
        QFETCH(bool, ignoreCase);
        QFETCH(QString, list);
        List l;
        for (const QString &v : values)
            AddDirListEntry(l, v.startsWith('1'), v.mid(1));
        RemoveDirListDuplicates(l, ignoreCase);
        QCOMPARE(describe(l), list);
    }

    void duplicatesAfterReading()
    {
        // The reader's normalisation makes the three one folder; the last one stays.
        writeBytes(file(), "[A]\nValue=[/Music]\n[B]\nActive=0\nValue=[/music/]\n[C]\nValue=[/Music/.]\n");
        List l;
        ReadDirListFile(file(), l, true);
        // Read with normalisation, all three become /Music. The last one, [C], stays, and having
        // no Active key it is active.
        RemoveDirListDuplicates(l, true);
        QCOMPARE(describe(l), QString("1:/Music"));
    }

    void longListsAreLeftAlone()
    {
        List l;
        for (int i = 0; i < 1001; ++i)
            l.append({true, "/same"});
        // With 1001 entries the list is left untouched; after dropping one, the 1000 duplicates
        // collapse to a single entry.
        RemoveDirListDuplicates(l, true);
        QCOMPARE(l.size(), 1001);
        l.removeLast();
        RemoveDirListDuplicates(l, true);
        QCOMPARE(l.size(), 1);
    }

    void activeValues()
    {
        // Only values of active entries are returned, in list order.
        QCOMPARE(ActiveDirListValues({{true, "/a"}, {false, "/b"}, {true, "/c"}}), QStringList({"/a", "/c"}));
        List l;
        // AddDirListEntry returns the index at which the entry was appended.
        QCOMPARE(AddDirListEntry(l, true, "/a"), 0);
        QCOMPARE(AddDirListEntry(l, false, "/b"), 1);
    }
};

QTEST_GUILESS_MAIN(TestDirList)
#include "tst_filelist_dirlist.moc"
