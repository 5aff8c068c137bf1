/*
 * Reads and writes encoder profiles as INI files and gathers the profile list. One key table
 * drives both directions: SaveProfile and LoadProfile walk it in order, and each key's kind picks
 * how a setting becomes stored text (writtenValue) and back (readKey). The two memo sections go in
 * just before the first ADDITIONAL key. Reading starts from the settings passed in, so for most
 * kinds a missing key keeps the current value. GetProfiles scans folders for .ini files, keeps the
 * first file of each name, checks each header through AP_AddProfile and sorts by SortIndex.
 */
#include "core/encoding/Profiles.h"

#include "core/base/Procs.h"

#include "core/base/IniFile.h"
#include "core/encoding/OutputFormats.h"

#include <QDir>
#include <QSet>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Key stores a pointer to one of these, and walkProfile compares that pointer, not the text, to
// find where the additional section begins.
const QString secMain = QStringLiteral("MAIN");
const QString secAudio = QStringLiteral("AUDIO");
const QString secCL1 = QStringLiteral("ADDITIONAL_CL1");
const QString secCL2 = QStringLiteral("ADDITIONAL_CL2");
const QString secAdditional = QStringLiteral("ADDITIONAL");

enum class Kind {
    Format,       // format name
    Bitrate,      // whole number or empty (Auto)
    Sampling,
    Row,          // the row of the key's list that stands for the value; a row outside takes the fallback
    RowClamped,   // the same, a row outside is clamped into the list
    Number,       // spin box value, limited to its range
    Unchecked,    // number taken as written
    Bool,
    Words,        // one word per value of an enumeration
    ListWord,     // the value's word of the key's list, or "Auto" for none
    Switch,       // the second word or anything else; read only when present
    Volume,
};

// One profile key: how it is stored and the setting it holds. A number or enumeration
// goes through Number, a word through Word; the key's list and words convert between
// the stored form and the value, in both directions.
struct Key {
    const QString *section = nullptr;
    const char *name = nullptr;
    Kind kind = Kind::Number;
    // Each builder sets only the reference its kind uses; currentRow and setFromRow test Word to
    // choose between the word and the number form.
    TSettingRef<int> Number;
    TSettingRef<bool> Flag;
    TSettingRef<QString> Word;
    TSettingList list = TSettingList::AudioChannels;
    // The row Kind::Row takes when the stored row lies outside the list.
    int fallback = 0; // row
    TIntRange range{0, 0};
    // For Words the value is the index of its word; Switch uses only entries 0 and 1.
    QStringList words;
};

// Number-based list key; the section defaults to AUDIO, and ParamOrder is the one key that passes
// ADDITIONAL.
Key row(const char *name, TSettingRef<int> f, TSettingList list, int fallback = 0, const QString *sec = &secAudio)
{
    Key k{sec, name, Kind::Row};
    k.Number = f;
    k.list = list;
    k.fallback = fallback;
    return k;
}
Key row(const char *name, TSettingRef<QString> f, TSettingList list, Kind kind = Kind::Row)
{
    Key k{&secAudio, name, kind};
    k.Word = f;
    k.list = list;
    return k;
}
// A stored row outside the list snaps to the nearest end instead of taking the fallback.
Key clampedRow(const char *name, TSettingRef<int> f, TSettingList list)
{
    Key k = row(name, f, list);
    k.kind = Kind::RowClamped;
    return k;
}
Key flag(const char *name, TSettingRef<bool> f, const QString *sec = &secAudio)
{
    Key k{sec, name, Kind::Bool};
    k.Flag = f;
    return k;
}
Key num(const char *name, TSettingRef<int> f, TIntRange range, const QString *sec = &secAudio)
{
    Key k{sec, name, Kind::Number};
    k.Number = f;
    k.range = range;
    return k;
}
Key words(const char *name, TSettingRef<int> f, Kind kind, QStringList w)
{
    Key k{&secAudio, name, kind};
    k.Number = f;
    k.words = std::move(w);
    return k;
}
Key listWord(const char *name, TSettingRef<QString> f, TSettingList list)
{
    return row(name, f, list, Kind::ListWord);
}
// Format, Bitrate and Sampling pass no reference; writtenValue and readKey handle them directly on
// the settings.
Key special(const char *name, Kind kind, TSettingRef<int> f = {})
{
    Key k{&secAudio, name, kind};
    k.Number = f;
    return k;
}

