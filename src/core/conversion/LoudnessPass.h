#pragma once

// The loudness side of a conversion batch. Before anything is encoded every entry's
// input is measured (on a pool, as many at once as jobs may run), so an album's gain
// comes from all of its files; each entry then gets one gain for its command. After
// FFmpeg, the written file is measured again and gets its ReplayGain tags before it
// replaces the target; with album tags a file waits until its album's other files are
// written or have failed, and gets album tags only when every file of its album was
// written and measured.

#include "core/encoding/CommandBuilder.h"
#include "core/encoding/EncoderSettings.h"
#include "core/loudness/LoudnessGain.h"
#include "core/loudness/LoudnessMeasurer.h"
#include "core/loudness/LoudnessSettings.h"
#include "core/media/MediaRecords.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QThreadPool>

#include <atomic>
#include <memory>

// The measuring phase as the progress window and the CLI show it.
struct TMeasureProgress {
    int Done = 0;       // inputs measured (or given up)
    int Total = 0;      // inputs to measure
    int Running = 0;    // measurements running now
    int Percent = 0;    // 0..100 over the whole phase
    QString Input;      // an input being measured now
};

// True when the settings copy the audio stream as it is, which no gain can change.
bool LoudnessNeedsEncoding(const EncoderSettings &s);
// Empty when the settings may normalise, else why not (a usage error).
QString LoudnessRefusal(const EncoderSettings &s, const TLoudnessTexts &texts = {});

// The measurement that matches a built command: its input, stream, time range, channels,
// sampling rate and the user's volume, so the gain fits what is encoded.
TLoudnessRequest LoudnessRequestFor(const TEncodingJob &job, const EncoderSettings &s, const TVideoFileInfo &info,
                                    const QString &ffmpeg);

// "ffmpeg ... -f f32le -" as the command-line window and the log show the first pass.
QString LoudnessCommandText(const QString &ffmpeg, const TLoudnessRequest &r);

class TLoudnessPass : public QObject
{
    Q_OBJECT
public:
    explicit TLoudnessPass(QObject *parent = nullptr);
    // Stops running measurements and waits for them.
    ~TLoudnessPass() override;

    // A new batch of inputs (entry order); maxParallel measurements at once.
    void reset(const TLoudnessSettings &settings, const TLoudnessTexts &texts, const QString &ffmpeg,
               const QStringList &inputs, int maxParallel);
    const TLoudnessSettings &settings() const { return m_settings; }

    // Measuring phase: needed when normalising.
    bool measures() const { return m_settings.normalises(); }
    void measure(int index, const TLoudnessRequest &request);
    void skip(int index); // nothing to measure: the entry cannot be converted
    bool isQueued(int index) const;
    bool measuringDone() const;
    const TMeasureProgress &progress() const { return m_progress; }
    // The gain of an entry, once its album (or itself) is measured.
    TGainDecision gainFor(int index) const;
    // The text of the entry's measuring command, once queued.
    QString measureCommand(int index) const;

    // Tag phase. True when the written file is taken over (its tags are written on the
    // pool and outputReady follows); false when the file is ready as it is.
    bool holdOutput(int index, const QString &tempFile);
    // The entry is done with without a file held (failed, skipped, aborted).
    void entryEnded(int index);
    // No further file will come: albums waiting for others are finished with what they have.
    void noMoreOutputs();
    int heldCount() const { return m_holding; }
    // The entries of an entry's album (its folder), in entry order.
    QList<int> albumOf(int index) const;

    void abort();

signals:
    void measureProgressChanged(const TMeasureProgress &progress);
    void measuringFinished();
    // The held file of an entry has its tags, or its format holds none: it may replace its
    // target. tagged is false when writing them failed.
    void outputReady(int index, bool tagged);
    // A line for the log; entry -1 for the batch.
    void note(int index, const QString &text);
    // The gain each file gets: worth a line in a report, not in the error log.
    void gainNote(int index, const QString &text);

private:
    struct TEntry {
        QString Album;
        bool Queued = false;
        bool Measured = false;
        bool Skipped = false;
        qint64 ExpectedMs = 0;
        qint64 PositionMs = 0;
        QString Command;
        TLoudnessMeasurement Input;
        // tag phase
        bool Held = false;
        bool Settled = false; // held and measured, or ended without a file
        QString Temp;
        TLoudnessMeasurement Output;
    };
    void startMeasure(int index, const TLoudnessRequest &request, bool output);
    void measureDone(quint64 generation, int index, bool output, const TLoudnessMeasurement &m);
    void measureMoved(quint64 generation, int index, qint64 positionMs, qint64 durationMs);
    void emitProgress();
    void decideGains();
    void settle(int index);
    void writeTags(const QList<int> &indices, bool withAlbum);

    TLoudnessSettings m_settings;
    TLoudnessTexts m_texts;
    QString m_ffmpeg;
    QList<TEntry> m_entries;
    QHash<QString, QList<int>> m_albums;
    QList<TGainDecision> m_gains;
    TMeasureProgress m_progress;
    bool m_noTagsSaid = false;
    bool m_noMoreOutputs = false;
    bool m_gainsDecided = false;
    int m_holding = 0;
    quint64 m_generation = 0;
    // Stops the input measurements (abort); the other also those of written files (a new batch, the end).
    std::shared_ptr<std::atomic<bool>> m_abort = std::make_shared<std::atomic<bool>>(false);
    std::shared_ptr<std::atomic<bool>> m_stopAll = std::make_shared<std::atomic<bool>>(false);
    QThreadPool m_pool; // last: destroyed first, so no task outlives what it reports to
};
