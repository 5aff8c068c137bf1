#include "gui/encoding/PanelRows.h"

#include "core/i18n/AppStrings.h"

namespace {

using S = EncoderSettings;
using L = TSettingList;
using C = TPanelControl;
using M = TMainModuleStrings;
using Rule = std::optional<TPanelControl>;

template <QString TMainModuleStrings::*Member>
const QString &tx(const TAppStrings &t)
{
    return t.Main.*Member;
}

template <QString TOptionsModuleStrings::*Member>
const QString &optionsTx(const TAppStrings &t)
{
    return t.Options.*Member;
}

TPanelRow page(TEncoderPage p, TCaption title)
{
    TPanelRow r{TRowKind::Page};
    r.Caption = title;
    r.Page = p;
    return r;
}

TPanelRow container(TRowKind kind, const char *name, TCaption caption = nullptr)
{
    TPanelRow r{kind, name, caption};
    return r;
}

TPanelRow list(const char *name, TCaption caption, int S::*field, L list, Rule rule = {}, int flags = 0)
{
    TPanelRow r{TRowKind::List, name, caption, field, list, rule};
    r.Flags = flags;
    r.VisibleItems = 16;
    return r;
}

TPanelRow check(const char *name, TCaption caption, bool S::*field, Rule rule = {}, int flags = 0)
{
    TPanelRow r{TRowKind::Check, name, caption, field, {}, rule};
    r.Flags = flags;
    return r;
}

TPanelRow spin(const char *name, TCaption caption, int S::*field, TIntRange range, const char *unit, int step,
               Rule rule, int flags = Accelerated)
{
    TPanelRow r{TRowKind::Spin, name, caption, field, {}, rule, range, step, unit, flags};
    return r;
}

// A spin box whose caption is the check box of the row before.
TPanelRow checkedSpin(const char *name, int S::*field, TIntRange range, const char *unit, int step, Rule rule)
{
    return spin(name, nullptr, field, range, unit, step, rule);
}

TPanelRow timeSpin(const char *name, TCaption caption, int S::*field, TIntRange range, C rule)
{
    return spin(name, caption, field, range, nullptr, 1, rule, AlignRight);
}

TPanelRow keyword(const char *name, TCaption caption, QString S::*field, L list, int (*wordRow)(const QString &),
                  Rule rule = {}, int flags = 0)
{
    TPanelRow r{TRowKind::Keyword, name, caption, field, list, rule};
    r.Flags = flags;
    r.WordRow = wordRow;
    return r;
}

TPanelRow editable(const char *name, TCaption caption, QString S::*field, QStringList S::*items, const char *unit,
                   C rule, int flags = 0)
{
    TPanelRow r{TRowKind::Editable, name, caption, field, {}, rule};
    r.Unit = unit;
    r.Flags = flags;
    r.Items = items;
    return r;
}

TPanelRow control(TRowKind kind, const char *name, TCaption caption, TSettingField field = {}, Rule rule = {})
{
    TPanelRow r{kind, name, caption, field, {}, rule};
    return r;
}

} // namespace

const QList<TPanelRow> &AudioRows()
{
    static const QList<TPanelRow> rows = {
        control(TRowKind::Formats, "cbOutputFormat", tx<&M::lblOutputFormat>, &S::OutputFormat),
        [] {
            TPanelRow r = control(TRowKind::Tracks, "cbAudioTrack", tx<&M::gbAudioTrackNo>, &S::AudioTrackNo,
                                  C::AudioTrack);
            r.VisibleItems = 16;
            return r;
        }(),
        [] {
            TPanelRow r = editable("cbAudioBitrate", tx<&M::lblAudioBitrate>, &S::AudioBitrate, &S::AudioBitrateItems,
                                   "kbit/s", C::AudioBitrate, InfoButton);
            r.VisibleItems = 20;
            return r;
        }(),
        editable("cbAudioSampling", tx<&M::lblAudioSampling>, &S::AudioSampling, &S::AudioSamplingItems, "Hz",
                 C::AudioSampling),
        list("cbAudioChannels", tx<&M::lblAudioChannels>, &S::AudioChannels, L::AudioChannels, C::AudioChannels,
             AutoWord),
        [] {
            TPanelRow r = control(TRowKind::Slider, "tbVolume", tx<&M::lblAudioVolume>, &S::Volume, C::Volume);
            r.Range = VolumeRange;
            return r;
        }(),
        list("cbAudioResampler", tx<&M::lblAudioResampler>, &S::AudioResampler, L::AudioResampler,
             C::AudioResampler, AutoWord),
    };
    return rows;
}

