#pragma once

// The FFmpeg command shown in the command-line window: the command a conversion of the
// selected file would run with the present settings, in three lines.

#include "core/base/AppParams.h"
#include "core/encoding/AudioParams.h"
#include "core/encoding/EncoderSettings.h"
#include "core/encoding/OutputSettings.h"
#include "core/media/MediaRecords.h"

#include <QString>

struct TCmdLineText {
    QString FFmpeg;     // the executable, unquoted
    QString Params;     // cleaned; holds a line break before "-vn"
    QString OutputName; // "output_file" + extension after the naming rules, no folder
    // Normalising: the measuring command that runs first, as one line; the gain it
    // leads to shows as "<gain>" in Params. Empty when not normalising.
    QString MeasureLine;
};

// Three blanks become one (one pass), the output placeholder leaves the text (its quoted
// form first), outer blanks go, and a line break comes before the first "-vn".
QString CleanCmdLineParams(QString params);

// fileName empty: no row is selected and the input shows as "<input_file>".
TCmdLineText BuildCmdLineText(const QString &fileName, const TVideoFileInfo &info, const EncoderSettings &s,
                              const OutputSettings &out, const TToolLocations &app, const TBuilderTexts &texts = {});
