#include "core/conversion/TempOutput.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

QString CreateTempOutput(const QString &target, QString *error)
{
    const QFileInfo fi(target);
    const QString folder = fi.absolutePath();
    const QString name = fi.fileName();
    const QString suffix = fi.suffix();
    for (int attempt = 0; attempt < 20; ++attempt) {
        const QString random = QString::number(QRandomGenerator::global()->generate64() & 0xFFFFFFFFFFull, 36);
        QString temp = folder + QStringLiteral("/.") + name + QStringLiteral(".wavelore-") + random + QStringLiteral(".part");
        if (!suffix.isEmpty())
            temp += QLatin1Char('.') + suffix;
        QFile f(temp);
        if (f.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            f.close();
            return temp;
        }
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
    static const QRegularExpression re(QStringLiteral("^\\..*\\.wavelore-[0-9a-z]+\\.part(\\.[^./]*)?$"));
    return re.match(QFileInfo(fileName).fileName()).hasMatch();
}

bool CommitTempOutput(const QString &temp, const QString &target, bool overwrite, QString *error)
{
    const QByteArray from = QFile::encodeName(temp);
    const QByteArray to = QFile::encodeName(target);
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
        const int linkError = errno;
        if (linkError != EEXIST && !QFileInfo::exists(target) && !QFileInfo(target).isSymLink()
            && ::rename(from.constData(), to.constData()) == 0)
            return true; // a file system without hard links
        errno = linkError;
    }
    if (error)
        *error = QString::fromLocal8Bit(std::strerror(errno));
    return false;
}

bool DeleteFileHard(const QString &fileName)
{
    if (fileName.isEmpty())
        return true;
    QFile::remove(fileName);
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
            t.tv_nsec = UTIME_OMIT;
            return;
        }
        const qint64 ms = d.toMSecsSinceEpoch();
        t.tv_sec = time_t(ms / 1000);
        t.tv_nsec = long((ms % 1000) * 1000000);
        if (t.tv_nsec < 0) {
            t.tv_sec -= 1;
            t.tv_nsec += 1000000000;
        }
    };
    fill(times[0], accessed);
    fill(times[1], modified);
    return ::utimensat(AT_FDCWD, QFile::encodeName(fileName).constData(), times, 0) == 0;
}
