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

namespace TestUtil {

using S = EncoderSettings;

inline const QList<QPair<const char *, int S::*>> &intFields()
{
    static const QList<QPair<const char *, int S::*>> f = {
        {"OutputFormat", &S::OutputFormat},
        {"AudioChannels", &S::AudioChannels},
        {"Volume", &S::Volume},
        {"AudioResampler", &S::AudioResampler},
        {"AudioTrackNo", &S::AudioTrackNo},
        {"Mp3BitrateMode", &S::Mp3BitrateMode},
        {"Mp3Preset", &S::Mp3Preset},
        {"Mp3AlgoQuality", &S::Mp3AlgoQuality},
        {"Mp3LowpassFilter", &S::Mp3LowpassFilter},
        {"Mp3StereoMode", &S::Mp3StereoMode},
        {"Mp3BitReservoir", &S::Mp3BitReservoir},
        {"OggBitrateMode", &S::OggBitrateMode},
        {"OggPreset", &S::OggPreset},
        {"OggLowpassFilter", &S::OggLowpassFilter},
        {"OggMinBitrate", &S::OggMinBitrate},
        {"OggMaxBitrate", &S::OggMaxBitrate},
        {"AacEncoder", &S::AacEncoder},
        {"AacFdkBitrateMode", &S::AacFdkBitrateMode},
        {"AacFdkPreset", &S::AacFdkPreset},
        {"AacFdkProfile", &S::AacFdkProfile},
        {"AacFdkLowpassFilter", &S::AacFdkLowpassFilter},
        {"AacFFmpegEncodingMethod", &S::AacFFmpegEncodingMethod},
        {"AacFFmpegProfile", &S::AacFFmpegProfile},
        {"AacFFmpegQuality", &S::AacFFmpegQuality},
        {"AacFFmpegLowpassFilter", &S::AacFFmpegLowpassFilter},
        {"OpusBitrateMode", &S::OpusBitrateMode},
        {"OpusAlgoComplexity", &S::OpusAlgoComplexity},
        {"OpusFrameDuration", &S::OpusFrameDuration},
        {"OpusLowpassFilter", &S::OpusLowpassFilter},
        {"OpusTune", &S::OpusTune},
        {"OpusPacketLoss", &S::OpusPacketLoss},
        {"FlacBitDepth", &S::FlacBitDepth},
        {"FlacCompressionLevel", &S::FlacCompressionLevel},
        {"FlacChannelMode", &S::FlacChannelMode},
        {"FlacExactRice", &S::FlacExactRice},
        {"FlacMultiDim", &S::FlacMultiDim},
        {"FlacLpcPrecision", &S::FlacLpcPrecision},
        {"FlacLpcType", &S::FlacLpcType},
        {"FlacLpcPasses", &S::FlacLpcPasses},
        {"FlacPredictionOrderMethod", &S::FlacPredictionOrderMethod},
        {"FlacPredictionOrderMin", &S::FlacPredictionOrderMin},
        {"FlacPredictionOrderMax", &S::FlacPredictionOrderMax},
        {"FlacPartitionOrderMin", &S::FlacPartitionOrderMin},
        {"FlacPartitionOrderMax", &S::FlacPartitionOrderMax},
        {"WavPackStereoMode", &S::WavPackStereoMode},
        {"WavPackCompressionLevel", &S::WavPackCompressionLevel},
        {"WavPackBlockSize", &S::WavPackBlockSize},
        {"WavPackSampleFormat", &S::WavPackSampleFormat},
        {"AlacSampleFormat", &S::AlacSampleFormat},
        {"WavCodec", &S::WavCodec},
        {"TimeStartH", &S::TimeStartH},
        {"TimeStartM", &S::TimeStartM},
        {"TimeStartS", &S::TimeStartS},
        {"TimeStartMs", &S::TimeStartMs},
        {"TimeEndH", &S::TimeEndH},
        {"TimeEndM", &S::TimeEndM},
        {"TimeEndS", &S::TimeEndS},
        {"TimeEndMs", &S::TimeEndMs},
        {"ParamOrder", &S::ParamOrder},
    };
    return f;
}

inline const QList<QPair<const char *, bool S::*>> &boolFields()
{
    static const QList<QPair<const char *, bool S::*>> f = {
        {"Mp3LowpassFilterEnabled", &S::Mp3LowpassFilterEnabled},
        {"OggLowpassFilterEnabled", &S::OggLowpassFilterEnabled},
        {"AacFdkLowpassFilterEnabled", &S::AacFdkLowpassFilterEnabled},
        {"AacFFmpegQualityEnabled", &S::AacFFmpegQualityEnabled},
        {"AacFFmpegLowpassFilterEnabled", &S::AacFFmpegLowpassFilterEnabled},
        {"OpusPacketLossEnabled", &S::OpusPacketLossEnabled},
        {"FlacChannelModeEnabled", &S::FlacChannelModeEnabled},
        {"FlacLpcPassesEnabled", &S::FlacLpcPassesEnabled},
        {"FlacPredictionOrderEnabled", &S::FlacPredictionOrderEnabled},
        {"FlacPartitionOrderEnabled", &S::FlacPartitionOrderEnabled},
        {"WavPackBlockSizeEnabled", &S::WavPackBlockSizeEnabled},
        {"TimeStart", &S::TimeStart},
        {"TimeEnd", &S::TimeEnd},
    };
    return f;
}

inline const QList<QPair<const char *, QString S::*>> &stringFields()
{
    static const QList<QPair<const char *, QString S::*>> f = {
        {"AudioBitrate", &S::AudioBitrate},
        {"AudioSampling", &S::AudioSampling},
        {"OggVorbisOutputExt", &S::OggVorbisOutputExt},
        {"AacExtractFormat", &S::AacExtractFormat},
    };
    return f;
}

inline const QList<QPair<const char *, QStringList S::*>> &listFields()
{
    static const QList<QPair<const char *, QStringList S::*>> f = {
        {"UserParamsCL1", &S::UserParamsCL1},
        {"UserParamsCL2", &S::UserParamsCL2},
        {"AudioBitrateItems", &S::AudioBitrateItems},
        {"AudioSamplingItems", &S::AudioSamplingItems},
    };
    return f;
}

// "Key=Value;Key=Value"; lists take their lines separated by "|".
inline void apply(EncoderSettings &s, const QString &script)
{
    const QStringList items = script.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (const QString &item : items) {
        const qsizetype eq = item.indexOf(QLatin1Char('='));
        QVERIFY2(eq > 0, qPrintable(item));
        const QString key = item.left(eq).trimmed();
        const QString value = item.mid(eq + 1);
        bool done = false;
        for (const auto &f : intFields())
            if (key == QLatin1String(f.first)) {
                bool ok = false;
                s.*f.second = value.toInt(&ok);
                QVERIFY2(ok, qPrintable(item));
                done = true;
            }
        for (const auto &f : boolFields())
            if (key == QLatin1String(f.first)) {
                s.*f.second = value == QLatin1String("1");
                done = true;
            }
        for (const auto &f : stringFields())
            if (key == QLatin1String(f.first)) {
                s.*f.second = value;
                done = true;
            }
        for (const auto &f : listFields())
            if (key == QLatin1String(f.first)) {
                s.*f.second = value.split(QLatin1Char('|'));
                done = true;
            }
        bool ok = true;
        if (key == QLatin1String("LoudnessMode")) {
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
        QVERIFY2(done, qPrintable(QStringLiteral("unknown setting ") + key));
    }
}

inline QStringList describe(const EncoderSettings &s)
{
    QStringList out;
    for (const auto &f : intFields())
        out << QStringLiteral("%1=%2").arg(QLatin1String(f.first)).arg(s.*f.second);
    for (const auto &f : boolFields())
        out << QStringLiteral("%1=%2").arg(QLatin1String(f.first)).arg(s.*f.second ? 1 : 0);
    for (const auto &f : stringFields())
        out << QStringLiteral("%1=%2").arg(QLatin1String(f.first), s.*f.second);
    for (const auto &f : listFields())
        out << QStringLiteral("%1=%2").arg(QLatin1String(f.first), (s.*f.second).join(QLatin1Char('|')));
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
        const int n = key.section(QLatin1Char('.'), 0, 0).toInt();
        const QString field = key.section(QLatin1Char('.'), 1);
        if (n < 1 || n > MaxAudioStreams)
            continue;
        TAudioStreamInfo &a = ElementToFill(info->AudioStreams, n - 1);
        a.Exists = true;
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
