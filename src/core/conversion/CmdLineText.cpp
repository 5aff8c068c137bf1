/*
 * Builds the FFmpeg command shown in the command-line window. BuildCmdLineText runs the same
 * parameter builder a conversion uses, on placeholder names, and CleanCmdLineParams then strips
 * the output placeholder and breaks the line before "-vn". When loudness is normalised, the gain
 * filter is the literal "<gain>" placeholder and the measuring command is built from the same job.
 */
#include "core/conversion/CmdLineText.h"

#include "core/conversion/LoudnessPass.h"
#include "core/encoding/CommandBuilder.h"
#include "core/encoding/OutputNaming.h"

namespace {
const QString InputPlaceholder = QStringLiteral("<input_file>");
const QString OutputPlaceholder = QStringLiteral("<output_file>");
const QString GainPlaceholder = QStringLiteral("volume=<gain>dB");
} // namespace

QString CleanCmdLineParams(QString params)
{
    // A single replace pass, so longer runs shrink only partly: five blanks become one blank plus
    // the two left over, three in all.
    params.replace(QLatin1String("   "), QLatin1String(" "));
    // The quoted form goes first, because removing the bare placeholder first would leave an empty
    // pair of quotes behind.
    const QString quoted = QLatin1Char('"') + OutputPlaceholder + QLatin1Char('"');
    qsizetype at = params.indexOf(quoted);
    if (at >= 0)
        params.remove(at, quoted.size());
    // Only the first occurrence of each form is removed.
    at = params.indexOf(OutputPlaceholder);
    if (at >= 0)
        params.remove(at, OutputPlaceholder.size());
    params = params.trimmed();
    at = params.indexOf(QLatin1String("-vn"));
    if (at >= 0)
        params.insert(at, QLatin1Char('\n'));
    return params;
}

TCmdLineText BuildCmdLineText(const QString &fileName, const TVideoFileInfo &info, const EncoderSettings &s,
                              const OutputSettings &out, const TToolLocations &app, const TBuilderTexts &texts)
{
    TEncodingParams base;
    base.fIn = fileName.isEmpty() ? InputPlaceholder : fileName;
    base.fOut = OutputPlaceholder;
    // The gain placeholder appears only when normalising would actually need an encoding.
    const bool normalises = s.Loudness.normalises() && LoudnessNeedsEncoding(s);
    if (normalises)
        base.LoudnessFilter = GainPlaceholder;
    TBuildOptions options;
    options.Texts = texts;
    // No row is passed, so nothing from a selected row's chapter or sheet enters the shown
    // command.
    TEncodingJob job = GetEncodingParams(base, s, info, app, nullptr, options);
    const QString ext = GetExt(s, info, true);
    // The same stream-copy drop as prepareEntry applies, so the shown command matches the one a
    // batch would run.
    DropStreamCopyForWav(job, s.OutputFormat, ext);

    TCmdLineText t;
    t.FFmpeg = job.Params.ffmpeg;
    if (normalises)
        t.MeasureLine = LoudnessCommandText(app.ffmpeg, LoudnessRequestFor(job, s, info, app.ffmpeg));
    t.Params = CleanCmdLineParams(job.Params.Params_OnePass);
    t.OutputName = ProcessFileName(QStringLiteral("output_file") + ext, out.OutputFilePrefix, out.OutputFileSuffix,
                                   s.OutputFormat)
                       .trimmed();
    return t;
}
