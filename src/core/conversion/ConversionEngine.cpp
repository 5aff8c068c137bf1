/*
 * Runs a batch of conversions with FFmpeg. start() resets every per-batch member and checks the
 * tool, the name pattern, loudness and any script target. pump(), with at most one queued at a
 * time, analyses entries ahead on a two-thread pool, names them in list order through
 * m_reservation and launches up to m_maxJobs runners. onJobFinished checks, tags and commits each
 * hidden temporary file, or holds it for loudness, and trashes originals once their whole group
 * passed. endLoop releases unstarted names, writes the script in script-only mode and settles
 * partial files before finishBatch emits finished(); a generation counter turns callbacks from an
 * earlier batch into no-ops.
 */
#include "core/conversion/ConversionEngine.h"

#include "core/base/AppLinks.h"
#include "core/conversion/ChildOutputWatch.h"
#include "core/conversion/OutputCheck.h"
#include "core/conversion/ProgressParser.h"
#include "core/conversion/TempOutput.h"
#include "core/encoding/EnablingRules.h"
#include "core/encoding/FFmpegEncoders.h"
#include "core/encoding/NamePattern.h"
#include "core/encoding/OutputFormats.h"
#include "core/encoding/OutputNaming.h"
#include "core/i18n/AppStrings.h"
#include "core/media/FFmpegInfo.h"
#include "core/media/MediaInfo.h"
#include "core/process/ConRun.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QThread>

#include <utility>

namespace {

// A line of FFmpeg's with the hidden temporary file named as the target it becomes.
QString NameTarget(QString line, const TConversionJob &job)
{
    // Both names must be known; before startJob creates the temporary file the line comes back
    // unchanged.
    if (!job.TempOutput.isEmpty() && !job.Output.isEmpty())
        line.replace(job.TempOutput, job.Output);
    return line;
}

} // namespace

// Gathers the localised strings the engine uses into one value that travels with the settings.
TConversionTexts ConversionTextsFrom(const TAppStrings &s)
{
    TConversionTexts t;
    t.Converting = s.Main.Converting;
    t.Done = s.Main.Done;
    t.Skipped = s.Main.Skipped;
    t.OK_Renamed = s.Main.OK_Renamed;
    t.OK_Overwritten = s.Main.OK_Overwritten;
    t.Error = s.Main.Error;
    t.Aborted = s.Main.Aborted;
    t.FFmpegNotExists = s.Main.FFmpegNotExists;
    t.CantCreateDirectory = s.Main.CantCreateDirectory;
    t.DeleteUnfinished = s.Main.DeleteUnfinished;
    t.CannotDeleteFile = s.Main.CannotDeleteFile;
    t.FFmpegCannotStart = s.Own.msgFFmpegCannotStart;
    t.OutputNotWritable = s.Own.msgOutputNotWritable;
    t.OutputNotReplaced = s.Own.msgOutputNotReplaced;
    t.InputFileLabel = s.Progress.lblInputFile;
    t.OutputFileLabel = s.Progress.lblOutputFile;
    t.OutputMissing = s.Own.msgOutputMissing;
    t.OutputEmpty = s.Own.msgOutputEmpty;
    t.OutputNoAudio = s.Own.msgOutputNoAudio;
    t.OutputNothingAsked = s.Own.msgOutputNothingAsked;
    t.OutputLength = s.Own.msgOutputLength;
    t.EncoderMissing = s.Own.msgEncoderMissing;
    t.EncoderMissingNoAlternative = s.Own.msgEncoderMissingNoAlternative;
    t.KeepAwakeReason = s.Own.stKeepAwakeReason;
    t.UpToDate = s.Own.stUpToDate;
    t.DoneTrashed = s.Own.stDoneTrashed;
    t.UnknownPlaceholder = s.Own.msgUnknownPlaceholder;
    t.OutputOutsideFolder = s.Own.msgOutputOutsideFolder;
    t.OutputReplacesInput = s.Own.msgOutputReplacesInput;
    t.Tags.NoTags = s.Own.msgNoTagsInFormat;
    t.Tags.WriteFailed = s.Own.msgTagsNotWritten;
    t.Trash.SameFile = s.Own.msgTrashSameFile;
    t.Trash.NoOutput = s.Own.msgTrashNoOutput;
    t.Trash.NotMoved = s.Own.msgTrashNotMoved;
    t.Builder.Auto = s.Main.Auto;
    t.Builder.AudioBitrateMustBeInteger = s.Main.AudioBitrateMustBeInteger;
    t.Builder.AudioSamplingMustBeInteger = s.Main.AudioSamplingMustBeInteger;
    t.Loudness = LoudnessTextsFrom(s);
    return t;
}

// Brace order follows the field order of TConversionTools.
TConversionTools ConversionToolsFrom(const TToolLocations &app)
{
    return {app.ffmpeg, app.ffplay, app.MediaInfoDll};
}

// The abort timer fires once, AbortKillDelayMs after abort(), to kill jobs that did not stop on
// "q". The watch timer polls once a second for children whose output has closed. When loudness
// measuring finishes, the pump is queued again. Notes reach loudnessNote with true and gain notes
// with false.
TConversionEngine::TConversionEngine(QObject *parent)
    : QObject(parent)
{
    m_abortTimer.setSingleShot(true);
    m_abortTimer.setInterval(AbortKillDelayMs);
    connect(&m_abortTimer, &QTimer::timeout, this, &TConversionEngine::onAbortTimeout);
    m_watchTimer.setInterval(1000);
    connect(&m_watchTimer, &QTimer::timeout, this, &TConversionEngine::watchOutputs);
    // At most two threads serve the encoder check and the file analyses together.
    m_analysisPool.setMaxThreadCount(2);
    connect(&m_loudness, &TLoudnessPass::measureProgressChanged, this, &TConversionEngine::measureProgressChanged);
    connect(&m_loudness, &TLoudnessPass::measuringFinished, this, &TConversionEngine::schedulePump);
    connect(&m_loudness, &TLoudnessPass::outputReady, this, &TConversionEngine::loudnessOutputReady);
    connect(&m_loudness, &TLoudnessPass::note, this,
            [this](int index, const QString &text) { loudnessNote(index, text, true); });
    connect(&m_loudness, &TLoudnessPass::gainNote, this,
            [this](int index, const QString &text) { loudnessNote(index, text, false); });
}

// Runs every second while jobs run and stops its own timer once none do; startJob starts it again.
// Each running job whose child no longer holds fd 1 or 2 as a pipe goes to onOutputClosed once,
// guarded by OutputClosed.
void TConversionEngine::watchOutputs()
{
    if (m_state.Running == 0) {
        m_watchTimer.stop();
        return;
    }
    for (int i = 0; i < m_jobs.size(); ++i) {
        const TConversionJob &job = m_jobs.at(i);
        if (job.Runner && !job.OutputClosed && ChildOutputClosed(job.Runner->RunningChild().ProcessId))
            onOutputClosed(i);
    }
}

// Kills every child still running and deletes the hidden temporary files. A partial file is
// deleted only while it still has a temporary name, so one already kept under an "(incomplete)"
// name stays.
TConversionEngine::~TConversionEngine()
{
    for (TConversionJob &job : m_jobs) {
        if (job.Runner) {
            // Disconnected first, so the kill's finished signal cannot reach onJobFinished while
            // the engine is being destroyed.
            job.Runner->disconnect(this);
            job.Runner->kill();
            delete job.Runner; // waits for the child to be gone
            job.Runner = nullptr;
        }
        if (!job.TempOutput.isEmpty())
            DeleteFileHard(job.TempOutput);
        if (!job.PartialFile.isEmpty() && IsTempOutputName(job.PartialFile))
            DeleteFileHard(job.PartialFile);
    }
}

