/*
 * Provides named media fixtures that are generated on demand into one temporary folder per
 * process, plus ffprobe reports on any file. instance() returns the single object. path(name)
 * finds the name in the recipe table, builds the file through generate() the first time and caches
 * its path in m_made. generate() runs ffmpeg through make() and writes other files with
 * writeBytes(); both keep the latest failure in m_error. probe(), probedTags() and
 * attachedPictures() read ffprobe's JSON report.
 */
#include "TestMedia.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QStandardPaths>

namespace {

// name is the key tests pass to path(), and fileName is the file created in the temporary folder,
// read as UTF-8.
struct Recipe {
    const char *name;
    const char *fileName;
};

// File names as the tests know them; the odd names are copies of the MP3.
const Recipe recipes[] = {
    {"mp3", "sine.mp3"},
    {"flac24", "tone24.flac"},
    {"mkv2audio", "video2audio.mkv"},
    {"mp4chapters", "chapters.mp4"},
    {"wav", "pcm.wav"},
    {"empty", "empty.mp3"},
    {"truncated", "truncated.mp4"},
    {"notmedia", "notmedia.mp3"},
    {"blank name", "a file with blanks.mp3"},
    {"quote", "say \"hi\".mp3"},
    {"dash", "-dash start.mp3"},
    {"nonascii", "\xC5\xBB\xC3\xB3\xC5\x82\xC4\x87 \xC3\xBCn\xC3\xAF" "code.mp3"},
};

QString lavfi(const char *graph)
{
    return QString::fromLatin1(graph);
}

} // namespace

TestMedia &TestMedia::instance()
{
    // The function-local static is created on first use and destroyed at exit, and its
    // QTemporaryDir removes the folder at that point.
    static TestMedia media;
    return media;
}

// QTemporaryDir replaces the XXXXXX part, so each process gets its own folder.
TestMedia::TestMedia()
    : m_dir(std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/wavelore-media-XXXXXX")))
{
    // Stays empty when the tool is not on PATH, and make() and probe() check for that.
    m_ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
    m_ffprobe = QStandardPaths::findExecutable(QStringLiteral("ffprobe"));
    // The first library path that exists wins, and m_mediaInfo stays empty when none does.
    for (const char *candidate : {"/usr/lib/x86_64-linux-gnu/libmediainfo.so.0", "/usr/lib/aarch64-linux-gnu/libmediainfo.so.0",
                                  "/usr/lib64/libmediainfo.so.0", "/usr/lib/libmediainfo.so.0"}) {
        if (QFileInfo(QString::fromLatin1(candidate)).isFile()) {
            m_mediaInfo = QString::fromLatin1(candidate);
            break;
        }
    }
    // Construction never fails outright; an invalid folder is only recorded in m_error.
    if (!m_dir->isValid())
        m_error = QStringLiteral("cannot create a temporary folder");
}

QString TestMedia::dir() const
{
    return m_dir->path();
}

QStringList TestMedia::names()
{
    QStringList out;
    for (const Recipe &r : recipes)
        out << QString::fromLatin1(r.name);
    return out;
}

QStringList TestMedia::chapterTitles()
{
    // Characters ffprobe escapes in its INI output.
    return {QStringLiteral("Intro=One"), QStringLiteral("Middle; part#2"), QStringLiteral("End: \\ last")};
}

QList<QPair<int, int>> TestMedia::chapterBoundsMs()
{
    // The bounds are contiguous and end at 3000 ms, the length of the sine in the mp4chapters
    // recipe.
    return {{0, 1250}, {1250, 2000}, {2000, 3000}};
}

QString TestMedia::path(const QString &name)
{
    // Built fixtures are cached by name, so each is generated at most once per process. A failed
    // generation is not cached and is tried again on the next call.
    const auto made = m_made.constFind(name);
    if (made != m_made.constEnd())
        return *made;
    for (const Recipe &r : recipes) {
        if (name != QLatin1String(r.name))
            continue;
        const QString target = QDir(dir()).filePath(QString::fromUtf8(r.fileName));
        if (!generate(name, target))
            return {};
        m_made.insert(name, target);
        return target;
    }
    // An unknown name sets m_error and returns empty text without running anything.
    m_error = QStringLiteral("no fixture named \"%1\"").arg(name);
    return {};
}

QString TestMedia::make(const QString &fileName, const QStringList &args, QString *error)
{
    const QString target = QDir(dir()).filePath(fileName);
    QString err;
    if (m_ffmpeg.isEmpty()) {
        err = QStringLiteral("ffmpeg is not on PATH");
    } else {
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        // -y overwrites an earlier file and -nostdin keeps ffmpeg from reading input. The error
        // log level limits the merged output to the messages quoted on failure.
        QStringList all = {QStringLiteral("-y"), QStringLiteral("-hide_banner"), QStringLiteral("-loglevel"),
                           QStringLiteral("error"), QStringLiteral("-nostdin")};
        // The caller's arguments come before the target, so any output options among them apply to
        // it.
        all << args << target;
        p.start(m_ffmpeg, all);
        // Success needs ffmpeg to start within 10 s and finish within 120 s, exit normally with
        // code 0, and leave a file at the target.
        if (!p.waitForStarted(10000))
            err = QStringLiteral("cannot start ffmpeg: ") + p.errorString();
        else if (!p.waitForFinished(120000))
            err = QStringLiteral("ffmpeg did not finish");
        else if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0 || !QFileInfo(target).isFile())
            err = QStringLiteral("ffmpeg failed for %1: %2").arg(fileName, QString::fromLocal8Bit(p.readAll()));
        // After a timeout ffmpeg may still be running, so it is killed before the QProcess goes
        // out of scope.
        if (p.state() != QProcess::NotRunning) {
            p.kill();
            p.waitForFinished(3000);
        }
    }
    if (!err.isEmpty()) {
        m_error = err;
        if (error)
            *error = err;
        return {};
    }
    return target;
}

