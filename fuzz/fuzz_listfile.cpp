// List files on any bytes. Property: the lines read are written and read back unchanged.

#include "FuzzSupport.h"
#include "core/filelist/ListFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QStringList lines = DecodeListFileBytes(bytes);
    for (const QString &line : lines) {
        FUZZ_ASSERT(!line.isEmpty());
        FUZZ_ASSERT(!line.contains(QLatin1Char('\n')));
        ListFileLineToPath(line);
    }
    // Lines that hold text the locale cannot encode (lone surrogates) cannot round-trip.
    bool encodable = true;
    for (const QString &line : lines)
        encodable = encodable && line.isValidUtf16() && !line.contains(QLatin1Char('\r'));
    if (encodable)
        FUZZ_ASSERT(DecodeListFileBytes(EncodeListFileLines(lines)) == lines);
    return 0;
}
