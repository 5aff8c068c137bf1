/*
 * Builds the row tables that describe the encoding panel's controls. Small factory functions fill
 * a TPanelRow for each kind of control, and three functions return function-static lists that are
 * built on first call and kept for the life of the program. A caption is a function pointer made
 * from a member pointer into the string table, so a row names its text and the current language's
 * string is looked up only when that text is applied. Rows are listed in display order: a Page,
 * Group, SubPages or SubPage row opens a container that the rows after it fill.
 */
#include "gui/encoding/PanelRows.h"

#include "core/i18n/AppStrings.h"

namespace {

using S = EncoderSettings;
using L = TSettingList;
using C = TPanelControl;
using M = TMainModuleStrings;
using Rule = std::optional<TPanelControl>;

// Each instantiation is its own plain function with the TCaption signature. Because the member
// pointer is a template argument, no state is captured and the result converts to a function
// pointer.
template <QString TMainModuleStrings::*Member>
const QString &tx(const TAppStrings &t)
{
    return t.Main.*Member;
}

// The same as tx, but reading from the Options part of the string table.
template <QString TOptionsModuleStrings::*Member>
const QString &optionsTx(const TAppStrings &t)
{
    return t.Options.*Member;
}

// A page row carries only its kind, title and TEncoderPage; Name stays null.
TPanelRow page(TEncoderPage p, TCaption title)
{
    // Braced initialisation fills TPanelRow's members in declaration order, and members not given
    // keep their defaults.
    TPanelRow r{TRowKind::Page};
    r.Caption = title;
    r.Page = p;
    return r;
}

// A null caption is used for containers such as sub-page stacks, which have no title of their own.
TPanelRow container(TRowKind kind, const char *name, TCaption caption = nullptr)
{
    // Fills Kind, Name and Caption in that order; everything else keeps its default.
    TPanelRow r{kind, name, caption};
    return r;
}

// The setting a list edits is a number or enumeration, or a word of the list.
TPanelRow list(const char *name, TCaption caption, TSettingField field, L list, Rule rule = {}, int flags = 0)
{
    // The positional order is Kind, Name, Caption, Field, List, Rule; an empty Rule means no
    // enabling rule governs the control.
    TPanelRow r{TRowKind::List, name, caption, field, list, rule};
    r.Flags = flags;
    // Every list row opens showing 16 items at once; AudioRows widens some rows afterwards.
    r.VisibleItems = 16;
    return r;
}

TPanelRow check(const char *name, TCaption caption, TSettingRef<bool> field, Rule rule = {}, int flags = 0)
{
    // A check row has no list, so the List slot is value-initialised and never read for this kind.
    TPanelRow r{TRowKind::Check, name, caption, field, {}, rule};
    r.Flags = flags;
    return r;
}

TPanelRow spin(const char *name, TCaption caption, TSettingRef<int> field, TIntRange range, const char *unit, int step,
               Rule rule, int flags = Accelerated)
{
    // Range, Step, Unit and Flags follow Rule in the member order, so all of them are set
    // positionally. The default flag value makes a spin box accelerate while held.
    TPanelRow r{TRowKind::Spin, name, caption, field, {}, rule, range, step, unit, flags};
    return r;
}

// A spin box whose caption is the check box of the row before.
TPanelRow checkedSpin(const char *name, TSettingRef<int> field, TIntRange range, const char *unit, int step, Rule rule)
{
    // The null caption is deliberate: the row before it is a check box flagged LabelsNext, and
    // that check box serves as this spin box's label.
    return spin(name, nullptr, field, range, unit, step, rule);
}

TPanelRow timeSpin(const char *name, TCaption caption, TSettingRef<int> field, TIntRange range, C rule)
{
    // Passing AlignRight replaces the Accelerated default instead of adding to it, so time fields
    // neither accelerate nor carry a unit, and they step by 1.
    return spin(name, caption, field, range, nullptr, 1, rule, AlignRight);
}

TPanelRow keyword(const char *name, TCaption caption, TSettingRef<QString> field, L list, int (*wordRow)(const QString &),
                  Rule rule = {}, int flags = 0)
{
    // Keyword rows take their word list from List; WordRow decides which row a stored word shows.
    TPanelRow r{TRowKind::Keyword, name, caption, field, list, rule};
    r.Flags = flags;
    // The refresher in the binder calls this function pointer directly, so every keyword row needs
    // a non-null one.
    r.WordRow = wordRow;
    return r;
}

TPanelRow editable(const char *name, TCaption caption, TSettingRef<QString> field, TSettingRef<QStringList> items, const char *unit,
                   C rule, int flags = 0)
{
    // An editable row has no TSettingList; its drop-down items come from the Items setting
    // instead.
    TPanelRow r{TRowKind::Editable, name, caption, field, {}, rule};
    r.Unit = unit;
    r.Flags = flags;
    // Items is read again on each refresh, so changes to that list show the next time the panel is
    // filled.
    r.Items = items;
    return r;
}

TPanelRow control(TRowKind kind, const char *name, TCaption caption, TSettingField field = {}, Rule rule = {})
{
    // A general row for kinds with no dedicated factory. Field defaults to an empty variant, which
    // suits Note and Message rows that edit nothing.
    TPanelRow r{kind, name, caption, field, {}, rule};
    return r;
}

// The output format is no group's: it chooses which group applies.
TSettingRef<int> outputFormat()
{
    // The setting ref is a getter and setter pair written out by hand with two captureless
    // lambdas, instead of coming from a SETTING group.
    return {[](const S &s) { return s.OutputFormat; }, [](S &s, const int &v) { s.OutputFormat = v; }};
}

} // namespace

