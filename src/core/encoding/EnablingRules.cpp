/*
 * Decides, from the settings alone and with no widgets, which settings-panel controls are enabled,
 * which encoder page and AAC sub-page a format shows, which encoder a format needs, and the texts
 * of the panel's headers. EnabledPanelControls starts from an empty set and inserts each control
 * whose rule holds, so any control left out of the set is disabled. Control ids and their stable
 * names share one table indexed by the enum value. EncoderPageForFormat matches the page name
 * stored in the format table against EncoderPageName, so both must spell each page the same way.
 */
#include "core/encoding/EnablingRules.h"

#include "core/encoding/EncodingRecords.h"
#include "core/encoding/AudioParams.h"
#include "core/encoding/OutputFormats.h"

#include <QLocale>

namespace {

// Indexed by int(TPanelControl), so the names must follow the enum's order exactly; the check
// below catches a wrong count but not two entries swapped.
const char *const controlNames[] = {
    "AudioBitrate",          "AudioSampling",         "AudioChannels",
    "Volume",                "AudioResampler",        "AudioTrack",
    "TimeStartFields",       "TimeEndFields",         "Mp3BitrateMode",
    "Mp3AlgoQuality",        "Mp3LowpassCheck",       "Mp3Lowpass",
    "Mp3Preset",             "Mp3StereoMode",         "OggLowpassCheck",
    "OggLowpass",            "OggOutputExt",          "OggPreset",
    "OggMinMaxBitrate",      "AacFFmpegLowpassCheck", "AacFFmpegLowpass",
    "AacFFmpegQuality",      "AacFdkPreset",          "AacFdkProfile",
    "AacFdkLowpassCheck",    "AacFdkLowpass",         "OpusPacketLoss",
    "FlacChannelMode",       "FlacLpcPassesCheck",    "FlacLpcPasses",
    "FlacPredictionOrderMinMax", "FlacPartitionOrderMinMax", "WavPackStereoMode",
    "WavPackCompressionLevel", "WavPackSampleFormat", "WavPackBlockSizeCheck",
    "WavPackBlockSize",      "OutputCustomFolder",    "LoudnessMode",
    "LoudnessLevels",
};
// A control added to the enum without a name here, or a name without a control, stops the build.
static_assert(std::size(controlNames) == size_t(TPanelControl::Count));

} // namespace

QString PanelControlName(TPanelControl c)
{
    const int i = int(c);
    // Ids outside the table, Count itself included, give an empty name instead of reading past the
    // array.
    return (i >= 0 && i < int(TPanelControl::Count)) ? QString::fromLatin1(controlNames[i]) : QString();
}

bool PanelControlFromName(const QString &name, TPanelControl &c)
{
    // Linear search with an exact, case-sensitive match; c is changed only when a name matches.
    for (int i = 0; i < int(TPanelControl::Count); ++i)
        if (name == QLatin1String(controlNames[i])) {
            c = TPanelControl(i);
            return true;
        }
    return false;
}

bool ChannelsAllowStereo(const EncoderSettings &s)
{
    // Channels 0 is the "Auto" row of the channel list, whose numbers start at 0, so both Auto and
    // 2 allow a stereo mode.
    return s.Audio.Channels == 0 || s.Audio.Channels == 2;
}

bool NormalisingPossible(const EncoderSettings &s, bool copySameFormat)
{
    return s.OutputFormat != ofExtract && !copySameFormat;
}

