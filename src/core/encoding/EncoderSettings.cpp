#include "core/encoding/EncoderSettings.h"

#include <QHash>

namespace {

// Rows written as lists of their cells; missing cells are empty.
QList<TListRow> rows(std::initializer_list<std::initializer_list<const char *>> list)
{
    QList<TListRow> out;
    for (const auto &cells : list) {
        QString c[4];
        int i = 0;
        for (const char *cell : cells)
            if (i < 4)
                c[i++] = QString::fromUtf8(cell);
        out.append({c[0], c[1], c[2], c[3]});
    }
    return out;
}

// "Auto" followed by the numbers first..last, each with its description (if any).
QList<TListRow> autoThenNumbers(int first, int last, const QHash<int, QString> &descriptions = {})
{
    QList<TListRow> out{TListRow{QStringLiteral("Auto"), QString(), QString(), QString()}};
    for (int n = first; n <= last; ++n)
        out.append({QString::number(n), descriptions.value(n), {}, {}});
    return out;
}

QList<TListRow> numbers(int first, int last)
{
    QList<TListRow> out;
    for (int n = first; n <= last; ++n)
        out.append({QString::number(n), {}, {}, {}});
    return out;
}

QList<TListRow> aacQualityRows()
{
    static const int rates[30] = {20,  28,  36,  45,  52,  60,  70,  78,  88,  96,  102, 112, 122, 132, 140,
                                  148, 158, 170, 180, 190, 200, 212, 226, 238, 250, 264, 276, 288, 302, 318};
    QList<TListRow> out;
    for (int i = 0; i < 30; ++i)
        out.append({QString::number((i + 1) / 10.0, 'f', 1), QStringLiteral("~%1 kbit/s").arg(rates[i]), {}, {}});
    return out;
}

QList<TListRow> buildList(TSettingList list)
{
    switch (list) {
    case TSettingList::AudioChannels:
        return rows({{"Auto"}, {"1 - Mono"}, {"2 - Stereo"}, {"3"}, {"4"}, {"5"}, {"6"}});
    case TSettingList::AudioResampler:
        return rows({{"Auto"}, {"SoX (libsoxr)"}});
    case TSettingList::ParamOrder:
        return rows({{"A", "CL1", "CL2"},
                     {"CL1", "A", "CL2"},
                     {"CL1", "CL2", "A"},
                     {"A", "CL2", "CL1"},
                     {"CL2", "A", "CL1"},
                     {"CL2", "CL1", "A"}});
    case TSettingList::Mp3BitrateMode:
        return rows({{"CBR - Constant bitrate"}, {"ABR - Average bitrate"}, {"VBR - Variable / LAME preset"}});
    case TSettingList::Mp3Preset:
        return rows({{"-b320", "Insane", "320 kbit/s", "320 kbit/s CBR"},
                     {"-V 0", "Extreme", "~240", "220-260 kbit/s"},
                     {"-V 1", "", "~220", "190-250 kbit/s"},
                     {"-V 2", "Standard", "~190", "170-210 kbit/s"},
                     {"-V 3", "", "~170", "150-195 kbit/s"},
                     {"-V 4", "Medium", "~160", "140-185 kbit/s"},
                     {"-V 5", "", "~130", "120-150 kbit/s"},
                     {"-V 6", "", "~120", "100-130 kbit/s"},
                     {"-V 7", "", "~100", "80-120 kbit/s"},
                     {"-V 8", "", "~88", "70-105 kbit/s"},
                     {"-V 9", "", "~65", "45-85 kbit/s"}});
    case TSettingList::Mp3AlgoQuality:
        return autoThenNumbers(0, 9,
                               {{0, QStringLiteral("Highest quality")},
                                {2, QStringLiteral("Recommended")},
                                {5, QStringLiteral("LAME default")},
                                {6, QStringLiteral("Good quality")},
                                {7, QStringLiteral("Medium quality")},
                                {8, QStringLiteral("Low quality")},
                                {9, QStringLiteral("Poor quality")}});
    case TSettingList::Mp3StereoMode:
        return rows({{"Auto"}, {"L/R stereo"}, {"Mid/Side stereo (Joint stereo)"}});
    case TSettingList::Mp3BitReservoir:
        return rows({{"Auto"}, {"1", "Use bit reservoir"}, {"0", "Disabled"}});
    case TSettingList::OggBitrateMode:
        return rows({{"VBR - Nominal bitrate"}, {"VBR - Preset"}, {"VBR - Min / Max"}});
    case TSettingList::OggPreset:
        return rows({{"-q -1", "Poor quality", "48-64 kbit/s"},
                     {"-q 0", "Low quality", "64-80 kbit/s"},
                     {"-q 1", "", "80-96 kbit/s"},
                     {"-q 2", "Medium quality", "96-112 kbit/s"},
                     {"-q 3", "Good quality", "112-128 kbit/s"},
                     {"-q 4", "", "128-160 kbit/s"},
                     {"-q 5", "High quality", "160-192 kbit/s"},
                     {"-q 6", "", "192-224 kbit/s"},
                     {"-q 7", "", "224-256 kbit/s"},
                     {"-q 8", "Very high", "256-320 kbit/s"},
                     {"-q 9", "", "320-500 kbit/s"},
                     {"-q 10", "Best", "500-1000 kbit/s"}});
    case TSettingList::OggVorbisOutputExt:
        return rows({{"ogg"}, {"oga"}});
    case TSettingList::AacEncoder:
        return rows({{"FDK-AAC"}, {"FFmpeg-AAC"}});
    case TSettingList::AacFdkBitrateMode:
        return rows({{"CBR - Constant bitrate"}, {"VBR - Variable bitrate"}});
    case TSettingList::AacFdkPreset:
        return rows({{"1", "~ 32 kbps / channel"},
                     {"2", "~ 40 kbps / channel"},
                     {"3", "~ 48-56 kbps / channel"},
                     {"4", "~ 64 kbps / channel"},
                     {"5", "~ 80-96 kbps / channel"}});
    case TSettingList::AacFdkProfile:
        return rows({{"Auto"},
                     {"AAC-LC", "Low complexity"},
                     {"HE-AAC", "High efficiency"},
                     {"HE-AAC ver. 2", "Stereo only"},
                     {"LD", "Low delay AAC"},
                     {"ELD", "Enhanced low delay AAC"}});
    case TSettingList::AacFFmpegEncodingMethod:
        return rows({{"Auto"},
                     {"twoloop", "Two loop searching (TLS) method"},
                     {"anmr", "ANMR trellis-based (EXPERIMENTAL / SLOW)"},
                     {"fast", "Constant quantizer method"}});
    case TSettingList::AacFFmpegProfile:
        return rows({{"Auto"},
                     {"AAC-LC", "Low complexity"},
                     {"MPEG/AAC-LC"},
                     {"LTP", "Long term prediction"},
                     {"Main", "Main-type prediction"}});
    case TSettingList::AacFFmpegQuality:
        return aacQualityRows();
    case TSettingList::OpusBitrateMode:
        return rows({{"CBR - Constant bitrate"}, {"VBR - Variable bitrate"}, {"CVBR - Constrained VBR"}});
    case TSettingList::OpusAlgoComplexity:
        return autoThenNumbers(0, 10,
                               {{0, QStringLiteral("Low complexity & quality / Fastest")},
                                {4, QStringLiteral("Medium")},
                                {10, QStringLiteral("The highest complexity & quality / Slow")}});
    case TSettingList::OpusFrameDuration:
        return rows({{"Auto"}, {"2.5 ms"}, {"5 ms"}, {"10 ms"}, {"20 ms"}, {"40 ms"}, {"60 ms"}});
    case TSettingList::OpusLowpassFilter:
        return rows({{"Auto"}, {"4 000 Hz"}, {"6 000 Hz"}, {"8 000 Hz"}, {"12 000 Hz"}, {"20 000 Hz"}});
    case TSettingList::OpusTune:
        return rows({{"Auto"},
                     {"voip", "Tune low bitrates for speech"},
                     {"audio", "Tune low bitrates for music"},
                     {"lowdelay", "Restrict to only the lowest delay modes"}});
    case TSettingList::FlacBitDepth:
        return rows({{"Auto"}, {"16-bits"}, {"24-bits"}});
    case TSettingList::FlacCompressionLevel:
        return autoThenNumbers(0, 12,
                               {{0, QStringLiteral("Lowest")}, {5, QStringLiteral("Default")}, {12, QStringLiteral("Best")}});
    case TSettingList::FlacChannelMode:
        return rows({{"auto", "The mode is chosen automatically"},
                     {"indep", "Channels are independently coded"},
                     {"left_side"},
                     {"right_side"},
                     {"mid_side"}});
    case TSettingList::FlacExactRice:
        return rows({{"Auto"}, {"Yes"}, {"No"}});
    case TSettingList::FlacMultiDim:
        return rows({{"Auto"}, {"Yes (SLOW)"}, {"No"}});
    case TSettingList::FlacLpcPrecision:
        return autoThenNumbers(1, 15);
    case TSettingList::FlacLpcType:
        return rows({{"Auto"},
                     {"None"},
                     {"Fixed pre-defined coefficients"},
                     {"Levinson-Durbin recursion with Welch window"},
                     {"Cholesky factorization"}});
    case TSettingList::FlacPredictionOrderMethod:
        return rows({{"Auto"}, {"Estimate"}, {"2-level"}, {"4-level"}, {"8-level"}, {"full search"}, {"log search"}});
    case TSettingList::FlacPredictionOrder:
        return numbers(-1, 32);
    case TSettingList::FlacPartitionOrder:
        return numbers(-1, 8);
    case TSettingList::WavPackStereoMode:
        return rows({{"Auto"}, {"Mid/Side stereo (Joint stereo)"}, {"L/R stereo"}});
    case TSettingList::WavPackCompressionLevel:
        return rows({{"0", "Low compression. Fast"},
                     {"1", "Normal compression. Encoder default"},
                     {"2", "High compression. Medium speed"},
                     {"3", "Very high compression. Slow"},
                     {"4", "Very high. Predefined filters (-x2)"},
                     {"5", "Very high. Predefined filters (-x3)"},
                     {"6", "Very high. Custom filters (-x4)"},
                     {"7", "Very high. Custom filters (-x5)"},
                     {"8", "Very high. Custom filters (-x6)"}});
    case TSettingList::WavPackSampleFormat:
        return rows({{"Auto"},
                     {"u8p", "Unsigned 8-bit, planar / Bit depth: 8 bits"},
                     {"s16p", "Signed 16-bit, planar / Bit depth: 16 bits"},
                     {"s32p", "Signed 32-bits, planar / Bit depth: 24 bits"},
                     {"fltp", "Float, planar / Bit depth: 32 bits"}});
    case TSettingList::AlacSampleFormat:
        return rows({{"Auto"},
                     {"s16p", "Signed 16-bit, planar / Bit depth: 16 bits"},
                     {"s32p", "Signed 32-bit, planar / Bit depth: 24 bits"}});
    case TSettingList::WavCodec:
        return rows({{"Auto"},
                     {"pcm_s16le", "PCM signed 16-bit little-endian"},
                     {"pcm_s24le", "PCM signed 24-bit little-endian"},
                     {"pcm_s32le", "PCM signed 32-bit little-endian"},
                     {"pcm_s64le", "PCM signed 64-bit little-endian"},
                     {"pcm_u8", "PCM unsigned 8-bit"},
                     {"pcm_mulaw", "PCM mu-law / G.711 mu-law (8-bit)"},
                     {"pcm_f32le", "32-bit floating point little-endian"},
                     {"pcm_f64le", "64-bit floating point little-endian"}});
    case TSettingList::AacExtractFormat:
        return rows({{"M4A"}, {"AAC", "Audio Data Transport Stream (ADTS)"}, {"MKA", "Matroska Audio"}});
    }
    return {};
}

} // namespace

