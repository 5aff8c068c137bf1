#pragma once

// One conversion batch: for each entry in list order, the analysis, the output name,
// the FFmpeg command, a run through the asynchronous console runner (up to MaxJobs at
// once), the row's status, the error log, and the batch script when only a script is
// wanted. Everything happens on the owner's thread through signals; questions for a
// person go through IConversionRequests.

#include "core/base/AppParams.h"
#include "core/conversion/BatchScript.h"
#include "core/conversion/ConversionJob.h"
#include "core/conversion/ConversionRequests.h"
#include "core/conversion/ConversionState.h"
#include "core/conversion/ErrorLog.h"
#include "core/conversion/LoudnessPass.h"
#include "core/conversion/OutputReservation.h"
#include "core/encoding/AudioParams.h"
#include "core/encoding/EncoderSettings.h"
#include "core/encoding/OutputSettings.h"
#include "core/media/FileInfoCache.h"
#include "core/platform/SleepInhibitor.h"
#include "core/media/MediaTags.h"
#include "core/platform/Trash.h"
#include "core/tags/CoverArt.h"
#include "core/tags/TagWriter.h"

#include <QList>
#include <QObject>
#include <QHash>
#include <QSet>
#include <QThreadPool>
#include <QTimer>

class TAppStrings;

// Texts from the string table, with English defaults.
struct TConversionTexts {
    QString Converting = QStringLiteral("Converting");
    QString Done = QStringLiteral("Done");
    QString Skipped = QStringLiteral("Skipped");
    QString OK_Renamed = QStringLiteral("OK - Renamed");
    QString OK_Overwritten = QStringLiteral("OK - Overwritten");
    QString Error = QStringLiteral("Error");
    QString Aborted = QStringLiteral("Aborted");
    QString FFmpegNotExists = QStringLiteral(
        "The FFmpeg encoder could not be found!\\n\\nPlease extract all files from the %s archive.\\n\\nThe latest "
        "version of %s can be downloaded from the program's home page.");
    QString CantCreateDirectory = QStringLiteral("Couldn't create directory \"%s\" !");
    QString DeleteUnfinished = QStringLiteral(
        "The conversion has been aborted.\\n\\nDo you want to delete a partially converted file:\\n\\n%s");
    QString CannotDeleteFile = QStringLiteral("Cannot delete file:\\n\\n%s");
    QString FFmpegCannotStart = QStringLiteral("FFmpeg could not be started for this file:\\n%s\\n\\n%s");
    QString OutputNotWritable = QStringLiteral("The output file cannot be written in this folder:\\n%s\\n\\n%s");
    QString OutputNotReplaced = QStringLiteral("The converted file could not be moved to its name:\\n%s\\n\\n%s");
    QString InputFileLabel = QStringLiteral("Input file:");
    QString OutputFileLabel = QStringLiteral("Output file:");
    QString OutputMissing = QStringLiteral("FFmpeg ended without an error but wrote no output file.");
    QString OutputEmpty = QStringLiteral("FFmpeg ended without an error but the output file is empty.");
    QString OutputNoAudio = QStringLiteral("The output file holds no audio stream that can be read.");
    QString OutputNothingAsked =
        QStringLiteral("The time range starts after the end of the input: there is nothing to convert.");
    QString OutputLength = QStringLiteral("The output lasts %s seconds, but %s seconds were asked for.");
    QString EncoderMissing = QStringLiteral(
        "The FFmpeg in use has no %s encoder, so nothing was converted.\\n\\nChoose %s in the encoder settings and start again.");
    QString EncoderMissingNoAlternative =
        QStringLiteral("The FFmpeg in use has no %s encoder, so nothing was converted.");
    // Why the machine is kept awake, as the desktop lists it.
    QString KeepAwakeReason = QStringLiteral("Converting audio files");
    QString UpToDate = QStringLiteral("Up to date");
    QString DoneTrashed = QStringLiteral("Done, original in trash");
    QString UnknownPlaceholder = QStringLiteral("Unknown placeholder in the file name pattern: %s");
    QString OutputOutsideFolder = QStringLiteral("The output name would lie outside the output folder:\\n%s");
    QString OutputReplacesInput = QStringLiteral("The output would replace another input of this batch:\\n%s");
    TTagTexts Tags;
    Platform::TTrashTexts Trash;
    TBuilderTexts Builder;
    TLoudnessTexts Loudness;
};
TConversionTexts ConversionTextsFrom(const TAppStrings &strings);

struct TConversionTools {
    QString FFmpeg;
    QString FFplay;
    // May be empty: the analysis then reads FFmpeg's report only, and a result is judged
    // by FFmpeg's own report.
    QString MediaInfoDll;
};
TConversionTools ConversionToolsFrom(const TToolLocations &app);

