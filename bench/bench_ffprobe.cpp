// The FFprobe reader on a file with very many chapters, against running ffprobe alone
// with the same arguments: the reader should add little to the tool's own time.

#include "BenchMedia.h"
#include "core/media/FFprobe.h"
#include "core/process/ConRun.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    int chapters = 30000;
    if (argc > 1)
        chapters = qMax(1, QString::fromLocal8Bit(argv[1]).toInt());
    // Reading the report is one pass over it; twice the tool's time leaves room for the
    // parse without letting a pass per line through.
    const double target = 2.0;

    const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
    const QString ffprobe = QStandardPaths::findExecutable(QStringLiteral("ffprobe"));
    if (ffmpeg.isEmpty() || ffprobe.isEmpty()) {
        benchOut(QStringLiteral("needs ffmpeg and ffprobe"));
        return 2;
    }
    QTemporaryDir dir;
    if (!dir.isValid())
        return 2;

    const QString file = dir.filePath(QStringLiteral("chapters.mkv"));
    if (!benchMakeChapterFile(ffmpeg, file, chapters)) {
        benchOut(QStringLiteral("ffmpeg could not make the file"));
        return 2;
    }
    benchOut(QStringLiteral("%1 chapters, %2 bytes").arg(chapters).arg(QFileInfo(file).size()));

    const QStringList args = {QStringLiteral("-pretty"), QStringLiteral("-hide_banner"), QStringLiteral("-show_chapters"),
                              QStringLiteral("-print_format"), QStringLiteral("ini"), QStringLiteral("-i"), file};
    RunConsoleAppWait(ffprobe, args); // warm the disk cache for both

    QElapsedTimer t;
    t.start();
    const TConsoleRunResult run = RunConsoleAppWait(ffprobe, args, 600000);
    const double toolMs = double(t.nsecsElapsed()) / 1e6;

    TFFProbe probe;
    probe.setReadFormatInfo(false);
    probe.setReadStreamsInfo(false);
    t.restart();
    probe.ReadFile(ffprobe, file);
    const double readerMs = double(t.nsecsElapsed()) / 1e6;

    const double ratio = readerMs / qMax(toolMs, 0.001);
    benchOut(QStringLiteral("ffprobe alone:         %1 ms, %2 lines").arg(toolMs, 0, 'f', 1).arg(run.Lines.size()));
    benchOut(QStringLiteral("TFFProbe (chapters):   %1 ms, %2 chapters kept").arg(readerMs, 0, 'f', 1).arg(probe.Chapters().Items().size()));
    benchOut(QStringLiteral("ratio: %1x (target <= %2x): %3").arg(ratio, 0, 'f', 2).arg(target, 0, 'f', 1)
                 .arg(ratio <= target ? QStringLiteral("met") : QStringLiteral("NOT met")));
    if (probe.Chapters().Items().size() != qMin(chapters, MaxFFprobeItems))
        return 1;
    return ratio <= target ? 0 : 1;
}