const QList<TListRow> &SettingListRows(TSettingList list)
{
    static const QHash<int, QList<TListRow>> all = [] {
        QHash<int, QList<TListRow>> h;
        for (int i = 0; i <= int(TSettingList::AacExtractFormat); ++i)
            h.insert(i, buildList(TSettingList(i)));
        return h;
    }();
    static const QList<TListRow> none;
    const auto it = all.constFind(int(list));
    return it == all.constEnd() ? none : *it;
}

int SettingListSize(TSettingList list)
{
    return int(SettingListRows(list).size());
}

QString SettingListValue(TSettingList list, int row)
{
    const QList<TListRow> &r = SettingListRows(list);
    return (row >= 0 && row < r.size()) ? r.at(row).Value : QString();
}

QStringList DefaultAudioBitrateItems()
{
    QStringList out;
    for (int v : {8,   16,  24,  32,  40,  48,  56,  64,  80,  96,   112,  128,  160,  192,  224,  256,  320,  384,
                  448, 512, 576, 640, 704, 768, 832, 896, 960, 1024, 1088, 1152, 1216, 1280, 1344, 1408, 1472})
        out << QString::number(v);
    return out;
}

QStringList DefaultAudioSamplingItems()
{
    QStringList out;
    for (int v : {8000, 11025, 16000, 22050, 24000, 32000, 44100, 48000})
        out << QString::number(v);
    return out;
}

