#pragma once

// List files (".lst"): one path per line, CR LF after every line. Written in the
// locale's encoding without a byte-order mark; read by byte-order mark (UTF-8, UTF-16,
// UTF-32) and otherwise in the locale's encoding.

#include <QByteArray>
#include <QString>
#include <QStringList>

// The non-empty lines of a list file's bytes. Lines holding a NUL character cannot
// name a file and are left out.
QStringList DecodeListFileBytes(const QByteArray &bytes);
// False (with *error set) when the file cannot be read.
bool ReadListFile(const QString &fileName, QStringList &lines, QString *error = nullptr);

QByteArray EncodeListFileLines(const QStringList &paths);
// Written atomically: the old file stays as it was when writing fails.
bool WriteListFile(const QString &fileName, const QStringList &paths, QString *error = nullptr);

// The path a list line names: its folder without a trailing "." and separator, one
// separator, and its name. A line without a folder stays relative.
QString ListFileLineToPath(const QString &line);
