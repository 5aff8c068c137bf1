#pragma once

// The tools report: path, size, CRC-32, binary type and version of ffmpeg, ffplay,
// ffprobe, the MediaInfo library and the FFmpeg libraries beside ffmpeg.

#include "core/base/AppParams.h"

#include <QString>
#include <QStringList>

// The block for one file, lines joined by CR LF; labels right-aligned in labelWidth
// characters. Empty when fileName is not an existing file (missing, a folder, a
// dangling link).
QString ToolFileReport(const QString &fileName, int labelWidth);

struct TToolPaths {
    QString ffmpeg, ffplay, ffprobe, MediaInfo;
};

// The whole report, the tools resolved from params as the lookup does now.
QString ToolsReport(const TToolLocations &params, int labelWidth, const QString &appDir = QString());
// The report for tools already resolved (empty paths are missing tools).
QString ToolsReportFor(const TToolPaths &tools, int labelWidth, const QStringList &systemLibDirs);

// "$" and 8 upper-case hex digits of zlib's CRC-32, read in 102400-byte blocks; empty
// when the file cannot be read to its end.
QString FileCrc32Text(const QString &fileName);

// The folder whose FFmpeg libraries belong to ffmpegPath: its own folder, or for a
// system ffmpeg (in a system bin folder) the first of systemLibDirs holding libavutil or
// libavcodec. Empty when there is none.
QString FFmpegLibraryFolder(const QString &ffmpegPath, const QStringList &systemLibDirs);
QStringList DefaultSystemLibDirs();
// The FFmpeg library files in folder, sorted within each mask, masks in order:
// "av*.dll", "sw*.dll", "post*.dll" for Windows tools, else "libav*.so*", "libsw*.so*",
// "libpostproc*.so*". onlyFFmpegNames drops other libraries a system folder holds under
// the same masks (libavahi ...).
QStringList FFmpegLibraryFiles(const QString &folder, bool windowsTools, bool onlyFFmpegNames);

// The first line the tool prints for "-version" (at most timeoutMs), empty when it does not run.
QString ToolVersionLine(const QString &exe, int timeoutMs = 5000);
