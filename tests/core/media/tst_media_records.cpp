// The file-information record: reading past the end of its lists, growing them, clearing
// and copying.

#include "core/media/MediaRecords.h"

#include <QTest>

// Checks the helpers around the file-information record by building small lists of TMediaChapter
// and TVideoFileInfo and asserting on what comes back. ElementOrEmpty is expected to return a
// default element (StartTimeMs -1, Exists false) for any index outside the list and to leave the
// list's size alone. ElementToFill is expected to grow the list with default elements up to the
// index and return a writable element there. Clearing is checked to empty every list and zero the
// counts, and a copied record is checked to change without touching its source.
class TestMediaRecords : public QObject
{
    Q_OBJECT
private slots:
    void elementOrEmpty_data();
    void elementOrEmpty();
    void elementToFill_data();
    void elementToFill();
    void clearEmptiesListsAndCounts();
    void copyIsIndependent();
};

void TestMediaRecords::elementOrEmpty_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("startMs");
    QTest::newRow("first") << 3 << 0 << 0;
    // Element i gets StartTimeMs i * 1000, so index 2 of 3 yields 2000; a start of -1 marks the
    // rows that expect the default element.
    QTest::newRow("last") << 3 << 2 << 2000;
    QTest::newRow("one past the end") << 3 << 3 << -1;
    QTest::newRow("far past the end") << 3 << 255 << -1;
    // A negative index must not be taken as an element either.
    QTest::newRow("negative") << 3 << -1 << -1;
    QTest::newRow("empty list") << 0 << 0 << -1;
}

void TestMediaRecords::elementOrEmpty()
{
    QFETCH(int, size);
    QFETCH(int, index);
    QFETCH(int, startMs);
    QList<TMediaChapter> chapters;
    for (int i = 0; i < size; ++i) {
        TMediaChapter c;
        c.Exists = true;
        c.StartTimeMs = i * 1000;
        chapters.append(c);
    }
    const TMediaChapter &c = ElementOrEmpty(chapters, index);
    QCOMPARE(c.StartTimeMs, startMs);
    // Exists follows from the expected start: built elements were marked true, the default one is
    // expected false.
    QCOMPARE(c.Exists, startMs >= 0);
    // A read past the end must not append anything.
    QCOMPARE(chapters.size(), qsizetype(size));
}

void TestMediaRecords::elementToFill_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("sizeAfter");
    QTest::newRow("existing element") << 2 << 1 << 2;
    QTest::newRow("next element") << 2 << 2 << 3;
    // One element and index 4: positions 1 to 3 are added as defaults, so the size becomes 5.
    QTest::newRow("gap") << 1 << 4 << 5;
    QTest::newRow("empty list") << 0 << 0 << 1;
}

void TestMediaRecords::elementToFill()
{
    QFETCH(int, size);
    QFETCH(int, index);
    QFETCH(int, sizeAfter);
    QList<TMediaChapter> chapters;
    for (int i = 0; i < size; ++i) {
        TMediaChapter c;
        c.Exists = true;
        c.Title = QString::number(i);
        chapters.append(c);
    }
    // The returned reference is written before the list is touched again.
    ElementToFill(chapters, index).Title = QStringLiteral("filled");
    QCOMPARE(chapters.size(), qsizetype(sizeAfter));
    QCOMPARE(chapters.at(index).Title, QStringLiteral("filled"));
    for (int i = 0; i < sizeAfter; ++i) {
        if (i == index)
            continue;
        // Elements before it keep what they held; new ones in between are empty.
        const TMediaChapter &c = chapters.at(i);
        QCOMPARE(c.Exists, i < size);
        QCOMPARE(c.Title, i < size ? QString::number(i) : QString());
        // Added gap elements are also expected to hold the default start of -1.
        if (i >= size)
            QCOMPARE(c.StartTimeMs, -1);
    }
}

void TestMediaRecords::clearEmptiesListsAndCounts()
{
    TVideoFileInfo fi;
    // Indices past the end grow the lists (index 5 gives six audio entries), so clearing has real
    // content to drop.
    ElementToFill(fi.StreamsStr, 2).Str1 = QStringLiteral("Stream #0:2");
    ElementToFill(fi.VideoStreams, 0).Bitrate = 100;
    ElementToFill(fi.AudioStreams, 5).Codec = QStringLiteral("aac");
    ElementToFill(fi.Chapters, 1).StartTimeMs = 5;
    fi.NumberOfAudioStreams = 6;
    fi.NumberOfVideoStreams = 1;
    fi.NumberOfDataStreams = 7;
    fi.ChapterCount = 2;
    fi.MenuExists = true;
    ClearFileInfo(fi);
    QVERIFY(fi.StreamsStr.isEmpty());
    QVERIFY(fi.VideoStreams.isEmpty());
    QVERIFY(fi.AudioStreams.isEmpty());
    QVERIFY(fi.Chapters.isEmpty());
    // The four counts are checked together through their sum.
    QCOMPARE(fi.NumberOfAudioStreams + fi.NumberOfVideoStreams + fi.NumberOfDataStreams + fi.ChapterCount, 0);
    QVERIFY(!fi.MenuExists);
    // After clearing, reads past the end give the defaults: start -1 for chapters, bitrate 0 for
    // video streams.
    QCOMPARE(ElementOrEmpty(fi.Chapters, 0).StartTimeMs, -1);
    QCOMPARE(ElementOrEmpty(fi.VideoStreams, 0).Bitrate, 0);
}

void TestMediaRecords::copyIsIndependent()
{
    TVideoFileInfo source;
    ElementToFill(source.AudioStreams, 0).Codec = QStringLiteral("flac");
    ElementToFill(source.Chapters, 0).Title = QStringLiteral("Intro");
    // Changing the copy, growing its audio list included, must leave the source at one entry with
    // its old codec.
    TVideoFileInfo copy = source;
    ElementToFill(copy.AudioStreams, 0).Codec = QStringLiteral("opus");
    ElementToFill(copy.AudioStreams, 1).Codec = QStringLiteral("mp3");
    ElementToFill(copy.Chapters, 0).Title = QStringLiteral("Outro");
    QCOMPARE(source.AudioStreams.size(), qsizetype(1));
    QCOMPARE(source.AudioStreams.at(0).Codec, QStringLiteral("flac"));
    QCOMPARE(source.Chapters.at(0).Title, QStringLiteral("Intro"));
    QCOMPARE(copy.AudioStreams.at(0).Codec, QStringLiteral("opus"));
}

QTEST_GUILESS_MAIN(TestMediaRecords)
#include "tst_media_records.moc"
