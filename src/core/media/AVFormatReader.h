#pragma once

// FFmpeg's libraries in this process: the report ffmpeg prints for an input (its banner)
// and the chapters ffprobe lists, without starting either tool for every file. Used only
// when the configured tool is the build the linked libraries belong to, so the results
// stay the ones the tools would give.

#include "core/media/MediaRecords.h"

#include <QSet>
#include <QString>
#include <QStringList>

// What reading may cost: ffmpeg's own probe limits, and a deadline for slow reads.
struct TAVFormatLimits {
    int TimeoutMs = 30000; // 0 or less: the deadline has passed before the first read
    qint64 ProbeSize = 5000000;          // bytes, as ffmpeg's "probesize"
    qint64 AnalyzeDurationUs = 5000000;  // as ffmpeg's "analyzeduration"
};

struct TAVFormatReport {
    bool Opened = false;
    bool TimedOut = false;
    QString ErrorText;
    // What "ffmpeg -i" prints about the input (its messages and the description),
    // cut into lines by the console runner's rules; empty unless asked for.
    QStringList BannerLines;
    // The chapters as ffprobe lists them, all of them, in file order; the first one
    // without a start or end ends the list. Empty unless asked for.
    QList<TMediaChapter> Chapters;
    // The file's global tags, as TVideoFileInfo::Tags holds them; read whenever it opens.
    QList<TMediaTag> Tags;
};

// Opens fileName (a regular file only, through the "file" protocol only) and reads what
// is asked. displayName is the name the description shows after "from" (ffmpeg shows
// the name it was given).
TAVFormatReport ReadAVFormat(const QString &fileName, bool banner, bool chapters,
                             const TAVFormatLimits &limits = TAVFormatLimits(), const QString &displayName = QString());

// Fills Tags and TagsRead of info from the file, in this process whatever tools are
// configured: tags are the same whichever build reads them. A file that does not open
// leaves TagsRead false; no other field changes.
void GetTags_InProcess(const QString &fileName, TVideoFileInfo &info);

// The chapter record of one chapter as the chapter reader makes it from ffprobe's text:
// id, times in seconds with six decimals, the title only when the chapter has tags.
// index counts from 0. False when start or end is unknown.
bool ChapterFromTimes(qint64 id, qint64 start, qint64 end, int tbNum, int tbDen, bool hasTags, const QString &title,
                      int index, TMediaChapter &out);

// "ffmpeg -version" or "ffprobe -version" lines against the linked libraries: the same
// configuration line and the same run-time versions of libavutil, libavcodec and
// libavformat.
bool VersionOutputMatchesLinked(const QStringList &versionLines);
// The linked libraries' version lines and configuration, as the tools print theirs.
QStringList LinkedLibrariesVersionLines();

// True when toolExe (ffmpeg or ffprobe) is the build of the linked libraries; the tool is
// asked once and the answer kept (in memory and in the user's cache folder) until the
// executable or the linked libraries change. Thread-safe.
bool ToolMatchesLinkedLibraries(const QString &toolExe);
// The same question with its third answer: a tool that does not start, or does not
// answer in time, is not asked anything else either.
enum class TToolBuild { Linked, Other, Silent };
TToolBuild ToolBuildOf(const QString &toolExe);
// Drops the answers held in memory; the next question reads the cache folder again.
void ForgetToolChecks();

// The names of the encoders the linked libavcodec holds: what "ffmpeg -encoders" lists
// for the build these libraries belong to.
QSet<QString> LinkedEncoderNames();
