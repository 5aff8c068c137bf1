#pragma once

// Every setting of the Audio and Additional sections of the settings panel, grouped per
// encoder, with its default, and the rows of the lists the panel offers. Settings hold
// values; each list says which value each of its rows stands for, so the panel, the
// profiles and the builders can never disagree about what a row means.

#include "core/base/SettingsRows.h"
#include "core/encoding/EncodingRecords.h"
#include "core/loudness/LoudnessSettings.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <type_traits>
#include <variant>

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

// What the rows of a list stand for in the settings, in row order: numbers (or the
// enumerators of an enum class) for most lists, FFmpeg's words for the lists whose
// setting is a word (empty for an "Auto" row). The other of the two is empty.
const QList<int> &SettingListNumbers(TSettingList list);
const QStringList &SettingListWords(TSettingList list);
// The row standing for a value, or -1 when no row does (words: letter case ignored).
int SettingListRowOf(TSettingList list, int number);
int SettingListRowOfWord(TSettingList list, const QString &word);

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

// The discrete choices of the settings, as values. Where a list shows them, its rows
// stand for these values (SettingListNumbers / SettingListWords), so the panel's row
// order and a profile's stored row are the list's business, not the builders'.
enum class TResampler { Auto, Sox };
enum class TStereoMode { Auto, Stereo, JointStereo };
enum class TTriState { Auto, On, Off }; // an encoder switch left to the encoder, on or off
enum class TVorbisBitrateMode { Nominal, Preset, MinMax };
enum class TAacEncoder { Fdk, FFmpeg };
enum class TAacFdkBitrateMode { Cbr, Vbr };
enum class TOpusBitrateMode { Cbr, Vbr, Cvbr };

inline constexpr int MaxAudioChannels = 6; // the highest count the channel list offers

// Common audio options above the encoder pages.
struct TAudioOptions {
    QString Bitrate = DefaultAutoWord();   // "Auto" or kbit/s; the user may type anything
    QString Sampling = DefaultAutoWord();  // "Auto" or Hz
    // Items of the bitrate and sampling boxes after "Auto". Loading a profile inserts a
    // rate that the box lacks as its first number.
    QStringList BitrateItems = DefaultAudioBitrateItems();
    QStringList SamplingItems = DefaultAudioSamplingItems();
    int Channels = 0;            // 0 Auto, 1..MaxAudioChannels; any other number chooses none
    int Volume = 100;            // percent, 1..300
    TResampler Resampler = TResampler::Auto;
    int TrackNo = 0;             // 0 the first audio stream, n the n-th stream of the file
};

struct TMp3Settings {
    TMP3BitrateMode BitrateMode = bmCbr;
    int Preset = 2;              // LAME's -V 0..9; -1 for "insane" (320 kbit/s CBR)
    int AlgoQuality = -1;        // 0..9, -1 leaves it to LAME
    bool LowpassFilterEnabled = false;
    int LowpassFilter = 16000;   // Hz
    TStereoMode StereoMode = TStereoMode::Auto;
    TTriState BitReservoir = TTriState::Auto;
};

struct TVorbisSettings {
    TVorbisBitrateMode BitrateMode = TVorbisBitrateMode::Nominal;
    int Preset = 5;              // quality -1..10
    bool LowpassFilterEnabled = false;
    int LowpassFilter = 16000;
    int MinBitrate = 112;        // kbit/s
    int MaxBitrate = 320;
    QString OutputExt = QStringLiteral("ogg"); // "ogg" or "oga"; kept in the settings file
};

struct TAacSettings {
    TAacEncoder Encoder = TAacEncoder::Fdk;
    TAacFdkBitrateMode FdkBitrateMode = TAacFdkBitrateMode::Cbr;
    int FdkPreset = 4;           // VBR mode 1..5
    QString FdkProfile;          // FFmpeg's profile name; empty for Auto
    bool FdkLowpassFilterEnabled = false;
    int FdkLowpassFilter = 16000;
    QString FFmpegEncodingMethod; // FFmpeg's coder name; empty for Auto
    QString FFmpegProfile;
    bool FFmpegQualityEnabled = false;
    int FFmpegQuality = 20;      // tenths: 1..30 stands for 0.1..3.0
    bool FFmpegLowpassFilterEnabled = false;
    int FFmpegLowpassFilter = 16000;
};

struct TOpusSettings {
    TOpusBitrateMode BitrateMode = TOpusBitrateMode::Vbr;
    int AlgoComplexity = -1;     // 0..10, -1 leaves it to the encoder
    QString FrameDuration;       // milliseconds as FFmpeg takes them ("2.5", "20"); empty for Auto
    int LowpassFilter = 0;       // Hz, 0 for Auto
    QString Tune;                // FFmpeg's application name; empty for Auto
    bool PacketLossEnabled = false;
    int PacketLoss = 0;          // percent
};

