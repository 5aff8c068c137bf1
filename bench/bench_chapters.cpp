// Adding a file with 30 000 chapters as the file list analyses it (MediaInfo, then the
// chapters for one row each) against the tools alone on the same file: ffprobe listing
// the chapters plus the mediainfo command's report, run one after the other.

#include "BenchMedia.h"
#include "core/filelist/FileAdder.h"
#include "core/platform/Platform.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    int chapters = 30000;
    if (argc > 1)
        chapters = qMax(1, QString::fromLocal8Bit(argv[1]).toInt());
    const double target = 1.5;

    const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
    const QString ffprobe = QStandardPaths::findExecutable(QStringLiteral("ffprobe"));
    const QString mediainfo = QStandardPaths::findExecutable(QStringLiteral("mediainfo"));
    const QString lib = Platform::findSystemTool(Platform::Tool::MediaInfo);
    if (ffmpeg.isEmpty() || ffprobe.isEmpty() || mediainfo.isEmpty() || lib.isEmpty()) {
        benchOut(QStringLiteral("needs ffmpeg, ffprobe, the mediainfo command and libmediainfo"));
        return 2;
    }
    QTemporaryDir dir;
    if (!dir.isValid())
        return 2;
    // The .mka extension picks Matroska as the container.
    const QString file = dir.filePath(QStringLiteral("chapters.mka"));
    if (!benchMakeChapterFile(ffmpeg, file, chapters)) {
        benchOut(QStringLiteral("ffmpeg could not make the file"));
        return 2;
    }
    benchOut(QStringLiteral("%1 chapters, %2 bytes").arg(chapters).arg(QFileInfo(file).size()));

    TAddOptions o;
    o.FileAnalysis = faQuick;
    o.SplitChapters = true;
    o.MediaInfoDll = lib;
    o.FFmpeg = ffmpeg;
    o.FFprobe = ffprobe;
    const QStringList probeArgs = {"-show_chapters", "-print_format", "ini", "-i", file};
    QByteArray out;
    // This ffprobe run and the untimed AnalyseFile call are warm-up only.
    benchRunTool(ffprobe, probeArgs, &out); // the page cache and the library, for both
    AnalyseFile(file, o);

    // Each side keeps its best of two rounds; starting at 1e300 lets the first round's time win
    // the min.
    double tools = 1e300, ours = 1e300;
    int rows = 0;
    for (int round = 0; round < 2; ++round) {
        QElapsedTimer t;
        t.start();
        // The && skips mediainfo when ffprobe fails; out is overwritten and never read, and a
        // failure ends the run with 1 only after that round's timing.
        const bool ok = benchRunTool(ffprobe, probeArgs, &out) && benchRunTool(mediainfo, {file}, &out);
        tools = std::min(tools, double(t.nsecsElapsed()) / 1e6);
        t.restart();
        const TAnalysedFile a = AnalyseFile(file, o);
        ours = std::min(ours, double(t.nsecsElapsed()) / 1e6);
        rows = a.Info.ChapterCount;
        if (!ok)
            return 1;
    }
    // Lower is better: 900 ms against 750 ms gives 1.20, within the 1.5 target.
    const double ratio = ours / tools;
    benchOut(QStringLiteral("ffprobe -show_chapters + mediainfo: %1 ms").arg(tools, 0, 'f', 1));
    benchOut(QStringLiteral("the list's analysis of the file:    %1 ms (%2 chapters kept)").arg(ours, 0, 'f', 1).arg(rows));
    benchOut(QStringLiteral("ratio: %1x (target <= %2x): %3").arg(ratio, 0, 'f', 2).arg(target, 0, 'f', 1)
                 .arg(ratio <= target ? QStringLiteral("met") : QStringLiteral("NOT met")));
    // The check expects at most 256 chapter rows: 30000 chapters give 256, and 10 give 10.
    if (rows != qMin(chapters, 256))
        return 1;
    return ratio <= target ? 0 : 1;
}
