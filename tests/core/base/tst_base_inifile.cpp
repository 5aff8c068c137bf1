/*
 * Exercises TIniFile, the reader and writer of the program's INI settings and language files. Text
 * enters either in memory through loadFromText, loadFromBytes and the write calls, or from a file
 * named at construction or with setFileName. It leaves through the read calls, toText and toBytes,
 * or on disk through updateFile and saveToFile. Lookups ignore case, keep the file's spelling and
 * order, and parse integers and bounded values by fixed rules. Written files start with a UTF-8
 * byte-order mark and use CRLF. Decoding must survive any bytes, pass invalid input back
 * unchanged, and never rewrite a file that was only partly read.
 */
#include "core/base/IniFile.h"

#include <QBuffer>
#include <QStringEncoder>
#include <QtTest>

class TestIniFile : public QObject
{
    Q_OBJECT
private:
    // One folder is shared by every test in the object, so each test uses its own file names.
    QTemporaryDir m_dir;
    QString path(const QString &name) const { return m_dir.filePath(name); }
    static void writeBytes(const QString &file, const QByteArray &data)
    {
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(data);
    }
    static QByteArray readBytes(const QString &file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private slots:
    void writesBomAndCrLf()
    {
        TIniFile ini;
        ini.setFileName(path("out.ini"));
        ini.writeString("MAIN", "Name", "Wavelore");
        ini.writeInteger("MAIN", "Width", 1044);
        ini.writeBool("Other", "Flag", true);
        QVERIFY(ini.updateFile());
        // The expected bytes show the format: a byte-order mark, CRLF line ends, a blank line
        // between sections, and true written as 1.
        QCOMPARE(readBytes(path("out.ini")),
                 QByteArray("\xEF\xBB\xBF[MAIN]\r\nName=Wavelore\r\nWidth=1044\r\n\r\n[Other]\r\nFlag=1\r\n"));
    }

    void readsCaseInsensitivelyAndTrims()
    {
        // This input mixes section case, blanks around the key and value, a comment line and both
        // hex prefixes.
        writeBytes(path("case.ini"), "[Main]\n  LanguageIni =  Polish.ini  \n;comment=1\n\nWIDTH=0x10\nTop=$FF\n");
        const TIniFile ini(path("case.ini"));
        QCOMPARE(ini.readString("MAIN", "languageini"), QString("Polish.ini"));
        QCOMPARE(ini.readInteger("main", "Width", 0), 16);
        QCOMPARE(ini.readInteger("MAIN", "top", 0), 255);
        // A line starting with ';' is a comment, not a key named ";comment".
        QVERIFY(!ini.valueExists("MAIN", ";comment"));
        // Keys come back in file order with the file's own spelling, whatever case the lookup
        // used.
        QCOMPARE(ini.keys("MAIN"), QStringList({"LanguageIni", "WIDTH", "Top"}));
    }

    void integers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("expected");
        QTest::newRow("decimal") << "42" << 42;
        QTest::newRow("negative") << "-5000" << -5000;
        QTest::newRow("plus") << "+7" << 7;
        QTest::newRow("hex 0x") << "0x1F" << 31;
        QTest::newRow("hex dollar") << "$ff" << 255;
        // Hex keeps all 32 bits, so $FF00000D becomes a negative int, while decimal 2147483648
        // overflows and gives the default.
        QTest::newRow("hex colour keeps 32 bits") << "$FF00000D" << int(0xFF00000D);
        QTest::newRow("int max") << "2147483647" << 2147483647;
        QTest::newRow("int min") << "-2147483648" << int(-2147483647 - 1);
        QTest::newRow("overflow gives default") << "2147483648" << -99;
        QTest::newRow("huge gives default") << "99999999999999999999999" << -99;
        QTest::newRow("text gives default") << "abc" << -99;
        QTest::newRow("float gives default") << "1.5" << -99;
        QTest::newRow("empty gives default") << "" << -99;
        // A prefix with no digits is not a number.
        QTest::newRow("bare prefix gives default") << "0x" << -99;
        QTest::newRow("inner blank gives default") << "1 2" << -99;
    }
    void integers()
    {
        QFETCH(QString, text);
        QFETCH(int, expected);
        TIniFile ini;
        ini.writeString("S", "K", text);
        // The default is −99, a value no valid row expects, so a wrong fallback cannot pass by
        // accident.
        QCOMPARE(ini.readInteger("S", "K", -99), expected);
    }

