#include "core/platform/Trash.h"

#include "core/platform/FileIdentity.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>
#endif

namespace Platform {

namespace {

QString fill(const QString &text, const QString &value)
{
    return QString(text).replace(QLatin1String("%s"), value);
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

#ifdef Q_OS_UNIX

// A usable base folder: absolute, and not the file system's root, where a trash would be
// everybody's. Kept as bytes: a home folder's name need not be UTF-8.
QByteArray usableFolder(QByteArray path)
{
    while (path.size() > 1 && path.endsWith('/'))
        path.chop(1);
    return path.startsWith('/') && path != "/" ? path : QByteArray();
}

// The folder holding path ("/" for the top).
QByteArray parentOf(const QByteArray &path)
{
    const qsizetype slash = path.lastIndexOf('/');
    return slash <= 0 ? QByteArray("/") : path.left(slash);
}

// The home folder of the account, for when HOME is unset or unusable.
QByteArray accountHome()
{
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? size_t(size) : 16384);
    struct passwd entry {};
    struct passwd *found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found || !found->pw_dir)
        return {};
    return QByteArray(found->pw_dir);
}

QByteArray dataHomeBytes()
{
    QByteArray data = usableFolder(qgetenv("XDG_DATA_HOME"));
    if (!data.isEmpty())
        return data;
    QByteArray home = usableFolder(qgetenv("HOME"));
    if (home.isEmpty())
        home = usableFolder(accountHome());
    return home.isEmpty() ? QByteArray() : home + "/.local/share";
}

QString failure(const QByteArray &path, int err)
{
    return QFile::decodeName(path) + QStringLiteral(": ") + qt_error_string(err);
}

// Where a trash can be used: its folder, and for a volume trash the volume's top folder
// (its info files hold paths relative to that). Error says why there is none.
struct TTrashPlace {
    QByteArray Root;
    QByteArray TopDir;
    QString Error;
};

// Makes a folder of the trash (mode 0700) unless it is there. A link is accepted only where
// followLinks is set: in the user's own home, never on a shared volume.
int makePrivateDir(const QByteArray &path, bool followLinks)
{
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST)
        return errno;
    struct stat st {};
    if ((followLinks ? ::stat(path.constData(), &st) : ::lstat(path.constData(), &st)) != 0)
        return errno;
    return S_ISDIR(st.st_mode) ? 0 : ENOTDIR;
}

// Makes path and its missing parents, each with mode 0700.
int makeDirs(const QByteArray &path)
{
    for (qsizetype slash = path.indexOf('/', 1); ; slash = path.indexOf('/', slash + 1)) {
        const QByteArray part = slash < 0 ? path : path.left(slash);
        if (::mkdir(part.constData(), 0700) != 0 && errno != EEXIST)
            return errno;
        if (slash < 0)
            break;
    }
    struct stat st {};
    if (::stat(path.constData(), &st) != 0)
        return errno;
    return S_ISDIR(st.st_mode) ? 0 : ENOTDIR;
}

// Makes files/ and info/ in root; empty Error when both are folders.
TTrashPlace withSubfolders(const QByteArray &root, const QByteArray &topDir, bool followLinks)
{
    TTrashPlace place{root, topDir, {}};
    for (const char *sub : {"/files", "/info"}) {
        const QByteArray dir = root + sub;
        if (const int err = makePrivateDir(dir, followLinks)) {
            place.Error = failure(dir, err);
            place.Root.clear();
            break;
        }
    }
    return place;
}

TTrashPlace homeTrash()
{
    const QByteArray data = dataHomeBytes();
    if (data.isEmpty())
        return {{}, {}, QStringLiteral("no home folder to keep a trash in")};
    if (const int err = makeDirs(data))
        return {{}, {}, failure(data, err)};
    const QByteArray root = data + "/Trash";
    if (const int err = makePrivateDir(root, true))
        return {{}, {}, failure(root, err)};
    return withSubfolders(root, {}, true);
}

// The device of path, or of its nearest parent that exists (the trash may not yet).
bool deviceOf(QByteArray path, dev_t *device)
{
    struct stat st {};
    while (::stat(path.constData(), &st) != 0) {
        if (path == "/" || path.isEmpty())
            return false;
        path = parentOf(path);
    }
    *device = st.st_dev;
    return true;
}

