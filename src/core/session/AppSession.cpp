/*
 * Builds the engine's settings for a batch from the session's records, starts batches on the
 * engine, and after each batch copies the analyses the engine made into the session's cache.
 * batchEntries hands that cache to the file list, so the next batch reuses the analyses instead of
 * running them again.
 */
#include "core/session/AppSession.h"

#include "core/conversion/ConversionJob.h"
#include "core/encoding/EnablingRules.h"

TConversionSettings MakeBatchSettings(const TSessionSettings &settings, const TToolLocations &tools,
                                      const TAppStrings &strings, const TBatchRequest &request)
{
    TConversionSettings s;
    s.Encoder = settings.Encoder;
    s.Output = settings.Output;
    // When the audio is only copied and the switch is set, loudness is forced off in the copy that
    // goes to the engine; the session's own record keeps its mode.
    if (settings.LoudnessOffWhenCopying && !NormalisingPossible(s.Encoder, s.Output.CopySameFormat))
        s.Encoder.Loudness.LoudnessMode = lmOff;
    s.Run = settings.Run;
    s.Tools = ConversionToolsFrom(tools);
    s.MaxJobs = settings.MaxJobs;
    s.HideEncoderOutput = settings.HideEncoderOutput;
    s.TrashOriginals = settings.TrashOriginals;
    s.DeletePartialWhenSilent = settings.DeletePartialWhenSilent;
    s.DryRun = settings.DryRun;
    // Only these two fields come from the request; everything else is the session's state.
    s.BatOnly = request.BatOnly;
    s.ScriptFile = request.ScriptFile;
    s.Texts = ConversionTextsFrom(strings);
    return s;
}

TAppSession::TAppSession(TAppContext context, QObject *parent)
    : QObject(parent)
    , m_context(std::move(context))
    , m_fileList(new TFileListModel(this))
    , m_engine(new TConversionEngine(this))
{
    // Every finished batch stores its analyses, whichever overload started it.
    connect(m_engine, &TConversionEngine::finished, this, &TAppSession::keepAnalyses);
}

TAppSession::~TAppSession()
{
    // The engine's processes and temporary files go before the list they came from.
    delete m_engine;
    m_engine = nullptr;
}

TConversionSettings TAppSession::batchSettings(const TBatchRequest &request) const
{
    return MakeBatchSettings(m_settings, m_context.AppParams, m_context.Strings, request);
}

QList<TConversionEntry> TAppSession::batchEntries() const
{
    // The cache is passed so that each entry carries an analysis already made of its file.
    return EntriesFromFileList(*m_fileList, &m_analyses);
}

bool TAppSession::startBatch(const TBatchRequest &request)
{
    return startBatch(batchSettings(request), batchEntries());
}

bool TAppSession::startBatch(const TConversionSettings &settings, const QList<TConversionEntry> &entries)
{
    return m_engine->start(settings, entries);
}

void TAppSession::keepAnalyses()
{
    if (!m_engine)
        return;
    // Each entry that has an analysis is stored under its full file name, replacing an earlier one
    // for the same file.
    for (int i = 0; i < m_engine->entryCount(); ++i) {
        const TConversionEntry &e = m_engine->entry(i);
        if (e.HasAnalysis)
            m_analyses.store(e.Source.FullFileName, e.Info);
    }
}
