// The console line assembler on any output. Properties: no delivered line is longer
// than the cut length, and feeding the bytes in pieces gives the same entries as at once.

#include "FuzzSupport.h"
#include "core/process/ConRun.h"

static QStringList assemble(const QByteArray &bytes, TConsoleLineMode mode, int piece)
{
    QStringList entries;
    TConsoleLineAssembler a(mode);
    const auto sink = [&entries](const QString &text, bool newEntry) {
        FUZZ_ASSERT(text.size() <= TConsoleLineAssembler::MaxLineLength);
        AddConsoleLine(entries, text, newEntry);
    };
    for (qsizetype i = 0; i < bytes.size(); i += piece)
        a.feed(bytes.mid(i, piece), sink);
    a.finish(sink);
    return entries;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const int piece = 1 + data[0] % 64;
    const QByteArray bytes(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    for (TConsoleLineMode mode : {TConsoleLineMode::ToolText, TConsoleLineMode::Raw}) {
        const QStringList whole = assemble(bytes, mode, int(qMax<qsizetype>(1, bytes.size())));
        FUZZ_ASSERT(assemble(bytes, mode, piece) == whole);
    }
    return 0;
}
