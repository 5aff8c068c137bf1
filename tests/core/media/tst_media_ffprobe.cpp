// FFprobe's INI output: unescaping, cleaning, the format/stream/chapter model and its
// text, and the chapter reader, on tables and on generated files.

#include "FileInfoFields.h"
#include "TestMedia.h"
#include "core/media/FFprobe.h"

#include <QFile>
#include <QtTest>

namespace {

// Lines are joined with CR LF, so every parser here is fed CR LF line ends.
QString crlf(QStringList lines)
{
    return lines.join(QStringLiteral("\r\n"));
}

} // namespace

class TestFFprobe : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void unescape_data();
    void unescape();
    void cleanLines();
    void streamsModel();
    void streamCap();
    void asText();
    void failedReadFile();
    void readFileOnRealFiles_data();
    void readFileOnRealFiles();
    void chaptersTable_data();
    void chaptersTable();
    void chaptersFromRealFile();
    void chaptersMissingInputs();
    void everyChapterOfALongFile_data();
    void everyChapterOfALongFile();
    void garbageToolOutput_data();
    void garbageToolOutput();
    void escapedTitlesFromRealFile();
    void keysDifferingInCaseAllStay();
    void lineBreaksInTheNameAddNoChapters_data();
    void lineBreaksInTheNameAddNoChapters();
    void cleanLinesOnALargeReport();
};

void TestFFprobe::unescape_data()
{
    QTest::addColumn<QString>("in");
    QTest::addColumn<QString>("out");
    QTest::newRow("colon and backslash") << "End\\: \\\\ last" << "End: \\ last";
    QTest::newRow("apostrophe") << "it\\'s" << "it's";
    QTest::newRow("double quote") << "say \\\"hi\\\"" << "say \"hi\"";
    QTest::newRow("question mark") << "what\\?" << "what?";
    QTest::newRow("line feed") << "one\\ntwo" << "one\r\ntwo";
    QTest::newRow("carriage return") << "one\\rtwo" << "one\r\ntwo";
    QTest::newRow("equals sign") << "Intro\\=One" << "Intro=One";
    QTest::newRow("hash and semicolon") << "part\\#2\\; end" << "part#2; end";
    // In the C++ text, a\\\:b reads as "\\" giving one backslash, then "\:" giving a colon, so the
    // result is a\:b.
    QTest::newRow("escaped backslash before colon") << "a\\\\\\:b" << "a\\:b";
    QTest::newRow("plain") << "nothing to do" << "nothing to do";
    QTest::newRow("lone backslash at the end") << "end\\" << "end\\";
    // An escaped backslash is not read again with the character after it.
    QTest::newRow("escaped backslash before n") << "C\\:\\\\new folder" << "C:\\new folder";
    // "\\" is consumed first, so the following r is a plain letter and no CR LF appears.
    QTest::newRow("escaped backslash before r") << "a\\\\rb" << "a\\rb";
    // Four backslashes are two escaped pairs and give two.
    QTest::newRow("two escaped backslashes") << "\\\\\\\\" << "\\\\";
    QTest::newRow("unknown escape stays") << "a\\tb\\x" << "a\\tb\\x";
}

void TestFFprobe::unescape()
{
    QFETCH(QString, in);
    QFETCH(QString, out);
    QCOMPARE(UnescapeFFprobeIni(in), out);
}

// Only section headers and key=value lines survive, in order and unchanged. Dropped are the
// version banner, the build line, "Input #" lines of either case, empty lines, '#' comments, a
// bracketed log line with text after the bracket, an indented key, and text without '='.
void TestFFprobe::cleanLines()
{
    const QStringList in = {
        "ffprobe version 5.1.9-0+deb12u1 Copyright (c) 2007-2026 the FFmpeg developers",
        "  built with gcc 12 (Debian 12.2.0-14+deb12u1)",
        "Input #0, matroska,webm, from 'a.mkv':",
        "input #1, lower case",
        "",
        "# ffprobe output",
        "[streams.stream.0]",
        "index=0",
        "[mp3 @ 0x55d0c0] Estimating duration from bitrate, this may be inaccurate",
        "codec_type=audio",
        "   indented=key",
        "[streams.stream.0.tags]",
        "language=eng",
        "an error message without equals sign",
    };
    const QStringList expected = {"[streams.stream.0]", "index=0", "codec_type=audio", "[streams.stream.0.tags]", "language=eng"};
    QCOMPARE(CleanFFprobeLines(in), expected);
}

