#pragma once

// The encoder settings a front end without a settings panel starts from: the encoder
// defaults for the FFmpeg at hand, then a profile when one is named.

#include "core/encoding/EncoderSettings.h"

#include <QString>

// False (with *error) when the profile does not exist; s then holds the defaults.
bool DefaultEncoderSettings(EncoderSettings &s, const QString &ffmpeg, const QString &profile = QString(),
                            QString *error = nullptr);
