#pragma once

// ReplayGain 2.0 values from the loudness of the audio as written (after any gain):
// gain = -18 LUFS - loudness, peak = true peak (linear), for the track and the album;
// and Opus's R128 gains, Q7.8 integers relative to -23 LUFS.

#include "core/loudness/LoudnessMeasurer.h"

#include <QString>

inline constexpr double ReplayGainReferenceLufs = -18.0;
inline constexpr double R128ReferenceLufs = -23.0;

struct TReplayGainValues {
    bool HasTrack = false;
    double TrackLoudness = 0; // LUFS
    double TrackPeak = 0;     // linear
    bool HasAlbum = false;
    double AlbumLoudness = 0;
    double AlbumPeak = 0;

    double trackGain() const { return ReplayGainReferenceLufs - TrackLoudness; }
    double albumGain() const { return ReplayGainReferenceLufs - AlbumLoudness; }
};

// Track values from a measurement of the written file, album values (when album is
// given) from its album's. Silence and audio too short to measure give no values, and
// writing them removes the tags a source may have brought.
TReplayGainValues ReplayGainFrom(const TLoudnessMeasurement &track, const TAlbumLoudness *album = nullptr);
TReplayGainValues ReplayGainFromLoudness(double trackLufs, double trackPeak, double albumLufs = -HUGE_VAL,
                                         double albumPeak = 0);

// "-3.21 dB"
QString ReplayGainGainText(double gainDb);
// "0.912345"
QString ReplayGainPeakText(double peakLinear);
// (-23 - loudness) in 1/256 dB, rounded and kept within 16 bits.
int R128GainQ78(double loudnessLufs);
