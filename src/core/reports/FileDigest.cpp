/*
 * Computes a file's zlib CRC-32 and an optional MD5 in one pass, reading fixed-size blocks into
 * one reused buffer and feeding each block to both sums.
 */
#include "core/reports/FileDigest.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

#include <zlib.h>

TFileDigest ReadFileDigest(const QString &fileName, bool withMd5, qint64 maxSize, qint64 blockSize)
{
    TFileDigest d;
    if (!QFileInfo(fileName).isFile())
        return d;
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly) || f.size() > maxSize)
        return d;
    uLong crc = crc32(0L, Z_NULL, 0);
    QCryptographicHash md5(QCryptographicHash::Md5);
    QByteArray block(qsizetype(blockSize), Qt::Uninitialized);
    for (;;) {
        const qint64 n = f.read(block.data(), block.size());
        // A read error returns the default digest with Read false, so partial sums are never
        // reported.
        if (n < 0)
            return d;
        if (n == 0)
            break;
        crc = crc32(crc, reinterpret_cast<const Bytef *>(block.constData()), uInt(n));
        if (withMd5)
            md5.addData(QByteArrayView(block.constData(), n));
    }
    d.Read = true;
    d.Crc32 = quint32(crc);
    if (withMd5)
        d.Md5 = md5.result();
    return d;
}