// Returns false only when a batch is already converting. Every other path returns true, and early
// failures end through stopEarly and a queued finished().
bool TConversionEngine::start(const TConversionSettings &settings, const QList<TConversionEntry> &entries)
{
    if (m_state.bConverting)
        return false;
    // A new generation makes queued callbacks from an earlier batch do nothing: analyses, the
    // encoder check, kill timers and the answer about partial files.
    ++m_generation;
    m_settings = settings;
    m_app = TToolLocations();
    m_app.ffmpeg = settings.Tools.FFmpeg;
    m_app.ffplay = settings.Tools.FFplay;
    m_app.MediaInfoDll = settings.Tools.MediaInfoDll;
    m_entries = entries;
    // One job per entry at the same index; EntryIndex lets commitOutput, which gets the job rather
    // than the index, find its entry.
    m_jobs = QList<TConversionJob>(entries.size());
    for (int i = 0; i < m_jobs.size(); ++i) {
        m_jobs[i].EntryIndex = i;
        m_jobs[i].Input = m_entries.at(i).Source.FullFileName;
    }
    // MaxJobs of 0 or below means one job per ideal thread, at least one: 8 ideal threads give 8
    // jobs.
    m_maxJobs = settings.MaxJobs > 0 ? settings.MaxJobs : qMax(1, QThread::idealThreadCount());
    m_next = 0;
    m_prepared = 0;
    m_ready = QList<TPreparedEntry>(entries.size());
    m_stopping = false;
    m_earlyStop = false;
    m_loopEnded = false;
    m_encoderCheckPending = false;
    m_reservation.clear();
    // No entry's output may take the place of any of the batch's inputs.
    QStringList inputs;
    // Each entry adds both its file and its cue sheet field to the inputs the reservation guards.
    for (const TConversionEntry &e : entries)
        inputs << e.Source.FullFileName << e.Source.CueSheet;
    m_reservation.setInputs(inputs);
    m_cleanedFolders.clear();
    m_fileTags.clear();
    m_coverFile.clear();
    m_cover = TCoverArt();
    m_noTagsSaid = false;
    m_trashed.clear();
    m_usersOf.clear();
    // m_usersOf maps each original, file or cue sheet, to the entries that read it;
    // trashOriginalsAfter walks it to find the group that must all pass. It is not built in
    // script-only mode, where nothing is trashed.
    if (settings.TrashOriginals && !settings.BatOnly) {
        for (int i = 0; i < m_entries.size(); ++i)
            for (const QString &original : entryOriginals(i))
                m_usersOf[original].append(i);
    }
    m_result = TBatchResult();
    m_abortTimer.stop();

    // bBatchStarted stays false until every check below has passed, and stopEarly relies on that
    // to queue finishBatch itself.
    m_state = TConversionState();
    m_state.bConverting = true;
    m_state.bBatOnly = settings.BatOnly;
    m_log.clear();
    m_analysed.clear();
    m_analysing.clear();

    // A fresh script for each batch, holding this batch's FFmpeg path.
    m_script = TBatchScript(settings.Tools.FFmpeg);

    const QFileInfo ffmpeg(settings.Tools.FFmpeg);
    // An empty path, or one that is not an existing file, sets FFmpegMissing; the batch ends with
    // no stop message.
    if (settings.Tools.FFmpeg.isEmpty() || !ffmpeg.isFile()) {
        m_result.FFmpegMissing = true;
        if (m_requests)
            m_requests->showMessage(TConversionMessage::FFmpegNotExists,
                                    FormatMsg(settings.Texts.FFmpegNotExists, AppLinks::portableArchive(),
                                              QStringLiteral("Wavelore")));
        stopEarly(QString());
        return true;
    }

    const TNamePattern pattern(settings.Output.NamePattern);
    if (!pattern.isValid()) {
        // One wrong placeholder would misname every file: nothing starts.
        const QString text = FormatMsg(settings.Texts.UnknownPlaceholder, pattern.unknownPlaceholder());
        if (m_requests)
            m_requests->showMessage(TConversionMessage::OutputNaming, text);
        stopEarly(text);
        return true;
    }

    m_state.FilesTotal = int(m_entries.size());
    // An empty list ends at once, with no message.
    if (m_state.FilesTotal == 0) {
        stopEarly(QString());
        return true;
    }
    // On false nothing more is started here, and start still returns true.
    if (!startLoudness())
        return true;
    // Only in script-only mode with a target file.
    if (settings.BatOnly && !settings.ScriptFile.isEmpty()) {
        // Asked before anything is named or made, so a refused target leaves no trace.
        QStringList inputs;
        for (const TConversionEntry &e : std::as_const(m_entries)) {
            inputs << e.Source.FullFileName;
            if (!e.Source.CueSheet.isEmpty())
                inputs << e.Source.CueSheet;
        }
        QString why;
        if (!TBatchScript::mayWriteTo(settings.ScriptFile, inputs, &why)) {
            m_result.ScriptError = why;
            if (m_requests)
                m_requests->showMessage(TConversionMessage::ScriptRefused, why);
            stopEarly(why);
            return true;
        }
    }
    // From here on the batch ends through pump and endLoop; stopEarly no longer queues finishBatch
    // itself.
    m_state.bBatchStarted = true;
    if (!settings.BatOnly) {
        // Sleep would cut the batch short; the lock goes when the batch ends.
        m_sleepInhibitor.acquire(settings.Texts.KeepAwakeReason);
        // An encoder this FFmpeg lacks is one message before anything runs, not one error
        // per file. Its list is asked off the event loop (once per FFmpeg and process).
        m_encoderCheckPending = true;
        // The generation and the paths are copied into the task, which runs on a pool thread and
        // reports back through a queued call on the engine's thread.
        const quint64 generation = m_generation;
        const QString ffmpeg = settings.Tools.FFmpeg;
        const QString required = RequiredEncoder(settings.Encoder.OutputFormat, settings.Encoder);
        m_analysisPool.start([this, generation, ffmpeg, required] {
            const TMissingEncoder missing = MissingEncoder(ffmpeg, required);
            QMetaObject::invokeMethod(
                this, [this, generation, missing] { encoderChecked(generation, missing.Encoder, missing.Alternative); },
                Qt::QueuedConnection);
        });
    }
    Q_EMIT stateChanged();
    schedulePump();
    return true;
}

// Ignored when it belongs to another batch or the check is no longer awaited. A missing encoder
// stops the batch with one message, naming the alternative when there is one; otherwise the pump,
// held back while the check was pending, is queued.
void TConversionEngine::encoderChecked(quint64 generation, const QString &encoder, const QString &alternative)
{
    if (generation != m_generation || !m_encoderCheckPending)
        return;
    m_encoderCheckPending = false;
    if (!encoder.isEmpty()) {
        m_result.MissingEncoder = encoder;
        const TConversionTexts &t = m_settings.Texts;
        const QString text = alternative.isEmpty() ? FormatMsg(t.EncoderMissingNoAlternative, encoder)
                                                   : FormatMsg(t.EncoderMissing, encoder, alternative);
        if (m_requests)
            m_requests->showMessage(TConversionMessage::EncoderMissing, text);
        stopEarly(text);
        return;
    }
    schedulePump();
}

// Coalesces requests: pump clears m_pumpQueued first, so any number of calls within one event-loop
// turn cost a single pump.
void TConversionEngine::schedulePump()
{
    if (m_pumpQueued)
        return;
    m_pumpQueued = true;
    QMetaObject::invokeMethod(this, &TConversionEngine::pump, Qt::QueuedConnection);
}

// New entries start only when no stop, abort or forced stop is pending and the encoder check has
// answered.
bool TConversionEngine::mayStart() const
{
    return !m_stopping && !m_state.bAbortRequested && !m_state.bForceStop && !m_encoderCheckPending;
}

// Example: m_next 3, m_prepared 5, 2 jobs, 20 entries: max(3, 5) + 2 + 1 = 8, so entries up to
// index 7 are analysed; the list size caps it.
int TConversionEngine::analysisWindowEnd() const
{
    // The entries named ahead plus as many again as jobs may run, so a report is ready
    // when a slot frees.
    return int(qMin<qsizetype>(m_entries.size(), qMax(m_next, m_prepared) + m_maxJobs + 1));
}