TPanelControls EnabledPanelControls(const EncoderSettings &s, int outDirMode, bool copySameFormat)
{
    using C = TPanelControl;
    TPanelControls on;
    // The lambda only inserts, so each control must be decided by one set call; a second call with
    // false would not remove it. Some rules below (Mp3Preset, OggPreset, AacFFmpegQuality,
    // AacFdkPreset, Opus and FLAC) test only their own sub-setting, not the chosen format.
    const auto set = [&on](C c, bool enabled) {
        if (enabled)
            on.insert(c);
    };
    const int f = s.OutputFormat;
    const bool aac = IsAacFormat(f);

    // Bitrate: lossy formats only, and only where the encoder's mode takes a rate.
    bool bitrate = IsLossyFormat(f);
    // IsLossyFormat is the default; MP3, Vorbis and AAC then replace it. For example, MP3 in
    // preset mode gives no bitrate, and AAC with FFmpeg's encoder and quality mode on gives none
    // either, while FDK takes a bitrate only in CBR.
    if (f == ofMP3)
        bitrate = s.Mp3.BitrateMode == bmCbr || s.Mp3.BitrateMode == bmAbr;
    else if (f == ofOggVorbis)
        bitrate = s.Vorbis.BitrateMode == TVorbisBitrateMode::Nominal;
    else if (aac)
        bitrate = s.Aac.Encoder == TAacEncoder::FFmpeg ? !s.Aac.FFmpegQualityEnabled
                                                   : s.Aac.FdkBitrateMode == TAacFdkBitrateMode::Cbr;
    set(C::AudioBitrate, bitrate);

    // Extraction copies the stream, so the four sample-changing controls are off for it; the track
    // choice is on for every format.
    const bool notExtract = f != ofExtract;
    set(C::AudioSampling, notExtract);
    set(C::AudioChannels, notExtract);
    set(C::Volume, notExtract);
    set(C::AudioResampler, notExtract);
    set(C::AudioTrack, true);

    set(C::TimeStartFields, s.Additional.TimeStart);
    set(C::TimeEndFields, s.Additional.TimeEnd);

    const bool mp3 = f == ofMP3;
    set(C::Mp3BitrateMode, mp3);
    set(C::Mp3AlgoQuality, mp3);
    set(C::Mp3LowpassCheck, mp3);
    set(C::Mp3Lowpass, mp3 && s.Mp3.LowpassFilterEnabled);
    set(C::Mp3Preset, s.Mp3.BitrateMode == bmPreset);
    set(C::Mp3StereoMode, mp3 && ChannelsAllowStereo(s));

    const bool ogg = f == ofOggVorbis;
    set(C::OggLowpassCheck, ogg);
    set(C::OggOutputExt, ogg);
    set(C::OggLowpass, ogg && s.Vorbis.LowpassFilterEnabled);
    set(C::OggPreset, s.Vorbis.BitrateMode == TVorbisBitrateMode::Preset);
    set(C::OggMinMaxBitrate, s.Vorbis.BitrateMode == TVorbisBitrateMode::MinMax);

    set(C::AacFFmpegLowpassCheck, aac);
    set(C::AacFFmpegLowpass, aac && s.Aac.FFmpegLowpassFilterEnabled);
    set(C::AacFFmpegQuality, s.Aac.FFmpegQualityEnabled);
    set(C::AacFdkPreset, s.Aac.FdkBitrateMode == TAacFdkBitrateMode::Vbr);
    set(C::AacFdkProfile, aac);
    set(C::AacFdkLowpassCheck, aac);
    set(C::AacFdkLowpass, aac && s.Aac.FdkLowpassFilterEnabled);

    set(C::OpusPacketLoss, s.Opus.PacketLossEnabled);

    set(C::FlacChannelMode, s.Flac.ChannelModeEnabled);
    // The passes value needs both the applicability answer from FlacLpcPassesApply and its own
    // check box.
    const bool passesCheck = FlacLpcPassesApply(s.Flac);
    set(C::FlacLpcPassesCheck, passesCheck);
    set(C::FlacLpcPasses, passesCheck && s.Flac.LpcPassesEnabled);
    set(C::FlacPredictionOrderMinMax, s.Flac.PredictionOrderEnabled);
    set(C::FlacPartitionOrderMinMax, s.Flac.PartitionOrderEnabled);

    const bool wv = f == ofWavPack;
    set(C::WavPackStereoMode, wv && ChannelsAllowStereo(s));
    set(C::WavPackCompressionLevel, wv);
    set(C::WavPackSampleFormat, wv);
    set(C::WavPackBlockSizeCheck, wv);
    set(C::WavPackBlockSize, wv && s.WavPack.BlockSizeEnabled);

    set(C::OutputCustomFolder, outDirMode == 4);

    // The levels apply only when normalising is possible at all and the chosen loudness mode
    // normalises.
    const bool normalising = NormalisingPossible(s, copySameFormat);
    set(C::LoudnessMode, normalising);
    set(C::LoudnessLevels, normalising && s.Loudness.normalises());
    return on;
}

