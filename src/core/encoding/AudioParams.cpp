/*
 * Turns EncoderSettings and a probed TVideoFileInfo into FFmpeg's audio arguments.
 * GetAudioParamsStr first settles values in the job (codec, bitrate, sampling rate, channels,
 * volume) and lowers the bitrate to a ceiling for some formats. It then emits each format's
 * encoder options through Pieces, adds -ar, -ac and the filter chain, and prefixes "-vn -sn" and a
 * -map for the chosen track. Bitrate or sampling text that is not an integer gives an "ERROR"
 * result whose messages come from ExpandMessage. CanCopySameFormat and StreamCopyAudioParams form
 * the copy path, and both pick the same stream through SourceAudioStream and GetMapParams.
 */
#include "core/encoding/AudioParams.h"

#include "core/base/Procs.h"

#include "core/encoding/OutputFormats.h"

#include <cmath>

namespace {

// Ascending kbps steps; an automatic bitrate is rounded up to the next step.
const int bitrateLadder[] = {32,  40,  48,  56,  64,  80,  96,   112,  128,  160,  192,  224,  256,  320,  384,  448,
                             512, 576, 640, 704, 768, 832, 896, 960, 1024, 1088, 1152, 1216, 1280, 1344, 1408, 1472};

// Gives the first step not below b, e.g. 100 gives 112 and 128 stays 128; anything above 1472
// gives the last step.
int ladderAtOrAbove(int b)
{
    for (int v : bitrateLadder)
        if (v >= b)
            return v;
    return bitrateLadder[std::size(bitrateLadder) - 1];
}

// The ceiling in kbps comes from the source's sampling rate times its channel count, e.g. 44100 Hz
// stereo gives 480; a rate not listed gives a flat 128 whatever the channel count.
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

// Rounds up to the next rate of the set, e.g. 11025 gives 12000 and 44100 gives 48000; anything
// above 24000 gives 48000.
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
    // Option/value pairs in the order they were added.
    QStringList args;
    void add(const QString &opt, const QString &value) { args << opt << value; }
    void add(const QString &opt, int value) { args << opt << QString::number(value); }
    // e.g. kbps("-b:a", 192) adds "-b:a" and "192k".
    void kbps(const QString &opt, int value) { args << opt << QString::number(value) + QLatin1Char('k'); }
    // An FFmpeg word; none for Auto.
    void word(const QString &opt, const QString &value)
    {
        if (!value.isEmpty())
            add(opt, value);
    }
    // 1 or 0 for a switch turned on or off; none for Auto.
    void triState(const QString &opt, TTriState value)
    {
        if (value == TTriState::On)
            add(opt, 1);
        else if (value == TTriState::Off)
            add(opt, 0);
    }
};

} // namespace

// Only the first two "%s" are filled, and a missing argument becomes empty text; a backslash
// followed by anything but n or t is kept as it is. Example: "Rate: %s\\nbad" with {"x"} gives
// "Rate: x", a line break, then "bad".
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
    // AAC chooses between FFmpeg's own encoder and libfdk_aac; WAV falls back to pcm_s16le when no
    // codec is set.
    if (IsAacFormat(f))
        return s.Aac.Encoder == TAacEncoder::FFmpeg ? QStringLiteral("aac") : QStringLiteral("libfdk_aac");
    if (f == ofWAV)
        return s.Wav.Codec.isEmpty() ? QStringLiteral("pcm_s16le") : s.Wav.Codec;
    return QString::fromLatin1(OutputFormatInfo(f).Encoder);
}

QString GetAudioCodecStr(const EncoderSettings &s)
{
    return GetSelectedAudioCodecStr(s);
}

