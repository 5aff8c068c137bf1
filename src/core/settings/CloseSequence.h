#pragma once

// The order in which the main window shuts down, apart from the window itself, so the
// order and its exceptions can be checked without a screen.

#include <QString>

#include <functional>

struct TCloseSteps {
    std::function<bool()> isConverting;
    std::function<bool()> isPreviewPlaying;
    std::function<void()> requestStopAdding;   // ends a running add-files loop
    std::function<void()> closePreview;
    std::function<void()> startExitTimer;      // closes the window again shortly
    std::function<void()> saveSettings;
    std::function<void()> saveListFiles;
    std::function<void()> deletePreviewBatch;
    std::function<void()> saveLastProfile;
    std::function<void()> closeSecondaryForms;
    std::function<void()> hideMainWindow;
};

enum class TCloseOutcome {
    Refused,  // a conversion runs: nothing was done, the window stays
    Deferred, // a preview was stopped; the exit timer closes the window again
    Closed    // everything was saved and closed
};

// Runs the steps in order. With autoClose (an unattended run asked to close) neither
// the settings nor the last encoder settings are written. Empty steps are skipped.
TCloseOutcome RunCloseSequence(const TCloseSteps &steps, bool autoClose);

// How a run of the window program went, for its exit status: the numbers wavelore-cli
// uses, so a script reads both programs the same way.
enum TExitStatus : int {
    esOk = 0,             // nothing failed
    esUsage = 1,          // the command line could not be read
    esFailed = 2,         // a file failed, was missing, or the batch stopped early
    esFFmpegMissing = 3,
    esInterrupted = 130,  // a termination signal or Abort stopped the work
};

struct TRunOutcome {
    bool Interrupted = false;
    bool FFmpegMissing = false;
    int ErrorCount = 0;     // files of the batch that failed
    int NotConverted = 0;   // named inputs that never reached the list
    bool StoppedEarly = false; // the batch stopped before its end (naming, settings)
};

int RunExitStatus(const TRunOutcome &outcome);

// Deletes the preview batch file; clears its attributes and tries once more if the
// first attempt fails. True when the file is gone.
bool DeletePreviewBatchFile(const QString &fileName);
