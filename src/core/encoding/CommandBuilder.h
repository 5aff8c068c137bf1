#pragma once

// The complete FFmpeg command of one job: overwrite switch, the two-stage seek, input,
// audio part, time range or chapter, the user's parameters in the chosen order, output.
// The displayed text and the argument vector are built from the same parts; a run uses
// the vector, so no file name is ever parsed back out of quoted text.

#include "core/base/AppParams.h"
#include "core/encoding/EncodingRecords.h"
#include "core/media/MediaRecords.h"
#include "core/encoding/AudioParams.h"
#include "core/encoding/EncoderSettings.h"
#include "core/encoding/EncodingRow.h"

#include <QString>
#include <QStringList>

// Fast (input-side) seek goes this far before the start; the rest is decoded exactly.
constexpr int FastSeekMarginMs = 40000;

struct TEncodingJob {
    TEncodingParams Params;       // the job record, Params_OnePass being the displayed text
    QStringList AudioArgs;        // ParamsAudio as arguments
    QStringList AdditionalArgs;   // ParamsAdditional as arguments
    QStringList UserCL1Args;      // ParamsUserCL1 split with double-quote grouping
    QStringList UserCL2Args;
    QStringList Args;             // everything after the ffmpeg executable; empty when nothing may run
    bool AudioError = false;      // ParamsAudio is "ERROR"
    QString ErrorText;            // why, for the user
};

struct TBuildOptions {
    TBuilderTexts Texts;
    // A playback that starts at a percentage of the file keeps the StartOffsetMs it
    // computed; the time-range settings are then not read.
    bool StartFromPercent = false;
    // The audio is copied as it is ("-c:a copy"), not encoded: the input already is in
    // the output's codec.
    bool CopyAudio = false;
};

// "83.500" for 83500 ms.
QString MsToSecondsText(qint64 ms);

// Row index of the order list as a TParamOrder, or def when no valid row is chosen.
TParamOrder GetParamOrder(int listIndex, TParamOrder def);

struct TAdditionalParamsResult {
    QString Text;
    QStringList Args;
};

// Sets StartOffsetMs, EndOffsetMs, DurationMs, ParamsUserCL1 and ParamsUserCL2 of job
// and returns the time-range arguments. row is null for "no particular row".
TAdditionalParamsResult GetAdditionalParamsStr(TEncodingParams &job, const EncoderSettings &s,
                                               const TEncodingRow *row, bool startFromPercent = false);

// The user parameters of one memo as one line: lines trimmed, empty and "#" lines skipped.
QString JoinUserParams(const QStringList &lines);

// Builds the job for the input job.fIn and output job.fOut. Fields the build does not
// fill (ParamsFFplay, ParamsPreviewEncoding ...) keep their values from job.
TEncodingJob GetEncodingParams(const TEncodingParams &job, const EncoderSettings &s, const TVideoFileInfo &info,
                               const TToolLocations &app, const TEncodingRow *row, const TBuildOptions &options = {});

// A stream copy into a ".WAV" output (an unknown codec) decodes to PCM instead: the
// first "-c:a copy" leaves the command text and the argument vector.
void DropStreamCopyForWav(TEncodingJob &job, int outputFormat, const QString &extWithDot);
