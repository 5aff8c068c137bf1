/*
 * Holds an INI file in memory as an ordered list of sections, each an ordered list of key/value
 * entries, with hashes from case-folded names to list positions. load reads at most MaxFileSize
 * bytes, decodeText turns them into text, and loadFromText parses the lines; reads go through
 * findSection and findEntry, writes through sectionForWrite. Saving renders toText, encodes it in
 * toBytes and commits through QSaveFile, and the flags load sets decide whether the file may be
 * written back over itself.
 */
#include "core/base/IniFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringConverter>
#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <cmath>
#include <limits>

// The form both indexes use: " Audio " and "audio" name the same section.
static QString fold(const QString &s) { return s.trimmed().toCaseFolded(); }

TIniFile::TIniFile(const QString &fileName)
{
    // An unreadable file leaves the object empty but bound to fileName, so updateFile later
    // creates it.
    load(fileName);
}

bool TIniFile::load(const QString &fileName, Decoding decoding)
{
    // Cleared first, so a failed open leaves no data from a previous load; the name is kept even
    // then.
    clear();
    m_fileName = fileName;
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = readAtMost(f, MaxFileSize);
    bool ok = true, wide = false;
    loadFromText(decodeText(bytes, &ok, &wide, decoding));
    m_decodeErrors = !ok;
    m_readWide = wide;
    // Still not at end after MaxFileSize bytes means the file is longer; saveToFile then refuses
    // to overwrite it.
    m_readInPart = !f.atEnd();
    return true;
}

QByteArray TIniFile::readAtMost(QIODevice &device, qint64 maxSize)
{
    // Asking for maxSize at once would reserve all of it for every small file.
    QByteArray out;
    // Each read asks only for what is left: with maxSize 100000, 65536 bytes, then at most 34464,
    // so the result never exceeds maxSize.
    char buffer[65536];
    while (out.size() < maxSize) {
        const qint64 n = device.read(buffer, std::min<qint64>(sizeof buffer, maxSize - out.size()));
        if (n <= 0)
            break;
        out.append(buffer, n);
    }
    return out;
}

void TIniFile::clear()
{
    m_readInPart = false;
    m_decodeErrors = false;
    m_readWide = false;
    m_sections.clear();
    m_sectionIndex.clear();
}

// UTF-8 in which every byte that is not part of a valid sequence becomes the lone
// surrogate U+DC80 + byte, so that writing the text back restores that byte.
static QString decodeUtf8KeepingBytes(const QByteArray &bytes)
{
    QString out;
    out.reserve(bytes.size());
    const auto *b = reinterpret_cast<const uchar *>(bytes.constData());
    const qsizetype n = bytes.size();
    qsizetype i = 0;
    while (i < n) {
        const uchar c = b[i];
        if (c < 0x80) {
            out += QChar(c);
            ++i;
            continue;
        }
        // The lead byte gives the sequence length and the smallest code point that length may
        // encode; a stray continuation byte or a lead from 0xF8 up leaves len at 0 and is kept
        // alone.
        int len = 0;
        char32_t cp = 0, min = 0;
        if ((c & 0xE0) == 0xC0) {
            len = 2, cp = c & 0x1F, min = 0x80;
        } else if ((c & 0xF0) == 0xE0) {
            len = 3, cp = c & 0x0F, min = 0x800;
        } else if ((c & 0xF8) == 0xF0) {
            len = 4, cp = c & 0x07, min = 0x10000;
        }
        // A sequence cut off by the end of the data is invalid.
        bool valid = len > 0 && i + len <= n;
        for (int k = 1; valid && k < len; ++k) {
            valid = (b[i + k] & 0xC0) == 0x80;
            cp = (cp << 6) | (b[i + k] & 0x3F);
        }
        // Rejects overlong forms (C0 80 decodes to 0, under the minimum 0x80), values past
        // U+10FFFF and encoded surrogates, which would be taken for kept bytes on the way back.
        valid = valid && cp >= min && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF);
        if (!valid) {
            // Only the lead byte is kept, as U+DC80 to U+DCFF since it is at least 0x80; the bytes
            // after it are examined again on their own.
            out += QChar(char16_t(0xDC00 + c));
            ++i;
            continue;
        }
        // Built by hand: QString::fromUcs4 would drop a U+FEFF as a byte-order mark.
        if (cp < 0x10000) {
            out += QChar(char16_t(cp));
        } else {
            out += QChar(QChar::highSurrogate(cp));
            out += QChar(QChar::lowSurrogate(cp));
        }
        i += len;
    }
    return out;
}