// ensureAnalysis returns at once for entries already analysed or awaited, so calling this on every
// pump asks for each file only once.
void TConversionEngine::analyseAhead()
{
    for (int i = m_next; i < analysisWindowEnd(); ++i)
        ensureAnalysis(i);
}

void TConversionEngine::pump()
{
    m_pumpQueued = false;
    // While a stop is pending the encoder check no longer blocks, so the batch can wind down.
    if (!m_state.bConverting || m_loopEnded || (m_encoderCheckPending && !m_stopping))
        return;
    // Nothing runs until loudness measuring is done.
    if (!loudnessMeasured())
        return;
    if (mayStart() && m_next < m_entries.size()) {
        analyseAhead();
        // One entry per turn of the event loop, so the owner stays responsive while a
        // long list is named or written to a script.
        if (m_state.Running < m_maxJobs) {
            // Names are given in list order; the next entry may wait for the rest of its album.
            const bool named = !entryReady(m_next) && prepareEntry(m_prepared);
            if (entryReady(m_next)) {
                launchNext();
                schedulePump();
            } else if (named) {
                schedulePump();
            }
        } else {
            // All slots busy: the next entries are named and built now, so a finished job
            // is followed by the next one at once.
            while (m_prepared < m_entries.size() && preparedRuns() < m_maxJobs
                   && m_prepared - m_next < m_maxJobs + MaxNamedAhead && prepareEntry(m_prepared)) {
            }
        }
    }
    // The batch may end only when no job runs and nothing more may or can start.
    const bool nothingLeft = !mayStart() || m_next >= m_entries.size();
    if (m_state.Running == 0 && nothingLeft) {
        // Written files still waiting for their tags end the batch when they are in place.
        if (m_loudness.heldCount() > 0) {
            // endLoop is not called while the loudness pass still holds files.
            m_loudness.noMoreOutputs();
            return;
        }
        endLoop();
    }
}

// Returns true when the entry's analysis is in place or none is needed, false while it is awaited.
// Dates are taken once, on the first call, before any analysis reads the file.
bool TConversionEngine::ensureAnalysis(int index)
{
    TConversionEntry &entry = m_entries[index];
    TConversionJob &job = m_jobs[index];
    if (!entry.Source.ErrorText.isEmpty())
        return true; // nothing is read for a row that cannot be converted
    if (!job.DatesTaken) {
        job.DatesTaken = true;
        if (m_settings.Output.KeepFileDates && !m_state.bBatOnly) {
            // Read before the analysis, whose read of the file may move its access time.
            const QFileInfo in(job.Input);
            job.InputAccessed = in.lastRead();
            job.InputModified = in.lastModified();
            // True only for an existing file with a valid modification time; commitOutput copies
            // dates only then.
            job.DatesRead = in.exists() && job.InputModified.isValid();
        }
    }
    if (job.AnalysisPending)
        return false;
    if (job.AnalysisDone)
        return true;
    const QString file = entry.Source.FullFileName;
    // The analysis the entry holds is reused while the file is unchanged, also for the
    // batch's other entries of the same file.
    if (EntryAnalysisIsCurrent(entry)) {
        job.AnalysisDone = true;
        TVideoFileInfo known;
        // The entry's own analysis seeds the batch cache for other entries of the same file,
        // unless one is stored already.
        if (!m_analysed.lookup(file, known))
            m_analysed.store(file, entry.Info);
        return true;
    }
    TVideoFileInfo known;
    if (m_analysed.lookup(file, known)) {
        SetEntryAnalysis(entry, known);
        job.AnalysisDone = true;
        return true;
    }
    job.AnalysisPending = true;
    // Entries of one file share one analysis: later ones only join the waiting list, and
    // analysisDone serves them all.
    const bool started = m_analysing.contains(file);
    m_analysing[file].append(index);
    if (started)
        return false; // another chapter of the same file asked first
    const quint64 generation = m_generation;
    const QString ffmpeg = m_settings.Tools.FFmpeg;
    const QString dll = m_settings.Tools.MediaInfoDll;
    m_analysisPool.start([this, generation, file, ffmpeg, dll] {
        // Held by a shared pointer, so the report lives until the queued call on the engine's
        // thread has used it.
        auto info = std::make_shared<TVideoFileInfo>();
        ClearFileInfo(*info);
        GetFileInfo_FFmpeg(file, ffmpeg, dll, *info);
        QMetaObject::invokeMethod(
            this, [this, generation, file, info] { analysisDone(generation, file, *info); }, Qt::QueuedConnection);
    });
    return false;
}

// Reports from an earlier batch are dropped. The report is cached and given to every entry waiting
// on the file; indexes outside the list are skipped.
void TConversionEngine::analysisDone(quint64 generation, const QString &fileName, const TVideoFileInfo &info)
{
    if (generation != m_generation)
        return;
    const QList<int> waiting = m_analysing.take(fileName);
    m_analysed.store(fileName, info);
    for (int index : waiting) {
        if (index < 0 || index >= m_entries.size())
            continue;
        SetEntryAnalysis(m_entries[index], info);
        m_jobs[index].AnalysisPending = false;
        m_jobs[index].AnalysisDone = true;
    }
    schedulePump();
}

// Length in whole seconds for the time estimate, -1 when unknown. A chapter with a valid range
// counts its own span: 61500 ms to 185000 ms gives 123 s.
qint64 TConversionEngine::entrySeconds(int index) const
{
    const TConversionEntry &e = m_entries.at(index);
    if (!e.HasAnalysis)
        return -1;
    if (e.Source.IsChapter && e.Source.ChapterEndMs > e.Source.ChapterStartMs)
        return (e.Source.ChapterEndMs - e.Source.ChapterStartMs) / 1000;
    return e.Info.Seconds;
}

// Counts prepared, unlaunched entries that will start a job: ready, with no row error and no
// naming message. pump stops naming ahead once these would fill every slot.
int TConversionEngine::preparedRuns() const
{
    int n = 0;
    for (int i = m_next; i < m_prepared; ++i) {
        const TPreparedEntry &p = m_ready.at(i);
        n += p.Ready && m_entries.at(i).Source.ErrorText.isEmpty() && p.Chosen.Message.isEmpty() ? 1 : 0;
    }
    return n;
}

// An entry also waits until albumNamed says its album's other entries have names.
bool TConversionEngine::entryReady(int index) const
{
    return index < m_prepared && m_ready.at(index).Ready && albumNamed(index);
}

