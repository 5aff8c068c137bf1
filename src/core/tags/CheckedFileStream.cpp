/*
 * Implements TagLib's stream interface over a QFile and routes every write through writeAt. The
 * first failed seek or short write sets m_failed, after which writeBlock, insert, removeBlock and
 * truncate do nothing and close returns false. Inserts that grow the file write zero bytes at its
 * end before any data shifts. moveBlock copies in MoveChunk pieces, in the direction that keeps
 * overlapping ranges intact.
 */
#include "core/tags/CheckedFileStream.h"

namespace {

// Bytes moved at once when a block shifts.
constexpr qint64 MoveChunk = 1 << 20;

} // namespace

TCheckedFileStream::TCheckedFileStream(const QByteArray &fileName)
    : m_name(fileName), m_file(QFile::decodeName(fileName))
{
    // Unbuffered: every write is answered by the file system at once.
    if (!m_file.open(QIODevice::ReadWrite | QIODevice::Unbuffered))
        m_failed = true;
}

TagLib::ByteVector TCheckedFileStream::readBlock(unsigned long length)
{
    if (!isOpen() || length == 0)
        return {};
    // A corrupt header may ask for gigabytes: no more than the file holds.
    const qint64 left = qMax<qint64>(0, m_file.size() - m_file.pos());
    // A request for 4 GB at position 100 of a 1000-byte file allocates only 900 bytes.
    const qint64 wanted = qMin<qint64>(qint64(length), left);
    TagLib::ByteVector buffer(uint(wanted), 0);
    const qint64 got = wanted > 0 ? m_file.read(buffer.data(), wanted) : 0;
    // A short or failed read shrinks the buffer to what arrived, down to empty.
    buffer.resize(uint(qMax<qint64>(0, got)));
    return buffer;
}

bool TCheckedFileStream::writeAt(qint64 position, const char *data, qint64 size)
{
    if (m_failed || !isOpen())
        return false;
    if (!m_file.seek(position) || m_file.write(data, size) != size)
        m_failed = true;
    return !m_failed;
}

void TCheckedFileStream::writeBlock(const TagLib::ByteVector &data)
{
    writeAt(m_file.pos(), data.data(), qint64(data.size()));
}

bool TCheckedFileStream::moveBlock(qint64 from, qint64 to, qint64 size)
{
    // Overlapping ranges: towards the end, copy from the back; towards the start, from the front.
    QByteArray buffer;
    const bool backwards = to > from;
    qint64 done = 0;
    while (done < size) {
        const qint64 n = qMin(MoveChunk, size - done);
        // A backwards copy takes the last chunk first: a 3 MB move towards the end reads offsets 2
        // MB, 1 MB and then 0, so no source byte is overwritten before it is read.
        const qint64 offset = backwards ? size - done - n : done;
        buffer.resize(n);
        if (!m_file.seek(from + offset) || m_file.read(buffer.data(), n) != n) {
            m_failed = true;
            return false;
        }
        if (!writeAt(to + offset, buffer.constData(), n))
            return false;
        done += n;
    }
    return true;
}

void TCheckedFileStream::insert(const TagLib::ByteVector &data, unsigned long start, unsigned long replace)
{
    if (m_failed || !isOpen())
        return;
    const qint64 size = qint64(data.size());
    const qint64 oldLength = m_file.size();
    const qint64 at = qMin<qint64>(qint64(start), oldLength);
    const qint64 tail = qMin<qint64>(at + qint64(replace), oldLength);
    // If the new data fits in the replaced range, it is written in place and the rest of the old
    // range is removed; for example, 10 bytes replacing 30 leave 20 to remove.
    if (size <= tail - at) {
        if (writeAt(at, data.data(), size) && size < tail - at)
            removeBlock(ulong(at + size), ulong(tail - at - size));
        return;
    }
    const qint64 grow = size - (tail - at);
    // The room first, with real bytes (a hole claims no space): a full disk fails here,
    // and the file is cut back to what it was.
    const QByteArray zeros(qMin(grow, MoveChunk), '\0');
    // Zeros go out in pieces of at most MoveChunk, so growing by 2.5 MB takes writes of 1 MB, 1 MB
    // and 0.5 MB.
    for (qint64 claimed = 0; claimed < grow; claimed += zeros.size()) {
        if (!writeAt(oldLength + claimed, zeros.constData(), qMin<qint64>(zeros.size(), grow - claimed))) {
            m_file.resize(oldLength);
            return;
        }
    }
    // The tail from tail to oldLength shifts up by grow into the claimed room, and the data is
    // then written over the gap. A failed move skips that last write.
    if (moveBlock(tail, tail + grow, oldLength - tail))
        writeAt(at, data.data(), size);
}

void TCheckedFileStream::removeBlock(unsigned long start, unsigned long length)
{
    if (m_failed || !isOpen())
        return;
    const qint64 oldLength = m_file.size();
    const qint64 at = qint64(start);
    if (at >= oldLength || length == 0)
        return;
    // A length running past the end is cut to what remains. The bytes after the removed range move
    // down first, and the file is shrunk only after the move succeeds.
    const qint64 gone = qMin<qint64>(qint64(length), oldLength - at);
    if (moveBlock(at + gone, at, oldLength - at - gone) && !m_file.resize(oldLength - gone))
        m_failed = true;
}

void TCheckedFileStream::seek(long offset, Position p)
{
    if (!isOpen())
        return;
    qint64 base = 0;
    if (p == Current)
        base = m_file.pos();
    else if (p == End)
        base = m_file.size();
    // A position that would fall before the start is clamped to 0.
    m_file.seek(qMax<qint64>(0, base + offset));
}

long TCheckedFileStream::tell() const
{
    return isOpen() ? long(m_file.pos()) : 0;
}

long TCheckedFileStream::length()
{
    return isOpen() ? long(m_file.size()) : 0;
}

void TCheckedFileStream::truncate(long length)
{
    if (m_failed || !isOpen())
        return;
    if (!m_file.resize(length))
        m_failed = true;
}

bool TCheckedFileStream::close()
{
    if (!isOpen())
        return false;
    m_file.close();
    // The result is also false when QFile has recorded an error of its own.
    return !m_failed && m_file.error() == QFileDevice::NoError;
}
