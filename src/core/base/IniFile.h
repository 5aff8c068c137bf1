#pragma once

// The one INI engine for every INI-format file the program reads or writes:
// settings, profiles, list files, language files, version files, ffprobe output.
//
// Names match case-insensitively, values are trimmed, keys keep the order in which
// they were first written, and sections or keys the program does not know survive a
// rewrite. Comments (";") and empty lines are not kept. Files are written as UTF-8
// with a byte-order mark and CR LF, atomically. Nothing read changes on a rewrite:
// bytes that are not valid UTF-8 are kept as they were, and text that UTF-8 cannot hold
// (a lone surrogate read from a UTF-16 file) is written as UTF-16 with a mark instead.

#include <QByteArray>
#include <QIODevice>
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

class TIniFile
{
public:
    // Files larger than this are read only up to this size: enough for any real
    // settings or language file, and a garbage file cannot exhaust memory.
    static constexpr qint64 MaxFileSize = 64 * 1024 * 1024;

    TIniFile() = default;
    // Loads fileName when it exists; a missing file gives an empty INI bound to that name.
    explicit TIniFile(const QString &fileName);

    // KeepBytes for files the program may write back; Text for files it only reads
    // and shows (language files), where a damaged byte is better dropped or replaced.
    enum class Decoding { KeepBytes, Text };
    // FirstWins for the program's own files, where a key has one value; KeepAll for
    // tool reports that list every pair as written (the name lookups then find the first).
    enum class DuplicateKeys { FirstWins, KeepAll };
    bool load(const QString &fileName, Decoding decoding = Decoding::KeepBytes);
    void loadFromBytes(const QByteArray &bytes);
    void loadFromText(const QString &text, DuplicateKeys duplicates = DuplicateKeys::FirstWins);
    void clear();

    QString fileName() const { return m_fileName; }
    void setFileName(const QString &fileName) { m_fileName = fileName; }

    bool sectionExists(const QString &section) const;
    bool valueExists(const QString &section, const QString &key) const;
    QStringList sections() const;
    QStringList keys(const QString &section) const;
    // Every (key, value) pair of a section in file order.
    QList<QPair<QString, QString>> pairs(const QString &section) const;

    QString readString(const QString &section, const QString &key, const QString &def = QString()) const;
    int readInteger(const QString &section, const QString &key, int def) const;
    bool readBool(const QString &section, const QString &key, bool def) const;
    double readFloat(const QString &section, const QString &key, double def) const;
    // "[text]" keeps the outer blanks of text.
    QString readBoundedString(const QString &section, const QString &key, const QString &def = QString()) const;

    void writeString(const QString &section, const QString &key, const QString &value);
    void writeInteger(const QString &section, const QString &key, int value);
    void writeBool(const QString &section, const QString &key, bool value);
    void writeFloat(const QString &section, const QString &key, double value);
    void writeBoundedString(const QString &section, const QString &key, const QString &value);

    void deleteKey(const QString &section, const QString &key);
    void eraseSection(const QString &section);
    // Removes every key at once; the section stays, in its place.
    void clearSection(const QString &section);

    QString toText() const;   // CR LF line ends, no byte-order mark
    QByteArray toBytes() const; // UTF-8 (or UTF-16 LE, see above) with byte-order mark

    // Writes the whole file to fileName(); the previous file stays intact on failure.
    // A file that was read only in part (over MaxFileSize), or a UTF-16 file whose
    // bytes were not valid, is never written back over itself: that would cut it off
    // or replace what could not be read.
    bool updateFile() const;
    bool readInPart() const { return m_readInPart; }
    bool hadDecodeErrors() const { return m_decodeErrors; }
    bool saveToFile(const QString &fileName) const;

    // Decimal, or hexadecimal after "0x" or "$", optionally signed, within 32 bits.
    static bool parseInteger(const QString &text, int &value);
    // Byte-order-mark detection; without a mark the locale's encoding. In UTF-8 a byte
    // that is not part of a valid sequence becomes U+DC80 + byte. ok tells whether every
    // byte of a UTF-16 or UTF-32 text was valid; utf16 whether the text was not UTF-8.
    static QString decodeText(const QByteArray &bytes, bool *ok = nullptr, bool *utf16 = nullptr,
                              Decoding decoding = Decoding::KeepBytes);
    // At most maxSize bytes of an open device, read as they come (a pipe or a file
    // under /proc has no size to ask for beforehand).
    static QByteArray readAtMost(QIODevice &device, qint64 maxSize);
    static QString unbound(const QString &value);

private:
    struct Entry {
        QString key;
        QString value;
    };
    struct Section {
        QString name;
        QList<Entry> entries;
        QHash<QString, qsizetype> index; // folded key -> entries position
    };

    const Section *findSection(const QString &section) const;
    Section &sectionForWrite(const QString &section);
    const Entry *findEntry(const QString &section, const QString &key) const;
    void rebuildSectionIndex();

    QString m_fileName;
    bool m_readInPart = false;
    bool m_decodeErrors = false;
    bool m_readWide = false; // read as UTF-16 or UTF-32
    QList<Section> m_sections;
    QHash<QString, qsizetype> m_sectionIndex;
};
