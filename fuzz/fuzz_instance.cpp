// The single-instance message reader on any bytes, as another local program may write
// them to the socket. Properties: a message is read whole or not at all and never past
// its end, the names it gives are absolute, clean and each once, and they make the same
// message again.

#include "FuzzSupport.h"
#include "core/platform/SingleInstance.h"

#include <QDir>
#include <QSet>
#include <QtEndian>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    // The header is the part a fuzzer cannot guess: inputs that do not start like one
    // are taken as the payload of a well-made message.
    QByteArray framed = bytes;
    if (!bytes.startsWith(TSingleInstance::Tag[0])) {
        framed = QByteArray(TSingleInstance::Tag, TSingleInstance::TagSize);
        char length[4];
        qToBigEndian(quint32(bytes.size()), length);
        framed.append(length, 4).append(bytes);
    }
    const THandoverFrame frame = TSingleInstance::parseFrame(framed);
    using State = THandoverFrame::State;
    const qint64 most = TSingleInstance::HeaderSize + TSingleInstance::MaxPayload;
    switch (frame.Status) {
    case State::Invalid:
        FUZZ_ASSERT(frame.Paths.isEmpty());
        break;
    case State::Incomplete:
        FUZZ_ASSERT(frame.Size > framed.size() && frame.Size <= most && frame.Paths.isEmpty());
        break;
    case State::Complete: {
        FUZZ_ASSERT(frame.Size >= TSingleInstance::HeaderSize && frame.Size <= framed.size() && frame.Size <= most);
        QSet<QString> seen;
        for (const QString &p : frame.Paths) {
            FUZZ_ASSERT(QDir::isAbsolutePath(p) && QDir::cleanPath(p) == p && !p.contains(QChar(0)));
            FUZZ_ASSERT(!seen.contains(p));
            seen.insert(p);
        }
        // The same message cut anywhere before its end is not yet a message.
        const THandoverFrame cut = TSingleInstance::parseFrame(framed.left(frame.Size - 1));
        FUZZ_ASSERT(cut.Status == State::Incomplete && cut.Size == frame.Size);
        // Bytes after it are the next message's, never this one's.
        const THandoverFrame more = TSingleInstance::parseFrame(framed.left(frame.Size) + "trailing");
        FUZZ_ASSERT(more.Status == State::Complete && more.Size == frame.Size && more.Paths == frame.Paths);
        const QByteArray again = TSingleInstance::encode(frame.Paths);
        const THandoverFrame back = TSingleInstance::parseFrame(again);
        FUZZ_ASSERT(back.Status == State::Complete && back.Size == again.size() && back.Paths == frame.Paths);
        break;
    }
    }
    return 0;
}
