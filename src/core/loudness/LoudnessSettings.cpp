/*
 * Converts the loudness settings between their command-line words and numbers and their profile
 * keys in section ADDITIONAL, and checks their ranges. Modes and tag choices share one index
 * order: off 0, track 1, album 2. wordIndex, word and the enum casts all rely on that order, and
 * profiles store the index as an integer rather than the word.
 */
#include "core/loudness/LoudnessSettings.h"

#include "core/base/IniFile.h"
#include "core/base/Procs.h"
#include "core/i18n/AppStrings.h"

#include <QRegularExpression>

#include <cmath>

namespace {

const QString secAdditional = QStringLiteral("ADDITIONAL");
const QString keyMode = QStringLiteral("LoudnessMode");
const QString keyTarget = QStringLiteral("LoudnessTarget");
const QString keyTruePeak = QStringLiteral("LoudnessTruePeak");
const QString keyTags = QStringLiteral("ReplayGainTags");

// Index of word in off/track/album, -1 when it is none of them.
int wordIndex(const QString &word)
{
    // Surrounding spaces and letter case are ignored, so " Album " gives 2.
    const QString w = word.trimmed().toLower();
    if (w == QLatin1String("off"))
        return 0;
    if (w == QLatin1String("track"))
        return 1;
    if (w == QLatin1String("album"))
        return 2;
    return -1;
}

QString word(int index)
{
    switch (index) {
    case 1:
        return QStringLiteral("track");
    case 2:
        return QStringLiteral("album");
    // Any index other than 1 or 2 reads as "off".
    default:
        return QStringLiteral("off");
    }
}

bool inRange(double v, double lo, double hi)
{
    // NaN and infinities fail the range check.
    return std::isfinite(v) && v >= lo && v <= hi;
}

QString numberText(double v)
{
    return QString::number(v, 'g', 6);
}

// The strict parse must succeed and the value must lie within [lo, hi]. Otherwise out keeps its
// old value, and *error, when given, gets the message with the text.
bool parseNumber(const QString &text, double lo, double hi, double &out, QString *error, const QString &message)
{
    double v = 0;
    if (StrToFloatStrict(text, v) && inRange(v, lo, hi)) {
        out = v;
        return true;
    }
    if (error)
        *error = FormatMsg(message, text);
    return false;
}

// Numbers are written as the user set them, without a trailing ".0" or exponent.
QString profileNumber(double v)
{
    // -18 gives "-18.00" and then "-18"; -1.5 gives "-1.50" and then "-1.5"; 0 gives "0".
    return QString::number(v, 'f', 2).remove(QRegularExpression(QStringLiteral("\\.?0+$")));
}

// An unreadable value gives def; a readable one is clamped, so a target of -80 reads as -70.
double readNumber(const TIniFile &ini, const QString &key, double def, double lo, double hi)
{
    double v = 0;
    if (!StrToFloatStrict(ini.readString(secAdditional, key), v))
        return def;
    return qBound(lo, v, hi);
}

int readIndex(const TIniFile &ini, const QString &key)
{
    int v = 0;
    // An unreadable value or one outside 0 to 2 gives 0, which is off.
    if (!StrToIntStrict(ini.readString(secAdditional, key), v) || v < 0 || v > 2)
        return 0;
    return v;
}

} // namespace

QString ValidateLoudnessSettings(const TLoudnessSettings &s, const TLoudnessTexts &texts)
{
    // The enums are unsigned, so only the upper bound needs checking; the checks run in field
    // order and report the first failure.
    if (s.LoudnessMode > lmAlbum)
        return FormatMsg(texts.BadMode, QString::number(int(s.LoudnessMode)));
    if (s.ReplayGainTags > rgAlbum)
        return FormatMsg(texts.BadReplayGainTags, QString::number(int(s.ReplayGainTags)));
    if (!inRange(s.LoudnessTarget, LoudnessTargetMin, LoudnessTargetMax))
        return FormatMsg(texts.BadTarget, numberText(s.LoudnessTarget));
    if (!inRange(s.LoudnessTruePeak, TruePeakMin, TruePeakMax))
        return FormatMsg(texts.BadTruePeak, numberText(s.LoudnessTruePeak));
    return {};
}

namespace {

// One of off/track/album into its enumeration; else false, with *error from badText.
template <class E>
bool parseWord(const QString &w, E &value, QString *error, const QString &badText)
{
    const int i = wordIndex(w);
    if (i < 0) {
        if (error)
            *error = FormatMsg(badText, w);
        return false;
    }
    // Valid because both enumerations list off, track and album as 0, 1 and 2.
    value = E(i);
    return true;
}

} // namespace

bool ParseLoudnessMode(const QString &w, TLoudnessMode &mode, QString *error, const TLoudnessTexts &texts)
{
    return parseWord(w, mode, error, texts.BadMode);
}

bool ParseReplayGainTags(const QString &w, TReplayGainTags &tags, QString *error, const TLoudnessTexts &texts)
{
    return parseWord(w, tags, error, texts.BadReplayGainTags);
}

bool ParseLoudnessTarget(const QString &text, double &lufs, QString *error, const TLoudnessTexts &texts)
{
    return parseNumber(text, LoudnessTargetMin, LoudnessTargetMax, lufs, error, texts.BadTarget);
}

bool ParseTruePeak(const QString &text, double &dbtp, QString *error, const TLoudnessTexts &texts)
{
    return parseNumber(text, TruePeakMin, TruePeakMax, dbtp, error, texts.BadTruePeak);
}

QString LoudnessModeWord(TLoudnessMode mode)
{
    return word(int(mode));
}

QString ReplayGainTagsWord(TReplayGainTags tags)
{
    return word(int(tags));
}

void ReadLoudnessProfileKeys(const TIniFile &ini, TLoudnessSettings &s)
{
    // Each key is read on its own, so one bad key does not reset the others.
    s.LoudnessMode = TLoudnessMode(readIndex(ini, keyMode));
    s.LoudnessTarget = readNumber(ini, keyTarget, LoudnessTargetDefault, LoudnessTargetMin, LoudnessTargetMax);
    s.LoudnessTruePeak = readNumber(ini, keyTruePeak, TruePeakDefault, TruePeakMin, TruePeakMax);
    s.ReplayGainTags = TReplayGainTags(readIndex(ini, keyTags));
}

void WriteLoudnessProfileKeys(TIniFile &ini, const TLoudnessSettings &s)
{
    ini.writeInteger(secAdditional, keyMode, int(s.LoudnessMode));
    // Numbers are written with at most two decimals, so a value with more is stored rounded.
    ini.writeString(secAdditional, keyTarget, profileNumber(s.LoudnessTarget));
    ini.writeString(secAdditional, keyTruePeak, profileNumber(s.LoudnessTruePeak));
    ini.writeInteger(secAdditional, keyTags, int(s.ReplayGainTags));
}
