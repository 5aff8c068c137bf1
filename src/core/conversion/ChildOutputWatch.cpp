#include "core/conversion/ChildOutputWatch.h"

#include <QByteArray>

#include <cerrno>
#include <unistd.h>

namespace {

// The link text of /proc/PID/fd/N ("pipe:[1234]", "/dev/null" ...); empty when unreadable.
QByteArray fdTarget(qint64 pid, int fd)
{
    const QByteArray path = "/proc/" + QByteArray::number(pid) + "/fd/" + QByteArray::number(fd);
    char buf[256];
    const ssize_t n = ::readlink(path.constData(), buf, sizeof buf - 1);
    return n > 0 ? QByteArray(buf, int(n)) : QByteArray();
}

} // namespace

bool ChildOutputClosed(qint64 pid)
{
    if (pid <= 0 || ::access(("/proc/" + QByteArray::number(pid) + "/fd").constData(), F_OK) != 0)
        return false;
    for (int fd : {1, 2}) {
        const QByteArray target = fdTarget(pid, fd);
        // An fd the child closed has no link at all; an unreadable table tells nothing.
        if (target.startsWith("pipe:"))
            return false;
        if (target.isEmpty() && errno != ENOENT)
            return false;
    }
    return true;
}
