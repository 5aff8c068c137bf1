#pragma once

// The main analysis of an input file: FFmpeg's report on the input (the banner),
// completed by the MediaInfo library.

#include "core/media/MediaRecords.h"

#include <QString>
#include <QStringList>

// Replaces info with what ffmpeg and MediaInfo report about fileName. A missing file or
// ffmpeg, or a name that is not a regular file, leaves only FileName and FileSize.
// mediaInfoDll may be empty (no MediaInfo step). ffmpeg's report is made in this process
// when ffmpegExe is the build of the linked FFmpeg libraries, else by running ffmpeg.
void GetFileInfo_FFmpeg(const QString &fileName, const QString &ffmpegExe,
                        const QString &mediaInfoDll, TVideoFileInfo &info);
// The two ways, for callers that must choose (and for comparing them).
void GetFileInfo_FFmpegTool(const QString &fileName, const QString &ffmpegExe,
                            const QString &mediaInfoDll, TVideoFileInfo &info);
void GetFileInfo_InProcess(const QString &fileName, const QString &mediaInfoDll, TVideoFileInfo &info);

// The banner part alone: reads duration, start and stream lines from ffmpeg's output
// lines into info (which the caller has cleared). inputName is the name ffmpeg was given
// after "-i": the lines it fills when it holds line breaks are not read.
void ParseFFmpegBanner(const QStringList &lines, TVideoFileInfo &info, const QString &inputName = QString());

// ffmpeg and ffprobe print an input's name as it is ("Input #0, mp3, from '<name>':", or
// "<name>: Invalid data ..."), and a name on Linux may hold line breaks, so a part of it
// can stand on a line of its own and read like a stream line or an INI section. Returns
// the tool's output lines without the lines that name fills.
QStringList DropNameLines(const QStringList &lines, const QString &name);

// Values derived from the combined result: the size of a single video stream from the
// audio stream sizes, and the bitrate of a lone audio stream from the overall bitrate.
void DeriveFileInfoValues(TVideoFileInfo &info);