// The inverse of decodeUtf8KeepingBytes; false when the text holds a lone surrogate that
// did not come from a kept byte.
static bool encodeUtf8KeepingBytes(const QString &text, QByteArray &out)
{
    out.reserve(out.size() + text.size());
    const qsizetype n = text.size();
    qsizetype runStart = 0; // valid text since the last kept byte, converted in one go
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t u = text.at(i).unicode();
        if (QChar::isHighSurrogate(u) && i + 1 < n && QChar::isLowSurrogate(text.at(i + 1).unicode())) {
            ++i;
        } else if (u >= 0xDC80 && u <= 0xDCFF) {
            out += QStringView(text).mid(runStart, i - runStart).toUtf8();
            out += char(u - 0xDC00);
            runStart = i + 1;
        } else if (QChar::isSurrogate(u)) {
            return false;
        }
    }
    out += QStringView(text).mid(runStart).toUtf8();
    return true;
}

QString TIniFile::decodeText(const QByteArray &bytes, bool *ok, bool *utf16, Decoding decoding)
{
    const auto enc = QStringConverter::encodingForData(bytes);
    const QStringConverter::Encoding e = enc.value_or(QStringConverter::System);
    // Whether the system encoding is UTF-8, tested once per process by encoding one accented
    // letter.
    static const bool localeIsUtf8 = QStringEncoder(QStringConverter::System).encode(QStringLiteral("\u00E9"))
                                     == QByteArray("\xC3\xA9");
    // Only KeepBytes with UTF-8 data, detected or assumed from a UTF-8 locale, keeps bytes;
    // everything else goes through QStringDecoder, which reports invalid input.
    const bool utf8 = decoding == Decoding::KeepBytes && (e == QStringConverter::Utf8 || (!enc && localeIsUtf8));
    QString text;
    if (utf8) {
        text = decodeUtf8KeepingBytes(bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3) : bytes);
        if (ok)
            *ok = true;
    } else {
        QStringDecoder dec(e, QStringConverter::Flag::Default);
        text = dec(bytes);
        if (ok)
            *ok = !dec.hasError();
    }
    // True whenever the byte-keeping path was not taken, so Text decoding and non-UTF-8 locales
    // count as wide too.
    if (utf16)
        *utf16 = !utf8;
    // Whatever left a leading U+FEFF, dropping it lets the first line still start a section with
    // '['.
    if (!text.isEmpty() && text.at(0) == QChar(0xFEFF))
        text.remove(0, 1);
    return text;
}

void TIniFile::loadFromBytes(const QByteArray &bytes)
{
    loadFromText(decodeText(bytes));
}