// The static list is built once, on first call, with thread-safe initialisation, and the returned
// reference stays valid until the program exits.
const QList<TPanelRow> &AudioRows()
{
    static const QList<TPanelRow> rows = {
        control(TRowKind::Formats, "cbOutputFormat", tx<&M::lblOutputFormat>, outputFormat()),
        [] {
            // An immediately invoked lambda lets a row set members that its factory has no
            // parameter for, here VisibleItems.
            TPanelRow r = control(TRowKind::Tracks, "cbAudioTrack", tx<&M::gbAudioTrackNo>, SETTING(Audio, TrackNo),
                                  C::AudioTrack);
            r.VisibleItems = 16;
            return r;
        }(),
        [] {
            // The bitrate list opens 20 items tall, and its InfoButton flag places an Info button
            // after the unit.
            TPanelRow r = editable("cbAudioBitrate", tx<&M::lblAudioBitrate>, SETTING(Audio, Bitrate), SETTING(Audio, BitrateItems),
                                   "kbit/s", C::AudioBitrate, InfoButton);
            r.VisibleItems = 20;
            return r;
        }(),
        editable("cbAudioSampling", tx<&M::lblAudioSampling>, SETTING(Audio, Sampling), SETTING(Audio, SamplingItems), "Hz",
                 C::AudioSampling),
        list("cbAudioChannels", tx<&M::lblAudioChannels>, SETTING(Audio, Channels), L::AudioChannels, C::AudioChannels,
             AutoWord),
        [] {
            // control takes no range, so the slider's Range is set afterwards; without this it
            // would stay {0, 0}.
            TPanelRow r = control(TRowKind::Slider, "tbVolume", tx<&M::lblAudioVolume>, SETTING(Audio, Volume), C::Volume);
            r.Range = VolumeRange;
            return r;
        }(),
        list("cbAudioResampler", tx<&M::lblAudioResampler>, SETTING(Audio, Resampler), L::AudioResampler,
             C::AudioResampler, AutoWord),
    };
    // The caller gets a reference to the same list on every call; nothing copies it.
    return rows;
}

