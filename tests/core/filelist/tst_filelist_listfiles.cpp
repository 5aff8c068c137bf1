/*
 * Checks the list-file functions: WriteListFile and ReadListFile on a real file in a temporary
 * folder, DecodeListFileBytes and EncodeListFileLines on bytes in memory, and ListFileLineToPath
 * on single lines. The round-trip test pins the byte layout a written file must have, and the
 * decode rows pin which encodings, marks and line endings the reader accepts. The error test shows
 * that a failed read empties the output list and fills the error text, and that a failed write
 * leaves no file behind. Each `_data` slot feeds its rows to the slot of the same name without the
 * suffix.
 */
#include "core/filelist/ListFiles.h"

#include <QRandomGenerator>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QtTest>

class TestListFiles : public QObject
{
    Q_OBJECT
private slots:
    void roundTrip()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // The last two paths are the same. The round trip expects both back, so neither the writer
        // nor the reader drops repeats.
        const QStringList paths{QStringLiteral("/music/Żółć ünïcode.mp3"), QStringLiteral("/v/say \"hi\".mkv"),
                                QStringLiteral("/v/-dash start.mp4"), QStringLiteral("/v/a file with blanks.flac"),
                                QStringLiteral("/v/日本語.ogg"), QStringLiteral("/v/日本語.ogg")};
        const QString lst = dir.filePath(QStringLiteral("list.lst"));
        QString error;
        QVERIFY2(WriteListFile(lst, paths, &error), qPrintable(error));
        QFile f(lst);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        // The locale's encoding, no byte-order mark, CR LF after every line.
        QVERIFY(!bytes.startsWith("\xEF\xBB\xBF"));
        QVERIFY(bytes.endsWith("\r\n"));
        // There is one CR LF per path, so six paths give exactly six line ends and no extra blank
        // line at the end.
        QCOMPARE(bytes.count("\r\n"), paths.size());
        QStringEncoder enc(QStringConverter::System);
        // Comparing against the system-encoded first path pins the writer to the locale's
        // encoding, not to a fixed one.
        QVERIFY(bytes.startsWith(QByteArray(enc.encode(paths.first()))));
        QStringList back;
        QVERIFY(ReadListFile(lst, back, &error));
        QCOMPARE(back, paths);
    }

    // A name may start with the byte-order-mark character; it must survive a round trip.
    void firstPathStartingWithMarkRoundTrips()
    {
        const QString mark(QChar(0xFEFF));
        // The three lists put the mark character at the very start, at the start of a later line,
        // and twice at the start. A decoder that stripped a mark from the text itself, rather than
        // only a file mark, would fail the first and third lists.
        for (const QStringList &paths : {QStringList{mark + QStringLiteral("/m/a.mp3"), QStringLiteral("/m/b.mp3")},
                                         QStringList{QStringLiteral("/m/a.mp3"), mark + QStringLiteral("/m/b.mp3")},
                                         QStringList{mark + mark + QStringLiteral("x.mp3")}})
            QCOMPARE(DecodeListFileBytes(EncodeListFileLines(paths)), paths);
    }

    void decode_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("lines");
        const QString a = QStringLiteral("/m/Ärger.mp3"), b = QStringLiteral("/m/b.mp3");
        const QByteArray crlf = (a + QStringLiteral("\r\n") + b + QStringLiteral("\r\n")).toUtf8();
        QTest::newRow("utf-8 without mark") << crlf << QStringList{a, b};
        QTest::newRow("utf-8 with mark") << QByteArray("\xEF\xBB\xBF") + crlf << QStringList{a, b};
        QStringEncoder le(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
        // The text is written with no final line break, so the last line must still be read.
        QTest::newRow("utf-16 le with mark") << QByteArray(le.encode(a + QStringLiteral("\r\n") + b)) << QStringList{a, b};
        QStringEncoder be(QStringConverter::Utf16BE, QStringConverter::Flag::WriteBom);
        QTest::newRow("utf-16 be with mark") << QByteArray(be.encode(a + QStringLiteral("\n") + b + QStringLiteral("\n")))
                                             << QStringList{a, b};
        // The leading line feeds and the "\n\r\n" pair make blank lines, which the expected result
        // shows are skipped.
        QTest::newRow("bare line feeds and blank lines")
            << (QStringLiteral("\n\n") + a + QStringLiteral("\n\r\n") + b).toUtf8() << QStringList{a, b};
        // The length of 22 is given so the byte array keeps the embedded NUL and does not stop at
        // it. The whole line holding the NUL is dropped, and only b is left.
        QTest::newRow("NUL in a line") << QByteArray("/m/x\0y.mp3\r\n/m/b.mp3\r\n", 22) << QStringList{b};
        QTest::newRow("empty") << QByteArray() << QStringList{};
    }
    void decode()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, lines);
        QCOMPARE(DecodeListFileBytes(bytes), lines);
    }

    void garbageAndHugeLines()
    {
        // This is 256 KiB of random bytes from a seeded generator, so every run sees the same
        // junk. Only the content of each line is checked, not how many lines come out.
        QByteArray junk(256 * 1024, '\0');
        QRandomGenerator rng(7);
        for (char &c : junk)
            c = char(rng.bounded(256));
        const QStringList lines = DecodeListFileBytes(junk);
        for (const QString &l : lines) {
            QVERIFY(!l.contains(QChar(0)));
            QVERIFY(!l.contains(QLatin1Char('\n')));
        }
        // A 2 MiB line must come back at full length, and the short line after it must still be
        // found.
        const QByteArray huge = QByteArray(2 * 1024 * 1024, 'a') + "\r\n/m/b.mp3\r\n";
        const QStringList two = DecodeListFileBytes(huge);
        QCOMPARE(two.size(), 2);
        QCOMPARE(two.at(0).size(), 2 * 1024 * 1024);
    }

    void unreadable()
    {
        // The list starts non-empty to show that a failed read clears it.
        QStringList lines{QStringLiteral("stale")};
        QString error;
        QVERIFY(!ReadListFile(QStringLiteral("/nonexistent/dir/list.lst"), lines, &error));
        QVERIFY(lines.isEmpty());
        QVERIFY(!error.isEmpty());
        QTemporaryDir dir;
        // The parent folders do not exist, and the write must fail rather than create them.
        QVERIFY(!WriteListFile(dir.filePath(QStringLiteral("missing/sub/list.lst")), {QStringLiteral("/a.mp3")}, &error));
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("missing/sub/list.lst"))));
    }

    void lineToPath_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("path");
        QTest::newRow("full") << "/a/b/c.mp3" << "/a/b/c.mp3";
        QTest::newRow("root") << "/c.mp3" << "/c.mp3";
        // A relative line comes back as it is and is not resolved against any folder.
        QTest::newRow("name only stays relative") << "c.mp3" << "c.mp3";
        QTest::newRow("relative folder") << "sub/c.mp3" << "sub/c.mp3";
        QTest::newRow("blanks kept") << "/a/ c .mp3" << "/a/ c .mp3";
    }
    void lineToPath()
    {
        QFETCH(QString, line);
        QFETCH(QString, path);
        QCOMPARE(ListFileLineToPath(line), path);
    }
};

QTEST_GUILESS_MAIN(TestListFiles)
#include "tst_filelist_listfiles.moc"
