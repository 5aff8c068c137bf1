// The profile loader on any bytes. Property: a loaded profile saved, loaded and saved
// again gives the same file.

#include "FuzzSupport.h"
#include "core/encoding/EncoderSettings.h"
#include "core/encoding/Profiles.h"

static QByteArray fileBytes(const QString &name)
{
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString in = FuzzInputFile(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)), ".ini");
    EncoderSettings s;
    LoadProfile(in, s);
    const QString first = in + QStringLiteral(".1.ini");
    const QString second = in + QStringLiteral(".2.ini");
    FUZZ_ASSERT(SaveProfile(first, s));
    EncoderSettings t;
    FUZZ_ASSERT(LoadProfile(first, t));
    FUZZ_ASSERT(SaveProfile(second, t));
    FUZZ_ASSERT(fileBytes(first) == fileBytes(second));
    return 0;
}
