/*
 * File helpers for tests: reading a whole file, copying folder trees, listing files, and setting
 * up a copy of the built program in a folder of its own.
 */
#include "TestFiles.h"

#include <QDirIterator>

#include <QDir>
#include <QFile>
#include <QFileInfo>

QByteArray ReadBytes(const QString &file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool CopyTree(const QString &from, const QString &to)
{
    QDir src(from);
    if (!src.exists())
        return true;
    if (!QDir().mkpath(to))
        return false;
    // QFile::copy does not overwrite, so any file already present at the target makes the whole
    // copy fail.
    for (const QFileInfo &fi : src.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString target = to + '/' + fi.fileName();
        if (fi.isDir() ? !CopyTree(fi.filePath(), target) : !QFile::copy(fi.filePath(), target))
            return false;
    }
    return true;
}

QString CopyProgramInstance(const QString &buildDir, const QString &dir)
{
    const QString program = QDir(dir).filePath(QStringLiteral("wavelore"));
    if (!QFileInfo(buildDir + QStringLiteral("/wavelore")).isExecutable()
        || !QFile::copy(buildDir + QStringLiteral("/wavelore"), program))
        return {};
    // A folder missing from the build is accepted, since CopyTree succeeds on an absent source.
    for (const char *sub : {"lang", "styles", "data", "profiles", "docs"})
        if (!CopyTree(buildDir + '/' + QLatin1String(sub), QDir(dir).filePath(QLatin1String(sub))))
            return {};
    // The file may not exist, and a failed removal is ignored.
    QFile::remove(QDir(dir).filePath(QStringLiteral("profiles/__Last.ini")));
    return program;
}

QStringList FilesBelow(const QString &dir)
{
    QStringList files;
    QDirIterator it(dir, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(dir).relativeFilePath(it.next());
    // Only files are listed, not directories, and sorting makes lists comparable across runs.
    files.sort();
    return files;
}
