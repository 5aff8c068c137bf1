#pragma once

// The state of one conversion batch, read by the progress window and the main window.

#include <QString>
#include <QStringList>
#include <QtGlobal>

struct TConversionState {
    bool bConverting = false;      // a batch runs (also when only a script is written)
    bool bAbortRequested = false;  // abort was asked: "q" went to every running FFmpeg
    bool bForceStop = false;       // the abort delay ran out: FFmpeg is being killed
    bool bBatOnly = false;         // write the commands to a script, run nothing
    bool bBatchStarted = false;    // the file loop has begun
    int FilesTotal = 0;            // entries when the batch started
    int FileNo = 0;                // 1-based number of the entry started last (skips count)
    qint64 DurationSecs = 0;       // length of the entry started last, in whole seconds
    int ErrorCount = 0;            // failed files so far; the number of the last log entry
    int Running = 0;               // FFmpeg processes running now
    int Finished = 0;              // entries done, skipped, failed or aborted
};

// How a batch ended, for the front end's closing steps.
struct TBatchResult {
    bool ReachedEnd = false;     // the loop ran to its end or stopped for an abort
    bool FFmpegMissing = false;  // nothing ran: the FFmpeg executable does not exist
    bool Aborted = false;
    bool ForceStop = false;
    int FilesTotal = 0;
    int ErrorCount = 0;
    int Converted = 0;           // entries whose output was written (done, renamed, overwritten)
    QString StopMessage;         // why the batch stopped early (naming, settings), when it did
    QString MissingEncoder;      // nothing ran: the FFmpeg in use lacks this encoder
    QStringList KeptPartialFiles; // partial outputs of aborted jobs that were kept, by their names
    QStringList Notices;         // log lines that are no errors (formats without tags, originals that stayed)
    bool ScriptWritten = false;  // script mode: the file was written
    QString ScriptError;
    QStringList Notes;           // log lines that are no errors (loudness gains), "input: text"
};
