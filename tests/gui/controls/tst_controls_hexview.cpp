// The hex view: its lines, a zero-byte, missing or shrinking file, the cursor keys, and a
// 4 GB file that opens with a bounded page cache.

#include "gui/controls/HexView.h"

#include <QSignalSpy>
#include <QtTest>

// Each test builds its own view on files written into one temporary folder kept for the whole run.
class TestHexView : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;

    // Returns an empty path when the file cannot be written, so the following setFile fails
    // instead of opening something else.
    QString write(const QString &name, const QByteArray &bytes)
    {
        QFile f(m_dir.filePath(name));
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return {};
        f.write(bytes);
        return f.fileName();
    }

private Q_SLOTS:
    void lines_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<qint64>("line");
        QTest::addColumn<QString>("text");
        const QByteArray hello("Hello, hex view!\x00\x01\x7F\xFF" "A", 21);
        QTest::newRow("full line") << hello << qint64(0)
                                   << "00000000  48 65 6C 6C 6F 2C 20 68  65 78 20 76 69 65 77 21  Hello, hex view!";
        // Five bytes shown, then 11 missing byte columns of three characters each, plus one for
        // the gap after the eighth column; non-printable bytes show as '.'.
        QTest::newRow("short last line") << hello << qint64(1)
                                         << "00000010  00 01 7F FF 41 " + QString(11 * 3 + 1, ' ') + " ....A";
        // Lines outside 0 to lineCount-1 return an empty string rather than failing.
        QTest::newRow("past the end") << hello << qint64(2) << QString();
        QTest::newRow("before the start") << hello << qint64(-1) << QString();
    }
    void lines()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(qint64, line);
        THexView view;
        QVERIFY(view.setFile(write(QStringLiteral("hello.bin"), bytes)));
        QCOMPARE(view.lineCount(), qint64(2));
        QTEST(view.lineText(line), "text");
        QVERIFY(view.message().isEmpty());
    }

    void zeroByteFile()
    {
        THexView view;
        QVERIFY(view.setFile(write(QStringLiteral("zero"), QByteArray())));
        QCOMPARE(view.lineCount(), qint64(0));
        QCOMPARE(view.lineText(0), QString());
        QVERIFY(view.message().isEmpty());
        view.resize(500, 300);
        QVERIFY(!view.grab().isNull());
        // With no bytes there is no last offset, so the cursor stays at 0.
        QTest::keyClick(&view, Qt::Key_End, Qt::ControlModifier); // nothing to move to
        QCOMPARE(view.cursorOffset(), qint64(0));
    }

    void unopenable_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("missing") << "missing";
        QTest::newRow("folder") << "folder";
        QTest::newRow("empty name") << "empty";
    }
    void unopenable()
    {
        QFETCH(QString, kind);
        // Picks a missing file, a folder or an empty name, none of which can be read as bytes.
        const QString path = kind == QLatin1String("missing") ? m_dir.filePath(QStringLiteral("gone"))
                             : kind == QLatin1String("folder") ? m_dir.path()
                                                               : QString();
        THexView view;
        // Set before the failing setFile, so the failure shows this text as the message.
        view.setUnreadableText(QStringLiteral("cannot read"));
        QVERIFY(!view.setFile(path));
        QCOMPARE(view.message(), QStringLiteral("cannot read"));
        QCOMPARE(view.lineText(0), QString());
        view.resize(400, 200);
        QVERIFY(!view.grab().isNull());
        // A later good file shows bytes again.
        QVERIFY(view.setFile(write(QStringLiteral("ok"), "ok")));
        QVERIFY(view.message().isEmpty());
    }

    // The file shrinks while shown: the pages not yet read cannot be, and a message says so.
    void fileShrinksWhileShown()
    {
        // 300000 bytes makes the line read below lie well past the 10 bytes left after the shrink.
        const QString path = write(QStringLiteral("shrinks.bin"), QByteArray(300000, 'x'));
        THexView view;
        view.setUnreadableText(QStringLiteral("gone"));
        QVERIFY(view.setFile(path));
        QVERIFY(!view.lineText(0).isEmpty());
        QVERIFY(QFile::resize(path, 10));
        view.resize(600, 400);
        QCOMPARE(view.lineText(200000 / THexView::BytesPerLine), QString());
        QCOMPARE(view.message(), QStringLiteral("gone"));
        // The offset lies past the shrunken end; painting there must still work.
        view.setCursorOffset(250000);
        QVERIFY(!view.grab().isNull());
    }

    void cursorKeys_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<qint64>("from");
        QTest::addColumn<qint64>("to");
        QTest::newRow("right") << int(Qt::Key_Right) << 0 << qint64(5) << qint64(6);
        QTest::newRow("left at start") << int(Qt::Key_Left) << 0 << qint64(0) << qint64(0);
        // With 16 bytes a line, Down adds 16: 5 becomes 21.
        QTest::newRow("down") << int(Qt::Key_Down) << 0 << qint64(5) << qint64(21);
        QTest::newRow("up from first line") << int(Qt::Key_Up) << 0 << qint64(5) << qint64(0);
        // Offset 37 is on the line starting at 32, which ends at 47.
        QTest::newRow("home of line") << int(Qt::Key_Home) << 0 << qint64(37) << qint64(32);
        QTest::newRow("end of line") << int(Qt::Key_End) << 0 << qint64(37) << qint64(47);
        // Ctrl+End goes to the last byte, 999 in a 1000-byte file.
        QTest::newRow("end of file") << int(Qt::Key_End) << int(Qt::ControlModifier) << qint64(37) << qint64(999);
        // 990+16 would be 1006, past the end, so Down stops at the last byte, 999.
        QTest::newRow("down past the end") << int(Qt::Key_Down) << 0 << qint64(990) << qint64(999);
    }
    void cursorKeys()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(qint64, from);
        QFETCH(qint64, to);
        THexView view;
        QVERIFY(view.setFile(write(QStringLiteral("k.bin"), QByteArray(1000, 'k'))));
        view.resize(600, 300);
        view.setCursorOffset(from);
        QSignalSpy moved(&view, &THexView::cursorMoved);
        QTest::keyClick(&view, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(view.cursorOffset(), to);
        // The signal fires only when the offset changes and carries the new offset.
        QCOMPARE(moved.size(), from == to ? 0 : 1);
        if (from != to)
            QCOMPARE(moved.constFirst().constFirst().toLongLong(), to);
    }

    // A 4 GB sparse file opens at once; moving through it keeps only a few pages.
    void hugeFileKeepsFewPages()
    {
        QFile f(m_dir.filePath(QStringLiteral("huge.bin")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Resizing creates a 4 GiB file without writing data where the file system allows sparse
        // files; otherwise the test is skipped.
        if (!f.resize(qint64(4) << 30))
            QSKIP("the file system holds no 4 GB sparse file");
        f.close();
        THexView view;
        view.resize(800, 600);
        QVERIFY(view.setFile(f.fileName()));
        // 4 GiB at 16 bytes a line gives 268435456 lines.
        QCOMPARE(view.lineCount(), (qint64(4) << 30) / 16);
        QVERIFY(!view.grab().isNull());
        // Steps of 97 MiB visit about 43 offsets spread over the file, each forcing new pages to
        // be read.
        for (qint64 at = 0; at < (qint64(4) << 30); at += qint64(97) << 20) {
            view.setCursorOffset(at);
            QVERIFY(!view.grab().isNull());
            // However far the cursor moves, the cached bytes stay within MaxCachedPages pages.
            QVERIFY(view.cachedBytes() <= THexView::MaxCachedPages * THexView::PageSize);
        }
        const qint64 last = view.lineCount() - 1;
        // The last line starts at 268435455*16 = 0xFFFFFFF0; the offset column is ten digits wide
        // here, where the 21-byte file shows eight.
        QCOMPARE(view.lineText(last).left(10), QStringLiteral("00FFFFFFF0"));
        view.setCursorOffset(view.fileSize() - 1);
        // Moving to the last byte scrolls so that the top line lies within the last 100 lines.
        QVERIFY(view.topLine() <= last && view.topLine() > last - 100);
        QVERIFY(view.message().isEmpty());
        f.remove();
    }
};

QTEST_MAIN(TestHexView)
#include "tst_controls_hexview.moc"