QList<int> OggRateMenuItems()
{
    return {24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384, 448};
}

bool IsAutoText(const QString &text, const QString &autoWord)
{
    return text.trimmed().toUpper() == autoWord.trimmed().toUpper();
}

void SetDefault_MP3(EncoderSettings &s)
{
    const EncoderSettings d;
    s.Mp3BitrateMode = d.Mp3BitrateMode;
    s.Mp3Preset = d.Mp3Preset;
    s.Mp3AlgoQuality = d.Mp3AlgoQuality;
    s.Mp3LowpassFilterEnabled = d.Mp3LowpassFilterEnabled;
    s.Mp3LowpassFilter = d.Mp3LowpassFilter;
    s.Mp3StereoMode = d.Mp3StereoMode;
    s.Mp3BitReservoir = d.Mp3BitReservoir;
}

void SetDefault_Ogg(EncoderSettings &s)
{
    const EncoderSettings d;
    s.OggBitrateMode = d.OggBitrateMode;
    s.OggPreset = d.OggPreset;
    s.OggLowpassFilterEnabled = d.OggLowpassFilterEnabled;
    s.OggLowpassFilter = d.OggLowpassFilter;
    s.OggMinBitrate = d.OggMinBitrate;
    s.OggMaxBitrate = d.OggMaxBitrate;
    s.OggVorbisOutputExt = d.OggVorbisOutputExt;
}