// Returns true when it prepared the entry and advanced m_prepared, false when it may not yet:
// another index, the end of the list, or an analysis still awaited. A row with an error is marked
// ready without a name, and launchNext fails it.
bool TConversionEngine::prepareEntry(int index)
{
    // Names are claimed in list order: only the first entry not yet named may be.
    if (index != m_prepared || index >= m_entries.size())
        return false;
    TPreparedEntry &prep = m_ready[index];
    TConversionEntry &entry = m_entries[index];
    if (!entry.Source.ErrorText.isEmpty()) {
        prep.Ready = true;
        ++m_prepared;
        widenAlbum(index);
        return true;
    }
    if (!ensureAnalysis(index))
        return false;

    const TConversionTexts &texts = m_settings.Texts;
    const int format = m_settings.Encoder.OutputFormat;
    prep.Ext = GetExt(m_settings.Encoder, entry.Info, true);
    TNamingTexts naming;
    naming.CantCreateDirectory = texts.CantCreateDirectory;
    naming.Skipped = texts.Skipped;
    naming.OK_Overwritten = texts.OK_Overwritten;
    naming.OK_Renamed = texts.OK_Renamed;
    naming.UpToDate = texts.UpToDate;
    naming.OutputOutsideFolder = texts.OutputOutsideFolder;
    naming.ReplacesInput = texts.OutputReplacesInput;
    TNameValues values;
    // Name values are filled only with a pattern; without one no tags are read here.
    const bool withPattern = !TNamePattern(m_settings.Output.NamePattern).isEmpty();
    if (withPattern) {
        const TEncodingRow &row = entry.Source;
        values.FileName = QFileInfo(row.FullFileName).completeBaseName();
        values.Tags = entryTags(index);
        values.ChapterNo = row.IsChapter ? row.ChapterNo : -1;
        values.ChapterTitle = row.ChapterTitle;
        values.OutputFormat = format;
        values.Moment = QDateTime::currentDateTime();
    }
    // ChooseOutputName claims the name in m_reservation; releaseUnstarted gives the claims back
    // for entries that never launch.
    prep.Chosen = ChooseOutputName(m_reservation, entry.Source, prep.Ext, m_settings.Output, format, m_settings.Run,
                                   naming, withPattern ? values.Moment : QDateTime::currentDateTime(),
                                   withPattern ? &values : nullptr);
    // An up-to-date entry may still be converted with the rest of its album.
    const bool mayRun = prep.Chosen.Message.isEmpty() || (prep.Chosen.UpToDate && namesWholeAlbums());
    // A command is built only for an entry that may run and got a name; otherwise Command stays
    // empty and launchNext acts on Chosen alone.
    if (mayRun && prep.Chosen.Error.isEmpty() && !prep.Chosen.FileName.isEmpty()) {
        TEncodingParams base;
        base.fIn = entry.Source.FullFileName;
        base.fOut = prep.Chosen.FileName;
        base.LoudnessFilter = loudnessFilter(index);
        TBuildOptions options;
        options.Texts = texts.Builder;
        // Audio is copied only with the setting on, a format other than extraction, and a source
        // that CanCopySameFormat accepts.
        options.CopyAudio = m_settings.Output.CopySameFormat && format != ofExtract
                            && CanCopySameFormat(m_settings.Encoder, entry.Info, texts.Builder.Auto);
        prep.CopyAudio = options.CopyAudio;
        prep.Command = GetEncodingParams(base, m_settings.Encoder, entry.Info, m_app, &entry.Source, options);
        DropStreamCopyForWav(prep.Command, format, prep.Ext);
    }
    prep.Ready = true;
    ++m_prepared;
    widenAlbum(index);
    return true;
}

// Ends an entry whose row already carries an error: counted and logged as a failure, nothing runs.
void TConversionEngine::failFromRow(int index)
{
    TConversionJob &job = m_jobs[index];
    job.FileNo = index + 1;
    m_state.FileNo = job.FileNo;
    setOutcome(index, TJobOutcome::Failed);
    logError(index, m_entries.at(index).Source.ErrorText);
    // No status cell is written when only a script is made.
    if (!m_state.bBatOnly)
        setStatus(index, job.Status);
    endEntry(index);
}

void TConversionEngine::launchNext()
{
    // m_next advances first, so the entry counts as launched on every path below.
    const int index = m_next++;
    TConversionEntry &entry = m_entries[index];
    TConversionJob &job = m_jobs[index];
    const TConversionTexts &texts = m_settings.Texts;
    if (!entry.Source.ErrorText.isEmpty()) {
        failFromRow(index);
        return;
    }
    // The preparation is moved out and its slot reset, so releaseUnstarted cannot give back this
    // entry's claimed names.
    const TPreparedEntry prep = std::exchange(m_ready[index], TPreparedEntry());
    const TChosenOutput &chosen = prep.Chosen;

    job.FileNo = index + 1;
    m_state.FileNo = job.FileNo;
    if (!m_state.bBatOnly)
        setStatus(index, texts.Converting);

    if (!chosen.Error.isEmpty()) {
        failEntry(index, chosen.Error);
        return;
    }
    // The message "skip" leaves the entry unconverted and ends it without stopping the batch.
    if (chosen.Message == QLatin1String("skip")) {
        job.Output = chosen.FileName;
        job.UpToDate = chosen.UpToDate;
        setOutcome(index, TJobOutcome::Skipped);
        if (!m_state.bBatOnly)
            setStatus(index, job.Status);
        endEntry(index);
        return;
    }
    // Any other message stops the whole batch: this entry is aborted and the message shown.
    if (!chosen.Message.isEmpty()) {
        setOutcome(index, TJobOutcome::Aborted);
        if (!m_state.bBatOnly)
            setStatus(index, texts.Aborted);
        if (m_requests)
            m_requests->showMessage(TConversionMessage::OutputNaming, chosen.Message);
        stopEarly(chosen.Message);
        return;
    }

    job.Output = chosen.FileName;
    job.Overwrite = chosen.Overwrite;
    // The outcome a successful run will report: an empty naming status gives Done, OK_Overwritten
    // gives Overwritten, any other status Renamed.
    job.SuccessOutcome = chosen.Status.isEmpty()                ? TJobOutcome::Done
                         : chosen.Status == texts.OK_Overwritten ? TJobOutcome::Overwritten
                                                                 : TJobOutcome::Renamed;
    job.Status = chosen.Status.isEmpty() ? texts.Done : chosen.Status;
    if (job.Output.isEmpty()) {
        failEntry(index, FormatMsg(texts.OutputNotWritable, entry.Source.FullFileName,
                                   QStringLiteral("No free output file name.")));
        return;
    }
    const QString folder = QFileInfo(job.Output).absolutePath();
    // A pattern's or a mirrored tree's folders are made as they are needed; a dry run makes none.
    if (!QFileInfo(folder).isDir() && !m_settings.DryRun)
        QDir().mkpath(folder);
    // Checked again after mkpath, so a folder that could not be made fails only this entry.
    if (!QFileInfo(folder).isDir() && !m_settings.DryRun) {
        failEntry(index, FormatMsg(texts.CantCreateDirectory, folder));
        return;
    }

    job.Command = prep.Command;
    job.CopyAudio = prep.CopyAudio;
    const TEncodingParams &p = job.Command.Params;
    // Whole seconds; with a start offset and no end offset it is the rest of the file: a 300 s
    // file started at 45000 ms gives 255 s.
    job.DurationSecs = p.DurationMs / 1000;
    if (p.StartOffsetMs > 0 && p.EndOffsetMs < 0)
        job.DurationSecs = entry.Info.Seconds - p.StartOffsetMs / 1000;
    m_state.DurationSecs = job.DurationSecs;

    // The block comment comes before the command check, so it is added even for an entry whose
    // command then stops the batch.
    m_script.addFileComment(job.FileNo);
    if (p.ParamsAudio == QLatin1String("ERROR") || p.ParamsAdditional == QLatin1String("ERROR")
        || job.Command.Args.isEmpty()) {
        // The settings cannot make a command for any file: the batch stops here.
        setOutcome(index, TJobOutcome::Aborted);
        if (!m_state.bBatOnly)
            setStatus(index, job.Status);
        endEntry(index);
        stopEarly(job.Command.ErrorText.isEmpty() ? QStringLiteral("ERROR") : job.Command.ErrorText);
        return;
    }
    m_script.addCommand(p.Params_OnePass, job.Command.Args);

    // Script-only: the command is only recorded and the outcome stays None, counted neither as
    // converted nor as failed.
    if (m_state.bBatOnly) {
        job.Outcome = TJobOutcome::None;
        endEntry(index);
        return;
    }
    if (m_settings.DryRun) {
        // What the batch would report, had FFmpeg and the check succeeded.
        setOutcome(index, job.SuccessOutcome);
        trashOriginalsAfter(index);
        setStatus(index, job.Status);
        endEntry(index);
        return;
    }
    startJob(index);
}

// Fills free slots with entries already prepared, in list order, without waiting for a pump; stops
// at the first entry not ready.
void TConversionEngine::launchReady()
{
    while (m_state.bConverting && !m_loopEnded && mayStart() && m_next < m_entries.size()
           && m_state.Running < m_maxJobs && entryReady(m_next))
        launchNext();
}

// Gives back the names claimed by entries named but never launched and forgets their preparation,
// so m_prepared falls back to m_next.
void TConversionEngine::releaseUnstarted()
{
    for (int i = m_next; i < m_prepared; ++i) {
        for (const QString &name : std::as_const(m_ready[i].Chosen.Claimed))
            m_reservation.release(name);
        m_ready[i] = TPreparedEntry();
    }
    m_prepared = m_next;
}

