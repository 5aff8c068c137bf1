/*
 * Identifies executable files from their first bytes and reads version strings from Windows PE
 * files. ReadBinaryType reads the first 64 KiB, and BinaryTypeFromHeader chooses the ELF or MZ
 * reader by signature. Each reader fills a TBinaryType with format, bit width, kind and a one-line
 * text, and returns an "unknown" result of its format when a field is out of range.
 * ReadPeVersionStrings instead seeks through the whole file with TFileReader: it follows the
 * section table and the resource directory to the version resource, then walks its nested blocks
 * to collect key/value strings. Fields are read through readUint, which checks bounds and applies
 * the byte order.
 */
#include "core/reports/BinaryType.h"

#include <QFile>
#include <QtEndian>

#include <algorithm>

namespace {

// Program headers can lie anywhere in the first pages; a tool's header fits in these.
constexpr qint64 HeadBytes = 65536;

// An unsigned integer of T's size at byte at, in the header's byte order.
template <class T>
bool readUint(const QByteArray &b, qint64 at, bool le, T &v)
{
    // The whole field must lie inside the buffer; a negative position, or one that runs past the
    // end, returns false and leaves v untouched.
    if (at < 0 || at + qint64(sizeof(T)) > b.size())
        return false;
    const void *p = b.constData() + at;
    v = le ? qFromLittleEndian<T>(p) : qFromBigEndian<T>(p);
    return true;
}

TBinaryType unknown(TBinaryFormat format)
{
    TBinaryType t;
    t.Format = format;
    t.Text = QStringLiteral("unknown");
    return t;
}

TBinaryType readElf(const QByteArray &b)
{
    TBinaryType t = unknown(TBinaryFormat::Elf);
    // 20 bytes cover the identification bytes plus the type and machine fields at 16 and 18.
    if (b.size() < 20)
        return t;
    // Byte 4 is the class (1 for 32-bit, 2 for 64-bit) and byte 5 the byte order (1 little, 2
    // big); any other value gives unknown.
    const int cls = uchar(b[4]);
    const int data = uchar(b[5]);
    if ((cls != 1 && cls != 2) || (data != 1 && data != 2))
        return t;
    const bool le = data == 1;
    const bool is64 = cls == 2;
    quint16 type = 0, machine = 0, phentsize = 0, phnum = 0;
    quint64 phoff = 0;
    if (!readUint(b, 16, le, type) || !readUint(b, 18, le, machine))
        return t;
    // The program-header offset, entry size and entry count sit at different offsets in the two
    // classes, and the header must be complete: 64 bytes for ELF64, 52 for ELF32.
    if (is64) {
        if (b.size() < 64 || !readUint(b, 32, le, phoff) || !readUint(b, 54, le, phentsize) || !readUint(b, 56, le, phnum))
            return t;
    } else {
        quint32 off32 = 0;
        if (b.size() < 52 || !readUint(b, 28, le, off32) || !readUint(b, 42, le, phentsize) || !readUint(b, 44, le, phnum))
            return t;
        phoff = off32;
    }
    QString kind;
    // Type 1 is an object, 2 an executable, 3 is decided by its program headers and 4 is a core
    // dump; any other type gives unknown.
    switch (type) {
    case 1: kind = QStringLiteral("Object"); break;
    case 2: kind = QStringLiteral("Executable"); t.Executable = true; break;
    case 3: {
        // A position-independent program is a shared object with an interpreter.
        if (phnum > 0 && phentsize < 4)
            return t;
        bool interp = false;
        for (quint32 i = 0; i < phnum; ++i) {
            // Entry i lies at phoff + i * phentsize. A table reaching beyond the bytes read makes
            // the whole result unknown.
            const quint64 at = phoff + quint64(i) * phentsize;
            quint32 ptype = 0;
            if (at > quint64(b.size()) || !readUint(b, qint64(at), le, ptype))
                return t;
            // Entries of type 3 mark an interpreter; a type-3 file without one is reported as a
            // library.
            if (ptype == 3)
                interp = true;
        }
        t.Executable = interp;
        t.Library = !interp;
        kind = interp ? QStringLiteral("Executable") : QStringLiteral("Library");
        break;
    }
    case 4: kind = QStringLiteral("Core dump"); break;
    default: return t;
    }
    t.Readable = true;
    t.Bits = is64 ? 64 : 32;
    // For example, a 64-bit program with machine 62 reads "64-bit Executable / ELF64 / x86-64".
    t.Text = QStringLiteral("%1-bit %2 / %3 / %4")
                 .arg(t.Bits)
                 .arg(kind, is64 ? QStringLiteral("ELF64") : QStringLiteral("ELF32"), ElfMachineName(machine));
    return t;
}

TBinaryType readMz(const QByteArray &b)
{
    quint32 lfanew = 0;
    // The offset at 0x3C points to the new header. When the offset or the two signature bytes lie
    // outside the head, the result is unknown PE.
    if (!readUint(b, 0x3C, true, lfanew) || lfanew + 2 > quint64(b.size()))
        return unknown(TBinaryFormat::Pe);
    const QByteArray sig = b.mid(lfanew, 4);
    // NE is recognised by its two-byte signature alone, and no further fields are read.
    if (sig.startsWith("NE")) {
        TBinaryType t;
        t.Format = TBinaryFormat::Ne;
        t.Readable = true;
        t.Bits = 16;
        t.Executable = true;
        t.Text = QStringLiteral("16-bit Win16 NE");
        return t;
    }
    TBinaryType t = unknown(TBinaryFormat::Pe);
    if (sig != QByteArray("PE\0\0", 4))
        return t;
    quint16 machine = 0, characteristics = 0, magic = 0;
    // The machine field follows the signature; the characteristics sit 22 bytes after the
    // signature's start and the optional header's magic 24 bytes after it.
    if (!readUint(b, lfanew + 4, true, machine) || !readUint(b, lfanew + 22, true, characteristics)
        || !readUint(b, lfanew + 24, true, magic))
        return t;
    if (magic != 0x10B && magic != 0x20B)
        return t;
    // Bit 0x2000 wins over 0x0002, so a file with both bits is a library. A file with neither bit
    // is an object.
    const bool dll = characteristics & 0x2000;
    const bool exe = characteristics & 0x0002;
    t.Readable = true;
    t.Bits = magic == 0x20B ? 64 : 32;
    t.Library = dll;
    t.Executable = exe && !dll;
    const QString kind = dll ? QStringLiteral("Library") : exe ? QStringLiteral("Executable") : QStringLiteral("Object");
    t.Text = QStringLiteral("%1-bit %2 / Win %3 / %4")
                 .arg(t.Bits)
                 .arg(kind, magic == 0x20B ? QStringLiteral("PE32+") : QStringLiteral("PE32"), PeMachineName(machine));
    return t;
}

// Reads little-endian fields anywhere in a file; the resource section of a large tool
// lies far beyond its header.
class TFileReader
{
public:
    explicit TFileReader(QFile &f) : m_f(f) {}
    QByteArray bytes(qint64 at, qint64 n)
    {
        // Reads over 1 MiB are refused, and a short read returns empty bytes, so u16 and u32 fail
        // instead of reading past the end.
        if (at < 0 || n < 0 || n > (qint64(1) << 20) || !m_f.seek(at))
            return {};
        const QByteArray b = m_f.read(n);
        return b.size() == n ? b : QByteArray();
    }
    bool u16(qint64 at, quint16 &v) { return readUint(bytes(at, 2), 0, true, v); }
    bool u32(qint64 at, quint32 &v) { return readUint(bytes(at, 4), 0, true, v); }

private:
    QFile &m_f;
};

struct TSection {
    quint32 va, vsize, rawSize, rawPtr;
};

qint64 rvaToOffset(const QList<TSection> &sections, quint32 rva)
{
    for (const TSection &s : sections) {
        // The span is the larger of the virtual and raw sizes. For example, with va 0x1000 and
        // rawPtr 0x400, rva 0x1234 maps to file offset 0x634.
        const quint32 span = std::max(s.vsize, s.rawSize);
        if (rva >= s.va && rva - s.va < span)
            return qint64(s.rawPtr) + (rva - s.va);
    }
    // Returns -1 when no section holds the address; TFileReader rejects that offset.
    return -1;
}

// One entry of a resource directory: with id >= 0 the entry of that id, else the first.
bool resourceEntry(TFileReader &r, qint64 base, quint32 dirOffset, int id, quint32 &target)
{
    quint16 named = 0, ids = 0;
    // A directory stores the counts of named and id entries at 12 and 14, followed by 8-byte
    // entries from byte 16.
    if (!r.u16(base + dirOffset + 12, named) || !r.u16(base + dirOffset + 14, ids))
        return false;
    for (int i = 0; i < named + ids; ++i) {
        quint32 name = 0, data = 0;
        const qint64 at = base + dirOffset + 16 + qint64(i) * 8;
        if (!r.u32(at, name) || !r.u32(at + 4, data))
            return false;
        // Named entries have the top bit set in their name word, so they never match an id.
        if (id < 0 || (!(name & 0x80000000u) && name == quint32(id))) {
            // The data word, taken relative to base, is a subdirectory offset when its top bit is
            // set and a data-entry offset otherwise.
            target = data;
            return true;
        }
    }
    return false;
}

struct TVersionBlock {
    int end = 0;
    QString key;
    int valueStart = 0;
    int valueBytes = 0;
    int childStart = 0;
};

int align4(int v)
{
    // Rounds up to a multiple of 4: 5 becomes 8, and 8 stays 8.
    return (v + 3) & ~3;
}

// One VS_VERSIONINFO-style block at pos, within limit.
bool versionBlock(const QByteArray &b, int pos, int limit, TVersionBlock &out)
{
    quint16 length = 0, valueLength = 0, type = 0;
    if (!readUint(b, pos, true, length) || !readUint(b, pos + 2, true, valueLength) || !readUint(b, pos + 4, true, type))
        return false;
    // A block needs at least its 6-byte header (length, value length, type) and must end inside
    // its parent.
    if (length < 6 || pos + length > limit)
        return false;
    out.end = pos + length;
    int k = pos + 6;
    out.key.clear();
    quint16 ch = 0;
    while (readUint(b, k, true, ch) && ch != 0 && k < out.end) {
        out.key += QChar(ch);
        k += 2;
    }
    // The value starts after the key's zero terminator, aligned to 4. Key "VS_VERSION_INFO" (15
    // characters) in a block at 0 ends at 36, so the value starts at align4(38) = 40.
    out.valueStart = align4(k + 2);
    // With type 1 the value length counts UTF-16 units, so the byte count is doubled.
    out.valueBytes = type == 1 ? valueLength * 2 : valueLength;
    out.childStart = align4(out.valueStart + out.valueBytes);
    return out.valueStart <= out.end;
}

QString utf16At(const QByteArray &b, int pos, int end)
{
    QString s;
    quint16 ch = 0;
    // Stops at a zero unit or at end, whichever comes first.
    while (pos + 2 <= end && readUint(b, pos, true, ch) && ch != 0) {
        s += QChar(ch);
        pos += 2;
    }
    return s;
}

} // namespace

