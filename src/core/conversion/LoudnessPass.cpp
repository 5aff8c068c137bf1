/*
 * Runs the loudness work of one batch: input measurements feed per-track or per-album gain
 * decisions, and written files are measured again to get ReplayGain tags. reset() groups entry
 * indices by AlbumKey and starts a new generation. Measurements and tag writes run on m_pool, and
 * their answers come back to this object through queued calls that carry the generation, so
 * answers from an earlier batch are dropped. Gains are decided once, when every input is measured
 * or skipped. In the tag phase, holdOutput() and entryEnded() settle entries, and settle() waits
 * for an album's other members before writeTags() runs and outputReady is emitted per file.
 */
#include "core/conversion/LoudnessPass.h"

#include "core/encoding/AudioParams.h"
#include "core/encoding/OutputFormats.h"
#include "core/i18n/AppStrings.h"
#include "core/loudness/ReplayGain.h"
#include "core/loudness/ReplayGainTags.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <taglib/audioproperties.h>
#include <taglib/fileref.h>

#include <cmath>

namespace {

// Two decimals, so -3.456 is shown as "-3.46".
QString dbText(double v)
{
    return QString::asprintf("%.2f", v);
}

// One argument as a shell or batch reader would need it to stay one word.
QString shownArg(const QString &a)
{
    // Only an empty word or one with a space or a double quote is wrapped in quotes, so `my
    // file.flac` becomes `"my file.flac"` and an empty argument stays visible as `""`.
    if (!a.isEmpty() && !a.contains(QLatin1Char(' ')) && !a.contains(QLatin1Char('"')))
        return a;
    return QLatin1Char('"') + a + QLatin1Char('"');
}

// The written file's own channels and rate, so its loudness is measured as players decode it.
void outputLayout(const QString &file, int &channels, int &rate)
{
    // Both stay 0 when TagLib cannot open the file or reports no audio properties.
    channels = 0;
    rate = 0;
    const TagLib::FileRef f(QFile::encodeName(file).constData(), true, TagLib::AudioProperties::Fast);
    if (!f.isNull() && f.audioProperties()) {
        channels = f.audioProperties()->channels();
        rate = f.audioProperties()->sampleRate();
    }
}

} // namespace

bool LoudnessNeedsEncoding(const EncoderSettings &s)
{
    // True only when the audio is really encoded: extraction and the "copy" codec pass the stream
    // through unchanged.
    return s.OutputFormat != ofExtract && GetSelectedAudioCodecStr(s) != QLatin1String("copy");
}

QString LoudnessRefusal(const EncoderSettings &s, const TLoudnessTexts &texts)
{
    // A settings error is reported before the copy refusal, so only valid settings reach the
    // encoding test.
    const QString bad = ValidateLoudnessSettings(s.Loudness, texts);
    if (!bad.isEmpty())
        return bad;
    if (s.Loudness.normalises() && !LoudnessNeedsEncoding(s))
        return texts.CopyRefused;
    return {};
}

TLoudnessRequest LoudnessRequestFor(const TEncodingJob &job, const EncoderSettings &s, const TVideoFileInfo &info,
                                    const QString &ffmpeg)
{
    const TEncodingParams &p = job.Params;
    const TAudioStreamInfo &src = SourceAudioStream(s, info);
    TLoudnessRequest r;
    r.FFmpeg = ffmpeg;
    r.Input = p.fIn;
    const QString map = GetMapParams(s, info);
    if (!map.isEmpty())
        r.StreamMap = map.mid(5);
    // A positive value set by the user wins; 0 falls back to the source stream's channels or rate.
    r.Channels = p.AudioChannels > 0 ? p.AudioChannels : src.Channels;
    r.SampleRate = p.AudioSampling > 0 ? p.AudioSampling : src.SamplingRate;
    // -1 marks no start offset.
    r.StartMs = p.StartOffsetMs > 0 ? p.StartOffsetMs : -1;
    // Without an end the builder fills DurationMs with the whole file's length.
    r.LengthMs = p.EndOffsetMs > 0 && p.DurationMs > 0 ? p.DurationMs : -1;
    // The whole file's length, which measure() uses to work out the expected span when no length
    // is given.
    r.DurationMs = qint64(info.Seconds) * 1000;
    if (p.AudioVolume > 0 && p.AudioVolume != 100)
        r.Filters = QStringLiteral("volume=") + QString::number(p.AudioVolume / 100.0, 'f', 2);
    return r;
}

