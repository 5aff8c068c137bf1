#pragma once

// FFmpeg writes into a hidden temporary file beside the target; the target is replaced
// only once FFmpeg has succeeded, so a failed or aborted run never costs the user the
// file that was there before.
//
// The temporary name is short and of one length whatever the target's name, so every
// target the file system takes can be written, and it names its owner (a digest of the
// host name and the process id), so a later run can tell a file left by a converter
// that was killed from one that another converter, maybe on another machine, still writes.

#include <QDateTime>
#include <QString>

// ".wavelore-<host>-<pid>-<random>.part.<ext>" in folder (the real extension last, so
// FFmpeg picks the same muxer); host is 8 hex digits, pid 10 decimal digits.
QString TempOutputName(const QString &folder, const QString &suffix, const QString &hostName, qint64 pid,
                       const QString &random);

// Creates a temporary file for target in the target's folder, owned by this process.
// Empty, with *error, when the folder cannot be written.
QString CreateTempOutput(const QString &target, QString *error = nullptr);

// True for a name TempOutputName makes.
bool IsTempOutputName(const QString &fileName);

// Removes from folder the temporary files of this host whose owning process no longer
// runs. Files of other hosts and of live processes stay. Returns the names removed.
QStringList RemoveStaleTempOutputs(const QString &folder);

// Moves temp to target. With overwrite an existing target is replaced in one step;
// without, an existing target is never replaced (false).
bool CommitTempOutput(const QString &temp, const QString &target, bool overwrite, QString *error = nullptr);

// Deletes a file; when that fails, makes it writable and tries once more. True when
// it is gone.
bool DeleteFileHard(const QString &fileName);

// Sets the access and modification times (the creation time cannot be set here).
bool SetFileDates(const QString &fileName, const QDateTime &accessed, const QDateTime &modified);