// Section names match without regard to case ("STREAMS.STREAM.1"). Keys keep their own case and
// order as pairs. The stream type is read from codec_type whatever the case of the key or value,
// so "CODEC_TYPE=Video" gives video, while "data" gives unknown.
void TestFFprobe::streamsModel()
{
    const QString ini = crlf({"[streams.stream.0]", "index=0", "codec_name=h264", "CODEC_TYPE=Video", "width=160",
                              "[streams.stream.0.disposition]", "default=1", "[streams.stream.0.tags]", "language=und",
                              "[STREAMS.STREAM.1]", "index=1", "codec_type=audio", "[streams.stream.1.tags]", "language=ger",
                              "[streams.stream.2]", "codec_type=subtitle", "[streams.stream.3]", "codec_type=data",
                              "[streams.stream.5]", "codec_type=audio"});
    TFFStreams streams;
    streams.ParseIniString(ini);
    QCOMPARE(streams.Items().size(), 4); // stream 4 is missing: 5 is not read
    const TFFStream &v = streams.Items().at(0);
    QCOMPARE(v.StreamType(), ffstVideo);
    QCOMPARE(v.StreamInfo(), (TFFKeyValueList{{"index", "0"}, {"codec_name", "h264"}, {"CODEC_TYPE", "Video"}, {"width", "160"}}));
    QCOMPARE(v.StreamDisposition(), (TFFKeyValueList{{"default", "1"}}));
    QCOMPARE(v.StreamTags(), (TFFKeyValueList{{"language", "und"}}));
    QCOMPARE(streams.Items().at(1).StreamType(), ffstAudio);
    QCOMPARE(streams.Items().at(1).StreamTags(), (TFFKeyValueList{{"language", "ger"}}));
    // A stream without a disposition section has an empty disposition list.
    QVERIFY(streams.Items().at(1).StreamDisposition().isEmpty());
    QCOMPARE(streams.Items().at(2).StreamType(), ffstSubtitle);
    QCOMPARE(streams.Items().at(3).StreamType(), ffstUnknown);

    // Parsing appends.
    streams.ParseIniString(crlf({"[streams.stream.0]", "codec_type=audio"}));
    // The second parse adds a fifth item, even though its index repeats stream 0.
    QCOMPARE(streams.Items().size(), 5);

    TFFFormat format;
    // Only [format] and [format.tags] are read, and [other] is ignored. A value is split at its
    // first '=', so "title=x=y" keeps "x=y".
    format.ParseIniString(crlf({"[format]", "filename=a b.mkv", "nb_streams=2", "[format.tags]", "title=x=y", "[other]", "k=v"}));
    QCOMPARE(format.FormatInfo(), (TFFKeyValueList{{"filename", "a b.mkv"}, {"nb_streams", "2"}}));
    QCOMPARE(format.FormatTags(), (TFFKeyValueList{{"title", "x=y"}}));
    // Unlike TFFStreams, a new parse replaces the format's lists, and an empty string leaves them
    // empty.
    format.ParseIniString(QString());
    QVERIFY(format.FormatInfo().isEmpty());
}

// 205 streams are interleaved with chapter sections. Both lists stop at 201 items, numbers 0 to
// 200, and the chapter sections between streams do not break the stream numbering.
void TestFFprobe::streamCap()
{
    QStringList lines;
    for (int i = 0; i < 205; ++i)
        lines << QStringLiteral("[streams.stream.%1]").arg(i) << QStringLiteral("index=%1").arg(i)
              << QStringLiteral("[chapters.chapter.%1]").arg(i) << QStringLiteral("id=%1").arg(i);
    TFFStreams streams;
    streams.ParseIniString(crlf(lines));
    QCOMPARE(streams.Items().size(), 201);
    QCOMPARE(streams.Items().last().StreamInfo().value(0).second, QStringLiteral("200"));
    TFFChapters chapters;
    chapters.ParseIniString(crlf(lines));
    QCOMPARE(chapters.Items().size(), 201);
}

void TestFFprobe::asText()
{
    TFFStreams streams;
    streams.ParseIniString(crlf({"[streams.stream.0]", "codec_type=audio", "[streams.stream.0.tags]", "language=eng",
                                 "[streams.stream.1]", "index=1"}));
    // The layout for prefix P: "STREAMS (n) " with a trailing blank, then per stream P + "STREAM
    // k" numbered from 1, P×2 for section headings, and P×4 for key lines, followed by a blank
    // line. Empty sections print no heading, which is why stream 2 has no TAGS.
    const QString expected = QStringLiteral("STREAMS (2) \r\n"
                                            "  STREAM 1\r\n"
                                            "    STREAM INFO\r\n"
                                            "        codec_type=audio\r\n"
                                            "    STREAM TAGS\r\n"
                                            "        language=eng\r\n"
                                            "\r\n"
                                            "  STREAM 2\r\n"
                                            "    STREAM INFO\r\n"
                                            "        index=1\r\n"
                                            "\r\n");
    QCOMPARE(streams.AsText(QStringLiteral("  ")), expected);

    TFFChapters chapters;
    chapters.ParseIniString(crlf({"[chapters.chapter.0]", "id=0", "[chapters.chapter.0.tags]", "title=A"}));
    // Chapters use the same layout, shown here with "-" so each indent level can be counted.
    QCOMPARE(chapters.AsText(QStringLiteral("-")),
             QStringLiteral("CHAPTERS (1) \r\n-CHAPTER 1\r\n--CHAPTER INFO\r\n----id=0\r\n--CHAPTER TAGS\r\n----title=A\r\n\r\n"));

    TFFFormat format;
    format.ParseIniString(crlf({"[format]", "nb_streams=1", "[format.tags]", "title=T"}));
    // The format block has no count and no trailing blank line; its headings use one prefix and
    // its keys two.
    QCOMPARE(format.AsText(QStringLiteral(" ")),
             QStringLiteral("FORMAT\r\n FORMAT INFO\r\n  nb_streams=1\r\n FORMAT TAGS\r\n  title=T\r\n"));
}

