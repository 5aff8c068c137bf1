/*
 * Creates, recognises, commits and removes hidden temporary output files that sit beside their
 * targets. CreateTempOutput builds a name through TempOutputName from a host tag, the zero-padded
 * process id and eight random base-36 characters, and claims it with an exclusive create.
 * CommitTempOutput later moves that file onto the target by rename or hard link.
 * RemoveStaleTempOutputs reads the owner back out of the name with tempNamePattern, so the name
 * format and the pattern must change together. DeleteFileHard and SetFileDates are standalone
 * helpers over POSIX calls.
 */
#include "core/conversion/TempOutput.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSysInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The tag is the first 8 hex digits of the SHA-1 of the UTF-8 host name, so it has a fixed length
// and holds only lowercase hex, which is what the pattern's first group accepts.
QString hostTag(const QString &hostName)
{
    return QString::fromLatin1(
        QCryptographicHash::hash(hostName.toUtf8(), QCryptographicHash::Sha1).toHex().left(8));
}

const QRegularExpression &tempNamePattern()
{
    // Groups: 1 the host tag, 2 the ten-digit pid, 3 the eight random characters, 4 an optional
    // extension with no slash or dot. The pattern is anchored and matches a bare file name only,
    // which is why IsTempOutputName passes fileName().
    static const QRegularExpression re(
        QStringLiteral("^\\.wavelore-([0-9a-f]{8})-([0-9]{10})-([0-9a-z]{8})\\.part(\\.[^./]*)?$"));
    return re;
}

// Signal 0 only probes: kill returns 0 when the process exists and may be signalled, and ESRCH
// gives false. Pids of 0 or below are refused first, because kill addresses process groups for
// them.
bool processRuns(qint64 pid)
{
    if (pid <= 0)
        return false;
    // EPERM: it runs under another user.
    return ::kill(pid_t(pid), 0) == 0 || errno == EPERM;
}

} // namespace

QString TempOutputName(const QString &folder, const QString &suffix, const QString &hostName, qint64 pid,
                       const QString &random)
{
    // The pid is padded to a fixed width, e.g. 4321 gives "0000004321", so the name matches the
    // pattern's ten-digit group.
    QString name = QStringLiteral(".wavelore-") + hostTag(hostName) + QLatin1Char('-')
                   + QStringLiteral("%1").arg(pid, 10, 10, QLatin1Char('0')) + QLatin1Char('-') + random
                   + QStringLiteral(".part");
    if (!suffix.isEmpty())
        name += QLatin1Char('.') + suffix;
    // With an empty folder the bare name is returned, which then resolves against the working
    // folder.
    return folder.isEmpty() ? name : folder + QLatin1Char('/') + name;
}

QString CreateTempOutput(const QString &target, QString *error)
{
    const QFileInfo fi(target);
    const QString folder = fi.absolutePath();
    const QString suffix = fi.suffix();
    const QString host = QSysInfo::machineHostName();
    const qint64 pid = qint64(::getpid());
    // Only a name that already exists leads to another try, and at most 20 names are tried.
    for (int attempt = 0; attempt < 20; ++attempt) {
        const quint64 space = quint64(2821109907456); // 36^8: eight base-36 digits
        // The modulo keeps the value below 36^8, so base 36 gives at most eight lowercase digits;
        // padding turns e.g. "zz" into "000000zz", as the pattern's third group expects.
        const QString random =
            QString::number(QRandomGenerator::global()->generate64() % space, 36).rightJustified(8, QLatin1Char('0'));
        const QString temp = TempOutputName(folder, suffix, host, pid, random);
        QFile f(temp);
        // NewOnly fails when the file exists, so two processes never claim the same name; the
        // empty file stays behind to reserve it.
        if (f.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            f.close();
            return temp;
        }
        // A failure with no file present is not a collision, e.g. a folder that cannot be written,
        // so retrying would not help and the error is returned at once.
        if (!QFileInfo::exists(temp)) {
            if (error)
                *error = f.errorString();
            return {};
        }
    }
    if (error)
        *error = QStringLiteral("no free temporary name");
    return {};
}