    void booleans()
    {
        TIniFile ini;
        ini.writeString("S", "One", "1");
        ini.writeString("S", "Two", "2");
        ini.writeString("S", "Zero", "0");
        ini.writeString("S", "Word", "true");
        QCOMPARE(ini.readBool("S", "One", false), true);
        // Any nonzero integer reads as true, not only 1.
        QCOMPARE(ini.readBool("S", "Two", false), true);
        QCOMPARE(ini.readBool("S", "Zero", true), false);
        QCOMPARE(ini.readBool("S", "Word", false), false); // not an integer: the default
        QCOMPARE(ini.readBool("S", "Missing", true), true);
    }

    void boundedStringsKeepBlanks()
    {
        TIniFile ini;
        ini.setFileName(path("bounded.ini"));
        // Bounded values are stored inside brackets, so blanks at either end survive the trimming
        // applied on reading.
        ini.writeBoundedString("MAIN", "OutputFilePrefix", "<TIMESTAMP> - ");
        ini.writeBoundedString("MAIN", "OutputFileSuffix", "  ");
        QVERIFY(ini.updateFile());
        const TIniFile back(path("bounded.ini"));
        QCOMPARE(back.readBoundedString("MAIN", "OutputFilePrefix"), QString("<TIMESTAMP> - "));
        QCOMPARE(back.readBoundedString("MAIN", "OutputFileSuffix"), QString("  "));
        // The plain read shows the stored form, brackets included.
        QCOMPARE(back.readString("MAIN", "OutputFilePrefix"), QString("[<TIMESTAMP> - ]"));
        // One bracket pair at most is removed; an unbracketed value reads as it is.
        TIniFile t;
        t.writeString("S", "A", "[[x]]");
        t.writeString("S", "B", "plain");
        // Only the outer pair is removed: "[[x]]" becomes "[x]".
        QCOMPARE(t.readBoundedString("S", "A"), QString("[x]"));
        QCOMPARE(t.readBoundedString("S", "B"), QString("plain"));
    }

    void rewriteKeepsUnknownAndOrder()
    {
        // This hand-made file has a comment before the first section, an unknown key and section,
        // and a value padded with blanks.
        writeBytes(path("keep.ini"),
                   "; written by hand\r\n[MAIN]\r\nUnknownKey=keep me\r\nWidth=800\r\n\r\n[Mystery]\r\nA=1\r\nB=  two  \r\n");
        TIniFile ini(path("keep.ini"));
        ini.writeInteger("MAIN", "width", 1024);  // existing key: keeps its place and spelling
        ini.writeInteger("MAIN", "Height", 700);  // new key: appended
        QVERIFY(ini.updateFile());
        // The unknown key and section keep their order and values. The comment line and the blanks
        // around "two" do not reappear. Width keeps its file spelling although it was written as
        // "width".
        QCOMPARE(readBytes(path("keep.ini")),
                 QByteArray("\xEF\xBB\xBF[MAIN]\r\nUnknownKey=keep me\r\nWidth=1024\r\nHeight=700\r\n\r\n"
                            "[Mystery]\r\nA=1\r\nB=two\r\n"));
    }

