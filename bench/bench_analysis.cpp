// Files per second of the quick analysis (the MediaInfo library in process) against
// running the mediainfo command-line tool once per file, on the same generated files.

#include "app/Types.h"
#include "media/MediaInfo.h"
#include "platform/Platform.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

namespace {

void out(const QString &s)
{
    std::fputs(qPrintable(s + QLatin1Char('\n')), stdout);
    std::fflush(stdout);
}

bool runTool(const QString &exe, const QStringList &args, QByteArray *output = nullptr)
{
    QProcess p;
    p.start(exe, args);
    if (!p.waitForStarted(10000) || !p.waitForFinished(120000)) {
        p.kill();
        p.waitForFinished(3000);
        return false;
    }
    if (output)
        *output = p.readAllStandardOutput();
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    int count = 200;
    if (argc > 1)
        count = qMax(1, QString::fromLocal8Bit(argv[1]).toInt());
    const double target = 3.0;

    const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
    const QString mediainfoCli = QStandardPaths::findExecutable(QStringLiteral("mediainfo"));
    const QString lib = Platform::findSystemTool(Platform::Tool::MediaInfo);
    if (ffmpeg.isEmpty() || mediainfoCli.isEmpty() || lib.isEmpty()) {
        out(QStringLiteral("needs ffmpeg, the mediainfo command and libmediainfo (found: \"%1\", \"%2\", \"%3\")")
                .arg(ffmpeg, mediainfoCli, lib));
        return 2;
    }

    QTemporaryDir dir;
    if (!dir.isValid())
        return 2;

    // A few kinds of small media, copied to the wanted number of files.
    const QString f = QStringLiteral("-f"), lv = QStringLiteral("lavfi"), i = QStringLiteral("-i");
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
                   "-preset", "ultrafast", "-c:a", "aac", "-metadata:s:a:0", "language=eng"}},
        {"v.mp4", {f, lv, i, "testsrc=size=160x120:rate=25:duration=2", f, lv, i, "sine=duration=2", "-c:v", "mpeg4",
                   "-c:a", "libmp3lame"}},
    };
    QStringList sources;
    for (const auto &k : kinds) {
        const QString target = dir.filePath(QString::fromLatin1(k.name));
        QStringList args = {QStringLiteral("-y"), QStringLiteral("-hide_banner"), QStringLiteral("-loglevel"), QStringLiteral("error"),
                            QStringLiteral("-nostdin")};
        args << k.args << target;
        if (!runTool(ffmpeg, args)) {
            out(QStringLiteral("ffmpeg could not make %1").arg(target));
            return 2;
        }
        sources << target;
    }
    QStringList files;
    for (int n = 0; n < count; ++n) {
        const QString src = sources.at(n % sources.size());
        const QString target = dir.filePath(QStringLiteral("file %1.%2").arg(n, 4, 10, QLatin1Char('0')).arg(QFileInfo(src).suffix()));
        if (!QFile::copy(src, target))
            return 2;
        files << target;
    }
    out(QStringLiteral("%1 files of %2 kinds in %3").arg(files.size()).arg(sources.size()).arg(dir.path()));

    // Loading the library is a one-time cost of the program's start; measured apart.
    QElapsedTimer t;
    t.start();
    if (!MediaInfoLibraryValid(lib)) {
        out(QStringLiteral("cannot load %1").arg(lib));
        return 2;
    }
    out(QStringLiteral("library load: %1 ms").arg(t.elapsed()));
    QByteArray dummy;
    runTool(mediainfoCli, {files.first()}, &dummy); // warm the disk cache for both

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
        if (runTool(mediainfoCli, {file}, &report) && report.contains("Audio"))
            ++reported;
    }
    const double cliMs = double(t.nsecsElapsed()) / 1e6;

    const double inProcRate = files.size() * 1000.0 / qMax(inProcMs, 0.001);
    const double cliRate = files.size() * 1000.0 / qMax(cliMs, 0.001);
    const double ratio = inProcRate / cliRate;
    out(QStringLiteral("in process (GetFileInfo_MediaInfo): %1 files in %2 ms = %3 files/s (%4 with audio)")
            .arg(files.size()).arg(inProcMs, 0, 'f', 1).arg(inProcRate, 0, 'f', 1).arg(analysed));
    out(QStringLiteral("mediainfo command, once per file:   %1 files in %2 ms = %3 files/s (%4 with audio)")
            .arg(files.size()).arg(cliMs, 0, 'f', 1).arg(cliRate, 0, 'f', 1).arg(reported));
    out(QStringLiteral("ratio: %1x (target >= %2x): %3").arg(ratio, 0, 'f', 2).arg(target, 0, 'f', 1)
            .arg(ratio >= target ? QStringLiteral("met") : QStringLiteral("NOT met")));
    if (analysed != files.size() || reported != files.size()) {
        out(QStringLiteral("not every file was analysed"));
        return 1;
    }
    return ratio >= target ? 0 : 1;
}
