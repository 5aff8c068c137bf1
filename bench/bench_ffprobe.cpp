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

    QByteArray meta = ";FFMETADATA1\n";
    for (int i = 0; i < chapters; ++i)
        meta += "[CHAPTER]\nTIMEBASE=1/1000\nSTART=" + QByteArray::number(i * 10) + "\nEND=" + QByteArray::number(i * 10 + 10)
                + "\ntitle=Chapter " + QByteArray::number(i + 1) + "\n";
    const QString metaFile = dir.filePath(QStringLiteral("chapters.txt"));
    QFile f(metaFile);
    if (!f.open(QIODevice::WriteOnly) || f.write(meta) != meta.size())
        return 2;
    f.close();
    const QString file = dir.filePath(QStringLiteral("chapters.mkv"));
    const double seconds = chapters / 100.0 + 1.0;
    if (!benchRunTool(ffmpeg, {QStringLiteral("-hide_banner"), QStringLiteral("-loglevel"), QStringLiteral("error"),
                               QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                               QStringLiteral("anullsrc=r=8000:cl=mono"), QStringLiteral("-i"), metaFile,
                               QStringLiteral("-map"), QStringLiteral("0:a"), QStringLiteral("-map_chapters"), QStringLiteral("1"),
                               QStringLiteral("-t"), QString::number(seconds), QStringLiteral("-c:a"), QStringLiteral("flac"), file})) {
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
