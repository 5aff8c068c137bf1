// The conversion engine's loudness steps: the measuring phase before the first entry is
// named, the gain of each command, and the ReplayGain tags of each written file before
// it replaces its target. The work itself is TLoudnessPass's.

#include "core/conversion/ConversionEngine.h"

#include "core/conversion/TempOutput.h"
#include "core/encoding/OutputNaming.h"
#include "core/i18n/AppStrings.h"

#include <QFileInfo>

bool TConversionEngine::startLoudness()
{
    const TLoudnessSettings &s = m_settings.Encoder.Loudness;
    const TLoudnessTexts &texts = m_settings.Texts.Loudness;
    const QString refusal = s.normalises() || s.writesTags() ? LoudnessRefusal(m_settings.Encoder, texts) : QString();
    if (!refusal.isEmpty()) {
        if (m_requests)
            m_requests->showMessage(TConversionMessage::LoudnessRefused, refusal);
        stopEarly(refusal);
        return false;
    }
    QStringList inputs;
    for (const TConversionEntry &e : std::as_const(m_entries))
        inputs << e.Source.FullFileName;
    m_loudness.reset(s, texts, m_settings.Tools.FFmpeg, inputs, m_maxJobs);
    m_measureNext = 0;
    if (m_settings.BatOnly && s.writesTags())
        loudnessNote(-1, texts.NoTagsInScript);
    return true;
}

bool TConversionEngine::loudnessMeasured()
{
    if (m_loudness.measuringDone())
        return true;
    if (!mayStart())
        return true; // stopped: nothing more is measured or named
    // Reports are asked for ahead, so the measurements follow each other closely.
    const int ahead = int(qMin<qsizetype>(m_entries.size(), m_measureNext + 2 * m_maxJobs + 2));
    for (int i = m_measureNext; i < ahead; ++i)
        ensureAnalysis(i);
    while (m_measureNext < m_entries.size()) {
        const int i = m_measureNext;
        const TConversionEntry &entry = m_entries.at(i);
        if (!entry.Source.ErrorText.isEmpty()) {
            m_loudness.skip(i);
        } else {
            if (!ensureAnalysis(i))
                break;
            // The command as it will run, so the measurement decodes the same range,
            // stream, channels and volume.
            TEncodingParams base;
            base.fIn = entry.Source.FullFileName;
            base.fOut = QStringLiteral("out") + GetExt(m_settings.Encoder, entry.Info, true);
            TBuildOptions options;
            options.Texts = m_settings.Texts.Builder;
            const TEncodingJob job = GetEncodingParams(base, m_settings.Encoder, entry.Info, m_app, &entry.Source, options);
            m_loudness.measure(i, LoudnessRequestFor(job, m_settings.Encoder, entry.Info, m_settings.Tools.FFmpeg));
        }
        ++m_measureNext;
    }
    return m_loudness.measuringDone();
}

QString TConversionEngine::loudnessFilter(int index) const
{
    if (!m_loudness.measures())
        return {};
    const TGainDecision d = m_loudness.gainFor(index);
    return d.Apply ? GainFilter(d.GainDb) : QString();
}

bool TConversionEngine::holdForLoudness(int index)
{
    return m_loudness.holdOutput(index, m_jobs.at(index).TempOutput);
}

void TConversionEngine::loudnessOutputReady(int index, bool tagged)
{
    if (!m_state.bConverting || index < 0 || index >= m_jobs.size())
        return;
    TConversionJob &job = m_jobs[index];
    if (job.TempOutput.isEmpty())
        return;
    // The tags went in after the output was checked; a write that ran out of room can
    // have cut the audio. A file without the gain it was asked for is no result either.
    const QString fault = tagged ? verifyOutput(index) : QString();
    if (!tagged || !fault.isEmpty()) {
        DeleteFileHard(job.TempOutput);
        job.TempOutput.clear();
        setOutcome(index, TJobOutcome::Failed);
        logError(index,
                 FormatMsg(m_settings.Texts.Loudness.TagsNotWritten, job.Output)
                     + (fault.isEmpty() ? QString() : QStringLiteral("\r\n") + fault));
    } else {
        commitOutput(job);
    }
    if (job.Outcome != TJobOutcome::Failed) {
        job.Progress.Percent = 100;
        trashOriginalsAfter(index);
    }
    setStatus(index, job.Status);
    Q_EMIT stateChanged();
    endEntry(index);
    schedulePump();
}

bool TConversionEngine::namesWholeAlbums() const
{
    const TOverwriteParams policy = m_settings.Run.bOverwriteParams ? m_settings.Run.Overwrite
                                                                    : m_settings.Output.OutputExists;
    return policy == opUpdate && m_settings.Encoder.Loudness.needsAlbums();
}

bool TConversionEngine::albumNamed(int index) const
{
    if (!namesWholeAlbums())
        return true;
    const QList<int> album = m_loudness.albumOf(index);
    return album.isEmpty() || m_prepared > album.last();
}

void TConversionEngine::widenAlbum(int index)
{
    if (!namesWholeAlbums())
        return;
    const QList<int> album = m_loudness.albumOf(index);
    if (album.isEmpty() || album.last() != index)
        return; // decided once, when the album's last entry is named and none of it started
    QStringList inputs;
    QList<bool> toConvert;
    for (int i : album) {
        const TChosenOutput &c = m_ready.at(i).Chosen;
        inputs << m_entries.at(i).Source.FullFileName;
        // A row that cannot be converted or named changes none of the album's outputs.
        toConvert << (m_entries.at(i).Source.ErrorText.isEmpty() && c.Error.isEmpty() && c.Message.isEmpty()
                      && !c.FileName.isEmpty());
    }
    const QList<bool> whole = ExpandToWholeAlbums(inputs, toConvert);
    for (qsizetype k = 0; k < album.size(); ++k) {
        TChosenOutput &c = m_ready[album.at(k)].Chosen;
        if (!whole.at(k) || !c.UpToDate)
            continue;
        // As an output older than its input: made again, replacing the old one after success.
        c.UpToDate = false;
        c.Message.clear();
        c.Status = m_settings.Texts.OK_Overwritten;
        c.Overwrite = true;
        loudnessNote(album.at(k), m_settings.Texts.Loudness.ConvertedWithAlbum, false);
    }
}

void TConversionEngine::loudnessNote(int index, const QString &text, bool toLog)
{
    const QString who = index >= 0 && index < m_jobs.size() ? m_jobs.at(index).Input : QString();
    const QString line = who.isEmpty() ? text : who + QStringLiteral(": ") + text;
    m_result.Notes << line;
    // Lowered gains, silence and failures reach the window through the log.
    if (toLog)
        m_log.AddErrorEntry(line, 0);
    Q_EMIT noteAdded(index, text, toLog);
}
