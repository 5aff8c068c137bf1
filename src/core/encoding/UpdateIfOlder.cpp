#include "core/encoding/UpdateIfOlder.h"

#include <QFileInfo>

bool OutputUpToDate(const QDateTime &inputModified, const QDateTime &outputModified)
{
    if (!inputModified.isValid() || !outputModified.isValid())
        return false;
    return outputModified >= inputModified;
}

bool OutputFileUpToDate(const QString &input, const QString &output)
{
    const QFileInfo in(input);
    const QFileInfo out(output);
    if (!in.isFile() || !out.isFile())
        return false;
    // Both times in whole milliseconds, as the dates copied onto an output are set.
    return OutputUpToDate(in.lastModified(), out.lastModified());
}