void TestFFprobe::failedReadFile()
{
    TestMedia &tm = TestMedia::instance();
    TFFProbe probe;
    // ReadFile fails on a missing input. AsText then prints an empty FORMAT block and "STREAMS
    // (0)", and no CHAPTERS block.
    QVERIFY(!probe.ReadFile(tm.ffprobe(), tm.dir() + QStringLiteral("/missing.mkv")));
    QCOMPARE(probe.AsText(QStringLiteral("  ")), QStringLiteral("FORMAT\r\n\r\nSTREAMS (0) \r\n"));
    const QString mp3 = tm.path(QStringLiteral("mp3"));
    // With a tool path that does not exist, ReadFile fails but still records the requested file
    // name, and the stream list is empty.
    QVERIFY(!probe.ReadFile(QStringLiteral("/nonexistent/ffprobe"), mp3));
    QCOMPARE(probe.FileName(), mp3);
    QVERIFY(probe.Streams().Items().isEmpty());
}

// Fixtures are made by TestMedia by name. Types use a, v and s per stream and "?" for anything
// else. A language is empty when the stream has no language tag.
void TestFFprobe::readFileOnRealFiles_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QStringList>("types"); // a, v, s per stream
    QTest::addColumn<QStringList>("languages");
    QTest::addColumn<int>("chapters");
    QTest::newRow("mkv") << "mkv2audio" << QStringList{"v", "a", "a"} << QStringList{"", "eng", "ger"} << 0;
    QTest::newRow("mp4 with chapters") << "mp4chapters" << QStringList{"a", "?"} << QStringList{"und", "eng"} << 3;
    QTest::newRow("quote in name") << "quote" << QStringList{"a"} << QStringList{""} << 0;
    QTest::newRow("leading dash") << "dash" << QStringList{"a"} << QStringList{""} << 0;
    QTest::newRow("non-ASCII name") << "nonascii" << QStringList{"a"} << QStringList{""} << 0;
    QTest::newRow("blank in name") << "blank name" << QStringList{"a"} << QStringList{""} << 0;
    QTest::newRow("empty file") << "empty" << QStringList{} << QStringList{} << 0;
    QTest::newRow("not media") << "notmedia" << QStringList{} << QStringList{} << 0;
    QTest::newRow("truncated") << "truncated" << QStringList{} << QStringList{} << 0;
}

void TestFFprobe::readFileOnRealFiles()
{
    QFETCH(QString, fixture);
    QFETCH(QStringList, types);
    QFETCH(QStringList, languages);
    QFETCH(int, chapters);
    TestMedia &tm = TestMedia::instance();
    const QString file = tm.path(fixture);
    QVERIFY2(!file.isEmpty(), qPrintable(tm.errorText()));

    TFFProbe probe;
    // ReadFile succeeds even for the empty, non-media and truncated fixtures, which simply yield
    // no streams and no chapters.
    QVERIFY(probe.ReadFile(tm.ffprobe(), file));
    QStringList gotTypes, gotLanguages;
    for (const TFFStream &s : probe.Streams().Items()) {
        gotTypes << (s.StreamType() == ffstAudio ? "a" : s.StreamType() == ffstVideo ? "v" : s.StreamType() == ffstSubtitle ? "s" : "?");
        QString lang;
        // If a language tag appeared twice, the last one would be kept.
        for (const TFFKeyValue &kv : s.StreamTags())
            if (kv.first == QLatin1String("language"))
                lang = kv.second;
        gotLanguages << lang;
    }
    QCOMPARE(gotTypes, types);
    QCOMPARE(gotLanguages, languages);
    QCOMPARE(probe.Chapters().Items().size(), chapters);
    // Fixtures without streams are not checked further here.
    if (types.isEmpty())
        return;

    // The format part names the file as given, unescaped.
    QString fileNameValue;
    for (const TFFKeyValue &kv : probe.Format().FormatInfo())
        if (kv.first == QLatin1String("filename"))
            fileNameValue = kv.second;
    // The filename value equals the path as passed, which covers quotes, a leading dash, non-ASCII
    // characters and blanks in the name.
    QCOMPARE(fileNameValue, file);
    const QString text = probe.AsText(QStringLiteral("  "));
    QVERIFY(text.startsWith(QStringLiteral("FORMAT\r\n  FORMAT INFO\r\n")));
    QVERIFY(text.contains(QStringLiteral("STREAMS (%1) \r\n").arg(types.size())));
    // A CHAPTERS block appears in the text only when there are chapters.
    QCOMPARE(text.contains(QStringLiteral("CHAPTERS (")), chapters > 0);
    if (chapters > 0) {
        const TFFChapter &c = probe.Chapters().Items().at(0);
        // The first tag of chapter 0 must be the first title TestMedia wrote.
        QCOMPARE(c.ChapterTags().value(0).second, TestMedia::chapterTitles().at(0));
    }
}

