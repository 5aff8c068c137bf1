#pragma once

// Media fixtures made with the real ffmpeg into a temporary folder on first use, shared
// by every test. Names: "mp3", "flac24", "mkv2audio", "mp4chapters", "wav", "empty",
// "truncated", "notmedia", "blank name", "quote", "dash", "nonascii".

#include <QJsonObject>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

class TestMedia
{
public:
    static TestMedia &instance();

    // Path of a fixture, made on first request; empty (see errorText()) when it failed.
    QString path(const QString &name);
    static QStringList names();

    // Writes dir()/fileName with "ffmpeg -y -hide_banner -loglevel error <args> <file>".
    // Returns the full path, or empty with *error set.
    QString make(const QString &fileName, const QStringList &args, QString *error = nullptr);
    // A file with the given bytes (non-media, broken media ...).
    QString writeBytes(const QString &fileName, const QByteArray &bytes);

    QString dir() const;
    QString ffmpeg() const { return m_ffmpeg; }
    QString ffprobe() const { return m_ffprobe; }
    // The system's libmediainfo, or empty.
    QString mediaInfoLib() const { return m_mediaInfo; }
    QString errorText() const { return m_error; }

    // ffprobe's JSON report (format, streams, chapters) of a file, for reference values.
    QJsonObject probe(const QString &file) const;
    // Every tag ffprobe shows of a file, the container's and the streams', keys in upper case.
    QMap<QString, QString> probedTags(const QString &file) const;
    // Attached pictures (covers) among the streams of a probe report.
    static int attachedPictures(const QJsonObject &probe);

    // Titles of the three chapters of "mp4chapters", and their bounds in milliseconds.
    static QStringList chapterTitles();
    static QList<QPair<int, int>> chapterBoundsMs();

private:
    TestMedia();
    bool generate(const QString &name, const QString &target);

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_ffmpeg;
    QString m_ffprobe;
    QString m_mediaInfo;
    QString m_error;
    QMap<QString, QString> m_made;
};
