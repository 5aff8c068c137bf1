#pragma once

// One conversion session: what both programs convert from. It owns the application
// context (tools, texts), the user's conversion records, the list of files, the analyses
// made so far and the engine. The window shows and edits these records through its
// binders; the command line fills them from its options and a profile. One function
// turns them into a batch, so both programs start the same batch from the same state.

#include "core/conversion/ConversionEngine.h"
#include "core/encoding/EncoderSettings.h"
#include "core/encoding/OutputSettings.h"
#include "core/filelist/FileListModel.h"
#include "core/media/FileInfoCache.h"
#include "core/settings/AppContext.h"

#include <QObject>

// The user's choices for a batch, apart from the files.
struct TSessionSettings {
    EncoderSettings Encoder;
    OutputSettings Output;
    TRunParams Run;
    int MaxJobs = 0;                // FFmpeg processes at once; 0 or less: one per core
    bool HideEncoderOutput = false; // the encoder's own lines stay out of the progress
    // The program's own setting or a command-line switch, never a profile's.
    bool TrashOriginals = false;
    bool DeletePartialWhenSilent = false;
    bool DryRun = false;
    // The window greys the loudness choice out while the audio is copied (extraction,
    // or the same format copied): then the batch measures and applies nothing.
    bool LoudnessOffWhenCopying = false;
};

// What differs between starting a batch and writing its script.
struct TBatchRequest {
    bool BatOnly = false;
    QString ScriptFile;
};

// The engine's settings for a batch: the session's records, the tools and texts of the
// context, and what the request asks.
TConversionSettings MakeBatchSettings(const TSessionSettings &settings, const TToolLocations &tools,
                                      const TAppStrings &strings, const TBatchRequest &request);

class TAppSession : public QObject
{
    Q_OBJECT
public:
    explicit TAppSession(TAppContext context, QObject *parent = nullptr);
    ~TAppSession() override;

    TAppContext &context() { return m_context; }
    const TAppContext &context() const { return m_context; }
    TSessionSettings &settings() { return m_settings; }
    const TSessionSettings &settings() const { return m_settings; }
    TFileListModel &fileList() { return *m_fileList; }
    const TFileListModel &fileList() const { return *m_fileList; }
    TFileInfoCache &analyses() { return m_analyses; }
    const TFileInfoCache &analyses() const { return m_analyses; }
    TConversionEngine &engine() { return *m_engine; }
    const TConversionEngine &engine() const { return *m_engine; }

    // The batch the records and the list make now: settings and the checked entries,
    // each with the analysis already made of its file.
    TConversionSettings batchSettings(const TBatchRequest &request = {}) const;
    QList<TConversionEntry> batchEntries() const;
    // Starts the batch; false while one runs. The engine's finished() always follows a
    // start, and the analyses the batch made are kept for the next one.
    bool startBatch(const TBatchRequest &request = {});
    bool startBatch(const TConversionSettings &settings, const QList<TConversionEntry> &entries);

private:
    void keepAnalyses();

    TAppContext m_context;
    TSessionSettings m_settings;
    TFileInfoCache m_analyses;
    TFileListModel *m_fileList = nullptr; // children: the engine goes first
    TConversionEngine *m_engine = nullptr;
};
