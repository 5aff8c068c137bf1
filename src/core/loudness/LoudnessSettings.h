#pragma once

// The Loudness settings: normalising off, per file or per album, the target and the
// true-peak ceiling, and which ReplayGain tags to write. Values come from profiles
// ([ADDITIONAL] keys LoudnessMode, LoudnessTarget, LoudnessTruePeak, ReplayGainTags),
// from the command line (off|track|album words and numbers) and from the window.

#include "core/loudness/LoudnessTexts.h"

#include <QString>

class TIniFile;

enum TLoudnessMode : quint8 { lmOff, lmTrack, lmAlbum };
enum TReplayGainTags : quint8 { rgOff, rgTrack, rgAlbum };

inline constexpr double LoudnessTargetDefault = -18.0;
inline constexpr double LoudnessTargetMin = -70.0;
inline constexpr double LoudnessTargetMax = -5.0;
inline constexpr double TruePeakDefault = -1.0;
inline constexpr double TruePeakMin = -9.0;
inline constexpr double TruePeakMax = 0.0;

struct TLoudnessSettings {
    TLoudnessMode LoudnessMode = lmOff;
    double LoudnessTarget = LoudnessTargetDefault; // LUFS
    double LoudnessTruePeak = TruePeakDefault;     // dBTP
    TReplayGainTags ReplayGainTags = rgOff;

    bool normalises() const { return LoudnessMode != lmOff; }
    bool writesTags() const { return ReplayGainTags != rgOff; }
    // Both need every file of an album measured before any of them is encoded.
    bool needsAlbums() const { return LoudnessMode == lmAlbum || ReplayGainTags == rgAlbum; }
    bool operator==(const TLoudnessSettings &) const = default;
};

// Empty when s is usable, else the text of the first bad value (a usage error).
QString ValidateLoudnessSettings(const TLoudnessSettings &s, const TLoudnessTexts &texts = {});

// Command-line words: "off", "track" or "album", letter case ignored. False for
// anything else, with *error set.
bool ParseLoudnessMode(const QString &word, TLoudnessMode &mode, QString *error = nullptr,
                       const TLoudnessTexts &texts = {});
bool ParseReplayGainTags(const QString &word, TReplayGainTags &tags, QString *error = nullptr,
                         const TLoudnessTexts &texts = {});
// A decimal number ("." or ",") within the target's or the ceiling's range.
bool ParseLoudnessTarget(const QString &text, double &lufs, QString *error = nullptr, const TLoudnessTexts &texts = {});
bool ParseTruePeak(const QString &text, double &dbtp, QString *error = nullptr, const TLoudnessTexts &texts = {});

QString LoudnessModeWord(TLoudnessMode mode);
QString ReplayGainTagsWord(TReplayGainTags tags);

// Profile keys of section ADDITIONAL, written after the others. Reading: a missing or
// unreadable key gives its default (so profiles from before these settings load as
// Off); a mode outside the list gives Off; numbers are limited to their range.
void ReadLoudnessProfileKeys(const TIniFile &ini, TLoudnessSettings &s);
void WriteLoudnessProfileKeys(TIniFile &ini, const TLoudnessSettings &s);
