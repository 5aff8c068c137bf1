/*
 * Builds the fixed choice lists of the encoder settings panel (the rows shown, the number or word
 * each row stands for), the default settings, and the rules that turn stored words into valid
 * extensions. Each kind of list is built once, for every TSettingList id, on first use, and kept
 * in a function-local static, so callers get references that stay valid. Rows, numbers and words
 * of one list line up by row index; SettingListRowOf and SettingListRowOfWord map a stored value
 * back to its row. The settings-file rows read two words through the keyword functions, so
 * whatever text the file holds ends up as one of their outputs.
 */
#include "core/encoding/EncoderSettings.h"

#include <QHash>


namespace {

// Rows written as lists of their cells; missing cells are empty.
QList<TListRow> rows(std::initializer_list<std::initializer_list<const char *>> list)
{
    // Each inner list becomes one TListRow, its first cell going to Value; {"Auto"} gives Value
    // "Auto" and three empty cells.
    QList<TListRow> out;
    for (const auto &cells : list) {
        QString c[4];
        int i = 0;
        // Cells beyond the fourth are dropped.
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
    // With "Auto" at row 0, number n lands at row n - first + 1: autoThenNumbers(0, 9) puts 5 at
    // row 6. The matching number lists give the Auto row its own value, such as -1 or 0.
    QList<TListRow> out{TListRow{QStringLiteral("Auto"), QString(), QString(), QString()}};
    for (int n = first; n <= last; ++n)
        out.append({QString::number(n), descriptions.value(n), {}, {}});
    return out;
}

QList<TListRow> numbers(int first, int last)
{
    QList<TListRow> out;
    // No Auto row: numbers(-1, 32) puts -1 at row 0 and 32 at row 33, matching range(-1, 32) row
    // for row.
    for (int n = first; n <= last; ++n)
        out.append({QString::number(n), {}, {}, {}});
    return out;
}

QList<TListRow> aacQualityRows()
{
    // One approximate rate per quality step, 30 entries for the 30 rows built below.
    static const int rates[30] = {20,  28,  36,  45,  52,  60,  70,  78,  88,  96,  102, 112, 122, 132, 140,
                                  148, 158, 170, 180, 190, 200, 212, 226, 238, 250, 264, 276, 288, 302, 318};
    QList<TListRow> out;
    for (int i = 0; i < 30; ++i)
        out.append({QString::number((i + 1) / 10.0, 'f', 1), QStringLiteral("~%1 kbit/s").arg(rates[i]), {}, {}});
    return out;
}

QList<TListRow> buildList(TSettingList list)
{
    // The row order of every case must agree with the same list's case in buildNumbers or
    // buildWords, because a row index is how a stored value is found.
    switch (list) {
    case TSettingList::AudioChannels:
        return rows({{"Auto"}, {"1 - Mono"}, {"2 - Stereo"}, {"3"}, {"4"}, {"5"}, {"6"}});
    case TSettingList::AudioResampler:
        return rows({{"Auto"}, {"SoX (libsoxr)"}});
    case TSettingList::ParamOrder:
        // The six orders must follow the TParamOrder values from poApp_User1_User2 to
        // poUser2_User1_App, which buildNumbers gives in sequence.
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
        // Rows Auto, 1, 0 stand for the tri-state Auto, On, Off, the same numbers FlacExactRice
        // and FlacMultiDim use.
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
        // FDK first, FFmpeg second, in step with the order buildNumbers gives for AacEncoder.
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
        // No "Auto" row here; the word list starts with "auto" itself, so row 0 still has a
        // non-empty word.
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
        // 16 rows: "Auto" and 1..15. The number list range(0, 15) also has 16 entries, so Auto
        // stands for 0 and row n for n.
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
        // Joint stereo comes before L/R here, the reverse of Mp3StereoMode, and buildNumbers
        // reverses the numbers too, so the same row index means different modes in the two lists.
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
        // Rows M4A, AAC, MKA line up with indexes 0..2 of AacExtractFormatIndex and with the words
        // "m4a", "aac", "mka".
        return rows({{"M4A"}, {"AAC", "Audio Data Transport Stream (ADTS)"}, {"MKA", "Matroska Audio"}});
    }
    // Reached only for values outside the enum.
    return {};
}

// Both ends are included; first greater than last gives an empty list.
QList<int> range(int first, int last)
{
    QList<int> out;
    for (int n = first; n <= last; ++n)
        out << n;
    return out;
}

QStringList words(std::initializer_list<const char *> list)
{
    QStringList out;
    for (const char *w : list)
        out << QString::fromLatin1(w);
    return out;
}

// The values the rows of a list stand for; a list of words gives no numbers.
QList<int> buildNumbers(TSettingList list)
{
    using L = TSettingList;
    // Lists made of words fall to the default and have no numbers, so SettingListRowOf gives -1
    // for them.
    switch (list) {
    // Lines up with the channel rows only while MaxAudioChannels + 1 equals their count of seven.
    case L::AudioChannels: return range(0, MaxAudioChannels);
    case L::AudioResampler: return {int(TResampler::Auto), int(TResampler::Sox)};
    case L::ParamOrder: return range(poApp_User1_User2, poUser2_User1_App);
    case L::Mp3BitrateMode: return {bmCbr, bmAbr, bmPreset};
    case L::Mp3Preset: return range(-1, 9); // "-b320" first, then -V 0..9
    case L::Mp3AlgoQuality: return range(-1, 9);
    case L::Mp3StereoMode: return {int(TStereoMode::Auto), int(TStereoMode::Stereo), int(TStereoMode::JointStereo)};
    case L::Mp3BitReservoir:
    case L::FlacExactRice:
    case L::FlacMultiDim: return {int(TTriState::Auto), int(TTriState::On), int(TTriState::Off)};
    case L::OggBitrateMode:
        return {int(TVorbisBitrateMode::Nominal), int(TVorbisBitrateMode::Preset), int(TVorbisBitrateMode::MinMax)};
    // Twelve values for twelve rows, so row 0 ("-q -1") stands for -1 and every other row for its
    // own q value.
    case L::OggPreset: return range(-1, 10);
    case L::AacEncoder: return {int(TAacEncoder::Fdk), int(TAacEncoder::FFmpeg)};
    case L::AacFdkBitrateMode: return {int(TAacFdkBitrateMode::Cbr), int(TAacFdkBitrateMode::Vbr)};
    case L::AacFdkPreset: return range(1, 5);
    case L::AacFFmpegQuality: return range(1, 30);
    case L::OpusBitrateMode: return {int(TOpusBitrateMode::Cbr), int(TOpusBitrateMode::Vbr), int(TOpusBitrateMode::Cvbr)};
    case L::OpusAlgoComplexity: return range(-1, 10);
    // 0 stands for the "Auto" row, the rest are the Hz values the rows show.
    case L::OpusLowpassFilter: return {0, 4000, 6000, 8000, 12000, 20000};
    case L::FlacBitDepth: return {0, 16, 24};
    case L::FlacCompressionLevel: return range(-1, 12);
    case L::FlacLpcPrecision: return range(0, 15);
    case L::FlacPredictionOrder: return range(-1, 32);
    case L::FlacPartitionOrder: return range(-1, 8);
    case L::WavPackStereoMode:
        return {int(TStereoMode::Auto), int(TStereoMode::JointStereo), int(TStereoMode::Stereo)};
    case L::WavPackCompressionLevel: return range(0, 8);
    default: return {};
    }
}

QStringList buildWords(TSettingList list)
{
    using L = TSettingList;
    switch (list) {
    case L::OggVorbisOutputExt: return words({"ogg", "oga"});
    // Each "Auto" row maps to an empty word; the other words are the values of the row order
    // above.
    case L::AacFdkProfile: return words({"", "aac_low", "aac_he", "aac_he_v2", "aac_ld", "aac_eld"});
    case L::AacFFmpegEncodingMethod: return words({"", "twoloop", "anmr", "fast"});
    case L::AacFFmpegProfile: return words({"", "aac_low", "mpeg2_aac_low", "aac_ltp", "aac_main"});
    case L::OpusFrameDuration: return words({"", "2.5", "5", "10", "20", "40", "60"});
    case L::OpusTune: return words({"", "voip", "audio", "lowdelay"});
    case L::FlacChannelMode: return words({"auto", "indep", "left_side", "right_side", "mid_side"});
    case L::FlacLpcType: return words({"", "none", "fixed", "levinson", "cholesky"});
    case L::FlacPredictionOrderMethod: return words({"", "estimation", "2level", "4level", "8level", "search", "log"});
    case L::WavPackSampleFormat: return words({"", "u8p", "s16p", "s32p", "fltp"});
    case L::AlacSampleFormat: return words({"", "s16p", "s32p"});
    // The words are taken from the rows themselves, so the codec names and their rows cannot drift
    // apart.
    case L::WavCodec: {
        // The codec names are the list's own first cells.
        QStringList out{QString()};
        const QList<TListRow> all = buildList(list);
        // Starts at row 1 because row 0 is "Auto", whose word is the empty text added first.
        for (qsizetype r = 1; r < all.size(); ++r)
            out << all.at(r).Value;
        return out;
    }
    case L::AacExtractFormat: return words({"m4a", "aac", "mka"});
    default: return {};
    }
}

// Each T gets its own static, so rows, numbers and words are cached apart; the build function
// passed on the first call fills the cache and later arguments are ignored. Function-local static
// initialization is done once even with several threads.
template <class T>
const T &perList(TSettingList list, T (*build)(TSettingList))
{
    static const QList<T> all = [build] {
        QList<T> out;
        // Builds ids 0 through AacExtractFormat, so an id added after AacExtractFormat gets no
        // entry and reads as the empty none.
        for (int i = 0; i <= int(TSettingList::AacExtractFormat); ++i)
            out << build(TSettingList(i));
        return out;
    }();
    static const T none;
    const int i = int(list);
    // Out-of-range ids return the shared empty value, so the returned reference is always valid.
    return (i >= 0 && i < all.size()) ? all.at(i) : none;
}

} // namespace

const QList<TListRow> &SettingListRows(TSettingList list)
{
    return perList<QList<TListRow>>(list, &buildList);
}

int SettingListSize(TSettingList list)
{
    return int(SettingListRows(list).size());
}

QString SettingListValue(TSettingList list, int row)
{
    const QList<TListRow> &r = SettingListRows(list);
    // A row outside the list gives an empty text rather than failing.
    return (row >= 0 && row < r.size()) ? r.at(row).Value : QString();
}

const QList<int> &SettingListNumbers(TSettingList list)
{
    return perList<QList<int>>(list, &buildNumbers);
}

const QStringList &SettingListWords(TSettingList list)
{
    return perList<QStringList>(list, &buildWords);
}

int SettingListRowOf(TSettingList list, int number)
{
    // -1 when the number is not in the list or the list has no numbers.
    return int(SettingListNumbers(list).indexOf(number));
}

int SettingListRowOfWord(TSettingList list, const QString &word)
{
    const QStringList &w = SettingListWords(list);
    // Compares without case, so "OGA" finds row 1 of OggVorbisOutputExt; -1 when nothing matches.
    for (int r = 0; r < w.size(); ++r)
        if (w.at(r).compare(word, Qt::CaseInsensitive) == 0)
            return r;
    return -1;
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
    // Both sides are trimmed and upper-cased, so " auto " matches "Auto".
    return text.trimmed().toUpper() == autoWord.trimmed().toUpper();
}

TAacSettings DefaultAacSettings(bool fdkAvailable)
{
    TAacSettings d;
    // FDK-AAC is the default whenever it is available; otherwise FFmpeg's encoder.
    d.Encoder = fdkAvailable ? TAacEncoder::Fdk : TAacEncoder::FFmpeg;
    return d;
}

void SetDefaultParams(EncoderSettings &s, bool fdkAvailable, const QString &autoWord)
{
    // Starts from default settings and keeps only the bitrate and sampling item lists and the
    // extraction settings of s; both rates become the auto word and the AAC encoder follows
    // fdkAvailable.
    EncoderSettings d;
    d.Audio.Bitrate = d.Audio.Sampling = autoWord;
    d.Audio.BitrateItems = s.Audio.BitrateItems;
    d.Audio.SamplingItems = s.Audio.SamplingItems;
    d.Aac = DefaultAacSettings(fdkAvailable);
    d.Extract = s.Extract;
    s = d;
}

int AacExtractFormatIndex(const QString &keyword)
{
    // Lower-cased and stripped of spaces, so "A A C" gives "aac" and index 1; any other text gives
    // 0.
    QString k = keyword.toLower();
    k.remove(QLatin1Char(' '));
    if (k == QLatin1String("aac"))
        return 1;
    if (k == QLatin1String("mka"))
        return 2;
    return 0;
}

QString AacExtractFormatFromKeyword(const QString &word)
{
    // The index is always 0, 1 or 2, so the lookup stays inside the table.
    static const char *const ext[3] = {"m4a", "aac", "mka"};
    return QString::fromLatin1(ext[AacExtractFormatIndex(word)]);
}

QString AacExtractExtension(const EncoderSettings &s)
{
    return AacExtractFormatFromKeyword(s.Extract.Format);
}

QString OggVorbisOutputExtFromKeyword(const QString &word)
{
    // Only "oga" (trimmed, any case) keeps "oga"; every other text becomes "ogg".
    return OggOutputExtIndex(word) == 1 ? QStringLiteral("oga") : QStringLiteral("ogg");
}

QString OggOutputExtension(const EncoderSettings &s)
{
    return OggVorbisOutputExtFromKeyword(s.Vorbis.OutputExt);
}

int OggOutputExtIndex(const QString &word)
{
    // " OGA " gives 1; any other text gives 0.
    return word.trimmed().compare(QLatin1String("oga"), Qt::CaseInsensitive) == 0 ? 1 : 0;
}

namespace {

// A word the settings file keeps, read through the rule that turns any stored text
// into one of the words.
template <auto Group, auto Field, QString (*FromKeyword)(const QString &)>
TSettingsRow<EncoderSettings> keywordRow(int order, const char *name)
{
    using E = EncoderSettings;
    // The getter returns the stored word; the reader falls back to the current value when the key
    // is absent, then passes the text through FromKeyword, so the field always holds one of that
    // function's results. Group and Field pick the member, such as s.Extract.Format.
    return WordKey<E>(order, name, [](E &s) { return (s.*Group).*Field; },
                      [](const TIniFile &ini, const QString &sec, const QString &key, E &s, const TSettingsEnv &) {
                          QString &v = (s.*Group).*Field;
                          v = FromKeyword(ini.readString(sec, key, v));
                      });
}

} // namespace

const TSettingsRows<EncoderSettings> &EncoderSettingsFileRows()
{
    // Built once; the two rows pair each stored key with its keyword rule.
    static const TSettingsRows<EncoderSettings> rows = {
        keywordRow<&EncoderSettings::Extract, &TExtractSettings::Format, &AacExtractFormatFromKeyword>(
            43, "AacExtractFormat"),
        keywordRow<&EncoderSettings::Vorbis, &TVorbisSettings::OutputExt, &OggVorbisOutputExtFromKeyword>(
            44, "OggVorbisOutputExt"),
    };
    return rows;
}
