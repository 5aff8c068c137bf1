#pragma once

// Output names within one batch. Every entry claims its name when it is named, in list
// order, and keeps the claim for the whole batch whatever becomes of its job. A later
// entry whose name an earlier one claimed takes the next name no earlier entry claims
// ("a.mp3", then "a_001.mp3"), and only then does the if-exists policy look at the disk.
// So a batch never writes over its own result, and what it does is the same for any
// number of jobs and on every run. Nor does it write over any of its inputs: an output
// that would take an input's place is renamed, or is an error for its entry.

#include "core/conversion/ConversionJob.h"
#include "core/encoding/EncoderSettings.h"
#include "core/encoding/OutputNaming.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

class TOutputReservation
{
public:
    static QString key(const QString &fileName);

    // The files the batch is made from (media files and cue sheets), compared by file
    // identity, so links and other spellings of a name count.
    void setInputs(const QStringList &fileNames);
    bool isInput(const QString &fileName) const;
    // An input of the batch that is not one of row's own files.
    bool isOtherInput(const QString &fileName, const TEncodingRow &row) const;

    bool isClaimed(const QString &fileName) const { return m_claimed.contains(key(fileName)); }
    // On disk (a file or a dangling link), claimed by this batch, or one of its inputs.
    bool isTaken(const QString &fileName) const;
    // name when it is not claimed, else name + "_" + n (three digits at least) before
    // the extension for the first n whose name is neither claimed nor an input; the disk
    // is not looked at.
    QString unclaimed(const QString &fileName) const;
    // name when it is not taken, else the same with the first n whose name is not taken;
    // empty when all are taken.
    QString makeUnique(const QString &fileName) const;
    // name + "_" + n for the first n whose name is neither claimed nor an input, whether
    // or not it is on disk: the same name on every run of the same batch.
    QString firstNumbered(const QString &fileName) const;

    void claim(const QString &fileName);
    // Gives up a claim: for an entry that was named ahead but never started.
    void release(const QString &fileName) { m_claimed.remove(key(fileName)); }
    // Forgets the claims and the inputs.
    void clear();

private:
    QString numbered(const QString &fileName, bool againstDisk) const;

    QSet<QString> m_claimed;
    QSet<QString> m_inputs; // identity keys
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
// A name that is another input of the batch is an error for the entry, except under
// "rename", which gives it a free name. Under "update", an entry whose output would be
// its own input has the first numbered name as its output.
TChosenOutput ChooseOutputName(TOutputReservation &reservation, const TEncodingRow &row, const QString &ext,
                               const OutputSettings &out, int outputFormat, const TRunParams &run,
                               const TNamingTexts &texts, const QDateTime &moment = QDateTime::currentDateTime(),
                               const TNameValues *values = nullptr);

// The newest modification time among the files a row is made from: its media file and,
// for a cue sheet's track, the sheet (an edited sheet makes its tracks out of date).
QDateTime RowSourceModified(const TEncodingRow &row);

// The entries without those that are, under "update", the output of another entry: a
// file found in an added folder that has the name another entry's output gets (the
// usual one, or the first numbered one when the usual one is that entry itself) and
// lasts as long as that entry, within a second. Files named directly are always kept, as
// is everything when a name pattern names the outputs from tags.
QList<TConversionEntry> WithoutEarlierOutputs(const QList<TConversionEntry> &entries, const EncoderSettings &encoder,
                                              const OutputSettings &out, const TRunParams &run);
