#pragma once

// Small file helpers the tests share.

#include <QByteArray>
#include <QString>
#include <QStringList>

// The whole file; empty when it cannot be read.
QByteArray ReadBytes(const QString &file);
// Files below dir (hidden and system ones too), as paths relative to it, sorted.
QStringList FilesBelow(const QString &dir);
// Copies a folder with its subfolders; a missing source copies nothing and succeeds.
bool CopyTree(const QString &from, const QString &to);
// A portable instance of the built window program in dir: the executable and the folders
// it ships with, without a last session the build folder's own runs may have left.
// Returns the program's path, empty on failure.
QString CopyProgramInstance(const QString &buildDir, const QString &dir);
