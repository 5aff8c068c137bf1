#pragma once

// FFprobe's INI description of a file: the container, the streams and the chapters as
// ordered key/value lists, and the chapter reader for the file list.

#include "core/media/MediaRecords.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

class TIniFile;

using TFFKeyValue = QPair<QString, QString>;
using TFFKeyValueList = QList<TFFKeyValue>;

enum TFFStreamType { ffstUnknown, ffstAudio, ffstVideo, ffstSubtitle };

// At most this many streams and chapters are read from one output.
constexpr int MaxFFprobeItems = 201;

// ffprobe's escapes in one INI key or value ("\:" ":", "\n" a line break, "\\" "\" ...),
// read in one pass from left to right.
QString UnescapeFFprobeIni(const QString &s);
// Drops what is not INI data from ffprobe's output lines (messages, "Input #" lines ...).
QStringList CleanFFprobeLines(const QStringList &lines);

// The ParseIniString operations take ffprobe's INI text as printed, escapes included.
class TFFFormat
{
public:
    void ClearAll();
    void ParseIniString(const QString &s);
    QString AsText(const QString &sep) const;
    const TFFKeyValueList &FormatInfo() const { return m_formatInfo; }
    const TFFKeyValueList &FormatTags() const { return m_formatTags; }

private:
    TFFKeyValueList m_formatInfo;
    TFFKeyValueList m_formatTags;
};

class TFFStream
{
public:
    void ClearAll();
    QString AsText(const QString &sep) const;
    const TFFKeyValueList &StreamInfo() const { return m_streamInfo; }
    const TFFKeyValueList &StreamDisposition() const { return m_streamDisposition; }
    const TFFKeyValueList &StreamTags() const { return m_streamTags; }
    TFFStreamType StreamType() const { return m_streamType; }

    // How ffprobe names the sections and how the list shows them.
    static constexpr const char *SectionPrefix = "streams.stream.";
    static constexpr const char *ListTitle = "STREAMS";
    static constexpr const char *ItemTitle = "STREAM";
    static TFFStream FromSection(const TIniFile &ini, const QString &section);

private:
    TFFKeyValueList m_streamInfo;
    TFFKeyValueList m_streamDisposition;
    TFFKeyValueList m_streamTags;
    TFFStreamType m_streamType = ffstUnknown;
};

class TFFChapter
{
public:
    void ClearAll();
    QString AsText(const QString &sep) const;
    const TFFKeyValueList &ChapterInfo() const { return m_chapterInfo; }
    const TFFKeyValueList &ChapterTags() const { return m_chapterTags; }

    static constexpr const char *SectionPrefix = "chapters.chapter.";
    static constexpr const char *ListTitle = "CHAPTERS";
    static constexpr const char *ItemTitle = "CHAPTER";
    static TFFChapter FromSection(const TIniFile &ini, const QString &section);

private:
    TFFKeyValueList m_chapterInfo;
    TFFKeyValueList m_chapterTags;
};

// The numbered items of one kind, from the sections SectionPrefix + 0, 1 ... of
// ffprobe's output while they last (at most MaxFFprobeItems).
template <class Item>
class TFFItems
{
public:
    void ClearAll() { m_items.clear(); }
    // Appends the items of s; does not clear first.
    void ParseIniString(const QString &s);
    QString AsText(const QString &sep) const;
    const QList<Item> &Items() const { return m_items; }

private:
    QList<Item> m_items;
};

using TFFStreams = TFFItems<TFFStream>;
using TFFChapters = TFFItems<TFFChapter>;

class TFFProbe
{
public:
    void ClearAll();
    // Runs ffprobe (up to three times) on fileName. False when either file is missing.
    bool ReadFile(const QString &ffprobeExe, const QString &fileName);
    QString AsText(const QString &sep) const;

    bool ReadFormatInfo() const { return m_readFormatInfo; }
    void setReadFormatInfo(bool b) { m_readFormatInfo = b; }
    bool ReadStreamsInfo() const { return m_readStreamsInfo; }
    void setReadStreamsInfo(bool b) { m_readStreamsInfo = b; }
    bool ReadChapters() const { return m_readChapters; }
    void setReadChapters(bool b) { m_readChapters = b; }

    const TFFStreams &Streams() const { return m_streams; }
    const TFFFormat &Format() const { return m_format; }
    const TFFChapters &Chapters() const { return m_chapters; }
    QString FileName() const { return m_fileName; }

    // Turns one run's output lines into the text the parts parse (still escaped: the
    // parts unescape each key and value once the lines are read).
    static QString PrepareOutput(const QStringList &lines);

private:
    bool m_readFormatInfo = true;
    bool m_readStreamsInfo = true;
    bool m_readChapters = true;
    TFFStreams m_streams;
    TFFFormat m_format;
    TFFChapters m_chapters;
    QString m_fileName;
};

// Fills Chapters and ChapterCount of info as ffprobe lists them; no other field changes.
// A missing file or tool leaves info unchanged. Read in this process when ffprobeExe is
// the build of the linked FFmpeg libraries, else by running ffprobe.
void GetChapters_FFprobe(const QString &fileName, const QString &ffprobeExe, TVideoFileInfo &info);
// The two ways, for callers that must choose (and for comparing them).
void GetChapters_FFprobeTool(const QString &fileName, const QString &ffprobeExe, TVideoFileInfo &info);
void GetChapters_InProcess(const QString &fileName, TVideoFileInfo &info);
// Seconds as ffprobe prints them ("." or "," as the decimal sign) in milliseconds,
// rounded; -1 when unreadable or out of range.
int FFprobeSecondsToMs(const QString &text);
// The chapter part alone, from ffprobe's INI text as printed (keys and values are
// unescaped once the lines are read).
void ParseChapters_FFprobe(const QString &iniText, TVideoFileInfo &info);
