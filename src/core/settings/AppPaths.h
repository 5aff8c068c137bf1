#pragma once

// The program's folder tree and the lookup of ffmpeg, ffplay, ffprobe and MediaInfo.

#include "core/base/AppParams.h"
#include "core/base/SettingsRows.h"

#include <QString>

// Folder of the running program, without a trailing delimiter.
QString GetAppDir();

// Where a program file finds the files it ships and keeps the files its user changes.
struct TAppFolders {
    QString AppDir;
    bool Portable = true;
    QString ShareDir;    // lang, styles, data, docs and the shipped profiles
    QString ConfigDir;   // the settings file and the favourite output folders
    QString UserDataDir; // "profiles" below it: the user's own profiles and the last session
};

// A portable copy has its shipped files beside it (a "lang" folder), and keeps everything
// beside itself too. An installed copy sits in a prefix's "bin" whose "share/wavelore"
// holds the shipped files, or in a system program folder; it writes nothing beside itself,
// whoever runs it. A program file with neither is taken as a portable copy without data.
bool IsPortableInstance(const QString &appDir);

// Where an installed copy looks for its shipped files, first match first: the user's data
// folder, the copy's own prefix (appDir/../share/wavelore), the other XDG data folders,
// then /usr/share/wavelore. A folder matches when it has a "lang" folder.
QStringList ShareDirCandidates(const QString &appDir);

// The first of ShareDirCandidates that has a "lang" folder; empty when none has.
QString FindShareDir(const QString &appDir);

// The folders of the program file in appDir. Installed: the shipped files from the first
// matching candidate (the copy's own prefix when none matches), the settings in the
// XDG configuration folder's "wavelore", the user's profiles in the XDG data folder's
// "wavelore/profiles". Reads the environment and looks at the disk; creates nothing.
TAppFolders LocateAppFolders(const QString &appDir);

// Fills params with the folder layout: shipped files under ShareDir, the tools under
// AppDir, the user's files under ConfigDir and UserDataDir. Does not touch the disk.
void InitAppParams(TAppParams &params, const TAppFolders &folders);
// The layout of a portable copy in appDir whose user files live in configDir (appDir
// itself when empty).
void InitAppParams(TAppParams &params, const QString &appDir, const QString &configDir = QString());

// Each keeps an existing file named by its field, else takes the tools folder's copy,
// else a shared tools folder's (version files), else the system's; empty when none.
// appDir defaults to the running program's folder.
QString ResolveFfmpegPath(TToolLocations &params, const QString &appDir = QString());
QString ResolveFfplayPath(TToolLocations &params, const QString &appDir = QString());
QString ResolveFfprobePath(TToolLocations &params, const QString &appDir = QString());
QString ResolveMediaInfoPath(TToolLocations &params, const QString &appDir = QString());
void ResolveAllTools(TToolLocations &params, const QString &appDir = QString());

// The tools' keys of the settings file, section "MAIN", read only, for hand editing:
// each tool, then "ToolsDir" (the tools' lookup must not see it yet). A stored tool
// that has gone away falls back to the lookup, so a moved tools folder heals itself.
const TSettingsRows<TToolLocations> &ToolLocationRows();
// The folders the settings file keeps: the dialogs' last folder and the styles' folder.
const TSettingsRows<TAppFiles> &AppFileRows();
// The update check's own address, read only, for hand editing (or a test's local
// server); empty keeps the build's address. Its reader (core/reports) stands above the
// settings file, so the key is declared here with the program's other addresses.
const TSettingsRows<TAppParams> &UpdateCheckRows();

// A tool installed in a folder shared by several programs, found through its
// version file ("ffmpeg.ver" ...) in "_common" beside appDir or in appDir's parent.
QString FindSharedToolPath(const QString &appDir, const QString &tool, const QString &bits,
                           const QString &version);

QString GetPreviewBatchFileName();

// Creates the folders the user's files go to (nothing for a portable copy, whose folders
// are made as they are written). The shipped profiles are listed from where they are, not
// copied. Returns false when a folder cannot be created.
bool PrepareUserFolders(const TAppFolders &folders);

inline constexpr auto DefaultFFmpegToolsVersion = "N-100125-gba6e2a2d05";
inline constexpr auto DefaultMediaInfoVersion = "20.09.0.0";
