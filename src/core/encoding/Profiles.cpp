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

const QString secMain = QStringLiteral("MAIN");
const QString secAudio = QStringLiteral("AUDIO");
const QString secCL1 = QStringLiteral("ADDITIONAL_CL1");
const QString secCL2 = QStringLiteral("ADDITIONAL_CL2");
const QString secAdditional = QStringLiteral("ADDITIONAL");

enum class Kind {
    Format,          // format name
    Bitrate,         // whole number or empty (Auto)
    Sampling,
    Index,           // row of a list; out of range takes the fallback
    IndexClamped,    // row of a list; out of range is clamped
    IndexUnchecked,  // row taken as written
    Bool,
    Number,          // spin box value, limited to its range
    Words,           // one word per row
    AacEncoder,      // "fdk" / "ffmpeg"
    WavCodec,        // the row's value
    Resampler,       // "" / "sox"
    Volume,
};

struct Key {
    const QString *section;
    const char *name;
    Kind kind;
    int EncoderSettings::*intField = nullptr;
    bool EncoderSettings::*boolField = nullptr;
    TSettingList list = TSettingList::AudioChannels;
    int fallback = 0;
    TIntRange range{0, 0};
    QStringList words;
};

Key idx(const char *name, int EncoderSettings::*f, TSettingList list, int fallback = 0, const QString *sec = &secAudio)
{
    return {sec, name, Kind::Index, f, nullptr, list, fallback, {}, {}};
}
Key clampIdx(const char *name, int EncoderSettings::*f, TSettingList list)
{
    return {&secAudio, name, Kind::IndexClamped, f, nullptr, list, 0, {}, {}};
}
Key flag(const char *name, bool EncoderSettings::*f, const QString *sec = &secAudio)
{
    return {sec, name, Kind::Bool, nullptr, f, {}, 0, {}, {}};
}
Key num(const char *name, int EncoderSettings::*f, TIntRange range, const QString *sec = &secAudio)
{
    return {sec, name, Kind::Number, f, nullptr, {}, 0, range, {}};
}
Key words(const char *name, int EncoderSettings::*f, QStringList w)
{
    return {&secAudio, name, Kind::Words, f, nullptr, {}, 0, {}, std::move(w)};
}
Key special(const char *name, Kind kind, int EncoderSettings::*f = nullptr)
{
    return {&secAudio, name, kind, f, nullptr, {}, 0, {}, {}};
}