// The rows run page by page, and each Page row starts the next encoder's page. A check box flagged
// LabelsNext is followed by the checkedSpin it labels, and the AAC page holds a SubPages stack
// whose SubPage rows divide the rows after them. The NONE page at the end carries only a Message
// row.
const QList<TPanelRow> &EncoderPageRows()
{
    // Order is significant: moving a row across a Page, Group or SubPage row moves it into a
    // different container.
    static const QList<TPanelRow> rows = {
        page(TEncoderPage::MP3, tx<&M::pnEncoderMP3>),
        list("cbMp3BitrateMode", tx<&M::lblBitrateMode>, SETTING(Mp3, BitrateMode), L::Mp3BitrateMode, C::Mp3BitrateMode),
        list("cbMp3Preset", tx<&M::lblLamePreset>, SETTING(Mp3, Preset), L::Mp3Preset, C::Mp3Preset),
        list("cbMp3AlgoQuality", tx<&M::lblMp3AlgoQuality>, SETTING(Mp3, AlgoQuality), L::Mp3AlgoQuality, C::Mp3AlgoQuality),
        check("chMp3LowpassFilter", tx<&M::chLowpassFilter>, SETTING(Mp3, LowpassFilterEnabled), C::Mp3LowpassCheck,
              LabelsNext),
        checkedSpin("spMp3LowpassFilter", SETTING(Mp3, LowpassFilter), LowpassRangeWide, " Hz", 10, C::Mp3Lowpass),
        list("cbMp3StereoMode", tx<&M::lblStereoMode>, SETTING(Mp3, StereoMode), L::Mp3StereoMode, C::Mp3StereoMode),
        list("cbMp3BitReservoir", tx<&M::lblMp3BitReservoir>, SETTING(Mp3, BitReservoir), L::Mp3BitReservoir),

        page(TEncoderPage::OGG, tx<&M::pnEncoderVorbis>),
        list("cbOggBitrateMode", tx<&M::lblBitrateMode>, SETTING(Vorbis, BitrateMode), L::OggBitrateMode),
        list("cbOggPreset", tx<&M::lblVbrPreset>, SETTING(Vorbis, Preset), L::OggPreset, C::OggPreset),
        spin("spOggMinBitrate", tx<&M::lblMinBitrate>, SETTING(Vorbis, MinBitrate), OggBitrateRange, " kbit/s", 1,
             C::OggMinMaxBitrate, Accelerated | RateMenu),
        spin("spOggMaxBitrate", tx<&M::lblMaxBitrate>, SETTING(Vorbis, MaxBitrate), OggBitrateRange, " kbit/s", 1,
             C::OggMinMaxBitrate, Accelerated | RateMenu),
        check("chOggLowpassFilter", tx<&M::chLowpassFilter>, SETTING(Vorbis, LowpassFilterEnabled), C::OggLowpassCheck,
              LabelsNext),
        checkedSpin("spOggLowpassFilter", SETTING(Vorbis, LowpassFilter), LowpassRangeWide, " Hz", 10, C::OggLowpass),
        keyword("cbOggVorbisOutputExt", tx<&M::lblOutputFileExt>, SETTING(Vorbis, OutputExt), L::OggVorbisOutputExt,
                &OggOutputExtIndex, C::OggOutputExt),

        page(TEncoderPage::AAC, tx<&M::pnEncoderAAC>),
        list("cbAacEncoder", tx<&M::AacEncoder>, SETTING(Aac, Encoder), L::AacEncoder),
        container(TRowKind::SubPages, "pcAacEncoders"),
        container(TRowKind::SubPage, "LIBFDK"),
        list("cbAacFdkBitrateMode", tx<&M::lblBitrateMode>, SETTING(Aac, FdkBitrateMode), L::AacFdkBitrateMode),
        list("cbAacFdkPreset", tx<&M::lblVbrMode>, SETTING(Aac, FdkPreset), L::AacFdkPreset, C::AacFdkPreset),
        list("cbAacFdkProfile", tx<&M::lblAudioProfile>, SETTING(Aac, FdkProfile), L::AacFdkProfile, C::AacFdkProfile),
        check("chAacFdkLowpassFilter", tx<&M::chLowpassFilter>, SETTING(Aac, FdkLowpassFilterEnabled),
              C::AacFdkLowpassCheck, LabelsNext),
        checkedSpin("spAacFdkLowpassFilter", SETTING(Aac, FdkLowpassFilter), LowpassRangeAac, " Hz", 10, C::AacFdkLowpass),
        control(TRowKind::Note, "lblAacVbrInfo", tx<&M::lblAacVbrInfo>),
        container(TRowKind::SubPage, "FFMPEG"),
        list("cbAacFFmpegEncodingMethod", tx<&M::cbAacFFmpegEncodingMethod>, SETTING(Aac, FFmpegEncodingMethod),
             L::AacFFmpegEncodingMethod),
        list("cbAacFFmpegProfile", tx<&M::cbAacFFmpegProfile>, SETTING(Aac, FFmpegProfile), L::AacFFmpegProfile),
        check("chAacFFmpegQuality", tx<&M::chAacFFmpegQuality>, SETTING(Aac, FFmpegQualityEnabled)),
        list("cbAacFFmpegQuality", nullptr, SETTING(Aac, FFmpegQuality), L::AacFFmpegQuality, C::AacFFmpegQuality),
        check("chAacFFmpegLowpassFilter", tx<&M::chLowpassFilter>, SETTING(Aac, FFmpegLowpassFilterEnabled),
              C::AacFFmpegLowpassCheck, LabelsNext),
        checkedSpin("spAacFFmpegLowpassFilter", SETTING(Aac, FFmpegLowpassFilter), LowpassRangeAac, " Hz", 10,
                    C::AacFFmpegLowpass),

        page(TEncoderPage::OPUS, tx<&M::pnEncoderOpus>),
        list("cbOpusBitrateMode", tx<&M::lblBitrateMode>, SETTING(Opus, BitrateMode), L::OpusBitrateMode),
        list("cbOpusAlgoComplexity", tx<&M::lblEncodingAlgoComplexity>, SETTING(Opus, AlgoComplexity), L::OpusAlgoComplexity),
        list("cbOpusFrameDuration", tx<&M::lblFrameDuration>, SETTING(Opus, FrameDuration), L::OpusFrameDuration),
        list("cbOpusLowpassFilter", tx<&M::lblLowpassFilter>, SETTING(Opus, LowpassFilter), L::OpusLowpassFilter),
        list("cbOpusTune", tx<&M::lblTune>, SETTING(Opus, Tune), L::OpusTune),
        check("chOpusPacketLoss", tx<&M::chExpectedPacketLoss>, SETTING(Opus, PacketLossEnabled), {}, LabelsNext),
        checkedSpin("spOpusPacketLoss", SETTING(Opus, PacketLoss), OpusPacketLossRange, " %", 1, C::OpusPacketLoss),

        page(TEncoderPage::FLAC, tx<&M::pnEncoderFLAC>),
        list("cbFlacBitDepth", tx<&M::lblBitDepth>, SETTING(Flac, BitDepth), L::FlacBitDepth),
        list("cbFlacCompressionLevel", tx<&M::lblCompressionLevel>, SETTING(Flac, CompressionLevel), L::FlacCompressionLevel),
        check("chFlacChannelMode", tx<&M::chChannelMode>, SETTING(Flac, ChannelModeEnabled), {}, LabelsNext),
        list("cbFlacChannelMode", nullptr, SETTING(Flac, ChannelMode), L::FlacChannelMode, C::FlacChannelMode),
        list("cbFlacExactRice", tx<&M::lblFlactExactRice>, SETTING(Flac, ExactRice), L::FlacExactRice),
        list("cbFlacMultiDim", tx<&M::lblFlacMultiDim>, SETTING(Flac, MultiDim), L::FlacMultiDim),
        container(TRowKind::Group, "pnFlacLpc", tx<&M::pnFlacLpc>),
        list("cbFlacLpcPrecision", tx<&M::lblFlacLpcPrecision>, SETTING(Flac, LpcPrecision), L::FlacLpcPrecision),
        list("cbFlacLpcType", tx<&M::lblFlacLpcType>, SETTING(Flac, LpcType), L::FlacLpcType),
        check("chFlacLpcPasses", tx<&M::chFlacLpcPasses>, SETTING(Flac, LpcPassesEnabled), C::FlacLpcPassesCheck,
              LabelsNext),
        checkedSpin("spFlacLpcPasses", SETTING(Flac, LpcPasses), FlacLpcPassesRange, nullptr, 1, C::FlacLpcPasses),
        container(TRowKind::Group, "pnFlacPredictionOrder", tx<&M::pnFlacPredictionOrder>),
        list("cbFlacPredictionOrderMethod", tx<&M::lblFlacPredictionOrderMethod>, SETTING(Flac, PredictionOrderMethod),
             L::FlacPredictionOrderMethod),
        check("chFlacPredictionOrder", tx<&M::chFlacPredictionOrder>, SETTING(Flac, PredictionOrderEnabled)),
        list("cbFlacPredictionOrderMin", tx<&M::lblFlacPredictionOrderMin>, SETTING(Flac, PredictionOrderMin),
             L::FlacPredictionOrder, C::FlacPredictionOrderMinMax),
        list("cbFlacPredictionOrderMax", tx<&M::lblFlacPredictionOrderMax>, SETTING(Flac, PredictionOrderMax),
             L::FlacPredictionOrder, C::FlacPredictionOrderMinMax),
        container(TRowKind::Group, "pnFlacPartitionOrder", tx<&M::pnFlacPartitionOrder>),
        check("chFlacPartitionOrder", tx<&M::chFlacPartitionOrder>, SETTING(Flac, PartitionOrderEnabled)),
        list("cbFlacPartitionOrderMin", tx<&M::lblFlacPartitionOrderMin>, SETTING(Flac, PartitionOrderMin),
             L::FlacPartitionOrder, C::FlacPartitionOrderMinMax),
        list("cbFlacPartitionOrderMax", tx<&M::lblFlacPartitionOrderMax>, SETTING(Flac, PartitionOrderMax),
             L::FlacPartitionOrder, C::FlacPartitionOrderMinMax),

        page(TEncoderPage::WAVPACK, tx<&M::pnEncoderWavPack>),
        list("cbWavPackStereoMode", tx<&M::lblStereoMode>, SETTING(WavPack, StereoMode), L::WavPackStereoMode,
             C::WavPackStereoMode),
        list("cbWavPackCompressionLevel", tx<&M::lblCompressionLevel>, SETTING(WavPack, CompressionLevel),
             L::WavPackCompressionLevel, C::WavPackCompressionLevel),
        check("chWavPackBlockSize", tx<&M::chWavpackBlockSize>, SETTING(WavPack, BlockSizeEnabled), C::WavPackBlockSizeCheck,
              LabelsNext),
        checkedSpin("spWavPackBlockSize", SETTING(WavPack, BlockSize), WavPackBlockSizeRange, nullptr, 1, C::WavPackBlockSize),
        list("cbWavPackSampleFormat", tx<&M::lblSampleFormat>, SETTING(WavPack, SampleFormat), L::WavPackSampleFormat,
             C::WavPackSampleFormat),

        page(TEncoderPage::ALAC, tx<&M::pnEncoderALAC>),
        list("cbAlacSampleFormat", tx<&M::lblSampleFormat>, SETTING(Alac, SampleFormat), L::AlacSampleFormat),

        page(TEncoderPage::WAV, tx<&M::pnEncoderWAV>),
        list("cbWavCodec", tx<&M::lblWavEncoder>, SETTING(Wav, Codec), L::WavCodec),

        page(TEncoderPage::EXTRACT, tx<&M::pnEncoderExtract>),
        keyword("cbAacExtractFormat", optionsTx<&TOptionsModuleStrings::lblAacExtractFormat>, SETTING(Extract, Format),
                L::AacExtractFormat, &AacExtractFormatIndex, {}, CaptionAbove),

        page(TEncoderPage::NONE, nullptr),
        control(TRowKind::Message, "lblAudioNoSpecificOptions", tx<&M::lblAudioNoSpecificOptions>),
    };
    // Like the other tables, it is built once and shared.
    return rows;
}

