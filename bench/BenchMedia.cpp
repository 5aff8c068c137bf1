/*
 * Helpers shared by the benchmark programs: printing a line at once, running an external tool
 * under time limits, and making test media with ffmpeg. benchMakeFiles renders each sample kind
 * once through benchRunTool, then copies the samples in turn into the wanted number of numbered
 * files. benchMakeChapterFile writes an ffmetadata chapter list beside the target, muxes it with
 * silent audio, then deletes it. Failures come back as an empty list or false.
 */
#include "BenchMedia.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <cstdio>

void benchOut(const QString &s)
{
    // Flushing after each line keeps the progress visible and in order when stdout is a pipe or
    // file, where it would otherwise be buffered.
    std::fputs(qPrintable(s + QLatin1Char('\n')), stdout);
    std::fflush(stdout);
}

bool benchRunTool(const QString &exe, const QStringList &args, QByteArray *output)
{
    QProcess p;
    p.start(exe, args);
    // The process gets 10 s to start and 2 minutes to finish; on a timeout it is killed and
    // briefly awaited so it has ended before p goes out of scope.
    if (!p.waitForStarted(10000) || !p.waitForFinished(120000)) {
        p.kill();
        p.waitForFinished(3000);
        return false;
    }
    // Only stdout is captured, and it is filled even when the exit code is nonzero.
    if (output)
        *output = p.readAllStandardOutput();
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

QStringList benchMakeFiles(const QString &ffmpeg, const QString &dir, int count, bool withChapters,
                           const QString &subfolder)
{
    const QDir d(dir);
    const QString f = QStringLiteral("-f"), lv = QStringLiteral("lavfi"), i = QStringLiteral("-i");
    // The metadata holds two chapters, 0–1000 and 1000–2000 in a 1/1000 time base, so 0–1 s and
    // 1–2 s of the 2-second tone.
    const QString meta = d.filePath(QStringLiteral("ch.ffmeta"));
    if (withChapters) {
        QFile m(meta);
        if (!m.open(QIODevice::WriteOnly))
            return {};
        m.write(";FFMETADATA1\n[CHAPTER]\nTIMEBASE=1/1000\nSTART=0\nEND=1000\ntitle=One\n"
                "[CHAPTER]\nTIMEBASE=1/1000\nSTART=1000\nEND=2000\ntitle=Two\n");
    }
    struct Kind {
        const char *name;
        QStringList args;
    };
    QList<Kind> kinds = {
        {"s.mp3", {f, lv, i, "sine=duration=2", "-c:a", "libmp3lame"}},
        {"s.flac", {f, lv, i, "sine=duration=2:sample_rate=48000", "-c:a", "flac"}},
        {"s.wav", {f, lv, i, "sine=duration=1", "-ac", "2"}},
        {"s.m4a", {f, lv, i, "sine=duration=2", "-c:a", "aac"}},
        {"s.ogg", {f, lv, i, "sine=duration=2", "-c:a", "libvorbis"}},
        {"v.mkv", {f, lv, i, "testsrc=size=160x120:rate=25:duration=2", f, lv, i, "sine=duration=2", "-c:v", "libx264",
                   "-preset", "ultrafast", "-c:a", "aac", "-metadata:s:a:0", "language=eng"}},
    };
    // The chapter variant replaces v.mp4: audio comes from input 0 and chapters from the metadata
    // file given as input 1, so both cases make seven kinds.
    if (withChapters)
        kinds.append({"c.mp4", {f, lv, i, "sine=duration=2", i, meta, "-map", "0:a", "-map_chapters", "1", "-c:a", "aac"}});
    else
        kinds.append({"v.mp4", {f, lv, i, "testsrc=size=160x120:rate=25:duration=2", f, lv, i, "sine=duration=2", "-c:v",
                                "mpeg4", "-c:a", "libmp3lame"}});

    QStringList sources;
    for (const Kind &k : std::as_const(kinds)) {
        const QString target = d.filePath(QString::fromLatin1(k.name));
        // -nostdin keeps ffmpeg from reading the terminal; the target goes last as the output.
        const QStringList args = QStringList{"-y", "-hide_banner", "-loglevel", "error", "-nostdin"} + k.args
                                 + QStringList{target};
        if (!benchRunTool(ffmpeg, args)) {
            benchOut(QStringLiteral("ffmpeg could not make %1").arg(target));
            return {};
        }
        sources << target;
    }
    // QFile::copy does not overwrite, so a second call into the same folder would fail; a distinct
    // subfolder per call avoids the clash.
    const QString into = subfolder.isEmpty() ? dir : d.filePath(subfolder);
    QDir().mkpath(into);
    QStringList files;
    for (int n = 0; n < count; ++n) {
        // Sources are used in turn: with seven kinds, n = 7 takes s.mp3 again and becomes "file
        // 0007.mp3".
        const QString src = sources.at(n % sources.size());
        const QString target =
            into + QStringLiteral("/file %1.%2").arg(n, 4, 10, QLatin1Char('0')).arg(QFileInfo(src).suffix());
        if (!QFile::copy(src, target))
            return {};
        files << target;
    }
    return files;
}

bool benchMakeChapterFile(const QString &ffmpeg, const QString &fileName, int count)
{
    // Each chapter spans 10 ms; for i = 2 it runs from 20 to 30 and is titled "Chapter 3".
    QByteArray meta = ";FFMETADATA1\n";
    for (int i = 0; i < count; ++i)
        meta += "[CHAPTER]\nTIMEBASE=1/1000\nSTART=" + QByteArray::number(i * 10) + "\nEND=" + QByteArray::number(i * 10 + 10)
                + "\ntitle=Chapter " + QByteArray::number(i + 1) + "\n";
    const QString metaFile = fileName + QStringLiteral(".ffmeta");
    QFile f(metaFile);
    if (!f.open(QIODevice::WriteOnly) || f.write(meta) != meta.size())
        return false;
    f.close();
    // The audio lasts count/100 + 1 seconds, so that for 30000 chapters, ending at 300 s, it runs
    // 301 s and covers every chapter.
    const bool ok = benchRunTool(ffmpeg, {QStringLiteral("-hide_banner"), QStringLiteral("-loglevel"), QStringLiteral("error"),
                                          QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                                          QStringLiteral("anullsrc=r=8000:cl=mono"), QStringLiteral("-i"), metaFile,
                                          QStringLiteral("-map"), QStringLiteral("0:a"), QStringLiteral("-map_chapters"),
                                          QStringLiteral("1"), QStringLiteral("-t"), QString::number(count / 100.0 + 1.0),
                                          QStringLiteral("-c:a"), QStringLiteral("flac"), fileName});
    // The metadata file is removed whether or not ffmpeg succeeded.
    QFile::remove(metaFile);
    return ok;
}