// Every profile key in the order it is written; reading and writing both come from here.
const QList<Key> &profileKeys()
{
    using S = EncoderSettings;
    using L = TSettingList;
    static const QList<Key> keys = {
        special("OutputFormat", Kind::Format, &S::OutputFormat),
        special("AudioBitrate", Kind::Bitrate),
        idx("Mp3BitrateMode", &S::Mp3BitrateMode, L::Mp3BitrateMode),
        idx("Mp3Preset", &S::Mp3Preset, L::Mp3Preset, 3),
        idx("Mp3AlgoQuality", &S::Mp3AlgoQuality, L::Mp3AlgoQuality),
        flag("Mp3LowpassFilterEnabled", &S::Mp3LowpassFilterEnabled),
        num("Mp3LowpassFilter", &S::Mp3LowpassFilter, LowpassRangeWide),
        words("Mp3StereoMode", &S::Mp3StereoMode, {QStringLiteral("Auto"), QStringLiteral("Stereo"), QStringLiteral("JointStereo")}),
        idx("Mp3BitReservoir", &S::Mp3BitReservoir, L::Mp3BitReservoir),
        idx("OggBitrateMode", &S::OggBitrateMode, L::OggBitrateMode),
        idx("OggPreset", &S::OggPreset, L::OggPreset, 6),
        flag("OggLowpassFilterEnabled", &S::OggLowpassFilterEnabled),
        num("OggLowpassFilter", &S::OggLowpassFilter, LowpassRangeWide),
        num("OggMinBitrate", &S::OggMinBitrate, OggBitrateRange),
        num("OggMaxBitrate", &S::OggMaxBitrate, OggBitrateRange),
        special("AacEncoder", Kind::AacEncoder, &S::AacEncoder),
        idx("AacFdkBitrateMode", &S::AacFdkBitrateMode, L::AacFdkBitrateMode),
        idx("AacFdkPreset", &S::AacFdkPreset, L::AacFdkPreset, 3),
        idx("AacFdkProfile", &S::AacFdkProfile, L::AacFdkProfile),
        flag("AacFdkLowpassFilterEnabled", &S::AacFdkLowpassFilterEnabled),
        num("AacFdkLowpassFilter", &S::AacFdkLowpassFilter, LowpassRangeAac),
        clampIdx("AacFFmpegEncodingMethod", &S::AacFFmpegEncodingMethod, L::AacFFmpegEncodingMethod),
        flag("AacFFmpegQualityEnabled", &S::AacFFmpegQualityEnabled),
        clampIdx("AacFFmpegQuality", &S::AacFFmpegQuality, L::AacFFmpegQuality),
        idx("AacFFmpegProfile", &S::AacFFmpegProfile, L::AacFFmpegProfile),
        flag("AacFFmpegLowpassFilterEnabled", &S::AacFFmpegLowpassFilterEnabled),
        num("AacFFmpegLowpassFilter", &S::AacFFmpegLowpassFilter, LowpassRangeAac),
        idx("OpusBitrateMode", &S::OpusBitrateMode, L::OpusBitrateMode, 1),
        idx("OpusAlgoComplexity", &S::OpusAlgoComplexity, L::OpusAlgoComplexity),
        idx("OpusFrameDuration", &S::OpusFrameDuration, L::OpusFrameDuration),
        idx("OpusLowpassFilter", &S::OpusLowpassFilter, L::OpusLowpassFilter),
        idx("OpusTune", &S::OpusTune, L::OpusTune),
        flag("OpusPacketLossEnabled", &S::OpusPacketLossEnabled),
        num("OpusPacketLoss", &S::OpusPacketLoss, OpusPacketLossRange),
        idx("FlacBitDepth", &S::FlacBitDepth, L::FlacBitDepth),
        idx("FlacCompressionLevel", &S::FlacCompressionLevel, L::FlacCompressionLevel),
        flag("FlacChannelModeEnabled", &S::FlacChannelModeEnabled),
        idx("FlacChannelMode", &S::FlacChannelMode, L::FlacChannelMode),
        idx("FlacExactRice", &S::FlacExactRice, L::FlacExactRice),
        idx("FlacMultiDim", &S::FlacMultiDim, L::FlacMultiDim),
        idx("FlacLpcPrecision", &S::FlacLpcPrecision, L::FlacLpcPrecision),
        idx("FlacLpcType", &S::FlacLpcType, L::FlacLpcType),
        flag("FlacLpcPassesEnabled", &S::FlacLpcPassesEnabled),
        num("FlacLpcPasses", &S::FlacLpcPasses, FlacLpcPassesRange),
        flag("FlacPredictionOrderEnabled", &S::FlacPredictionOrderEnabled),
        idx("FlacPredictionOrderMethod", &S::FlacPredictionOrderMethod, L::FlacPredictionOrderMethod),
        idx("FlacPredictionOrderMin", &S::FlacPredictionOrderMin, L::FlacPredictionOrder),
        idx("FlacPredictionOrderMax", &S::FlacPredictionOrderMax, L::FlacPredictionOrder),
        flag("FlacPartitionOrderEnabled", &S::FlacPartitionOrderEnabled),
        idx("FlacPartitionOrderMin", &S::FlacPartitionOrderMin, L::FlacPartitionOrder),
        idx("FlacPartitionOrderMax", &S::FlacPartitionOrderMax, L::FlacPartitionOrder),
        words("WavPackStereoMode", &S::WavPackStereoMode, {QStringLiteral("Auto"), QStringLiteral("JointStereo"), QStringLiteral("Stereo")}),
        idx("WavPackCompressionLevel", &S::WavPackCompressionLevel, L::WavPackCompressionLevel, 1),
        flag("WavPackBlockSizeEnabled", &S::WavPackBlockSizeEnabled),
        num("WavPackBlockSize", &S::WavPackBlockSize, WavPackBlockSizeRange),
        words("WavPackSampleFormat", &S::WavPackSampleFormat,
              {QStringLiteral("Auto"), QStringLiteral("u8p"), QStringLiteral("s16p"), QStringLiteral("s32p"), QStringLiteral("fltp")}),
        words("AlacSampleFormat", &S::AlacSampleFormat, {QStringLiteral("Auto"), QStringLiteral("s16p"), QStringLiteral("s32p")}),
        special("WavCodec", Kind::WavCodec, &S::WavCodec),
        special("AudioSampling", Kind::Sampling),
        special("AudioChannels", Kind::IndexUnchecked, &S::AudioChannels),
        special("Volume", Kind::Volume, &S::Volume),
        special("AudioResampler", Kind::Resampler, &S::AudioResampler),
        // ADDITIONAL
        idx("ParamOrder", &S::ParamOrder, L::ParamOrder, 1, &secAdditional),
        flag("TimeStart", &S::TimeStart, &secAdditional),
        num("TimeStartH", &S::TimeStartH, HoursRange, &secAdditional),
        num("TimeStartM", &S::TimeStartM, MinutesRange, &secAdditional),
        num("TimeStartS", &S::TimeStartS, SecondsRange, &secAdditional),
        num("TimeStartMs", &S::TimeStartMs, MillisecondsRange, &secAdditional),
        flag("TimeEnd", &S::TimeEnd, &secAdditional),
        num("TimeEndH", &S::TimeEndH, HoursRange, &secAdditional),
        num("TimeEndM", &S::TimeEndM, MinutesRange, &secAdditional),
        num("TimeEndS", &S::TimeEndS, SecondsRange, &secAdditional),
        num("TimeEndMs", &S::TimeEndMs, MillisecondsRange, &secAdditional),
    };
    return keys;
}

