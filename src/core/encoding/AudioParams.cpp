#include "core/encoding/AudioParams.h"

#include "core/base/Procs.h"

#include "core/encoding/OutputFormats.h"

#include <cmath>

namespace {

const int bitrateLadder[] = {32,  40,  48,  56,  64,  80,  96,   112,  128,  160,  192,  224,  256,  320,  384,  448,
                             512, 576, 640, 704, 768, 832, 896, 960, 1024, 1088, 1152, 1216, 1280, 1344, 1408, 1472};

int ladderAtOrAbove(int b)
{
    for (int v : bitrateLadder)
        if (v >= b)
            return v;
    return bitrateLadder[std::size(bitrateLadder) - 1];
}

int vorbisCeiling(int samplingRate, int channels)
{
    switch (samplingRate) {
    case 8000: return 42 * channels;
    case 11025: return 50 * channels;
    case 16000: return 100 * channels;
    case 22050:
    case 24000: return 90 * channels;
    case 26000:
    case 32000: return 190 * channels;
    case 44100:
    case 48000: return 240 * channels;
    default: return 128;
    }
}

int opusSamplingRate(int hz)
{
    if (hz <= 8000)
        return 8000;
    if (hz <= 12000)
        return 12000;
    if (hz <= 16000)
        return 16000;
    if (hz <= 24000)
        return 24000;
    return 48000;
}

// The pieces of the argument text, each an option with its value.
struct Pieces {
    QStringList args;
    void add(const QString &opt, const QString &value) { args << opt << value; }
    void add(const QString &opt, int value) { args << opt << QString::number(value); }
    void kbps(const QString &opt, int value) { args << opt << QString::number(value) + QLatin1Char('k'); }
};

} // namespace

QString ExpandMessage(const QString &templ, const QStringList &args)
{
    QString out;
    qsizetype argNo = 0;
    for (qsizetype i = 0; i < templ.size(); ++i) {
        const QChar c = templ.at(i);
        if (c == QLatin1Char('\\') && i + 1 < templ.size()) {
            const QChar n = templ.at(i + 1);
            if (n == QLatin1Char('n')) {
                out += QLatin1Char('\n');
                ++i;
                continue;
            }
            if (n == QLatin1Char('t')) {
                out += QLatin1Char('\t');
                ++i;
                continue;
            }
        }
        if (c == QLatin1Char('%') && i + 1 < templ.size() && templ.at(i + 1) == QLatin1Char('s') && argNo < 2) {
            out += argNo < args.size() ? args.at(argNo) : QString();
            ++argNo;
            ++i;
            continue;
        }
        out += c;
    }
    return out;
}

QString GetSelectedAudioCodecStr(const EncoderSettings &s)
{
    const int f = s.OutputFormat;
    if (!IsValidOutputFormat(f))
        return {};
    if (IsAacFormat(f))
        return s.AacEncoder == 1 ? QStringLiteral("aac") : QStringLiteral("libfdk_aac");
    if (f == ofWAV) {
        const QString v = s.WavCodec > 0 ? SettingListValue(TSettingList::WavCodec, s.WavCodec) : QString();
        return v.isEmpty() ? QStringLiteral("pcm_s16le") : v;
    }
    return QString::fromLatin1(OutputFormatInfo(f).Encoder);
}

QString GetAudioCodecStr(const EncoderSettings &s)
{
    return GetSelectedAudioCodecStr(s);
}

const TAudioStreamInfo &SourceAudioStream(const EncoderSettings &s, const TVideoFileInfo &info)
{
    const int k = s.AudioTrackNo >= 1 ? s.AudioTrackNo - 1 : 0;
    return ElementOrEmpty(info.AudioStreams, k);
}