// The time fields come in two blocks, each headed by its check box, followed by the two
// user-parameter text boxes and the parameter order list.
const QList<TPanelRow> &AdditionalRows()
{
    // Every time spin box in a block shares one enabling rule, so the hours, minutes, seconds and
    // milliseconds fields are governed together.
    static const QList<TPanelRow> rows = {
        check("chTimeStart", tx<&M::chTimeStart>, SETTING(Additional, TimeStart)),
        timeSpin("spTimeStartH", tx<&M::lblTimeH>, SETTING(Additional, TimeStartH), HoursRange, C::TimeStartFields),
        timeSpin("spTimeStartM", tx<&M::lblTimeM>, SETTING(Additional, TimeStartM), MinutesRange, C::TimeStartFields),
        timeSpin("spTimeStartS", tx<&M::lblTimeS>, SETTING(Additional, TimeStartS), SecondsRange, C::TimeStartFields),
        timeSpin("spTimeStartMs", tx<&M::lblTimeMs>, SETTING(Additional, TimeStartMs), MillisecondsRange, C::TimeStartFields),
        check("chTimeEnd", tx<&M::chTimeEnd>, SETTING(Additional, TimeEnd)),
        timeSpin("spTimeEndH", tx<&M::lblTimeH>, SETTING(Additional, TimeEndH), HoursRange, C::TimeEndFields),
        timeSpin("spTimeEndM", tx<&M::lblTimeM>, SETTING(Additional, TimeEndM), MinutesRange, C::TimeEndFields),
        timeSpin("spTimeEndS", tx<&M::lblTimeS>, SETTING(Additional, TimeEndS), SecondsRange, C::TimeEndFields),
        timeSpin("spTimeEndMs", tx<&M::lblTimeMs>, SETTING(Additional, TimeEndMs), MillisecondsRange, C::TimeEndFields),
        control(TRowKind::Lines, "memoCL1", nullptr, SETTING(Additional, UserParamsCL1)),
        control(TRowKind::Lines, "memoCL2", nullptr, SETTING(Additional, UserParamsCL2)),
        [] {
            // OrderList has no factory of its own, so it is made with control, which leaves List
            // at its default.
            TPanelRow r = control(TRowKind::OrderList, "cbParamOrder", tx<&M::cbParamOrder>, SETTING(Additional, ParamOrder));
            // List must be set by hand here; otherwise the binder would map this combo box through
            // the default AudioChannels list.
            r.List = L::ParamOrder;
            return r;
        }(),
    };
    // Returned by reference to the single static list.
    return rows;
}
