// The parts of a batch that need no FFmpeg run: the error log's entries, the batch
// file and shell script texts, output names held within a batch, temporary outputs.

#include "core/conversion/BatchScript.h"
#include "core/conversion/ConversionJob.h"
#include "core/filelist/FileListRows.h"
#include "core/conversion/ErrorLog.h"
#include "core/conversion/OutputReservation.h"
#include "core/conversion/TempOutput.h"
#include "core/media/FileInfoCache.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

void writeFile(const QString &name, const QByteArray &bytes)
{
    // QVERIFY returns from this helper on failure; the failure is still recorded for the calling
    // test.
    QFile f(name);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QByteArray readFile(const QString &name)
{
    QFile f(name);
    // "<missing>" stands in for an unreadable file, so a comparison fails visibly instead of
    // matching empty content.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

} // namespace

class TestConversionRecords : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void errorLogEntries();
    void errorLogNumbering();
    void batFileText();
    void batFileWrittenAtomically();
    void shellQuote_data();
    void shellQuote();
    void shScriptText();
    void reservedNames_data();
    void reservedNames();
    void tempOutputName();
    void commitNeverReplacesWithoutOverwrite();
    void entriesFromCheckedRows();
    void analysisCacheFollowsTheFile_data();
    void analysisCacheFollowsTheFile();
    void entriesTakeCachedAnalyses();
};

void TestConversionRecords::errorLogEntries()
{
    TErrorLog log;
    const QDateTime moment(QDate(2024, 3, 5), QTime(14, 7, 9));
    // The first entry has number 1 and mixed CRLF and LF breaks. The second has number 0 and gets
    // no "Error # n" header and underline, only the date line.
    log.AddErrorEntry(QStringLiteral("ExitCode: 1\r\nfirst\nsecond"), 1, moment);
    log.AddErrorEntry(QStringLiteral("no number"), 0, moment);
    // The date line uses the system locale's short date and long time, so it is rebuilt here
    // instead of written out.
    const QLocale l = QLocale::system();
    const QString dateLine = QStringLiteral("Date & Time: ") + l.toString(moment.date(), QLocale::ShortFormat)
                             + QStringLiteral(" / ") + l.toString(moment.time(), QLocale::LongFormat);
    const QString rule(69, QLatin1Char('-'));
    // Every entry ends with a rule of 69 dashes, and the text is split into one line per line
    // break.
    QCOMPARE(log.lines(), (QStringList{"Error # 1", "----------", dateLine, "ExitCode: 1", "first", "second", rule,
                                       dateLine, "no number", rule}));
    // savedBytes joins the lines with CRLF, including after the final rule.
    QVERIFY(log.savedBytes().endsWith(QByteArray(69, '-') + "\r\n"));
    QVERIFY(log.savedBytes().startsWith("Error # 1\r\n----------\r\n"));
    log.clear();
    QVERIFY(log.isEmpty());
    // After clear, nothing is saved at all, not even an empty line.
    QCOMPARE(log.savedBytes(), QByteArray());
}

void TestConversionRecords::errorLogNumbering()
{
    TErrorLog log;
    // exitCodeEntryText builds an entry from an exit code and output lines. Each entry here gets
    // its own number, so the headers run 1, 2, 3 in order.
    for (int n = 1; n <= 3; ++n)
        log.AddErrorEntry(TErrorLog::exitCodeEntryText(n, {QStringLiteral("out %1").arg(n)}), n);
    QCOMPARE(log.lines().filter(QStringLiteral("Error # ")),
             (QStringList{"Error # 1", "Error # 2", "Error # 3"}));
    QVERIFY(log.lines().contains(QStringLiteral("ExitCode: 2")));
    QVERIFY(log.lines().contains(QStringLiteral("out 3")));
}