QStringList stereoWords()
{
    // Indexed by TStereoMode.
    return {QStringLiteral("Auto"), QStringLiteral("Stereo"), QStringLiteral("JointStereo")};
}

// Every profile key in the order it is written; reading and writing both come from here.
const QList<Key> &profileKeys()
{
    using L = TSettingList;
    // Built once. This order is the order keys are written and read, and the memo sections are
    // placed before the first ADDITIONAL entry.
    static const QList<Key> keys = {
        special("OutputFormat", Kind::Format),
        special("AudioBitrate", Kind::Bitrate),
        row("Mp3BitrateMode", SETTING(Mp3, BitrateMode), L::Mp3BitrateMode),
        row("Mp3Preset", SETTING(Mp3, Preset), L::Mp3Preset, 3),
        row("Mp3AlgoQuality", SETTING(Mp3, AlgoQuality), L::Mp3AlgoQuality),
        flag("Mp3LowpassFilterEnabled", SETTING(Mp3, LowpassFilterEnabled)),
        num("Mp3LowpassFilter", SETTING(Mp3, LowpassFilter), LowpassRangeWide),
        words("Mp3StereoMode", SETTING(Mp3, StereoMode), Kind::Words, stereoWords()),
        row("Mp3BitReservoir", SETTING(Mp3, BitReservoir), L::Mp3BitReservoir),
        row("OggBitrateMode", SETTING(Vorbis, BitrateMode), L::OggBitrateMode),
        row("OggPreset", SETTING(Vorbis, Preset), L::OggPreset, 6),
        flag("OggLowpassFilterEnabled", SETTING(Vorbis, LowpassFilterEnabled)),
        num("OggLowpassFilter", SETTING(Vorbis, LowpassFilter), LowpassRangeWide),
        num("OggMinBitrate", SETTING(Vorbis, MinBitrate), OggBitrateRange),
        num("OggMaxBitrate", SETTING(Vorbis, MaxBitrate), OggBitrateRange),
        words("AacEncoder", SETTING(Aac, Encoder), Kind::Switch, {QStringLiteral("fdk"), QStringLiteral("ffmpeg")}),
        row("AacFdkBitrateMode", SETTING(Aac, FdkBitrateMode), L::AacFdkBitrateMode),
        row("AacFdkPreset", SETTING(Aac, FdkPreset), L::AacFdkPreset, 3),
        row("AacFdkProfile", SETTING(Aac, FdkProfile), L::AacFdkProfile),
        flag("AacFdkLowpassFilterEnabled", SETTING(Aac, FdkLowpassFilterEnabled)),
        num("AacFdkLowpassFilter", SETTING(Aac, FdkLowpassFilter), LowpassRangeAac),
        row("AacFFmpegEncodingMethod", SETTING(Aac, FFmpegEncodingMethod), L::AacFFmpegEncodingMethod, Kind::RowClamped),
        flag("AacFFmpegQualityEnabled", SETTING(Aac, FFmpegQualityEnabled)),
        clampedRow("AacFFmpegQuality", SETTING(Aac, FFmpegQuality), L::AacFFmpegQuality),
        row("AacFFmpegProfile", SETTING(Aac, FFmpegProfile), L::AacFFmpegProfile),
        flag("AacFFmpegLowpassFilterEnabled", SETTING(Aac, FFmpegLowpassFilterEnabled)),
        num("AacFFmpegLowpassFilter", SETTING(Aac, FFmpegLowpassFilter), LowpassRangeAac),
        row("OpusBitrateMode", SETTING(Opus, BitrateMode), L::OpusBitrateMode, 1),
        row("OpusAlgoComplexity", SETTING(Opus, AlgoComplexity), L::OpusAlgoComplexity),
        row("OpusFrameDuration", SETTING(Opus, FrameDuration), L::OpusFrameDuration),
        row("OpusLowpassFilter", SETTING(Opus, LowpassFilter), L::OpusLowpassFilter),
        row("OpusTune", SETTING(Opus, Tune), L::OpusTune),
        flag("OpusPacketLossEnabled", SETTING(Opus, PacketLossEnabled)),
        num("OpusPacketLoss", SETTING(Opus, PacketLoss), OpusPacketLossRange),
        row("FlacBitDepth", SETTING(Flac, BitDepth), L::FlacBitDepth),
        row("FlacCompressionLevel", SETTING(Flac, CompressionLevel), L::FlacCompressionLevel),
        flag("FlacChannelModeEnabled", SETTING(Flac, ChannelModeEnabled)),
        row("FlacChannelMode", SETTING(Flac, ChannelMode), L::FlacChannelMode),
        row("FlacExactRice", SETTING(Flac, ExactRice), L::FlacExactRice),
        row("FlacMultiDim", SETTING(Flac, MultiDim), L::FlacMultiDim),
        row("FlacLpcPrecision", SETTING(Flac, LpcPrecision), L::FlacLpcPrecision),
        row("FlacLpcType", SETTING(Flac, LpcType), L::FlacLpcType),
        flag("FlacLpcPassesEnabled", SETTING(Flac, LpcPassesEnabled)),
        num("FlacLpcPasses", SETTING(Flac, LpcPasses), FlacLpcPassesRange),
        flag("FlacPredictionOrderEnabled", SETTING(Flac, PredictionOrderEnabled)),
        row("FlacPredictionOrderMethod", SETTING(Flac, PredictionOrderMethod), L::FlacPredictionOrderMethod),
        row("FlacPredictionOrderMin", SETTING(Flac, PredictionOrderMin), L::FlacPredictionOrder),
        row("FlacPredictionOrderMax", SETTING(Flac, PredictionOrderMax), L::FlacPredictionOrder),
        flag("FlacPartitionOrderEnabled", SETTING(Flac, PartitionOrderEnabled)),
        row("FlacPartitionOrderMin", SETTING(Flac, PartitionOrderMin), L::FlacPartitionOrder),
        row("FlacPartitionOrderMax", SETTING(Flac, PartitionOrderMax), L::FlacPartitionOrder),
        words("WavPackStereoMode", SETTING(WavPack, StereoMode), Kind::Words, stereoWords()),
        row("WavPackCompressionLevel", SETTING(WavPack, CompressionLevel), L::WavPackCompressionLevel, 1),
        flag("WavPackBlockSizeEnabled", SETTING(WavPack, BlockSizeEnabled)),
        num("WavPackBlockSize", SETTING(WavPack, BlockSize), WavPackBlockSizeRange),
        listWord("WavPackSampleFormat", SETTING(WavPack, SampleFormat), L::WavPackSampleFormat),
        listWord("AlacSampleFormat", SETTING(Alac, SampleFormat), L::AlacSampleFormat),
        listWord("WavCodec", SETTING(Wav, Codec), L::WavCodec),
        special("AudioSampling", Kind::Sampling),
        special("AudioChannels", Kind::Unchecked, SETTING(Audio, Channels)),
        special("Volume", Kind::Volume, SETTING(Audio, Volume)),
        words("AudioResampler", SETTING(Audio, Resampler), Kind::Switch, {QString(), QStringLiteral("sox")}),
        // ADDITIONAL
        row("ParamOrder", SETTING(Additional, ParamOrder), L::ParamOrder, 1, &secAdditional),
        flag("TimeStart", SETTING(Additional, TimeStart), &secAdditional),
        num("TimeStartH", SETTING(Additional, TimeStartH), HoursRange, &secAdditional),
        num("TimeStartM", SETTING(Additional, TimeStartM), MinutesRange, &secAdditional),
        num("TimeStartS", SETTING(Additional, TimeStartS), SecondsRange, &secAdditional),
        num("TimeStartMs", SETTING(Additional, TimeStartMs), MillisecondsRange, &secAdditional),
        flag("TimeEnd", SETTING(Additional, TimeEnd), &secAdditional),
        num("TimeEndH", SETTING(Additional, TimeEndH), HoursRange, &secAdditional),
        num("TimeEndM", SETTING(Additional, TimeEndM), MinutesRange, &secAdditional),
        num("TimeEndS", SETTING(Additional, TimeEndS), SecondsRange, &secAdditional),
        num("TimeEndMs", SETTING(Additional, TimeEndMs), MillisecondsRange, &secAdditional),
    };
    return keys;
}

