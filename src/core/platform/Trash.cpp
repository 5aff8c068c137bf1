#include "core/platform/Trash.h"

#include "core/platform/FileIdentity.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStorageInfo>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace Platform {

namespace {

QString fill(const QString &text, const QString &value)
{
    return QString(text).replace(QLatin1String("%s"), value);
}

bool makePrivateDir(const QString &path)
{
    if (QFileInfo(path).isDir())
        return true;
    if (!QDir().mkpath(path))
        return false;
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return QFileInfo(path).isDir();
}

QString uidText()
{
#ifdef Q_OS_UNIX
    return QString::number(::getuid());
#else
    return QString();
#endif
}

// The trash folder whose "files" holds path, or empty. Decided on the path alone.
QString trashRootOf(const QString &path)
{
    const QString clean = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    const QString files = QFileInfo(clean).path();
    if (QFileInfo(files).fileName() != QLatin1String("files"))
        return {};
    const QString root = QFileInfo(files).path();
    const QString name = QFileInfo(root).fileName();
    const QString home = userDataHome().isEmpty() ? QString() : userDataHome() + QStringLiteral("/Trash");
    const auto canonical = [](const QString &p) {
        const QString c = QFileInfo(p).canonicalFilePath();
        return c.isEmpty() ? p : c;
    };
    if (!home.isEmpty() && canonical(root) == canonical(home))
        return root;
    const QString uid = uidText();
    if (uid.isEmpty())
        return {};
    if (name == QStringLiteral(".Trash-") + uid)
        return root;
    if (name == uid && QFileInfo(QFileInfo(root).path()).fileName() == QLatin1String(".Trash"))
        return root;
    return {};
}

} // namespace

QString userDataHome()
{
    // Where Qt's move will look, so the folders made here are the ones it uses.
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return QDir::isAbsolutePath(data) ? QDir::cleanPath(data) : QString();
}

QString prepareHomeTrash()
{
    if (userDataHome().isEmpty())
        return {};
    const QString trash = userDataHome() + QStringLiteral("/Trash");
    if (!makePrivateDir(trash) || !makePrivateDir(trash + QStringLiteral("/files"))
        || !makePrivateDir(trash + QStringLiteral("/info")))
        return {};
    return trash;
}

bool pathLiesInTrash(const QString &path)
{
    return !path.isEmpty() && !trashRootOf(path).isEmpty();
}

TTrashResult moveToTrash(const QString &file, const TTrashTexts &texts)
{
    TTrashResult r;
    const QFileInfo fi(file);
    const QString original = QDir::cleanPath(fi.absoluteFilePath());
    r.Error = fill(texts.NotMoved, original);
    if (!fi.exists() && !fi.isSymLink())
        return r;
    // A file on another volume goes to that volume's trash, which Qt makes itself; one on
    // the home volume needs the home trash, or Qt would fall back to the working folder.
    if (prepareHomeTrash().isEmpty() && QStorageInfo(original) == QStorageInfo(QDir::home()))
        return r;
    QString trashed;
    if (!QFile::moveToTrash(original, &trashed))
        return r;
    const QString root = trashRootOf(trashed);
    const QString info = root + QStringLiteral("/info/") + QFileInfo(trashed).fileName() + QStringLiteral(".trashinfo");
    if (!root.isEmpty() && QFileInfo::exists(trashed) && QFileInfo(info).isFile()) {
        r.Moved = true;
        r.TrashedPath = QDir::cleanPath(trashed);
        r.Error.clear();
        return r;
    }
    // Not in a trash after all: put it back where the user left it, without the note Qt
    // wrote for it.
    if (!trashed.isEmpty() && QFileInfo::exists(trashed) && !QFileInfo::exists(original)
        && QFile::rename(trashed, original)) {
        const QString strayInfo = QFileInfo(QFileInfo(trashed).path()).path() + QStringLiteral("/info/")
                                + QFileInfo(trashed).fileName() + QStringLiteral(".trashinfo");
        if (QFileInfo(strayInfo).isFile())
            QFile::remove(strayInfo);
    }
    return r;
}

TTrashResult moveOriginalToTrash(const QString &input, const QString &output, const TTrashTexts &texts)
{
    TTrashResult r;
    const QString in = QDir::cleanPath(QFileInfo(input).absoluteFilePath());
    if (!output.isEmpty() && fileIdentityKey(input) == fileIdentityKey(output)) {
        r.Error = fill(texts.SameFile, in);
        return r;
    }
    const QFileInfo out(output);
    if (!out.isFile() || out.size() <= 0) {
        r.Error = fill(texts.NoOutput, in);
        return r;
    }
    return moveToTrash(input, texts);
}

} // namespace Platform
