// "info": what the analysis learns about media files, as text or as JSON.

#include "core/base/OrderedWork.h"
#include "core/base/Procs.h"
#include "cli/CliCommand.h"
#include "core/settings/AppContext.h"
#include "core/media/FFmpegInfo.h"
#include "core/media/FFprobe.h"
#include "core/platform/Platform.h"
#include "core/reports/FileInfoReport.h"
#include "core/reports/ToolsReport.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// The window shows checksums in groups; scripts compare them whole.
QString noBlanks(QString s)
{
    // The argument is taken by value, so remove() edits a copy: "1A2B 3C4D" becomes "1A2B3C4D" and
    // the caller's string is untouched.
    return s.remove(QLatin1Char(' '));
}

QJsonObject videoJson(const TVideoStreamInfo &v)
{
    // Keys are spelled exactly as the struct members, so scripts see the same names as the code.
    return QJsonObject{
        {"Exists", v.Exists}, {"Codec", v.Codec}, {"CodecID", v.CodecID}, {"Profile", v.Profile},
        {"PixelFormat", v.PixelFormat}, {"DAR", v.DAR}, {"DARStr", v.DARStr}, {"ScanType", v.ScanType},
        {"Width", v.Width}, {"Height", v.Height}, {"Bitrate", v.Bitrate}, {"FPS", v.FPS},
        {"BitsPerPixel", v.BitsPerPixel}, {"Frames", v.Frames}, {"StreamSize", v.StreamSize},
        {"StreamSizeStr", v.StreamSizeStr}, {"StreamSizeInPercent", v.StreamSizeInPercent},
        {"EncodedLibrary", v.EncodedLibrary}, {"StreamIndex", v.StreamIndex},
    };
}

QJsonObject audioJson(const TAudioStreamInfo &a)
{
    // Both Codec and CodecFF are written; the text output shows CodecFF when it is set and falls
    // back to Codec.
    return QJsonObject{
        {"Exists", a.Exists}, {"Codec", a.Codec}, {"CodecID", a.CodecID}, {"CodecFF", a.CodecFF},
        {"Profile", a.Profile}, {"SamplingRate", a.SamplingRate}, {"Channels", a.Channels},
        {"ChannelsStr", a.ChannelsStr}, {"BitsPerSample", a.BitsPerSample}, {"Frames", a.Frames},
        {"Bitrate", a.Bitrate}, {"BitrateMode", a.BitrateMode}, {"Language", a.Language},
        {"VideoDelay", a.VideoDelay}, {"StreamSize", a.StreamSize}, {"StreamSizeStr", a.StreamSizeStr},
        {"StreamSizeInPercent", a.StreamSizeInPercent}, {"EncodedLibrary", a.EncodedLibrary},
        {"StreamIndex", a.StreamIndex}, {"DurationMs", a.DurationMs},
    };
}

QJsonObject chapterJson(const TMediaChapter &c)
{
    // Start and end are given both as display strings and as milliseconds, so consumers need not
    // parse times.
    return QJsonObject{
        {"Title", c.Title}, {"IDStr", c.IDStr}, {"StartTimeStr", c.StartTimeStr}, {"EndTimeStr", c.EndTimeStr},
        {"StartTimeMs", c.StartTimeMs}, {"EndTimeMs", c.EndTimeMs}, {"DurationMs", c.DurationMs}, {"Exists", c.Exists},
    };
}

// Stream elements that hold a stream: those counted (up to the cap) or seen by FFmpeg.
template <typename T>
int filledCount(const QList<T> &streams, int counted, int cap)
{
    // Clamping counted to 0..cap gives the start, and n then runs on over every following element
    // with Exists set. For example, counted 3 with cap 2 starts at 2; if element 2 exists and
    // element 3 does not, the result is 3. The start is not checked against streams.size(), so
    // callers read through ElementOrEmpty rather than at().
    int n = qBound(0, counted, cap);
    while (n < streams.size() && streams.at(n).Exists)
        ++n;
    return n;
}

