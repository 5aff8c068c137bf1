// The file information window on generated media: the general values, the stream
// panels and choosers, the data streams, MediaInfo, the FFprobe tree, the hex page,
// checksums and their limit, and saving the report; and files that are not there.

#include "TestMedia.h"
#include "core/base/Procs.h"
#include "core/i18n/AppStrings.h"
#include "core/media/FFmpegInfo.h"
#include "core/reports/FileInfoReport.h"
#include "gui/controls/HexView.h"
#include "gui/windows/FormFileInfo.h"

#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>

// Shows media from TestMedia in the file information window and checks it by finding widgets by
// object name, and also checks files that are empty, deleted or above the checksum size limit.
class TestFormFileInfo : public QObject
{
    Q_OBJECT
    TAppStrings m_strings;
    // Holds the window's ini file and the saved reports, and is removed when the test object is
    // destroyed.
    QTemporaryDir m_dir;

    // With withTools false, FFmpeg, FFprobe and the MediaInfo library are left unset, for files
    // the tools should not read.
    std::unique_ptr<TFormFileInfo> makeForm(bool withTools = true)
    {
        auto f = std::make_unique<TFormFileInfo>(nullptr, m_strings, m_dir.filePath(QStringLiteral("WaveLore.ini")), nullptr);
        TAppParams p;
        TestMedia &media = TestMedia::instance();
        if (withTools) {
            p.ffmpeg = media.ffmpeg();
            p.ffprobe = media.ffprobe();
            p.MediaInfoDll = media.mediaInfoLib();
        }
        f->setAppParams(p, m_dir.path());
        return f;
    }
    // A missing label yields a placeholder with its name instead of a null dereference, so the
    // compare fails and says which label was not found.
    static QString label(QWidget &w, const QString &name)
    {
        auto *l = w.findChild<QLabel *>(name);
        return l ? l->text() : QStringLiteral("<no label %1>").arg(name);
    }
    // Reads the file with FFmpeg and MediaInfo, the same way the program does, to get the input
    // for UpdateList.
    static TVideoFileInfo analyse(const QString &file)
    {
        TVideoFileInfo info;
        GetFileInfo_FFmpeg(file, TestMedia::instance().ffmpeg(), TestMedia::instance().mediaInfoLib(), info);
        return info;
    }

private Q_SLOTS:
    // Without FFmpeg no media can be generated, so the whole suite is skipped.
    void initTestCase()
    {
        if (TestMedia::instance().path(QStringLiteral("mkv2audio")).isEmpty())
            QSKIP("no ffmpeg to make media");
    }

    void showsAFile()
    {
        const QString file = TestMedia::instance().path(QStringLiteral("mkv2audio"));
        const TVideoFileInfo info = analyse(file);
        auto form = makeForm();
        // The last two arguments are the audio and video stream numbers to show, counted from 1.
        form->UpdateList(info, 1, 1);
        QCOMPARE(form->shownFile(), file);
        // The size label reads as a readable size followed by the exact byte count with grouped
        // digits in brackets.
        QCOMPARE(label(*form, QStringLiteral("FileSize")),
                 FileSizeToStr(info.FileSize) + QStringLiteral(" (") + IntToStrGrouped(info.FileSize) + QStringLiteral(" bytes)"));
        QCOMPARE(label(*form, QStringLiteral("NumberOfAudioStreams")), QStringLiteral("2"));
        QVERIFY(label(*form, QStringLiteral("lblFileNameValue")).contains(QFileInfo(file).fileName()));
        const TFileChecksums sums = FileChecksums(file);
        QCOMPARE(label(*form, QStringLiteral("CRC32")), sums.Crc32);
        QCOMPARE(label(*form, QStringLiteral("MD5")), sums.Md5);
        // The checksum labels tell the user they can be double-clicked to copy.
        QCOMPARE(form->findChild<QLabel *>(QStringLiteral("CRC32"))->toolTip(), m_strings.Own.stDoubleClickToCopy);

        // Two audio streams: a chooser of two; one video stream: a chooser of one, disabled.
        auto *audio = form->findChild<QComboBox *>(QStringLiteral("gbAudioStreamChooser"));
        auto *video = form->findChild<QComboBox *>(QStringLiteral("gbVideoStreamChooser"));
        QCOMPARE(audio->count(), 2);
        QVERIFY(audio->isEnabled());
        QCOMPARE(video->count(), 1);
        QVERIFY(!video->isEnabled());
        // The value labels of a stream panel are named after their field's enum value.
        QCOMPARE(label(*form, QStringLiteral("gbVideoStreamValue%1").arg(int(vfResolution))), QStringLiteral("160 x 120"));

        auto *streams = form->findChild<QTreeWidget *>(QStringLiteral("ngStreams"));
        // One row in the data-stream tree for each row DataStreamRows makes from the same info.
        QCOMPARE(streams->topLevelItemCount(), int(DataStreamRows(info).size()));
        QCOMPARE(streams->topLevelItem(0)->text(0), QStringLiteral("Stream #0:0"));

        auto *tree = form->findChild<QTreeWidget *>(QStringLiteral("ngDetails"));
        QVERIFY(tree->topLevelItemCount() >= 2);
        QVERIFY(tree->topLevelItem(0)->text(0).startsWith(QStringLiteral("FORMAT - matroska")));
        QVERIFY(!form->findChild<QPlainTextEdit *>(QStringLiteral("meDetails"))->toPlainText().isEmpty());
        // The MediaInfo text and JSON pages are filled only when the library is available.
        if (!TestMedia::instance().mediaInfoLib().isEmpty()) {
            QVERIFY(form->findChild<QPlainTextEdit *>(QStringLiteral("meMediaInfo"))->toPlainText().contains(QStringLiteral("Matroska")));
            QVERIFY(form->findChild<QPlainTextEdit *>(QStringLiteral("meJson"))->toPlainText().contains(QStringLiteral("\"media\"")));
        }

        auto *hex = form->findChild<THexView *>(QStringLiteral("hexView"));
        QCOMPARE(hex->fileName(), file);
        QCOMPARE(label(*form, QStringLiteral("lblHexFileContentValue")), FileSizeToStr(info.FileSize));
        // 0x1234 is 4660, so the label shows the offset in hex with a '$' and then in decimal with
        // a space grouping the digits.
        hex->setCursorOffset(0x1234);
        QCOMPARE(label(*form, QStringLiteral("lblHexCurrentOffsetValue")), QStringLiteral("$1234  /  4 660"));
    }

