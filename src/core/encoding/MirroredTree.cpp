/*
 * Path arithmetic for mirroring a source folder's tree under an output folder, done on text with
 * Qt's path cleaning, without resolving links. PathLiesBelow is the containment test the rest
 * relies on: RelativeFolderBelow checks with it before slicing off the root, ComposeOutputPath
 * checks its joined result with it, and InsertFolder splits a full name and hands the pieces to
 * ComposeOutputPath.
 */
#include "core/encoding/MirroredTree.h"

#include <QDir>
#include <QFileInfo>

namespace {

// A relative path is resolved against the current working folder: "a/../b" with "/home/u" as
// working folder becomes "/home/u/b".
QString cleanAbsolute(const QString &path)
{
    return QDir::cleanPath(QDir::isAbsolutePath(path) ? path : QDir::current().absoluteFilePath(path));
}

// Empty adds nothing and passes; absolute paths and paths that still climb out after cleaning
// fail: "a/../../x" cleans to "../x" and is refused, while "a/../b" cleans to "b" and passes.
bool isRelativeDown(const QString &relative)
{
    if (relative.isEmpty())
        return true;
    if (QDir::isAbsolutePath(relative))
        return false;
    const QString cleaned = QDir::cleanPath(relative);
    return cleaned != QLatin1String("..") && !cleaned.startsWith(QLatin1String("../"));
}

} // namespace

bool PathLiesBelow(const QString &folder, const QString &path)
{
    if (folder.isEmpty() || path.isEmpty())
        return false;
    const QString f = cleanAbsolute(folder);
    const QString p = cleanAbsolute(path);
    // "/music" must not take in "/music2/a.flac".
    const QString prefix = f.endsWith(QLatin1Char('/')) ? f : f + QLatin1Char('/');
    // Strictly longer than the prefix, so the folder itself is not below itself; "/" already ends
    // with its separator.
    return p.size() > prefix.size() && p.startsWith(prefix);
}

bool RelativeFolderBelow(const QString &root, const QString &file, QString &relative)
{
    relative.clear();
    if (!PathLiesBelow(root, file))
        return false;
    const QString r = cleanAbsolute(root);
    const QString folder = QFileInfo(cleanAbsolute(file)).path();
    if (folder == r)
        return true;
    // Drops the root and its separator: root "/music" with folder "/music/a/b" gives "a/b", and
    // root "/" skips one character.
    relative = folder.mid(r.endsWith(QLatin1Char('/')) ? r.size() : r.size() + 1);
    return true;
}

QString ComposeOutputPath(const QString &outputFolder, const QString &mirroredFolder, const QString &relativeName)
{
    if (outputFolder.isEmpty() || relativeName.isEmpty() || !isRelativeDown(mirroredFolder)
        || !isRelativeDown(relativeName))
        return {};
    QString path = QDir::cleanPath(outputFolder);
    for (const QString &part : {mirroredFolder, relativeName}) {
        if (part.isEmpty())
            continue;
        if (!path.endsWith(QLatin1Char('/')))
            path += QLatin1Char('/');
        path += part;
    }
    path = QDir::cleanPath(path);
    // Catches a result that cleans back to the folder itself: relativeName "." passes
    // isRelativeDown, but "/out/." cleans to "/out" and gives empty.
    return PathLiesBelow(outputFolder, path) ? path : QString();
}

QString InsertFolder(const QString &fullName, const QString &relativeFolder)
{
    const QFileInfo fi(fullName);
    return ComposeOutputPath(fi.path(), relativeFolder, fi.fileName());
}
