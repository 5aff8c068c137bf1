// Time per file of adding files to the list with the quick analysis (the adder: worker
// analysis, rows appended in order on the main thread, duplicate test, icons, chapter
// rows) against the same analysis alone, on the same generated files. The list may add
// at most 10 % on top of the analysis.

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

double viaAdder(const QStringList &files, const TAddOptions &o, int threads, int *rows)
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
    return ok ? 0 : 1;
}