struct TFlacSettings {
    int BitDepth = 0;            // 16 or 24; 0 follows the source
    int CompressionLevel = -1;   // 0..12, -1 for the encoder's default
    bool ChannelModeEnabled = false;
    QString ChannelMode = QStringLiteral("auto");
    TTriState ExactRice = TTriState::Auto;
    TTriState MultiDim = TTriState::Auto;
    int LpcPrecision = 0;        // 1..15, 0 for Auto
    QString LpcType;             // FFmpeg's name; empty for Auto
    bool LpcPassesEnabled = false;
    int LpcPasses = 2;
    QString PredictionOrderMethod; // FFmpeg's name; empty for Auto
    bool PredictionOrderEnabled = false;
    int PredictionOrderMin = -1; // -1..32
    int PredictionOrderMax = -1;
    bool PartitionOrderEnabled = false;
    int PartitionOrderMin = -1;  // -1..8
    int PartitionOrderMax = -1;
};

// FLAC's LPC passes only apply with the Cholesky factorisation.
inline bool FlacLpcPassesApply(const TFlacSettings &f)
{
    return f.LpcType == QLatin1String("cholesky");
}

struct TWavPackSettings {
    TStereoMode StereoMode = TStereoMode::Auto;
    int CompressionLevel = 1;    // 0..8
    bool BlockSizeEnabled = false;
    int BlockSize = 128;
    QString SampleFormat;        // FFmpeg's sample format; empty follows the source
};

struct TAlacSettings {
    QString SampleFormat;        // "s16p" or "s32p"; empty follows the source
};

struct TWavSettings {
    QString Codec;               // FFmpeg's PCM encoder; empty for the 16-bit default
};

struct TExtractSettings {
    QString Format = QStringLiteral("m4a"); // "m4a", "aac" or "mka"; kept in the settings file
};

// The Additional section: time range, the user's command-line parts and their order.
struct TAdditionalSettings {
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
    TParamOrder ParamOrder = poApp_User1_User2;
};

// Every setting of the Audio and Additional sections: the output format, then one group
// per concern. A group's default is a default-constructed group.
struct EncoderSettings {
    int OutputFormat = 0;
    TAudioOptions Audio;
    TMp3Settings Mp3;
    TVorbisSettings Vorbis;
    TAacSettings Aac;
    TOpusSettings Opus;
    TFlacSettings Flac;
    TWavPackSettings WavPack;
    TAlacSettings Alac;
    TWavSettings Wav;
    TExtractSettings Extract;
    TAdditionalSettings Additional;
    // Normalising and ReplayGain tags (profile keys of their own, after the others)
    TLoudnessSettings Loudness;
};

// One setting inside its group, for the tables that list settings (profile keys, panel
// rows): read and written as int for numbers and enumerations, else as its own type.
template <class T>
struct TSettingRef {
    T (*get)(const EncoderSettings &) = nullptr;
    void (*set)(EncoderSettings &, const T &) = nullptr;
    explicit operator bool() const { return get != nullptr; }
};

namespace SettingRefDetail {
template <class P>
struct Member;
template <class C, class M>
struct Member<M C::*> {
    using Type = M;
};
template <class M>
using Stored = std::conditional_t<std::is_enum_v<M>, int, M>;
} // namespace SettingRefDetail

template <auto Group, auto Field>
auto SettingRefOf()
{
    using M = typename SettingRefDetail::Member<decltype(Field)>::Type;
    using T = SettingRefDetail::Stored<M>;
    return TSettingRef<T>{[](const EncoderSettings &s) { return T((s.*Group).*Field); },
                          [](EncoderSettings &s, const T &v) { (s.*Group).*Field = M(v); }};
}

// Any one setting, or none.
using TSettingField = std::variant<std::monostate, TSettingRef<int>, TSettingRef<bool>, TSettingRef<QString>,
                                   TSettingRef<QStringList>>;

// SETTING(Mp3, Preset): the setting EncoderSettings::Mp3.Preset.
#define SETTING(group, field) \
    SettingRefOf<&EncoderSettings::group, &decltype(EncoderSettings::group)::field>()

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

// The AAC defaults with the ffmpeg in use: without FDK-AAC the default is FFmpeg's own
// encoder, so a first conversion to AAC works.
TAacSettings DefaultAacSettings(bool fdkAvailable);

// Every default of the Audio and Additional sections and of every encoder page. The
// rate boxes keep their items and the extraction container is left alone: it has no
// default action.
void SetDefaultParams(EncoderSettings &s, bool fdkAvailable, const QString &autoWord = DefaultAutoWord());

// Index of the extraction container (0 m4a, 1 aac, 2 mka) and its extension.
int AacExtractFormatIndex(const QString &keyword);
QString AacExtractExtension(const EncoderSettings &s);
// "ogg" unless the setting says "oga".
QString OggOutputExtension(const EncoderSettings &s);
// Row of a Vorbis extension in its list: 1 for "oga", 0 for anything else.
int OggOutputExtIndex(const QString &word);

// The stored word of the extraction container: "aac" or "mka" (lower case, blanks
// removed), anything else "m4a".
QString AacExtractFormatFromKeyword(const QString &word);
// The stored word of the Vorbis extension: "oga" for OGA in any case, else "ogg".
QString OggVorbisOutputExtFromKeyword(const QString &word);

// The encoder choices the settings file keeps, section "MAIN" (profiles do not).
const TSettingsRows<EncoderSettings> &EncoderSettingsFileRows();