void TestConversionRecords::batFileText()
{
    TBatchScript s(QStringLiteral("/usr/bin/ffmpeg"));
    s.addFileComment(1);
    s.addCommand(QStringLiteral("-y  -i \"/in/a b.wav\" -vn \"/out/a b.mp3\""), {});
    // File 2 was skipped: no block, a gap in the numbers.
    s.addFileComment(3);
    s.addCommand(QStringLiteral("-y  -i \"/in/é.wav\" -vn \"/out/é.mp3\""), {});
    // The output is a fixed header, a quoted ffmpeg variable, and one "rem" banner, %ffmpeg%
    // command and blank line per file, ending with pause. All lines end in CRLF, and non-ASCII
    // names are written as UTF-8.
    const QByteArray expected =
        "@echo off\r\n"
        "chcp 65001\r\n"
        "rem UTF-8 encoding\r\n"
        "\r\n"
        "set ffmpeg=\"/usr/bin/ffmpeg\"\r\n"
        "\r\n"
        "rem ///////////////////////////////// file 1 /////////////////////////////////\r\n"
        "%ffmpeg% -y  -i \"/in/a b.wav\" -vn \"/out/a b.mp3\"\r\n"
        "\r\n"
        "rem ///////////////////////////////// file 3 /////////////////////////////////\r\n"
        "%ffmpeg% -y  -i \"/in/\xc3\xa9.wav\" -vn \"/out/\xc3\xa9.mp3\"\r\n"
        "\r\n"
        "pause\r\n";
    QCOMPARE(s.windowsText(), expected);
    // Only addCommand is counted, so the gap left by file 2 does not change the count.
    QCOMPARE(s.commandCount(), 2);
}

void TestConversionRecords::batFileWrittenAtomically()
{
    QTemporaryDir dir;
    TBatchScript s(QStringLiteral("/usr/bin/ffmpeg"));
    const QString bat = dir.filePath(QStringLiteral("job.BAT"));
    // The earlier file starts with the same header as a generated batch file, so write may replace
    // it.
    writeFile(bat, "@echo off\r\nchcp 65001\r\nrem UTF-8 encoding\r\n\r\nrem an earlier batch\r\n");
    QVERIFY(s.write(bat));
    QCOMPARE(readFile(bat), s.windowsText());
    // No UTF-8 byte order mark is written before "@echo off".
    QVERIFY(!readFile(bat).startsWith("\xEF\xBB\xBF"));
    // Only the target remains in the folder, so no temporary file is left behind. Also, the
    // upper-case BAT extension still got the Windows text.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"job.BAT"});

    const QString sh = dir.filePath(QStringLiteral("job.sh"));
    QVERIFY(s.write(sh));
    QCOMPARE(readFile(sh), s.shText());
    // The shell script must be executable by owner, group and others but never writable by others.
    QCOMPARE(QFileInfo(sh).permissions() & (QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther | QFile::WriteOther),
             QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther);
    // A missing folder is not created for the script; write just returns false.
    QVERIFY(!s.write(dir.filePath(QStringLiteral("no/such/folder/x.sh"))));
}

void TestConversionRecords::shellQuote_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("plain") << "abc";
    QTest::newRow("blank") << "a b";
    QTest::newRow("quote") << "it's";
    QTest::newRow("two quotes") << "''";
    QTest::newRow("dollar and backquote") << "$HOME `id` $(id)";
    QTest::newRow("leading dash") << "-y";
    QTest::newRow("non-ASCII") << "é ü 日本";
    QTest::newRow("backslash and double quote") << "a\\\"b";
    QTest::newRow("empty") << "";
    QTest::newRow("line break") << "a\nb";
}

void TestConversionRecords::shellQuote()
{
    QFETCH(QString, text);
    // sh must give back exactly the text.
    QProcess p;
    // sh must print the quoted text back unchanged, which covers quotes, $ and backquote
    // expansion, a leading dash, newlines and the empty string.
    p.start(QStringLiteral("/bin/sh"),
            {QStringLiteral("-c"), QStringLiteral("printf '%s' ") + TBatchScript::shellQuote(text)});
    QVERIFY(p.waitForFinished(10000));
    QCOMPARE(QString::fromUtf8(p.readAllStandardOutput()), text);
}

void TestConversionRecords::shScriptText()
{
    TBatchScript s(QStringLiteral("/opt/it's/ffmpeg"));
    s.addFileComment(2);
    // For the shell script, only the argument list is used; the command string is ignored.
    s.addCommand(QStringLiteral("ignored for sh"), {QStringLiteral("-i"), QStringLiteral("/in/a'b.wav"),
                                                    QStringLiteral("/out/a b.mp3")});
    const QString text = QString::fromUtf8(s.shText());
    // Each command line sets the ffmpeg path, falls back to ffmpeg on PATH when that path is not
    // executable, creates the output's folder, and runs with stdin from /dev/null. Each argument
    // is single-quoted, with an embedded quote written as '\''.
    QCOMPARE(text,
             QStringLiteral("#!/bin/sh\n"
                            "# Wavelore batch: one FFmpeg command per line; a failed command does not stop the rest.\n"
                            "# Each command line runs alone (sh -c LINE), so the lines that do not start with \"#\"\n"
                            "# can be handed to GNU parallel or xargs one by one.\n"
                            "\n"
                            "# ///////////////////////////////// file 2 /////////////////////////////////\n"
                            "wl_ffmpeg='/opt/it'\\''s/ffmpeg'; [ -x \"$wl_ffmpeg\" ] || wl_ffmpeg=ffmpeg; "
                            "mkdir -p -- '/out' && \"$wl_ffmpeg\" '-i' '/in/a'\\''b.wav' '/out/a b.mp3' </dev/null\n"));
}