// Checksums read the whole file, which analysis never does: given only when asked.
QJsonObject fileInfoJson(const TVideoFileInfo &fi, const TFileChecksums *sums)
{
    QJsonArray streams, video, audio, chapters;
    // The list ends at the first entry without StreamExists; any later entries are left out even
    // if filled.
    for (const TSTreamInfoStr &s : fi.StreamsStr) {
        if (!s.StreamExists)
            break;
        streams.append(s.Str1);
    }
    for (int i = 0; i < filledCount(fi.VideoStreams, fi.NumberOfVideoStreams, MaxVideoStreams); ++i)
        video.append(videoJson(ElementOrEmpty(fi.VideoStreams, i)));
    for (int i = 0; i < filledCount(fi.AudioStreams, fi.NumberOfAudioStreams, MaxAudioStreams); ++i)
        audio.append(audioJson(ElementOrEmpty(fi.AudioStreams, i)));
    // Chapters, like StreamsStr, stop at the first element whose Exists is false.
    for (const TMediaChapter &c : fi.Chapters) {
        if (!c.Exists)
            break;
        chapters.append(chapterJson(c));
    }
    QJsonArray dataStreams;
    // Each (stream, details) pair from DataStreamRows becomes one object with the keys Stream and
    // Details.
    for (const auto &row : DataStreamRows(fi))
        dataStreams.append(QJsonObject{{"Stream", row.first}, {"Details", row.second}});
    QJsonObject o{
        {"FileName", fi.FileName}, {"FileSize", fi.FileSize}, {"Seconds", fi.Seconds}, {"Duration", fi.Duration},
        {"DurationStr", fi.DurationStr}, {"Start", fi.Start}, {"Format", fi.Format}, {"FormatInfo", fi.FormatInfo},
        {"OverallBitrate", fi.OverallBitrate}, {"NumberOfAudioStreams", fi.NumberOfAudioStreams},
        {"NumberOfVideoStreams", fi.NumberOfVideoStreams}, {"NumberOfDataStreams", fi.NumberOfDataStreams},
        {"EncodedApplication", fi.EncodedApplication}, {"MenuExists", fi.MenuExists}, {"ChapterCount", fi.ChapterCount},
        {"StreamsStr", streams}, {"VideoStreams", video}, {"AudioStreams", audio}, {"Chapters", chapters},
        {"DataStreams", dataStreams},
    };
    // With sums null the CRC32 and MD5 keys are absent altogether rather than present and empty.
    if (sums) {
        o.insert(QStringLiteral("CRC32"), noBlanks(sums->Crc32));
        o.insert(QStringLiteral("MD5"), noBlanks(sums->Md5));
    }
    return o;
}

