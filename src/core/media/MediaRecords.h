#pragma once

// What is known about one input file, as the readers (the FFmpeg banner, MediaInfo and
// FFprobe) fill it.

#include <QList>
#include <QPair>
#include <QString>
#include <QtGlobal>

// How much of a file to analyse (TFileAnalysis) is an application parameter: AppParams.h.

struct TSTreamInfoStr {
    bool StreamExists = false;
    QString Str1;
};

struct TVideoStreamInfo {
    bool Exists = false;
    QString Codec;
    QString CodecID;
    QString Profile;
    QString PixelFormat;
    double DAR = 0;
    QString DARStr;
    QString ScanType;
    int Width = 0;
    int Height = 0;
    int Bitrate = 0;
    double FPS = 0;
    double BitsPerPixel = 0;
    qint64 Frames = 0;
    qint64 StreamSize = 0;
    QString StreamSizeStr;
    int StreamSizeInPercent = 0;
    QString EncodedLibrary;
    int StreamIndex = 0;
};

struct TAudioStreamInfo {
    bool Exists = false;
    QString Codec;
    QString CodecID;
    QString CodecFF;
    QString Profile;
    int SamplingRate = 0;
    int Channels = 0;
    QString ChannelsStr;
    int BitsPerSample = 0;
    qint64 Frames = 0;
    int Bitrate = 0;
    QString BitrateMode;
    QString Language;
    int VideoDelay = 0;
    qint64 StreamSize = 0;
    QString StreamSizeStr;
    int StreamSizeInPercent = 0;
    QString EncodedLibrary;
    int StreamIndex = 0;
    int DurationMs = 0;
};

struct TMediaChapter {
    QString Title;
    QString IDStr;
    QString StartTimeStr;
    QString EndTimeStr;
    int StartTimeMs = -1;
    int EndTimeMs = -1;
    int DurationMs = -1;
    bool Exists = false;
};

// Caps on the streams the readers store (the banner keeps one stream line fewer); the
// counts go on past them. Chapters have no cap: each one is an output of its own.
constexpr int MaxStreamStrs = 256;
constexpr int MaxVideoStreams = 10;
constexpr int MaxAudioStreams = 98;

// One tag as the container holds it: key and value exactly as stored.
using TMediaTag = QPair<QString, QString>;

// The lists hold what the readers stored, in file order, and grow as they add elements;
// the counts hold what they counted, which may be more (streams past the caps). Element
// 0 of VideoStreams can exist without a video stream: the banner's overall bitrate goes
// there. Read elements with ElementOrEmpty, write them with ElementToFill. Counts are
// plain ints, so a file with hundreds of streams cannot wrap one; paths are not truncated.
struct TVideoFileInfo {
    QString FileName;
    qint64 FileSize = 0;
    qint64 Seconds = 0;
    double Duration = 0;
    QString DurationStr;
    qint64 Start = 0;
    QString Format;
    QString FormatInfo;
    int OverallBitrate = 0;
    QList<TSTreamInfoStr> StreamsStr;
    QList<TVideoStreamInfo> VideoStreams;
    QList<TAudioStreamInfo> AudioStreams;
    int NumberOfAudioStreams = 0;
    int NumberOfVideoStreams = 0;
    int NumberOfDataStreams = 0;
    QString EncodedApplication;
    bool MenuExists = false;
    QList<TMediaChapter> Chapters;
    int ChapterCount = 0;
    QString MediaInfoFull_Text;
    // The global tags as libavformat reads them (the first audio stream's where the
    // container keeps none, as Ogg does), in file order; TagsRead tells an untagged
    // file from one whose tags were not read.
    QList<TMediaTag> Tags;
    bool TagsRead = false;
};

void ClearFileInfo(TVideoFileInfo &fi);

// Element i of a stream or chapter list; past the end, an empty element (as if nothing
// had been stored there), so counts and tool output never index out of range.
template <typename T>
const T &ElementOrEmpty(const QList<T> &list, qsizetype i)
{
    static const T empty{};
    return i >= 0 && i < list.size() ? list.at(i) : empty;
}

// Element i for a reader to fill; the list grows with empty elements up to it. The
// readers keep i below the cap of the list.
template <typename T>
T &ElementToFill(QList<T> &list, qsizetype i)
{
    Q_ASSERT(i >= 0);
    if (i >= list.size())
        list.resize(i + 1);
    return list[i];
}
