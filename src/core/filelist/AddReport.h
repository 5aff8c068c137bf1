#pragma once

// What a run of adding files did: how many files became rows and which were passed
// over and why, and the texts that tell the user.

#include <QList>
#include <QString>

struct TOwnModuleStrings;

enum class TSkipReason { Duplicate, NotMedia, Missing };

struct TSkippedFile {
    QString FileName;
    TSkipReason Reason = TSkipReason::Missing;
    // The full name as bytes when it is not valid UTF-8 (FileName then shows it with
    // replacement characters and names no file); empty otherwise.
    QByteArray NativeName;
};

struct TAddReport {
    int Added = 0;
    QList<TSkippedFile> Skipped;
    bool Stopped = false;

    int count(TSkipReason reason) const;
    void skip(const QString &fileName, TSkipReason reason) { Skipped << TSkippedFile{fileName, reason, {}}; }
};

// Why a named file cannot become a row, before the duplicate test: not an accepted
// extension, or no such file. False when it may be added.
bool SkipReasonOf(const QString &fileName, TSkipReason *reason);

// "Added 3 files" or "Added 3 files; skipped 2 (1 duplicate, 1 missing)".
QString AddReportMessage(const TAddReport &r, const TOwnModuleStrings &t);
// The skipped files under a heading per reason, at most maxPerReason names each; empty
// when nothing was skipped.
QString AddReportDetails(const TAddReport &r, const TOwnModuleStrings &t, int maxPerReason = 15);