// Each expected item is "Field=value", checked by fileInfoMismatches, and Cn means chapter n.
// Seconds become milliseconds: 75.04 s gives 75040. The Str fields keep the raw text. Only a tags
// section without a title gets "Chapter N"; with no tags section at all the title stays empty. An
// absent chapter reads Exists=false and StartTimeMs=-1.
void TestFFprobe::chaptersTable_data()
{
    QTest::addColumn<QString>("ini");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("untitled first chapter")
        << crlf({"[chapters.chapter.0]", "id=7", "start_time=0.000000", "end_time=75.040000", "[chapters.chapter.0.tags]", "language=eng"})
        << QStringList{"ChapterCount=1", "C0.Exists=true", "C0.IDStr=7", "C0.StartTimeMs=0", "C0.EndTimeMs=75040",
                       "C0.DurationMs=75040", "C0.Title=Chapter 1", "C0.StartTimeStr=0.000000", "C0.EndTimeStr=75.040000",
                       "C1.Exists=false", "C1.StartTimeMs=-1"};
    QTest::newRow("no tags section keeps the title empty")
        << crlf({"[chapters.chapter.0]", "start_time=1", "end_time=2"}) << QStringList{"ChapterCount=1", "C0.Title="};
    // A comma decimal point is accepted: "2,5" gives 2500 ms, so the duration is 2500 - 1000 =
    // 1500. An empty title counts as untitled.
    QTest::newRow("second untitled chapter counts")
        << crlf({"[chapters.chapter.0]", "start_time=0", "end_time=1", "[chapters.chapter.0.tags]", "title=First",
                 "[chapters.chapter.1]", "start_time=1", "end_time=2,5", "[chapters.chapter.1.tags]", "title="})
        << QStringList{"ChapterCount=2", "C0.Title=First", "C1.Title=Chapter 2", "C1.EndTimeMs=2500", "C1.DurationMs=1500"};
    QTest::newRow("escaped colon in title")
        << crlf({"[chapters.chapter.0]", "start_time=0", "end_time=1", "[chapters.chapter.0.tags]", "title=Act 1\\: The \\\\ End"})
        << QStringList{"C0.Title=Act 1: The \\ End"};
    // A title is cut at its first escaped line break, so only "Top" remains.
    QTest::newRow("escaped line break ends the value")
        << crlf({"[chapters.chapter.0]", "start_time=0", "end_time=1", "[chapters.chapter.0.tags]", "title=Top\\nBottom"})
        << QStringList{"C0.Title=Top"};
    // The text after the break is never parsed as new sections, so no second chapter appears.
    QTest::newRow("escaped line break cannot start a chapter")
        << crlf({"[chapters.chapter.0]", "start_time=0", "end_time=1", "[chapters.chapter.0.tags]",
                 "title=Intro\\n[chapters.chapter.1]\\nid\\=9\\nstart_time\\=5.000000\\nend_time\\=9.000000"})
        << QStringList{"ChapterCount=1", "C0.Title=Intro", "C1.Exists=false"};
    // An escaped backslash followed by "n" is not a line break, so the whole path stays.
    QTest::newRow("escaped backslash before n stays in the title")
        << crlf({"[chapters.chapter.0]", "start_time=0", "end_time=1", "[chapters.chapter.0.tags]", "title=C\\:\\\\new folder"})
        << QStringList{"ChapterCount=1", "C0.Title=C:\\new folder"};
    // An end of N/A stops the list at that chapter, and the valid chapter 2 after it is not read.
    QTest::newRow("unreadable end stops the list")
        << crlf({"[chapters.chapter.0]", "start_time=0", "end_time=1", "[chapters.chapter.1]", "start_time=1", "end_time=N/A",
                 "[chapters.chapter.2]", "start_time=2", "end_time=3"})
        << QStringList{"ChapterCount=1", "C0.Exists=true", "C1.Exists=false", "C2.Exists=false"};
    // A negative start rejects even the first chapter.
    QTest::newRow("negative start stops the list")
        << crlf({"[chapters.chapter.0]", "start_time=-0.5", "end_time=1"})
        << QStringList{"ChapterCount=0", "C0.Exists=false"};
    QTest::newRow("no chapters")
        << crlf({"ffprobe version 5.1", "[format]", "duration=1"}) << QStringList{"ChapterCount=0", "C0.Exists=false", "C0.StartTimeMs=-1"};
    // 99999999 s is 99 999 999 000 ms, beyond the 32-bit limit of 2 147 483 647, so the chapter is
    // rejected.
    QTest::newRow("time beyond 32 bits of milliseconds")
        << crlf({"[chapters.chapter.0]", "start_time=0", "end_time=99999999"}) << QStringList{"ChapterCount=0", "C0.Exists=false"};
}