void TConversionEngine::startJob(int index)
{
    TConversionJob &job = m_jobs[index];
    const TConversionTexts &texts = m_settings.Texts;

    // Temporary files whose converter was killed are cleared once per folder and batch.
    const QString folder = QFileInfo(job.Output).absolutePath();
    if (!m_cleanedFolders.contains(folder)) {
        m_cleanedFolders.insert(folder);
        RemoveStaleTempOutputs(folder);
    }
    QString why;
    // FFmpeg writes into a hidden temporary file; only commitOutput gives it the chosen name.
    job.TempOutput = CreateTempOutput(job.Output, &why);
    if (job.TempOutput.isEmpty()) {
        failEntry(index, FormatMsg(texts.OutputNotWritable, job.Output, why));
        return;
    }
    QStringList args = job.Command.Args;
    // The output is the command's last argument, so replacing it sends FFmpeg to the temporary
    // file.
    args.last() = job.TempOutput;

    auto *runner = new TConsoleRunner(this);
    // Each lambda captures the index, so every signal reaches its own job.
    connect(runner, &TConsoleRunner::lineReceived, this,
            [this, index](const QString &line, bool newEntry) { onJobLine(index, line, newEntry); });
    connect(runner, &TConsoleRunner::finished, this, [this, index](int code) { onJobFinished(index, code); });
    // When the child cannot start, the runner and the temporary file go at once and the entry
    // fails; Running is not raised.
    if (!runner->start(m_settings.Tools.FFmpeg, args)) {
        why = runner->errorText();
        delete runner;
        DeleteFileHard(job.TempOutput);
        job.TempOutput.clear();
        failEntry(index, FormatMsg(texts.FFmpegCannotStart, job.Input, why));
        return;
    }
    job.Runner = runner;
    // Running counts live runners; onJobFinished lowers it.
    ++m_state.Running;
    if (!m_watchTimer.isActive())
        m_watchTimer.start();

    TJobProgress &pr = job.Progress;
    pr = TJobProgress();
    pr.EntryIndex = index;
    pr.Row = m_entries.at(index).Row;
    pr.FileNo = job.FileNo;
    pr.FilesTotal = m_state.FilesTotal;
    pr.Input = job.Input;
    pr.Output = job.Output;
    pr.DurationSecs = job.DurationSecs;
    Q_EMIT jobStarted(index);
    Q_EMIT stateChanged();
    Q_EMIT progressChanged(pr);
}

// A running job's lines come from its runner, with the temporary name replaced; a finished job
// returns its stored, filtered ConOutList.
QStringList TConversionEngine::outputLines(int index) const
{
    const TConversionJob &job = m_jobs.at(index);
    if (!job.Runner)
        return job.ConOutList;
    QStringList lines = job.Runner->lines();
    for (QString &line : lines)
        line = NameTarget(line, job);
    return lines;
}

// Each line is forwarded at once, then all output so far is parsed for progress. Lines arriving
// after the runner was released are ignored.
void TConversionEngine::onJobLine(int index, const QString &line, bool newEntry)
{
    TConversionJob &job = m_jobs[index];
    if (!job.Runner)
        return;
    Q_EMIT outputLine(index, NameTarget(line, job), newEntry);

    QStringList lines = job.Runner->lines();
    if (!m_settings.HideEncoderOutput)
        FilterEncoderOutput(lines);
    const TProgressValues v = ParseProgress(lines, job.DurationSecs);
    // A parse reporting Stopped leaves the progress as it was.
    if (v.Stopped)
        return;
    TJobProgress &pr = job.Progress;
    if (v.HasTime) {
        pr.TimeText = ProgressTimeLabel(v.TimeText, job.DurationSecs);
        pr.PositionSecs = qMax(0.0, double(v.Position));
    }
    if (v.HasSize)
        pr.SizeText = v.SizeText;
    if (v.HasBitrate)
        pr.BitrateText = v.BitrateText;
    if (v.HasSpeed) {
        pr.SpeedText = v.SpeedText;
        pr.Speed = SpeedFactor(v.SpeedText);
    }
    if (v.Percentage > 0)
        pr.Percent = v.Percentage;
    // Seconds left for this file: (duration − position) / speed, so 200 s at position 50 s and
    // speed 3.0 gives 50 s.
    if (pr.Speed > 0 && job.DurationSecs > 0)
        pr.FileSecondsLeft = qMax(0.0, double(job.DurationSecs) - pr.PositionSecs) / pr.Speed;
    pr.BatchSecondsLeft = batchSecondsLeft();
    Q_EMIT progressChanged(pr);
}

// Example: job A, 120 s at position 20, and job B, 60 s at position 20, speeds 2 and 3, with
// pending entries of 60 s, 90 s and unknown: left = 100 + 40 + 60 + 90 = 290, the known average
// 330 / 4 = 82.5 is added for the unknown one, and 372.5 / 5 gives 74.5 s.
double TConversionEngine::batchSecondsLeft() const
{
    // Media seconds still to convert over the combined speed of the running jobs;
    // entries whose length is not known yet count with the average of those known.
    double speed = 0;
    double left = 0;
    double known = 0;
    int knownCount = 0;
    for (const TConversionJob &j : m_jobs) {
        if (j.Runner) {
            // Any running job without a speed or a length yet makes the whole estimate unknown
            // (-1).
            if (j.Progress.Speed <= 0 || j.DurationSecs <= 0)
                return -1;
            speed += j.Progress.Speed;
            left += qMax(0.0, double(j.DurationSecs) - j.Progress.PositionSecs);
            known += double(j.DurationSecs);
            ++knownCount;
        }
    }
    if (speed <= 0)
        return -1;
    int unknown = 0;
    // Only entries from m_next on count: those not launched yet.
    for (int i = m_next; i < m_entries.size(); ++i) {
        const qint64 s = entrySeconds(i);
        if (s >= 0) {
            left += double(s);
            known += double(s);
            ++knownCount;
        } else {
            ++unknown;
        }
    }
    if (unknown > 0 && knownCount > 0)
        left += unknown * known / knownCount;
    return left / speed;
}

// Marks the job once and arms a kill after OutputClosedKillDelayMs. The QPointer, generation and
// runner checks skip the kill when the runner is gone, another batch began, or the slot holds
// another runner.
void TConversionEngine::onOutputClosed(int index)
{
    TConversionJob &job = m_jobs[index];
    if (!job.Runner)
        return;
    job.OutputClosed = true;
    // A child that closed its output but lingers is killed, so no run hangs a batch.
    QPointer<TConsoleRunner> runner = job.Runner;
    const quint64 generation = m_generation;
    QTimer::singleShot(OutputClosedKillDelayMs, this, [this, runner, index, generation] {
        if (!runner || generation != m_generation || m_jobs.value(index).Runner != runner)
            return;
        // KilledByEngine lets onJobFinished report the kill's exit code of -1 as 1.
        m_jobs[index].KilledByEngine = true;
        runner->kill();
    });
}

// Jobs still running AbortKillDelayMs after abort() are killed; bForceStop marks the result as
// force-stopped.
void TConversionEngine::onAbortTimeout()
{
    if (!m_state.bConverting)
        return;
    m_state.bForceStop = true;
    for (TConversionJob &job : m_jobs) {
        if (job.Runner) {
            job.KilledByEngine = true;
            job.Runner->kill();
        }
    }
    Q_EMIT stateChanged();
}

// Asks each FFmpeg to stop by sending "q" to its console; the abort timer kills any that are still
// running when it fires. A second call while an abort is pending does nothing.
void TConversionEngine::abort()
{
    if (!m_state.bConverting || m_state.bAbortRequested)
        return;
    m_state.bAbortRequested = true;
    m_loudness.abort();
    for (TConversionJob &job : m_jobs)
        if (job.Runner)
            job.Runner->SendToConsoleApp(QStringLiteral("q"));
    if (m_state.Running > 0)
        m_abortTimer.start();
    Q_EMIT stateChanged();
    schedulePump();
}

