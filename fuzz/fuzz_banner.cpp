// FFmpeg's report on an input, any text. Properties: parsing is repeatable and the
// stream counts never go negative.

#include "FuzzSupport.h"
#include "core/media/FFmpegInfo.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QStringList lines = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size))
                                  .split(QLatin1Char('\n'));
    TVideoFileInfo a;
    ParseFFmpegBanner(lines, a);
    DeriveFileInfoValues(a);
    TVideoFileInfo b;
    ParseFFmpegBanner(lines, b);
    DeriveFileInfoValues(b);
    FUZZ_ASSERT(a.Seconds == b.Seconds && a.OverallBitrate == b.OverallBitrate);
    FUZZ_ASSERT(a.NumberOfAudioStreams == b.NumberOfAudioStreams && a.NumberOfAudioStreams >= 0);
    FUZZ_ASSERT(a.NumberOfVideoStreams >= 0 && a.NumberOfDataStreams >= 0);
    return 0;
}
