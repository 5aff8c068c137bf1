// Time per file of adding files to the list with the quick analysis (the adder: worker
// analysis, rows appended in order on the main thread, duplicate test, icons, chapter
// rows) against the same analysis alone, on the same generated files. The list may add
// at most 10 % on top of the analysis, and with the default workers a file may take at
// most 3 ms. Then 10 000 files are added, and the memory the process holds is printed
// (at most 300 MB).

#include "BenchMedia.h"
#include "core/base/AppParams.h"
#include "core/filelist/FileAdder.h"
#include "core/filelist/FileListModel.h"
#include "core/platform/Platform.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {

// Resident and peak resident memory of this process in MB, from /proc.
QPair<double, double> residentMb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    double rss = -1, peak = -1;
    if (!f.open(QIODevice::ReadOnly))
        return {rss, peak};
    for (const QByteArray &line : f.readAll().split('\n')) {
        const QList<QByteArray> parts = line.simplified().split(' ');
        if (parts.size() >= 2 && parts.at(0) == "VmRSS:")
            rss = parts.at(1).toDouble() / 1024.0;
        if (parts.size() >= 2 && parts.at(0) == "VmHWM:")
            peak = parts.at(1).toDouble() / 1024.0;
    }
    return {rss, peak};
}

double analysisAlone(const QStringList &files, const TAddOptions &o)
{
    QElapsedTimer t;
    t.start();
    qint64 sink = 0;
    for (const QString &f : files)
        sink += AnalyseFile(f, o).Size;
    const double ms = double(t.nsecsElapsed()) / 1e6;
    if (sink < 0)
        benchOut(QStringLiteral("?"));
    return ms;
}

double viaAdder(const QStringList &files, const TAddOptions &o, int threads, int *rows, double *residentAtEnd = nullptr)
{
    TFileListModel model;
    TFileAdder adder(&model);
    adder.setOptions(o);
    if (threads > 0)
        adder.setMaxThreads(threads);
    QHash<QString, int> icons;
    adder.setIconIndexProvider([&icons](const QString &f) {
        const QString key = QFileInfo(f).suffix().toUpper();
        auto it = icons.find(key);
        if (it == icons.end())
            it = icons.insert(key, int(icons.size()));
        return *it;
    });
    QElapsedTimer t;
    t.start();
    adder.addFiles(files);
    adder.waitUntilIdle(3600 * 1000);
    const double ms = double(t.nsecsElapsed()) / 1e6;
    *rows = model.rowCount();
    if (residentAtEnd)
        *residentAtEnd = residentMb().first; // while the list still holds the rows
    return ms;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    int count = 500;
    if (argc > 1)
        count = qMax(1, QString::fromLocal8Bit(argv[1]).toInt());
    const double limit = 1.10;

    const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
    const QString ffprobe = QStandardPaths::findExecutable(QStringLiteral("ffprobe"));
    const QString lib = Platform::findSystemTool(Platform::Tool::MediaInfo);
    if (ffmpeg.isEmpty() || ffprobe.isEmpty() || lib.isEmpty()) {
        benchOut(QStringLiteral("needs ffmpeg, ffprobe and libmediainfo"));
        return 2;
    }
    QTemporaryDir dir;
    if (!dir.isValid())
        return 2;

    const QStringList files = benchMakeFiles(ffmpeg, dir.path(), count, true, QStringLiteral("list"));
    if (files.isEmpty())
        return 2;

    TAddOptions o;
    o.FileAnalysis = faQuick;
    o.SplitChapters = true;
    o.MediaInfoDll = lib;
    o.FFmpeg = ffmpeg;
    o.FFprobe = ffprobe;

    // Warm up: the library is loaded, the files are in the page cache.
    analysisAlone(files.mid(0, 20), o);

    double alone = 1e300, single = 1e300, pooled = 1e300;
    int rows = 0;
    for (int round = 0; round < 2; ++round) {
        alone = std::min(alone, analysisAlone(files, o));
        single = std::min(single, viaAdder(files, o, 1, &rows));
        pooled = std::min(pooled, viaAdder(files, o, 0, &rows));
    }
    const double ratio = single / alone;
    benchOut(QStringLiteral("%1 files, %2 rows").arg(count).arg(rows));
    benchOut(QStringLiteral("analysis alone:          %1 ms per file").arg(alone / count, 0, 'f', 3));
    benchOut(QStringLiteral("adder, one worker:       %1 ms per file  (%2 x the analysis)")
            .arg(single / count, 0, 'f', 3)
            .arg(ratio, 0, 'f', 3));
    benchOut(QStringLiteral("adder, default workers:  %1 ms per file  (%2 x the analysis)")
            .arg(pooled / count, 0, 'f', 3)
            .arg(pooled / alone, 0, 'f', 3));
    const bool ok = ratio <= limit;
    benchOut(ok ? QStringLiteral("OK: the list adds at most 10 %") : QStringLiteral("TOO SLOW: the list adds more than 10 %"));
    const double perFile = pooled / count;
    const bool quickFast = perFile <= 3.0;
    benchOut(QStringLiteral("default workers: %1 ms per file (target <= 3 ms): %2")
                 .arg(perFile, 0, 'f', 3).arg(quickFast ? QStringLiteral("met") : QStringLiteral("NOT met")));
    // The program's default, the full analysis, is the one the batch takes over.
    TAddOptions full = o;
    full.FileAnalysis = faFull;
    full.ForConversion = true;
    double fullMs = 1e300;
    for (int round = 0; round < 2; ++round)
        fullMs = std::min(fullMs, viaAdder(files, full, 0, &rows));
    const double fullPerFile = fullMs / count;
    const bool fast = quickFast && fullPerFile <= 3.0;
    benchOut(QStringLiteral("full analysis for the batch, default workers: %1 ms per file (target <= 3 ms): %2")
                 .arg(fullPerFile, 0, 'f', 3).arg(fullPerFile <= 3.0 ? QStringLiteral("met") : QStringLiteral("NOT met")));

    // Many files: the list's memory. The copies share the page cache; each is its own entry.
    const int many = 10000;
    const QStringList manyFiles = benchMakeFiles(ffmpeg, dir.path(), many, true, QStringLiteral("many"));
    if (manyFiles.isEmpty())
        return 2;
    const auto before = residentMb();
    int manyRows = 0;
    double holding = -1;
    const double manyMs = viaAdder(manyFiles, o, 0, &manyRows, &holding);
    const double peak = residentMb().second;
    const bool small = peak > 0 && peak <= 300.0;
    benchOut(QStringLiteral("%1 files added in %2 ms (%3 rows): resident %4 MB before, %5 MB with the list, peak %6 MB (target <= 300 MB): %7")
                 .arg(many).arg(manyMs, 0, 'f', 0).arg(manyRows).arg(before.first, 0, 'f', 1).arg(holding, 0, 'f', 1)
                 .arg(peak, 0, 'f', 1).arg(small ? QStringLiteral("met") : QStringLiteral("NOT met")));
    return ok && fast && small ? 0 : 1;
}