void TestConversionRecords::reservedNames_data()
{
    QTest::addColumn<QStringList>("inputs");     // in the temporary folder
    QTest::addColumn<QStringList>("existing");   // files already there
    QTest::addColumn<int>("policy");
    QTest::addColumn<QStringList>("names");      // chosen names, "skip" for a skipped entry

    // Both sources want a.mp3. The reservation gives it to the first, so the second gets
    // a_001.mp3.
    QTest::newRow("rename: two sources of one name")
        << QStringList{"a.flac", "a.wav"} << QStringList{} << int(opRename) << QStringList{"a.mp3", "a_001.mp3"};
    // With a.mp3 already on disk, each source takes the next free number: a_001, a_002, a_003.
    QTest::newRow("rename: one exists, two held")
        << QStringList{"a.flac", "a.wav", "a.ogg"} << QStringList{"a.mp3"} << int(opRename)
        << QStringList{"a_001.mp3", "a_002.mp3", "a_003.mp3"};
    QTest::newRow("skip: the second source takes the next name")
        << QStringList{"a.flac", "a.wav"} << QStringList{} << int(opSkip) << QStringList{"a.mp3", "a_001.mp3"};
    // On a rerun, each source finds its own numbered name already there and is skipped. Numbering
    // still advances past names held in this batch.
    QTest::newRow("skip: the second run skips both")
        << QStringList{"a.flac", "a.wav"} << QStringList{"a.mp3", "a_001.mp3"} << int(opSkip)
        << QStringList{"skip", "skip"};
    // a.flac takes a.mp3, a.wav's turn lands on the existing a_001.mp3 and is skipped, and a.ogg
    // goes on to a_002.mp3.
    QTest::newRow("skip: only the name already there is skipped")
        << QStringList{"a.flac", "a.wav", "a.ogg"} << QStringList{"a_001.mp3"} << int(opSkip)
        << QStringList{"a.mp3", "skip", "a_002.mp3"};
    // Overwrite only ever replaces a file already on disk. A name held by an earlier source in the
    // same batch is not given to a later one.
    QTest::newRow("overwrite: the later source never replaces the earlier one's result")
        << QStringList{"a.flac", "a.wav"} << QStringList{} << int(opOverwrite) << QStringList{"a.mp3", "a_001.mp3"};
    QTest::newRow("overwrite: each replaces its own name of the last run")
        << QStringList{"a.flac", "a.wav"} << QStringList{"a.mp3", "a_001.mp3"} << int(opOverwrite)
        << QStringList{"a.mp3 (overwrite)", "a_001.mp3 (overwrite)"};
    // a.flac is renamed to a_001.mp3, which is then held. So a_001.flac, whose plain name is
    // a_001.mp3, moves on to a_001_001.mp3.
    QTest::newRow("rename: a renamed name is claimed as well")
        << QStringList{"a.flac", "a_001.flac"} << QStringList{"a.mp3"} << int(opRename)
        << QStringList{"a_001.mp3", "a_001_001.mp3"};
    // The target a.mp3 would be the input itself, so even under overwrite a new name is chosen.
    QTest::newRow("overwrite: the input is never the output")
        << QStringList{"a.mp3"} << QStringList{"a.mp3"} << int(opOverwrite) << QStringList{"a_001.mp3"};
}