bool IsTempOutputName(const QString &fileName)
{
    return tempNamePattern().match(QFileInfo(fileName).fileName()).hasMatch();
}

QStringList RemoveStaleTempOutputs(const QString &folder)
{
    QStringList removed;
    const QString mine = hostTag(QSysInfo::machineHostName());
    const qint64 self = qint64(::getpid());
    // Hidden is needed because every temporary name starts with a dot.
    const QStringList names = QDir(folder).entryList({QStringLiteral(".wavelore-*")},
                                                     QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : names) {
        const QRegularExpressionMatch m = tempNamePattern().match(name);
        // Files of other hosts are skipped, because a pid says nothing about processes on another
        // machine.
        if (!m.hasMatch() || m.captured(1) != mine)
            continue;
        const qint64 pid = m.captured(2).toLongLong();
        if (pid == self || processRuns(pid))
            continue;
        // Only names that are actually gone afterwards are reported.
        if (DeleteFileHard(folder + QLatin1Char('/') + name))
            removed << name;
    }
    return removed;
}

bool CommitTempOutput(const QString &temp, const QString &target, bool overwrite, QString *error)
{
    const QByteArray from = QFile::encodeName(temp);
    const QByteArray to = QFile::encodeName(target);
    // rename replaces an existing target in one step.
    if (overwrite) {
        if (::rename(from.constData(), to.constData()) == 0)
            return true;
    } else {
        // A hard link fails when the target exists, so nothing that appeared there
        // meanwhile is replaced; the temporary name then goes.
        if (::link(from.constData(), to.constData()) == 0) {
            ::unlink(from.constData());
            return true;
        }
        // errno is saved because the QFileInfo calls below may change it.
        const int linkError = errno;
        // The rename fallback runs only when link failed for a reason other than an existing
        // target and no target, not even a dangling link, is there.
        if (linkError != EEXIST && !QFileInfo::exists(target) && !QFileInfo(target).isSymLink()
            && ::rename(from.constData(), to.constData()) == 0)
            return true; // a file system without hard links
        // errno is restored so the message reports the link failure.
        errno = linkError;
    }
    if (error)
        *error = QString::fromLocal8Bit(std::strerror(errno));
    return false;
}

bool DeleteFileHard(const QString &fileName)
{
    // An empty name counts as already gone.
    if (fileName.isEmpty())
        return true;
    QFile::remove(fileName);
    // isSymLink is checked as well because exists() follows links and is false for a dangling one.
    if (QFileInfo(fileName).exists() || QFileInfo(fileName).isSymLink()) {
        QFile::setPermissions(fileName, QFile::permissions(fileName) | QFileDevice::WriteOwner);
        QFile::remove(fileName);
    }
    return !QFileInfo(fileName).exists() && !QFileInfo(fileName).isSymLink();
}

bool SetFileDates(const QString &fileName, const QDateTime &accessed, const QDateTime &modified)
{
    if (!accessed.isValid() && !modified.isValid())
        return false;
    struct timespec times[2];
    auto fill = [](struct timespec &t, const QDateTime &d) {
        if (!d.isValid()) {
            t.tv_sec = 0;
            // UTIME_OMIT leaves that time as it is; tv_sec is then ignored.
            t.tv_nsec = UTIME_OMIT;
            return;
        }
        const qint64 ms = d.toMSecsSinceEpoch();
        t.tv_sec = time_t(ms / 1000);
        t.tv_nsec = long((ms % 1000) * 1000000);
        // Times before 1970 give a negative remainder: ms = -1500 gives sec -1 and nsec
        // -500000000, which is normalised to sec -2 and nsec 500000000, since tv_nsec must lie in
        // 0..999999999.
        if (t.tv_nsec < 0) {
            t.tv_sec -= 1;
            t.tv_nsec += 1000000000;
        }
    };
    fill(times[0], accessed);
    fill(times[1], modified);
    // With AT_FDCWD and flag 0, a relative name resolves against the working folder and symbolic
    // links are followed.
    return ::utimensat(AT_FDCWD, QFile::encodeName(fileName).constData(), times, 0) == 0;
}