struct TConversionSettings {
    EncoderSettings Encoder;
    OutputSettings Output;       // KeepFileDates is read from here
    TRunParams Run;              // unattended output file or folder, policy, Silent
    TConversionTools Tools;
    int MaxJobs = 0;             // FFmpeg processes at once; 0 or less: one per CPU core
    bool HideEncoderOutput = false; // the output is not filtered while a file converts
    bool BatOnly = false;        // write ScriptFile, run nothing
    QString ScriptFile;          // ".bat": the Windows text; any other name: a sh script
    // Run.Silent above 0 asks nobody about partial files: this is the answer.
    bool DeletePartialWhenSilent = false;
    // After an output passed its check, its input goes to the trash. Comes from the
    // program's settings or the command line, never from a profile.
    bool TrashOriginals = false;
    // Every entry is named and its policy applied, and the status it would get is
    // reported; nothing is converted, made or moved.
    bool DryRun = false;
    TConversionTexts Texts;
};

class TConversionEngine : public QObject
{
    Q_OBJECT
public:
    explicit TConversionEngine(QObject *parent = nullptr);
    // Kills FFmpeg processes still running and removes their temporary files.
    ~TConversionEngine() override;

    // Not owned; may be null (then nobody is asked and partial files are kept).
    void setRequests(IConversionRequests *requests) { m_requests = requests; }

    // Starts a batch; false when one is already running. finished() always follows,
    // also when nothing could run.
    bool start(const TConversionSettings &settings, const QList<TConversionEntry> &entries);
    // "q" to every running FFmpeg; those still running 2500 ms later are killed. No
    // further entry starts. A second call does nothing.
    void abort();

    const TConversionState &state() const { return m_state; }
    const TSleepInhibitor &sleepInhibitor() const { return m_sleepInhibitor; }
    const TErrorLog &errorLog() const { return m_log; }
    const TBatchScript &script() const { return m_script; }
    const TBatchResult &result() const { return m_result; }
    int entryCount() const { return int(m_entries.size()); }
    const TConversionEntry &entry(int index) const { return m_entries.at(index); }
    // FFmpeg's lines of an entry so far (filtered once the job ended), naming the target
    // where FFmpeg named its hidden temporary file.
    QStringList outputLines(int index) const;
    const TConversionJob &job(int index) const { return m_jobs.at(index); }
    // The progress records of the jobs running now, in entry order.
    QList<TJobProgress> runningProgress() const;
    int maxJobs() const { return m_maxJobs; }
    // The loudness of the inputs is being measured: no entry is named before it ends.
    bool measuring() const { return m_state.bConverting && !m_loopEnded && !m_loudness.measuringDone(); }
    const TMeasureProgress &measureProgress() const { return m_loudness.progress(); }
    // The first pass of an entry when normalising (empty before it is measured).
    QString measureCommand(int index) const { return m_loudness.measureCommand(index); }

    static constexpr int AbortKillDelayMs = 2500;
    static constexpr int OutputClosedKillDelayMs = 5000;

Q_SIGNALS:
    void stateChanged();
    // The status cell of an entry (and its list row, -1 for none) changes.
    void entryStatusChanged(int entryIndex, int row, const QString &status);
    void jobStarted(int entryIndex);
    void progressChanged(const TJobProgress &progress);
    // One output line of an entry's FFmpeg, as the console runner delivered it.
    void outputLine(int entryIndex, const QString &line, bool newEntry);
    // The entry is done with (converted, skipped, failed or aborted); job() has its record.
    void entryFinished(int entryIndex);
    void errorAdded(int number, const QString &entryText);
    // A line for the log that is no error (a format without tags, an original that
    // stayed); each is also in the error log, unnumbered, and in the result.
    void noticeAdded(const QString &text);
    void finished(const TBatchResult &result);
    // The measuring phase moved on.
    void measureProgressChanged(const TMeasureProgress &progress);
    // A line for the log that is no error (the gain, why there is none); entry -1 for the batch.
    // inLog: the note is also in the error log, which is shown at the end.
    void noteAdded(int entryIndex, const QString &text, bool inLog);

private:
    void schedulePump();
    void encoderChecked(quint64 generation, const QString &encoder, const QString &alternative);
    void pump();
    bool mayStart() const;
    // Analyses are asked for this far ahead of the next entry to start.
    int analysisWindowEnd() const;
    void analyseAhead();
    // Names the entry and builds its command, without any effect beyond claiming its
    // names; false while its analysis is not there yet. Entries are named in list order.
    bool prepareEntry(int index);
    bool entryReady(int index) const;
    // Entries named ahead that will run FFmpeg when their turn comes.
    int preparedRuns() const;
    // Skipped or failing rows named ahead beyond those, at most.
    static constexpr int MaxNamedAhead = 32;
    // Starts the next entry (m_next), which must be ready: its status, its folder, its
    // script block and its FFmpeg run, or its skip or failure.
    void launchNext();
    // Starts ready entries while job slots are free; from a finished job's handler, so
    // no turn of the event loop passes between one job and the next.
    void launchReady();
    // An entry whose row cannot be converted: an error at once, nothing run.
    void failFromRow(int index);
    // Claims of entries named ahead that never started are given back.
    void releaseUnstarted();
    // True when the entry holds a current analysis; otherwise starts one on the pool
    // (FFmpeg's report takes long enough to stall the window) and answers false.
    bool ensureAnalysis(int index);
    void analysisDone(quint64 generation, const QString &fileName, const TVideoFileInfo &info);
    void startJob(int index);
    void onJobLine(int index, const QString &line, bool newEntry);
    void onOutputClosed(int index);
    void onJobFinished(int index, int exitCode);
    void onAbortTimeout();
    void watchOutputs();
    void commitOutput(TConversionJob &job);
    // The last step on a checked temporary output before it replaces the target: tags
    // and cover written into it. Empty, or why the output must not be used.
    QString finishTempOutput(int index);
    // The global tags of an input (read once per batch) and those of one entry: per
    // track for chapters and cue sheets.
    TTagRecord fileTags(int index);
    TTagRecord entryTags(int index);
    TCoverArt entryCover(int index);
    void addNotice(const QString &text);
    // After an entry passed: its originals go to the trash once every entry that needs
    // them passed (all tracks of a cue sheet). In a dry run only the statuses say so.
    void trashOriginalsAfter(int index);
    QStringList entryOriginals(int index) const;
    void failEntry(int index, const QString &why);
    // Adds an error-log entry naming the entry's input and output before text.
    void logError(int index, const QString &text);
    void setOutcome(int index, TJobOutcome outcome);
    QString verifyOutput(int index);
    void keepPartialFiles();
    void setStatus(int index, const QString &status);
    void endEntry(int index);
    void stopEarly(const QString &why);
    void endLoop();
    void askAboutPartialFiles();
    void partialFilesAnswered(bool deleteThem);
    void finishBatch();
    double batchSecondsLeft() const;
    qint64 entrySeconds(int index) const;

