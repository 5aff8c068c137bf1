/*
 * Turns loudness measurements into ReplayGain track and album values, formats gains and peaks as
 * tag text, and converts loudness to Opus R128 gains.
 */
#include "core/loudness/ReplayGain.h"

#include <algorithm>
#include <cmath>

TReplayGainValues ReplayGainFromLoudness(double trackLufs, double trackPeak, double albumLufs, double albumPeak)
{
    TReplayGainValues v;
    // A side gets values only with a finite loudness and a positive peak, so silence or
    // unmeasurable audio leaves HasTrack or HasAlbum false.
    if (std::isfinite(trackLufs) && trackPeak > 0) {
        v.HasTrack = true;
        v.TrackLoudness = trackLufs;
        v.TrackPeak = trackPeak;
    }
    if (std::isfinite(albumLufs) && albumPeak > 0) {
        v.HasAlbum = true;
        v.AlbumLoudness = albumLufs;
        v.AlbumPeak = albumPeak;
    }
    return v;
}

TReplayGainValues ReplayGainFrom(const TLoudnessMeasurement &track, const TAlbumLoudness *album)
{
    if (!track.Ok)
        return {};
    // With no album, -HUGE_VAL fails the isfinite test, so HasAlbum stays false.
    return ReplayGainFromLoudness(track.Loudness, track.TruePeak, album ? album->Loudness : -HUGE_VAL,
                                  album ? album->TruePeak : 0);
}

QString ReplayGainGainText(double gainDb)
{
    // No "-0.00".
    const double rounded = std::round(gainDb * 100.0) / 100.0;
    // For example -0.004 rounds to -0.0, which compares equal to 0 and is printed as 0.00.
    return QString::asprintf("%.2f dB", rounded == 0 ? 0.0 : rounded);
}

QString ReplayGainPeakText(double peakLinear)
{
    return QString::asprintf("%.6f", std::max(0.0, peakLinear));
}

int R128GainQ78(double loudnessLufs)
{
    // For example -20 LUFS gives (-23 + 20) * 256 = -768.
    const double q = std::round((R128ReferenceLufs - loudnessLufs) * 256.0);
    // Clamping keeps the result inside the signed 16-bit range.
    return int(std::clamp(q, -32768.0, 32767.0));
}