// Checks run in order: a nonzero exit fails the entry; an abort keeps a non-empty partial file;
// then the output is verified, tagged on the temporary file, held for loudness, or committed.
void TConversionEngine::onJobFinished(int index, int exitCode)
{
    TConversionJob &job = m_jobs[index];
    TConsoleRunner *runner = job.Runner;
    if (!runner)
        return;
    // The lines are taken before the runner is released; deleteLater removes it only after this
    // handler has returned to the event loop.
    job.RawOutput = runner->lines();
    // FFmpeg named the hidden temporary file; the log and the memo name the file the
    // user will find.
    for (QString &line : job.RawOutput)
        line = NameTarget(line, job);
    job.ConOutList = job.RawOutput;
    job.Runner = nullptr;
    runner->disconnect(this);
    runner->deleteLater();
    // The slot is freed before launchReady, so a prepared entry can take it at once.
    --m_state.Running;
    // The next file starts before this one's output is checked and put in place: its
    // name was chosen ahead, and a core should not wait on our bookkeeping.
    launchReady();

    // A kill ends the child without an exit code; the batch reports it as 1.
    int code = exitCode;
    // -1 from a kill by the engine, after output closed or an abort timeout, becomes 1; any
    // nonzero code fails the entry below.
    if (code == -1 && job.KilledByEngine)
        code = 1;
    job.ExitCode = code;
    FilterEncoderOutput(job.ConOutList);
    // Covers both a "q" request and a forced kill.
    const bool aborted = m_state.bAbortRequested || m_state.bForceStop;

    if (code != 0) {
        DeleteFileHard(job.TempOutput);
        job.TempOutput.clear();
        setOutcome(index, TJobOutcome::Failed);
        logError(index, TErrorLog::exitCodeEntryText(code, EncoderOutputForLog(job.RawOutput)));
    } else if (aborted) {
        // FFmpeg stopped on "q": what it wrote is a partial file, kept aside until the
        // user has said what becomes of it.
        if (QFileInfo(job.TempOutput).size() > 0)
            job.PartialFile = job.TempOutput;
        else
            DeleteFileHard(job.TempOutput);
        job.TempOutput.clear();
    } else if (const QString fault = verifyOutput(index); !fault.isEmpty()) {
        // Exit code 0 does not make a result: the temporary file replaces nothing.
        DeleteFileHard(job.TempOutput);
        job.TempOutput.clear();
        setOutcome(index, TJobOutcome::Failed);
        logError(index, fault + QStringLiteral("\r\n") + EncoderOutputForLog(job.RawOutput).join(QLatin1Char('\n')));
    } else if (const QString unfinished = finishTempOutput(index); !unfinished.isEmpty()) {
        DeleteFileHard(job.TempOutput);
        job.TempOutput.clear();
        setOutcome(index, TJobOutcome::Failed);
        logError(index, unfinished);
    } else if (holdForLoudness(index)) {
        // Replaces its target once its tags are written: loudnessOutputReady.
        Q_EMIT stateChanged();
        launchReady();
        schedulePump();
        return;
    } else {
        commitOutput(job);
        if (job.Outcome != TJobOutcome::Failed) {
            job.Progress.Percent = 100;
            trashOriginalsAfter(index);
        }
    }
    // An aborted batch reports this entry as Aborted, even when FFmpeg's exit code was nonzero.
    if (aborted)
        setOutcome(index, TJobOutcome::Aborted);
    setStatus(index, job.Status);
    Q_EMIT stateChanged();
    endEntry(index);
    launchReady();
    schedulePump();
}

// Returns an empty string when the temporary file passes, otherwise the localised fault text. The
// expected length comes from the command's range, the chapter flag, the analysed duration (0
// without analysis), FFmpeg's own report and whether user arguments were given.
QString TConversionEngine::verifyOutput(int index)
{
    const TConversionJob &job = m_jobs.at(index);
    const TConversionEntry &entry = m_entries.at(index);
    const TConversionTexts &texts = m_settings.Texts;
    const TFFmpegReport report = ReadFFmpegReport(job.RawOutput);
    const TEncodingParams &p = job.Command.Params;
    const bool userArguments = !p.ParamsUserCL1.isEmpty() || !p.ParamsUserCL2.isEmpty();
    const qint64 expected =
        ExpectedOutputMs(p, entry.Source.IsChapter, entry.HasAnalysis ? entry.Info.Duration : 0.0,
                         report.InputEstimated, userArguments);
    const TOutputVerdict v = CheckOutput(job.TempOutput, expected, report);
    // Milliseconds shown as seconds with two decimals, "?" when unknown: 183456 gives "183.46".
    const auto seconds = [](qint64 ms) { return ms < 0 ? QStringLiteral("?") : QString::number(ms / 1000.0, 'f', 2); };
    switch (v.Fault) {
    case TOutputFault::None: return {};
    case TOutputFault::Missing: return texts.OutputMissing;
    case TOutputFault::Empty: return texts.OutputEmpty;
    case TOutputFault::NoAudio:
        return v.Detail.isEmpty() ? texts.OutputNoAudio
                                  : texts.OutputNoAudio + QStringLiteral(" (") + v.Detail + QLatin1Char(')');
    case TOutputFault::NothingAsked: return texts.OutputNothingAsked;
    case TOutputFault::Length: return FormatMsg(texts.OutputLength, seconds(v.ActualMs), seconds(v.ExpectedMs));
    }
    return {};
}

void TConversionEngine::commitOutput(TConversionJob &job)
{
    const TConversionTexts &texts = m_settings.Texts;
    const QString temp = job.TempOutput;
    // Cleared first: from here the job owns no temporary file, and a failed commit deletes it
    // below.
    job.TempOutput.clear();
    // Dates are set on the temporary file before it takes its final name.
    if (m_settings.Output.KeepFileDates && job.DatesRead)
        SetFileDates(temp, job.InputAccessed, job.InputModified);

    QString why;
    bool ok = CommitTempOutput(temp, job.Output, job.Overwrite, &why);
    if (!ok && !job.Overwrite && QFileInfo::exists(job.Output)) {
        // Someone else made a file of that name meanwhile: it stays, ours gets a free name.
        const QString other = m_reservation.makeUnique(job.Output);
        if (!other.isEmpty() && CommitTempOutput(temp, other, false, &why)) {
            ok = true;
            job.Output = other;
            job.SuccessOutcome = TJobOutcome::Renamed;
            // Claimed so later entries and kept partial files cannot take the same name.
            m_reservation.claim(other);
        }
    }
    const int index = job.EntryIndex;
    if (!ok) {
        DeleteFileHard(temp);
        setOutcome(index, TJobOutcome::Failed);
        logError(index, FormatMsg(texts.OutputNotReplaced, job.Output, why));
        return;
    }
    setOutcome(index, job.SuccessOutcome);
}

// Sets the outcome together with its localised Status and its fixed English StatusWord. A trashed
// original gives all three success outcomes the same trashed text.
void TConversionEngine::setOutcome(int index, TJobOutcome outcome)
{
    TConversionJob &job = m_jobs[index];
    const TConversionTexts &t = m_settings.Texts;
    job.Outcome = outcome;
    switch (outcome) {
    case TJobOutcome::Done:
    case TJobOutcome::Renamed:
    case TJobOutcome::Overwritten:
        if (job.OriginalTrashed) {
            job.Status = t.DoneTrashed;
            job.StatusWord = QStringLiteral("Done, original in trash");
        } else if (outcome == TJobOutcome::Done) {
            job.Status = t.Done;
            job.StatusWord = QStringLiteral("Done");
        } else if (outcome == TJobOutcome::Renamed) {
            job.Status = t.OK_Renamed;
            job.StatusWord = QStringLiteral("OK - Renamed");
        } else {
            job.Status = t.OK_Overwritten;
            job.StatusWord = QStringLiteral("OK - Overwritten");
        }
        break;
    case TJobOutcome::Skipped:
        job.Status = job.UpToDate ? t.UpToDate : t.Skipped;
        job.StatusWord = job.UpToDate ? QStringLiteral("Up to date") : QStringLiteral("Skipped");
        break;
    case TJobOutcome::Aborted:
        job.Status = t.Aborted;
        job.StatusWord = QStringLiteral("Aborted");
        break;
    case TJobOutcome::Failed: {
        // With FFmpeg's exit code when FFmpeg failed; a run that ended with 0 but left
        // no usable file, or a file that could not be written, carries none.
        const QString code = job.ExitCode != 0 ? QStringLiteral(" (") + QString::number(job.ExitCode) + QLatin1Char(')')
                                               : QString();
        // Example: exit code 1 gives the error text followed by " (1)".
        job.Status = t.Error + code;
        job.StatusWord = QStringLiteral("Error") + code;
        break;
    }
    case TJobOutcome::None:
        job.Status.clear();
        job.StatusWord.clear();
        break;
    }
}