QMap<QString, QString> ReadPeVersionStrings(const QString &fileName)
{
    QMap<QString, QString> out;
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly))
        return out;
    TFileReader r(f);
    quint32 lfanew = 0;
    quint16 sectionCount = 0, optSize = 0, magic = 0;
    // The file must start with "MZ" and carry the PE signature at the offset stored at 0x3C. Then
    // the section count, optional-header size and magic are read.
    if (r.bytes(0, 2) != "MZ" || !r.u32(0x3C, lfanew) || r.bytes(lfanew, 4) != QByteArray("PE\0\0", 4)
        || !r.u16(lfanew + 6, sectionCount) || !r.u16(lfanew + 20, optSize) || !r.u16(lfanew + 24, magic))
        return out;
    const qint64 opt = qint64(lfanew) + 24;
    // The data directories follow the optional header's fixed part, which is 96 bytes for PE32 and
    // 112 for PE32+; the 4 bytes just before them hold the directory count.
    const qint64 dirs = opt + (magic == 0x20B ? 112 : 96);
    quint32 count = 0, resRva = 0, resSize = 0;
    // The resource directory is the third 8-byte entry (dirs + 16), so a count below 3 means none.
    // An address of 0 means there are no resources.
    if ((magic != 0x10B && magic != 0x20B) || !r.u32(dirs - 4, count) || count < 3 || !r.u32(dirs + 16, resRva)
        || !r.u32(dirs + 20, resSize) || resRva == 0)
        return out;
    QList<TSection> sections;
    // Section headers are 40 bytes each and follow the optional header; at most 96 are read.
    for (int i = 0; i < std::min<int>(sectionCount, 96); ++i) {
        const qint64 at = opt + optSize + qint64(i) * 40;
        TSection s{};
        if (!r.u32(at + 12, s.va) || !r.u32(at + 8, s.vsize) || !r.u32(at + 16, s.rawSize) || !r.u32(at + 20, s.rawPtr))
            return out;
        sections << s;
    }
    const qint64 base = rvaToOffset(sections, resRva);
    // The first two steps must lead to subdirectories (top bit set) and the last to a data entry
    // (top bit clear); any other shape gives an empty map.
    quint32 e = 0;
    // Type RT_VERSION, then its first name and first language.
    if (base < 0 || !resourceEntry(r, base, 0, 16, e) || !(e & 0x80000000u)
        || !resourceEntry(r, base, e & 0x7FFFFFFFu, -1, e) || !(e & 0x80000000u)
        || !resourceEntry(r, base, e & 0x7FFFFFFFu, -1, e) || (e & 0x80000000u))
        return out;
    quint32 dataRva = 0, dataSize = 0;
    // The data entry holds an RVA, which is mapped through the sections like any other, not an
    // offset from base.
    if (!r.u32(base + e, dataRva) || !r.u32(base + e + 4, dataSize))
        return out;
    // Data outside every section, or larger than 1 MiB, gives empty bytes and so an empty map.
    const QByteArray v = r.bytes(rvaToOffset(sections, dataRva), dataSize);
    TVersionBlock root;
    if (v.isEmpty() || !versionBlock(v, 0, int(v.size()), root) || root.key != QLatin1String("VS_VERSION_INFO"))
        return out;
    for (int pos = root.childStart; pos < root.end;) {
        TVersionBlock info;
        if (!versionBlock(v, pos, root.end, info))
            break;
        // Children other than StringFileInfo, such as VarFileInfo, are skipped.
        if (info.key == QLatin1String("StringFileInfo")) {
            TVersionBlock table;
            if (versionBlock(v, info.childStart, info.end, table)) {
                for (int sp = table.childStart; sp < table.end;) {
                    TVersionBlock str;
                    if (!versionBlock(v, sp, table.end, str))
                        break;
                    // Each string block's key becomes the name. Its value is clipped to the end of
                    // the block.
                    out.insert(str.key, utf16At(v, str.valueStart, std::min(str.end, str.valueStart + str.valueBytes)));
                    sp = align4(str.end);
                }
            }
            // Only the first StringFileInfo and its first table are read; tables for further
            // languages are ignored.
            break;
        }
        pos = align4(info.end);
    }
    return out;
}