// The text a rate box saves: the trimmed number, or nothing for Auto and other words.
QString rateForSave(const QString &text)
{
    const QString t = text.trimmed();
    int v = 0;
    return StrToIntStrict(t, v) ? t : QString();
}

QString writtenValue(const Key &k, const EncoderSettings &s)
{
    switch (k.kind) {
    case Kind::Format:
        return GetAudioCodecIniName(s.OutputFormat, GetAudioCodecIniName(0, {}));
    case Kind::Bitrate:
        return rateForSave(s.AudioBitrate);
    case Kind::Sampling:
        return rateForSave(s.AudioSampling);
    case Kind::Bool:
        return s.*k.boolField ? QStringLiteral("1") : QStringLiteral("0");
    case Kind::Words: {
        const int i = s.*k.intField;
        return (i >= 0 && i < k.words.size()) ? k.words.at(i) : k.words.first();
    }
    case Kind::AacEncoder:
        return s.AacEncoder == 1 ? QStringLiteral("ffmpeg") : QStringLiteral("fdk");
    case Kind::WavCodec: {
        const QString v = s.WavCodec > 0 ? SettingListValue(TSettingList::WavCodec, s.WavCodec) : QString();
        return v.isEmpty() ? QStringLiteral("Auto") : v;
    }
    case Kind::Resampler:
        return s.AudioResampler == 1 ? QStringLiteral("sox") : QString();
    default:
        return QString::number(s.*k.intField);
    }
}

void readKey(const Key &k, const TIniFile &ini, EncoderSettings &s, const QString &autoWord)
{
    const QString sec = *k.section;
    const QString name = QString::fromLatin1(k.name);
    switch (k.kind) {
    case Kind::Format: {
        const QString current = GetAudioCodecIniName(s.OutputFormat, QString());
        s.OutputFormat = GetAudioCodecIndexByIniName(ini.readString(sec, name, current), 0);
        break;
    }
    case Kind::Bitrate:
        s.AudioBitrate = SelectRateItem(ini.readString(sec, name, s.AudioBitrate), s.AudioBitrateItems, autoWord);
        break;
    case Kind::Sampling:
        s.AudioSampling = SelectRateItem(ini.readString(sec, name, s.AudioSampling), s.AudioSamplingItems, autoWord);
        break;
    case Kind::Index: {
        const int v = ini.readInteger(sec, name, s.*k.intField);
        s.*k.intField = (v >= 0 && v < SettingListSize(k.list)) ? v : k.fallback;
        break;
    }
    case Kind::IndexClamped:
        s.*k.intField = qBound(0, ini.readInteger(sec, name, s.*k.intField), SettingListSize(k.list) - 1);
        break;
    case Kind::IndexUnchecked:
        s.*k.intField = ini.readInteger(sec, name, s.*k.intField);
        break;
    case Kind::Bool:
        s.*k.boolField = ini.readBool(sec, name, s.*k.boolField);
        break;
    case Kind::Number:
        s.*k.intField = qBound(k.range.Min, ini.readInteger(sec, name, s.*k.intField), k.range.Max);
        break;
    case Kind::Words: {
        const int cur = s.*k.intField;
        const QString current = (cur >= 0 && cur < k.words.size()) ? k.words.at(cur) : QString();
        const QString v = ini.readString(sec, name, current);
        int found = 0;
        for (int i = 0; i < k.words.size(); ++i)
            if (k.words.at(i).compare(v, Qt::CaseInsensitive) == 0)
                found = i;
        s.*k.intField = found;
        break;
    }
    case Kind::AacEncoder:
        if (ini.valueExists(sec, name))
            s.AacEncoder = ini.readString(sec, name).trimmed().toLower() == QLatin1String("ffmpeg") ? 1 : 0;
        break;
    case Kind::WavCodec:
        if (ini.valueExists(sec, name)) {
            const QString v = ini.readString(sec, name).toLower();
            const QList<TListRow> &rows = SettingListRows(TSettingList::WavCodec);
            int found = 0;
            for (int i = 0; i < rows.size(); ++i)
                if (rows.at(i).Value.trimmed().toLower() == v) {
                    found = i;
                    break;
                }
            s.WavCodec = found;
        }
        break;
    case Kind::Resampler:
        if (ini.valueExists(sec, name))
            s.AudioResampler = ini.readString(sec, name).trimmed().toLower() == QLatin1String("sox") ? 1 : 0;
        break;
    case Kind::Volume:
        // The volume bar's own minimum is 1.
        s.Volume = qMax(VolumeRange.Min, qBound(0, ini.readInteger(sec, name, s.Volume), VolumeRange.Max));
        break;
    }
}