// The text a rate box saves: the trimmed number, or nothing for Auto and other words.
QString rateForSave(const QString &text)
{
    const QString t = text.trimmed();
    int v = 0;
    // Keeps the trimmed text only when StrToIntStrict accepts it, so "Auto" and any other word
    // save as an empty value.
    return StrToIntStrict(t, v) ? t : QString();
}

// The row of the key's list standing for the current value (-1 for none).
int currentRow(const Key &k, const EncoderSettings &s)
{
    // -1 when the value has no row; Row then writes -1, and on reading a missing key defaults to
    // that -1, which is outside the list and so takes the fallback.
    return k.Word ? SettingListRowOfWord(k.list, k.Word.get(s)) : SettingListRowOf(k.list, k.Number.get(s));
}

void setFromRow(const Key &k, EncoderSettings &s, int row)
{
    // QList::value gives an empty word or 0 for a row outside the list.
    if (k.Word)
        k.Word.set(s, SettingListWords(k.list).value(row));
    else
        k.Number.set(s, SettingListNumbers(k.list).value(row));
}

QString writtenValue(const Key &k, const EncoderSettings &s)
{
    switch (k.kind) {
    case Kind::Format:
        return GetAudioCodecIniName(s.OutputFormat, GetAudioCodecIniName(0, {}));
    case Kind::Bitrate:
        return rateForSave(s.Audio.Bitrate);
    case Kind::Sampling:
        return rateForSave(s.Audio.Sampling);
    case Kind::Row:
    case Kind::RowClamped:
        // Stored as the row number, not the value, so a saved file only means the same thing while
        // the list keeps its order.
        return QString::number(currentRow(k, s));
    case Kind::Bool:
        return k.Flag.get(s) ? QStringLiteral("1") : QStringLiteral("0");
    case Kind::Words:
        // A value outside the word list writes the first word.
        return k.words.value(k.Number.get(s), k.words.first());
    case Kind::Switch:
        // Any value other than 1 writes word 0; for AudioResampler word 0 is empty, so the key is
        // written with an empty value.
        return k.words.at(k.Number.get(s) == 1 ? 1 : 0);
    case Kind::ListWord: {
        const QString v = k.Word.get(s);
        // An empty setting is written as "Auto" rather than as an empty value.
        return v.isEmpty() ? QStringLiteral("Auto") : v;
    }
    case Kind::Number:
    case Kind::Unchecked:
    case Kind::Volume:
        break;
    }
    // Number, Unchecked and Volume are written as the plain number.
    return QString::number(k.Number.get(s));
}

