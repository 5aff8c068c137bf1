// The tools report: each tool's block (labels, size, CRC-32, binary type, version), the
// ELF and PE readers on headers written here, bad paths, and the libraries section.

#include "TestMedia.h"
#include "core/reports/BinaryType.h"
#include "core/reports/ToolsReport.h"

#include <QtEndian>
#include <QtTest>

namespace {

// Bitwise CRC-32 (reflected 0xEDB88320), independent of zlib's tables.
quint32 referenceCrc32(const QByteArray &data)
{
    // The register starts at all ones and is inverted on return, so empty input gives ~0xFFFFFFFF
    // = 0, which the "zero bytes" row below expects as $00000000.
    quint32 crc = 0xFFFFFFFFu;
    for (char ch : data) {
        crc ^= uchar(ch);
        // Eight shift steps per byte: 0u - (crc & 1u) is all ones when the low bit is set and zero
        // otherwise, so the polynomial is XORed in only for a set bit.
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// Writes v at byte offset at and first grows the buffer with zero bytes if needed, so fields can
// be set past the current end; e.g. a 4-byte buffer given a quint32 at 28 becomes 32 bytes.
template <typename T>
void put(QByteArray &b, int at, T v, bool le = true)
{
    if (b.size() < at + int(sizeof(T)))
        b.resize(at + sizeof(T), '\0');
    // The ELF builder passes the header's own byte order here; every PE caller keeps the
    // little-endian default.
    if (le)
        qToLittleEndian(v, b.data() + at);
    else
        qToBigEndian(v, b.data() + at);
}

// An ELF header with optional program headers (one PT_INTERP when interp is set).
QByteArray elf(bool is64, bool le, quint16 type, quint16 machine, bool interp, int cut = -1)
{
    // Identification bytes: magic, class (2 for 64-bit, 1 for 32-bit), data encoding (1
    // little-endian, 2 big-endian), then version 1.
    QByteArray b("\x7F" "ELF", 4);
    b.append(char(is64 ? 2 : 1)).append(char(le ? 1 : 2)).append(char(1));
    // Zero-pads to the full header size of 52 or 64 bytes; the type and machine fields at 16 and
    // 18 sit at the same offsets in both classes.
    b.resize(is64 ? 64 : 52, '\0');
    put<quint16>(b, 16, type, le);
    put<quint16>(b, 18, machine, le);
    // The program header table starts right after the ELF header, with 56-byte entries for 64-bit
    // and 32-byte entries for 32-bit.
    const int phoff = is64 ? 64 : 52;
    const quint16 phentsize = is64 ? 56 : 32;
    const quint16 phnum = 2;
    // The table offset, entry size and entry count sit at different offsets per class because the
    // 64-bit header has 8-byte address fields.
    if (is64) {
        put<quint64>(b, 32, phoff, le);
        put<quint16>(b, 54, phentsize, le);
        put<quint16>(b, 56, phnum, le);
    } else {
        put<quint32>(b, 28, phoff, le);
        put<quint16>(b, 42, phentsize, le);
        put<quint16>(b, 44, phnum, le);
    }
    // Room for both entries, e.g. 64 + 2 * 56 = 176 bytes for 64-bit or 52 + 2 * 32 = 116 for
    // 32-bit; unset fields stay zero.
    b.resize(phoff + phnum * phentsize, '\0');
    put<quint32>(b, phoff, 1, le); // PT_LOAD
    // The second entry is PT_INTERP (3) only when interp is set; the binaryType rows show that
    // this is what separates a type-3 program from a type-3 library.
    put<quint32>(b, phoff + phentsize, interp ? 3 : 2, le);
    // cut makes short files for the truncation rows; e.g. 70 keeps the 64-byte header and only 6
    // bytes of the first program header.
    if (cut >= 0)
        b.truncate(cut);
    return b;
}

// Builds a DOS header whose 32-bit pointer at 0x3C names 0x80, appends the signature there, and
// writes machine at 0x84, characteristics at 0x96 and the optional-header magic at 0x98, padding
// to 0x200 bytes.
QByteArray mz(const QByteArray &sig, quint16 machine, quint16 characteristics, quint16 magic, int cut = -1)
{
    QByteArray b("MZ");
    b.resize(0x80, '\0');
    put<quint32>(b, 0x3C, 0x80);
    b.append(sig);
    // Because this resize zero-fills, a signature passed as the literal "PE\0\0" (which converts
    // to just "PE") still ends up as the four bytes P, E, 0, 0.
    b.resize(0x80 + 24 + 2, '\0');
    put<quint16>(b, 0x84, machine);
    put<quint16>(b, 0x80 + 22, characteristics);
    put<quint16>(b, 0x80 + 24, magic);
    b.resize(0x200, '\0');
    if (cut >= 0)
        b.truncate(cut);
    return b;
}

// Encodes s as UTF-16 little-endian with a trailing zero unit, e.g. "ab" becomes 61 00 62 00 00
// 00.
QByteArray utf16z(const QString &s)
{
    QByteArray b;
    for (QChar ch : s + QChar(0))
        b.append(char(ch.unicode() & 0xFF)).append(char(ch.unicode() >> 8));
    return b;
}

// Pads to a multiple of 4 counted from the start of b; this matches file alignment only because
// each block is itself placed at a 4-aligned offset.
void pad4(QByteArray &b)
{
    while (b.size() % 4)
        b.append('\0');
}

// One version-resource block: length, value length, type, key, value, children.
QByteArray versionBlock(const QString &key, const QByteArray &value, bool text, const QList<QByteArray> &children)
{
    // A 6-byte header placeholder (length, value length, type) that is filled in at the end, once
    // the key, value and children fix the total size.
    QByteArray b(6, '\0');
    b.append(utf16z(key));
    pad4(b);
    b.append(value);
    for (const QByteArray &child : children) {
        pad4(b);
        b.append(child);
    }
    // The length covers the header, key, value and every child, with no padding after the last
    // child.
    put<quint16>(b, 0, quint16(b.size()));
    // Text values are counted in 16-bit units and binary ones in bytes, e.g. utf16z("6.1") is 8
    // bytes, giving a value length of 4 including the terminator.
    put<quint16>(b, 2, quint16(text ? value.size() / 2 : value.size()));
    put<quint16>(b, 4, text ? 1 : 0);
    return b;
}

// A PE32 DLL with one .rsrc section holding a version resource of the given strings.
QByteArray peWithVersion(const QList<QPair<QString, QString>> &strings)
{
    // Starts from the 32-bit DLL header used by the binaryType rows and adds one section, the data
    // directories and the resource tree.
    QByteArray b = mz(QByteArray("PE\0\0", 4), 0x14C, 0x2102, 0x10B);
    // The optional header starts after the 4-byte signature at 0x80 and the 20-byte file header:
    // 0x80 + 4 + 20 = 0x98.
    const int opt = 0x98;
    // 0x86 and 0x94 are the section count and optional-header size inside the file header that
    // starts at 0x84.
    put<quint16>(b, 0x86, 1);     // one section
    put<quint16>(b, 0x94, 0xE0);  // optional header size
    put<quint32>(b, opt + 92, 16); // data directories
    QList<QByteArray> children;
    for (const auto &s : strings)
        children << versionBlock(s.first, utf16z(s.second), true, {});
    // The fixed binary value: 52 bytes whose first dword is the signature and whose remaining
    // fields stay zero.
    QByteArray fixed(52, '\0');
    put<quint32>(fixed, 0, 0xFEEF04BD);
    // Nesting is VS_VERSION_INFO, then StringFileInfo, then one string table, then one text block
    // per pair in the order given.
    const QByteArray info = versionBlock(QStringLiteral("VS_VERSION_INFO"), fixed, false,
                                         {versionBlock(QStringLiteral("StringFileInfo"), {}, true,
                                                       {versionBlock(QStringLiteral("040904b0"), {}, true, children)})});
    // A hand-built three-level directory tree: root at 0 with one id entry (id 16) leading to
    // 0x18, that level's entry (id 1) leading to 0x30, and that level's entry (id 0x409) pointing
    // to the data entry at 0x48; a set high bit marks a subdirectory offset.
    QByteArray res(0x58, '\0');
    put<quint16>(res, 14, 1);
    put<quint32>(res, 16, 16);
    put<quint32>(res, 20, 0x80000018u);
    put<quint16>(res, 0x18 + 14, 1);
    put<quint32>(res, 0x28, 1);
    put<quint32>(res, 0x2C, 0x80000030u);
    put<quint16>(res, 0x30 + 14, 1);
    put<quint32>(res, 0x40, 0x409);
    put<quint32>(res, 0x44, 0x48);
    // The data entry holds an RVA, not a file offset: the section maps at 0x1000 and the version
    // data follows the 0x58-byte tree, so 0x1000 + 0x58.
    put<quint32>(res, 0x48, 0x1000 + 0x58);
    put<quint32>(res, 0x4C, quint32(info.size()));
    res.append(info);
    // Entry 2 of the data-directory array at opt + 96 (8 bytes each) is the resource directory; it
    // names the same RVA and size as the section.
    put<quint32>(b, opt + 96 + 16, 0x1000);
    put<quint32>(b, opt + 96 + 20, quint32(res.size()));
    // The section header follows the 0xE0-byte optional header; its virtual size, RVA, raw size
    // and raw offset 0x200 are set and its name is left zero.
    const int section = opt + 0xE0;
    put<quint32>(b, section + 8, quint32(res.size()));
    put<quint32>(b, section + 12, 0x1000);
    put<quint32>(b, section + 16, quint32(res.size()));
    put<quint32>(b, section + 20, 0x200);
    // The raw data must start exactly at 0x200 to match the section's raw offset, so res is
    // appended after this point.
    b.resize(0x200, '\0');
    b.append(res);
    return b;
}

// Returns the first line whose trimmed text starts with label, untrimmed so callers can check its
// indentation, or an empty string if no line matches.
QString lineWith(const QString &block, const QString &label)
{
    for (const QString &l : block.split(QStringLiteral("\r\n")))
        if (l.trimmed().startsWith(label))
            return l;
    return {};
}

} // namespace

class TestToolsReport : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;

    // Creates parent folders so names like "bin/tool" work, and truncates so rows that reuse a
    // name overwrite the previous bytes; returns an empty path if the file cannot be opened.
    QString write(const QString &name, const QByteArray &bytes, bool executable = false)
    {
        const QString path = m_dir.filePath(name);
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return {};
        f.write(bytes);
        f.close();
        // The owner execute bit is added only after the bytes are written and the file closed.
        if (executable)
            f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
        return path;
    }

private Q_SLOTS:
    // width is the label column: each label is right-aligned so its colon lands at index width -
    // 1, e.g. 8 spaces + "File name:" for width 18.
    void blockLayout_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("tools window") << 18;
        QTest::newRow("file report") << 20;
    }
    void blockLayout()
    {
        QFETCH(int, width);
        // 1,234,567 bytes is twelve full 102400-byte blocks (1,228,800) plus 5,767 bytes, so the
        // last read is short.
        QByteArray data(1234567, Qt::Uninitialized);
        for (int i = 0; i < data.size(); ++i)
            data[i] = char((i * 7919) >> 3);
        const QString path = write(QStringLiteral("data.bin"), data);
        const QStringList lines = ToolFileReport(path, width).split(QStringLiteral("\r\n"));
        QCOMPARE(lines.size(), 3); // no binary type, no version for plain data
        QCOMPARE(lines[0], QString(width - 10, ' ') + QStringLiteral("File name: ") + path);
        // Sizes use space-grouped digits plus a rounded megabyte figure: 1234567 / 1048576 ≈
        // 1.177, shown as 1.18 MB.
        QCOMPARE(lines[1], QString(width - 10, ' ') + QStringLiteral("File size: 1 234 567 bytes (1.18 MB)"));
        // Many 102400-byte blocks and a short last one: the same as one pass over all bytes.
        const QString crc = QStringLiteral("$%1").arg(referenceCrc32(data), 8, 16, QLatin1Char('0')).toUpper();
        QCOMPARE(lines[2], QString(width - 11, ' ') + QStringLiteral("File CRC32: ") + crc);
    }

