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

const char *const usageText =
    "Usage: wavelore-cli command [--profile FILE] [--audio-track N] [--chapter N] [--output FILE]\n"
    "                            [--bitrate TEXT] [--sampling TEXT] INPUT\n"
    "  --bitrate, --sampling  the text of the bitrate or sampling box, as a user would type it\n";

int usageError(const QString &why)
{
    cliErr(QStringLiteral("wavelore-cli command: %1\n").arg(why) + QString::fromLatin1(usageText));
    return 1;
}

bool parseCount(const QString &text, int &value)
{
    bool ok = false;
    const int v = text.toInt(&ok, 10);
    if (!ok || v < 0)
        return false;
    value = v;
    return true;
}

int runCommand(const TAppContext &context, const QStringList &args)
{
    QString profile;
    QString output;
    QString input;
    QString bitrate;
    QString sampling;
    int audioTrack = 0;
    int chapter = 0;
    bool optionsEnded = false;

    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &a = args.at(i);
        const bool hasValue = i + 1 < args.size();
        if (!optionsEnded && a == QLatin1String("--")) {
            optionsEnded = true;
        } else if (!optionsEnded && a == QLatin1String("--profile")) {
            if (!hasValue)
                return usageError(QStringLiteral("--profile needs a file"));
            profile = args.at(++i);
        } else if (!optionsEnded && a == QLatin1String("--output")) {
            if (!hasValue)
                return usageError(QStringLiteral("--output needs a file"));
            output = args.at(++i);
        } else if (!optionsEnded && a == QLatin1String("--bitrate")) {
            if (!hasValue)
                return usageError(QStringLiteral("--bitrate needs a text"));
            bitrate = args.at(++i);
        } else if (!optionsEnded && a == QLatin1String("--sampling")) {
            if (!hasValue)
                return usageError(QStringLiteral("--sampling needs a text"));
            sampling = args.at(++i);
        } else if (!optionsEnded && a == QLatin1String("--audio-track")) {
            if (!hasValue || !parseCount(args.at(++i), audioTrack))
                return usageError(QStringLiteral("--audio-track needs a number (0 for the first audio stream)"));
        } else if (!optionsEnded && a == QLatin1String("--chapter")) {
            if (!hasValue || !parseCount(args.at(++i), chapter) || chapter < 1)
                return usageError(QStringLiteral("--chapter needs a chapter number, counted from 1"));
        } else if (!optionsEnded && a.startsWith(QLatin1String("--"))) {
            return usageError(QStringLiteral("unknown option \"%1\"").arg(a));
        } else if (input.isEmpty()) {
            input = a;
        } else {
            return usageError(QStringLiteral("only one input file"));
        }
    }
    if (input.isEmpty())
        return usageError(QStringLiteral("no input file"));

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
    settings.AudioTrackNo = audioTrack;
    if (!bitrate.isNull())
        settings.AudioBitrate = bitrate;
    if (!sampling.isNull())
        settings.AudioSampling = sampling;

    TVideoFileInfo info;
    ClearFileInfo(info);
    GetFileInfo_FFmpeg(inputPath, app.ffmpeg, app.MediaInfoDll, info);

    TEncodingRow row;
    row.FullFileName = inputPath;
    if (chapter > 0) {
        GetChapters_FFprobe(inputPath, app.ffprobe, info);
        if (chapter > info.ChapterCount || chapter > MaxChapters) {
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
        if (!name.Message.isEmpty() && name.Message != QLatin1String("skip")) {
            cliErr(name.Message + QLatin1Char('\n'));
            return 1;
        }
        outputPath = name.FileName;
        if (outputPath.isEmpty()) {
            cliErr(QStringLiteral("wavelore-cli command: no free output file name beside %1\n").arg(inputPath));
            return 1;
        }
    }

    TEncodingParams base;
    base.fIn = inputPath;
    base.fOut = outputPath;
    TEncodingJob job = GetEncodingParams(base, settings, info, app, &row);
    DropStreamCopyForWav(job, settings.OutputFormat, ext);
    if (job.AudioError) {
        cliErr(job.ErrorText + QLatin1Char('\n'));
        return 2;
    }
    cliOut(job.Params.Params_OnePass + QLatin1Char('\n'));
    return 0;
}

CliCommandRegistrar reg({"command",
                         "command [--profile FILE] [--audio-track N] [--chapter N] [--output FILE] [--bitrate TEXT] "
                         "[--sampling TEXT] INPUT",
                         "print the FFmpeg arguments that would convert INPUT with the default settings or a profile",
                         runCommand,
                         "  --profile FILE      the encoder settings of a profile instead of the defaults\n"
                         "  --audio-track N     the audio stream to convert, 0 for the first\n"
                         "  --chapter N         only chapter N of INPUT, counted from 1\n"
                         "  --output FILE       the output file; without it the name is made beside INPUT\n"
                         "  --bitrate TEXT      the text of the bitrate box, as a user would type it\n"
                         "  --sampling TEXT     the text of the sampling box, as a user would type it\n"
                         "  --                  ends the options: what follows is INPUT\n"});

} // namespace