void readKey(const Key &k, const TIniFile &ini, EncoderSettings &s, const QString &autoWord)
{
    const QString sec = *k.section;
    const QString name = QString::fromLatin1(k.name);
    switch (k.kind) {
    case Kind::Format: {
        const QString current = GetAudioCodecIniName(s.OutputFormat, QString());
        // The current format's name is the default, so a missing key keeps the format; an unknown
        // name gives format 0.
        s.OutputFormat = GetAudioCodecIndexByIniName(ini.readString(sec, name, current), 0);
        break;
    }
    case Kind::Bitrate:
        // SelectRateItem puts a stored number that the box does not list at the top of its items,
        // so it can still be shown.
        s.Audio.Bitrate = SelectRateItem(ini.readString(sec, name, s.Audio.Bitrate), s.Audio.BitrateItems, autoWord);
        break;
    case Kind::Sampling:
        s.Audio.Sampling = SelectRateItem(ini.readString(sec, name, s.Audio.Sampling), s.Audio.SamplingItems, autoWord);
        break;
    case Kind::Row: {
        const int v = ini.readInteger(sec, name, currentRow(k, s));
        // For Mp3Preset, whose fallback is 3, a stored 99 or -5 sets row 3, and so does a missing
        // key while the current value has no row.
        setFromRow(k, s, (v >= 0 && v < SettingListSize(k.list)) ? v : k.fallback);
        break;
    }
    case Kind::RowClamped:
        setFromRow(k, s, qBound(0, ini.readInteger(sec, name, currentRow(k, s)), SettingListSize(k.list) - 1));
        break;
    case Kind::Unchecked:
        k.Number.set(s, ini.readInteger(sec, name, k.Number.get(s)));
        break;
    case Kind::Bool:
        k.Flag.set(s, ini.readBool(sec, name, k.Flag.get(s)));
        break;
    case Kind::Number:
        // Limited to the key's range: with a range of 1 to 10, a stored 15 becomes 10.
        k.Number.set(s, qBound(k.range.Min, ini.readInteger(sec, name, k.Number.get(s)), k.range.Max));
        break;
    case Kind::Words: {
        const QString v = ini.readString(sec, name, k.words.value(k.Number.get(s)));
        // An unknown or empty word selects index 0; if two words matched, the last would win.
        int found = 0;
        for (int i = 0; i < k.words.size(); ++i)
            if (k.words.at(i).compare(v, Qt::CaseInsensitive) == 0)
                found = i;
        k.Number.set(s, found);
        break;
    }
    case Kind::Switch:
        if (ini.valueExists(sec, name))
            k.Number.set(s, ini.readString(sec, name).trimmed().toLower() == k.words.at(1) ? 1 : 0);
        break;
    case Kind::ListWord:
        if (ini.valueExists(sec, name))
            k.Word.set(s, SettingListWords(k.list).value(SettingListRowOfWord(k.list, ini.readString(sec, name))));
        break;
    case Kind::Volume:
        // The volume bar's own minimum is 1.
        k.Number.set(s, qMax(VolumeRange.Min, qBound(0, ini.readInteger(sec, name, k.Number.get(s)), VolumeRange.Max)));
        break;
    }
}

