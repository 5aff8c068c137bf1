// Cue sheets on any bytes, as they come from the wild in any encoding. Properties: the
// file reader and the text reader agree, every track becomes exactly one entry, and an
// entry without an error text has a start and, when it has an end, ends after it.

#include "FuzzSupport.h"
#include "core/media/CueSheet.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const TCueSheet sheet = ParseCueSheet(DecodeCueSheetText(bytes));

    TCueSheet read;
    const bool ok = ReadCueSheet(FuzzInputFile(bytes, ".cue"), read);
    FUZZ_ASSERT(ok == (sheet.trackCount() > 0));
    if (ok)
        FUZZ_ASSERT(read.trackCount() == sheet.trackCount() && read.Title == sheet.Title);

    for (const TCueFile &f : sheet.Files)
        for (const TCueTrack &t : f.Tracks)
            FUZZ_ASSERT(t.Index00Ms >= -1 && t.Index01Ms >= -1);

    // Embedded: every track is cut from one file, so nothing is looked up on disk.
    const QString media = QStringLiteral("/nonexistent/fuzz.flac");
    const QList<TCueEntry> entries = EmbeddedCueSheetEntries(sheet, media);
    FUZZ_ASSERT(entries.size() == sheet.trackCount());
    for (const TCueEntry &e : entries) {
        FUZZ_ASSERT(e.FileName == media);
        FUZZ_ASSERT(e.StartMs >= 0);
        FUZZ_ASSERT(e.TrackTotal == sheet.trackCount());
        if (e.Error.isEmpty() && e.EndMs >= 0)
            FUZZ_ASSERT(e.EndMs > e.StartMs);
    }
    return 0;
}
