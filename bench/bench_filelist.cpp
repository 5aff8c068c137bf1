// Time per file of adding files to the list with the quick analysis (the adder: worker
// analysis, rows appended in order on the main thread, duplicate test, icons, chapter
// rows) against the same analysis alone, on the same generated files. The list may add
// at most 10 % on top of the analysis.

#include "app/Types.h"
#include "filelist/FileAdder.h"
#include "filelist/FileListModel.h"
#include "platform/Platform.h"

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

void out(const QString &s)
{
    std::fputs(qPrintable(s + QLatin1Char('\n')), stdout);
    std::fflush(stdout);
}

bool makeMedia(const QString &ffmpeg, const QStringList &args, const QString &target)
{
    QProcess p;
    p.start(ffmpeg, QStringList{"-y", "-hide_banner", "-loglevel", "error", "-nostdin"} + args + QStringList{target});
    return p.waitForFinished(120000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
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
        out(QStringLiteral("?"));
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
        out(QStringLiteral("needs ffmpeg, ffprobe and libmediainfo"));
        return 2;
    }
    QTemporaryDir dir;
    if (!dir.isValid())
        return 2;

    const QString f = QStringLiteral("-f"), lv = QStringLiteral("lavfi"), i = QStringLiteral("-i");
    const QString meta = dir.filePath(QStringLiteral("ch.ffmeta"));
    {
        QFile m(meta);
        if (!m.open(QIODevice::WriteOnly))
            return 2;
        m.write(";FFMETADATA1\n[CHAPTER]\nTIMEBASE=1/1000\nSTART=0\nEND=1000\ntitle=One\n"
                "[CHAPTER]\nTIMEBASE=1/1000\nSTART=1000\nEND=2000\ntitle=Two\n");
    }
    const struct {
        const char *name;
        QStringList args;
    } kinds[] = {
        {"s.mp3", {f, lv, i, "sine=duration=2", "-c:a", "libmp3lame"}},
        {"s.flac", {f, lv, i, "sine=duration=2:sample_rate=48000", "-c:a", "flac"}},
        {"s.wav", {f, lv, i, "sine=duration=1", "-ac", "2"}},
        {"s.m4a", {f, lv, i, "sine=duration=2", "-c:a", "aac"}},
        {"s.ogg", {f, lv, i, "sine=duration=2", "-c:a", "libvorbis"}},
        {"v.mkv", {f, lv, i, "testsrc=size=160x120:rate=25:duration=2", f, lv, i, "sine=duration=2", "-c:v", "libx264",
                   "-preset", "ultrafast", "-c:a", "aac"}},
        {"c.mp4", {f, lv, i, "sine=duration=2", i, meta, "-map", "0:a", "-map_chapters", "1", "-c:a", "aac"}},
    };
    QStringList sources;
    for (const auto &k : kinds) {
        const QString target = dir.filePath(QString::fromLatin1(k.name));
        if (!makeMedia(ffmpeg, k.args, target)) {
            out(QStringLiteral("cannot make %1").arg(target));
            return 2;
        }
        sources << target;
    }
    QStringList files;
    QDir().mkpath(dir.filePath(QStringLiteral("list")));
    for (int n = 0; n < count; ++n) {
        const QString src = sources.at(n % sources.size());
        const QString dst = dir.filePath(QStringLiteral("list/%1.%2").arg(n, 4, 10, QLatin1Char('0')).arg(QFileInfo(src).suffix()));
        QFile::copy(src, dst);
        files << dst;
    }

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
    out(QStringLiteral("%1 files, %2 rows").arg(count).arg(rows));
    out(QStringLiteral("analysis alone:          %1 ms per file").arg(alone / count, 0, 'f', 3));
    out(QStringLiteral("adder, one worker:       %1 ms per file  (%2 x the analysis)")
            .arg(single / count, 0, 'f', 3)
            .arg(ratio, 0, 'f', 3));
    out(QStringLiteral("adder, default workers:  %1 ms per file  (%2 x the analysis)")
            .arg(pooled / count, 0, 'f', 3)
            .arg(pooled / alone, 0, 'f', 3));
    const bool ok = ratio <= limit;
    out(ok ? QStringLiteral("OK: the list adds at most 10 %") : QStringLiteral("TOO SLOW: the list adds more than 10 %"));
    return ok ? 0 : 1;
}
