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

// Encoder names of ffmpegExe, asked once per executable for the whole process (a replaced
// executable, of another size or time, is asked again); empty when it cannot be run.
// Safe to call from any thread.
QSet<QString> FFmpegEncoderNames(const QString &ffmpegExe);

// The encoder a format needs that ffmpegExe lacks, with the encoder the user can choose
// instead ("FFmpeg-AAC" for FDK-AAC, else empty). Empty encoder when nothing is missing
// or the list cannot be had.
struct TMissingEncoder {
    QString Encoder;
    QString Alternative;
};
TMissingEncoder MissingEncoder(const QString &ffmpegExe, const QString &requiredEncoder);

// The process-wide list, counting the runs this object caused (the cache's effect is
// visible in tests).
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
    int m_runs = 0;
};
