/*
 * Fills encoder settings with defaults chosen by what hasFdkAac reports for the given FFmpeg, then
 * loads a profile over them; an empty profile name skips loading.
 */
#include "core/conversion/EncoderSetup.h"

#include "core/encoding/FFmpegEncoders.h"
#include "core/encoding/Profiles.h"

bool DefaultEncoderSettings(EncoderSettings &s, const QString &ffmpeg, const QString &profile, QString *error)
{
    TFFmpegEncoderCache encoders;
    SetDefaultParams(s, encoders.hasFdkAac(ffmpeg));
    if (!profile.isEmpty() && !LoadProfile(profile, s)) {
        if (error)
            *error = QStringLiteral("profile not found: %1").arg(profile);
        return false;
    }
    return true;
}