QString ElfMachineName(quint16 machine)
{
    switch (machine) {
    case 2: return QStringLiteral("SPARC");
    case 3: return QStringLiteral("x86");
    case 8: return QStringLiteral("MIPS");
    case 20: return QStringLiteral("PowerPC");
    case 21: return QStringLiteral("PowerPC64");
    case 22: return QStringLiteral("S/390");
    case 40: return QStringLiteral("ARM");
    case 43: return QStringLiteral("SPARC V9");
    case 50: return QStringLiteral("IA-64");
    case 62: return QStringLiteral("x86-64");
    case 183: return QStringLiteral("AArch64");
    case 243: return QStringLiteral("RISC-V");
    case 258: return QStringLiteral("LoongArch");
    default: return QStringLiteral("machine %1").arg(machine);
    }
}

QString PeMachineName(quint16 machine)
{
    switch (machine) {
    case 0x0000: return QStringLiteral("IMAGE_FILE_MACHINE_UNKNOWN");
    case 0x014C: return QStringLiteral("IMAGE_FILE_MACHINE_I386");
    case 0x0166: return QStringLiteral("IMAGE_FILE_MACHINE_R4000");
    case 0x01C0: return QStringLiteral("IMAGE_FILE_MACHINE_ARM");
    case 0x01C2: return QStringLiteral("IMAGE_FILE_MACHINE_THUMB");
    case 0x01C4: return QStringLiteral("IMAGE_FILE_MACHINE_ARMNT");
    case 0x01F0: return QStringLiteral("IMAGE_FILE_MACHINE_POWERPC");
    case 0x0200: return QStringLiteral("IMAGE_FILE_MACHINE_IA64");
    case 0x0EBC: return QStringLiteral("IMAGE_FILE_MACHINE_EBC");
    case 0x5064: return QStringLiteral("IMAGE_FILE_MACHINE_RISCV64");
    case 0x6264: return QStringLiteral("IMAGE_FILE_MACHINE_LOONGARCH64");
    case 0x8664: return QStringLiteral("IMAGE_FILE_MACHINE_AMD64");
    case 0xAA64: return QStringLiteral("IMAGE_FILE_MACHINE_ARM64");
    // For example, 0x1d3 gives "0x01D3": padded to four hex digits and upper-cased, then the
    // prefix is turned back to lower case.
    default: return QStringLiteral("0x%1").arg(machine, 4, 16, QLatin1Char('0')).toUpper().replace(QLatin1String("0X"), QLatin1String("0x"));
    }
}

TBinaryType BinaryTypeFromHeader(const QByteArray &head, qint64 fileSize)
{
    Q_UNUSED(fileSize);
    if (head.startsWith("\x7F" "ELF"))
        return readElf(head);
    if (head.startsWith("MZ"))
        return readMz(head);
    // Any other content, including a file too short for a signature, gives a default TBinaryType.
    return {};
}

TBinaryType ReadBinaryType(const QString &fileName)
{
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    // At most the first 64 KiB are read; a file that cannot be opened gives the default result.
    const QByteArray head = f.read(HeadBytes);
    return BinaryTypeFromHeader(head, f.size());
}
