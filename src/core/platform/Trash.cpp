#include "core/platform/Trash.h"

#include "core/platform/FileIdentity.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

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

// The trash folder whose "files" holds path, or empty.
QString trashRootOf(const QString &path)
{
    const QFileInfo fi(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
    const QDir files = fi.absoluteDir();
    if (files.dirName() != QLatin1String("files"))
        return {};
    QDir root = files;
    if (!root.cdUp())
        return {};
    const QString rootPath = QDir::cleanPath(root.absolutePath());
    const QString home = QDir::cleanPath(userDataHome() + QStringLiteral("/Trash"));
    const auto canonical = [](const QString &p) {
        const QString c = QFileInfo(p).canonicalFilePath();
        return c.isEmpty() ? p : c;
    };
    if (canonical(rootPath) == canonical(home))
        return rootPath;
    const QString name = root.dirName();
    const QString uid = uidText();
    if (!uid.isEmpty() && name == QStringLiteral(".Trash-") + uid)
        return rootPath;
    QDir parent = root;
    if (!uid.isEmpty() && name == uid && parent.cdUp() && parent.dirName() == QLatin1String(".Trash"))
        return rootPath;
    return {};
}

} // namespace

QString userDataHome()
{
    const QString xdg = qEnvironmentVariable("XDG_DATA_HOME");
    if (!xdg.isEmpty() && QDir::isAbsolutePath(xdg))
        return QDir::cleanPath(xdg);
    return QDir::cleanPath(QDir::homePath() + QStringLiteral("/.local/share"));
}

QString prepareHomeTrash()
{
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
    // A file on another volume goes to that volume's trash, which Qt makes itself.
    prepareHomeTrash();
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
    // Not in a trash after all: put it back where the user left it.
    if (!trashed.isEmpty() && QFileInfo::exists(trashed) && !QFileInfo::exists(original))
        QFile::rename(trashed, original);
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