QString LoudnessCommandText(const QString &ffmpeg, const TLoudnessRequest &r)
{
    QStringList words{shownArg(ffmpeg)};
    for (const QString &a : LoudnessCommandArgs(r))
        words << shownArg(a);
    return words.join(QLatin1Char(' '));
}

TLoudnessPass::TLoudnessPass(QObject *parent)
    : QObject(parent)
{
}

TLoudnessPass::~TLoudnessPass()
{
    // Sets both flags so running tasks end, drops tasks not yet started, then blocks until the
    // pool is idle.
    m_abort->store(true);
    m_stopAll->store(true);
    m_pool.clear();
    m_pool.waitForDone();
}

void TLoudnessPass::reset(const TLoudnessSettings &settings, const TLoudnessTexts &texts, const QString &ffmpeg,
                          const QStringList &inputs, int maxParallel)
{
    // Measurements of an earlier batch are stopped; their answers carry an old generation.
    m_abort->store(true);
    // Tasks of the old batch keep the old flags, which are now set. Fresh flags are created so new
    // tasks do not start out stopped.
    m_stopAll->store(true);
    m_pool.clear();
    m_abort = std::make_shared<std::atomic<bool>>(false);
    m_stopAll = std::make_shared<std::atomic<bool>>(false);
    // Queued answers that still carry the old generation are ignored by measureMoved, measureDone
    // and the tag callback.
    ++m_generation;
    m_settings = settings;
    m_texts = texts;
    m_ffmpeg = ffmpeg;
    // Entries and gains are indexed in input order, one of each per input.
    m_entries = QList<TEntry>(inputs.size());
    m_gains = QList<TGainDecision>(inputs.size());
    m_albums.clear();
    for (int i = 0; i < inputs.size(); ++i) {
        const QString key = AlbumKey(inputs.at(i));
        m_entries[i].Album = key;
        m_albums[key].append(i);
    }
    m_progress = TMeasureProgress();
    // Total stays 0 when not normalising, so measuringDone() is true at once.
    m_progress.Total = measures() ? int(inputs.size()) : 0;
    m_noTagsSaid = false;
    m_noMoreOutputs = false;
    m_gainsDecided = false;
    m_holding = 0;
    m_pool.setMaxThreadCount(qMax(1, maxParallel));
}

bool TLoudnessPass::isQueued(int index) const
{
    const TEntry &e = m_entries.at(index);
    return e.Queued || e.Skipped;
}

void TLoudnessPass::measure(int index, const TLoudnessRequest &request)
{
    TEntry &e = m_entries[index];
    if (e.Queued || e.Skipped)
        return;
    e.Queued = true;
    e.Command = LoudnessCommandText(m_ffmpeg, request);
    // For example, with no length, a DurationMs of 300000 and a StartMs of 60000 give 240000 ms to
    // expect. A StartMs of -1 counts as 0.
    e.ExpectedMs = request.LengthMs > 0 ? request.LengthMs
                                        : qMax<qint64>(0, request.DurationMs - qMax<qint64>(0, request.StartMs));
    startMeasure(index, request, false);
}

void TLoudnessPass::skip(int index)
{
    TEntry &e = m_entries[index];
    if (e.Queued || e.Skipped)
        return;
    e.Skipped = true;
    ++m_progress.Done;
    emitProgress();
}

bool TLoudnessPass::measuringDone() const
{
    return !measures() || m_progress.Done >= m_progress.Total;
}

QString TLoudnessPass::measureCommand(int index) const
{
    return m_entries.value(index).Command;
}