void writeMemo(TIniFile &ini, const QString &section, QStringList &lines)
{
    for (QString &l : lines)
        l = l.trimmed();
    // Rewritten from scratch; a section that stays keeps its place in the file.
    if (lines.isEmpty()) {
        ini.eraseSection(section);
        return;
    }
    ini.clearSection(section);
    const int n = int(qMin<qsizetype>(lines.size(), MaxProfileMemoLines));
    for (int i = 0; i < n; ++i)
        ini.writeBoundedString(section, QStringLiteral("Line_%1").arg(i + 1, 3, 10, QLatin1Char('0')), lines.at(i));
}

void readMemo(const TIniFile &ini, const QString &section, QStringList &lines)
{
    if (!ini.sectionExists(section))
        return;
    lines.clear();
    const QStringList keys = ini.keys(section);
    for (const QString &k : keys) {
        if (lines.size() >= MaxProfileMemoLinesRead)
            break;
        lines << ini.readBoundedString(section, k);
    }
}

bool sameKeyText(const QString &a, const char *b)
{
    return a.trimmed().compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}

void quickSort(QList<TProfileInfo> &a, qsizetype lo, qsizetype hi)
{
    // Recurse into the smaller part and loop over the larger, so the depth stays small;
    // the two parts are disjoint, so the result is the same as sorting lo..j then i..hi.
    while (lo < hi) {
        qsizetype i = lo;
        qsizetype j = hi;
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
    t.remove(QLatin1Char(' '));
    int v = 0;
    if (!StrToIntStrict(t, v))
        return autoWord;
    const QString text = QString::number(v);
    if (!items.contains(text))
        items.insert(0, text);
    return text;
}

bool SaveProfile(const QString &fileName, EncoderSettings &s)
{
    if (fileName.isEmpty())
        return false;
    TIniFile ini(fileName);
    ini.writeString(secMain, QStringLiteral("AppName"), QString::fromLatin1(ProfileAppName));
    ini.writeString(secMain, QStringLiteral("AppVer"), QString::fromLatin1(ProfileAppVer));
    bool memosWritten = false;
    for (const Key &k : profileKeys()) {
        // The memos sit between the audio and the additional sections.
        if (k.section == &secAdditional && !memosWritten) {
            writeMemo(ini, secCL1, s.UserParamsCL1);
            writeMemo(ini, secCL2, s.UserParamsCL2);
            memosWritten = true;
        }
        ini.writeString(*k.section, QString::fromLatin1(k.name), writtenValue(k, s));
    }
    WriteLoudnessProfileKeys(ini, s.Loudness);
    return ini.updateFile();
}

bool LoadProfile(const QString &fileName, EncoderSettings &s, const QString &autoWord)
{
    const QFileInfo fi(fileName);
    if (fileName.isEmpty() || !fi.isFile())
        return false;
    const TIniFile ini(fileName);
    bool memosRead = false;
    for (const Key &k : profileKeys()) {
        if (k.section == &secAdditional && !memosRead) {
            readMemo(ini, secCL1, s.UserParamsCL1);
            readMemo(ini, secCL2, s.UserParamsCL2);
            memosRead = true;
        }
        readKey(k, ini, s, autoWord);
    }
    ReadLoudnessProfileKeys(ini, s.Loudness);
    return true;
}

TColor ParseColorText(const QString &text, TColor def)
{
    QString t = text.trimmed();
    if (t.isEmpty())
        return def;

    if (t.startsWith(QLatin1Char('#'))) {
        QString h = t.mid(1);
        if (h.size() == 3)
            h = QString(h.at(0)) + h.at(0) + h.at(1) + h.at(1) + h.at(2) + h.at(2);
        quint32 v = 0;
        if (h.size() != 6 || !hexValue(h, v))
            return def;
        return RGBColor(int((v >> 16) & 0xFF), int((v >> 8) & 0xFF), int(v & 0xFF));
    }

    bool rgbForm = false;
    if (t.startsWith(QLatin1String("rgb("), Qt::CaseInsensitive) && t.endsWith(QLatin1Char(')'))) {
        t = t.mid(4, t.size() - 5).trimmed();
        rgbForm = true;
    }
    static const QRegularExpression sep(QStringLiteral("[,\\s]+"));
    const QStringList parts = t.split(sep, Qt::SkipEmptyParts);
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
    if (rgbForm || parts.size() != 1)
        return def;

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
    if (!sameKeyText(ini.readString(secMain, QStringLiteral("AppVer")), ProfileAppVer)
        || !sameKeyText(ini.readString(secMain, QStringLiteral("AppName")), ProfileAppName))
        return false;

    const QFileInfo fi(fileName);
    TProfileInfo p;
    p.ShortFileName = fi.fileName();
    p.FileName = fi.absoluteFilePath();
    p.DisplayName = ini.readString(secMain, QStringLiteral("DisplayName"), fi.completeBaseName());
    p.ProfileType = ini.readString(secMain, QStringLiteral("Type"));
    p.Extract = p.ProfileType.trimmed().compare(QLatin1String("EXTRACT"), Qt::CaseInsensitive) == 0;
    QLocale c = QLocale::c();
    c.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    const double sortIndex = c.toDouble(ini.readString(secMain, QStringLiteral("SortIndex")).trimmed(), &ok);
    p.SortIndex = (ok && std::isfinite(sortIndex)) ? sortIndex : -1;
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
        const QString key = dir.canonicalPath().isEmpty() ? dir.absolutePath() : dir.canonicalPath();
        if (seenDirs.contains(key))
            continue;
        seenDirs.insert(key);
        dir.setNameFilters({QStringLiteral("*.ini")});
        dir.setFilter(QDir::Files | QDir::Hidden);
        for (const QFileInfo &fi : dir.entryInfoList()) {
            if (names.contains(fi.fileName().toLower()))
                continue;
            names.insert(fi.fileName().toLower());
            files << fi;
        }
    }
    std::stable_sort(files.begin(), files.end(), [](const QFileInfo &a, const QFileInfo &b) {
        return a.fileName().compare(b.fileName(), Qt::CaseInsensitive) < 0;
    });
    QList<TProfileInfo> list;
    const QFileInfo last(lastProfileFile);
    for (const QFileInfo &fi : std::as_const(files)) {
        if (!lastProfileFile.isEmpty()
            && (fi.absoluteFilePath() == last.absoluteFilePath()
                || (last.exists() && fi.canonicalFilePath() == last.canonicalFilePath())))
            continue;
        AP_AddProfile(fi.absoluteFilePath(), list);
    }
    SortProfiles(list);
    return list;
}

QList<TProfileInfo> GetAppProfiles(const TAppParams &app)
{
    return GetProfiles(QStringList{app.ProfilesDir, app.ShippedProfilesDir}, app.LastProfileFile);
}

QString ProfileItemText(const TProfileInfo &info, const QString &extractText)
{
    if (info.Extract)
        return extractText;
    QString t = info.DisplayName;
    t.replace(QLatin1String("\\n"), QLatin1String("\n"));
    t.replace(QLatin1String("\\t"), QLatin1String("\t"));
    return t;
}

bool LoadLastSessionProfile(const TAppParams &app, EncoderSettings &s, const QString &autoWord)
{
    return LoadProfile(app.LastProfileFile, s, autoWord);
}

bool SaveLastSessionProfile(const TAppParams &app, EncoderSettings &s)
{
    return SaveProfile(app.LastProfileFile, s);
}
