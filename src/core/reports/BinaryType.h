#pragma once

// What kind of program file a tool is, read from its header: ELF on Linux, PE or NE for
// Windows tools kept on shared folders.

#include <QByteArray>
#include <QMap>
#include <QString>

enum class TBinaryFormat { None, Elf, Pe, Ne };

struct TBinaryType {
    TBinaryFormat Format = TBinaryFormat::None;
    bool Readable = false; // the header was complete; else the type is "unknown"
    int Bits = 0;
    bool Executable = false; // runs by itself (ELF: EXEC, or DYN with an interpreter)
    bool Library = false;
    QString Text;            // "64-bit Executable / ELF64 / x86-64"; "unknown" when unreadable
};

// Empty Format for a file that is neither ELF nor MZ (a script, data, a missing file).
TBinaryType ReadBinaryType(const QString &fileName);
// The same from the first bytes of a file (at most the whole file).
TBinaryType BinaryTypeFromHeader(const QByteArray &head, qint64 fileSize);

// The strings of a Windows tool's version resource (first string table):
// "ProductVersion", "FileVersion", "FileDescription" ...; empty without one.
QMap<QString, QString> ReadPeVersionStrings(const QString &fileName);

// Machine names, for the tests' tables as much as for the report.
QString ElfMachineName(quint16 machine);
QString PeMachineName(quint16 machine);