const QList<TPanelRow> &EncoderPageRows()
{
    static const QList<TPanelRow> rows = {
        page(TEncoderPage::MP3, tx<&M::pnEncoderMP3>),
        list("cbMp3BitrateMode", tx<&M::lblBitrateMode>, &S::Mp3BitrateMode, L::Mp3BitrateMode, C::Mp3BitrateMode),
        list("cbMp3Preset", tx<&M::lblLamePreset>, &S::Mp3Preset, L::Mp3Preset, C::Mp3Preset),
        list("cbMp3AlgoQuality", tx<&M::lblMp3AlgoQuality>, &S::Mp3AlgoQuality, L::Mp3AlgoQuality, C::Mp3AlgoQuality),
        check("chMp3LowpassFilter", tx<&M::chLowpassFilter>, &S::Mp3LowpassFilterEnabled, C::Mp3LowpassCheck,
              LabelsNext),
        checkedSpin("spMp3LowpassFilter", &S::Mp3LowpassFilter, LowpassRangeWide, " Hz", 10, C::Mp3Lowpass),
        list("cbMp3StereoMode", tx<&M::lblStereoMode>, &S::Mp3StereoMode, L::Mp3StereoMode, C::Mp3StereoMode),
        list("cbMp3BitReservoir", tx<&M::lblMp3BitReservoir>, &S::Mp3BitReservoir, L::Mp3BitReservoir),

        page(TEncoderPage::OGG, tx<&M::pnEncoderVorbis>),
        list("cbOggBitrateMode", tx<&M::lblBitrateMode>, &S::OggBitrateMode, L::OggBitrateMode),
        list("cbOggPreset", tx<&M::lblVbrPreset>, &S::OggPreset, L::OggPreset, C::OggPreset),
        spin("spOggMinBitrate", tx<&M::lblMinBitrate>, &S::OggMinBitrate, OggBitrateRange, " kbit/s", 1,
             C::OggMinMaxBitrate, Accelerated | RateMenu),
        spin("spOggMaxBitrate", tx<&M::lblMaxBitrate>, &S::OggMaxBitrate, OggBitrateRange, " kbit/s", 1,
             C::OggMinMaxBitrate, Accelerated | RateMenu),
        check("chOggLowpassFilter", tx<&M::chLowpassFilter>, &S::OggLowpassFilterEnabled, C::OggLowpassCheck,
              LabelsNext),
        checkedSpin("spOggLowpassFilter", &S::OggLowpassFilter, LowpassRangeWide, " Hz", 10, C::OggLowpass),
        keyword("cbOggVorbisOutputExt", tx<&M::lblOutputFileExt>, &S::OggVorbisOutputExt, L::OggVorbisOutputExt,
                &OggOutputExtIndex, C::OggOutputExt),

        page(TEncoderPage::AAC, tx<&M::pnEncoderAAC>),
        list("cbAacEncoder", tx<&M::AacEncoder>, &S::AacEncoder, L::AacEncoder),
        container(TRowKind::SubPages, "pcAacEncoders"),
        container(TRowKind::SubPage, "LIBFDK"),
        list("cbAacFdkBitrateMode", tx<&M::lblBitrateMode>, &S::AacFdkBitrateMode, L::AacFdkBitrateMode),
        list("cbAacFdkPreset", tx<&M::lblVbrMode>, &S::AacFdkPreset, L::AacFdkPreset, C::AacFdkPreset),
        list("cbAacFdkProfile", tx<&M::lblAudioProfile>, &S::AacFdkProfile, L::AacFdkProfile, C::AacFdkProfile),
        check("chAacFdkLowpassFilter", tx<&M::chLowpassFilter>, &S::AacFdkLowpassFilterEnabled,
              C::AacFdkLowpassCheck, LabelsNext),
        checkedSpin("spAacFdkLowpassFilter", &S::AacFdkLowpassFilter, LowpassRangeAac, " Hz", 10, C::AacFdkLowpass),
        control(TRowKind::Note, "lblAacVbrInfo", tx<&M::lblAacVbrInfo>),
        container(TRowKind::SubPage, "FFMPEG"),
        list("cbAacFFmpegEncodingMethod", tx<&M::cbAacFFmpegEncodingMethod>, &S::AacFFmpegEncodingMethod,
             L::AacFFmpegEncodingMethod),
        list("cbAacFFmpegProfile", tx<&M::cbAacFFmpegProfile>, &S::AacFFmpegProfile, L::AacFFmpegProfile),
        check("chAacFFmpegQuality", tx<&M::chAacFFmpegQuality>, &S::AacFFmpegQualityEnabled),
        list("cbAacFFmpegQuality", nullptr, &S::AacFFmpegQuality, L::AacFFmpegQuality, C::AacFFmpegQuality),
        check("chAacFFmpegLowpassFilter", tx<&M::chLowpassFilter>, &S::AacFFmpegLowpassFilterEnabled,
              C::AacFFmpegLowpassCheck, LabelsNext),
        checkedSpin("spAacFFmpegLowpassFilter", &S::AacFFmpegLowpassFilter, LowpassRangeAac, " Hz", 10,
                    C::AacFFmpegLowpass),

        page(TEncoderPage::OPUS, tx<&M::pnEncoderOpus>),
        list("cbOpusBitrateMode", tx<&M::lblBitrateMode>, &S::OpusBitrateMode, L::OpusBitrateMode),
        list("cbOpusAlgoComplexity", tx<&M::lblEncodingAlgoComplexity>, &S::OpusAlgoComplexity, L::OpusAlgoComplexity),
        list("cbOpusFrameDuration", tx<&M::lblFrameDuration>, &S::OpusFrameDuration, L::OpusFrameDuration),
        list("cbOpusLowpassFilter", tx<&M::lblLowpassFilter>, &S::OpusLowpassFilter, L::OpusLowpassFilter),
        list("cbOpusTune", tx<&M::lblTune>, &S::OpusTune, L::OpusTune),
        check("chOpusPacketLoss", tx<&M::chExpectedPacketLoss>, &S::OpusPacketLossEnabled, {}, LabelsNext),
        checkedSpin("spOpusPacketLoss", &S::OpusPacketLoss, OpusPacketLossRange, " %", 1, C::OpusPacketLoss),

        page(TEncoderPage::FLAC, tx<&M::pnEncoderFLAC>),
        list("cbFlacBitDepth", tx<&M::lblBitDepth>, &S::FlacBitDepth, L::FlacBitDepth),
        list("cbFlacCompressionLevel", tx<&M::lblCompressionLevel>, &S::FlacCompressionLevel, L::FlacCompressionLevel),
        check("chFlacChannelMode", tx<&M::chChannelMode>, &S::FlacChannelModeEnabled, {}, LabelsNext),
        list("cbFlacChannelMode", nullptr, &S::FlacChannelMode, L::FlacChannelMode, C::FlacChannelMode),
        list("cbFlacExactRice", tx<&M::lblFlactExactRice>, &S::FlacExactRice, L::FlacExactRice),
        list("cbFlacMultiDim", tx<&M::lblFlacMultiDim>, &S::FlacMultiDim, L::FlacMultiDim),
        container(TRowKind::Group, "pnFlacLpc", tx<&M::pnFlacLpc>),
        list("cbFlacLpcPrecision", tx<&M::lblFlacLpcPrecision>, &S::FlacLpcPrecision, L::FlacLpcPrecision),
        list("cbFlacLpcType", tx<&M::lblFlacLpcType>, &S::FlacLpcType, L::FlacLpcType),
        check("chFlacLpcPasses", tx<&M::chFlacLpcPasses>, &S::FlacLpcPassesEnabled, C::FlacLpcPassesCheck,
              LabelsNext),
        checkedSpin("spFlacLpcPasses", &S::FlacLpcPasses, FlacLpcPassesRange, nullptr, 1, C::FlacLpcPasses),
        container(TRowKind::Group, "pnFlacPredictionOrder", tx<&M::pnFlacPredictionOrder>),
        list("cbFlacPredictionOrderMethod", tx<&M::lblFlacPredictionOrderMethod>, &S::FlacPredictionOrderMethod,
             L::FlacPredictionOrderMethod),
        check("chFlacPredictionOrder", tx<&M::chFlacPredictionOrder>, &S::FlacPredictionOrderEnabled),
        list("cbFlacPredictionOrderMin", tx<&M::lblFlacPredictionOrderMin>, &S::FlacPredictionOrderMin,
             L::FlacPredictionOrder, C::FlacPredictionOrderMinMax),
        list("cbFlacPredictionOrderMax", tx<&M::lblFlacPredictionOrderMax>, &S::FlacPredictionOrderMax,
             L::FlacPredictionOrder, C::FlacPredictionOrderMinMax),
        container(TRowKind::Group, "pnFlacPartitionOrder", tx<&M::pnFlacPartitionOrder>),
        check("chFlacPartitionOrder", tx<&M::chFlacPartitionOrder>, &S::FlacPartitionOrderEnabled),
        list("cbFlacPartitionOrderMin", tx<&M::lblFlacPartitionOrderMin>, &S::FlacPartitionOrderMin,
             L::FlacPartitionOrder, C::FlacPartitionOrderMinMax),
        list("cbFlacPartitionOrderMax", tx<&M::lblFlacPartitionOrderMax>, &S::FlacPartitionOrderMax,
             L::FlacPartitionOrder, C::FlacPartitionOrderMinMax),

        page(TEncoderPage::WAVPACK, tx<&M::pnEncoderWavPack>),
        list("cbWavPackStereoMode", tx<&M::lblStereoMode>, &S::WavPackStereoMode, L::WavPackStereoMode,
             C::WavPackStereoMode),
        list("cbWavPackCompressionLevel", tx<&M::lblCompressionLevel>, &S::WavPackCompressionLevel,
             L::WavPackCompressionLevel, C::WavPackCompressionLevel),
        check("chWavPackBlockSize", tx<&M::chWavpackBlockSize>, &S::WavPackBlockSizeEnabled, C::WavPackBlockSizeCheck,
              LabelsNext),
        checkedSpin("spWavPackBlockSize", &S::WavPackBlockSize, WavPackBlockSizeRange, nullptr, 1, C::WavPackBlockSize),
        list("cbWavPackSampleFormat", tx<&M::lblSampleFormat>, &S::WavPackSampleFormat, L::WavPackSampleFormat,
             C::WavPackSampleFormat),

        page(TEncoderPage::ALAC, tx<&M::pnEncoderALAC>),
        list("cbAlacSampleFormat", tx<&M::lblSampleFormat>, &S::AlacSampleFormat, L::AlacSampleFormat),

        page(TEncoderPage::WAV, tx<&M::pnEncoderWAV>),
        list("cbWavCodec", tx<&M::lblWavEncoder>, &S::WavCodec, L::WavCodec),

        page(TEncoderPage::EXTRACT, tx<&M::pnEncoderExtract>),
        keyword("cbAacExtractFormat", optionsTx<&TOptionsModuleStrings::lblAacExtractFormat>, &S::AacExtractFormat,
                L::AacExtractFormat, &AacExtractFormatIndex, {}, CaptionAbove),

        page(TEncoderPage::NONE, nullptr),
        control(TRowKind::Message, "lblAudioNoSpecificOptions", tx<&M::lblAudioNoSpecificOptions>),
    };
    return rows;
}

