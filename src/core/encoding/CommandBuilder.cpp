/*
 * Assembles the whole FFmpeg command for one job. GetEncodingParams copies a base TEncodingParams
 * and fills the audio fields through GetAudioParamsStr or StreamCopyAudioParams, then the cutting
 * fields through GetAdditionalParamsStr. It splits any start offset into a fast seek before the
 * input and a short exact seek after it, and arranges the program's part and two user lines in the
 * order ParamOrder selects. It builds both a quoted display text (Params_OnePass) and a real
 * argument list (Args), and Args stays empty when the audio part reported an error.
 * DropStreamCopyForWav can afterwards remove "-c:a copy" from the display text and both lists for
 * WAV extraction.
 */
#include "core/encoding/CommandBuilder.h"

#include "core/encoding/OutputFormats.h"

#include <QFileInfo>
#include <QProcess>

#include <algorithm>
#include <iterator>
#include <limits>

namespace {

int clampToInt(qint64 v)
{
    // Saturates instead of wrapping, so an oversized time becomes INT_MAX.
    return int(std::clamp<qint64>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

int timeMs(int h, int m, int s, int ms)
{
    // e.g. 1 h 2 min 3 s 4 ms gives 3723004; the sum is formed in 64 bits before clamping.
    return clampToInt((qint64(h) * 3600 + qint64(m) * 60 + s) * 1000 + ms);
}

// The tool sees the same file whatever its working folder, and a name that starts
// with "-" or looks like "proto:..." is still taken as a file.
QString fileArg(const QString &name)
{
    return name.isEmpty() ? name : QFileInfo(name).absoluteFilePath();
}

} // namespace

QString MsToSecondsText(qint64 ms)
{
    // e.g. 3723004 gives "3723.004" and 5 gives "0.005"; the milliseconds are always padded to
    // three digits.
    return QString::number(ms / 1000) + QLatin1Char('.') + QStringLiteral("%1").arg(ms % 1000, 3, 10, QLatin1Char('0'));
}

TParamOrder GetParamOrder(int listIndex, TParamOrder def)
{
    // Values from 0 up to poUser2_User1_App are taken as they are; anything else gives def.
    if (listIndex < 0 || listIndex > int(poUser2_User1_App))
        return def;
    return TParamOrder(listIndex);
}

QString JoinUserParams(const QStringList &lines)
{
    QString out;
    for (const QString &l : lines) {
        const QString line = l.trimmed();
        // Lines are trimmed first, so an indented "#" line is dropped too; e.g. {" -af x", "#c",
        // ""} gives "-af x".
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        out += QLatin1Char(' ') + line;
    }
    return out.trimmed();
}

TAdditionalParamsResult GetAdditionalParamsStr(TEncodingParams &job, const EncoderSettings &s,
                                               const TEncodingRow *row, bool startFromPercent)
{
    TAdditionalParamsResult r;
    if (row && row->IsChapter) {
        const qint64 len = qint64(row->ChapterEndMs) - row->ChapterStartMs;
        // The usual piece, e.g. 60000 to 90000 gives a duration of 30000 and "-t 30.000"; lengths
        // that do not fit an int fall through to the cases below.
        if (len > 0 && len <= std::numeric_limits<int>::max()) {
            job.StartOffsetMs = row->ChapterStartMs;
            job.EndOffsetMs = row->ChapterEndMs;
            job.DurationMs = int(len);
        } else if (row->ChapterEndMs < 0 && row->ChapterStartMs > 0) {
            // A cue sheet's last track whose file's length is not known: to the end.
            job.StartOffsetMs = row->ChapterStartMs;
            job.EndOffsetMs = job.DurationMs = -1;
        } else if (row->ChapterEndMs >= 0 && len <= 0) {
            // A piece without length cuts nothing, and is never taken for the whole file.
            job.StartOffsetMs = row->ChapterStartMs;
            job.EndOffsetMs = row->ChapterEndMs;
            job.DurationMs = 0;
        } else {
            // Any other combination, e.g. a negative end with start 0, cuts nothing and adds no
            // -t.
            job.StartOffsetMs = job.EndOffsetMs = job.DurationMs = -1;
        }
        if (job.DurationMs >= 0)
            r.Args << QStringLiteral("-t") << MsToSecondsText(job.DurationMs);
        // A piece is no album: the album's sheet and chapters would cut it again by the
        // album's times. An empty value removes the key in any letter case; Ogg keeps
        // its comments with the stream.
        r.Args << QStringLiteral("-map_chapters") << QStringLiteral("-1") << QStringLiteral("-metadata")
               << QStringLiteral("CUESHEET=") << QStringLiteral("-metadata:s:a") << QStringLiteral("CUESHEET=");
    } else if (!startFromPercent) {
        job.DurationMs = -1;
        job.StartOffsetMs = -1;
        if (s.Additional.TimeStart) {
            const TAdditionalSettings &a = s.Additional;
            const int start = timeMs(a.TimeStartH, a.TimeStartM, a.TimeStartS, a.TimeStartMs);
            // A start of 0 counts as no start.
            if (start > 0)
                job.StartOffsetMs = start;
        }
        job.EndOffsetMs = -1;
        if (s.Additional.TimeEnd) {
            const TAdditionalSettings &a = s.Additional;
            const int end = timeMs(a.TimeEndH, a.TimeEndM, a.TimeEndS, a.TimeEndMs);
            job.EndOffsetMs = end;
            // An end before the start becomes 0, so the duration below clamps to 0.
            if (job.StartOffsetMs > 0 && end < job.StartOffsetMs)
                job.EndOffsetMs = 0;
        }
        // e.g. start 10000 and end 25000 give 15000; with no start, an end of 5000 gives 5000 -
        // (-1) - 1 = 5000.
        if (job.EndOffsetMs >= 0) {
            qint64 d = qint64(job.EndOffsetMs) - job.StartOffsetMs;
            // With no start (-1) the difference is one too many.
            if (job.StartOffsetMs < 0)
                d -= 1;
            job.DurationMs = clampToInt(qMax<qint64>(0, d));
        }
        if (job.DurationMs >= 0)
            r.Args << QStringLiteral("-t") << MsToSecondsText(job.DurationMs);
    }
    r.Text = r.Args.join(QLatin1Char(' '));

    job.ParamsUserCL1 = JoinUserParams(s.Additional.UserParamsCL1);
    job.ParamsUserCL2 = JoinUserParams(s.Additional.UserParamsCL2);
    return r;
}

TEncodingJob GetEncodingParams(const TEncodingParams &base, const EncoderSettings &s, const TVideoFileInfo &info,
                               const TToolLocations &app, const TEncodingRow *row, const TBuildOptions &options)
{
    TEncodingJob out;
    TEncodingParams &job = out.Params;
    job = base;

    job.DisableSubtitles = true;
    // The tools were resolved once when the settings were loaded.
    job.ffmpeg = app.ffmpeg;
    job.ffplay = app.ffplay;

    QStringList fastSeek;
    QStringList exactSeek;
    job.StartOffsetQuickMs = -1;
    job.StartOffsetSlowMs = -1;
    job.ParamsUserCL1.clear();
    job.ParamsUserCL2.clear();

    job.ParamOrder = GetParamOrder(s.Additional.ParamOrder, poUser1_App_User2);

    // Cleared because the audio builder appends to AudioFilters rather than replacing it.
    job.AudioFilters.clear();
    const TAudioParamsResult audio =
        options.CopyAudio ? StreamCopyAudioParams(job, s, info) : GetAudioParamsStr(job, s, info, options.Texts);
    job.ParamsAudio = audio.Text;
    out.AudioArgs = audio.Args;
    out.AudioError = audio.Error;
    out.ErrorText = audio.ErrorText;

    const TAdditionalParamsResult additional = GetAdditionalParamsStr(job, s, row, options.StartFromPercent);
    job.ParamsAdditional = additional.Text;
    out.AdditionalArgs = additional.Args;

    // A start within FastSeekMarginMs is reached by an exact seek after -i alone. A later start
    // seeks quickly before -i to start minus the margin, then decodes the margin exactly, so the
    // cut still lands on the start.
    if (job.StartOffsetMs > 0) {
        const int q = job.StartOffsetMs - FastSeekMarginMs;
        job.StartOffsetQuickMs = q;
        if (q <= 0) {
            exactSeek << QStringLiteral("-ss") << MsToSecondsText(job.StartOffsetMs);
            job.StartOffsetSlowMs = job.StartOffsetMs;
        } else {
            fastSeek << QStringLiteral("-ss") << MsToSecondsText(q);
            job.StartOffsetSlowMs = FastSeekMarginMs;
            exactSeek << QStringLiteral("-ss") << MsToSecondsText(FastSeekMarginMs);
        }
    }

    // Without any cutting the duration is the file's length; the seconds are clamped to ±2^40
    // first so the times-1000 cannot overflow before clampToInt.
    if (job.StartOffsetMs <= 0 && job.EndOffsetMs <= 0)
        job.DurationMs = clampToInt(std::clamp<qint64>(info.Seconds, -(qint64(1) << 40), qint64(1) << 40) * 1000);

    job.ParamsALL = job.ParamsAudio + QLatin1Char(' ') + job.ParamsAdditional;

    const QString fastText = fastSeek.join(QLatin1Char(' '));
    const QString exactText = exactSeek.isEmpty() ? QString() : exactSeek.join(QLatin1Char(' ')) + QLatin1Char(' ');
    // The display text quotes fIn as given, while the argument list uses the absolute path from
    // fileArg.
    const QString a = QStringLiteral("-y ") + fastText + QStringLiteral(" -i \"") + job.fIn + QStringLiteral("\" ")
                      + exactText + job.ParamsAudio + QLatin1Char(' ') + job.ParamsAdditional;
    const QString &u1 = job.ParamsUserCL1;
    const QString &u2 = job.ParamsUserCL2;

    // User lines are split with splitCommand's quoting rules, so quoted text stays one argument.
    out.UserCL1Args = QProcess::splitCommand(u1);
    out.UserCL2Args = QProcess::splitCommand(u2);
    QStringList appArgs = QStringList{QStringLiteral("-y")} + fastSeek
                          + QStringList{QStringLiteral("-i"), fileArg(job.fIn)} + exactSeek + out.AudioArgs
                          + out.AdditionalArgs;

    // Where the program's part (0) and the user's lines (1, 2) go, for each order.
    static constexpr int kOrders[][3] = {{0, 1, 2}, {1, 0, 2}, {1, 2, 0}, {0, 2, 1}, {2, 0, 1}, {2, 1, 0}};
    const QString texts[3] = {a, u1, u2};
    const QStringList args[3] = {appArgs, out.UserCL1Args, out.UserCL2Args};
    QStringList textParts;
    QList<QStringList> argParts;
    if (size_t(job.ParamOrder) < std::size(kOrders))
        for (const int part : kOrders[job.ParamOrder]) {
            textParts << texts[part];
            argParts << args[part];
        }
    // The output file always comes last and is quoted in the display text.
    job.Params_OnePass = textParts.join(QLatin1Char(' ')).trimmed() + QStringLiteral(" \"") + job.fOut
                         + QLatin1Char('"');

    // After an audio error Args stays empty, so there is no command to run.
    if (!out.AudioError) {
        for (const QStringList &part : std::as_const(argParts))
            out.Args += part;
        out.Args << fileArg(job.fOut);
    }
    return out;
}

void DropStreamCopyForWav(TEncodingJob &job, int outputFormat, const QString &extWithDot)
{
    // Only extraction to ".WAV" qualifies, and the extension must match exactly, dot and upper
    // case included.
    if (outputFormat != ofExtract || extWithDot != QLatin1String(".WAV"))
        return;
    const QString copy = QStringLiteral("-c:a copy");
    // The display text and each list lose only their first "-c:a copy".
    const qsizetype at = job.Params.Params_OnePass.indexOf(copy);
    if (at >= 0)
        job.Params.Params_OnePass.remove(at, copy.size());
    for (qsizetype i = 0; i + 1 < job.Args.size(); ++i) {
        if (job.Args.at(i) == QLatin1String("-c:a") && job.Args.at(i + 1) == QLatin1String("copy")) {
            job.Args.remove(i, 2);
            break;
        }
    }
    for (qsizetype i = 0; i + 1 < job.AudioArgs.size(); ++i) {
        if (job.AudioArgs.at(i) == QLatin1String("-c:a") && job.AudioArgs.at(i + 1) == QLatin1String("copy")) {
            job.AudioArgs.remove(i, 2);
            break;
        }
    }
}
