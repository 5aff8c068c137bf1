#pragma once

// Output names within one batch. Every entry claims its name when it is named, in list
// order, and keeps the claim for the whole batch whatever becomes of its job. A later
// entry whose name an earlier one claimed takes the next name no earlier entry claims
// ("a.mp3", then "a_001.mp3"), and only then does the if-exists policy look at the disk.
// So a batch never writes over its own result, and what it does is the same for any
// number of jobs and on every run.

#include "core/encoding/OutputNaming.h"

#include <QSet>
#include <QString>
#include <QStringList>

class TOutputReservation
{
public:
    static QString key(const QString &fileName);

    bool isClaimed(const QString &fileName) const { return m_claimed.contains(key(fileName)); }
    // On disk (a file or a dangling link) or claimed by this batch.
    bool isTaken(const QString &fileName) const;
    // name when it is not claimed, else name + "_" + n (three digits at least) before
    // the extension for the first n no entry claims; the disk is not looked at.
    QString unclaimed(const QString &fileName) const;
    // name when it is not taken, else the same with the first n whose name is neither on
    // disk nor claimed; empty when all are taken.
    QString makeUnique(const QString &fileName) const;

    void claim(const QString &fileName);
    // Gives up a claim: for an entry that was named ahead but never started.
    void release(const QString &fileName) { m_claimed.remove(key(fileName)); }
    void clear();

private:
    QString numbered(const QString &fileName, bool againstDisk) const;

    QSet<QString> m_claimed;
};

struct TChosenOutput {
    QString FileName;
    QString Message;        // empty, "skip", or a text to show before stopping
    QString Status;         // the row's final status when it is not the usual one
    bool Overwrite = false; // the existing target is replaced after success
    bool UpToDate = false;  // skipped: "Update if older" found the output not older than its input
    QString Error;          // this entry gets no name (and why); the batch goes on
    QStringList Claimed;    // the names this call claimed
};

// The output name of an entry under the batch's policy: the naming's name made free of
// the batch's earlier claims, then the policy applied against the disk. The names
// involved are claimed at once. values fill a name pattern (see GetOutputFileName).
TChosenOutput ChooseOutputName(TOutputReservation &reservation, const TEncodingRow &row, const QString &ext,
                               const OutputSettings &out, int outputFormat, const TRunParams &run,
                               const TNamingTexts &texts, const QDateTime &moment = QDateTime::currentDateTime(),
                               const TNameValues *values = nullptr);

// The newest modification time among the files a row is made from: its media file and,
// for a cue sheet's track, the sheet (an edited sheet makes its tracks out of date).
QDateTime RowSourceModified(const TEncodingRow &row);