QString fileInfoText(const TVideoFileInfo &fi, const TFileChecksums *sums)
{
    QString t;
    // Empty values drop their whole line. Labels are padded to 16 columns after a two-space
    // indent, so every value starts in column 20.
    const auto line = [&t](const QString &label, const QString &value) {
        if (!value.isEmpty())
            t += QStringLiteral("  %1 %2\n").arg(label.leftJustified(16), value);
    };
    t += fi.FileName + QLatin1Char('\n');
    // The size value is never empty, so this line is always printed.
    line(QStringLiteral("Size:"), FileSizeToStr(fi.FileSize) + QStringLiteral(" (%1 bytes)").arg(IntToStrGrouped(fi.FileSize)));
    // Adding 0.5 before the cast to qint64 rounds to the nearest millisecond: 1234.6 gives 1235. A
    // duration of 0 or less yields an empty value, which hides the line.
    line(QStringLiteral("Duration:"), fi.Duration > 0 ? MsToTimeStr(qint64(fi.Duration + 0.5), true) : QString());
    // The format info goes in parentheses after the format name; with both empty the line is
    // skipped.
    line(QStringLiteral("Format:"), fi.FormatInfo.isEmpty() ? fi.Format : QStringLiteral("%1 (%2)").arg(fi.Format, fi.FormatInfo));
    line(QStringLiteral("Bitrate:"), fi.OverallBitrate > 0 ? QStringLiteral("%1 kb/s").arg(fi.OverallBitrate) : QString());
    line(QStringLiteral("Application:"), fi.EncodedApplication);
    if (sums) {
        line(QStringLiteral("CRC32:"), noBlanks(sums->Crc32));
        line(QStringLiteral("MD5:"), noBlanks(sums->Md5));
    }
    // Always printed, even when all three counts are 0.
    line(QStringLiteral("Streams:"), QStringLiteral("%1 video, %2 audio, %3 in all")
                                         .arg(fi.NumberOfVideoStreams).arg(fi.NumberOfAudioStreams).arg(fi.NumberOfDataStreams));
    for (int i = 0; i < filledCount(fi.VideoStreams, fi.NumberOfVideoStreams, MaxVideoStreams); ++i) {
        const TVideoStreamInfo &v = ElementOrEmpty(fi.VideoStreams, i);
        QStringList parts{v.Codec};
        if (v.Width > 0 && v.Height > 0)
            parts << QStringLiteral("%1x%2").arg(v.Width).arg(v.Height);
        if (v.FPS > 0)
            parts << QStringLiteral("%1 fps").arg(v.FPS);
        if (v.Bitrate > 0)
            parts << QStringLiteral("%1 kb/s").arg(v.Bitrate);
        // The first number counts the listed streams from 1; the # number is the stream's own
        // StreamIndex, e.g. "Video 1 (#0):".
        line(QStringLiteral("Video %1 (#%2):").arg(i + 1).arg(v.StreamIndex), parts.join(QStringLiteral(", ")));
    }
    for (int i = 0; i < filledCount(fi.AudioStreams, fi.NumberOfAudioStreams, MaxAudioStreams); ++i) {
        const TAudioStreamInfo &a = ElementOrEmpty(fi.AudioStreams, i);
        QStringList parts{a.CodecFF.isEmpty() ? a.Codec : a.CodecFF};
        if (a.SamplingRate > 0)
            parts << QStringLiteral("%1 Hz").arg(a.SamplingRate);
        if (a.Channels > 0)
            parts << QStringLiteral("%1 ch").arg(a.Channels);
        if (a.BitsPerSample > 0)
            parts << QStringLiteral("%1 bit").arg(a.BitsPerSample);
        if (a.Bitrate > 0)
            parts << QStringLiteral("%1 kb/s").arg(a.Bitrate);
        if (!a.Language.isEmpty())
            parts << a.Language;
        line(QStringLiteral("Audio %1 (#%2):").arg(i + 1).arg(a.StreamIndex), parts.join(QStringLiteral(", ")));
    }
    // Chapter rows are written to t directly, not through line, with a deeper indent. They are
    // listed up to the first missing one, whatever ChapterCount says.
    if (fi.ChapterCount > 0)
        line(QStringLiteral("Chapters:"), QString::number(fi.ChapterCount));
    for (const TMediaChapter &c : fi.Chapters) {
        if (!c.Exists)
            break;
        t += QStringLiteral("    %1 - %2  %3\n").arg(MsToTimeStr(c.StartTimeMs, true), MsToTimeStr(c.EndTimeMs, true), c.Title);
    }
    return t;
}

