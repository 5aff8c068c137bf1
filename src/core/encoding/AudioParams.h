#pragma once

// The audio part of an FFmpeg command: encoder, rate control, encoder options,
// sampling rate, channels, filters and the audio stream to take.

#include "core/encoding/EncodingRecords.h"
#include "core/media/MediaRecords.h"
#include "core/encoding/EncoderSettings.h"

#include <QString>
#include <QStringList>

// Texts the builders need from the string table, with English defaults.
struct TBuilderTexts {
    QString Auto = DefaultAutoWord();
    QString AudioBitrateMustBeInteger = QStringLiteral("Audio bitrate: %s\\nBitrate must be an integer value!");
    QString AudioSamplingMustBeInteger =
        QStringLiteral("Audio sampling frequency: %s\\nFrequency must be an integer value!");
};

// The audio part as text and as the arguments it stands for.
struct TAudioParamsResult {
    QString Text;        // starts with "-vn -sn ", or is exactly "ERROR"
    QStringList Args;    // empty when Text is "ERROR"
    bool Error = false;
    QString ErrorText;   // why, from the message templates (line breaks expanded)
};

// FFmpeg encoder of the selected format; empty for no valid format.
QString GetSelectedAudioCodecStr(const EncoderSettings &s);
QString GetAudioCodecStr(const EncoderSettings &s);

// Fills the audio fields of job (AudioCodec, MP3BitrateMode, LamePreset, AudioBitrate,
// AudioSampling, AudioChannels, AudioVolume; appends to AudioFilters) and returns the
// audio arguments for the file described by info.
TAudioParamsResult GetAudioParamsStr(TEncodingParams &job, const EncoderSettings &s, const TVideoFileInfo &info,
                                     const TBuilderTexts &texts = {});

// "-map 0:N" for the chosen audio track, or empty when the track is automatic or unknown.
QString GetMapParams(const EncoderSettings &s, const TVideoFileInfo &info);

// The FFmpeg codec name of a format's audio ("mp3", "flac", "opus" ...); empty where a
// setting or the source decides (WAV, AIFF, extraction).
QString OutputFormatCodec(int format);

// True when the audio stream the settings take from info already is in the output
// format's codec and no setting asks the audio to change (volume, sampling rate,
// channels, resampler): it can be copied as it is.
bool CanCopySameFormat(const EncoderSettings &s, const TVideoFileInfo &info, const QString &autoWord = DefaultAutoWord());

// The audio part of a stream copy: "-vn -sn -c:a copy" and the chosen stream. Sets the
// job's AudioCodec to "copy".
TAudioParamsResult StreamCopyAudioParams(TEncodingParams &job, const EncoderSettings &s, const TVideoFileInfo &info);

// The audio stream the settings take from a file (the first one for "Auto"); a
// cleared record when the file has no such stream.
const TAudioStreamInfo &SourceAudioStream(const EncoderSettings &s, const TVideoFileInfo &info);

// The string table's message expansion: "\n" and "\t" become line break and tab,
// "%s" is filled in order.
QString ExpandMessage(const QString &templ, const QStringList &args = {});
