// "command": the FFmpeg arguments a conversion of one file would run with.

#include "cli/CliCommand.h"
#include "core/settings/AppContext.h"
#include "core/conversion/EncoderSetup.h"
#include "core/encoding/CommandBuilder.h"
#include "core/encoding/OutputFormats.h"
#include "core/encoding/OutputNaming.h"
#include "core/media/FFmpegInfo.h"
#include "core/media/FFprobe.h"

#include <QFileInfo>

namespace {

// Reads base 10 and accepts zero, but refuses negative numbers and text. On failure, value is left
// untouched.
bool parseCount(const QString &text, int &value)
{
    bool ok = false;
    const int v = text.toInt(&ok, 10);
    if (!ok || v < 0)
        return false;
    value = v;
    return true;
}

// Checks the options and the single input, then builds encoder settings from the profile or the
// defaults. It reads the file's streams, and its chapters when one is asked for, and makes an
// output name when none is given. It prints the one-pass FFmpeg arguments and returns 0. It
// returns 1 for a missing input, a bad profile, a missing chapter or no output name, and 2 when
// the audio cannot be set up.
int runCommand(const TAppContext &context, const CliArgs &args)
{
    const QString profile = args.value(QStringLiteral("profile"));
    const QString output = args.value(QStringLiteral("output"));
    int audioTrack = 0;
    int chapter = 0;
    if (args.isSet(QStringLiteral("audio-track")) && !parseCount(args.value(QStringLiteral("audio-track")), audioTrack))
        return args.usageError(QStringLiteral("--audio-track needs a number (0 for the first audio stream)"));
    // Chapters count from 1, so 0 is refused here even though parseCount accepts it.
    if (args.isSet(QStringLiteral("chapter")) && (!parseCount(args.value(QStringLiteral("chapter")), chapter) || chapter < 1))
        return args.usageError(QStringLiteral("--chapter needs a chapter number, counted from 1"));
    if (args.operands().isEmpty())
        return args.usageError(QStringLiteral("no input file"));
    if (args.operands().size() > 1)
        return args.usageError(QStringLiteral("only one input file"));
    const QString input = args.operands().first();

    // The input is made absolute, so the printed arguments hold full paths.
    const QFileInfo inInfo(input);
    if (!inInfo.isFile()) {
        cliErr(QStringLiteral("wavelore-cli command: input file not found: %1\n").arg(input));
        return 1;
    }
    const QString inputPath = inInfo.absoluteFilePath();

    const TAppParams &app = context.AppParams;

    EncoderSettings settings;
    QString profileError;
    if (!DefaultEncoderSettings(settings, app.ffmpeg, profile, &profileError)) {
        cliErr(QStringLiteral("wavelore-cli command: %1\n").arg(profileError));
        return 1;
    }
    settings.Audio.TrackNo = audioTrack;
    // Given empty, it is a box a user emptied.
    if (args.isSet(QStringLiteral("bitrate")))
        settings.Audio.Bitrate = args.value(QStringLiteral("bitrate"));
    if (args.isSet(QStringLiteral("sampling")))
        settings.Audio.Sampling = args.value(QStringLiteral("sampling"));

    TVideoFileInfo info;
    ClearFileInfo(info);
    GetFileInfo_FFmpeg(inputPath, app.ffmpeg, app.MediaInfoDll, info);

    TEncodingRow row;
    row.FullFileName = inputPath;
    if (chapter > 0) {
        GetChapters_FFprobe(inputPath, app.ffprobe, info);
        // Both the count and the list are checked, so chapter - 1 is an index inside Chapters. A
        // file with 3 chapters takes 1 to 3.
        if (chapter > info.ChapterCount || chapter > info.Chapters.size()) {
            cliErr(QStringLiteral("wavelore-cli command: the file has %1 chapter(s); there is no chapter %2\n")
                       .arg(info.ChapterCount)
                       .arg(chapter));
            return 1;
        }
        const TMediaChapter &c = ElementOrEmpty(info.Chapters, chapter - 1);
        row.IsChapter = true;
        row.ChapterNo = chapter;
        row.ChapterTitle = c.Title;
        row.ChapterStartMs = c.StartTimeMs;
        row.ChapterEndMs = c.EndTimeMs;
    }

    const QString ext = GetExt(settings, info, true);
    QString outputPath = output;
    if (outputPath.isEmpty()) {
        const TOutputNameResult name =
            GetOutputFileName(row, ext, row.IsChapter, OutputSettings{}, settings.OutputFormat, app.RunParams);
        // A "skip" message is not an error here. Any other message is printed and ends the run.
        if (!name.Message.isEmpty() && name.Message != QLatin1String("skip")) {
            cliErr(name.Message + QLatin1Char('\n'));
            return 1;
        }
        outputPath = name.FileName;
        // An empty file name with no message means no free name was found.
        if (outputPath.isEmpty()) {
            cliErr(QStringLiteral("wavelore-cli command: no free output file name beside %1\n").arg(inputPath));
            return 1;
        }
    }

    TEncodingParams base;
    base.fIn = inputPath;
    base.fOut = outputPath;
    TEncodingJob job = GetEncodingParams(base, settings, info, app, &row);
    // This is applied before the error check, so the printed arguments are those after it.
    DropStreamCopyForWav(job, settings.OutputFormat, ext);
    if (job.AudioError) {
        cliErr(job.ErrorText + QLatin1Char('\n'));
        return 2;
    }
    cliOut(job.Params.Params_OnePass + QLatin1Char('\n'));
    return 0;
}

// With Operand, a name that starts with a single dash is taken as the input file. An unknown word
// that starts with "--" is still refused.
CliCommandRegistrar reg({
    .name = "command",
    .summary = "print the FFmpeg arguments that would convert INPUT with the default settings or a profile",
    .options = {
        {{"profile"}, "FILE", "the encoder settings of a profile instead of the defaults"},
        {{"audio-track"}, "N", "the audio stream to convert, 0 for the first"},
        {{"chapter"}, "N", "only chapter N of INPUT, counted from 1"},
        {{"output"}, "FILE", "the output file; without it the name is made beside INPUT"},
        {{"bitrate"}, "TEXT", "the text of the bitrate box, as a user would type it"},
        {{"sampling"}, "TEXT", "the text of the sampling box, as a user would type it"},
    },
    .operands = "INPUT",
    .run = runCommand,
    .dashWords = CliDashWords::Operand,
});

} // namespace