TGainDecision TLoudnessPass::gainFor(int index) const
{
    return m_gains.value(index);
}

void TLoudnessPass::startMeasure(int index, const TLoudnessRequest &request, bool output)
{
    // Measurements of written files do not count in the progress of the measuring phase.
    if (!output) {
        ++m_progress.Running;
        m_progress.Input = request.Input;
    }
    const quint64 generation = m_generation;
    // Output measurements use m_stopAll, so abort() leaves them running while reset() and the
    // destructor stop them.
    const auto abort = output ? m_stopAll : m_abort;
    // The task may outlive this object. QPointer lets each step check that the object still
    // exists, and queued calls run the handlers on this object's thread.
    QPointer<TLoudnessPass> self(this);
    m_pool.start([self, generation, index, output, request, abort] {
        TLoudnessRequest r = request;
        if (output)
            outputLayout(r.Input, r.Channels, r.SampleRate);
        const TLoudnessProgress moved = [self, generation, index, output](qint64 pos, qint64 dur) {
            // Progress is posted only for input measurements.
            if (!output && self)
                QMetaObject::invokeMethod(
                    self, [self, generation, index, pos, dur] { if (self) self->measureMoved(generation, index, pos, dur); },
                    Qt::QueuedConnection);
        };
        // Blocks this pool thread until the measurement ends or the flag is set.
        const TLoudnessMeasurement m = MeasureLoudness(r, abort.get(), moved);
        if (self)
            QMetaObject::invokeMethod(
                self, [self, generation, index, output, m] { if (self) self->measureDone(generation, index, output, m); },
                Qt::QueuedConnection);
    });
}

void TLoudnessPass::measureMoved(quint64 generation, int index, qint64 positionMs, qint64 durationMs)
{
    if (generation != m_generation || index < 0 || index >= m_entries.size())
        return;
    TEntry &e = m_entries[index];
    e.PositionMs = positionMs;
    // A duration reported by the measurer replaces the estimate worked out in measure().
    if (durationMs > 0)
        e.ExpectedMs = durationMs;
    emitProgress();
}

void TLoudnessPass::emitProgress()
{
    if (m_progress.Total > 0) {
        // Running entries add their fraction. For example, Total 4, Done 1 and one entry halfway
        // give 1.5/4, so Percent is 37.
        double done = m_progress.Done;
        for (const TEntry &e : std::as_const(m_entries))
            if (e.Queued && !e.Measured && e.ExpectedMs > 0)
                done += qBound(0.0, double(e.PositionMs) / double(e.ExpectedMs), 1.0);
        m_progress.Percent = qBound(0, int(done * 100.0 / m_progress.Total), 100);
    }
    Q_EMIT measureProgressChanged(m_progress);
}

void TLoudnessPass::measureDone(quint64 generation, int index, bool output, const TLoudnessMeasurement &m)
{
    if (generation != m_generation || index < 0 || index >= m_entries.size())
        return;
    TEntry &e = m_entries[index];
    if (output) {
        // A written file's measurement takes no part in progress. It only lets the entry settle
        // for tagging.
        e.Output = m;
        settle(index);
        return;
    }
    e.Measured = true;
    e.Input = m;
    --m_progress.Running;
    ++m_progress.Done;
    // Aborted measurements still count as done but are not logged as failures.
    if (!m.Ok && !m.Aborted)
        Q_EMIT note(index, FormatMsg(m_texts.MeasureFailed, m.Error.trimmed()));
    emitProgress();
    // The last answer, whether measured or aborted, triggers gain decisions and the finish signal.
    if (measuringDone()) {
        decideGains();
        Q_EMIT measuringFinished();
    }
}

