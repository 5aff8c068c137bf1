// Files per second of the quick analysis (the MediaInfo library in process) against
// running the mediainfo command-line tool once per file, on the same generated files.

#include "BenchMedia.h"
#include "core/media/MediaRecords.h"
#include "core/media/MediaInfo.h"
#include "core/platform/Platform.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>


int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    int count = 200;
    // A non-numeric argument parses as 0 and is raised to 1.
    if (argc > 1)
        count = qMax(1, QString::fromLocal8Bit(argv[1]).toInt());
    const double target = 3.0;

    const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
    const QString mediainfoCli = QStandardPaths::findExecutable(QStringLiteral("mediainfo"));
    const QString lib = Platform::findSystemTool(Platform::Tool::MediaInfo);
    // A missing prerequisite exits with 2, kept apart from 1 for a missed target.
    if (ffmpeg.isEmpty() || mediainfoCli.isEmpty() || lib.isEmpty()) {
        benchOut(QStringLiteral("needs ffmpeg, the mediainfo command and libmediainfo (found: \"%1\", \"%2\", \"%3\")")
                .arg(ffmpeg, mediainfoCli, lib));
        return 2;
    }

    QTemporaryDir dir;
    if (!dir.isValid())
        return 2;

    // A few kinds of small media, copied to the wanted number of files.
    const QStringList files = benchMakeFiles(ffmpeg, dir.path(), count, false);
    if (files.isEmpty())
        return 2;
    benchOut(QStringLiteral("%1 files in %2").arg(files.size()).arg(dir.path()));

    // Loading the library is a one-time cost of the program's start; measured apart.
    QElapsedTimer t;
    t.start();
    // The measured load time includes this validity check.
    if (!MediaInfoLibraryValid(lib)) {
        benchOut(QStringLiteral("cannot load %1").arg(lib));
        return 2;
    }
    benchOut(QStringLiteral("library load: %1 ms").arg(t.elapsed()));
    QByteArray dummy;
    // This run's result is ignored; it only brings the first file into the cache.
    benchRunTool(mediainfoCli, {files.first()}, &dummy); // warm the disk cache for both

    // One record is reused and cleared before each file, so values from the previous file cannot
    // count toward its audio streams.
    auto info = std::make_unique<TVideoFileInfo>();
    int analysed = 0;
    t.restart();
    for (const QString &file : files) {
        ClearFileInfo(*info);
        if (GetFileInfo_MediaInfo(file, lib, *info) && info->NumberOfAudioStreams > 0)
            ++analysed;
    }
    const double inProcMs = double(t.nsecsElapsed()) / 1e6;

    int reported = 0;
    t.restart();
    for (const QString &file : files) {
        QByteArray report;
        if (benchRunTool(mediainfoCli, {file}, &report) && report.contains("Audio"))
            ++reported;
    }
    const double cliMs = double(t.nsecsElapsed()) / 1e6;

    // Rate is files × 1000 / ms, with the floor guarding against division by zero: 200 files in
    // 400 ms gives 500 files/s.
    const double inProcRate = files.size() * 1000.0 / qMax(inProcMs, 0.001);
    const double cliRate = files.size() * 1000.0 / qMax(cliMs, 0.001);
    // Higher is better: 500 against 100 files/s gives 5.00x, which meets the 3.0 target.
    const double ratio = inProcRate / cliRate;
    benchOut(QStringLiteral("in process (GetFileInfo_MediaInfo): %1 files in %2 ms = %3 files/s (%4 with audio)")
            .arg(files.size()).arg(inProcMs, 0, 'f', 1).arg(inProcRate, 0, 'f', 1).arg(analysed));
    benchOut(QStringLiteral("mediainfo command, once per file:   %1 files in %2 ms = %3 files/s (%4 with audio)")
            .arg(files.size()).arg(cliMs, 0, 'f', 1).arg(cliRate, 0, 'f', 1).arg(reported));
    benchOut(QStringLiteral("ratio: %1x (target >= %2x): %3").arg(ratio, 0, 'f', 2).arg(target, 0, 'f', 1)
            .arg(ratio >= target ? QStringLiteral("met") : QStringLiteral("NOT met")));
    // Exits 1 when any file went unanalysed, even if the ratio was met.
    if (analysed != files.size() || reported != files.size()) {
        benchOut(QStringLiteral("not every file was analysed"));
        return 1;
    }
    return ratio >= target ? 0 : 1;
}
