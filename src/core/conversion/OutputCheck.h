#pragma once

// Whether a finished FFmpeg run made what its entry asked for: a file with an audio
// stream that lasts the input, its chapter or its time range. FFmpeg can end with 0
// and leave a stub (a start past the input's end) or nothing at all, so the exit code
// alone does not make a job done. FFmpeg's own "time=" is no measure either (its last
// WavPack block ends past the audio), so the written file itself is read in process
// with libavformat, the way a player opens it. The same check runs again once tags are
// written into the file, as a failed tag write can cut the audio short.

#include "core/encoding/EncodingRecords.h"

#include <QString>
#include <QStringList>

// What FFmpeg's output says about the run.
struct TFFmpegReport {
    bool OutputEmpty = false;    // "Output file is empty, nothing was encoded"
    bool InputEstimated = false; // the input's length was estimated from its bitrate
};
TFFmpegReport ReadFFmpegReport(const QStringList &lines);

// The length the entry asks for in milliseconds: the chapter, the time range, or the
// rest of the input after the start, 0 when the range starts past the input's end; -1
// when it cannot be known (no input length, an estimated one, or the user's own
// arguments, which may cut or stretch the audio).
qint64 ExpectedOutputMs(const TEncodingParams &params, bool chapter, double inputDurationMs, bool inputEstimated,
                        bool userArguments);

// What libavformat reads from a file it is given without a format name.
struct TMeasuredOutput {
    bool Read = false;        // some format recognised the file
    QString Format;           // the demuxer's name
    QString Error;            // why it was not read
    int AudioStreams = 0;
    // The audio the file holds, counted over its packets (decoded where a packet carries
    // no duration); -1 when nothing could be counted.
    qint64 DurationMs = -1;
    // The length the file's headers announce; -1 when they give none, or only an
    // estimate from the bitrate.
    qint64 AnnouncedMs = -1;
};
TMeasuredOutput MeasureOutput(const QString &file);

enum class TOutputFault { None, Missing, Empty, NoAudio, NothingAsked, Length };

struct TOutputVerdict {
    TOutputFault Fault = TOutputFault::None;
    qint64 ExpectedMs = -1;
    qint64 ActualMs = -1;
    QString Detail; // libavformat's reason when the file could not be read
    bool ok() const { return Fault == TOutputFault::None; }
};

// The tolerance on the length: max(0.5 s, 1 %).
bool LengthMatches(qint64 actualMs, qint64 expectedMs);

// True when the file holds less audio than its headers announce (a cut-off end), beyond
// what encoders legitimately leave out.
bool AudioCutShort(const TMeasuredOutput &m);

TOutputVerdict CheckOutput(const QString &file, qint64 expectedMs, const TFFmpegReport &report);