const QList<TPanelRow> &AdditionalRows()
{
    static const QList<TPanelRow> rows = {
        check("chTimeStart", tx<&M::chTimeStart>, &S::TimeStart),
        timeSpin("spTimeStartH", tx<&M::lblTimeH>, &S::TimeStartH, HoursRange, C::TimeStartFields),
        timeSpin("spTimeStartM", tx<&M::lblTimeM>, &S::TimeStartM, MinutesRange, C::TimeStartFields),
        timeSpin("spTimeStartS", tx<&M::lblTimeS>, &S::TimeStartS, SecondsRange, C::TimeStartFields),
        timeSpin("spTimeStartMs", tx<&M::lblTimeMs>, &S::TimeStartMs, MillisecondsRange, C::TimeStartFields),
        check("chTimeEnd", tx<&M::chTimeEnd>, &S::TimeEnd),
        timeSpin("spTimeEndH", tx<&M::lblTimeH>, &S::TimeEndH, HoursRange, C::TimeEndFields),
        timeSpin("spTimeEndM", tx<&M::lblTimeM>, &S::TimeEndM, MinutesRange, C::TimeEndFields),
        timeSpin("spTimeEndS", tx<&M::lblTimeS>, &S::TimeEndS, SecondsRange, C::TimeEndFields),
        timeSpin("spTimeEndMs", tx<&M::lblTimeMs>, &S::TimeEndMs, MillisecondsRange, C::TimeEndFields),
        control(TRowKind::Lines, "memoCL1", nullptr, &S::UserParamsCL1),
        control(TRowKind::Lines, "memoCL2", nullptr, &S::UserParamsCL2),
        [] {
            TPanelRow r = control(TRowKind::OrderList, "cbParamOrder", tx<&M::cbParamOrder>, &S::ParamOrder);
            r.List = L::ParamOrder;
            return r;
        }(),
    };
    return rows;
}
