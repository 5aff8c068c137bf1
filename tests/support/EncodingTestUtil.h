/*
 * Turns short "Key=Value;..." scripts into EncoderSettings and TVideoFileInfo values for
 * table-driven tests, and turns settings back into one "Key=Value" line per setting. scriptFields
 * is the one table behind both directions: apply looks each key up there and hands the text to
 * setField, while describe walks it in order through fieldText. A name added to the table
 * therefore becomes both settable and compared. The four loudness keys are handled apart from the
 * table, and apply reports a bad item through QVERIFY2, which returns at the first failure.
 */
#pragma once

// Test helpers: settings and media records written as short "Key=Value;..." scripts, so
// table rows stay readable, and a dump of every setting for comparisons.

#include "core/media/MediaRecords.h"
#include "core/encoding/EncoderSettings.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QtTest>

#include <memory>
#include <optional>

namespace TestUtil {

using S = EncoderSettings;
using L = TSettingList;

// A setting a script names. A setting with a list is written as the list's row (as the
// panel shows it and most profile keys store it) and converted to the value it stands for;
// a row outside the list gives a number no row stands for, or no word.
struct TScriptField {
    // The key a script uses, matched exactly and case-sensitively.
    const char *name;
    // Variant over int, bool, QString and QStringList setting refs; setField and fieldText pick
    // the branch by the alternative held.
    TSettingField field;
    // Without a list, the script text is the value itself.
    std::optional<TSettingList> rows = std::nullopt;
};

inline TSettingRef<int> outputFormatRef()
{
    // A getter and a setter lambda over the top-level OutputFormat member, giving the same ref
    // shape as the grouped entries.
    return {[](const S &s) { return s.OutputFormat; }, [](S &s, const int &v) { s.OutputFormat = v; }};
}

inline const QList<TScriptField> &scriptFields()
{
    // Built once, on first call. describe follows this order, so reordering entries changes the
    // order of every dump.
    static const QList<TScriptField> f = {
        {"OutputFormat", outputFormatRef()},
        {"AudioChannels", SETTING(Audio, Channels)},
        {"Volume", SETTING(Audio, Volume)},
        {"AudioResampler", SETTING(Audio, Resampler), L::AudioResampler},
        {"AudioTrackNo", SETTING(Audio, TrackNo)},
        {"Mp3BitrateMode", SETTING(Mp3, BitrateMode), L::Mp3BitrateMode},
        {"Mp3Preset", SETTING(Mp3, Preset), L::Mp3Preset},
        {"Mp3AlgoQuality", SETTING(Mp3, AlgoQuality), L::Mp3AlgoQuality},
        {"Mp3LowpassFilter", SETTING(Mp3, LowpassFilter)},
        {"Mp3StereoMode", SETTING(Mp3, StereoMode), L::Mp3StereoMode},
        {"Mp3BitReservoir", SETTING(Mp3, BitReservoir), L::Mp3BitReservoir},
        {"OggBitrateMode", SETTING(Vorbis, BitrateMode), L::OggBitrateMode},
        {"OggPreset", SETTING(Vorbis, Preset), L::OggPreset},
        {"OggLowpassFilter", SETTING(Vorbis, LowpassFilter)},
        {"OggMinBitrate", SETTING(Vorbis, MinBitrate)},
        {"OggMaxBitrate", SETTING(Vorbis, MaxBitrate)},
        {"AacEncoder", SETTING(Aac, Encoder), L::AacEncoder},
        {"AacFdkBitrateMode", SETTING(Aac, FdkBitrateMode), L::AacFdkBitrateMode},
        {"AacFdkPreset", SETTING(Aac, FdkPreset), L::AacFdkPreset},
        {"AacFdkProfile", SETTING(Aac, FdkProfile), L::AacFdkProfile},
        {"AacFdkLowpassFilter", SETTING(Aac, FdkLowpassFilter)},
        {"AacFFmpegEncodingMethod", SETTING(Aac, FFmpegEncodingMethod), L::AacFFmpegEncodingMethod},
        {"AacFFmpegProfile", SETTING(Aac, FFmpegProfile), L::AacFFmpegProfile},
        {"AacFFmpegQuality", SETTING(Aac, FFmpegQuality), L::AacFFmpegQuality},
        {"AacFFmpegLowpassFilter", SETTING(Aac, FFmpegLowpassFilter)},
        {"OpusBitrateMode", SETTING(Opus, BitrateMode), L::OpusBitrateMode},
        {"OpusAlgoComplexity", SETTING(Opus, AlgoComplexity), L::OpusAlgoComplexity},
        {"OpusFrameDuration", SETTING(Opus, FrameDuration), L::OpusFrameDuration},
        {"OpusLowpassFilter", SETTING(Opus, LowpassFilter), L::OpusLowpassFilter},
        {"OpusTune", SETTING(Opus, Tune), L::OpusTune},
        {"OpusPacketLoss", SETTING(Opus, PacketLoss)},
        {"FlacBitDepth", SETTING(Flac, BitDepth), L::FlacBitDepth},
        {"FlacCompressionLevel", SETTING(Flac, CompressionLevel), L::FlacCompressionLevel},
        {"FlacChannelMode", SETTING(Flac, ChannelMode), L::FlacChannelMode},
        {"FlacExactRice", SETTING(Flac, ExactRice), L::FlacExactRice},
        {"FlacMultiDim", SETTING(Flac, MultiDim), L::FlacMultiDim},
        {"FlacLpcPrecision", SETTING(Flac, LpcPrecision), L::FlacLpcPrecision},
        {"FlacLpcType", SETTING(Flac, LpcType), L::FlacLpcType},
        {"FlacLpcPasses", SETTING(Flac, LpcPasses)},
        {"FlacPredictionOrderMethod", SETTING(Flac, PredictionOrderMethod), L::FlacPredictionOrderMethod},
        {"FlacPredictionOrderMin", SETTING(Flac, PredictionOrderMin), L::FlacPredictionOrder},
        {"FlacPredictionOrderMax", SETTING(Flac, PredictionOrderMax), L::FlacPredictionOrder},
        {"FlacPartitionOrderMin", SETTING(Flac, PartitionOrderMin), L::FlacPartitionOrder},
        {"FlacPartitionOrderMax", SETTING(Flac, PartitionOrderMax), L::FlacPartitionOrder},
        {"WavPackStereoMode", SETTING(WavPack, StereoMode), L::WavPackStereoMode},
        {"WavPackCompressionLevel", SETTING(WavPack, CompressionLevel), L::WavPackCompressionLevel},
        {"WavPackBlockSize", SETTING(WavPack, BlockSize)},
        {"WavPackSampleFormat", SETTING(WavPack, SampleFormat), L::WavPackSampleFormat},
        {"AlacSampleFormat", SETTING(Alac, SampleFormat), L::AlacSampleFormat},
        {"WavCodec", SETTING(Wav, Codec), L::WavCodec},
        {"TimeStartH", SETTING(Additional, TimeStartH)},
        {"TimeStartM", SETTING(Additional, TimeStartM)},
        {"TimeStartS", SETTING(Additional, TimeStartS)},
        {"TimeStartMs", SETTING(Additional, TimeStartMs)},
        {"TimeEndH", SETTING(Additional, TimeEndH)},
        {"TimeEndM", SETTING(Additional, TimeEndM)},
        {"TimeEndS", SETTING(Additional, TimeEndS)},
        {"TimeEndMs", SETTING(Additional, TimeEndMs)},
        {"ParamOrder", SETTING(Additional, ParamOrder), L::ParamOrder},
        // Switches
        {"Mp3LowpassFilterEnabled", SETTING(Mp3, LowpassFilterEnabled)},
        {"OggLowpassFilterEnabled", SETTING(Vorbis, LowpassFilterEnabled)},
        {"AacFdkLowpassFilterEnabled", SETTING(Aac, FdkLowpassFilterEnabled)},
        {"AacFFmpegQualityEnabled", SETTING(Aac, FFmpegQualityEnabled)},
        {"AacFFmpegLowpassFilterEnabled", SETTING(Aac, FFmpegLowpassFilterEnabled)},
        {"OpusPacketLossEnabled", SETTING(Opus, PacketLossEnabled)},
        {"FlacChannelModeEnabled", SETTING(Flac, ChannelModeEnabled)},
        {"FlacLpcPassesEnabled", SETTING(Flac, LpcPassesEnabled)},
        {"FlacPredictionOrderEnabled", SETTING(Flac, PredictionOrderEnabled)},
        {"FlacPartitionOrderEnabled", SETTING(Flac, PartitionOrderEnabled)},
        {"WavPackBlockSizeEnabled", SETTING(WavPack, BlockSizeEnabled)},
        {"TimeStart", SETTING(Additional, TimeStart)},
        {"TimeEnd", SETTING(Additional, TimeEnd)},
        // Texts
        {"AudioBitrate", SETTING(Audio, Bitrate)},
        {"AudioSampling", SETTING(Audio, Sampling)},
        {"OggVorbisOutputExt", SETTING(Vorbis, OutputExt)},
        {"AacExtractFormat", SETTING(Extract, Format)},
        // Lines
        {"UserParamsCL1", SETTING(Additional, UserParamsCL1)},
        {"UserParamsCL2", SETTING(Additional, UserParamsCL2)},
        {"AudioBitrateItems", SETTING(Audio, BitrateItems)},
        {"AudioSamplingItems", SETTING(Audio, SamplingItems)},
    };
    return f;
}

// Sets one named setting from its script text; false for an unknown name or a bad value.
inline bool setField(EncoderSettings &s, const TScriptField &f, const QString &value)
{
    bool ok = true;
    // A text that is not a number sets ok to false, yet a value is still stored: toInt gives 0,
    // which then maps to row 0 when there is a list.
    if (const auto *n = std::get_if<TSettingRef<int>>(&f.field)) {
        const int v = value.toInt(&ok);
        // A row the list lacks stands for a value no row stands for: the number itself.
        const QList<int> numbers = f.rows ? SettingListNumbers(*f.rows) : QList<int>();
        // For a three-row list with numbers {a, b, c}, row 2 sets c, while row 7 or -1 is stored
        // as 7 or -1 itself.
        if (v >= 0 && v < numbers.size()) {
            n->set(s, numbers.at(v));
        } else {
            n->set(s, v);
        }
    } else if (const auto *b = std::get_if<TSettingRef<bool>>(&f.field)) {
        // Only "1" is true; any other text is false, and ok is never cleared for a switch.
        b->set(s, value == QLatin1String("1"));
    } else if (const auto *t = std::get_if<TSettingRef<QString>>(&f.field)) {
        if (f.rows) {
            const int v = value.toInt(&ok);
            const QStringList &words = SettingListWords(*f.rows);
            // QStringList::value gives an empty string for a row outside the list.
            t->set(s, words.value(v)); // none for a row outside the list
        } else {
            t->set(s, value);
        }
    } else if (const auto *l = std::get_if<TSettingRef<QStringList>>(&f.field)) {
        // An empty value gives a one-item list holding an empty line.
        l->set(s, value.split(QLatin1Char('|')));
    }
    return ok;
}

// A setting's script text (a list's row for a setting with a list).
inline QString fieldText(const EncoderSettings &s, const TScriptField &f)
{
    if (const auto *n = std::get_if<TSettingRef<int>>(&f.field))
        return QString::number(f.rows ? SettingListRowOf(*f.rows, n->get(s)) : n->get(s));
    if (const auto *b = std::get_if<TSettingRef<bool>>(&f.field))
        return b->get(s) ? QStringLiteral("1") : QStringLiteral("0");
    if (const auto *t = std::get_if<TSettingRef<QString>>(&f.field))
        return f.rows ? QString::number(SettingListRowOfWord(*f.rows, t->get(s))) : t->get(s);
    if (const auto *l = std::get_if<TSettingRef<QStringList>>(&f.field))
        return l->get(s).join(QLatin1Char('|'));
    // Reached only for a field holding none of the four ref types.
    return {};
}

// "Key=Value;Key=Value"; lists take their lines separated by "|".
inline void apply(EncoderSettings &s, const QString &script)
{
    // Empty items are skipped, so a trailing ";" or ";;" is harmless.
    const QStringList items = script.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (const QString &item : items) {
        const qsizetype eq = item.indexOf(QLatin1Char('='));
        // The key must be non-empty: "=1" and an item without "=" both fail here.
        QVERIFY2(eq > 0, qPrintable(item));
        // Only the key is trimmed; the value keeps its spaces, which matters for texts and lines.
        const QString key = item.left(eq).trimmed();
        const QString value = item.mid(eq + 1);
        bool done = false;
        // No break: if the table held a name twice, every match would be set.
        for (const TScriptField &f : scriptFields())
            if (key == QLatin1String(f.name)) {
                QVERIFY2(setField(s, f, value), qPrintable(item));
                done = true;
            }
        bool ok = true;
        if (key == QLatin1String("LoudnessMode")) {
            // The number is cast straight to the enum without a range check.
            s.Loudness.LoudnessMode = TLoudnessMode(value.toInt(&ok));
            done = true;
        } else if (key == QLatin1String("ReplayGainTags")) {
            s.Loudness.ReplayGainTags = TReplayGainTags(value.toInt(&ok));
            done = true;
        } else if (key == QLatin1String("LoudnessTarget")) {
            s.Loudness.LoudnessTarget = value.toDouble(&ok);
            done = true;
        } else if (key == QLatin1String("LoudnessTruePeak")) {
            s.Loudness.LoudnessTruePeak = value.toDouble(&ok);
            done = true;
        }
        QVERIFY2(ok, qPrintable(item));
        // A key found neither in the table nor among the loudness keys fails the test.
        QVERIFY2(done, qPrintable(QStringLiteral("unknown setting ") + key));
    }
}

// One line per table field, then the four loudness values, so two dumps compared with QCOMPARE
// name the first setting that differs.
inline QStringList describe(const EncoderSettings &s)
{
    QStringList out;
    for (const TScriptField &f : scriptFields())
        out << QStringLiteral("%1=%2").arg(QLatin1String(f.name), fieldText(s, f));
    out << QStringLiteral("LoudnessMode=%1").arg(int(s.Loudness.LoudnessMode))
        << QStringLiteral("LoudnessTarget=%1").arg(s.Loudness.LoudnessTarget)
        << QStringLiteral("LoudnessTruePeak=%1").arg(s.Loudness.LoudnessTruePeak)
        << QStringLiteral("ReplayGainTags=%1").arg(int(s.Loudness.ReplayGainTags));
    return out;
}

// Audio streams as "n.Field=Value;..." (n from 1): Bitrate, Rate, Channels, Bits, Index,
// Codec, CodecFF; plus "Seconds=N". The stream count is the highest n.
inline std::unique_ptr<TVideoFileInfo> makeInfo(const QString &script)
{
    auto info = std::make_unique<TVideoFileInfo>();
    // Starts from a cleared record, so streams and fields the script leaves out keep their cleared
    // values.
    ClearFileInfo(*info);
    const QStringList items = script.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (const QString &item : items) {
        const qsizetype eq = item.indexOf(QLatin1Char('='));
        const QString key = item.left(eq).trimmed();
        const QString value = item.mid(eq + 1);
        if (key == QLatin1String("Seconds")) {
            info->Seconds = value.toLongLong();
            continue;
        }
        // "2.Rate=44100" gives n = 2 and field "Rate", filling stream index 1.
        const int n = key.section(QLatin1Char('.'), 0, 0).toInt();
        const QString field = key.section(QLatin1Char('.'), 1);
        // A prefix that is not a number gives 0 and is skipped silently, as is any n above
        // MaxAudioStreams.
        if (n < 1 || n > MaxAudioStreams)
            continue;
        TAudioStreamInfo &a = ElementToFill(info->AudioStreams, n - 1);
        a.Exists = true;
        // The count follows the highest stream named: a script naming only "3.Codec" counts three
        // streams, with only the third marked as existing here.
        info->NumberOfAudioStreams = qMax(info->NumberOfAudioStreams, n);
        if (field == QLatin1String("Bitrate"))
            a.Bitrate = value.toInt();
        else if (field == QLatin1String("Rate"))
            a.SamplingRate = value.toInt();
        else if (field == QLatin1String("Channels"))
            a.Channels = value.toInt();
        else if (field == QLatin1String("Bits"))
            a.BitsPerSample = value.toInt();
        else if (field == QLatin1String("Index"))
            a.StreamIndex = value.toInt();
        else if (field == QLatin1String("Codec"))
            a.Codec = value;
        else if (field == QLatin1String("CodecFF"))
            a.CodecFF = value;
    }
    return info;
}

} // namespace TestUtil
