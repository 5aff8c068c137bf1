#pragma once

// Whether a finished FFmpeg run made what its entry asked for: a file with an audio
// stream that lasts the input, its chapter or its time range. FFmpeg can end with 0
// and leave a stub (a start past the input's end) or nothing at all, so the exit code
// alone does not make a job done. The file is read in-process with the MediaInfo
// library; FFmpeg's own report stands in where that library cannot judge the file.

#include "core/encoding/EncodingRecords.h"

#include <QString>
#include <QStringList>

// What FFmpeg's output says about the run.
struct TFFmpegReport {
    bool OutputAudio = false;    // an audio stream is listed under "Output #0"
    qint64 WrittenMs = -1;       // the last progress report's "time=", -1 when none
    bool OutputEmpty = false;    // "Output file is empty, nothing was encoded"
    bool InputEstimated = false; // the input's length was estimated from its bitrate
};
TFFmpegReport ReadFFmpegReport(const QStringList &lines);

// The length the entry asks for in milliseconds: the chapter, the time range, or the
// rest of the input after the start, 0 when the range starts past the input's end; -1 when it cannot be known (no input length, an
// estimated one, or the user's own arguments, which may cut or stretch the audio).
qint64 ExpectedOutputMs(const TEncodingParams &params, bool chapter, double inputDurationMs, bool inputEstimated,
                        bool userArguments);

// What the MediaInfo library reads from a file.
struct TMeasuredOutput {
    bool Read = false;      // the library knows the file's format
    QString Format;
    int AudioStreams = 0;
    qint64 DurationMs = -1; // -1 when the library gives none
};
TMeasuredOutput MeasureOutput(const QString &file, const QString &mediaInfoDll);

enum class TOutputFault { None, Missing, Empty, NoAudio, NothingAsked, Length };

struct TOutputVerdict {
    TOutputFault Fault = TOutputFault::None;
    qint64 ExpectedMs = -1;
    qint64 ActualMs = -1;
    bool ok() const { return Fault == TOutputFault::None; }
};

// The tolerance on the length: max(0.5 s, 1 %).
bool LengthMatches(qint64 actualMs, qint64 expectedMs);

TOutputVerdict CheckOutput(const QString &file, qint64 expectedMs, const QString &mediaInfoDll,
                           const TFFmpegReport &report);
