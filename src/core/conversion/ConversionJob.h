#pragma once

// One entry to convert, what the engine knows about it while it runs, and the progress
// record a running job reports.

#include "core/encoding/CommandBuilder.h"
#include "core/encoding/EncodingRow.h"
#include "core/media/MediaRecords.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

class TFileInfoCache;
class TFileListModel;
class TConsoleRunner;

// What the engine is given for one checked row.
struct TConversionEntry {
    int Row = -1;            // the file list's row, -1 when none
    TEncodingRow Source;     // input file and chapter values
    // An analysis the caller already holds; used while the file's size and
    // modification time are still those it was made for.
    bool HasAnalysis = false;
    TVideoFileInfo Info;
    qint64 AnalysedSize = -1;
    QDateTime AnalysedModified;
};

// An entry for a file; no analysis held.
TConversionEntry EntryForFile(const QString &fileName);
// Stores info as the entry's analysis, stamped with the file's present size and time.
void SetEntryAnalysis(TConversionEntry &entry, const TVideoFileInfo &info);
// True when the held analysis still describes the file on disk.
bool EntryAnalysisIsCurrent(const TConversionEntry &entry);
// The checked rows of the list, in list order, with the analyses cache holds for
// files that have not changed since (cache may be null).
QList<TConversionEntry> EntriesFromFileList(const TFileListModel &model, const TFileInfoCache *cache = nullptr);

enum class TJobOutcome { None, Done, Renamed, Overwritten, Skipped, Failed, Aborted };

// Live values of one running job.
struct TJobProgress {
    int EntryIndex = -1;
    int Row = -1;
    int FileNo = 0;
    int FilesTotal = 0;
    QString Input;
    QString Output;          // the name the file gets
    int Percent = 0;         // 0..100
    QString TimeText;        // "00:00:32.00 / 00:01:04"
    QString SizeText;
    QString BitrateText;
    QString SpeedText;
    double Speed = 0;        // multiple of real time; 0 when unknown
    qint64 DurationSecs = 0;
    double PositionSecs = 0;
    double FileSecondsLeft = -1;  // -1 when unknown
    double BatchSecondsLeft = -1; // the whole batch, all running jobs together
};

struct TConversionJob {
    int EntryIndex = -1;
    int FileNo = 0;
    QString Input;
    QString Output;          // target; empty until named
    QString TempOutput;      // what FFmpeg writes; replaces Output after success
    QString Status;          // the row's status text, in the program's language
    // The same status in fixed English words for scripts: "Done", "Error (N)" (or
    // "Error" when FFmpeg did not fail), "Skipped", "Up to date", "OK - Renamed",
    // "OK - Overwritten", "Done, original in trash", "Aborted".
    QString StatusWord;
    TJobOutcome Outcome = TJobOutcome::None;
    int ExitCode = 0;
    TJobOutcome SuccessOutcome = TJobOutcome::Done; // what a good result is called
    bool UpToDate = false;        // skipped by "Update if older": the output is not older
    bool OriginalTrashed = false; // the input (with its cue sheet) went to the trash
    bool CopyAudio = false;       // the audio is copied, not encoded
    bool Overwrite = false;  // the target may be replaced
    bool KilledByEngine = false;
    bool OutputClosed = false;
    TEncodingJob Command;    // Params.Params_OnePass is the displayed text; Command.Args what runs
    qint64 DurationSecs = 0;
    QStringList ConOutList;  // FFmpeg's output lines (filtered once the job ended)
    QStringList RawOutput;   // the same, unfiltered (the error log keeps their tail)
    // An aborted job's partial output: kept under a name that says so ("a (incomplete).mp3")
    // unless the user has it deleted; empty when deleted or none.
    QString PartialFile;
    bool DatesRead = false;
    bool DatesTaken = false;      // the dates were looked at (before any analysis)
    bool AnalysisPending = false; // FFmpeg's report is being made on the pool
    bool AnalysisDone = false;    // the report was made in this batch: taken as it is
    QDateTime InputAccessed;
    QDateTime InputModified;
    TJobProgress Progress;
    TConsoleRunner *Runner = nullptr;
};