    void crcKnownValue_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("crc");
        QTest::newRow("check value") << QByteArray("123456789") << "$CBF43926";
        QTest::newRow("zero bytes") << QByteArray() << "$00000000";
        QTest::newRow("leading zero digit") << QByteArray("abc") << "$352441C2";
    }
    void crcKnownValue()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, crc);
        const QString path = write(QStringLiteral("crc.bin"), bytes);
        // The standalone CRC text and the report's CRC line must agree for each row.
        QCOMPARE(FileCrc32Text(path), crc);
        QCOMPARE(lineWith(ToolFileReport(path, 18), QStringLiteral("File CRC32:")).trimmed(),
                 QStringLiteral("File CRC32: ") + crc);
    }

    void zeroByteFile()
    {
        const QString path = write(QStringLiteral("empty"), QByteArray());
        const QString block = ToolFileReport(path, 18);
        // Even an empty file gets a size line, and it has no Binary type line.
        QCOMPARE(lineWith(block, QStringLiteral("File size:")).trimmed(), QStringLiteral("File size: 0 bytes ( 0 bytes)"));
        QVERIFY(lineWith(block, QStringLiteral("Binary type:")).isEmpty());
    }

    void pathsThatAreNoFile_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("empty path") << "empty";
        QTest::newRow("missing") << "missing";
        QTest::newRow("folder") << "folder";
        QTest::newRow("dangling link") << "dangling";
    }
    void pathsThatAreNoFile()
    {
        QFETCH(QString, kind);
        // The "empty path" row leaves path empty.
        QString path;
        if (kind == QLatin1String("missing"))
            path = m_dir.filePath(QStringLiteral("no-such-tool"));
        else if (kind == QLatin1String("folder")) {
            path = m_dir.filePath(QStringLiteral("a-folder"));
            QVERIFY(QDir().mkpath(path));
        } else if (kind == QLatin1String("dangling")) {
            path = m_dir.filePath(QStringLiteral("dangling-ffmpeg"));
            // A link from an earlier run would make QFile::link fail, so any leftover is removed;
            // the target "gone" is never created, so the link dangles.
            QFile::remove(path);
            QVERIFY(QFile::link(m_dir.filePath(QStringLiteral("gone")), path));
        }
        // None of these paths gives a file block; the report then shows only the tool's heading.
        QCOMPARE(ToolFileReport(path, 18), QString());
        // In the report the tool's heading stands right above the separator.
        TToolPaths tools;
        tools.ffprobe = path;
        const QString report = ToolsReportFor(tools, 18, {});
        QVERIFY(report.contains(QStringLiteral("\r\nFFprobe\r\n\r\n") + QString(83, '-')));
    }

    void binaryType_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("type"); // empty: no "Binary type:" line
        // Expected text is "bits Kind / format / machine"; a machine number without a name is
        // shown as "machine N".
        QTest::newRow("ELF64 executable x86-64") << elf(true, true, 2, 62, false) << "64-bit Executable / ELF64 / x86-64";
        // Type 3 counts as an executable only with a PT_INTERP program header; the same type
        // without one is reported as a library.
        QTest::newRow("ELF64 PIE program") << elf(true, true, 3, 183, true) << "64-bit Executable / ELF64 / AArch64";
        QTest::newRow("ELF64 shared library") << elf(true, true, 3, 62, false) << "64-bit Library / ELF64 / x86-64";
        QTest::newRow("ELF32 library ARM") << elf(false, true, 3, 40, false) << "32-bit Library / ELF32 / ARM";
        QTest::newRow("ELF32 big-endian PowerPC") << elf(false, false, 2, 20, false) << "32-bit Executable / ELF32 / PowerPC";
        QTest::newRow("ELF unnamed machine") << elf(true, true, 2, 9999, false) << "64-bit Executable / ELF64 / machine 9999";
        QTest::newRow("ELF magic only") << QByteArray("\x7F" "ELF", 4) << "unknown";
        // Each cut row ends before data the reader needs: 40 < 64 and 50 < 52 bytes of header, and
        // 70 bytes leaves the PIE's second program header unreadable.
        QTest::newRow("ELF64 header cut at 40") << elf(true, true, 2, 62, false, 40) << "unknown";
        QTest::newRow("ELF32 header cut at 50") << elf(false, true, 2, 3, false, 50) << "unknown";
        QTest::newRow("ELF PIE, program headers cut") << elf(true, true, 3, 62, true, 70) << "unknown";
        QTest::newRow("ELF bad class") << QByteArray("\x7F" "ELF\x07\x01\x01", 7).leftJustified(64, '\0') << "unknown";
        // Magic 0x10B is reported as PE32 and 0x20B as PE32+, and the last field names the machine
        // constant.
        QTest::newRow("PE32 DLL i386") << mz("PE\0\0", 0x14C, 0x2102, 0x10B) << "32-bit Library / Win PE32 / IMAGE_FILE_MACHINE_I386";
        QTest::newRow("PE32+ executable AMD64") << mz(QByteArray("PE\0\0", 4), 0x8664, 0x0022, 0x20B)
                                                << "64-bit Executable / Win PE32+ / IMAGE_FILE_MACHINE_AMD64";
        QTest::newRow("PE32+ DLL ARM64") << mz(QByteArray("PE\0\0", 4), 0xAA64, 0x2022, 0x20B)
                                         << "64-bit Library / Win PE32+ / IMAGE_FILE_MACHINE_ARM64";
        // A bare "NE" signature at the pointed offset is enough for the Win16 result.
        QTest::newRow("NE") << mz("NE", 0, 0, 0) << "16-bit Win16 NE";
        QTest::newRow("MZ only") << QByteArray("MZ") << "unknown";
        // 0x90 ends inside the file header, before the magic at 0x98; 0x60 ends before the 0x80
        // offset named at 0x3C.
        QTest::newRow("PE header cut") << mz(QByteArray("PE\0\0", 4), 0x14C, 0x2102, 0x10B, 0x90) << "unknown";
        QTest::newRow("MZ pointing past the end") << mz(QByteArray("PE\0\0", 4), 0x14C, 2, 0x10B, 0x60) << "unknown";
        QTest::newRow("PE with a ROM magic") << mz(QByteArray("PE\0\0", 4), 0x14C, 2, 0x107) << "unknown";
        // Unrecognised content gives no Binary type line at all, unlike the damaged headers, which
        // give "unknown".
        QTest::newRow("shell script") << QByteArray("#!/bin/sh\necho hi\n") << QString();
    }
    void binaryType()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, type);
        const QString path = write(QStringLiteral("bin/tool"), bytes);
        const QString line = lineWith(ToolFileReport(path, 18), QStringLiteral("Binary type:"));
        if (type.isEmpty())
            QCOMPARE(line, QString());
        else
            QCOMPARE(line, QStringLiteral("      Binary type: ") + type);
    }

    void peVersionResource_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("lines"); // the version lines, trimmed
        const QList<QPair<QString, QString>> all{{"CompanyName", "Test"}, {"FileDescription", "FFmpeg test tool"},
                                                 {"FileVersion", "6.1.0"}, {"ProductVersion", "6.1"}};
        const QByteArray full = peWithVersion(all);
        // Only three strings are printed, always in this order whatever their order in the
        // resource; CompanyName is not shown.
        QTest::newRow("three strings") << full
                                       << QStringList{"Product version: 6.1", "File version: 6.1.0",
                                                      "File description: FFmpeg test tool"};
        QTest::newRow("description missing") << peWithVersion({{"FileVersion", "1.0"}, {"ProductVersion", "1"}})
                                             << QStringList{"Product version: 1", "File version: 1.0", "File description:"};
        // Dropping 40 bytes makes the data entry's size run past the file end, and then no version
        // line is printed at all.
        QTest::newRow("resource cut short") << full.left(full.size() - 40) << QStringList();
        // The section header spans 0x178 to 0x1A0, so 0x190 cuts it in half.
        QTest::newRow("section table cut") << full.left(0x190) << QStringList();
        QByteArray wild = full;
        // 0x2C in the resource is the offset field of the root's only entry, normally 0x80000030.
        put<quint32>(wild, 0x200 + 0x2C, 0x8000FFF0u); // a subdirectory far outside
        QTest::newRow("directory pointing outside") << wild << QStringList();
        QTest::newRow("no resource") << mz(QByteArray("PE\0\0", 4), 0x14C, 0x2102, 0x10B) << QStringList();
    }
    void peVersionResource()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, lines);
        const QString path = write(QStringLiteral("win/avcodec-61.dll"), bytes);
        const QStringList block = ToolFileReport(path, 18).split(QStringLiteral("\r\n"));
        // Index 3 follows the name, size and CRC lines; the version lines, if any, come after it.
        QCOMPARE(block.at(3), QStringLiteral("      Binary type: 32-bit Library / Win PE32 / IMAGE_FILE_MACHINE_I386"));
        QStringList got;
        for (const QString &l : block.mid(4))
            got << l.trimmed();
        QCOMPARE(got, lines);
        for (const QString &l : block.mid(4)) // right-aligned in 18
            QCOMPARE(l.indexOf(QLatin1Char(':')), 17);
    }

    // A fake program with the execute bit is tried and gives no version, nothing else.
    void fakeExecutableGivesNoVersion()
    {
        const QString path = write(QStringLiteral("fake/ffmpeg"), elf(true, true, 2, 62, false), true);
        const QString block = ToolFileReport(path, 18);
        QVERIFY(!block.isEmpty());
        // The Version line is absent, not present with an empty value.
        QCOMPARE(lineWith(block, QStringLiteral("Version:")), QString());
    }

    void realFFmpeg()
    {
        const QString ffmpeg = TestMedia::instance().ffmpeg();
        // TestMedia supplies the path; without one the test is skipped rather than failed.
        if (ffmpeg.isEmpty())
            QSKIP("no ffmpeg");
        const QString block = ToolFileReport(ffmpeg, 18);
        const QString type = lineWith(block, QStringLiteral("Binary type:")).trimmed();
        // Both %1 take the test build's word size, e.g. "64-bit Executable / ELF64 / ", so this
        // assumes an ELF host whose ffmpeg matches that size.
        QVERIFY2(type.startsWith(QStringLiteral("Binary type: %1-bit Executable / ELF%1 / ").arg(QSysInfo::WordSize)),
                 qPrintable(type));
        QVERIFY2(lineWith(block, QStringLiteral("Version:")).trimmed().startsWith(QStringLiteral("Version: ffmpeg version")),
                 qPrintable(block));
        const QString lib = TestMedia::instance().mediaInfoLib();
        if (!lib.isEmpty())
            QVERIFY(lineWith(ToolFileReport(lib, 18), QStringLiteral("Version:")).contains(QStringLiteral("MediaInfoLib")));
    }

    void librariesSection_data()
    {
        QTest::addColumn<QString>("ffmpegName");
        QTest::addColumn<QByteArray>("ffmpegBytes");
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QStringList>("listed");
        const QStringList linux{QStringLiteral("libswscale.so.6"), QStringLiteral("libavutil.so.57"),
                                QStringLiteral("libpostproc.so.56"), QStringLiteral("libavcodec.so.59"),
                                QStringLiteral("avcodec-59.dll"), QStringLiteral("libx264.so"),
                                QStringLiteral("notes.txt")};
        // Only the four lib*.so.N names are listed, in the fixed order avcodec, avutil, swscale,
        // postproc, not file order; the .dll, libx264 and text file are skipped.
        QTest::newRow("linux tools") << "ffmpeg" << elf(true, true, 3, 62, true) << linux
                                     << QStringList{QStringLiteral("libavcodec.so.59"), QStringLiteral("libavutil.so.57"),
                                                    QStringLiteral("libswscale.so.6"), QStringLiteral("libpostproc.so.56")};
        const QStringList windows{QStringLiteral("swscale-6.dll"), QStringLiteral("avutil-57.dll"),
                                  QStringLiteral("postproc-56.dll"), QStringLiteral("avcodec-59.dll"),
                                  QStringLiteral("libavcodec.so.59"), QStringLiteral("SDL2.dll")};
        // The Windows row is the mirror case: only the four *-N.dll names, in the same order,
        // while the .so file and SDL2.dll are skipped.
        QTest::newRow("windows tools") << "ffmpeg.exe" << mz(QByteArray("PE\0\0", 4), 0x8664, 0x22, 0x20B) << windows
                                       << QStringList{QStringLiteral("avcodec-59.dll"), QStringLiteral("avutil-57.dll"),
                                                      QStringLiteral("swscale-6.dll"), QStringLiteral("postproc-56.dll")};
        // With no library files the section heading still appears.
        QTest::newRow("no libraries") << "ffmpeg" << elf(true, true, 3, 62, true) << QStringList{QStringLiteral("x.txt")}
                                      << QStringList();
        // "name>target": a symbolic link. A link and its target are one library, listed
        // once under the file's own name; a link to a file elsewhere stands for it.
        QTest::newRow("version links") << "ffmpeg" << elf(true, true, 3, 62, true)
                                       << QStringList{QStringLiteral("libavutil.so.57.28.100"),
                                                      QStringLiteral("libavutil.so.57>libavutil.so.57.28.100"),
                                                      QStringLiteral("libavutil.so>libavutil.so.57"),
                                                      QStringLiteral("libavcodec.so.59>libavcodec.so.59.37.100"),
                                                      QStringLiteral("libavcodec.so.59.37.100"),
                                                      QStringLiteral("sub/libswscale.so.6.7.100"),
                                                      QStringLiteral("libswscale.so.6>sub/libswscale.so.6.7.100"),
                                                      QStringLiteral("libswresample.so.4>missing.so.4")}
                                       << QStringList{QStringLiteral("libavcodec.so.59.37.100"),
                                                      QStringLiteral("libavutil.so.57.28.100"),
                                                      QStringLiteral("libswscale.so.6")};
    }
    void librariesSection()
    {
        QFETCH(QString, ffmpegName);
        QFETCH(QByteArray, ffmpegBytes);
        QFETCH(QStringList, files);
        QFETCH(QStringList, listed);
        // A fresh folder for each row, so files and links from one row never show up in the next.
        QTemporaryDir dir;
        const QString folder = dir.path();
        const auto writeIn = [&](const QString &name, const QByteArray &bytes) {
            QFile f(folder + QLatin1Char('/') + name);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(bytes);
        };
        writeIn(ffmpegName, ffmpegBytes);
        for (const QString &f : files) {
            // Each entry is either a plain name, written as a 64-bit ELF library, or
            // "name>target", made as a symbolic link to target.
            const QStringList link = f.split(QLatin1Char('>'));
            QDir(folder).mkpath(QFileInfo(link.first()).path());
            if (link.size() == 2)
                QVERIFY(QFile::link(link.at(1), folder + QLatin1Char('/') + link.first()));
            else
                writeIn(f, elf(true, true, 3, 62, false));
        }
        TToolPaths tools;
        tools.ffmpeg = folder + QLatin1Char('/') + ffmpegName;
        const QString report = ToolsReportFor(tools, 18, {});
        // Names are collected only after this heading, so the ffmpeg block above it is not
        // counted.
        const qsizetype at = report.indexOf(QStringLiteral("\r\nFFMPEG LIBRARIES\r\n"));
        QVERIFY(at > 0);
        QStringList names;
        for (const QString &l : report.mid(at).split(QStringLiteral("\r\n")))
            if (l.trimmed().startsWith(QStringLiteral("File name:")))
                names << QFileInfo(l.trimmed().mid(11)).fileName();
        QCOMPARE(names, listed);
        if (listed.isEmpty())
            QVERIFY(report.endsWith(QStringLiteral("\r\nFFMPEG LIBRARIES\r\n")));
    }

    void noFFmpegNoLibrariesSection()
    {
        // With no paths set, each tool still gets a heading, a blank line and an 83-dash rule,
        // from FFmpeg first to MediaInfo last.
        const QString report = ToolsReportFor(TToolPaths{}, 18, {});
        QVERIFY(!report.contains(QStringLiteral("FFMPEG LIBRARIES")));
        QVERIFY(report.startsWith(QStringLiteral("FFmpeg\r\n\r\n") + QString(83, '-') + QStringLiteral("\r\nFFplay\r\n")));
        QVERIFY(report.endsWith(QStringLiteral("\r\nMediaInfo\r\n\r\n") + QString(83, '-')));
    }

    // A system ffmpeg's libraries are in the system's library folder, among others.
    void systemLibraryFolder()
    {
        QTemporaryDir a, b;
        // Empty files are enough; each QFile is opened and closed within its own statement.
        QFile(b.filePath(QStringLiteral("libavutil.so.57"))).open(QIODevice::WriteOnly);
        QFile(b.filePath(QStringLiteral("libavahi-client.so.3"))).open(QIODevice::WriteOnly);
        QFile(b.filePath(QStringLiteral("libavcodec.so.59"))).open(QIODevice::WriteOnly);
        // b holds the libraries, so it is chosen from the candidate folders; a has none.
        QCOMPARE(FFmpegLibraryFolder(QStringLiteral("/usr/bin/ffmpeg"), {a.path(), b.path()}), b.path());
        QCOMPARE(FFmpegLibraryFolder(QStringLiteral("/usr/bin/ffmpeg"), {a.path()}), QString());
        // A tool in an existing folder gets that folder back even with no libraries in it and
        // other candidates given; a missing folder gives an empty result.
        QCOMPARE(FFmpegLibraryFolder(a.filePath(QStringLiteral("ffmpeg")), {b.path()}), a.path());
        QCOMPARE(FFmpegLibraryFolder(a.filePath(QStringLiteral("gone/ffmpeg")), {b.path()}), QString());
        // libavahi-client shares the "libav" prefix, so with the last flag false all three files
        // are returned.
        const QStringList all = FFmpegLibraryFiles(b.path(), false, false);
        const QStringList own = FFmpegLibraryFiles(b.path(), false, true);
        QCOMPARE(all.size(), 3);
        // With the last flag true only the two FFmpeg libraries remain, sorted by path.
        QCOMPARE(own, (QStringList{b.filePath(QStringLiteral("libavcodec.so.59")), b.filePath(QStringLiteral("libavutil.so.57"))}));
    }
};

// A QCoreApplication-based main; the .moc include is needed because the Q_OBJECT class is declared
// in this .cpp file.
QTEST_GUILESS_MAIN(TestToolsReport)
#include "tst_reports_tools.moc"
