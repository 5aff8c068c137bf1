// FFprobe's INI output, any text. Properties: the reader is repeatable, and cleaning the
// lines keeps no more lines than it was given.

#include "FuzzSupport.h"
#include "core/media/FFprobe.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const QStringList lines = text.split(QLatin1Char('\n'));
    FUZZ_ASSERT(CleanFFprobeLines(lines).size() <= lines.size());
    UnescapeFFprobeIni(text);
    TVideoFileInfo a;
    ParseChapters_FFprobe(text, a);
    TVideoFileInfo b;
    ParseChapters_FFprobe(text, b);
    FUZZ_ASSERT(a.ChapterCount == b.ChapterCount);
    return 0;
}