// Every logged error raises ErrorCount, which numbers its entry. Lines end in CR LF, and the
// output line appears only once an output was chosen.
void TConversionEngine::logError(int index, const QString &text)
{
    const TConversionJob &job = m_jobs.at(index);
    const TConversionTexts &t = m_settings.Texts;
    ++m_state.ErrorCount;
    QString entry = t.InputFileLabel + QLatin1Char(' ') + job.Input + QStringLiteral("\r\n");
    if (!job.Output.isEmpty())
        entry += t.OutputFileLabel + QLatin1Char(' ') + job.Output + QStringLiteral("\r\n");
    entry += text;
    m_log.AddErrorEntry(entry, m_state.ErrorCount);
    Q_EMIT errorAdded(m_state.ErrorCount, entry);
}

void TConversionEngine::failEntry(int index, const QString &why)
{
    setOutcome(index, TJobOutcome::Failed);
    logError(index, why);
    setStatus(index, m_jobs.at(index).Status);
    endEntry(index);
}

// Status reaches the table through the entry's row, not its batch index.
void TConversionEngine::setStatus(int index, const QString &status)
{
    Q_EMIT entryStatusChanged(index, m_entries.at(index).Row, status);
}

// Every ended entry, whatever its outcome, is reported to the loudness pass and raises Finished.
void TConversionEngine::endEntry(int index)
{
    m_loudness.entryEnded(index);
    ++m_state.Finished;
    Q_EMIT entryFinished(index);
}

// Only the first stop message is kept. Once the batch has started, the queued pump ends it after
// running jobs finish, because mayStart is now false.
void TConversionEngine::stopEarly(const QString &why)
{
    m_stopping = true;
    m_earlyStop = true;
    if (m_result.StopMessage.isEmpty())
        m_result.StopMessage = why;
    schedulePump();
    if (!m_state.bBatchStarted) {
        // Nothing was started: finish on the next turn, so finished() reaches whoever
        // connects right after start().
        m_loopEnded = true;
        QMetaObject::invokeMethod(this, &TConversionEngine::finishBatch, Qt::QueuedConnection);
    }
}

// Runs once per batch. The script is written only when the loop reached its end without an early
// stop.
void TConversionEngine::endLoop()
{
    if (m_loopEnded)
        return;
    m_loopEnded = true;
    m_abortTimer.stop();
    // Reports asked for ahead are not needed any more.
    m_analysisPool.clear();
    releaseUnstarted();
    if (!m_earlyStop) {
        m_result.ReachedEnd = true;
        if (m_state.bBatOnly && !m_settings.ScriptFile.isEmpty())
            m_result.ScriptWritten = m_script.write(m_settings.ScriptFile, &m_result.ScriptError);
    }
    askAboutPartialFiles();
}

// A file whose rename already happened has no temporary name and is skipped; if the rename fails,
// the partial file keeps its temporary name.
void TConversionEngine::keepPartialFiles()
{
    // A partial output never takes a real output name: it is kept as "a (incomplete).mp3"
    // (numbered when that is taken), so nobody mistakes it for a result.
    for (TConversionJob &job : m_jobs) {
        if (job.PartialFile.isEmpty() || !IsTempOutputName(job.PartialFile))
            continue;
        const QString name = m_reservation.makeUnique(AddToBaseName(job.Output, QStringLiteral(" (incomplete)")));
        if (!name.isEmpty() && CommitTempOutput(job.PartialFile, name, false)) {
            job.PartialFile = name;
            m_reservation.claim(name);
        }
    }
}

// With no partial files the batch finishes at once. Silent runs, and runs without a requests
// object, answer for themselves: files are deleted only when silent with DeletePartialWhenSilent
// set.
void TConversionEngine::askAboutPartialFiles()
{
    keepPartialFiles();
    QStringList kept;
    for (const TConversionJob &job : m_jobs)
        if (!job.PartialFile.isEmpty())
            kept << job.PartialFile;
    if (kept.isEmpty()) {
        finishBatch();
        return;
    }
    if (m_settings.Run.Silent != 0 || !m_requests) {
        partialFilesAnswered(m_settings.Run.Silent != 0 && m_settings.DeletePartialWhenSilent);
        return;
    }
    // The question names the files as they are now kept.
    const QString question = FormatMsg(m_settings.Texts.DeleteUnfinished, kept.join(QLatin1Char('\n')));
    QPointer<TConversionEngine> self(this);
    const quint64 generation = m_generation;
    // The answer may come after the engine is gone or a new batch has begun; the pointer,
    // generation and bConverting checks drop it then.
    m_requests->askDeleteUnfinished(kept, question, [self, generation](bool deleteThem) {
        if (self && self->m_generation == generation && self->m_state.bConverting)
            self->partialFilesAnswered(deleteThem);
    });
}

// A deleted file is forgotten; a file kept, or one that could not be deleted, is listed in the
// result.
void TConversionEngine::partialFilesAnswered(bool deleteThem)
{
    for (TConversionJob &job : m_jobs) {
        if (job.PartialFile.isEmpty())
            continue;
        if (deleteThem) {
            if (DeleteFileHard(job.PartialFile)) {
                job.PartialFile.clear();
                continue;
            }
            if (m_requests)
                m_requests->showMessage(TConversionMessage::CannotDeleteFile,
                                        FormatMsg(m_settings.Texts.CannotDeleteFile, job.PartialFile));
        }
        m_result.KeptPartialFiles << job.PartialFile;
    }
    finishBatch();
}

// Runs once per batch, guarded by bConverting. Converted counts Done, Renamed and Overwritten; the
// sleep lock is released before finished() is emitted.
void TConversionEngine::finishBatch()
{
    if (!m_state.bConverting)
        return;
    m_abortTimer.stop();
    m_result.Aborted = m_state.bAbortRequested || m_state.bForceStop;
    m_result.ForceStop = m_state.bForceStop;
    m_result.FilesTotal = m_state.FilesTotal;
    m_result.ErrorCount = m_state.ErrorCount;
    m_result.Converted = 0;
    for (const TConversionJob &job : std::as_const(m_jobs))
        if (job.Outcome == TJobOutcome::Done || job.Outcome == TJobOutcome::Renamed
            || job.Outcome == TJobOutcome::Overwritten)
            ++m_result.Converted;
    m_sleepInhibitor.release();
    m_state.bConverting = false;
    m_state.bAbortRequested = false;
    Q_EMIT stateChanged();
    Q_EMIT finished(m_result);
}

// Progress of jobs with a live runner, in list order.
QList<TJobProgress> TConversionEngine::runningProgress() const
{
    QList<TJobProgress> list;
    for (const TConversionJob &job : m_jobs)
        if (job.Runner)
            list << job.Progress;
    return list;
}

