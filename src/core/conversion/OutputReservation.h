#pragma once

// Output names within one batch. Jobs run side by side write to temporary files, so
// a name chosen for a running job is not on disk yet: the batch keeps the names its
// jobs hold, and choosing a name and holding it are one step.

#include "core/encoding/OutputNaming.h"

#include <QSet>
#include <QString>

class TOutputReservation
{
public:
    static QString key(const QString &fileName);

    bool isHeld(const QString &fileName) const { return m_held.contains(key(fileName)); }
    bool isRunning(const QString &fileName) const { return m_running.contains(key(fileName)); }
    // On disk (a file or a dangling link) or held by this batch.
    bool isTaken(const QString &fileName) const;
    // name when free, else name + "_" + n (three digits at least) + extension for the
    // first free n; empty when all are taken.
    QString makeUnique(const QString &fileName) const;

    void holdRunning(const QString &fileName);
    // The job ended: its name stays held when it produced the file, else it is let go.
    void release(const QString &fileName, bool produced);
    void clear();

private:
    QSet<QString> m_held;
    QSet<QString> m_running;
};

struct TChosenOutput {
    QString FileName;
    QString Message;        // empty, "skip", or a text to show before stopping
    QString Status;         // the row's final status when it is not the usual one
    bool Overwrite = false; // the existing target is replaced after success
    bool Wait = false;      // the target belongs to a job still running: start this entry later
};

// The output name of an entry under the batch's policy, consulting the names held by
// the batch as well as the disk. A name is held as soon as it is chosen.
TChosenOutput ChooseOutputName(TOutputReservation &reservation, const TEncodingRow &row, const QString &ext,
                               const OutputSettings &out, int outputFormat, const TRunParams &run,
                               const TNamingTexts &texts, const QDateTime &moment = QDateTime::currentDateTime());
