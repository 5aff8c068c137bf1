/*
 * Turns a file name into a key that every name of one file shares. On Unix, a regular file that
 * stat reaches is keyed by device and inode; anything else is keyed by its cleaned absolute path.
 */
#include "core/platform/FileIdentity.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace Platform {

bool fileNamesIgnoreCase()
{
#if defined(Q_OS_WIN) || defined(Q_OS_DARWIN)
    return true;
#else
    return false;
#endif
}

QString fileIdentityKey(const QString &fileName)
{
    if (fileName.isEmpty())
        return QString();
#ifdef Q_OS_UNIX
    struct stat st {};
    const QByteArray native = QFile::encodeName(fileName);
    if (::stat(native.constData(), &st) == 0 && S_ISREG(st.st_mode))
        return QStringLiteral("#%1:%2").arg(quint64(st.st_dev)).arg(quint64(st.st_ino));
#endif
    const QString clean = QDir::cleanPath(QFileInfo(fileName).absoluteFilePath());
    // Upper-casing makes "Song.mp3" and "song.mp3" one key where names ignore case.
    return fileNamesIgnoreCase() ? clean.toUpper() : clean;
}

} // namespace Platform
