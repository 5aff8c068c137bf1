// "wavelore-cli info --json" over 64 small mixed files (WAV, FLAC, MP3, MKA with
// chapters) against the MediaInfo command line alone on the same files, in one run
// each: the analysis (FFmpeg's description, MediaInfo, chapters) may cost no more than
// MediaInfo's own report.

#include "BenchMedia.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>

namespace {

// Returns the wall time of one run of the tool in milliseconds, or -1 when benchRunTool reports a
// failure; the tool's output goes into out, so a buffer shared between runs ends up holding only
// the last run's output.
double timedRun(const QString &exe, const QStringList &args, QByteArray *out)
{
    QElapsedTimer t;
    t.start();
    if (!benchRunTool(exe, args, out))
        return -1;
    return double(t.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // Four kinds of 16 copies each give the 64 files.
    const int perKind = 16;
    // A ratio of 1.0 means the program's report may take at most as long as MediaInfo's.
    const double target = 1.0;

    const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
    const QString mediainfo = QStandardPaths::findExecutable(QStringLiteral("mediainfo"));
    const QString cli = QCoreApplication::applicationDirPath() + QStringLiteral("/wavelore-cli");
    if (ffmpeg.isEmpty() || mediainfo.isEmpty() || !QFile::exists(cli)) {
        benchOut(QStringLiteral("needs ffmpeg, the mediainfo command and %1").arg(cli));
        return 2;
    }
    QTemporaryDir dir;
    if (!dir.isValid())
        return 2;
    const QDir d(dir.path());
    const QString meta = d.filePath(QStringLiteral("ch.ffmeta"));
    {
        QFile m(meta);
        if (!m.open(QIODevice::WriteOnly))
            return 2;
        // Two chapters in FFmpeg's metadata format, 0 to 1000 ms and 1000 to 2000 ms, later read
        // as the second input of the MKA file.
        m.write(";FFMETADATA1\n[CHAPTER]\nTIMEBASE=1/1000\nSTART=0\nEND=1000\ntitle=One\n"
                "[CHAPTER]\nTIMEBASE=1/1000\nSTART=1000\nEND=2000\ntitle=Two\n");
    }
    // Each kind's own arguments follow these, starting with the lavfi graph that belongs to the
    // closing "-i".
    const QStringList common = {"-y", "-hide_banner", "-loglevel", "error", "-nostdin", "-f", "lavfi", "-i"};
    // For the MKA kind, audio is mapped from the lavfi input 0 and the chapters from input 1, the
    // metadata file.
    const struct {
        const char *name;
        QStringList args;
    } kinds[] = {
        {"s.wav", {"sine=duration=2", "-ac", "2"}},
        {"s.flac", {"sine=duration=2:sample_rate=48000", "-c:a", "flac"}},
        {"s.mp3", {"sine=duration=2", "-c:a", "libmp3lame"}},
        {"c.mka", {"sine=duration=2", "-i", meta, "-map", "0:a", "-map_chapters", "1", "-c:a", "libvorbis"}},
    };
    QStringList files;
    for (const auto &k : kinds) {
        const QString src = d.filePath(QString::fromLatin1(k.name));
        if (!benchRunTool(ffmpeg, common + k.args + QStringList{src})) {
            benchOut(QStringLiteral("ffmpeg could not make %1").arg(src));
            return 2;
        }
        for (int n = 0; n < perKind; ++n) {
            // Copies carry spaces in their names, so both tools must take such paths; n = 3 with
            // s.mp3 gives "file 03 s.mp3".
            const QString copy = d.filePath(QStringLiteral("file %1 %2").arg(n, 2, 10, QLatin1Char('0')).arg(QString::fromLatin1(k.name)));
            if (!QFile::copy(src, copy))
                return 2;
            files << copy;
        }
    }
    benchOut(QStringLiteral("%1 files (WAV, FLAC, MP3, MKA with chapters)").arg(files.size()));

    QByteArray out;
    // An untimed run whose result is ignored, so the first timed runs do not pay for reading the
    // files from disk.
    timedRun(mediainfo, files, &out); // the page cache, for both
    // Starting at 1e300 lets the first std::min take the measured time; the best of three rounds
    // is kept for each tool.
    double mi = 1e300, ours = 1e300;
    int objects = 0;
    for (int round = 0; round < 3; ++round) {
        const double m = timedRun(mediainfo, QStringList{QStringLiteral("--Output=JSON")} + files, &out);
        // This run overwrites out, so the object count below comes from the program's JSON and not
        // from MediaInfo's.
        const double w = timedRun(cli, QStringList{QStringLiteral("info"), QStringLiteral("--json")} + files, &out);
        if (m < 0 || w < 0) {
            benchOut(QStringLiteral("a run failed"));
            return 1;
        }
        // Counts the lines of the trimmed output, one JSON object per line; 64 files should give
        // 64, checked after the report.
        objects = int(out.trimmed().split('\n').size());
        mi = std::min(mi, m);
        ours = std::min(ours, w);
    }
    const double ratio = ours / mi;
    benchOut(QStringLiteral("mediainfo --Output=JSON, all files: %1 ms").arg(mi, 0, 'f', 1));
    benchOut(QStringLiteral("wavelore-cli info --json:           %1 ms (%2 objects)").arg(ours, 0, 'f', 1).arg(objects));
    benchOut(QStringLiteral("ratio: %1x (target <= %2x): %3").arg(ratio, 0, 'f', 2).arg(target, 0, 'f', 2)
                 .arg(ratio <= target ? QStringLiteral("met") : QStringLiteral("NOT met")));
    // A missing or extra object fails the run even when the ratio is met.
    if (objects != files.size())
        return 1;
    return ratio <= target ? 0 : 1;
}
