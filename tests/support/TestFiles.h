#pragma once

// Small file helpers the tests share.

#include <QByteArray>
#include <QString>

// The whole file; empty when it cannot be read.
QByteArray ReadBytes(const QString &file);
// Copies a folder with its subfolders; a missing source copies nothing and succeeds.
bool CopyTree(const QString &from, const QString &to);
// A portable instance of the built window program in dir: the executable and the folders
// it ships with, without a last session the build folder's own runs may have left.
// Returns the program's path, empty on failure.
QString CopyProgramInstance(const QString &buildDir, const QString &dir);