QString TestMedia::writeBytes(const QString &fileName, const QByteArray &bytes)
{
    const QString target = QDir(dir()).filePath(fileName);
    QFile f(target);
    // A failed open and a short write both count as failure.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size()) {
        m_error = QStringLiteral("cannot write %1").arg(target);
        return {};
    }
    return target;
}

bool TestMedia::generate(const QString &name, const QString &target)
{
    const QString fileName = QFileInfo(target).fileName();
    const QString f = QStringLiteral("-f");
    const QString lv = QStringLiteral("lavfi");
    const QString i = QStringLiteral("-i");

    if (name == QLatin1String("mp3"))
        return !make(fileName, {f, lv, i, lavfi("sine=frequency=440:duration=2"), QStringLiteral("-ac"), QStringLiteral("2"),
                                QStringLiteral("-c:a"), QStringLiteral("libmp3lame"), QStringLiteral("-b:a"), QStringLiteral("128k")})
                    .isEmpty();
    if (name == QLatin1String("flac24"))
        return !make(fileName, {f, lv, i, lavfi("sine=frequency=440:duration=2:sample_rate=48000"), QStringLiteral("-c:a"),
                                QStringLiteral("flac"), QStringLiteral("-sample_fmt"), QStringLiteral("s32")})
                    .isEmpty();
    // Uses three inputs: test video, a 300 Hz sine and a 500 Hz sine at 48 kHz. The first audio
    // becomes stereo AAC tagged eng, and the second becomes mono AC-3 tagged ger.
    if (name == QLatin1String("mkv2audio"))
        return !make(fileName, {f, lv, i, lavfi("testsrc=size=160x120:rate=25:duration=2"),
                                f, lv, i, lavfi("sine=frequency=300:duration=2"),
                                f, lv, i, lavfi("sine=frequency=500:duration=2:sample_rate=48000"),
                                QStringLiteral("-map"), QStringLiteral("0:v"), QStringLiteral("-map"), QStringLiteral("1:a"),
                                QStringLiteral("-map"), QStringLiteral("2:a"), QStringLiteral("-c:v"), QStringLiteral("libx264"),
                                QStringLiteral("-preset"), QStringLiteral("ultrafast"), QStringLiteral("-c:a:0"), QStringLiteral("aac"),
                                QStringLiteral("-ac:a:0"), QStringLiteral("2"), QStringLiteral("-c:a:1"), QStringLiteral("ac3"),
                                QStringLiteral("-ac:a:1"), QStringLiteral("1"), QStringLiteral("-metadata:s:a:0"),
                                QStringLiteral("language=eng"), QStringLiteral("-metadata:s:a:1"), QStringLiteral("language=ger")})
                    .isEmpty();
    if (name == QLatin1String("mp4chapters")) {
        // ffmetadata escapes "=", ";", "#" and "\" with a backslash.
        QByteArray meta = ";FFMETADATA1\ntitle=Chapters test\n";
        const QStringList titles = chapterTitles();
        const auto bounds = chapterBoundsMs();
        for (int c = 0; c < titles.size(); ++c) {
            QString t = titles.at(c);
            t.replace(QLatin1String("\\"), QLatin1String("\\\\"));
            for (const char *special : {"=", ";", "#"})
                t.replace(QLatin1String(special), QLatin1String("\\") + QLatin1String(special));
            // TIMEBASE 1/1000 makes START and END milliseconds, taken from chapterBoundsMs().
            meta += "[CHAPTER]\nTIMEBASE=1/1000\nSTART=" + QByteArray::number(bounds.at(c).first) + "\nEND="
                + QByteArray::number(bounds.at(c).second) + "\ntitle=" + t.toUtf8() + "\n";
        }
        const QString metaFile = writeBytes(QStringLiteral("chapters.ffmeta"), meta);
        if (metaFile.isEmpty())
            return false;
        // The second input is the metadata file, and -map_metadata 1 and -map_chapters 1 take the
        // title and chapters from it. Only the sine's audio is mapped.
        return !make(fileName, {f, lv, i, lavfi("sine=frequency=440:duration=3"), i, metaFile, QStringLiteral("-map"),
                                QStringLiteral("0:a"), QStringLiteral("-map_metadata"), QStringLiteral("1"),
                                QStringLiteral("-map_chapters"), QStringLiteral("1"), QStringLiteral("-c:a"), QStringLiteral("aac")})
                    .isEmpty();
    }
    if (name == QLatin1String("wav"))
        return !make(fileName, {f, lv, i, lavfi("sine=frequency=440:duration=1:sample_rate=44100"), QStringLiteral("-ac"),
                                QStringLiteral("2"), QStringLiteral("-c:a"), QStringLiteral("pcm_s16le")})
                    .isEmpty();
    if (name == QLatin1String("empty"))
        return !writeBytes(fileName, QByteArray()).isEmpty();
    // The 38-byte line repeated 40 times gives 1520 bytes of text under an .mp3 name.
    if (name == QLatin1String("notmedia"))
        return !writeBytes(fileName, QByteArray("This is a plain text file, not media.\n").repeated(40)).isEmpty();
    if (name == QLatin1String("truncated")) {
        // Half an MP4 whose index sits at the end: the index is gone.
        const QString whole = make(QStringLiteral("whole-for-truncation.mp4"),
                                   {f, lv, i, lavfi("testsrc=size=160x120:rate=25:duration=2"), f, lv, i,
                                    lavfi("sine=duration=2"), QStringLiteral("-c:v"), QStringLiteral("libx264"),
                                    QStringLiteral("-preset"), QStringLiteral("ultrafast"), QStringLiteral("-c:a"), QStringLiteral("aac")});
        // The whole file stays in the folder, and only its first half, rounded down, is written
        // under the fixture's name.
        QFile in(whole);
        if (whole.isEmpty() || !in.open(QIODevice::ReadOnly))
            return false;
        const QByteArray bytes = in.readAll();
        return !writeBytes(fileName, bytes.left(bytes.size() / 2)).isEmpty();
    }
    // Odd names: copies of the MP3.
    const QString source = path(QStringLiteral("mp3"));
    // path("mp3") generates the MP3 first when needed, and if that fails every odd name fails with
    // it.
    if (source.isEmpty())
        return false;
    // QFile::copy does not overwrite, so any earlier file at the target is removed first.
    QFile::remove(target);
    if (!QFile::copy(source, target)) {
        m_error = QStringLiteral("cannot copy the MP3 to %1").arg(target);
        return false;
    }
    return true;
}