void TLoudnessPass::decideGains()
{
    // decideGains() runs at most once per batch.
    if (m_gainsDecided)
        return;
    m_gainsDecided = true;
    const double target = m_settings.LoudnessTarget;
    const double ceiling = m_settings.LoudnessTruePeak;
    for (auto it = m_albums.cbegin(); it != m_albums.cend(); ++it) {
        // Only measured tracks feed the album figure, but every member of the folder gets the same
        // decision.
        if (m_settings.LoudnessMode == lmAlbum) {
            QList<TLoudnessMeasurement> tracks;
            for (int i : it.value())
                if (m_entries.at(i).Measured)
                    tracks << m_entries.at(i).Input;
            const TAlbumLoudness album = AlbumLoudness(tracks);
            const TGainDecision d = DecideGain(album.Loudness, album.TruePeak, target, ceiling, m_texts);
            for (int i : it.value())
                m_gains[i] = d;
        } else {
            for (int i : it.value()) {
                const TLoudnessMeasurement &m = m_entries.at(i).Input;
                // Entries without a usable measurement keep a default-constructed decision.
                if (m.Ok)
                    m_gains[i] = DecideGain(m.Loudness, m.TruePeak, target, ceiling, m_texts);
            }
        }
    }
    for (int i = 0; i < m_entries.size(); ++i) {
        const TEntry &e = m_entries.at(i);
        if (!e.Measured || !e.Input.Ok)
            continue;
        const TGainDecision &d = m_gains.at(i);
        if (d.Apply) {
            // Album loudness is derived back from the decision: a target of -18 with a WantedDb of
            // -4 reports -14.
            const double loudness = m_settings.LoudnessMode == lmAlbum ? m_settings.LoudnessTarget - d.WantedDb
                                                                       : e.Input.Loudness;
            Q_EMIT gainNote(i, FormatMsg(m_texts.GainApplied, dbText(loudness), dbText(d.GainDb)));
        }
        if (!d.Note.isEmpty())
            Q_EMIT note(i, d.Note);
    }
}

QList<int> TLoudnessPass::albumOf(int index) const
{
    if (index < 0 || index >= m_entries.size())
        return {};
    return m_albums.value(m_entries.at(index).Album);
}

bool TLoudnessPass::holdOutput(int index, const QString &tempFile)
{
    // Returns false when tags are not wanted or the index is out of range, so the caller uses the
    // file as it is.
    if (!m_settings.writesTags() || index < 0 || index >= m_entries.size())
        return false;
    // The batch note about a format without tags is emitted once per batch.
    if (ReplayGainTagStyleOf(tempFile) == TReplayGainTagStyle::None) {
        if (!m_noTagsSaid) {
            m_noTagsSaid = true;
            Q_EMIT note(-1, FormatMsg(m_texts.NoTagsInFormat, QFileInfo(tempFile).suffix().toUpper()));
        }
        // An album still waits for nothing from this file.
        entryEnded(index);
        return false;
    }
    TEntry &e = m_entries[index];
    // Held and Temp mark the file as waiting, and m_holding counts it until its tag-write answer
    // arrives.
    e.Held = true;
    e.Temp = tempFile;
    ++m_holding;
    // Only FFmpeg and the input are set. Channels and rate are read from the file on the pool.
    TLoudnessRequest r;
    r.FFmpeg = m_ffmpeg;
    r.Input = tempFile;
    startMeasure(index, r, true);
    return true;
}

void TLoudnessPass::entryEnded(int index)
{
    if (!m_settings.writesTags() || index < 0 || index >= m_entries.size())
        return;
    TEntry &e = m_entries[index];
    // Held entries settle in measureDone() when their output measurement returns, and an entry
    // never settles twice.
    if (e.Held || e.Settled)
        return;
    settle(index);
}