QString OutputFormatCodec(int format)
{
    switch (format) {
    case ofMP3: return QStringLiteral("mp3");
    case ofOggVorbis: return QStringLiteral("vorbis");
    case ofM4A_AAC:
    case ofADTS_AAC: return QStringLiteral("aac");
    case ofWMA: return QStringLiteral("wmav2");
    case ofOpus:
    case ofMKA_Opus:
    case ofCAF_Opus: return QStringLiteral("opus");
    case ofAC3: return QStringLiteral("ac3");
    case ofEAC3: return QStringLiteral("eac3");
    case ofFLAC: return QStringLiteral("flac");
    case ofM4A_ALAC: return QStringLiteral("alac");
    case ofWavPack: return QStringLiteral("wavpack");
    default: return {};
    }
}

bool CanCopySameFormat(const EncoderSettings &s, const TVideoFileInfo &info, const QString &autoWord)
{
    const QString codec = OutputFormatCodec(s.OutputFormat);
    const TAudioStreamInfo &src = SourceAudioStream(s, info);
    if (codec.isEmpty() || !src.Exists)
        return false;
    QString have = src.CodecFF.trimmed().toLower();
    // The banner may name the decoder's variant ("mp3float").
    if (have == QLatin1String("mp3float"))
        have = QStringLiteral("mp3");
    if (have != codec)
        return false;
    const bool channelsChosen = s.AudioChannels > 0 && s.AudioChannels < SettingListSize(TSettingList::AudioChannels);
    return s.Volume == 100 && IsAutoText(s.AudioSampling, autoWord) && !channelsChosen && s.AudioResampler != 1;
}

TAudioParamsResult StreamCopyAudioParams(TEncodingParams &job, const EncoderSettings &s, const TVideoFileInfo &info)
{
    TAudioParamsResult r;
    job.AudioCodec = QStringLiteral("copy");
    r.Args = {QStringLiteral("-vn"), QStringLiteral("-sn"), QStringLiteral("-c:a"), QStringLiteral("copy")};
    const QString map = GetMapParams(s, info);
    if (!map.isEmpty())
        r.Args << QStringLiteral("-map") << map.mid(5);
    r.Text = r.Args.join(QLatin1Char(' '));
    return r;
}

QString GetMapParams(const EncoderSettings &s, const TVideoFileInfo &info)
{
    const int n = s.AudioTrackNo;
    if (n < 1 || n > info.NumberOfAudioStreams || n > MaxAudioStreams)
        return {};
    return QStringLiteral("-map 0:") + QString::number(ElementOrEmpty(info.AudioStreams, n - 1).StreamIndex);
}