const TAudioStreamInfo &SourceAudioStream(const EncoderSettings &s, const TVideoFileInfo &info)
{
    // TrackNo is 1-based; 0 or below takes the first stream, and TrackNo 2 takes index 1.
    const int k = s.Audio.TrackNo >= 1 ? s.Audio.TrackNo - 1 : 0;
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
    // The three Opus containers share one codec, so a copy decision compares codecs and not
    // containers.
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
    // An empty codec means the format's codec depends on a setting, so it is never copied.
    if (codec.isEmpty() || !src.Exists)
        return false;
    QString have = src.CodecFF.trimmed().toLower();
    // The banner may name the decoder's variant ("mp3float").
    if (have == QLatin1String("mp3float"))
        have = QStringLiteral("mp3");
    if (have != codec)
        return false;
    // A channel count outside 1..MaxAudioChannels counts as automatic, which matches how
    // GetAudioParamsStr treats it.
    const bool channelsChosen = s.Audio.Channels > 0 && s.Audio.Channels <= MaxAudioChannels;
    return s.Audio.Volume == 100 && IsAutoText(s.Audio.Sampling, autoWord) && !channelsChosen
           && s.Audio.Resampler != TResampler::Sox;
}

TAudioParamsResult StreamCopyAudioParams(TEncodingParams &job, const EncoderSettings &s, const TVideoFileInfo &info)
{
    TAudioParamsResult r;
    job.AudioCodec = QStringLiteral("copy");
    r.Args = {QStringLiteral("-vn"), QStringLiteral("-sn"), QStringLiteral("-c:a"), QStringLiteral("copy")};
    const QString map = GetMapParams(s, info);
    // mid(5) drops "-map " so "0:N" becomes its own argument, e.g. "-map 0:3" gives "0:3".
    if (!map.isEmpty())
        r.Args << QStringLiteral("-map") << map.mid(5);
    r.Text = r.Args.join(QLatin1Char(' '));
    return r;
}

