#pragma once

// What the benchmarks share: printing, running a tool, and a folder of generated media.

#include <QByteArray>
#include <QString>
#include <QStringList>

void benchOut(const QString &s);

// Runs exe with args and waits; true on a normal exit with code 0.
bool benchRunTool(const QString &exe, const QStringList &args, QByteArray *output = nullptr);
// A FLAC stream in fileName (its extension picks the container) holding count chapters
// of 10 ms; false when ffmpeg could not make it.
bool benchMakeChapterFile(const QString &ffmpeg, const QString &fileName, int count);

// Makes a few kinds of small media in dir with ffmpeg and copies them to count files
// named by number (in subfolder, when given). withChapters makes one kind an MP4 with
// two chapters, so the list's chapter rows are part of the work. Empty on failure.
QStringList benchMakeFiles(const QString &ffmpeg, const QString &dir, int count, bool withChapters,
                           const QString &subfolder = QString());