TAudioParamsResult GetAudioParamsStr(TEncodingParams &job, const EncoderSettings &s, const TVideoFileInfo &info,
                                     const TBuilderTexts &texts)
{
    TAudioParamsResult result;
    const TAudioStreamInfo &src = SourceAudioStream(s, info);
    const int f = s.OutputFormat;
    QStringList errors;

    // Values
    job.AudioCodec = GetAudioCodecStr(s);
    job.MP3BitrateMode = s.Mp3BitrateMode == 0 ? bmCbr : (s.Mp3BitrateMode == 1 ? bmAbr : bmPreset);
    job.LamePreset = -1;
    job.AudioBitrate = -1;

    const bool bitrateAuto = IsAutoText(s.AudioBitrate, texts.Auto);
    bool bitrateBad = false;
    if (IsLossyFormat(f)) {
        if (!bitrateAuto) {
            int v = 0;
            if (StrToIntStrict(s.AudioBitrate, v))
                job.AudioBitrate = v;
            else
                bitrateBad = true;
        } else {
            const int b = src.Bitrate;
            if (b <= 0)
                job.AudioBitrate = 128;
            else if (b < 8)
                job.AudioBitrate = 8;
            else if (b > 1472)
                job.AudioBitrate = 1472;
            else
                job.AudioBitrate = ladderAtOrAbove(b);
        }
    }
    if (f == ofMP3 && (job.MP3BitrateMode == bmCbr || job.MP3BitrateMode == bmAbr)) {
        int v = 0;
        bool ok = true;
        if (!bitrateAuto) {
            ok = StrToIntStrict(s.AudioBitrate, v);
            bitrateBad = bitrateBad || !ok;
        } else {
            v = src.Bitrate < 1 ? 128 : src.Bitrate;
        }
        if (ok) {
            if (job.MP3BitrateMode == bmCbr)
                v = v < 8 ? 8 : (v > 320 ? 320 : ladderAtOrAbove(v));
            job.AudioBitrate = v;
        }
    }

    if (bitrateBad)
        errors << ExpandMessage(texts.AudioBitrateMustBeInteger, {s.AudioBitrate.trimmed()});

    job.AudioSampling = -1;
    if (!IsAutoText(s.AudioSampling, texts.Auto)) {
        int v = 0;
        if (StrToIntStrict(s.AudioSampling, v))
            job.AudioSampling = IsOpusFormat(f) ? opusSamplingRate(v) : v;
        else
            errors << ExpandMessage(texts.AudioSamplingMustBeInteger, {s.AudioSampling.trimmed()});
    }

    job.AudioChannels = -1;
    if (s.AudioChannels == 0) {
        if (f == ofWMA || f == ofMP3)
            job.AudioChannels = 2;
    } else {
        // A row outside the list is no choice: no channel count.
        const QString text = SettingListValue(TSettingList::AudioChannels, s.AudioChannels);
        int v = 0;
        if (StrToIntStrict(text.section(QLatin1Char(' '), 0, 0), v))
            job.AudioChannels = v;
    }
    if (f == ofCAF_Opus)
        job.AudioChannels = job.AudioChannels == 1 ? 1 : 2;

    int ceiling = -1;
    if (f == ofOggVorbis)
        ceiling = vorbisCeiling(src.SamplingRate, src.Channels);
    else if (f == ofWMA)
        ceiling = 320;
    else if (IsOpusFormat(f))
        ceiling = src.Channels == 0 ? 128 : 256 * src.Channels;
    if (ceiling >= 0 && ceiling < job.AudioBitrate)
        job.AudioBitrate = ceiling;

    job.AudioVolume = s.Volume;

    // Arguments
    Pieces p;
    const int br = job.AudioBitrate;
    if (f == ofMP3) {
        if (job.MP3BitrateMode == bmCbr || job.MP3BitrateMode == bmAbr) {
            if (br > 0) {
                p.kbps(QStringLiteral("-b:a"), br);
                if (job.MP3BitrateMode == bmAbr)
                    p.add(QStringLiteral("-abr"), 1);
            }
        } else if (s.Mp3Preset == 0) {
            p.kbps(QStringLiteral("-b:a"), 320);
        } else {
            p.add(QStringLiteral("-q:a"), s.Mp3Preset - 1);
        }
    } else if (f != ofOggVorbis && !IsAacFormat(f) && br > 0) {
        p.kbps(QStringLiteral("-b:a"), br);
    }

    if (f == ofMP3) {
        if (s.Mp3AlgoQuality > 0)
            p.add(QStringLiteral("-compression_level"), s.Mp3AlgoQuality - 1);
        if (s.Mp3LowpassFilterEnabled)
            p.add(QStringLiteral("-cutoff"), s.Mp3LowpassFilter);
        if (job.AudioChannels == 2) {
            if (s.Mp3StereoMode == 1)
                p.add(QStringLiteral("-joint_stereo"), 0);
            else if (s.Mp3StereoMode == 2)
                p.add(QStringLiteral("-joint_stereo"), 1);
        }
        if (s.Mp3BitReservoir == 1)
            p.add(QStringLiteral("-reservoir"), 1);
        else if (s.Mp3BitReservoir == 2)
            p.add(QStringLiteral("-reservoir"), 0);
    }

    if (f == ofOggVorbis) {
        if (s.OggBitrateMode == 0) {
            if (br > 0)
                p.kbps(QStringLiteral("-b:a"), br);
        } else if (s.OggBitrateMode == 1) {
            p.add(QStringLiteral("-q:a"), s.OggPreset - 1);
        } else if (s.OggBitrateMode == 2) {
            int mn = s.OggMinBitrate;
            const int mx = s.OggMaxBitrate;
            if (mx < mn)
                mn = mx;
            const int mid = int((qint64(mn) + mx) / 2);
            p.kbps(QStringLiteral("-b:a"), mid);
            p.kbps(QStringLiteral("-minrate"), mn);
            p.kbps(QStringLiteral("-maxrate"), mx);
        }
        if (s.OggLowpassFilterEnabled)
            p.add(QStringLiteral("-cutoff"), s.OggLowpassFilter);
    }

    if (IsAacFormat(f)) {
        if (s.AacEncoder == 1) {
            if (!s.AacFFmpegQualityEnabled && br > 0)
                p.kbps(QStringLiteral("-b:a"), br);
            static const char *const coders[] = {nullptr, "twoloop", "anmr", "fast"};
            if (s.AacFFmpegEncodingMethod >= 1 && s.AacFFmpegEncodingMethod <= 3)
                p.add(QStringLiteral("-aac_coder"), QString::fromLatin1(coders[s.AacFFmpegEncodingMethod]));
            if (s.AacFFmpegLowpassFilterEnabled)
                p.add(QStringLiteral("-cutoff"), s.AacFFmpegLowpassFilter);
            static const char *const profiles[] = {nullptr, "aac_low", "mpeg2_aac_low", "aac_ltp", "aac_main"};
            if (s.AacFFmpegProfile >= 1 && s.AacFFmpegProfile <= 4)
                p.add(QStringLiteral("-profile:a"), QString::fromLatin1(profiles[s.AacFFmpegProfile]));
            if (s.AacFFmpegQualityEnabled) {
                const QString q = SettingListValue(TSettingList::AacFFmpegQuality, s.AacFFmpegQuality);
                if (!q.isEmpty())
                    p.add(QStringLiteral("-q:a"), q);
            }
        } else {
            if (s.AacFdkBitrateMode == 0) {
                if (br > 0)
                    p.kbps(QStringLiteral("-b:a"), br);
            } else if (s.AacFdkBitrateMode == 1) {
                p.add(QStringLiteral("-vbr"), s.AacFdkPreset + 1);
            }
            if (s.AacFdkLowpassFilterEnabled)
                p.add(QStringLiteral("-cutoff"), s.AacFdkLowpassFilter);
            static const char *const profiles[] = {nullptr, "aac_low", "aac_he", "aac_he_v2", "aac_ld", "aac_eld"};
            if (s.AacFdkProfile >= 1 && s.AacFdkProfile <= 5)
                p.add(QStringLiteral("-profile:a"), QString::fromLatin1(profiles[s.AacFdkProfile]));
        }
    }

    if (IsOpusFormat(f)) {
        static const char *const vbr[] = {"off", "on", "constrained"};
        if (s.OpusBitrateMode >= 0 && s.OpusBitrateMode <= 2)
            p.add(QStringLiteral("-vbr"), QString::fromLatin1(vbr[s.OpusBitrateMode]));
        if (s.OpusAlgoComplexity > 0)
            p.add(QStringLiteral("-compression_level"), s.OpusAlgoComplexity - 1);
        if (s.OpusFrameDuration > 0) {
            const QString item = SettingListValue(TSettingList::OpusFrameDuration, s.OpusFrameDuration);
            if (!item.isEmpty())
                p.add(QStringLiteral("-frame_duration"), item.section(QLatin1Char(' '), 0, 0));
        }
        if (s.OpusLowpassFilter > 0) {
            QString item = SettingListValue(TSettingList::OpusLowpassFilter, s.OpusLowpassFilter);
            item.remove(QLatin1Char(' '));
            const qsizetype hz = item.indexOf(QLatin1String("Hz"));
            if (hz >= 0)
                item.truncate(hz);
            if (!item.isEmpty())
                p.add(QStringLiteral("-cutoff"), item);
        }
        static const char *const tunes[] = {nullptr, "voip", "audio", "lowdelay"};
        if (s.OpusTune >= 1 && s.OpusTune <= 3)
            p.add(QStringLiteral("-application"), QString::fromLatin1(tunes[s.OpusTune]));
        if (s.OpusPacketLossEnabled)
            p.add(QStringLiteral("-packet_loss"), s.OpusPacketLoss);
    }

    if (f == ofFLAC) {
        if (s.FlacBitDepth == 1)
            p.add(QStringLiteral("-sample_fmt"), QStringLiteral("s16"));
        else if (s.FlacBitDepth == 2)
            p.add(QStringLiteral("-sample_fmt"), QStringLiteral("s32"));
        else
            p.add(QStringLiteral("-sample_fmt"), src.BitsPerSample == 24 ? QStringLiteral("s32") : QStringLiteral("s16"));
        if (s.FlacCompressionLevel > 0)
            p.add(QStringLiteral("-compression_level"), s.FlacCompressionLevel - 1);
        if (s.FlacChannelModeEnabled) {
            const QString mode = SettingListValue(TSettingList::FlacChannelMode, s.FlacChannelMode);
            if (!mode.isEmpty())
                p.add(QStringLiteral("-ch_mode"), mode);
        }
        if (s.FlacExactRice == 1)
            p.add(QStringLiteral("-exact_rice_parameters"), 1);
        else if (s.FlacExactRice == 2)
            p.add(QStringLiteral("-exact_rice_parameters"), 0);
        if (s.FlacMultiDim == 1)
            p.add(QStringLiteral("-multi_dim_quant"), 1);
        else if (s.FlacMultiDim == 2)
            p.add(QStringLiteral("-multi_dim_quant"), 0);
        if (s.FlacLpcPrecision > 0)
            p.add(QStringLiteral("-lpc_coeff_precision"), s.FlacLpcPrecision);
        static const char *const lpc[] = {nullptr, "none", "fixed", "levinson", "cholesky"};
        if (s.FlacLpcType >= 1 && s.FlacLpcType <= 4)
            p.add(QStringLiteral("-lpc_type"), QString::fromLatin1(lpc[s.FlacLpcType]));
        if (s.FlacLpcType == 4 && s.FlacLpcPassesEnabled)
            p.add(QStringLiteral("-lpc_passes"), s.FlacLpcPasses);
        static const char *const methods[] = {nullptr, "estimation", "2level", "4level", "8level", "search", "log"};
        if (s.FlacPredictionOrderMethod >= 1 && s.FlacPredictionOrderMethod <= 6)
            p.add(QStringLiteral("-prediction_order_method"), QString::fromLatin1(methods[s.FlacPredictionOrderMethod]));
        if (s.FlacPredictionOrderEnabled) {
            p.add(QStringLiteral("-min_prediction_order"), s.FlacPredictionOrderMin - 1);
            p.add(QStringLiteral("-max_prediction_order"), s.FlacPredictionOrderMax - 1);
        }
        if (s.FlacPartitionOrderEnabled) {
            p.add(QStringLiteral("-min_partition_order"), s.FlacPartitionOrderMin - 1);
            p.add(QStringLiteral("-max_partition_order"), s.FlacPartitionOrderMax - 1);
        }
    }

    if (f == ofWavPack) {
        if (s.WavPackStereoMode == 1)
            p.add(QStringLiteral("-joint_stereo"), QStringLiteral("on"));
        else if (s.WavPackStereoMode == 2)
            p.add(QStringLiteral("-joint_stereo"), QStringLiteral("off"));
        p.add(QStringLiteral("-compression_level"), s.WavPackCompressionLevel);
        if (s.WavPackBlockSizeEnabled)
            p.add(QStringLiteral("-frame_size"), s.WavPackBlockSize);
        if (s.WavPackSampleFormat >= 1 && s.WavPackSampleFormat <= 4) {
            p.add(QStringLiteral("-sample_fmt"), SettingListValue(TSettingList::WavPackSampleFormat, s.WavPackSampleFormat));
        } else if (s.WavPackSampleFormat == 0) {
            if (src.BitsPerSample == 24)
                p.add(QStringLiteral("-sample_fmt"), QStringLiteral("s32p"));
            else if (src.BitsPerSample == 16)
                p.add(QStringLiteral("-sample_fmt"), QStringLiteral("s16p"));
            else if (src.BitsPerSample == 8)
                p.add(QStringLiteral("-sample_fmt"), QStringLiteral("u8p"));
        }
    }

    if (f == ofM4A_ALAC) {
        if (s.AlacSampleFormat == 1)
            p.add(QStringLiteral("-sample_fmt"), QStringLiteral("s16p"));
        else if (s.AlacSampleFormat == 2)
            p.add(QStringLiteral("-sample_fmt"), QStringLiteral("s32p"));
        else if (s.AlacSampleFormat == 0) {
            if (src.BitsPerSample == 16)
                p.add(QStringLiteral("-sample_fmt"), QStringLiteral("s16p"));
            else if (src.BitsPerSample > 16)
                p.add(QStringLiteral("-sample_fmt"), QStringLiteral("s32p"));
        }
    }

    if (job.AudioSampling > 0)
        p.add(QStringLiteral("-ar"), job.AudioSampling);
    if (job.AudioChannels > 0)
        p.add(QStringLiteral("-ac"), job.AudioChannels);

    if (job.AudioVolume != 100)
        job.AudioFilters += QStringLiteral("volume=") + QString::number(job.AudioVolume / 100.0, 'f', 2)
                            + QLatin1Char(',');
    if (f != ofExtract && s.AudioResampler == 1)
        job.AudioFilters += QStringLiteral("aresample=resampler=soxr,");
    if (f != ofExtract && !job.LoudnessFilter.isEmpty())
        job.AudioFilters += job.LoudnessFilter + QLatin1Char(',');

    QStringList args = p.args;
    if (!job.AudioCodec.isEmpty())
        args = QStringList{QStringLiteral("-c:a"), job.AudioCodec} + args;
    // Quotes never reach the encoder's options.
    for (QString &a : args)
        a.remove(QLatin1Char('"'));

    if (!errors.isEmpty()) {
        result.Text = QStringLiteral("ERROR");
        result.Error = true;
        result.ErrorText = errors.join(QLatin1Char('\n'));
        return result;
    }

    if (!job.AudioFilters.isEmpty()) {
        QString chain = job.AudioFilters;
        if (chain.endsWith(QLatin1Char(',')))
            chain.chop(1);
        args << QStringLiteral("-filter:a") << chain;
    }

    if (job.AudioCodec == QLatin1String("copy"))
        args = QStringList{QStringLiteral("-c:a"), QStringLiteral("copy")};

    if (s.AudioTrackNo > 0) {
        const QString map = GetMapParams(s, info);
        if (!map.isEmpty())
            args << QStringLiteral("-map") << map.mid(5);
    }

    args = QStringList{QStringLiteral("-vn"), QStringLiteral("-sn")} + args;

    // The displayed text quotes the filter chain; every other argument is a single word.
    QStringList shown = args;
    const qsizetype fi = shown.indexOf(QStringLiteral("-filter:a"));
    if (fi >= 0 && fi + 1 < shown.size())
        shown[fi + 1] = QLatin1Char('"') + shown[fi + 1] + QLatin1Char('"');
    result.Text = shown.join(QLatin1Char(' '));
    result.Args = args;
    return result;
}