TEncoderPage EncoderPageForFormat(int format)
{
    // Invalid formats return before the format table is read.
    if (!IsValidOutputFormat(format))
        return TEncoderPage::NONE;
    const QLatin1String page(OutputFormatInfo(format).Page);
    // Every page the format table may name must appear here; a page missing from this array makes
    // its formats fall back to NONE.
    static const TEncoderPage all[] = {TEncoderPage::MP3,  TEncoderPage::OGG,  TEncoderPage::AAC,
                                       TEncoderPage::NONE, TEncoderPage::OPUS, TEncoderPage::FLAC,
                                       TEncoderPage::ALAC, TEncoderPage::WAVPACK, TEncoderPage::WAV,
                                       TEncoderPage::EXTRACT};
    for (TEncoderPage p : all)
        if (EncoderPageName(p) == page)
            return p;
    return TEncoderPage::NONE;
}

QString EncoderPageName(TEncoderPage page)
{
    switch (page) {
    case TEncoderPage::MP3: return QStringLiteral("MP3");
    case TEncoderPage::OGG: return QStringLiteral("OGG");
    case TEncoderPage::AAC: return QStringLiteral("AAC");
    case TEncoderPage::NONE: return QStringLiteral("NONE");
    case TEncoderPage::OPUS: return QStringLiteral("OPUS");
    case TEncoderPage::FLAC: return QStringLiteral("FLAC");
    case TEncoderPage::ALAC: return QStringLiteral("ALAC");
    case TEncoderPage::WAVPACK: return QStringLiteral("WAVPACK");
    case TEncoderPage::WAV: return QStringLiteral("WAV");
    case TEncoderPage::EXTRACT: return QStringLiteral("EXTRACT");
    }
    // Reached only for values outside the named enumerators.
    return QStringLiteral("NONE");
}

QString AacSubPageName(int aacEncoder)
{
    // Only 1 selects FFmpeg's sub-page; every other value selects LIBFDK.
    return aacEncoder == 1 ? QStringLiteral("FFMPEG") : QStringLiteral("LIBFDK");
}

TFlacRangeWarnings FlacRangeWarnings(const EncoderSettings &s)
{
    TFlacRangeWarnings w;
    // A disabled section never warns, whatever its values; Max equal to Min is allowed.
    w.PredictionOrder = s.Flac.PredictionOrderEnabled && s.Flac.PredictionOrderMax < s.Flac.PredictionOrderMin;
    w.PartitionOrder = s.Flac.PartitionOrderEnabled && s.Flac.PartitionOrderMax < s.Flac.PartitionOrderMin;
    return w;
}

QString RequiredEncoder(int format, const EncoderSettings &s)
{
    // A copy with only the format replaced, so the codec of any format can be asked without
    // changing s.
    EncoderSettings t = s;
    t.OutputFormat = format;
    const QString e = GetSelectedAudioCodecStr(t);
    // "copy" is a stream copy and needs no encoder.
    return e == QLatin1String("copy") ? QString() : e;
}

bool EncoderMissing(const QString &encoder, const QSet<QString> &available)
{
    // An empty encoder name is never missing, and an empty list of available encoders counts as
    // unknown, so nothing is reported missing then.
    return !encoder.isEmpty() && !available.isEmpty() && !available.contains(encoder);
}

QString AudioHeaderCaption(int format, const QString &extractText)
{
    if (!IsValidOutputFormat(format))
        return QString();
    const TOutputFormat &f = OutputFormatInfo(format);
    const QString c1 = QString::fromLatin1(f.Column1);
    // Extraction takes its second column from the caller's text instead of the table.
    const QString c2 = format == ofExtract ? extractText : QString::fromLatin1(f.Column2);
    return c1.isEmpty() ? c2 : c1 + QStringLiteral(" - ") + c2;
}

QString OutputHeaderCaption(int outDirMode, const QString &outDir, const QStringList &modeCaptions)
{
    // Mode 4 is the custom folder, shown as its own trimmed path.
    if (outDirMode == 4)
        return outDir.trimmed();
    // Any other mode indexes the caption list; a negative or too large mode gives an empty
    // caption.
    return (outDirMode >= 0 && outDirMode < modeCaptions.size()) ? modeCaptions.at(outDirMode) : QString();
}

QString VolumeFactorText(int percent)
{
    // The division is in floating point, so 75 gives "0.75x" instead of truncating to 0.
    return QString::number(percent / 100.0, 'f', 2) + QLatin1Char('x');
}