void TestFFprobe::chaptersTable()
{
    QFETCH(QString, ini);
    QFETCH(QStringList, expected);
    TVideoFileInfo fi;
    fi.Format = QStringLiteral("kept");
    ParseChapters_FFprobe(ini, fi);
    QStringList all = expected;
    // Every row also checks that the parser leaves unrelated fields such as Format untouched.
    all << QStringLiteral("Format=kept");
    const QStringList wrong = fileInfoMismatches(fi, all);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QLatin1String("; "))));
}

void TestFFprobe::chaptersFromRealFile()
{
    TestMedia &tm = TestMedia::instance();
    const QString file = tm.path(QStringLiteral("mp4chapters"));
    QVERIFY2(!file.isEmpty(), qPrintable(tm.errorText()));
    TVideoFileInfo fi;
    fi.Duration = 1234;
    // GetChapters_FFprobe runs the tool and fills only chapter data, which is why Duration keeps
    // its value.
    GetChapters_FFprobe(file, tm.ffprobe(), fi);
    QCOMPARE(fi.Duration, 1234.0);
    QCOMPARE(fi.ChapterCount, 3);
    const QStringList titles = TestMedia::chapterTitles();
    const auto bounds = TestMedia::chapterBoundsMs();
    for (int i = 0; i < 3; ++i) {
        const TMediaChapter &c = ElementOrEmpty(fi.Chapters, i);
        QVERIFY(c.Exists);
        QCOMPARE(c.Title, titles.at(i));
        QCOMPARE(c.IDStr, QString::number(i));
        QCOMPARE(c.StartTimeMs, bounds.at(i).first);
        QCOMPARE(c.EndTimeMs, bounds.at(i).second);
        QCOMPARE(c.DurationMs, bounds.at(i).second - bounds.at(i).first);
    }
    QVERIFY(!ElementOrEmpty(fi.Chapters, 3).Exists);

    // Reading again does not add up.
    GetChapters_FFprobe(file, tm.ffprobe(), fi);
    // The second read replaces the chapters instead of appending, so the count stays 3.
    QCOMPARE(fi.ChapterCount, 3);

    TVideoFileInfo none;
    GetChapters_FFprobe(tm.path(QStringLiteral("mkv2audio")), tm.ffprobe(), none);
    QCOMPARE(none.ChapterCount, 0);
    QVERIFY(!ElementOrEmpty(none.Chapters, 0).Exists);
}

// Both counts exceed TFFProbe's 201-item list, so these rows show that the chapter readers are not
// held to that limit.
void TestFFprobe::everyChapterOfALongFile_data()
{
    QTest::addColumn<int>("count");
    QTest::newRow("260") << 260;
    QTest::newRow("10 000") << 10000;
}

