/*
 * Tests three things: the audio-track list built for a file, which list item stays chosen when
 * that list changes, and TSelectionTracker, which turns row selections in a TFileListModel into
 * caption, track-list and file-info updates. The first two tests are table-driven and need no
 * files. The third loads three sample media files through AddToList with chapter splitting and
 * points the tracker's TSelectionHooks at local variables. It then drives the tracker with
 * ngSelectCell and ngUpdateRowFileInfo and waits on its updated signal. That test needs the sample
 * files and tool paths TestMedia provides.
 */
#include "core/filelist/FileAdder.h"
#include "core/filelist/FileListModel.h"
#include "core/filelist/FileListRows.h"
#include "core/base/AppCaption.h"
#include "core/filelist/SelectionTracker.h"
#include "core/i18n/AppStrings.h"
#include "core/media/FFmpegInfo.h"
#include "TestMedia.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QtTest>

namespace {

// Sets Exists so the stream counts as present; codec, bitrate, channel count and language are the
// fields the expected item texts are built from.
TAudioStreamInfo stream(const QString &codec, int bitrate, int channels, const QString &language)
{
    TAudioStreamInfo a;
    a.Exists = true;
    a.Codec = codec;
    a.Bitrate = bitrate;
    a.Channels = channels;
    a.Language = language;
    return a;
}

} // namespace

class TestSelection : public QObject
{
    Q_OBJECT
private:
    TAppStrings m_strings;

private slots:
    void audioTrackItems_data()
    {
        QTest::addColumn<QList<TAudioStreamInfo>>("streams");
        QTest::addColumn<QStringList>("items");
        // The automatic item heads every expected list, even the empty one in the "no audio" row.
        const QString automatic = QStringLiteral("Auto (first audio track)");
        // Items are numbered from 1. A zero bitrate drops the kbit/s part, and an empty language
        // shows as "(undefined)".
        QTest::newRow("two streams") << QList<TAudioStreamInfo>{stream("AAC LC", 128, 2, "English"),
                                                                 stream("AC-3", 0, 6, "")}
                                     << QStringList{automatic,
                                                    "1: AAC LC - 128 kbit/s - Channels: 2 - Language: English",
                                                    "2: AC-3 - Channels: 6 - Language: (undefined)"};
        // The long codec name is expected to be shortened to MP3, and a language code is shown as
        // given.
        QTest::newRow("mp3 name") << QList<TAudioStreamInfo>{stream("MPEG-1 Layer 3 (MP3)", 320, 2, "pol")}
                                  << QStringList{automatic, "1: MP3 - 320 kbit/s - Channels: 2 - Language: pol"};
        QTest::newRow("no audio") << QList<TAudioStreamInfo>{} << QStringList{automatic};
    }
    void audioTrackItems()
    {
        QFETCH(QList<TAudioStreamInfo>, streams);
        QFETCH(QStringList, items);
        TVideoFileInfo info;
        ClearFileInfo(info);
        for (const TAudioStreamInfo &a : streams)
            ElementToFill(info.AudioStreams, info.NumberOfAudioStreams++) = a;
        // A default-constructed TAppStrings holds the English texts the expected items are written
        // in.
        QCOMPARE(AudioTrackItems(info, m_strings.Main), items);
    }

    void keptChoice_data()
    {
        QTest::addColumn<int>("previous");
        QTest::addColumn<int>("items");
        QTest::addColumn<int>("chosen");
        // Columns are the previously chosen index, the new item count including the automatic
        // item, and the expected index. With one stream there are two items, so index 2 is out of
        // range and falls back to 0. With four items, index 2 and the last index 3 are kept, and
        // -1 becomes 0.
        QTest::newRow("item 2, one stream") << 2 << 2 << 0;
        QTest::newRow("item 2, three streams") << 2 << 4 << 2;
        QTest::newRow("last item kept") << 3 << 4 << 3;
        QTest::newRow("nothing chosen") << -1 << 3 << 0;
    }
    void keptChoice()
    {
        QFETCH(int, previous);
        QFETCH(int, items);
        QFETCH(int, chosen);
        QCOMPARE(KeptAudioTrackIndex(previous, items), chosen);
    }

