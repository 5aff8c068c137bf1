#pragma once

// A file's CRC-32 (zlib's) and, when asked, its MD5, from one reading of the file.

#include <QByteArray>
#include <QString>

#include <limits>

struct TFileDigest {
    bool Read = false; // the whole file was read
    quint32 Crc32 = 0;
    QByteArray Md5;    // raw 16 bytes; empty unless asked for
};

// Nothing is read from what is not a regular file (a pipe or device would block or never
// end), from a file that does not open or is larger than maxSize; a read error leaves
// Read false. blockSize is how much is read at a time.
TFileDigest ReadFileDigest(const QString &fileName, bool withMd5,
                           qint64 maxSize = std::numeric_limits<qint64>::max(), qint64 blockSize = 1 << 20);