void TIniFile::loadFromText(const QString &text, DuplicateKeys duplicates)
{
    clear();
    Section *current = nullptr;
    qsizetype pos = 0;
    const qsizetype n = text.size();
    while (pos < n) {
        qsizetype end = pos;
        while (end < n && text.at(end) != QLatin1Char('\n') && text.at(end) != QLatin1Char('\r'))
            ++end;
        const QString line = text.mid(pos, end - pos).trimmed();
        // CR LF, LF and a lone CR all end a line.
        if (end < n && text.at(end) == QLatin1Char('\r') && end + 1 < n && text.at(end + 1) == QLatin1Char('\n'))
            ++end;
        pos = end + 1;

        // ';' starts a comment only at the start of a trimmed line; inside a value it is kept.
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']')) && line.size() >= 2) {
            // "[ Audio ]" opens section "Audio", a header seen again continues the earlier section
            // rather than adding one, and "[]" names a section with an empty name.
            current = &sectionForWrite(line.mid(1, line.size() - 2).trimmed());
            continue;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // Only the first '=' splits, so "a=b=c" gives key a and value "b=c"; lines before the
        // first header and lines starting with '=' are dropped.
        if (!current || eq <= 0)
            continue; // keys outside a section and lines without a name are not data
        const QString key = line.left(eq).trimmed();
        if (key.isEmpty())
            continue;
        const QString folded = key.toCaseFolded();
        // Lookups by name find the first occurrence of a duplicated key.
        if (current->index.contains(folded)) {
            if (duplicates == DuplicateKeys::FirstWins)
                continue;
        } else {
            // The index keeps the position of the first occurrence; under KeepAll later copies are
            // only appended.
            current->index.insert(folded, current->entries.size());
        }
        current->entries.append({key, line.mid(eq + 1).trimmed()});
    }
}

const TIniFile::Section *TIniFile::findSection(const QString &section) const
{
    const auto it = m_sectionIndex.constFind(fold(section));
    return it == m_sectionIndex.constEnd() ? nullptr : &m_sections.at(*it);
}

TIniFile::Section &TIniFile::sectionForWrite(const QString &section)
{
    const QString folded = fold(section);
    const auto it = m_sectionIndex.constFind(folded);
    if (it != m_sectionIndex.constEnd())
        return m_sections[*it];
    m_sectionIndex.insert(folded, m_sections.size());
    m_sections.append(Section{section.trimmed(), {}, {}});
    // The reference lives only until m_sections next grows or shrinks; loadFromText fetches it
    // again on every header.
    return m_sections.last();
}

const TIniFile::Entry *TIniFile::findEntry(const QString &section, const QString &key) const
{
    const Section *s = findSection(section);
    if (!s)
        return nullptr;
    const auto it = s->index.constFind(fold(key));
    return it == s->index.constEnd() ? nullptr : &s->entries.at(*it);
}

bool TIniFile::sectionExists(const QString &section) const
{
    return findSection(section) != nullptr;
}

bool TIniFile::valueExists(const QString &section, const QString &key) const
{
    return findEntry(section, key) != nullptr;
}

QStringList TIniFile::sections() const
{
    QStringList out;
    for (const Section &s : m_sections)
        out << s.name;
    return out;
}

QStringList TIniFile::keys(const QString &section) const
{
    QStringList out;
    if (const Section *s = findSection(section))
        for (const Entry &e : s->entries)
            out << e.key;
    return out;
}

QList<QPair<QString, QString>> TIniFile::pairs(const QString &section) const
{
    QList<QPair<QString, QString>> out;
    if (const Section *s = findSection(section)) {
        out.reserve(s->entries.size());
        for (const Entry &e : s->entries)
            out.append({e.key, e.value});
    }
    return out;
}

QString TIniFile::readString(const QString &section, const QString &key, const QString &def) const
{
    const Entry *e = findEntry(section, key);
    return e ? e->value : def;
}