void TestConversionRecords::reservedNames()
{
    QFETCH(QStringList, inputs);
    QFETCH(QStringList, existing);
    QFETCH(int, policy);
    QFETCH(QStringList, names);
    QTemporaryDir dir;
    for (const QString &e : existing)
        writeFile(dir.filePath(e), "x");
    OutputSettings out;
    TRunParams run;
    // The policy under test is set on the run params, and the output settings are left at their
    // defaults.
    run.bOverwriteParams = true;
    run.Overwrite = TOverwriteParams(policy);
    // One reservation is shared by every input in the row, so the names chosen earlier in the loop
    // are held for the later ones.
    TOutputReservation reservation;
    QStringList chosen;
    for (const QString &in : inputs) {
        TEncodingRow row;
        row.FullFileName = dir.filePath(in);
        const TChosenOutput c = ChooseOutputName(reservation, row, QStringLiteral(".mp3"), out, 0, run, {});
        // A Message of "skip" marks a skipped source. Otherwise the chosen name is recorded,
        // tagged when it replaces an existing file.
        chosen << (c.Message == QLatin1String("skip")
                       ? QStringLiteral("skip")
                       : QFileInfo(c.FileName).fileName() + (c.Overwrite ? QStringLiteral(" (overwrite)") : QString()));
    }
    QCOMPARE(chosen, names);
}

void TestConversionRecords::tempOutputName()
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("song.mp3"));
    // Each call gives a new name, so two temporaries for one target never collide.
    const QString a = CreateTempOutput(target);
    const QString b = CreateTempOutput(target);
    QVERIFY(!a.isEmpty());
    QVERIFY(a != b);
    // The temporary file sits in the target's own folder and starts with a fixed dot prefix.
    QCOMPARE(QFileInfo(a).absolutePath(), QFileInfo(target).absolutePath());
    QVERIFY(QFileInfo(a).fileName().startsWith(QLatin1String(".wavelore-")));
    // One length whatever the target's name, so a target of 255 bytes has room.
    const QString longTarget = dir.filePath(QString(251, QChar(0x0101)).left(125) + QStringLiteral("x.mp3"));
    const QString c = CreateTempOutput(longTarget);
    // The temporary's name has the same length as for the short target, so the long name had no
    // effect on it.
    QCOMPARE(QFileInfo(c).fileName().size(), QFileInfo(a).fileName().size());
    QVERIFY(QFile::remove(c));
    QCOMPARE(QFileInfo(a).suffix(), QStringLiteral("mp3"));
    QVERIFY(IsTempOutputName(a));
    QVERIFY(!IsTempOutputName(target));
    // Making a temporary file does not create the target.
    QVERIFY(!QFileInfo::exists(target));
    QString why;
    // When the temporary file cannot be made, the result is empty and the reason is written to
    // why.
    QVERIFY(CreateTempOutput(QStringLiteral("/proc/x.mp3"), &why).isEmpty());
    QVERIFY(!why.isEmpty());
}

void TestConversionRecords::commitNeverReplacesWithoutOverwrite()
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("song.mp3"));
    writeFile(target, "old");
    const QString temp = CreateTempOutput(target);
    writeFile(temp, "new");
    // Without overwrite, an existing target is left alone, the commit returns false, and the
    // temporary file stays.
    QVERIFY(!CommitTempOutput(temp, target, false));
    QCOMPARE(readFile(target), QByteArray("old"));
    QVERIFY(QFileInfo::exists(temp));
    // With overwrite, the temporary file's content replaces the target and the temporary name is
    // gone.
    QVERIFY(CommitTempOutput(temp, target, true));
    QCOMPARE(readFile(target), QByteArray("new"));
    QVERIFY(!QFileInfo::exists(temp));
}

void TestConversionRecords::entriesFromCheckedRows()
{
    TFileListModel model;
    TAnalysedFile plain;
    plain.FileName = QStringLiteral("/music/plain.flac");
    // The arguments after the file are its checked state and further options that are not set
    // here.
    AppendFileRows(model, plain, true, -1, -1, TRowTexts());
    TAnalysedFile unchecked;
    unchecked.FileName = QStringLiteral("/music/unchecked.flac");
    AppendFileRows(model, unchecked, false, -1, -1, TRowTexts());
    TAnalysedFile book;
    book.FileName = QStringLiteral("/books/book.m4b");
    book.Analysed = true;
    // ClearFileInfo resets the info before duration and chapters are filled in, so the other
    // fields hold no stale values.
    ClearFileInfo(book.Info);
    book.Info.Duration = 20000;
    book.Info.ChapterCount = 2;
    for (int i = 0; i < 2; ++i) {
        TMediaChapter c;
        c.Exists = true;
        c.Title = QStringLiteral("Part %1").arg(i + 1);
        c.StartTimeMs = i * 10000;
        c.EndTimeMs = (i + 1) * 10000;
        c.DurationMs = 10000;
        book.Info.Chapters << c;
    }
    AppendFileRows(model, book, true, -1, -1, TRowTexts()); // the file row unchecked, two chapter rows checked
    // The rows are plain (0), unchecked (1), the book's file row (2) and its two chapters (3 and
    // 4).
    QCOMPARE(model.rowCount(), 5);

    // Only checked rows become entries: plain, chapter 1 and chapter 2. Row gives the model row
    // index of each.
    const QList<TConversionEntry> entries = EntriesFromFileList(model);
    QCOMPARE(entries.size(), 3);
    QCOMPARE(entries.at(0).Row, 0);
    QCOMPARE(entries.at(0).Source.FullFileName, plain.FileName);
    QVERIFY(!entries.at(0).Source.IsChapter);
    QCOMPARE(entries.at(2).Row, 4);
    QCOMPARE(entries.at(2).Source.FullFileName, book.FileName);
    QVERIFY(entries.at(2).Source.IsChapter);
    // Chapters are numbered from 1, and the title, start and end are taken from the chapter.
    QCOMPARE(entries.at(2).Source.ChapterNo, 2);
    QCOMPARE(entries.at(2).Source.ChapterTitle, QStringLiteral("Part 2"));
    QCOMPARE(entries.at(2).Source.ChapterStartMs, 10000);
    QCOMPARE(entries.at(2).Source.ChapterEndMs, 20000);
    // With no cache given, no entry carries an analysis.
    QVERIFY(!entries.at(2).HasAnalysis);
}