void writeMemo(TIniFile &ini, const QString &section, QStringList &lines)
{
    // Trimmed in place, so the caller's list is changed too.
    for (QString &l : lines)
        l = l.trimmed();
    // Rewritten from scratch; a section that stays keeps its place in the file.
    if (lines.isEmpty()) {
        ini.eraseSection(section);
        return;
    }
    ini.clearSection(section);
    // Lines beyond MaxProfileMemoLines are not saved.
    const int n = int(qMin<qsizetype>(lines.size(), MaxProfileMemoLines));
    for (int i = 0; i < n; ++i)
        ini.writeBoundedString(section, QStringLiteral("Line_%1").arg(i + 1, 3, 10, QLatin1Char('0')), lines.at(i));
}

void readMemo(const TIniFile &ini, const QString &section, QStringList &lines)
{
    // A missing section leaves the lines in force, while a section that is present but empty
    // clears them.
    if (!ini.sectionExists(section))
        return;
    lines.clear();
    const QStringList keys = ini.keys(section);
    for (const QString &k : keys) {
        // The reading limit MaxProfileMemoLinesRead is separate from the writing limit
        // MaxProfileMemoLines.
        if (lines.size() >= MaxProfileMemoLinesRead)
            break;
        // Key names are not checked; every key of the section is read, in the order ini.keys gives
        // them.
        lines << ini.readBoundedString(section, k);
    }
}