bool TIniFile::parseInteger(const QString &text, int &value)
{
    QString s = text.trimmed();
    bool negative = false;
    if (s.startsWith(QLatin1Char('-')) || s.startsWith(QLatin1Char('+'))) {
        // The sign comes before any prefix: "-0x10" gives -16, while "0x-10" fails the digit
        // check.
        negative = s.at(0) == QLatin1Char('-');
        s.remove(0, 1);
    }
    int base = 10;
    if (s.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
        base = 16;
        s.remove(0, 2);
    } else if (s.startsWith(QLatin1Char('$'))) {
        base = 16;
        s.remove(0, 1);
    }
    if (s.isEmpty())
        return false;
    // Checked by hand so only plain digits reach toULongLong: no second sign and no blanks after
    // the first.
    for (const QChar c : std::as_const(s)) {
        const bool digit = base == 10 ? (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
                                      : QStringLiteral("0123456789abcdefABCDEF").contains(c);
        if (!digit)
            return false;
    }
    bool ok = false;
    const qulonglong magnitude = s.toULongLong(&ok, base);
    if (!ok)
        return false;
    qint64 v;
    // Non-negative hexadecimal up to eight digits wraps into 32 bits, so "$80000000" gives the
    // smallest int.
    if (base == 16 && !negative && magnitude <= 0xFFFFFFFFull) {
        // "$FFFFFFFF" is -1 in a 32-bit integer, as colours are written.
        v = qint64(qint32(quint32(magnitude)));
    } else {
        // Everything else must fit an int, with one more allowed when negative: "-2147483648"
        // passes, "2147483648" and "-$FFFFFFFF" fail.
        if (magnitude > qulonglong(std::numeric_limits<qint32>::max()) + (negative ? 1 : 0))
            return false;
        v = negative ? -qint64(magnitude) : qint64(magnitude);
    }
    value = int(v);
    return true;
}

int TIniFile::readInteger(const QString &section, const QString &key, int def) const
{
    const Entry *e = findEntry(section, key);
    int v = 0;
    // A value that does not parse, such as "12abc", gives def, as does a missing key.
    return (e && parseInteger(e->value, v)) ? v : def;
}

bool TIniFile::readBool(const QString &section, const QString &key, bool def) const
{
    const Entry *e = findEntry(section, key);
    int v = 0;
    return (e && parseInteger(e->value, v)) ? v != 0 : def;
}

double TIniFile::readFloat(const QString &section, const QString &key, double def) const
{
    const Entry *e = findEntry(section, key);
    if (!e)
        return def;
    QString s = e->value;
    // A decimal comma is accepted, so "1,5" reads as 1.5; infinities and NaN fall back to def.
    s.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = s.toDouble(&ok);
    return (ok && std::isfinite(v)) ? v : def;
}

QString TIniFile::unbound(const QString &value)
{
    QString s = value;
    if (s.startsWith(QLatin1Char('[')))
        s.remove(0, 1);
    if (s.endsWith(QLatin1Char(']')))
        s.chop(1);
    return s;
}

QString TIniFile::readBoundedString(const QString &section, const QString &key, const QString &def) const
{
    const Entry *e = findEntry(section, key);
    // The brackets shield outer blanks from the trimming done on load: "[ x ]" reads as " x ".
    return e ? unbound(e->value) : def;
}

void TIniFile::writeString(const QString &section, const QString &key, const QString &value)
{
    Section &s = sectionForWrite(section);
    const QString folded = fold(key);
    const auto it = s.index.constFind(folded);
    // An existing key keeps its position and first spelling; only the value changes.
    if (it != s.index.constEnd()) {
        s.entries[*it].value = value;
        return;
    }
    s.index.insert(folded, s.entries.size());
    // A new key goes to the end of its section, and a missing section is created at the end of the
    // file.
    s.entries.append({key.trimmed(), value});
}

void TIniFile::writeInteger(const QString &section, const QString &key, int value)
{
    writeString(section, key, QString::number(value));
}

void TIniFile::writeBool(const QString &section, const QString &key, bool value)
{
    writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void TIniFile::writeFloat(const QString &section, const QString &key, double value)
{
    writeString(section, key, QString::number(value, 'g', 15));
}

void TIniFile::writeBoundedString(const QString &section, const QString &key, const QString &value)
{
    writeString(section, key, QLatin1Char('[') + value + QLatin1Char(']'));
}

void TIniFile::deleteKey(const QString &section, const QString &key)
{
    const auto sit = m_sectionIndex.constFind(fold(section));
    if (sit == m_sectionIndex.constEnd())
        return;
    Section &s = m_sections[*sit];
    const auto it = s.index.constFind(fold(key));
    if (it == s.index.constEnd())
        return;
    // Only the first occurrence goes; the positions after it shift down, so the index is rebuilt,
    // and a remaining duplicate becomes the one lookups find.
    s.entries.removeAt(*it);
    s.index.clear();
    for (qsizetype i = 0; i < s.entries.size(); ++i) {
        const QString folded = s.entries.at(i).key.toCaseFolded();
        if (!s.index.contains(folded)) // the first of duplicates
            s.index.insert(folded, i);
    }
}

void TIniFile::eraseSection(const QString &section)
{
    const auto it = m_sectionIndex.constFind(fold(section));
    if (it == m_sectionIndex.constEnd())
        return;
    // Later sections shift down, so every position in the section index is rebuilt.
    m_sections.removeAt(*it);
    rebuildSectionIndex();
}

void TIniFile::clearSection(const QString &section)
{
    const auto it = m_sectionIndex.constFind(fold(section));
    if (it == m_sectionIndex.constEnd())
        return;
    Section &s = m_sections[*it];
    s.entries.clear();
    s.index.clear();
}

void TIniFile::rebuildSectionIndex()
{
    m_sectionIndex.clear();
    for (qsizetype i = 0; i < m_sections.size(); ++i)
        m_sectionIndex.insert(m_sections.at(i).name.toCaseFolded(), i);
}

// A line break inside a value would start a new key on the next read.
static QString oneLine(const QString &s)
{
    // A CR LF pair and each lone CR or LF become one blank, so a name or value of two lines is
    // written as one.
    if (!s.contains(QLatin1Char('\n')) && !s.contains(QLatin1Char('\r')))
        return s;
    QString out = s;
    out.replace(QLatin1String("\r\n"), QLatin1String(" "));
    out.replace(QLatin1Char('\r'), QLatin1Char(' '));
    out.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return out;
}

QString TIniFile::toText() const
{
    QString out;
    bool first = true;
    for (const Section &s : m_sections) {
        if (!first)
            out += QLatin1String("\r\n");
        first = false;
        out += QLatin1Char('[') + oneLine(s.name) + QLatin1String("]\r\n");
        for (const Entry &e : s.entries)
            out += oneLine(e.key) + QLatin1Char('=') + oneLine(e.value) + QLatin1String("\r\n");
    }
    return out;
}

QByteArray TIniFile::toBytes() const
{
    const QString text = toText();
    QByteArray out("\xEF\xBB\xBF");
    // Bytes that were not valid UTF-8 go back as they came; a lone surrogate read from a
    // UTF-16 file has no UTF-8 form and would become "?": UTF-16 keeps every code unit.
    if ((!m_readWide || text.isValidUtf16()) && encodeUtf8KeepingBytes(text, out))
        return out;
    // When UTF-8 cannot hold the text, the bytes built so far are dropped and the whole text is
    // written as UTF-16 LE with a mark.
    QStringEncoder enc(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
    return enc.encode(text);
}

bool TIniFile::updateFile() const
{
    return saveToFile(m_fileName);
}

bool TIniFile::saveToFile(const QString &fileName) const
{
    if (fileName.isEmpty())
        return false;
    // The guard compares files, not names, so a file read in part or with decode errors can still
    // be saved under another name.
    if ((m_readInPart || m_decodeErrors) && QFileInfo(fileName) == QFileInfo(m_fileName))
        return false;
    QSaveFile f(fileName);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    const QByteArray data = toBytes();
    // A short write is abandoned, leaving the old file untouched; commit replaces it only after
    // everything was written.
    if (f.write(data) != data.size()) {
        f.cancelWriting();
        return false;
    }
    return f.commit();
}