    // Ten selections within two seconds: one update, for the last row; a chapter row
    // gives the list of its file; the chosen item survives when it still exists.
    void debounceAndRealFiles()
    {
        TestMedia &tm = TestMedia::instance();
        TFileListModel m;
        TAddOptions o;
        o.FileAnalysis = faQuick;
        o.SplitChapters = true;
        o.MediaInfoDll = tm.mediaInfoLib();
        o.FFprobe = tm.ffprobe();
        QVERIFY(AddToList(m, tm.path(QStringLiteral("mkv2audio")), true, o));
        QVERIFY(AddToList(m, tm.path(QStringLiteral("mp4chapters")), true, o));
        QVERIFY(AddToList(m, tm.path(QStringLiteral("mp3")), true, o));
        // Six rows: one for the two-stream mkv, the mp4's file row and its chapter rows (rows 1 to
        // 4), and one for the mp3 at row 5.
        QCOMPARE(m.rowCount(), 6);

        TSelectionTracker tracker(&m, &m_strings.Main);
        tracker.setTools(tm.ffmpeg(), tm.mediaInfoLib());
        int selected = -1;
        QStringList captions;
        QStringList items;
        int chosen = 0;
        int fills = 0;
        bool cmdRefreshed = false;
        bool infoVisible = false;
        QString infoFile;
        // Each hook reads or writes a local, so the test sees what the tracker would do to the
        // window; fills counts how often a track list is delivered.
        TSelectionHooks h;
        h.selectedRow = [&] { return selected; };
        h.setCaption = [&](const QString &c) { captions << c; };
        h.audioTrackIndex = [&] { return chosen; };
        h.setAudioTrackItems = [&](const QStringList &i, int k) {
            items = i;
            chosen = k;
            ++fills;
        };
        // With the command line reported hidden, the tracker is expected not to refresh it, as the
        // !cmdRefreshed check confirms.
        h.isCmdLineVisible = [] { return false; };
        h.refreshCmdLine = [&] { cmdRefreshed = true; };
        h.isFileInfoVisible = [&] { return infoVisible; };
        h.showFileInfo = [&](const TVideoFileInfo &i) { infoFile = i.FileName; };
        tracker.setHooks(h);
        QSignalSpy updated(&tracker, &TSelectionTracker::updated);

        QElapsedTimer clock;
        clock.start();
        for (int i = 0; i < 10; ++i) {
            // i % 6 with 5 mapped to 0 gives rows 0,1,2,3,4,0,0,1,2,3, so the last selection is
            // row 3, a chapter row.
            selected = i % 6 == 5 ? 0 : i % 6;
            tracker.ngSelectCell(selected);
            // Ten gaps of 150 ms take about 1.5 s; the empty caption list after the loop shows the
            // tracker published nothing during the burst.
            QTest::qWait(150);
        }
        QVERIFY(clock.elapsed() < 2000);
        QVERIFY(captions.isEmpty());
        QVERIFY(updated.wait(10000));
        // Extra time in which a second, late update would show up in the count.
        QTest::qWait(700);
        QCOMPARE(updated.count(), 1);
        QCOMPARE(captions.size(), 1);
        QVERIFY(captions.first().endsWith(QStringLiteral("] - ") + GetNgFullFileName(m, selected)));
        QVERIFY(captions.first().startsWith(QStringLiteral("Wavelore ")));
        QCOMPARE(selected, 3); // the last selection, a chapter row
        // Two items: the automatic item and the chapter's single audio track.
        QCOMPARE(items.size(), 2);
        QVERIFY(!cmdRefreshed);
        // The file-info panel was reported hidden, so nothing was shown.
        QVERIFY(infoFile.isEmpty());

        // Its file row gives the same list.
        const QStringList chapterItems = items;
        selected = 1;
        tracker.ngSelectCell(1);
        QVERIFY(updated.wait(10000));
        QCOMPARE(items, chapterItems);

        // Two streams; choose the second; the three-item list keeps it, the mp3 resets it.
        selected = 0;
        // Now the file-info panel counts as visible, so selecting row 0 should pass that file's
        // info to showFileInfo.
        infoVisible = true;
        tracker.ngSelectCell(0);
        QVERIFY(updated.wait(10000));
        QCOMPARE(items.size(), 3);
        QVERIFY2(items.at(1).startsWith(QStringLiteral("1: AAC")), qPrintable(items.at(1)));
        QVERIFY2(items.at(2).contains(QStringLiteral("Channels: 1")), qPrintable(items.at(2)));
        QCOMPARE(infoFile, tm.path(QStringLiteral("mkv2audio")));
        // Choosing the second stream (item 2) and selecting the same row again yields the same
        // three items, so the choice is kept.
        chosen = 2;
        tracker.ngSelectCell(0);
        QVERIFY(updated.wait(10000));
        QCOMPARE(chosen, 2);
        // The mp3 has one stream, so two items; item 2 no longer exists and the choice falls back
        // to 0, as in the keptChoice rows.
        selected = 5;
        tracker.ngSelectCell(5);
        QVERIFY(updated.wait(10000));
        QCOMPARE(items.size(), 2);
        QCOMPARE(chosen, 0);

        // Rows that are not there (removed, list cleared): no analysis, and the caption
        // no longer names a file.
        const int before = fills;
        // fills was recorded just above, so the checks below prove the absent rows caused no
        // track-list delivery.
        QVERIFY(captions.last().endsWith(GetNgFullFileName(m, 5)));
        // Row 17 lies past the six rows; the caption is checked at once, with no wait, and must
        // already be MainCaption.
        tracker.ngUpdateRowFileInfo(17);
        QCOMPARE(captions.last(), MainCaption());
        // -1 stands for no row; the wait gives any delayed work time to run before fills is
        // compared.
        tracker.ngUpdateRowFileInfo(-1);
        QTest::qWait(300);
        QCOMPARE(fills, before);
        QCOMPARE(captions.last(), MainCaption());
        QVERIFY(captions.last().startsWith(QStringLiteral("Wavelore ")));
        // No " - " separator means the caption carries no file-name part.
        QVERIFY(!captions.last().contains(QStringLiteral(" - ")));
    }
};

QTEST_GUILESS_MAIN(TestSelection)
#include "tst_filelist_selection.moc"