// The profile in file order: every key, with the memos between the audio and the
// additional sections.
template <class Memos, class EachKey>
void walkProfile(Memos memos, EachKey eachKey)
{
    bool memosDone = false;
    for (const Key &k : profileKeys()) {
        // Compared by address with secAdditional; memosDone makes sure the memos are placed only
        // once.
        if (k.section == &secAdditional && !memosDone) {
            memos();
            memosDone = true;
        }
        eachKey(k);
    }
}

bool sameKeyText(const QString &a, const char *b)
{
    // Header comparisons ignore surrounding blanks and case.
    return a.trimmed().compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}

// Orders by SortIndex, ascending. The sort is not stable, so profiles with equal indices, such as
// all the -1 ones, may leave the name order GetProfiles gave them.
void quickSort(QList<TProfileInfo> &a, qsizetype lo, qsizetype hi)
{
    // Recurse into the smaller part and loop over the larger, so the depth stays small;
    // the two parts are disjoint, so the result is the same as sorting lo..j then i..hi.
    while (lo < hi) {
        qsizetype i = lo;
        qsizetype j = hi;
        // The middle element's value is copied, because swaps may move that element.
        const double pivot = a.at((lo + hi) / 2).SortIndex;
        while (i <= j) {
            while (a.at(i).SortIndex < pivot)
                ++i;
            while (a.at(j).SortIndex > pivot)
                --j;
            if (i <= j) {
                a.swapItemsAt(i, j);
                ++i;
                --j;
            }
        }
        // Recursing only into the shorter side keeps the recursion depth logarithmic in the list
        // size.
        if (j - lo < hi - i) {
            if (lo < j)
                quickSort(a, lo, j);
            lo = i;
        } else {
            if (i < hi)
                quickSort(a, i, hi);
            hi = j;
        }
    }
}

bool hexValue(const QString &digits, quint32 &value)
{
    // One to eight hex digits, so the value fits in 32 bits; signs, blanks and prefixes are
    // rejected here.
    static const QRegularExpression re(QStringLiteral("^[0-9A-Fa-f]{1,8}$"));
    if (!re.match(digits).hasMatch())
        return false;
    bool ok = false;
    value = digits.toUInt(&ok, 16);
    return ok;
}

} // namespace

QString SelectRateItem(const QString &value, QStringList &items, const QString &autoWord)
{
    QString t = value;
    // Only spaces are removed: "44 100" becomes 44100.
    t.remove(QLatin1Char(' '));
    int v = 0;
    // A word such as Auto, or any other non-number, gives autoWord.
    if (!StrToIntStrict(t, v))
        return autoWord;
    const QString text = QString::number(v);
    // items is changed: a number it lacks is inserted at the front.
    if (!items.contains(text))
        items.insert(0, text);
    return text;
}

bool SaveProfile(const QString &fileName, EncoderSettings &s)
{
    if (fileName.isEmpty())
        return false;
    TIniFile ini(fileName);
    // AP_AddProfile lists only files whose AppName and AppVer match these, so a saved profile must
    // carry both.
    ini.writeString(secMain, QStringLiteral("AppName"), QString::fromLatin1(ProfileAppName));
    ini.writeString(secMain, QStringLiteral("AppVer"), QString::fromLatin1(ProfileAppVer));
    walkProfile(
        [&] {
            writeMemo(ini, secCL1, s.Additional.UserParamsCL1);
            writeMemo(ini, secCL2, s.Additional.UserParamsCL2);
        },
        [&](const Key &k) { ini.writeString(*k.section, QString::fromLatin1(k.name), writtenValue(k, s)); });
    WriteLoudnessProfileKeys(ini, s.Loudness);
    return ini.updateFile();
}

bool LoadProfile(const QString &fileName, EncoderSettings &s, const QString &autoWord)
{
    const QFileInfo fi(fileName);
    // A missing name, a folder or an absent file gives false and leaves s unchanged.
    if (fileName.isEmpty() || !fi.isFile())
        return false;
    const TIniFile ini(fileName);
    walkProfile(
        [&] {
            readMemo(ini, secCL1, s.Additional.UserParamsCL1);
            readMemo(ini, secCL2, s.Additional.UserParamsCL2);
        },
        [&](const Key &k) { readKey(k, ini, s, autoWord); });
    ReadLoudnessProfileKeys(ini, s.Loudness);
    // True as soon as the file exists, however many keys it lacks.
    return true;
}

