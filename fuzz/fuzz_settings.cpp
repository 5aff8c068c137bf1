// The settings file's reader on any bytes. Property: what is read and written once
// reads back to the same file (reading is a fixed point after one pass).

#include "FuzzSupport.h"
#include "core/base/IniFile.h"
#include "core/settings/AppPaths.h"
#include "core/settings/SettingsFile.h"

static QByteArray readAndWrite(const TIniFile &in)
{
    static const QString appDir = QDir::tempPath();
    TMainSettings s;
    TAppParams p;
    EncoderSettings e;
    InitAppParams(p, appDir);
    // Existing files, so the reader keeps them and does not search the disk each time.
    p.ffmpeg = p.ffplay = p.ffprobe = p.MediaInfoDll = QStringLiteral("/bin/sh");
    const TScreenInfo screen{QSize(1920, 1080), QSize(1920, 1080)};
    ReadMainSettings(in, {&s, &p, &e}, screen, appDir);
    TProgressSettings progress;
    ReadProgressSettings(in, progress, screen);
    TFileInfoSettings fileInfo;
    ReadFileInfoSettings(in, fileInfo, screen);
    TIniFile out;
    WriteMainSettings(out, s, p, e, true);
    WriteProgressSettings(out, progress);
    WriteFileInfoSettings(out, fileInfo);
    return out.toBytes();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    TIniFile ini;
    ini.loadFromBytes(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    const QByteArray once = readAndWrite(ini);
    TIniFile again;
    again.loadFromBytes(once);
    FUZZ_ASSERT(readAndWrite(again) == once);
    return 0;
}
