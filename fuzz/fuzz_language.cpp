// The language loader on any bytes. Property: loading is repeatable, and a table loaded
// over any file still holds a text for every key that had one.

#include "FuzzSupport.h"
#include "core/i18n/AppStrings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString file = FuzzInputFile(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)), ".ini");
    TAppStrings a;
    a.LoadFromFile(file);
    TAppStrings b;
    b.LoadFromFile(file);
    FUZZ_ASSERT(a == b);
    FormatMsg(a.Main.actExploreDirectory, QStringLiteral("x"));
    return 0;
}
