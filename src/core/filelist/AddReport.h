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

// A file added whose rows cannot all be converted (a cue sheet naming no usable audio),
// and why.
struct TAddNote {
    QString FileName;
    QString Why;
    bool operator==(const TAddNote &) const = default;
};

struct TAddReport {
    int Added = 0;
    QList<TSkippedFile> Skipped;
    QList<TAddNote> Notes;
    bool Stopped = false;

    int count(TSkipReason reason) const;
    void skip(const QString &fileName, TSkipReason reason) { Skipped << TSkippedFile{fileName, reason, {}}; }
    void note(const QString &fileName, const QString &why);
};

// Why a named file cannot become a row, before the duplicate test: not an accepted
// extension, or no such file. False when it may be added.
bool SkipReasonOf(const QString &fileName, TSkipReason *reason);

// "Added 3 files" or "Added 3 files; skipped 2 (1 duplicate, 1 missing)", then the first
// note's reason.
QString AddReportMessage(const TAddReport &r, const TOwnModuleStrings &t);
// The skipped files under a heading per reason, at most maxPerReason names each, then the
// notes; empty when there is nothing to tell.
QString AddReportDetails(const TAddReport &r, const TOwnModuleStrings &t, int maxPerReason = 15);
