#pragma once

// The program's folder tree and the lookup of ffmpeg, ffplay, ffprobe and MediaInfo.

#include "core/base/AppParams.h"

#include <QString>

// Folder of the running program, without a trailing delimiter.
QString GetAppDir();

// Fills params with the folder layout under appDir. Files the user changes (the
// settings file, the last session, saved profiles, the output-folder list) go to
// configDir, which is appDir itself for a portable instance. Does not touch the disk.
void InitAppParams(TAppParams &params, const QString &appDir, const QString &configDir = QString());

// Each keeps an existing file named by its field, else takes the tools folder's copy,
// else a shared tools folder's (version files), else the system's; empty when none.
// appDir defaults to the running program's folder.
QString ResolveFfmpegPath(TAppParams &params, const QString &appDir = QString());
QString ResolveFfplayPath(TAppParams &params, const QString &appDir = QString());
QString ResolveFfprobePath(TAppParams &params, const QString &appDir = QString());
QString ResolveMediaInfoPath(TAppParams &params, const QString &appDir = QString());
void ResolveAllTools(TAppParams &params, const QString &appDir = QString());

// A tool installed in a folder shared by several programs, found through its
// version file ("ffmpeg.ver" ...) in "_common" beside appDir or in appDir's parent.
QString FindSharedToolPath(const QString &appDir, const QString &tool, const QString &bits,
                           const QString &version);

QString GetPreviewBatchFileName();

// When the program runs from a read-only folder: creates the configuration folder and
// gives it the shipped profiles once. Returns false when it cannot be created.
bool PrepareConfigDir(const QString &appDir, const QString &configDir);

inline constexpr auto DefaultFFmpegToolsVersion = "N-100125-gba6e2a2d05";
inline constexpr auto DefaultMediaInfoVersion = "20.09.0.0";