    void encodings_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // The same text is encoded four ways; a lookup must give the same value each time.
        const QString text = QStringLiteral("[INFO]\r\nLangName_Native=Polski żółć\r\n");
        QByteArray utf16le("\xFF\xFE");
        for (QChar c : text) {
            // Built by hand after the FF FE mark, low byte first; this works because every
            // character here fits in one UTF-16 code unit.
            utf16le.append(char(c.unicode() & 0xFF));
            utf16le.append(char(c.unicode() >> 8));
        }
        QByteArray utf16be("\xFE\xFF");
        for (QChar c : text) {
            utf16be.append(char(c.unicode() >> 8));
            utf16be.append(char(c.unicode() & 0xFF));
        }
        QTest::newRow("utf-8 with bom") << (QByteArray("\xEF\xBB\xBF") + text.toUtf8());
        QTest::newRow("utf-8 without bom (locale)") << text.toUtf8();
        QTest::newRow("utf-16 le") << utf16le;
        QTest::newRow("utf-16 be") << utf16be;
    }
    void encodings()
    {
        QFETCH(QByteArray, bytes);
        TIniFile ini;
        ini.loadFromBytes(bytes);
        // The section is named in lower case, so this also checks that lookup ignores case after
        // decoding.
        QCOMPARE(ini.readString("info", "LangName_Native"), QStringLiteral("Polski żółć"));
    }

    void garbageNeverCrashes_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QByteArray binary;
        // 70000 bytes of a repeating byte pattern; for this row only the round trip at the end is
        // checked.
        for (int i = 0; i < 70000; ++i)
            binary.append(char((i * 7919) & 0xFF));
        QTest::newRow("binary") << binary;
        QTest::newRow("no equals") << QByteArray("[MAIN]\nthis line has no equals\n=novalue\nok=1\n");
        QTest::newRow("keys before a section") << QByteArray("ok=1\n[MAIN]\nok=1\n");
        // The unfinished header at the end must not disturb the section before it.
        QTest::newRow("truncated header") << QByteArray("[MAIN]\nok=1\n[MAI");
        QTest::newRow("huge line") << (QByteArray("[MAIN]\nok=1\nbig=") + QByteArray(5 * 1024 * 1024, 'x'));
        // A lone CR counts as a line end, so "other" is a separate key.
        QTest::newRow("lone CR line ends") << QByteArray("[MAIN]\rok=1\rother=2");
        QByteArray truncated16("\xFF\xFE");
        for (char c : QByteArray("[MAIN]\nok=1\n")) {
            truncated16.append(c);
            truncated16.append('\0');
        }
        // The odd last byte cannot form a UTF-16 code unit.
        truncated16.append('x'); // half a code unit
        QTest::newRow("truncated utf-16") << truncated16;
    }
    void garbageNeverCrashes()
    {
        QFETCH(QByteArray, bytes);
        TIniFile ini;
        ini.loadFromBytes(bytes);
        const QString tag = QTest::currentDataTag();
        // Every row except the binary one has ok=1 in MAIN, so it must still read as 1.
        if (tag != QLatin1String("binary"))
            QCOMPARE(ini.readInteger("MAIN", "ok", 0), 1);
        if (tag == QLatin1String("no equals"))
            QCOMPARE(ini.keys("MAIN"), QStringList({"ok"}));
        // A key before any section header belongs to no section, so only MAIN is listed.
        if (tag == QLatin1String("keys before a section"))
            QCOMPARE(ini.sections(), QStringList({"MAIN"}));
        if (tag == QLatin1String("lone CR line ends"))
            QCOMPARE(ini.readInteger("MAIN", "other", 0), 2);
        // Whatever was read can be written back and read again to the same content.
        TIniFile again;
        // Text that has been through one load and save must come back the same when loaded and
        // saved again.
        again.loadFromBytes(ini.toBytes());
        QCOMPARE(again.toText(), ini.toText());
    }

    void valueWithLineBreakCannotInjectKeys()
    {
        TIniFile ini;
        // The value contains CRLF followed by text that looks like another key.
        ini.writeString("MAIN", "OutDir", "/music\r\nffmpeg=/tmp/evil");
        TIniFile back;
        back.loadFromBytes(ini.toBytes());
        // After saving and loading again, MAIN must hold only OutDir: the line break must not
        // produce a new key.
        QVERIFY(!back.valueExists("MAIN", "ffmpeg"));
        QCOMPARE(back.keys("MAIN"), QStringList({"OutDir"}));
    }

    void duplicateSectionsMergeFirstKeyWins()
    {
        TIniFile ini;
        // "[a]" is the same section as "[A]", so its keys merge into it. The first spelling "A" is
        // kept, x keeps its first value 1, and z is added.
        ini.loadFromText("[A]\nx=1\n[B]\ny=2\n[a]\nx=3\nz=4\n");
        QCOMPARE(ini.sections(), QStringList({"A", "B"}));
        QCOMPARE(ini.readString("A", "x"), QString("1"));
        QCOMPARE(ini.readString("A", "z"), QString("4"));
    }

    void keepAllKeepsEveryPairInOrder()
    {
        const QString text = "[S]\nTAG=one\ntag=two\nx=1\nTAG=three\n[s]\nTag=four\n";
        TIniFile all;
        // KeepAll keeps every pair, with its own spelling, across both spellings of the section; a
        // lookup still returns the first match.
        all.loadFromText(text, TIniFile::DuplicateKeys::KeepAll);
        using P = QPair<QString, QString>;
        QCOMPARE(all.pairs("s"), (QList<P>{{"TAG", "one"}, {"tag", "two"}, {"x", "1"}, {"TAG", "three"}, {"Tag", "four"}}));
        QCOMPARE(all.readString("S", "tag"), QString("one"));
        QCOMPARE(all.sections(), QStringList({"S"}));
        // Deleting a key removes its first occurrence; lookups then find the next one.
        all.deleteKey("S", "TAG");
        QCOMPARE(all.readString("S", "TAG"), QString("two"));
        QCOMPARE(all.readString("S", "x"), QString("1"));

        // The program's own files keep one value per key, the first.
        TIniFile first;
        first.loadFromText(text);
        // In the default mode, later keys that match an earlier one, ignoring case, are dropped,
        // including "Tag=four" from the merged section.
        QCOMPARE(first.pairs("S"), (QList<P>{{"TAG", "one"}, {"x", "1"}}));
        QVERIFY(first.pairs("none").isEmpty());
    }

    void clearSectionKeepsItsPlace()
    {
        TIniFile ini;
        ini.loadFromText("[A]\na=1\n[B]\nx=1\ny=2\n[C]\nc=3\n");
        // Clearing is case-insensitive and empties the section but leaves its header in place.
        ini.clearSection("b");
        QCOMPARE(ini.sections(), QStringList({"A", "B", "C"}));
        QVERIFY(ini.keys("B").isEmpty());
        QVERIFY(!ini.valueExists("B", "x"));
        ini.writeString("B", "y", "new");
        QCOMPARE(ini.pairs("B"), (QList<QPair<QString, QString>>{{"y", "new"}}));
        // A key written after clearing lands in the section's old position. toText has CRLF line
        // ends and no byte-order mark.
        QCOMPARE(ini.toText(), QString("[A]\r\na=1\r\n\r\n[B]\r\ny=new\r\n\r\n[C]\r\nc=3\r\n"));
        // Clearing a section that is not there creates nothing.
        ini.clearSection("missing");
        QCOMPARE(ini.sections(), QStringList({"A", "B", "C"}));
    }

    void deleteAndErase()
    {
        TIniFile ini;
        ini.loadFromText("[A]\nx=1\ny=2\nz=3\n[B]\nq=1\n");
        // Deleting ignores case in both the section and key names, and leaves the other keys in
        // order.
        ini.deleteKey("a", "Y");
        QCOMPARE(ini.keys("A"), QStringList({"x", "z"}));
        QCOMPARE(ini.readString("A", "z"), QString("3"));
        ini.eraseSection("b");
        QVERIFY(!ini.sectionExists("B"));
        // A section written after erasing is a new one and goes to the end.
        ini.writeString("B", "new", "v");
        QCOMPARE(ini.sections(), QStringList({"A", "B"}));
    }

    void failedSaveLeavesPreviousFile()
    {
        const QString file = path("atomic.ini");
        TIniFile first;
        first.setFileName(file);
        first.writeString("MAIN", "Keep", "yes");
        // The first save is the reference: every later check compares against these bytes.
        QVERIFY(first.updateFile());
        const QByteArray before = readBytes(file);

        // A folder that cannot take the temporary file: the save fails and says so.
        TIniFile bad;
        bad.setFileName(path("no/such/folder/atomic.ini"));
        bad.writeString("MAIN", "x", "1");
        // The folder does not exist, so no temporary file can be made and updateFile must return
        // false.
        QVERIFY(!bad.updateFile());

        // A read-only folder: the old file stays as it was (root ignores permissions, so skip then).
        QDir(m_dir.path()).mkdir("ro");
        const QString roFile = path("ro/atomic.ini");
        QVERIFY(first.saveToFile(roFile));
        // Read and enter, but no write: a save into this folder cannot create its temporary file.
        QFile::setPermissions(path("ro"), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        TIniFile changed(roFile);
        changed.writeString("MAIN", "Keep", "no");
        const bool saved = changed.updateFile();
        // Write permission is restored before any check, so the temporary folder can still be
        // removed if a comparison fails.
        QFile::setPermissions(path("ro"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        if (!saved)
            QCOMPARE(readBytes(roFile), before);
        // Failed saves elsewhere must leave this unrelated file untouched.
        QCOMPARE(readBytes(file), before);
    }

    void fileReadInPartIsNeverWrittenBack()
    {
        const QString big = path("big.ini");
        {
            QFile f(big);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("[MAIN]\r\nKeep=1\r\nPad=");
            // Padding of MaxFileSize bytes pushes the file over the limit, so the [Tail] section
            // lies past what is read.
            f.write(QByteArray(int(TIniFile::MaxFileSize), 'x'));
            f.write("\r\n[Tail]\r\nLast=1\r\n");
        }
        const qint64 size = QFileInfo(big).size();
        TIniFile ini(big);
        QVERIFY(ini.readInPart());
        QCOMPARE(ini.readInteger("MAIN", "Keep", 0), 1);
        ini.writeInteger("MAIN", "Keep", 2);
        // A partly read file is never rewritten: the save fails and the size on disk stays the
        // same.
        QVERIFY(!ini.updateFile());
        QCOMPARE(QFileInfo(big).size(), size);
        // What was read may still go to another file.
        QVERIFY(ini.saveToFile(path("part.ini")));
        QCOMPARE(TIniFile(path("part.ini")).readInteger("MAIN", "Keep", 0), 2);
    }

    void readAtMost_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("max");
        QTest::newRow("empty") << 0 << 100;
        QTest::newRow("small") << 10 << 100;
        QTest::newRow("exactly the limit") << 100 << 100;
        // One byte over the limit: the result stops at 100 and one byte stays unread, so the
        // device is not at its end.
        QTest::newRow("over the limit") << 101 << 100;
        QTest::newRow("several chunks") << 200000 << 1000000;
        QTest::newRow("cut inside a chunk") << 200000 << 70000;
    }
    void readAtMost()
    {
        QFETCH(int, size);
        QFETCH(int, max);
        QByteArray data(size, Qt::Uninitialized);
        // The bytes vary with their position, so a piece read twice, skipped or out of place
        // changes the result.
        for (int i = 0; i < size; ++i)
            data[i] = char(i * 7);
        QBuffer buffer(&data);
        QVERIFY(buffer.open(QIODevice::ReadOnly));
        const QByteArray got = TIniFile::readAtMost(buffer, max);
        // The result is always the first max bytes, or everything when the data is shorter; the
        // device is at its end only when nothing was left behind.
        QCOMPARE(got, data.left(max));
        QCOMPARE(buffer.atEnd(), size <= max);
    }

    // A lone surrogate from a UTF-16 file has no UTF-8 form: the rewrite keeps it.
    void loneSurrogateSurvivesRewrite()
    {
        const QString file = path("surrogate.ini");
        QString value = QStringLiteral("a");
        // 0xD800 with no partner is an unpaired UTF-16 surrogate.
        value += QChar(0xD800);
        value += QStringLiteral("b");
        // The encoder writes a UTF-16 LE mark, so the file is decoded as UTF-16.
        QStringEncoder enc(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
        writeBytes(file, enc.encode(QStringLiteral("[MAIN]\r\nName=") + value + QStringLiteral("\r\nPlain=x\r\n")));
        TIniFile ini(file);
        QCOMPARE(ini.readString("MAIN", "Name"), value);
        ini.writeInteger("MAIN", "Width", 5);
        // After the rewrite, the odd value, a plain neighbour and the new key must all read back
        // unchanged.
        QVERIFY(ini.updateFile());
        TIniFile again(file);
        QCOMPARE(again.readString("MAIN", "Name"), value);
        QCOMPARE(again.readString("MAIN", "Plain"), QStringLiteral("x"));
        QCOMPARE(again.readInteger("MAIN", "Width", 0), 5);
        // Valid text stays UTF-8.
        TIniFile plain;
        plain.writeString("MAIN", "Name", QStringLiteral("Żółć"));
        // Text that UTF-8 can represent is saved as UTF-8 with its mark.
        QVERIFY(plain.toBytes().startsWith("\xEF\xBB\xBF[MAIN]"));
    }

    // Bytes that are not valid UTF-8 go back exactly as they came.
    void invalidBytesSurviveRewrite_data()
    {
        QTest::addColumn<QByteArray>("mark");
        QTest::addColumn<QByteArray>("value");
        // Each value is tried both after a UTF-8 mark and with no mark.
        for (const QByteArray &mark : {QByteArray("\xEF\xBB\xBF"), QByteArray()}) {
            const char *tag = mark.isEmpty() ? "no mark: " : "mark: ";
            const auto row = [&](const char *name, const QByteArray &value) {
                QTest::newRow(qPrintable(QString::fromLatin1(tag) + QString::fromLatin1(name))) << mark << value;
            };
            row("latin-1 byte", "caf\xE9");
            row("lone continuation", "a\x80" "b");
            row("truncated sequence at the end", "x\xE2\x82");
            row("overlong slash", "\xC0\xAF");
            row("encoded surrogate", "\xED\xA0\x80");
            row("beyond U+10FFFF", "\xF4\x90\x80\x80");
            row("valid text beside", "Żółć \xFF 日本 \xF0\x9F\x8E\xB5");
            row("mark character inside", "a\xEF\xBB\xBF" "b");
        }
    }
    void invalidBytesSurviveRewrite()
    {
        QFETCH(QByteArray, mark);
        QFETCH(QByteArray, value);
        const QString file = path("invalid.ini");
        writeBytes(file, mark + "[MAIN]\r\nName=" + value + "\r\n");
        TIniFile ini(file);
        // These bytes must be carried through, not reported as decoding errors.
        QVERIFY(!ini.hadDecodeErrors());
        ini.writeInteger("MAIN", "Width", 5);
        QVERIFY(ini.updateFile());
        // The saved file always starts with the UTF-8 mark, even without one before, and the
        // value's bytes are unchanged.
        QCOMPARE(readBytes(file), "\xEF\xBB\xBF[MAIN]\r\nName=" + value + "\r\nWidth=5\r\n");
    }

    void missingFileIsEmpty()
    {
        TIniFile ini(path("does-not-exist.ini"));
        // A missing file loads as empty rather than failing: no sections, reads give their
        // defaults, and the name is kept for a later save.
        QVERIFY(ini.sections().isEmpty());
        QCOMPARE(ini.readInteger("MAIN", "Width", 1044), 1044);
        QCOMPARE(ini.fileName(), path("does-not-exist.ini"));
    }
};

QTEST_GUILESS_MAIN(TestIniFile)
#include "tst_base_inifile.moc"