int runInfo(const TAppContext &context, const CliArgs &args)
{
    // When report is set, the output step never looks at json, so the report wins.
    const bool json = args.isSet(QStringLiteral("json"));
    const bool report = args.isSet(QStringLiteral("report"));
    const bool checksums = args.isSet(QStringLiteral("checksums"));
    const QStringList &files = args.operands();
    // With no operands the command stops at a usage error before any tool is checked.
    if (files.isEmpty())
        return args.usageError(QStringLiteral("no file"));

    const TAppParams &p = context.AppParams;
    // The members are references into AppParams, so the check sees the current paths. All three
    // tools must be found, even ffprobe, which a file without a menu never calls.
    const struct {
        const QString &path;
        const char *name;
        Platform::Tool tool;
    } needed[] = {{p.ffmpeg, "ffmpeg", Platform::Tool::FFmpeg},
                  {p.ffprobe, "ffprobe", Platform::Tool::FFprobe},
                  {p.MediaInfoDll, "the MediaInfo library", Platform::Tool::MediaInfo}};
    for (const auto &n : needed) {
        if (n.path.isEmpty()) {
            cliErr(QStringLiteral("wavelore-cli info: %1 was not found. %2\n")
                       .arg(QString::fromLatin1(n.name), Platform::toolInstallHint(n.tool)));
            // The check stops at the first missing tool, so only that one is named, and exit code
            // 3 is returned before any file is read.
            return 3;
        }
    }

    // Each file is analysed (and summed) on its own core; output keeps the files' order.
    struct Analysed {
        QString error;
        TVideoFileInfo info;
        TFileChecksums sums;
    };
    int rc = 0;
    // rc is written only by the output step, so a failure in one file leaves the others running.
    ForEachInOrder(
        int(files.size()), 0,
        [&](int i) {
            Analysed a;
            const QFileInfo fi(files.at(i));
            // Directories and other non-regular paths get their own message, so users can tell
            // them apart from a missing path.
            if (!fi.isFile()) {
                a.error = fi.exists() ? QStringLiteral("not a regular file") : QStringLiteral("no such file");
                return a;
            }
            // The absolute path is passed; the steps after this use a.info.FileName rather than
            // the operand as typed.
            GetFileInfo_FFmpeg(fi.absoluteFilePath(), p.ffmpeg, p.MediaInfoDll, a.info);
            // FFprobe is only asked for chapters when the analysis reports a menu.
            if (a.info.MenuExists)
                GetChapters_FFprobe(a.info.FileName, p.ffprobe, a.info);
            // In report mode the sums come from ReadFileDetails instead, so reading the whole file
            // here would be wasted work.
            if (checksums && !report)
                a.sums = FileChecksums(a.info.FileName);
            return a;
        },
        [&](int i, Analysed a) {
            // Errors go to the error stream and processing carries on; the exit code is 2 if any
            // file failed and 0 otherwise.
            if (!a.error.isEmpty()) {
                cliErr(QStringLiteral("wavelore-cli info: %1: %2\n").arg(a.error, files.at(i)));
                rc = 2;
                return;
            }
            const TVideoFileInfo &info = a.info;
            if (report) {
                // The file information window's report, with the terminal's line ends.
                const TFileDetails details = ReadFileDetails(info, p.MediaInfoDll, p.ffprobe, false);
                TFileReportParts parts{info, details.Checksums, details.MediaInfoText, details.FFprobeText,
                                       ToolsReport(p, 20, context.AppDir)};
                QString text = FileInfoReportText(parts, context.Strings.FileInfo);
                // Collapsing CRLF keeps a terminal or pipe from seeing stray carriage returns.
                text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
                cliOut(text + QLatin1Char('\n'));
                return;
            }
            // Without --checksums the default-built sums are ignored and null is passed, which
            // removes the checksum fields from both formats.
            const TFileChecksums *given = checksums ? &a.sums : nullptr;
            if (json)
                cliOut(QString::fromUtf8(QJsonDocument(fileInfoJson(info, given)).toJson(QJsonDocument::Compact))
                       + QLatin1Char('\n'));
            else
                cliOut(fileInfoText(info, given) + QLatin1Char('\n'));
        });
    return rc;
}

CliCommandRegistrar reg({
    .name = "info",
    .summary = "analyse media files with FFmpeg, MediaInfo and FFprobe; --json prints one object per file (one a line)",
    .options = {
        {.names = {"json"}, .description = "one JSON object per file, one a line", .exclusive = 1},
        {.names = {"report"}, .description = "the file information window's full report of each file", .exclusive = 1},
        {.names = {"checksums"}, .description = "add each file's CRC32 and MD5 (reads the whole file)"},
    },
    .operands = "FILE...",
    .run = runInfo,
    // A file whose name starts with "-" may also follow "--".
    .dashWords = CliDashWords::OperandIfFile,
});

} // namespace