void SetDefault_AAC(EncoderSettings &s, bool fdkAvailable)
{
    const EncoderSettings d;
    s.AacEncoder = fdkAvailable ? 0 : 1;
    s.AacFdkBitrateMode = d.AacFdkBitrateMode;
    s.AacFdkPreset = d.AacFdkPreset;
    s.AacFdkProfile = d.AacFdkProfile;
    s.AacFdkLowpassFilterEnabled = d.AacFdkLowpassFilterEnabled;
    s.AacFdkLowpassFilter = d.AacFdkLowpassFilter;
    s.AacFFmpegEncodingMethod = d.AacFFmpegEncodingMethod;
    s.AacFFmpegProfile = d.AacFFmpegProfile;
    s.AacFFmpegQualityEnabled = d.AacFFmpegQualityEnabled;
    s.AacFFmpegQuality = d.AacFFmpegQuality;
    s.AacFFmpegLowpassFilterEnabled = d.AacFFmpegLowpassFilterEnabled;
    s.AacFFmpegLowpassFilter = d.AacFFmpegLowpassFilter;
}

void SetDefault_Opus(EncoderSettings &s)
{
    const EncoderSettings d;
    s.OpusBitrateMode = d.OpusBitrateMode;
    s.OpusAlgoComplexity = d.OpusAlgoComplexity;
    s.OpusFrameDuration = d.OpusFrameDuration;
    s.OpusLowpassFilter = d.OpusLowpassFilter;
    s.OpusTune = d.OpusTune;
    s.OpusPacketLossEnabled = d.OpusPacketLossEnabled;
    s.OpusPacketLoss = d.OpusPacketLoss;
}

