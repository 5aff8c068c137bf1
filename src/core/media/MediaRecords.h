#pragma once

// What is known about one input file, as the readers (the FFmpeg banner, MediaInfo and
// FFprobe) fill it.

#include <QString>
#include <QtGlobal>

#include <array>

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

constexpr int MaxStreamStrs = 256;
constexpr int MaxVideoStreams = 10;
constexpr int MaxAudioStreams = 98;
constexpr int MaxChapters = 256;

// Counts are plain ints rather than the narrow types of the original layout, so a
// file with hundreds of streams cannot wrap a counter; paths are not truncated.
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
    std::array<TSTreamInfoStr, MaxStreamStrs> StreamsStr{};
    std::array<TVideoStreamInfo, MaxVideoStreams> VideoStreams{};
    std::array<TAudioStreamInfo, MaxAudioStreams> AudioStreams{};
    int NumberOfAudioStreams = 0;
    int NumberOfVideoStreams = 0;
    int NumberOfDataStreams = 0;
    QString EncodedApplication;
    bool MenuExists = false;
    std::array<TMediaChapter, MaxChapters> Chapters{};
    int ChapterCount = 0;
    QString MediaInfoFull_Text;
};

void ClearFileInfo(TVideoFileInfo &fi);