QJsonObject TestMedia::probe(const QString &file) const
{
    if (m_ffprobe.isEmpty())
        return {};
    QProcess p;
    // Asks for format, streams and chapters as JSON, with the file given as an absolute path.
    p.start(m_ffprobe, {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-print_format"), QStringLiteral("json"),
                        QStringLiteral("-show_format"), QStringLiteral("-show_streams"), QStringLiteral("-show_chapters"),
                        QStringLiteral("-i"), QFileInfo(file).absoluteFilePath()});
    // A missing ffprobe, a start or run timeout, or output that is not a JSON object all yield an
    // empty object.
    if (!p.waitForStarted(10000) || !p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished(3000);
        return {};
    }
    return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
}

QMap<QString, QString> TestMedia::probedTags(const QString &file) const
{
    QMap<QString, QString> tags;
    const QJsonObject report = probe(file);
    // Keys are uppercased, and later objects overwrite earlier ones: format tags first, then each
    // stream in order. In mkv2audio, LANGUAGE therefore ends as the second audio stream's "ger".
    // Values that are not strings become empty text.
    const auto add = [&tags](const QJsonObject &o) {
        for (auto it = o.begin(); it != o.end(); ++it)
            tags.insert(it.key().toUpper(), it.value().toString());
    };
    add(report.value(QStringLiteral("format")).toObject().value(QStringLiteral("tags")).toObject());
    for (const QJsonValue &s : report.value(QStringLiteral("streams")).toArray())
        add(s.toObject().value(QStringLiteral("tags")).toObject());
    return tags;
}

int TestMedia::attachedPictures(const QJsonObject &probe)
{
    int n = 0;
    // Counts streams whose disposition marks them as attached pictures, such as cover art. A
    // report without streams gives 0.
    for (const QJsonValue &s : probe.value(QStringLiteral("streams")).toArray())
        if (s.toObject().value(QStringLiteral("disposition")).toObject().value(QStringLiteral("attached_pic")).toInt() == 1)
            ++n;
    return n;
}