void SetDefault_Flac(EncoderSettings &s)
{
    const EncoderSettings d;
    s.FlacBitDepth = d.FlacBitDepth;
    s.FlacCompressionLevel = d.FlacCompressionLevel;
    s.FlacChannelModeEnabled = d.FlacChannelModeEnabled;
    s.FlacChannelMode = d.FlacChannelMode;
    s.FlacExactRice = d.FlacExactRice;
    s.FlacMultiDim = d.FlacMultiDim;
    s.FlacLpcPrecision = d.FlacLpcPrecision;
    s.FlacLpcType = d.FlacLpcType;
    s.FlacLpcPassesEnabled = d.FlacLpcPassesEnabled;
    s.FlacLpcPasses = d.FlacLpcPasses;
    s.FlacPredictionOrderMethod = d.FlacPredictionOrderMethod;
    s.FlacPredictionOrderEnabled = d.FlacPredictionOrderEnabled;
    s.FlacPredictionOrderMin = d.FlacPredictionOrderMin;
    s.FlacPredictionOrderMax = d.FlacPredictionOrderMax;
    s.FlacPartitionOrderEnabled = d.FlacPartitionOrderEnabled;
    s.FlacPartitionOrderMin = d.FlacPartitionOrderMin;
    s.FlacPartitionOrderMax = d.FlacPartitionOrderMax;
}

void SetDefault_WavPack(EncoderSettings &s)
{
    const EncoderSettings d;
    s.WavPackStereoMode = d.WavPackStereoMode;
    s.WavPackCompressionLevel = d.WavPackCompressionLevel;
    s.WavPackBlockSizeEnabled = d.WavPackBlockSizeEnabled;
    s.WavPackBlockSize = d.WavPackBlockSize;
    s.WavPackSampleFormat = d.WavPackSampleFormat;
}

void SetDefault_ALAC(EncoderSettings &s)
{
    s.AlacSampleFormat = EncoderSettings().AlacSampleFormat;
}

void SetDefault_WAV(EncoderSettings &s)
{
    s.WavCodec = EncoderSettings().WavCodec;
}

void SetDefaultParams(EncoderSettings &s, bool fdkAvailable, const QString &autoWord)
{
    const EncoderSettings d;
    s.OutputFormat = d.OutputFormat;
    s.AudioBitrate = autoWord;
    s.AudioSampling = autoWord;
    s.AudioResampler = d.AudioResampler;
    s.AudioChannels = d.AudioChannels;
    s.Volume = d.Volume;
    s.AudioTrackNo = d.AudioTrackNo;
    s.UserParamsCL1.clear();
    s.UserParamsCL2.clear();
    s.ParamOrder = d.ParamOrder;
    s.TimeStart = s.TimeEnd = false;
    s.TimeStartH = s.TimeStartM = s.TimeStartS = s.TimeStartMs = 0;
    s.TimeEndH = s.TimeEndM = s.TimeEndS = s.TimeEndMs = 0;
    s.Loudness = d.Loudness;
    SetDefault_MP3(s);
    SetDefault_Ogg(s);
    SetDefault_AAC(s, fdkAvailable);
    SetDefault_Opus(s);
    SetDefault_Flac(s);
    SetDefault_WavPack(s);
    SetDefault_ALAC(s);
    SetDefault_WAV(s);
}

int AacExtractFormatIndex(const QString &keyword)
{
    QString k = keyword.toLower();
    k.remove(QLatin1Char(' '));
    if (k == QLatin1String("aac"))
        return 1;
    if (k == QLatin1String("mka"))
        return 2;
    return 0;
}

QString AacExtractExtension(const EncoderSettings &s)
{
    static const char *const ext[3] = {"m4a", "aac", "mka"};
    return QString::fromLatin1(ext[AacExtractFormatIndex(s.AacExtractFormat)]);
}

QString OggOutputExtension(const EncoderSettings &s)
{
    return OggOutputExtIndex(s.OggVorbisOutputExt) == 1 ? QStringLiteral("oga") : QStringLiteral("ogg");
}

int OggOutputExtIndex(const QString &word)
{
    return word.trimmed().compare(QLatin1String("oga"), Qt::CaseInsensitive) == 0 ? 1 : 0;
}
