#pragma once

// Which settings-panel controls are enabled for a given set of settings, which encoder
// page the format shows, and which encoders a choice needs. Decided here, without
// widgets, so the panel only applies the answer.

#include "core/encoding/EncoderSettings.h"

#include <QSet>
#include <QString>
#include <QStringList>

// Controls whose enabled state depends on the settings. Every other control of the
// panel is always enabled. A control's label follows the control.
enum class TPanelControl {
    // Common audio settings
    AudioBitrate,
    AudioSampling,
    AudioChannels,
    Volume,
    AudioResampler,
    AudioTrack,
    // Time range: the four spin edits of each offset
    TimeStartFields,
    TimeEndFields,
    // MP3
    Mp3BitrateMode,
    Mp3AlgoQuality,
    Mp3LowpassCheck,
    Mp3Lowpass,
    Mp3Preset,
    Mp3StereoMode,
    // Vorbis
    OggLowpassCheck,
    OggLowpass,
    OggOutputExt,
    OggPreset,
    OggMinMaxBitrate, // both rate boxes, their menu buttons and labels
    // AAC, FFmpeg's encoder
    AacFFmpegLowpassCheck,
    AacFFmpegLowpass,
    AacFFmpegQuality,
    // AAC, FDK
    AacFdkPreset,
    AacFdkProfile,
    AacFdkLowpassCheck,
    AacFdkLowpass,
    // Opus
    OpusPacketLoss,
    // FLAC
    FlacChannelMode,
    FlacLpcPassesCheck,
    FlacLpcPasses,
    FlacPredictionOrderMinMax,
    FlacPartitionOrderMinMax,
    // WavPack
    WavPackStereoMode,
    WavPackCompressionLevel,
    WavPackSampleFormat,
    WavPackBlockSizeCheck,
    WavPackBlockSize,
    // Output section: custom folder box, browse, explore and list editor
    OutputCustomFolder,
    // Loudness: the normalising choice, then its target and true-peak ceiling
    LoudnessMode,
    LoudnessLevels,

    Count
};

using TPanelControls = QSet<TPanelControl>;

inline size_t qHash(TPanelControl c, size_t seed = 0) noexcept { return ::qHash(int(c), seed); }

// Stable name of a control id, for messages and test tables.
QString PanelControlName(TPanelControl c);
// Inverse of PanelControlName; false for an unknown name.
bool PanelControlFromName(const QString &name, TPanelControl &c);

// The enabled controls of the settings s with the output-folder mode outDirMode;
// copySameFormat is the Output section's choice to copy inputs already in the format.
TPanelControls EnabledPanelControls(const EncoderSettings &s, int outDirMode, bool copySameFormat = false);

// Audio that is copied, not encoded (extraction, or same-format inputs copied), keeps
// its samples: no gain can be applied to it.
bool NormalisingPossible(const EncoderSettings &s, bool copySameFormat);

// The page of encoder-specific settings shown for a format.
enum class TEncoderPage { MP3, OGG, AAC, NONE, OPUS, FLAC, ALAC, WAVPACK, WAV, EXTRACT };
TEncoderPage EncoderPageForFormat(int format);
QString EncoderPageName(TEncoderPage page);
// Sub-page of the AAC page: "LIBFDK" for FDK-AAC, "FFMPEG" for FFmpeg's encoder.
QString AacSubPageName(int aacEncoder);

// The FLAC range warnings: the section's check box is on and Max lies below Min.
struct TFlacRangeWarnings {
    bool PredictionOrder = false;
    bool PartitionOrder = false;
};
TFlacRangeWarnings FlacRangeWarnings(const EncoderSettings &s);

// The channel setting allows stereo ("Auto" or "2 - Stereo").
bool ChannelsAllowStereo(const EncoderSettings &s);

// The FFmpeg encoder that a format needs with the settings s ("copy" needs none and
// gives an empty text).
QString RequiredEncoder(int format, const EncoderSettings &s);
// An encoder is missing only when the tool's list is known (not empty) and lacks it.
bool EncoderMissing(const QString &encoder, const QSet<QString> &available);

// Texts of the panel's headers and labels.
// Audio header: column 1 + " - " + column 2, or column 2 alone when column 1 is empty.
QString AudioHeaderCaption(int format, const QString &extractText);
// Output header: the trimmed custom folder in mode 4, otherwise the mode's caption.
QString OutputHeaderCaption(int outDirMode, const QString &outDir, const QStringList &modeCaptions);
// The volume factor: percent / 100 with two decimals and "x" (150 gives "1.50x").
QString VolumeFactorText(int percent);