    // The second audio stream (48 kHz) replaces the first (44.1 kHz) on the panel.
    void audioChooserShowsTheChosenStream()
    {
        const QString file = TestMedia::instance().path(QStringLiteral("mkv2audio"));
        auto form = makeForm();
        form->UpdateList(analyse(file), 1, 1);
        const QString sampling = QStringLiteral("gbAudioStreamValue%1").arg(int(afSamplingRate));
        QCOMPARE(label(*form, sampling), QStringLiteral("44 100 Hz"));
        // Choosing index 1 of the audio chooser puts the second stream's values on the panel.
        form->findChild<QComboBox *>(QStringLiteral("gbAudioStreamChooser"))->setCurrentIndex(1);
        QCOMPARE(label(*form, sampling), QStringLiteral("48 000 Hz"));
        QCOMPARE(form->findChild<QComboBox *>(QStringLiteral("gbAudioStreamChooser"))->currentIndex(), 1);
    }

    // Stream numbers below 1 (an empty chooser gives 0) show the first stream.
    void streamNumbersBelowOne_data()
    {
        QTest::addColumn<int>("number");
        QTest::newRow("zero") << 0;
        QTest::newRow("negative") << -3;
    }
    void streamNumbersBelowOne()
    {
        QFETCH(int, number);
        auto form = makeForm();
        // 0 and -3 are passed for both audio and video.
        form->UpdateList(analyse(TestMedia::instance().path(QStringLiteral("mkv2audio"))), number, number);
        QCOMPARE(label(*form, QStringLiteral("gbAudioStreamValue%1").arg(int(afSamplingRate))), QStringLiteral("44 100 Hz"));
        QCOMPARE(label(*form, QStringLiteral("gbVideoStreamValue%1").arg(int(vfResolution))), QStringLiteral("160 x 120"));
        // The chooser is set to the first entry as well.
        QCOMPARE(form->findChild<QComboBox *>(QStringLiteral("gbAudioStreamChooser"))->currentIndex(), 0);
    }

    void checksumCopiedWithoutBlanks()
    {
        const QString file = TestMedia::instance().path(QStringLiteral("mp3"));
        auto form = makeForm();
        form->UpdateList(analyse(file), 1, 1);
        auto *crc = form->findChild<QLabel *>(QStringLiteral("CRC32"));
        // A double-click copies the checksum, which is shown with spaces between byte pairs, to
        // the clipboard with those spaces removed.
        QTest::mouseDClick(crc, Qt::LeftButton);
        QCOMPARE(QGuiApplication::clipboard()->text(), QString(FileChecksums(file).Crc32).remove(' '));
    }