    // Loudness: the measuring phase runs before the first entry is named; written files
    // are handed to m_loudness for their tags and come back through loudnessOutputReady.
    bool startLoudness();
    bool loudnessMeasured();
    QString loudnessFilter(int index) const;
    bool holdForLoudness(int index);
    void loudnessOutputReady(int index, bool tagged);
    void loudnessNote(int index, const QString &text, bool toLog = true);
    // With "update" and album gains an entry starts only once its whole album is named,
    // and an album with anything to convert is converted whole (widenAlbum, on its last entry).
    bool namesWholeAlbums() const;
    bool albumNamed(int index) const;
    void widenAlbum(int index);
    int m_measureNext = 0;

    // An entry named and with its command built before its turn.
    struct TPreparedEntry {
        bool Ready = false;
        QString Ext;
        TChosenOutput Chosen;
        TEncodingJob Command;
        bool CopyAudio = false;
    };

    TConversionSettings m_settings;
    TToolLocations m_app; // the tools the commands name
    QList<TConversionEntry> m_entries;
    QList<TConversionJob> m_jobs;
    TConversionState m_state;
    TBatchResult m_result;
    TErrorLog m_log;
    // FFmpeg's report per input file in this batch: chapters of one file share it.
    TFileInfoCache m_analysed;
    TBatchScript m_script;
    TOutputReservation m_reservation;
    QSet<QString> m_cleanedFolders; // folders whose stale temporary files were removed
    QHash<QString, TTagRecord> m_fileTags; // global tags per input file in this batch
    QString m_coverFile;            // the input the cover below belongs to
    TCoverArt m_cover;
    bool m_noTagsSaid = false;      // the format-without-tags line is in the log
    QSet<QString> m_trashed;        // originals moved (or, in a dry run, to be moved)
    QHash<QString, QList<int>> m_usersOf; // entries by the originals they are made from
    IConversionRequests *m_requests = nullptr;
    TSleepInhibitor m_sleepInhibitor;
    QTimer m_abortTimer;
    QTimer m_watchTimer; // looks for children that closed their output but linger
    int m_maxJobs = 1;
    int m_next = 0;     // the next entry to start
    int m_prepared = 0; // entries before this one are named (started or ready)
    QList<TPreparedEntry> m_ready;
    bool m_pumpQueued = false;
    bool m_stopping = false;  // no further entry starts
    bool m_earlyStop = false; // the batch stopped before its end (no script, no ending)
    bool m_loopEnded = false;
    bool m_encoderCheckPending = false; // no entry starts before the encoder list is known
    quint64 m_generation = 0; // tells a timer of an old batch from the present one
    // Entries waiting for the analysis of their file, by file name.
    QHash<QString, QList<int>> m_analysing;
    TLoudnessPass m_loudness;
    // Last member: destroyed first, so a running analysis ends while the engine is whole.
    QThreadPool m_analysisPool;
};
