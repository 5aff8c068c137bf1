#pragma once

// Every setting of the Audio and Additional sections of the settings panel, with its
// default, and the rows of the lists the panel offers. Index fields hold the row of
// their list; builders read the row data from the tables below, so a panel and the
// builders can never disagree about what a row means.

#include "core/loudness/LoudnessSettings.h"

#include <QList>
#include <QString>
#include <QStringList>

// One row of a settings list: the value the builders use and up to three more cells.
struct TListRow {
    QString Value;
    QString Description;
    QString Column3;
    QString Column4;
};

enum class TSettingList {
    AudioChannels,
    AudioResampler,
    ParamOrder,
    Mp3BitrateMode,
    Mp3Preset,
    Mp3AlgoQuality,
    Mp3StereoMode,
    Mp3BitReservoir,
    OggBitrateMode,
    OggPreset,
    OggVorbisOutputExt,
    AacEncoder,
    AacFdkBitrateMode,
    AacFdkPreset,
    AacFdkProfile,
    AacFFmpegEncodingMethod,
    AacFFmpegProfile,
    AacFFmpegQuality,
    OpusBitrateMode,
    OpusAlgoComplexity,
    OpusFrameDuration,
    OpusLowpassFilter,
    OpusTune,
    FlacBitDepth,
    FlacCompressionLevel,
    FlacChannelMode,
    FlacExactRice,
    FlacMultiDim,
    FlacLpcPrecision,
    FlacLpcType,
    FlacPredictionOrderMethod,
    FlacPredictionOrder,   // Min and Max lists: -1 .. 32
    FlacPartitionOrder,    // Min and Max lists: -1 .. 8
    WavPackStereoMode,
    WavPackCompressionLevel,
    WavPackSampleFormat,
    AlacSampleFormat,
    WavCodec,
    AacExtractFormat,
};

// The rows of a list, in order. Row 0 of the channel list is "Auto"; the panel shows
// the localised word there.
const QList<TListRow> &SettingListRows(TSettingList list);
int SettingListSize(TSettingList list);
// Cell of a row, or empty for a row outside the list.
QString SettingListValue(TSettingList list, int row);

// The bitrates and sampling rates a fresh bitrate/sampling box offers after its "Auto" item.
QStringList DefaultAudioBitrateItems();
QStringList DefaultAudioSamplingItems();
// Rates offered by the menus beside the Vorbis minimum and maximum boxes.
QList<int> OggRateMenuItems();

// The English word shown and compared for automatic choices; a caller passes the
// string table's translation instead.
inline QString DefaultAutoWord() { return QStringLiteral("Auto"); }

// A setting text means "Auto" when, trimmed and in upper case, it is the word in upper case.
bool IsAutoText(const QString &text, const QString &autoWord);

struct EncoderSettings {
    // Audio section
    int OutputFormat = 0;
    QString AudioBitrate = DefaultAutoWord();   // "Auto" or kbit/s; the user may type anything
    QString AudioSampling = DefaultAutoWord();  // "Auto" or Hz
    // Items of the bitrate and sampling boxes after "Auto". Loading a profile inserts a
    // rate that the box lacks as its first number.
    QStringList AudioBitrateItems = DefaultAudioBitrateItems();
    QStringList AudioSamplingItems = DefaultAudioSamplingItems();
    int AudioChannels = 0;      // row of the channel list; a row outside it means none chosen
    int Volume = 100;           // percent, 1..300
    int AudioResampler = 0;     // 0 Auto, 1 SoX
    int AudioTrackNo = 0;       // 0 the first audio stream, n the n-th stream of the file

    // MP3
    int Mp3BitrateMode = 0;
    int Mp3Preset = 3;
    int Mp3AlgoQuality = 0;
    bool Mp3LowpassFilterEnabled = false;
    int Mp3LowpassFilter = 16000;
    int Mp3StereoMode = 0;
    int Mp3BitReservoir = 0;

    // Vorbis
    int OggBitrateMode = 0;
    int OggPreset = 6;
    bool OggLowpassFilterEnabled = false;
    int OggLowpassFilter = 16000;
    int OggMinBitrate = 112;
    int OggMaxBitrate = 320;
    QString OggVorbisOutputExt = QStringLiteral("ogg"); // "ogg" or "oga"; kept in the settings file

    // AAC
    int AacEncoder = 0; // 0 FDK-AAC, 1 FFmpeg's encoder
    int AacFdkBitrateMode = 0;
    int AacFdkPreset = 3;
    int AacFdkProfile = 0;
    bool AacFdkLowpassFilterEnabled = false;
    int AacFdkLowpassFilter = 16000;
    int AacFFmpegEncodingMethod = 0;
    int AacFFmpegProfile = 0;
    bool AacFFmpegQualityEnabled = false;
    int AacFFmpegQuality = 19; // "2.0"
    bool AacFFmpegLowpassFilterEnabled = false;
    int AacFFmpegLowpassFilter = 16000;