QString GetMapParams(const EncoderSettings &s, const TVideoFileInfo &info)
{
    const int n = s.Audio.TrackNo;
    // A track outside the file's stream count or MaxAudioStreams gives no -map, so FFmpeg chooses
    // the stream itself. Example: TrackNo 2 whose stream has StreamIndex 3 gives "-map 0:3".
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
    // Any mode other than CBR or ABR is treated as preset mode.
    job.MP3BitrateMode = s.Mp3.BitrateMode == bmCbr ? bmCbr : (s.Mp3.BitrateMode == bmAbr ? bmAbr : bmPreset);
    job.LamePreset = -1;
    // -1 marks a value as unset; later steps emit nothing for it.
    job.AudioBitrate = -1;

    const bool bitrateAuto = IsAutoText(s.Audio.Bitrate, texts.Auto);
    bool bitrateBad = false;
    // For lossy formats an explicit bitrate must parse strictly. An automatic one comes from the
    // source: unknown gives 128, below 8 gives 8, above 1472 gives 1472, otherwise the ladder,
    // e.g. a 1000 kbps source gives 1024.
    if (IsLossyFormat(f)) {
        if (!bitrateAuto) {
            int v = 0;
            if (StrToIntStrict(s.Audio.Bitrate, v))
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
    // MP3 CBR and ABR recompute the bitrate and override the value above. CBR clamps it to 8..320
    // and snaps it to the ladder (200 gives 224, 400 gives 320), while ABR keeps the raw value
    // (200 stays 200).
    if (f == ofMP3 && (job.MP3BitrateMode == bmCbr || job.MP3BitrateMode == bmAbr)) {
        int v = 0;
        bool ok = true;
        if (!bitrateAuto) {
            ok = StrToIntStrict(s.Audio.Bitrate, v);
            // The OR keeps a single flag, so a bad text that both blocks reject yields only one
            // message.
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
        errors << ExpandMessage(texts.AudioBitrateMustBeInteger, {s.Audio.Bitrate.trimmed()});

    job.AudioSampling = -1;
    if (!IsAutoText(s.Audio.Sampling, texts.Auto)) {
        int v = 0;
        if (StrToIntStrict(s.Audio.Sampling, v))
            job.AudioSampling = IsOpusFormat(f) ? opusSamplingRate(v) : v;
        else
            errors << ExpandMessage(texts.AudioSamplingMustBeInteger, {s.Audio.Sampling.trimmed()});
    }

    job.AudioChannels = -1;
    // Channels 0 forces stereo for WMA and MP3; other formats leave the count to FFmpeg.
    if (s.Audio.Channels == 0) {
        if (f == ofWMA || f == ofMP3)
            job.AudioChannels = 2;
    } else if (s.Audio.Channels > 0 && s.Audio.Channels <= MaxAudioChannels) {
        // A count the list does not offer is no choice: no channel count.
        job.AudioChannels = s.Audio.Channels;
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
    // Ceilings only lower the bitrate, e.g. an Opus mono source with 320 gives 256; an unset
    // bitrate (-1) stays unset because every ceiling is at least 0.
    if (ceiling >= 0 && ceiling < job.AudioBitrate)
        job.AudioBitrate = ceiling;

    job.AudioVolume = s.Audio.Volume;

    // Arguments
    Pieces p;
    const int br = job.AudioBitrate;
    if (f == ofMP3) {
        // CBR and ABR send -b:a only when a bitrate is set, and ABR adds "-abr 1"; preset mode
        // with a negative preset falls back to 320k, otherwise -q:a carries the preset.
        if (job.MP3BitrateMode == bmCbr || job.MP3BitrateMode == bmAbr) {
            if (br > 0) {
                p.kbps(QStringLiteral("-b:a"), br);
                if (job.MP3BitrateMode == bmAbr)
                    p.add(QStringLiteral("-abr"), 1);
            }
        } else if (s.Mp3.Preset < 0) {
            p.kbps(QStringLiteral("-b:a"), 320);
        } else {
            p.add(QStringLiteral("-q:a"), s.Mp3.Preset);
        }
    } else if (f != ofOggVorbis && !IsAacFormat(f) && br > 0) {
        p.kbps(QStringLiteral("-b:a"), br);
    }

    if (f == ofMP3) {
        const TMp3Settings &m = s.Mp3;
        if (m.AlgoQuality >= 0)
            p.add(QStringLiteral("-compression_level"), m.AlgoQuality);
        if (m.LowpassFilterEnabled)
            p.add(QStringLiteral("-cutoff"), m.LowpassFilter);
        // The stereo mode is sent only when the output has exactly two channels; with automatic
        // channels nothing is sent.
        if (job.AudioChannels == 2) {
            if (m.StereoMode == TStereoMode::Stereo)
                p.add(QStringLiteral("-joint_stereo"), 0);
            else if (m.StereoMode == TStereoMode::JointStereo)
                p.add(QStringLiteral("-joint_stereo"), 1);
        }
        p.triState(QStringLiteral("-reservoir"), m.BitReservoir);
    }

    if (f == ofOggVorbis) {
        const TVorbisSettings &v = s.Vorbis;
        if (v.BitrateMode == TVorbisBitrateMode::Nominal) {
            if (br > 0)
                p.kbps(QStringLiteral("-b:a"), br);
        } else if (v.BitrateMode == TVorbisBitrateMode::Preset) {
            p.add(QStringLiteral("-q:a"), v.Preset);
        } else if (v.BitrateMode == TVorbisBitrateMode::MinMax) {
            int mn = v.MinBitrate;
            const int mx = v.MaxBitrate;
            // A minimum above the maximum is lowered to it, and the target is their midpoint
            // computed in 64 bits, e.g. 96 and 160 give 128.
            if (mx < mn)
                mn = mx;
            const int mid = int((qint64(mn) + mx) / 2);
            p.kbps(QStringLiteral("-b:a"), mid);
            p.kbps(QStringLiteral("-minrate"), mn);
            p.kbps(QStringLiteral("-maxrate"), mx);
        }
        if (v.LowpassFilterEnabled)
            p.add(QStringLiteral("-cutoff"), v.LowpassFilter);
    }

    if (IsAacFormat(f)) {
        const TAacSettings &a = s.Aac;
        if (a.Encoder == TAacEncoder::FFmpeg) {
            if (!a.FFmpegQualityEnabled && br > 0)
                p.kbps(QStringLiteral("-b:a"), br);
            p.word(QStringLiteral("-aac_coder"), a.FFmpegEncodingMethod);
            if (a.FFmpegLowpassFilterEnabled)
                p.add(QStringLiteral("-cutoff"), a.FFmpegLowpassFilter);
            p.word(QStringLiteral("-profile:a"), a.FFmpegProfile);
            // The quality is held in tenths, so 15 sends "-q:a 1.5"; with quality on, -b:a was
            // left out above, and a quality of 0 or below sends neither.
            if (a.FFmpegQualityEnabled && a.FFmpegQuality > 0)
                p.add(QStringLiteral("-q:a"), QString::number(a.FFmpegQuality / 10.0, 'f', 1));
        } else {
            if (a.FdkBitrateMode == TAacFdkBitrateMode::Cbr) {
                if (br > 0)
                    p.kbps(QStringLiteral("-b:a"), br);
            } else if (a.FdkBitrateMode == TAacFdkBitrateMode::Vbr) {
                p.add(QStringLiteral("-vbr"), a.FdkPreset);
            }
            if (a.FdkLowpassFilterEnabled)
                p.add(QStringLiteral("-cutoff"), a.FdkLowpassFilter);
            p.word(QStringLiteral("-profile:a"), a.FdkProfile);
        }
    }

    if (IsOpusFormat(f)) {
        const TOpusSettings &o = s.Opus;
        static const char *const vbr[] = {"off", "on", "constrained"};
        const int mode = int(o.BitrateMode);
        // The mode's integer value indexes the table; a value outside 0..2 sends no -vbr.
        if (mode >= 0 && mode <= 2)
            p.add(QStringLiteral("-vbr"), QString::fromLatin1(vbr[mode]));
        if (o.AlgoComplexity >= 0)
            p.add(QStringLiteral("-compression_level"), o.AlgoComplexity);
        p.word(QStringLiteral("-frame_duration"), o.FrameDuration);
        if (o.LowpassFilter > 0)
            p.add(QStringLiteral("-cutoff"), o.LowpassFilter);
        p.word(QStringLiteral("-application"), o.Tune);
        if (o.PacketLossEnabled)
            p.add(QStringLiteral("-packet_loss"), o.PacketLoss);
    }

    if (f == ofFLAC) {
        const TFlacSettings &fl = s.Flac;
        // 16 bits gives s16 and 24 gives s32; any other choice follows the source, where 24 bits
        // gives s32 and everything else s16.
        if (fl.BitDepth == 16)
            p.add(QStringLiteral("-sample_fmt"), QStringLiteral("s16"));
        else if (fl.BitDepth == 24)
            p.add(QStringLiteral("-sample_fmt"), QStringLiteral("s32"));
        else
            p.add(QStringLiteral("-sample_fmt"), src.BitsPerSample == 24 ? QStringLiteral("s32") : QStringLiteral("s16"));
        if (fl.CompressionLevel >= 0)
            p.add(QStringLiteral("-compression_level"), fl.CompressionLevel);
        if (fl.ChannelModeEnabled)
            p.word(QStringLiteral("-ch_mode"), fl.ChannelMode);
        p.triState(QStringLiteral("-exact_rice_parameters"), fl.ExactRice);
        p.triState(QStringLiteral("-multi_dim_quant"), fl.MultiDim);
        if (fl.LpcPrecision > 0)
            p.add(QStringLiteral("-lpc_coeff_precision"), fl.LpcPrecision);
        p.word(QStringLiteral("-lpc_type"), fl.LpcType);
        // -lpc_passes is sent only when both FlacLpcPassesApply and the enable flag hold.
        if (FlacLpcPassesApply(fl) && fl.LpcPassesEnabled)
            p.add(QStringLiteral("-lpc_passes"), fl.LpcPasses);
        p.word(QStringLiteral("-prediction_order_method"), fl.PredictionOrderMethod);
        if (fl.PredictionOrderEnabled) {
            p.add(QStringLiteral("-min_prediction_order"), fl.PredictionOrderMin);
            p.add(QStringLiteral("-max_prediction_order"), fl.PredictionOrderMax);
        }
        if (fl.PartitionOrderEnabled) {
            p.add(QStringLiteral("-min_partition_order"), fl.PartitionOrderMin);
            p.add(QStringLiteral("-max_partition_order"), fl.PartitionOrderMax);
        }
    }

    if (f == ofWavPack) {
        const TWavPackSettings &w = s.WavPack;
        if (w.StereoMode == TStereoMode::JointStereo)
            p.add(QStringLiteral("-joint_stereo"), QStringLiteral("on"));
        else if (w.StereoMode == TStereoMode::Stereo)
            p.add(QStringLiteral("-joint_stereo"), QStringLiteral("off"));
        p.add(QStringLiteral("-compression_level"), w.CompressionLevel);
        if (w.BlockSizeEnabled)
            p.add(QStringLiteral("-frame_size"), w.BlockSize);
        // An explicit sample format wins; otherwise a planar format follows the source depth, and
        // other depths send none.
        if (!w.SampleFormat.isEmpty()) {
            p.add(QStringLiteral("-sample_fmt"), w.SampleFormat);
        } else if (src.BitsPerSample == 24) {
            p.add(QStringLiteral("-sample_fmt"), QStringLiteral("s32p"));
        } else if (src.BitsPerSample == 16) {
            p.add(QStringLiteral("-sample_fmt"), QStringLiteral("s16p"));
        } else if (src.BitsPerSample == 8) {
            p.add(QStringLiteral("-sample_fmt"), QStringLiteral("u8p"));
        }
    }

    if (f == ofM4A_ALAC) {
        if (!s.Alac.SampleFormat.isEmpty())
            p.add(QStringLiteral("-sample_fmt"), s.Alac.SampleFormat);
        else if (src.BitsPerSample == 16)
            p.add(QStringLiteral("-sample_fmt"), QStringLiteral("s16p"));
        else if (src.BitsPerSample > 16)
            p.add(QStringLiteral("-sample_fmt"), QStringLiteral("s32p"));
    }

    if (job.AudioSampling > 0)
        p.add(QStringLiteral("-ar"), job.AudioSampling);
    if (job.AudioChannels > 0)
        p.add(QStringLiteral("-ac"), job.AudioChannels);

    // Each filter ends with a comma, e.g. volume 150 adds "volume=1.50,"; the last comma is
    // removed when the chain is attached.
    if (job.AudioVolume != 100)
        job.AudioFilters += QStringLiteral("volume=") + QString::number(job.AudioVolume / 100.0, 'f', 2)
                            + QLatin1Char(',');
    // Extraction takes neither the soxr resampler nor the loudness filter.
    if (f != ofExtract && s.Audio.Resampler == TResampler::Sox)
        job.AudioFilters += QStringLiteral("aresample=resampler=soxr,");
    if (f != ofExtract && !job.LoudnessFilter.isEmpty())
        job.AudioFilters += job.LoudnessFilter + QLatin1Char(',');

    QStringList args = p.args;
    if (!job.AudioCodec.isEmpty())
        args = QStringList{QStringLiteral("-c:a"), job.AudioCodec} + args;
    // Quotes never reach the encoder's options.
    for (QString &a : args)
        a.remove(QLatin1Char('"'));

    // Errors are checked only after the job fields are filled; the result then has no Args,
    // filters or -map.
    if (!errors.isEmpty()) {
        result.Text = QStringLiteral("ERROR");
        result.Error = true;
        result.ErrorText = errors.join(QLatin1Char('\n'));
        return result;
    }

    if (!job.AudioFilters.isEmpty()) {
        QString chain = job.AudioFilters;
        // e.g. "volume=1.50,aresample=resampler=soxr," becomes
        // "volume=1.50,aresample=resampler=soxr".
        if (chain.endsWith(QLatin1Char(',')))
            chain.chop(1);
        args << QStringLiteral("-filter:a") << chain;
    }

    // With the "copy" codec every encoder option and the filter chain are dropped, since FFmpeg
    // cannot filter a stream it copies.
    if (job.AudioCodec == QLatin1String("copy"))
        args = QStringList{QStringLiteral("-c:a"), QStringLiteral("copy")};

    if (s.Audio.TrackNo > 0) {
        const QString map = GetMapParams(s, info);
        if (!map.isEmpty())
            args << QStringLiteral("-map") << map.mid(5);
    }

    // -vn and -sn leave out video and subtitles, so the output holds audio only.
    args = QStringList{QStringLiteral("-vn"), QStringLiteral("-sn")} + args;

    // The displayed text quotes the filter chain; every other argument is a single word.
    QStringList shown = args;
    // Only the first -filter:a value is quoted, and only in the displayed text; Args keeps the
    // chain as one unquoted argument.
    const qsizetype fi = shown.indexOf(QStringLiteral("-filter:a"));
    if (fi >= 0 && fi + 1 < shown.size())
        shown[fi + 1] = QLatin1Char('"') + shown[fi + 1] + QLatin1Char('"');
    result.Text = shown.join(QLatin1Char(' '));
    result.Args = args;
    return result;
}
