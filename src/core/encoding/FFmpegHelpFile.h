#pragma once

// The long help of the ffmpeg in use ("ffmpeg -h long") as a text file the desktop can
// open. A file "ffmpeg_HELP_long.txt" beside the executable wins; otherwise the help
// is written once per ffmpeg build into the user's cache folder.

#include <QString>

struct TFFmpegHelpFile {
    QString FileName; // empty when there is none
    QString Error;    // why, when FileName is empty
};

// The user's cache folder of the program: XDG_CACHE_HOME (or ~/.cache) + "/wavelore".
QString FFmpegHelpCacheDir();

// The cache file's name for this ffmpeg: size, modification time and the executable's
// path go into it, so a new or another ffmpeg gets its own file. Empty when ffmpeg is
// not a file.
QString FFmpegHelpCacheName(const QString &ffmpeg);

// The help file for ffmpeg: the shipped one, the cached one, or a new one written
// (atomically) from the tool's output. timeoutMs bounds the tool's run.
TFFmpegHelpFile EnsureFFmpegHelpFile(const QString &ffmpeg, const QString &cacheDir, int timeoutMs = 20000);