void TestFFprobe::everyChapterOfALongFile()
{
    QFETCH(int, count);
    TestMedia &tm = TestMedia::instance();
    // Chapters of 10 ms each, every one titled with its number.
    QByteArray meta = ";FFMETADATA1\n";
    // Chapter i runs from i×10 to i×10+10 ms in a 1/1000 timebase; for 260 chapters the last is
    // 2590 to 2600.
    for (int i = 0; i < count; ++i)
        meta += QStringLiteral("[CHAPTER]\nTIMEBASE=1/1000\nSTART=%1\nEND=%2\ntitle=c%3\n")
                    .arg(i * 10).arg(i * 10 + 10).arg(i + 1).toUtf8();
    const QString metaFile = tm.writeBytes(QStringLiteral("chapters%1.ffmeta").arg(count), meta);
    QVERIFY2(!metaFile.isEmpty(), qPrintable(tm.errorText()));
    QString error;
    // The sine lasts count/100 + 1 seconds, so the audio outlasts the chapters: 101 s against 100
    // s for 10 000 chapters, and 3 s against 2.6 s for 260.
    const QString file = tm.make(QStringLiteral("chapters%1.mka").arg(count),
                                 {"-f", "lavfi", "-i", QStringLiteral("sine=duration=%1").arg(count / 100 + 1), "-i",
                                  metaFile, "-map", "0:a", "-map_chapters", "1", "-c:a", "flac"},
                                 &error);
    QVERIFY2(!file.isEmpty(), qPrintable(error));

    TVideoFileInfo tool, own;
    // The external-tool reader and the in-process reader must agree on the count, on the last
    // chapter and on every title.
    GetChapters_FFprobeTool(file, tm.ffprobe(), tool);
    GetChapters_InProcess(file, own);
    for (const TVideoFileInfo *fi : {&tool, &own}) {
        QCOMPARE(fi->ChapterCount, count);
        QCOMPARE(fi->Chapters.size(), qsizetype(count));
        const TMediaChapter &last = fi->Chapters.constLast();
        QCOMPARE(last.Title, QStringLiteral("c%1").arg(count));
        QCOMPARE(last.StartTimeMs, (count - 1) * 10);
        QCOMPARE(last.EndTimeMs, count * 10);
    }
    for (int i = 0; i < count; ++i)
        QCOMPARE(own.Chapters.at(i).Title, tool.Chapters.at(i).Title);
}

void TestFFprobe::chaptersMissingInputs()
{
    TestMedia &tm = TestMedia::instance();
    TVideoFileInfo fi;
    fi.ChapterCount = 5;
    ElementToFill(fi.Chapters, 0).Title = QStringLiteral("old");
    // A missing input and a missing tool both leave the previous result untouched: the count stays
    // 5 and the old title stays.
    GetChapters_FFprobe(tm.dir() + QStringLiteral("/missing.mp4"), tm.ffprobe(), fi);
    QCOMPARE(fi.ChapterCount, 5);
    GetChapters_FFprobe(tm.path(QStringLiteral("mp4chapters")), tm.dir() + QStringLiteral("/no-ffprobe"), fi);
    QCOMPARE(fi.ChapterCount, 5);
    QCOMPARE(ElementOrEmpty(fi.Chapters, 0).Title, QStringLiteral("old"));

    // Empty, non-media and truncated files give a count of 0.
    for (const char *bad : {"empty", "notmedia", "truncated"}) {
        TVideoFileInfo b;
        GetChapters_FFprobe(tm.path(QString::fromLatin1(bad)), tm.ffprobe(), b);
        QCOMPARE(b.ChapterCount, 0);
    }
}

// Each script is run by /bin/sh in ffprobe's place: random bytes, 2 MB of '=' with no line end,
// 1000 stream and chapter pairs, and headers broken mid-line.
void TestFFprobe::garbageToolOutput_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<int>("streams");
    QTest::addColumn<int>("chapters");
    QTest::newRow("random bytes") << "head -c 300000 /dev/urandom" << 0 << 0;
    QTest::newRow("no line ends") << "head -c 2000000 /dev/zero | tr '\\000' '='" << 0 << 0;
    QTest::newRow("thousands of sections")
        << "i=0; while [ $i -lt 1000 ]; do printf '[streams.stream.%d]\\ncodec_type=audio\\n[chapters.chapter.%d]\\n"
           "start_time=%d\\nend_time=%d.5\\n' $i $i $i $i; i=$((i+1)); done"
        << 201 << 1000; // every chapter is an output: none is left out
    // An unclosed header, a stray "]", a non-numeric start and keys without names give no streams
    // and no chapters.
    QTest::newRow("broken sections")
        << "printf '[streams.stream.0\\ncodec_type=audio\\n]\\n[chapters.chapter.0]\\nstart_time=abc\\n=\\n===\\n'" << 0 << 0;
}