void TestConversionRecords::analysisCacheFollowsTheFile_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("found");
    QTest::newRow("unchanged") << QString() << true;
    QTest::newRow("rewritten with another size") << QStringLiteral("size") << false;
    QTest::newRow("same size, new time") << QStringLiteral("time") << false;
    QTest::newRow("removed") << QStringLiteral("remove") << false;
    QTest::newRow("never stored") << QStringLiteral("other") << false;
}

// A cached analysis holds only while the file keeps the size and modification time it had when
// stored. Any change, a removal, or a path never stored misses the cache.
void TestConversionRecords::analysisCacheFollowsTheFile()
{
    QFETCH(QString, change);
    QFETCH(bool, found);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("a.wav"));
    {
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("12345678");
    }
    TVideoFileInfo info;
    ClearFileInfo(info);
    info.Duration = 4321;
    TFileInfoCache cache;
    cache.store(file, info);

    QString asked = file;
    if (change == QLatin1String("size")) {
        QFile f(file);
        QVERIFY(f.open(QIODevice::Append));
        f.write("9");
    } else if (change == QLatin1String("time")) {
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadWrite));
        // The size stays at 8 bytes, and only the modification time moves back 60 s.
        QVERIFY(f.setFileTime(QFileInfo(file).lastModified().addSecs(-60), QFileDevice::FileModificationTime));
    } else if (change == QLatin1String("remove")) {
        QVERIFY(QFile::remove(file));
    } else if (change == QLatin1String("other")) {
        asked = dir.filePath(QStringLiteral("b.wav"));
    }
    TVideoFileInfo back;
    ClearFileInfo(back);
    QCOMPARE(cache.lookup(asked, back), found);
    // On a miss, lookup leaves the cleared info untouched, so the duration stays 0.
    QCOMPARE(back.Duration, found ? 4321.0 : 0.0);
}

void TestConversionRecords::entriesTakeCachedAnalyses()
{
    QTemporaryDir dir;
    const QString known = dir.filePath(QStringLiteral("known.wav"));
    const QString fresh = dir.filePath(QStringLiteral("fresh.wav"));
    for (const QString &name : {known, fresh}) {
        QFile f(name);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("data");
    }
    TFileListModel model;
    for (const QString &name : {known, fresh}) {
        TAnalysedFile a;
        a.FileName = name;
        AppendFileRows(model, a, true, -1, -1, TRowTexts());
    }
    TVideoFileInfo info;
    ClearFileInfo(info);
    info.Duration = 777;
    TFileInfoCache cache;
    cache.store(known, info);

    // With the cache passed in, the entry for the stored file gets its analysis; the other has
    // none.
    const QList<TConversionEntry> entries = EntriesFromFileList(model, &cache);
    QCOMPARE(entries.size(), 2);
    QVERIFY(entries.at(0).HasAnalysis);
    QCOMPARE(entries.at(0).Info.Duration, 777.0);
    // The cached analysis still matches the unchanged file on disk, so it counts as current.
    QVERIFY(EntryAnalysisIsCurrent(entries.at(0)));
    QVERIFY(!entries.at(1).HasAnalysis);
}

QTEST_GUILESS_MAIN(TestConversionRecords)
#include "tst_conversion_records.moc"