    void saveReport()
    {
        const QString file = TestMedia::instance().path(QStringLiteral("mp3"));
        auto form = makeForm();
        form->UpdateList(analyse(file), 1, 1);
        QString proposed;
        const QString target = m_dir.filePath(QStringLiteral("report.txt"));
        // The hook takes the place of the save dialog: it records the name proposed and returns
        // the target path.
        form->chooseSaveFile = [&](const QString &p) {
            proposed = p;
            return target;
        };
        form->actSaveExecute();
        // The proposed name is the media path with "_info.txt" added.
        QCOMPARE(proposed, file + QStringLiteral("_info.txt"));
        QFile f(target);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        // The report is UTF-8 with a byte-order mark and CRLF line breaks, so the first three
        // bytes are skipped before decoding.
        QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
        const QString text = QString::fromUtf8(bytes.mid(3));
        QVERIFY(text.contains(QStringLiteral("\r\nFile: ") + file + QStringLiteral("\r\n")));
        QVERIFY(text.contains(QStringLiteral("\r\nTOOLS INFO\r\n\r\nFFmpeg\r\n")));
        QVERIFY(text.contains(QStringLiteral("\r\nAUDIO STREAM 1\r\n")));
        QVERIFY(text.contains(QStringLiteral("\r\nCRC32: ") + FileChecksums(file).Crc32 + QStringLiteral("\r\n")));
        // The tools block of the file report has labels 20 wide.
        QVERIFY(text.contains(QStringLiteral("\r\n          File name: ")));

        // Saving into a folder that does not exist returns false and fills in the error text.
        QString error;
        QVERIFY(!form->saveReport(m_dir.filePath(QStringLiteral("no/such/folder/r.txt")), &error));
        QVERIFY(!error.isEmpty());
    }

    // Files that are not (or no longer) there, or too big for checksums.
    void awkwardFiles_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("vanished") << "vanished";
        QTest::newRow("zero bytes") << "zero";
        QTest::newRow("above the checksum limit") << "big";
    }
    void awkwardFiles()
    {
        QFETCH(QString, kind);
        const QString path = m_dir.filePath(kind + QStringLiteral(".mp3"));
        QFile f(path);
        // Creates the file empty. The "big" row then grows it to one byte over the checksum limit.
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        if (kind == QLatin1String("big"))
            QVERIFY(f.resize(MaxChecksumFileSize + 1));
        f.close();
        // The tools would read all of a big file of zeros; its limit needs none of them.
        const bool big = kind == QLatin1String("big");
        TVideoFileInfo info;
        // The big file is not analysed, so its info is filled in by hand.
        if (big) {
            info.FileName = path;
            info.FileSize = MaxChecksumFileSize + 1;
        } else {
            info = analyse(path);
        }
        // The vanished file was analysed while it existed and is deleted before the window shows
        // it.
        if (kind == QLatin1String("vanished"))
            QVERIFY(QFile::remove(path));
        auto form = makeForm(!big);
        form->UpdateList(info, 1, 1);
        auto *crc = form->findChild<QLabel *>(QStringLiteral("CRC32"));
        auto *hex = form->findChild<THexView *>(QStringLiteral("hexView"));
        // An empty file still gets checksums: a CRC32 of all zeros and an enabled label.
        if (kind == QLatin1String("zero")) {
            QVERIFY(crc->isEnabled());
            QCOMPARE(crc->text(), QStringLiteral("00 00 00 00"));
            QCOMPARE(hex->fileSize(), qint64(0));
        } else {
            // A missing file or one over the limit gets disabled, empty checksum labels.
            QVERIFY(!crc->isEnabled());
            QCOMPARE(crc->text(), QString());
            QCOMPARE(label(*form, QStringLiteral("MD5")), QString());
        }
        if (kind == QLatin1String("big"))
            QCOMPARE(hex->fileSize(), MaxChecksumFileSize + 1);
        if (kind == QLatin1String("vanished"))
            QCOMPARE(hex->fileSize(), qint64(0));
        // The window must still render with these values.
        QVERIFY(!form->grab().isNull());
        // The report still comes, without checksums when there are none.
        const QString report = form->GetInfoAsText();
        QVERIFY(report.contains(QStringLiteral("TOOLS INFO")));
        // The report has a CRC32 line only for the empty file, the one case where checksums were
        // computed.
        QCOMPARE(report.contains(QStringLiteral("\r\nCRC32: ")), kind == QLatin1String("zero"));
        f.remove();
    }

    void clearAllEmptiesTheWindow()
    {
        auto form = makeForm();
        form->UpdateList(analyse(TestMedia::instance().path(QStringLiteral("mp3"))), 1, 1);
        // ClearAll empties the labels, the FFprobe tree and the text report, and disables saving.
        form->ClearAll();
        QCOMPARE(form->shownFile(), QString());
        QCOMPARE(label(*form, QStringLiteral("FileSize")), QString());
        QCOMPARE(form->findChild<QTreeWidget *>(QStringLiteral("ngDetails"))->topLevelItemCount(), 0);
        QCOMPARE(form->GetInfoAsText(), QString());
        QVERIFY(!form->findChild<QPushButton *>(QStringLiteral("btnSave"))->isEnabled());
    }
};

// Needs a full QApplication for the widgets, the mouse events and the clipboard.
QTEST_MAIN(TestFormFileInfo)
#include "tst_windows_fileinfo.moc"
