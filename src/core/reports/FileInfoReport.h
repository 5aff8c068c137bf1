#pragma once

// What the file-information window shows and its text report, without a screen: the
// general values, the stream panels, the data-stream lines, checksums, the FFprobe tree
// and the report text.

#include "core/media/FFprobe.h"
#include "core/media/MediaRecords.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

struct TFileInfoModuleStrings;

// Checksums are left out above this size (their time grows with the file).
constexpr qint64 MaxChecksumFileSize = 209715200;

struct TFileChecksums {
    bool Computed = false;
    QString Crc32; // "1a 2b 3c 4d"
    QString Md5;   // "d41d 8cd9 ..."
};
// Both from one reading of the file; not computed above the limit or on a read error.
TFileChecksums FileChecksums(const QString &fileName, qint64 limit = MaxChecksumFileSize);

struct TGeneralValues {
    QString FileName;  // name part
    QString Directory; // folder part
    QString FileSize;  // "1.18 MB (1 234 567 bytes)"
    QString Duration;
    QString OverallBitrate;
    QString Format;
    QString EncodedApplication;
    QString DataStreams;
    QString VideoStreams;
    QString AudioStreams;
};
TGeneralValues GeneralValues(const TVideoFileInfo &info);

// The panels' values, in the order of the labels below.
enum TVideoField {
    vfCodec, vfProfile, vfBitrate, vfResolution, vfDAR, vfFPS, vfScanType, vfPixelFormat, vfBitsPerPixel,
    vfFrames, vfStreamSize, vfEncodedLibrary, vfStreamIndex, vfCount
};
enum TAudioField {
    afCodec, afProfile, afBitrate, afChannels, afSamplingRate, afBitsPerSample, afSamples, afVideoDelay,
    afLanguage, afStreamSize, afEncodedLibrary, afStreamIndex, afCount
};
QStringList VideoFieldLabels(const TFileInfoModuleStrings &t);
QStringList AudioFieldLabels(const TFileInfoModuleStrings &t);
// withCodecId: the panel adds " (ID: ...)" to the codec; the report does not.
QStringList VideoValues(const TVideoStreamInfo &v, const TFileInfoModuleStrings &t, bool withCodecId);
QStringList AudioValues(const TAudioStreamInfo &a, bool withCodecId);

// One FFmpeg stream line as "Stream" and "Details": split at the second ":".
QPair<QString, QString> SplitStreamLine(const QString &line);
QList<QPair<QString, QString>> DataStreamRows(const TVideoFileInfo &info);

// Row types of the FFprobe tree (and colours of the data-stream lines).
enum TDetailsRowType { drtOther = -1, drtNone = 0, drtFormat = 1, drtAudio = 2, drtVideo = 3, drtChapter = 4, drtSubtitle = 5 };
struct TProbeTreeRow {
    int Level = 0;
    QString Text;
    int Type = drtNone;
};
QList<TProbeTreeRow> FFprobeTreeRows(const TFFProbe &probe);
// The type of a data-stream line: by the word before the first ":" of its details.
int StreamDetailsType(const QString &details);

// The hex view's "Current offset:": "$" + at least four upper-case hex digits + "  /  " + grouped decimal.
QString HexOffsetText(qint64 offset);

// MediaInfo's text report as the window shows it: per line the first run of five blanks removed.
QString MediaInfoTextForDisplay(const QString &report);

// What the window reads from the tools beside the FFmpeg analysis.
struct TFileDetails {
    QString MediaInfoText; // the analysis' own MediaInfo text, replaced by the library's full report
    QString MediaInfoJson;
    QString MediaInfoHtml;
    TFFProbe Probe;
    QString FFprobeText;
    TFileChecksums Checksums;
};
// A missing tool or file leaves its part empty.
TFileDetails ReadFileDetails(const TVideoFileInfo &info, const QString &mediaInfoDll, const QString &ffprobeExe,
                             bool darkHtml);

struct TFileReportParts {
    TVideoFileInfo Info;
    TFileChecksums Checksums;
    QString MediaInfoText;
    QString FFprobeText;
    QString ToolsReport;
};
// The report, lines joined by CR LF.
QString FileInfoReportText(const TFileReportParts &parts, const TFileInfoModuleStrings &t);
