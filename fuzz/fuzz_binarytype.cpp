// The header of a program file as the tools report reads it: ELF, PE and NE headers and
// a PE file's version resource, from bytes the program did not write. Properties: the
// file and its first bytes give the same type, a readable type has a text, and an
// unreadable one says "unknown".

#include "FuzzSupport.h"
#include "core/reports/BinaryType.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const TBinaryType fromHead = BinaryTypeFromHeader(bytes, bytes.size());
    const QString file = FuzzInputFile(bytes, ".exe");
    const TBinaryType fromFile = ReadBinaryType(file);
    if (bytes.size() <= 65536) {
        FUZZ_ASSERT(fromHead.Format == fromFile.Format && fromHead.Readable == fromFile.Readable);
        FUZZ_ASSERT(fromHead.Text == fromFile.Text && fromHead.Bits == fromFile.Bits);
    }
    if (fromHead.Format == TBinaryFormat::None)
        FUZZ_ASSERT(!fromHead.Readable);
    else
        FUZZ_ASSERT(!fromHead.Text.isEmpty());
    if (fromHead.Format != TBinaryFormat::None && !fromHead.Readable)
        FUZZ_ASSERT(fromHead.Text == QLatin1String("unknown"));

    // The version resource walk follows offsets from the file: it must stay inside it.
    ReadPeVersionStrings(file);
    return 0;
}
