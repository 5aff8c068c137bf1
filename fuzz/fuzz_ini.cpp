// The INI engine on any bytes. Property: what it writes reads back to the same text.

#include "FuzzSupport.h"
#include "core/base/IniFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString file = FuzzInputFile(bytes, ".ini");
    TIniFile ini(file);
    for (const QString &section : ini.sections())
        for (const QString &key : ini.keys(section)) {
            int n = 0;
            TIniFile::parseInteger(ini.readString(section, key), n);
            ini.readBoundedString(section, key);
            ini.readFloat(section, key, 0);
        }
    const QByteArray written = ini.toBytes();
    TIniFile again;
    again.loadFromBytes(written);
    // Reading loses nothing the engine keeps: a second pass gives the same file.
    FUZZ_ASSERT(again.toText() == ini.toText());
    return 0;
}
