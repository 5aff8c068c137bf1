#pragma once

// Which encoders the ffmpeg in use offers ("ffmpeg -hide_banner -encoders"). Builds of
// ffmpeg differ: Debian's has no FDK-AAC, so the AAC default must follow the tool.

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

// Encoder names from the tool's listing (the lines after the "------" rule).
QSet<QString> ParseFFmpegEncoderList(const QStringList &lines);

// Asks each ffmpeg executable once; a replaced executable (other size or time) is asked again.
class TFFmpegEncoderCache
{
public:
    // Encoder names of ffmpegExe; empty when it cannot be run.
    QSet<QString> encoders(const QString &ffmpegExe);
    bool hasEncoder(const QString &ffmpegExe, const QString &encoder);
    // FDK-AAC is there: the AAC formats default to it, else to FFmpeg's own encoder.
    bool hasFdkAac(const QString &ffmpegExe) { return hasEncoder(ffmpegExe, QStringLiteral("libfdk_aac")); }
    // How many times a tool was actually run (the cache's effect is visible).
    int runs() const { return m_runs; }

private:
    struct Entry {
        qint64 size = -1;
        QDateTime modified;
        QSet<QString> names;
    };
    QHash<QString, Entry> m_entries;
    int m_runs = 0;
};
