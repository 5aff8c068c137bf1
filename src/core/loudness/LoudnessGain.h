#pragma once

// From measured loudness to the one linear gain a file (or an album) gets, and that
// gain as an FFmpeg audio filter.

#include "core/loudness/LoudnessTexts.h"

#include <QString>
#include <QStringList>
#include <QList>

struct TGainDecision {
    bool Apply = false;     // false: no gain at all (silence, nothing measurable)
    double GainDb = 0;      // the gain to apply
    double WantedDb = 0;    // target - loudness, before the ceiling
    bool Lowered = false;   // the ceiling lowered the gain
    bool Silence = false;   // digital silence
    QString Note;           // for the log: why there is no gain, or that it was lowered
};

// Gain = target - loudness, lowered so that truePeak (linear, 1.0 = full scale) times
// the gain stays at or below ceilingDb; no limiter. A loudness of -inf (libebur128's
// answer for silence and for audio shorter than one 400 ms block) gives no gain.
TGainDecision DecideGain(double loudnessLufs, double truePeakLinear, double targetLufs, double ceilingDb,
                         const TLoudnessTexts &texts = {});

// "volume=-3.21dB" (two decimals, "." always).
QString GainFilter(double gainDb);
// Appends the gain to an audio-filter chain that may be empty or end with ",":
// "volume=1.50," gives "volume=1.50,volume=-3.21dB".
QString AppendGainFilter(const QString &chain, double gainDb);

// Linear factor <-> decibels; 0 and below give -inf.
double LinearToDb(double linear);
double DbToLinear(double db);

// Entries grouped into albums by the folder of their input file, in the order each
// folder first appears; each group lists indices into inputs.
QList<QList<int>> GroupAlbumsByFolder(const QStringList &inputs);
// In update mode an album with any entry to convert is converted whole, so its album
// gain and tags stay true: every entry of such an album becomes true.
QList<bool> ExpandToWholeAlbums(const QStringList &inputs, const QList<bool> &toConvert);
// The folder that names an input's album.
QString AlbumKey(const QString &input);