void TLoudnessPass::settle(int index)
{
    m_entries[index].Settled = true;
    // Album tags need every member settled first, while track tags settle each entry alone.
    const bool album = m_settings.ReplayGainTags == rgAlbum;
    const QList<int> members = album ? albumOf(index) : QList<int>{index};
    for (int i : members)
        if (!m_entries.at(i).Settled)
            return; // the album waits for its other files
    QList<int> ready;
    int measured = 0;
    for (int i : members) {
        const TEntry &e = m_entries.at(i);
        // Temp is cleared after tags are written, so a file is never handed to writeTags twice.
        if (e.Held && !e.Temp.isEmpty())
            ready << i;
        if (e.Held && e.Output.Ok)
            ++measured;
    }
    if (ready.isEmpty())
        return;
    // An album gain from some of its files would be wrong for every one of them (a
    // failed, skipped or aborted file, or a stopped run): track tags only.
    const bool whole = measured == members.size();
    // For example, in an album of 3 where one encode failed, measured is 2. The note shows "2/3"
    // and only track tags are written.
    if (album && !whole)
        Q_EMIT note(-1, FormatMsg(m_texts.AlbumNotWhole, QDir::toNativeSeparators(m_entries.at(index).Album),
                                  QStringLiteral("%1/%2").arg(measured).arg(members.size())));
    writeTags(ready, album && whole);
}

void TLoudnessPass::noMoreOutputs()
{
    // noMoreOutputs() acts only once per batch.
    if (m_noMoreOutputs)
        return;
    m_noMoreOutputs = true;
    // Entries that never started settle now; albums of held files are finished with
    // what they have. Held files still being measured settle when their measurement ends.
    for (int i = 0; i < m_entries.size(); ++i)
        if (!m_entries.at(i).Held && !m_entries.at(i).Settled)
            settle(i);
}

void TLoudnessPass::writeTags(const QList<int> &indices, bool withAlbum)
{
    // The album figure comes from the written files' measurements, not from the inputs.
    TAlbumLoudness album;
    if (withAlbum) {
        QList<TLoudnessMeasurement> tracks;
        for (int i : indices)
            tracks << m_entries.at(i).Output;
        album = AlbumLoudness(tracks);
    }
    QList<QPair<QString, TReplayGainValues>> work;
    for (int i : indices) {
        TEntry &e = m_entries[i];
        work.append({e.Temp, ReplayGainFrom(e.Output, withAlbum ? &album : nullptr)});
        if (!e.Output.Ok && !e.Output.Aborted)
            Q_EMIT note(i, FormatMsg(m_texts.MeasureFailed, e.Output.Error.trimmed()));
    }
    const quint64 generation = m_generation;
    const TLoudnessTexts texts = m_texts;
    QPointer<TLoudnessPass> self(this);
    // Tag writing runs on the pool with copies of the work, texts and indices, so it reads no
    // member state.
    m_pool.start([self, generation, indices, work, texts] {
        QStringList failures;
        QList<bool> tagged;
        for (const auto &w : work) {
            const TTagWriteResult r = WriteReplayGainTags(w.first, w.second, texts);
            // An empty string marks success. tagged is false only for the Failed status.
            failures << (r.ok() ? QString() : r.Text);
            tagged << (r.status != TTagWriteResult::Failed);
        }
        if (!self)
            return;
        QMetaObject::invokeMethod(
            self,
            [self, generation, indices, failures, tagged] {
                // A stale answer after reset() is dropped. m_holding was already set to zero
                // there.
                if (!self || generation != self->m_generation)
                    return;
                for (int k = 0; k < indices.size(); ++k) {
                    const int i = indices.at(k);
                    TEntry &e = self->m_entries[i];
                    if (!failures.at(k).isEmpty())
                        Q_EMIT self->note(i, failures.at(k));
                    e.Temp.clear();
                    // heldCount() falls by one per file as each outputReady is emitted.
                    --self->m_holding;
                    Q_EMIT self->outputReady(i, tagged.at(k));
                }
            },
            Qt::QueuedConnection);
    });
}

void TLoudnessPass::abort()
{
    // Input measurements stop; files already written are still measured and tagged.
    for (TEntry &e : m_entries)
        if (e.Queued && !e.Measured)
            e.Skipped = true;
    // Running input tasks see the set flag and stop, and their aborted answers still arrive and
    // count as done. The fresh flag keeps later measurements from starting out stopped.
    m_abort->store(true);
    m_abort = std::make_shared<std::atomic<bool>>(false);
}
