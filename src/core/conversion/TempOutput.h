#pragma once

// FFmpeg writes into a hidden temporary file beside the target; the target is replaced
// only once FFmpeg has succeeded, so a failed or aborted run never costs the user the
// file that was there before.

#include <QDateTime>
#include <QString>

// Creates ".<name>.wavelore-<random>.part.<ext>" in the target's folder (the real
// extension last, so FFmpeg picks the same muxer). Empty, with *error, when the
// folder cannot be written.
QString CreateTempOutput(const QString &target, QString *error = nullptr);

// True for a name CreateTempOutput makes.
bool IsTempOutputName(const QString &fileName);

// Moves temp to target. With overwrite an existing target is replaced in one step;
// without, an existing target is never replaced (false).
bool CommitTempOutput(const QString &temp, const QString &target, bool overwrite, QString *error = nullptr);

// Deletes a file; when that fails, makes it writable and tries once more. True when
// it is gone.
bool DeleteFileHard(const QString &fileName);

// Sets the access and modification times (the creation time cannot be set here).
bool SetFileDates(const QString &fileName, const QDateTime &accessed, const QDateTime &modified);