// The top folder of the volume holding dir (a real path): the highest folder on its device.
QByteArray topDirOf(const QByteArray &dir, dev_t device)
{
    QByteArray top = dir;
    while (top != "/") {
        const QByteArray parent = parentOf(top);
        struct stat st {};
        if (::stat(parent.constData(), &st) != 0 || st.st_dev != device)
            break;
        top = parent;
    }
    return top;
}

// A folder that only this user can reach: no link, owned by the user, mode 0700 exactly.
bool isOwnPrivateDir(const QByteArray &path, bool exactMode)
{
    struct stat st {};
    if (::lstat(path.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid())
        return false;
    return !exactMode || (st.st_mode & 07777) == 0700;
}

TTrashPlace volumeTrash(const QByteArray &topDir)
{
    const QByteArray base = topDir == "/" ? QByteArray() : topDir;
    const QByteArray uid = QByteArray::number(qulonglong(::getuid()));
    // An administrator's shared ".Trash" counts only as a real, sticky folder, so that
    // nobody can remove another user's folder in it.
    const QByteArray shared = base + "/.Trash";
    struct stat st {};
    if (::lstat(shared.constData(), &st) == 0 && S_ISDIR(st.st_mode) && (st.st_mode & S_ISVTX)) {
        const QByteArray root = shared + '/' + uid;
        if ((::mkdir(root.constData(), 0700) == 0 || errno == EEXIST) && isOwnPrivateDir(root, false)) {
            const TTrashPlace place = withSubfolders(root, topDir, false);
            if (place.Error.isEmpty())
                return place;
        }
    }
    const QByteArray root = base + "/.Trash-" + uid;
    if (::mkdir(root.constData(), 0700) == 0)
        ::chmod(root.constData(), 0700); // the umask may have taken bits the owner needs
    else if (errno != EEXIST)
        return {{}, {}, failure(root, errno)};
    if (!isOwnPrivateDir(root, true))
        return {{}, {}, QFile::decodeName(root) + QStringLiteral(": not a private folder of this user")};
    return withSubfolders(root, topDir, false);
}

// The name in the trash for attempt number n: "song.flac", "song.2.flac", ... kept short
// enough for the ".trashinfo" ending.
QByteArray candidateName(const QByteArray &name, int n)
{
    constexpr qsizetype room = NAME_MAX - qsizetype(sizeof(".trashinfo") - 1) - 8;
    const qsizetype dot = name.lastIndexOf('.');
    const bool hasExt = dot > 0 && name.size() - dot <= 32;
    QByteArray stem = hasExt ? name.left(dot) : name;
    const QByteArray ext = hasExt ? name.mid(dot) : QByteArray();
    const QByteArray number = n == 0 ? QByteArray() : '.' + QByteArray::number(n + 1);
    if (stem.size() + number.size() + ext.size() > room) {
        stem.truncate(room - number.size() - ext.size());
        while (stem.size() > 1 && (uchar(stem.back()) & 0xC0) == 0x80) // no cut UTF-8 sequence
            stem.chop(1);
        if (stem.size() > 1 && uchar(stem.back()) >= 0xC0)
            stem.chop(1);
    }
    return stem + number + ext;
}

// Writes bytes to a new file, synced and checked; 0 or the error.
int writeSynced(int fd, const QByteArray &bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return n < 0 ? errno : ENOSPC;
        done += n;
    }
    if (::fsync(fd) != 0)
        return errno;
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return errno;
    return st.st_size == bytes.size() ? 0 : EIO;
}

// Moves without replacing an entry that appeared under the same name.
int renameNoReplace(const QByteArray &from, const QByteArray &to)
{
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return errno;
    // The file system cannot tell; the name was checked free just before.
    struct stat st {};
    if (::lstat(to.constData(), &st) == 0)
        return EEXIST;
    return ::rename(from.constData(), to.constData()) == 0 ? 0 : errno;
}