TColor ParseColorText(const QString &text, TColor def)
{
    QString t = text.trimmed();
    if (t.isEmpty())
        return def;

    // The three-digit form doubles each digit: "#abc" becomes "#aabbcc", which is
    // RGB(170,187,204).
    if (t.startsWith(QLatin1Char('#'))) {
        QString h = t.mid(1);
        if (h.size() == 3)
            h = QString(h.at(0)) + h.at(0) + h.at(1) + h.at(1) + h.at(2) + h.at(2);
        quint32 v = 0;
        if (h.size() != 6 || !hexValue(h, v))
            return def;
        // In #RRGGBB the first two digits are red.
        return RGBColor(int((v >> 16) & 0xFF), int((v >> 8) & 0xFF), int(v & 0xFF));
    }

    bool rgbForm = false;
    if (t.startsWith(QLatin1String("rgb("), Qt::CaseInsensitive) && t.endsWith(QLatin1Char(')'))) {
        // "rgb(" and ")" are stripped, and the inside must then give exactly three parts.
        t = t.mid(4, t.size() - 5).trimmed();
        rgbForm = true;
    }
    static const QRegularExpression sep(QStringLiteral("[,\\s]+"));
    const QStringList parts = t.split(sep, Qt::SkipEmptyParts);
    // Three decimal parts separated by commas or blanks, each 0 to 255: "10, 20 30" gives
    // RGB(10,20,30).
    if (parts.size() == 3) {
        int c[3];
        for (int i = 0; i < 3; ++i) {
            bool ok = false;
            c[i] = parts.at(i).toInt(&ok, 10);
            if (!ok || c[i] < 0 || c[i] > 255)
                return def;
        }
        return RGBColor(c[0], c[1], c[2]);
    }
    // An rgb( form without three parts, or any other text with several parts, gives def.
    if (rgbForm || parts.size() != 1)
        return def;

    // A single token is read as hex with an optional "$" or "0x" prefix, and used directly as a
    // TColor value rather than going through RGBColor.
    if (t.startsWith(QLatin1Char('$')))
        t.remove(0, 1);
    else if (t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        t.remove(0, 2);
    quint32 v = 0;
    if (!hexValue(t, v) || v > 0xFFFFFF)
        return def;
    return TColor(v);
}

bool AP_AddProfile(const QString &fileName, QList<TProfileInfo> &list)
{
    const TIniFile ini(fileName);
    // Both header keys must match, ignoring case and blanks, or the file is not listed and false
    // is returned.
    if (!sameKeyText(ini.readString(secMain, QStringLiteral("AppVer")), ProfileAppVer)
        || !sameKeyText(ini.readString(secMain, QStringLiteral("AppName")), ProfileAppName))
        return false;

    const QFileInfo fi(fileName);
    TProfileInfo p;
    p.ShortFileName = fi.fileName();
    p.FileName = fi.absoluteFilePath();
    // Without DisplayName, the file name minus its last extension is shown: "rock.v2.ini" shows
    // "rock.v2".
    p.DisplayName = ini.readString(secMain, QStringLiteral("DisplayName"), fi.completeBaseName());
    p.ProfileType = ini.readString(secMain, QStringLiteral("Type"));
    p.Extract = p.ProfileType.trimmed().compare(QLatin1String("EXTRACT"), Qt::CaseInsensitive) == 0;
    // The C locale with group separators rejected makes "1.5" parse the same on every system, and
    // makes "1,000" fail.
    QLocale c = QLocale::c();
    c.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    const double sortIndex = c.toDouble(ini.readString(secMain, QStringLiteral("SortIndex")).trimmed(), &ok);
    // A missing, unparsable, infinite or NaN SortIndex becomes -1, which sorts before any
    // non-negative index.
    p.SortIndex = (ok && std::isfinite(sortIndex)) ? sortIndex : -1;
    // White stands for "no colour", which ProfileItemLook treats as unset.
    p.BgColor = ParseColorText(ini.readString(secMain, QStringLiteral("BgColor")), clWhite);
    p.FontColor = ParseColorText(ini.readString(secMain, QStringLiteral("FontColor")), clWhite);
    list.append(p);
    return true;
}

void SortProfiles(QList<TProfileInfo> &list)
{
    if (list.size() > 1)
        quickSort(list, 0, list.size() - 1);
}

QList<TProfileInfo> GetProfiles(const QString &profilesDir, const QString &lastProfileFile)
{
    if (profilesDir.isEmpty())
        return {};
    // An empty folder name gives an empty list.
    return GetProfiles(QStringList{profilesDir}, lastProfileFile);
}

QList<TProfileInfo> GetProfiles(const QStringList &profilesDirs, const QString &lastProfileFile)
{
    QFileInfoList files;
    QSet<QString> names;
    QSet<QString> seenDirs;
    for (const QString &d : profilesDirs) {
        if (d.isEmpty())
            continue;
        QDir dir(d);
        // The canonical path catches one folder listed twice through different spellings or links;
        // when there is none, the absolute path is used.
        const QString key = dir.canonicalPath().isEmpty() ? dir.absolutePath() : dir.canonicalPath();
        if (seenDirs.contains(key))
            continue;
        seenDirs.insert(key);
        dir.setNameFilters({QStringLiteral("*.ini")});
        dir.setFilter(QDir::Files | QDir::Hidden);
        for (const QFileInfo &fi : dir.entryInfoList()) {
            // Names compare case-insensitively, and a name found in an earlier folder hides the
            // same name in later ones, so with GetAppProfiles the file in ProfilesDir wins over
            // the one in ShippedProfilesDir.
            if (names.contains(fi.fileName().toLower()))
                continue;
            names.insert(fi.fileName().toLower());
            files << fi;
        }
    }
    // The name order is only the starting point that SortProfiles then reorders by SortIndex.
    std::stable_sort(files.begin(), files.end(), [](const QFileInfo &a, const QFileInfo &b) {
        return a.fileName().compare(b.fileName(), Qt::CaseInsensitive) < 0;
    });
    QList<TProfileInfo> list;
    const QFileInfo last(lastProfileFile);
    for (const QFileInfo &fi : std::as_const(files)) {
        // The last-session file is left out of the list when it lies in one of the folders; it is
        // compared by absolute path and, when it exists, by canonical path.
        if (!lastProfileFile.isEmpty()
            && (fi.absoluteFilePath() == last.absoluteFilePath()
                || (last.exists() && fi.canonicalFilePath() == last.canonicalFilePath())))
            continue;
        // The result is ignored: a file whose header does not match is simply not listed.
        AP_AddProfile(fi.absoluteFilePath(), list);
    }
    SortProfiles(list);
    return list;
}

QList<TProfileInfo> GetAppProfiles(const TAppFiles &app)
{
    return GetProfiles(QStringList{app.ProfilesDir, app.ShippedProfilesDir}, app.LastProfileFile);
}

QString ProfileItemText(const TProfileInfo &info, const QString &extractText)
{
    // Extract profiles all show the caller's fixed text instead of their own name.
    if (info.Extract)
        return extractText;
    QString t = info.DisplayName;
    // "\n" and "\t", written in the file as two characters each, become a real newline and tab; a
    // newline makes the item paint on several lines.
    t.replace(QLatin1String("\\n"), QLatin1String("\n"));
    t.replace(QLatin1String("\\t"), QLatin1String("\t"));
    return t;
}

bool LoadLastSessionProfile(const TAppFiles &app, EncoderSettings &s, const QString &autoWord)
{
    return LoadProfile(app.LastProfileFile, s, autoWord);
}

bool SaveLastSessionProfile(const TAppFiles &app, EncoderSettings &s)
{
    return SaveProfile(app.LastProfileFile, s);
}