    // Opus
    int OpusBitrateMode = 1;
    int OpusAlgoComplexity = 0;
    int OpusFrameDuration = 0;
    int OpusLowpassFilter = 0;
    int OpusTune = 0;
    bool OpusPacketLossEnabled = false;
    int OpusPacketLoss = 0;

    // FLAC
    int FlacBitDepth = 0;
    int FlacCompressionLevel = 0;
    bool FlacChannelModeEnabled = false;
    int FlacChannelMode = 0;
    int FlacExactRice = 0;
    int FlacMultiDim = 0;
    int FlacLpcPrecision = 0;
    int FlacLpcType = 0;
    bool FlacLpcPassesEnabled = false;
    int FlacLpcPasses = 2;
    int FlacPredictionOrderMethod = 0;
    bool FlacPredictionOrderEnabled = false;
    int FlacPredictionOrderMin = 0; // row: the value is row - 1
    int FlacPredictionOrderMax = 0;
    bool FlacPartitionOrderEnabled = false;
    int FlacPartitionOrderMin = 0;
    int FlacPartitionOrderMax = 0;

    // WavPack
    int WavPackStereoMode = 0;
    int WavPackCompressionLevel = 1;
    bool WavPackBlockSizeEnabled = false;
    int WavPackBlockSize = 128;
    int WavPackSampleFormat = 0;

    // ALAC, WAV, stream extraction
    int AlacSampleFormat = 0;
    int WavCodec = 0;
    QString AacExtractFormat = QStringLiteral("m4a"); // "m4a", "aac" or "mka"; kept in the settings file

    // Additional section
    bool TimeStart = false;
    int TimeStartH = 0;
    int TimeStartM = 0;
    int TimeStartS = 0;
    int TimeStartMs = 0;
    bool TimeEnd = false;
    int TimeEndH = 0;
    int TimeEndM = 0;
    int TimeEndS = 0;
    int TimeEndMs = 0;
    QStringList UserParamsCL1;
    QStringList UserParamsCL2;
    int ParamOrder = 0; // row of the order list = TParamOrder; a row outside it means none chosen

    // Loudness group: normalising and ReplayGain tags (profile keys of their own, after the others)
    TLoudnessSettings Loudness;
};

// Spin-box ranges of the numeric settings.
struct TIntRange {
    int Min;
    int Max;
};
constexpr TIntRange LowpassRangeWide{1000, 32000};   // MP3, Vorbis
constexpr TIntRange LowpassRangeAac{1000, 20000};    // both AAC encoders
constexpr TIntRange OggBitrateRange{8, 1440};
constexpr TIntRange OpusPacketLossRange{0, 100};
constexpr TIntRange FlacLpcPassesRange{1, 32};
constexpr TIntRange WavPackBlockSizeRange{128, 131072};
constexpr TIntRange VolumeRange{1, 300};
constexpr TIntRange HoursRange{0, 24};
constexpr TIntRange MinutesRange{0, 60};
constexpr TIntRange SecondsRange{0, 60};
constexpr TIntRange MillisecondsRange{0, 999};

// Per-page defaults. The AAC one takes whether the ffmpeg in use has FDK-AAC: without
// it the default is FFmpeg's own encoder, so a first conversion to AAC works.
void SetDefault_MP3(EncoderSettings &s);
void SetDefault_Ogg(EncoderSettings &s);
void SetDefault_AAC(EncoderSettings &s, bool fdkAvailable);
void SetDefault_Opus(EncoderSettings &s);
void SetDefault_Flac(EncoderSettings &s);
void SetDefault_WavPack(EncoderSettings &s);
void SetDefault_ALAC(EncoderSettings &s);
void SetDefault_WAV(EncoderSettings &s);

// Every default of the Audio and Additional sections and of every encoder page.
// The extraction container is left alone: it has no default action.
void SetDefaultParams(EncoderSettings &s, bool fdkAvailable, const QString &autoWord = DefaultAutoWord());

// Index of the extraction container (0 m4a, 1 aac, 2 mka) and its extension.
int AacExtractFormatIndex(const QString &keyword);
QString AacExtractExtension(const EncoderSettings &s);
// "ogg" unless the setting says "oga".
QString OggOutputExtension(const EncoderSettings &s);
// Row of a Vorbis extension in its list: 1 for "oga", 0 for anything else.
int OggOutputExtIndex(const QString &word);
