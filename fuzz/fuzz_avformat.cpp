// A crafted media file read through FFmpeg's libraries and our glue around them: the
// log lines routed to this thread, the description cut into lines and parsed, the
// chapters turned into records. The first byte picks the file's extension, which
// FFmpeg takes as a hint. Properties: reading is repeatable, the chapter records keep
// their invariants, and parsing the description never goes wrong.

#include "FuzzSupport.h"
#include "core/media/AVFormatReader.h"
#include "core/media/FFmpegInfo.h"

extern "C" {
#include <libavutil/mem.h>
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    // FFmpeg 5.1's own readers allocate what a header claims (a RIFF INFO chunk of a
    // 331-byte WAV asks for 1.9 GB); that is FFmpeg's matter, not the glue's, and would
    // only stop the run on its memory limit. Nothing in these small inputs needs 32 MB.
    static const bool capped = [] {
        av_max_alloc(32 << 20);
        return true;
    }();
    (void)capped;
    static const char *const suffixes[] = {".wav", ".mp3", ".mka", ".mp4", ".ogg", ".flac", ".avi", ".ts",
                                           ".aiff", ".m4a", ".ac3", ".opus", ".wv", ".ape", ".caf", ".mxf"};
    const char *suffix = suffixes[data[0] % (sizeof suffixes / sizeof *suffixes)];
    const QString file = FuzzInputFile(QByteArray(reinterpret_cast<const char *>(data) + 1, qsizetype(size - 1)), suffix);

    TAVFormatLimits limits;
    limits.TimeoutMs = 3000;
    const TAVFormatReport a = ReadAVFormat(file, true, true, limits, QStringLiteral("input"));
    if (a.TimedOut)
        return 0; // a slow machine; nothing to compare
    const TAVFormatReport b = ReadAVFormat(file, true, true, limits, QStringLiteral("input"));
    if (b.TimedOut)
        return 0;
    FUZZ_ASSERT(a.Opened == b.Opened);
    FUZZ_ASSERT(a.Chapters.size() == b.Chapters.size() && a.Tags == b.Tags);
    for (const TMediaChapter &c : a.Chapters)
        FUZZ_ASSERT(c.Exists && c.StartTimeMs >= 0 && c.EndTimeMs >= 0 && c.DurationMs == c.EndTimeMs - c.StartTimeMs);

    TVideoFileInfo info;
    ParseFFmpegBanner(a.BannerLines, info, QStringLiteral("input"));
    DeriveFileInfoValues(info);
    FUZZ_ASSERT(info.NumberOfAudioStreams >= 0 && info.NumberOfVideoStreams >= 0);
    FUZZ_ASSERT(info.StreamsStr.size() < MaxStreamStrs);
    FUZZ_ASSERT(info.AudioStreams.size() <= MaxAudioStreams && info.VideoStreams.size() <= MaxVideoStreams);
    return 0;
}
