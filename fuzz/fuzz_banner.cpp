// FFmpeg's report on an input, any text; the first line is taken as the input's name,
// which may itself span lines of the report. Properties: parsing is repeatable and the
// stream counts never go negative.

#include "FuzzSupport.h"
#include "core/media/FFmpegInfo.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QStringList lines = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size))
                            .split(QLatin1Char('\n'));
    const QString name = lines.takeFirst().replace(QLatin1String("\\n"), QLatin1String("\n"));
    TVideoFileInfo a;
    ParseFFmpegBanner(lines, a, name);
    DeriveFileInfoValues(a);
    TVideoFileInfo b;
    ParseFFmpegBanner(lines, b, name);
    DeriveFileInfoValues(b);
    FUZZ_ASSERT(a.Seconds == b.Seconds && a.OverallBitrate == b.OverallBitrate);
    FUZZ_ASSERT(a.NumberOfAudioStreams == b.NumberOfAudioStreams && a.NumberOfAudioStreams >= 0);
    FUZZ_ASSERT(a.NumberOfVideoStreams >= 0 && a.NumberOfDataStreams >= 0);
    return 0;
}