// Info file first, then the move. Only a name already taken is tried again, a bounded
// number of times; every other failure ends here with the info file removed.
QString trashInto(const TTrashPlace &place, const QByteArray &path, const QByteArray &name, TTrashResult &r)
{
    QByteArray recorded = path;
    if (!place.TopDir.isEmpty())
        recorded = place.TopDir == "/" ? path.mid(1) : path.mid(place.TopDir.size() + 1);
    const QByteArray contents = trashInfoContents(recorded, QDateTime::currentDateTime());
    for (int n = 0; n < 1000; ++n) {
        const QByteArray trashName = candidateName(name, n);
        const QByteArray info = place.Root + "/info/" + trashName + ".trashinfo";
        const QByteArray target = place.Root + "/files/" + trashName;
        const int fd = ::open(info.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return failure(info, errno);
        }
        int err = writeSynced(fd, contents);
        if (::close(fd) != 0 && err == 0)
            err = errno;
        if (err != 0) {
            ::unlink(info.constData());
            return failure(info, err);
        }
        struct stat st {};
        err = ::lstat(target.constData(), &st) == 0 ? EEXIST : renameNoReplace(path, target);
        if (err == 0) {
            r.TrashedPath = QFile::decodeName(target);
            return {};
        }
        ::unlink(info.constData());
        if (err != EEXIST)
            return failure(path, err);
    }
    return QFile::decodeName(place.Root) + QStringLiteral(": no free name in the trash");
}

// Why path could not be trashed, or empty when it was (r then holds where it went).
QString trashEntry(const QString &original, TTrashResult &r)
{
    const QByteArray path = QFile::encodeName(original);
    struct stat st {};
    if (::lstat(path.constData(), &st) != 0)
        return failure(path, errno);
    // The folder is resolved so that the volume's top folder is found on real paths; the
    // entry itself is not, so a link goes to the trash as a link.
    const QByteArray name = QFile::encodeName(QFileInfo(original).fileName());
    char *real = ::realpath(QFile::encodeName(QFileInfo(original).path()).constData(), nullptr);
    if (!real)
        return failure(path, errno);
    const QByteArray dir(real);
    std::free(real);
    if (name.isEmpty() || name == "." || name == "..")
        return failure(path, EINVAL);
    const QByteArray entry = (dir == "/" ? QByteArray() : dir) + '/' + name;
    struct stat dirStat {};
    if (::stat(dir.constData(), &dirStat) != 0)
        return failure(dir, errno);

    const QByteArray data = dataHomeBytes();
    if (data.isEmpty())
        return QStringLiteral("no home folder to keep a trash in");
    dev_t homeDevice = 0;
    const bool sameDevice = deviceOf(data + "/Trash", &homeDevice) && homeDevice == dirStat.st_dev;
    const TTrashPlace place = sameDevice ? homeTrash() : volumeTrash(topDirOf(dir, dirStat.st_dev));
    if (place.Root.isEmpty())
        return place.Error;
    return trashInto(place, entry, name, r);
}

#endif

} // namespace

QString userDataHome()
{
#ifdef Q_OS_UNIX
    return QFile::decodeName(dataHomeBytes());
#else
    return {};
#endif
}

QString prepareHomeTrash()
{
#ifdef Q_OS_UNIX
    return QFile::decodeName(homeTrash().Root);
#else
    return {};
#endif
}

bool pathLiesInTrash(const QString &path)
{
    return !path.isEmpty() && !trashRootOf(path).isEmpty();
}

QByteArray trashInfoContents(const QByteArray &path, const QDateTime &deletedAt)
{
    return "[Trash Info]\nPath=" + path.toPercentEncoding("/") + "\nDeletionDate="
           + deletedAt.toLocalTime().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss")).toLatin1() + '\n';
}

TTrashResult moveToTrash(const QString &file, const TTrashTexts &texts)
{
    TTrashResult r;
    const QString original = QDir::cleanPath(QFileInfo(file).absoluteFilePath());
#ifdef Q_OS_UNIX
    const QString why = file.isEmpty() ? QStringLiteral("no file given") : trashEntry(original, r);
#else
    const QString why = QStringLiteral("no freedesktop trash on this system");
#endif
    if (why.isEmpty() && !r.TrashedPath.isEmpty()) {
        r.Moved = true;
        return r;
    }
    r.TrashedPath.clear();
    r.Error = fill(texts.NotMoved, original) + QLatin1Char(' ') + why;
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