QString TConversionEngine::finishTempOutput(int index)
{
    // Tags and the cover go in here, on the temporary file, so a failure never touches a
    // finished output. FFmpeg 5.1 drops or renames some of them (freeform MP4 atoms,
    // ID3 frames of its own choosing, every picture under "-vn"), so TagLib writes them
    // in each format's own way.
    TConversionJob &job = m_jobs[index];
    const TConversionTexts &texts = m_settings.Texts;
    const QString ext = QFileInfo(job.Output).suffix().toLower();
    // The user's own "-metadata" or "-map_metadata" arguments decide the tags themselves.
    const TEncodingParams &p = job.Command.Params;
    // Either text anywhere in the user's two argument fields counts.
    const bool userTags = (p.ParamsUserCL1 + QLatin1Char(' ') + p.ParamsUserCL2).contains(QLatin1String("-map_metadata"))
                          || (p.ParamsUserCL1 + QLatin1Char(' ') + p.ParamsUserCL2).contains(QLatin1String("-metadata"));
    const TTagRecord tags = userTags ? TTagRecord() : entryTags(index);
    const TCoverArt cover = m_settings.Output.KeepCover ? entryCover(index) : TCoverArt();
    // With nothing to write, the file stays as FFmpeg made it.
    if (tags.isEmpty() && cover.isEmpty())
        return {};
    // A format without tags gives one notice per batch, not an error.
    if (!FormatHoldsTags(ext)) {
        if (!m_noTagsSaid) {
            m_noTagsSaid = true;
            addNotice(texts.Tags.NoTags);
        }
        return {};
    }
    // Written to the temporary file, so a failed write leaves any existing output untouched.
    const TTagWriteResult written = WriteTags(job.TempOutput, tags, cover, ext, texts.Tags);
    switch (written.Status) {
    case twsWritten:
        // A tag write that ran out of room can leave the audio cut or unreadable.
        if (const QString fault = verifyOutput(index); !fault.isEmpty())
            return FormatMsg(texts.Tags.WriteFailed, job.Output) + QStringLiteral("\r\n") + fault;
        return {};
    case twsNotHandled:
        return {};
    case twsNoTags:
        if (!m_noTagsSaid) {
            m_noTagsSaid = true;
            addNotice(texts.Tags.NoTags);
        }
        return {};
    case twsFailed:
        break;
    }
    // twsFailed ends here: the entry fails with the tag-write message.
    return FormatMsg(texts.Tags.WriteFailed, job.Output);
}

TTagRecord TConversionEngine::fileTags(int index)
{
    const TConversionEntry &e = m_entries.at(index);
    const QString file = e.Source.FullFileName;
    const auto known = m_fileTags.constFind(file);
    if (known != m_fileTags.constEnd())
        return known.value();
    // Read once per file and batch.
    const TTagRecord tags = ReadFileTags(file, e.Info, m_settings.Tools.MediaInfoDll);
    m_fileTags.insert(file, tags);
    return tags;
}

// A whole file uses its own tags; a chapter gets track tags built from them. A cue track takes the
// sheet's album title, number, total and performer, an embedded chapter the file's own title.
TTagRecord TConversionEngine::entryTags(int index)
{
    const TConversionEntry &e = m_entries.at(index);
    const TEncodingRow &row = e.Source;
    const TTagRecord album = fileTags(index);
    if (!row.IsChapter)
        return album;
    if (!row.CueSheet.isEmpty()) {
        TTagRecord t = TagsForTrack(album, row.AlbumTitle, row.ChapterNo, row.TrackTotal > 0 ? row.TrackTotal : -1,
                                    row.ChapterTitle, row.Performer);
        // The sheet's own PERFORMER is the album's artist, for every track alike.
        const QString sheetPerformer = row.AlbumPerformer.trimmed();
        if (t.AlbumArtist.isEmpty() && !sheetPerformer.isEmpty())
            t.AlbumArtist = sheetPerformer;
        // A track without its own artist takes the sheet's performer as well.
        if (t.Artist.isEmpty())
            t.Artist = sheetPerformer;
        return t;
    }
    // The row's TrackTotal when positive, else the file's chapter count, else -1: TrackTotal 0 and
    // 12 chapters give 12.
    const int total = row.TrackTotal > 0 ? row.TrackTotal : e.Info.Chapters.isEmpty() ? -1 : int(e.Info.Chapters.size());
    return TagsForTrack(album, album.Title, row.ChapterNo, total, row.ChapterTitle, QString());
}

TCoverArt TConversionEngine::entryCover(int index)
{
    // Tracks and chapters of one file follow each other: the last cover is kept.
    const QString file = m_entries.at(index).Source.FullFileName;
    if (file != m_coverFile) {
        m_coverFile = file;
        m_cover = FindCover(file);
    }
    return m_cover;
}

// Notices go into the result and into the log with number 0, so ErrorCount stays unchanged.
void TConversionEngine::addNotice(const QString &text)
{
    m_result.Notices << text;
    m_log.AddErrorEntry(text, 0);
    Q_EMIT noticeAdded(text);
}

// The file and, when it differs, its cue sheet; a sheet equal to the file is listed once.
QStringList TConversionEngine::entryOriginals(int index) const
{
    const TEncodingRow &row = m_entries.at(index).Source;
    QStringList files;
    if (!row.FullFileName.isEmpty())
        files << row.FullFileName;
    if (!row.CueSheet.isEmpty() && row.CueSheet != row.FullFileName)
        files << row.CueSheet;
    return files;
}

// Breadth-first walk over m_usersOf. Example: entries 0 to 2 are tracks of one sheet and reach
// each other through the sheet and its audio file, so the group is {0, 1, 2} and nothing is
// trashed until all three have passed.
void TConversionEngine::trashOriginalsAfter(int index)
{
    if (!m_settings.TrashOriginals || m_state.bBatOnly)
        return;
    // The entries that share an original with this one, and theirs in turn: every track
    // of a cue sheet, every chapter of a file.
    QList<int> group;
    QStringList originals;
    QSet<int> seenEntries{index};
    QList<int> queue{index};
    while (!queue.isEmpty()) {
        const int i = queue.takeFirst();
        group << i;
        for (const QString &original : entryOriginals(i)) {
            if (originals.contains(original))
                continue;
            originals << original;
            for (int user : m_usersOf.value(original))
                if (!seenEntries.contains(user)) {
                    seenEntries.insert(user);
                    queue << user;
                }
        }
    }
    const auto passed = [](const TConversionJob &j) {
        return j.Outcome == TJobOutcome::Done || j.Outcome == TJobOutcome::Renamed
               || j.Outcome == TJobOutcome::Overwritten;
    };
    for (int i : std::as_const(group))
        if (!passed(m_jobs.at(i)))
            return; // still needed, or its output did not pass: everything stays
    const TConversionTexts &texts = m_settings.Texts;
    const QString output = m_jobs.at(index).Output;
    bool allMoved = true;
    for (const QString &original : std::as_const(originals)) {
        if (m_trashed.contains(original))
            continue;
        bool isOutput = false;
        // An original that is also any job's output, by name or by identity, is never trashed, and
        // a notice says so.
        for (const TConversionJob &j : std::as_const(m_jobs))
            if (!j.Output.isEmpty() && (j.Output == original || IsSameFile(j.Output, original)))
                isOutput = true;
        if (isOutput) {
            addNotice(FormatMsg(texts.Trash.SameFile, original));
            allMoved = false;
            continue;
        }
        // A dry run only records the original as trashed, moving nothing.
        if (m_settings.DryRun) {
            m_trashed.insert(original);
            continue;
        }
        const Platform::TTrashResult moved = Platform::moveOriginalToTrash(original, output, texts.Trash);
        if (moved.Moved) {
            m_trashed.insert(original);
        } else {
            addNotice(moved.Error.isEmpty() ? FormatMsg(texts.Trash.NotMoved, original) : moved.Error);
            allMoved = false;
        }
    }
    // If any original stayed, no entry of the group is marked as trashed.
    if (!allMoved)
        return;
    for (int i : std::as_const(group)) {
        TConversionJob &j = m_jobs[i];
        j.OriginalTrashed = true;
        // setOutcome again, so Status changes to the trashed text.
        setOutcome(i, j.Outcome);
        // The caller writes this entry's status; the others ended before.
        if (i != index)
            setStatus(i, j.Status);
    }
}