void TestFFprobe::garbageToolOutput()
{
    QFETCH(QString, script);
    QFETCH(int, streams);
    QFETCH(int, chapters);
    TestMedia &tm = TestMedia::instance();
    // Each row gets its own script, named after the data tag with blanks turned into dashes.
    const QString tool = tm.writeBytes(QStringLiteral("fake-ffprobe-%1").arg(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('-')),
                                       "#!/bin/sh\n" + script.toUtf8() + "\n");
    QVERIFY(QFile::setPermissions(tool, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    const QString file = tm.path(QStringLiteral("mp3"));

    TFFProbe probe;
    // ReadFile succeeds on garbage output; only the parsed lists tell what was understood.
    QVERIFY(probe.ReadFile(tool, file));
    QCOMPARE(probe.Streams().Items().size(), streams);
    // The chapter list of TFFProbe stays within 201 items, even for 1000 sections.
    QVERIFY(probe.Chapters().Items().size() <= 201);
    // AsText must cope with whatever was parsed; its text is not checked.
    probe.AsText(QStringLiteral("  "));

    TVideoFileInfo fi;
    GetChapters_FFprobe(file, tool, fi);
    QCOMPARE(fi.ChapterCount, chapters);
}

void TestFFprobe::escapedTitlesFromRealFile()
{
    // Chapter titles that hold a line break followed by INI text, and a Windows path
    // whose "\n" is a backslash and a letter.
    TestMedia &tm = TestMedia::instance();
    // In this metadata text, a backslash before a newline carries the value onto the next line.
    // "C:\\\\new" in C++ is C:\\new in the file, which ffmpeg reads as C:\new.
    const QString meta = tm.writeBytes(QStringLiteral("injected-chapters.txt"),
                                       ";FFMETADATA1\n"
                                       "[CHAPTER]\nTIMEBASE=1/1000\nSTART=0\nEND=400\n"
                                       "title=Intro\\\n[chapters.chapter.2]\\\nid=9\\\nstart_time=5.000000\\\nend_time=9.000000\n"
                                       "[CHAPTER]\nTIMEBASE=1/1000\nSTART=400\nEND=800\ntitle=C:\\\\new folder\n");
    QString err;
    const QString file = tm.make(QStringLiteral("injected-chapters.mkv"),
                                 {QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"), QStringLiteral("sine=duration=1"),
                                  QStringLiteral("-i"), meta, QStringLiteral("-map_metadata"), QStringLiteral("1"),
                                  QStringLiteral("-map_chapters"), QStringLiteral("1"), QStringLiteral("-c:a"), QStringLiteral("flac")},
                                 &err);
    QVERIFY2(!file.isEmpty(), qPrintable(err));

    TVideoFileInfo fi;
    GetChapters_FFprobe(file, tm.ffprobe(), fi);
    // Only two chapters come back: the INI text in the first title does not add a chapter, and the
    // title is cut at its line break.
    QCOMPARE(fi.ChapterCount, 2);
    QCOMPARE(ElementOrEmpty(fi.Chapters, 0).Title, QStringLiteral("Intro"));
    QCOMPARE(ElementOrEmpty(fi.Chapters, 0).EndTimeMs, 400);
    QCOMPARE(ElementOrEmpty(fi.Chapters, 1).Title, QStringLiteral("C:\\new folder"));
    QVERIFY(!ElementOrEmpty(fi.Chapters, 2).Exists);

    TFFProbe probe;
    QVERIFY(probe.ReadFile(tm.ffprobe(), file));
    QCOMPARE(probe.Chapters().Items().size(), 2);
    // TFFProbe also keeps only "Intro" and the real path, with no chapter from the injected text.
    QCOMPARE(probe.Chapters().Items().at(0).ChapterTags(), (TFFKeyValueList{{"title", "Intro"}}));
    QCOMPARE(probe.Chapters().Items().at(1).ChapterTags(), (TFFKeyValueList{{"title", "C:\\new folder"}}));
}

void TestFFprobe::keysDifferingInCaseAllStay()
{
    // ffmpeg itself merges such tags, so ffprobe's text is written by hand; a stand-in
    // for ffprobe prints it for every run.
    const QByteArray report = "# ffprobe output\n\n"
                              "[format]\nfilename=x.mkv\nFILENAME=y\n\n"
                              "[format.tags]\nTAG=one\ntag=two\nTag=three\nTAG=four\n\n"
                              "[streams.stream.0]\ncodec_type=audio\nCODEC_TYPE=video\n\n"
                              "[streams.stream.0.tags]\nlanguage=eng\nLANGUAGE=ger\n\n"
                              "[chapters.chapter.0]\nid=0\nstart_time=0.000000\nend_time=1.000000\n\n"
                              "[chapters.chapter.0.tags]\ntitle=First\nTITLE=Second\n";
    TestMedia &tm = TestMedia::instance();
    const QString reportFile = tm.writeBytes(QStringLiteral("case-report.ini"), report);
    // The script prints the report with cat, with the path in single quotes.
    const QString tool = tm.writeBytes(QStringLiteral("fake-ffprobe-case"), "#!/bin/sh\ncat '" + reportFile.toUtf8() + "'\n");
    QVERIFY(QFile::setPermissions(tool, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));

    TFFProbe probe;
    QVERIFY(probe.ReadFile(tool, tm.path(QStringLiteral("mp3"))));
    // Keys that differ only in case are all kept, in order, with none merged or overwritten.
    QCOMPARE(probe.Format().FormatInfo(), (TFFKeyValueList{{"filename", "x.mkv"}, {"FILENAME", "y"}}));
    QCOMPARE(probe.Format().FormatTags(),
             (TFFKeyValueList{{"TAG", "one"}, {"tag", "two"}, {"Tag", "three"}, {"TAG", "four"}}));
    QCOMPARE(probe.Streams().Items().size(), 1);
    const TFFStream &st = probe.Streams().Items().at(0);
    QCOMPARE(st.StreamInfo(), (TFFKeyValueList{{"codec_type", "audio"}, {"CODEC_TYPE", "video"}}));
    QCOMPARE(st.StreamTags(), (TFFKeyValueList{{"language", "eng"}, {"LANGUAGE", "ger"}}));
    QCOMPARE(probe.Chapters().Items().at(0).ChapterTags(), (TFFKeyValueList{{"title", "First"}, {"TITLE", "Second"}}));
    // AsText prints every one of them at key depth, two prefixes.
    QVERIFY(probe.AsText(QStringLiteral(" ")).contains(QStringLiteral("  TAG=one\r\n  tag=two\r\n  Tag=three\r\n  TAG=four\r\n")));

    // The chapter reader takes the first of them.
    TVideoFileInfo fi;
    GetChapters_FFprobe(tm.path(QStringLiteral("mp3")), tool, fi);
    QCOMPARE(fi.ChapterCount, 1);
    QCOMPARE(ElementOrEmpty(fi.Chapters, 0).Title, QStringLiteral("First"));
}

void TestFFprobe::lineBreaksInTheNameAddNoChapters_data()
{
    // ffprobe prints the input's name as it is, before its report; on Linux a name may
    // hold line breaks and read like INI sections.
    QTest::addColumn<QString>("name");
    const QString fake = QStringLiteral("[chapters.chapter.0]\nid=0\nstart_time=0.000000\nend_time=99.000000\n"
                                        "[chapters.chapter.0.tags]\ntitle=Evil\n[streams.stream.0]\ncodec_type=video\n");
    // The file name is "x", a line break, the INI text, and then "y.mkv".
    QTest::newRow("line feeds") << "x\n" + fake + "y.mkv";
    // Each line feed in the INI text is replaced by CR LF for this row.
    QTest::newRow("carriage returns and line feeds") << "x\r\n" + QString(fake).replace(QStringLiteral("\n"), QStringLiteral("\r\n")) + "y.mkv";
}

void TestFFprobe::lineBreaksInTheNameAddNoChapters()
{
    QFETCH(QString, name);
    TestMedia &tm = TestMedia::instance();
    QString err;
    const QString file = tm.make(name, {QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                                        QStringLiteral("sine=duration=1"), QStringLiteral("-c:a"), QStringLiteral("flac")},
                                 &err);
    QVERIFY2(!file.isEmpty(), qPrintable(err));

    TVideoFileInfo fi;
    GetChapters_FFprobe(file, tm.ffprobe(), fi);
    // The sections in the name add no chapter.
    QCOMPARE(fi.ChapterCount, 0);
    QVERIFY(!ElementOrEmpty(fi.Chapters, 0).Exists);

    TFFProbe probe;
    QVERIFY(probe.ReadFile(tm.ffprobe(), file));
    QCOMPARE(probe.Chapters().Items().size(), 0);
    QCOMPARE(probe.Streams().Items().size(), 1);
    QCOMPARE(probe.Streams().Items().at(0).StreamType(), ffstAudio);
    // Only the real stream is read: it is audio, its first key is index=0, and the video section
    // from the name is not read.
    QCOMPARE(probe.Streams().Items().at(0).StreamInfo().value(0), (TFFKeyValue{"index", "0"}));
}

void TestFFprobe::cleanLinesOnALargeReport()
{
    // The size of a report on a file with 30 000 chapters.
    QStringList in, expected;
    // Each block adds an empty line, an indented key, an unclosed bracket and a line without '='.
    // Only the header, the id and the start time survive: 30000 × 7 = 210000 lines in, 90000 out,
    // in order.
    for (int i = 0; i < 30000; ++i) {
        const QString section = QStringLiteral("[chapters.chapter.%1]").arg(i);
        const QString id = QStringLiteral("id=%1").arg(i);
        in << QString() << section << id << QStringLiteral("start_time=%1.000000").arg(i) << QStringLiteral(" indented=x")
           << QStringLiteral("[broken") << QStringLiteral("no equals sign");
        expected << section << id << QStringLiteral("start_time=%1.000000").arg(i);
    }
    QCOMPARE(CleanFFprobeLines(in), expected);
}

QTEST_GUILESS_MAIN(TestFFprobe)
#include "tst_media_ffprobe.moc"
