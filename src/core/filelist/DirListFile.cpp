/*
 * Reads and writes favourite-folder list files. The INI text is parsed here line by line, so every
 * section is an entry, even when several sections share a name. Writing builds the whole text
 * first and replaces the file through QSaveFile. Normalising and duplicate removal work on
 * TListFileRec lists between reading and writing.
 */
#include "core/filelist/DirListFile.h"

#include "core/base/IniFile.h"
#include "core/base/Procs.h"

#include <QFile>
#include <QSaveFile>
#include <QSet>

namespace {

// Far beyond any real list; a garbage file cannot exhaust memory.
constexpr qint64 MaxDirListBytes = 16 * 1024 * 1024;
// Lists longer than this are returned unchanged by RemoveDirListDuplicates.
constexpr int MaxDuplicateCheck = 1000;

// The first Value and the first Active of one section. The flags tell a key that is absent from a
// key that is present but empty.
struct RawEntry {
    QString value;
    bool hasValue = false;
    QString active;
    bool hasActive = false;
};

// Sections in file order, duplicates of a name included: each one is an entry.
QList<RawEntry> parseSections(const QString &text)
{
    QList<RawEntry> out;
    bool inSection = false;
    // Lines are split on LF only; trimmed() then removes the CR of each CR LF line.
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (QString line : lines) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
            continue;
        // Any bracketed line opens a new entry, whatever its name. Key lines before the first
        // section are ignored.
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            out.append(RawEntry{});
            inSection = true;
            continue;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // Lines with no "=" or with an empty key are skipped.
        if (!inSection || eq <= 0)
            continue;
        const QString key = line.left(eq).trimmed();
        const QString value = line.mid(eq + 1).trimmed();
        // out is never empty here, because inSection is set only right after an append.
        RawEntry &e = out.last();
        // The first of a repeated key counts, as in every INI file of the program.
        if (key.compare(QLatin1String("Value"), Qt::CaseInsensitive) == 0 && !e.hasValue) {
            e.value = value;
            e.hasValue = true;
        } else if (key.compare(QLatin1String("Active"), Qt::CaseInsensitive) == 0 && !e.hasActive) {
            e.active = value;
            e.hasActive = true;
        }
    }
    return out;
}

// A single "/" is added so that "a/b" and "a/b/" give the same key. "a/b//" still differs, since
// only one separator is added.
QString comparisonKey(const QString &value, bool ignoreCase)
{
    QString k = value.trimmed();
    if (!k.endsWith(QLatin1Char('/')))
        k += QLatin1Char('/');
    return ignoreCase ? k.toUpper() : k;
}

} // namespace

QString NormaliseDirListValue(const QString &value)
{
    if (value.isEmpty())
        return value;
    QString s = StripTrailingDelimiter(value);
    // Every trailing separator goes, not only one. "/" and "//" both end up empty here and are
    // then returned as "/".
    while (s.endsWith(QLatin1Char('/')))
        s.chop(1);
    // "/" is a folder too; only a value that was nothing but separators ends up empty.
    if (s.isEmpty() && value.startsWith(QLatin1Char('/')))
        return QStringLiteral("/");
    return s;
}

QString DirListSectionName(int number)
{
    // For example, 7 gives "Item_07" and 123 gives "Item_123".
    return QStringLiteral("Item_") + QString::number(number).rightJustified(2, QLatin1Char('0'));
}

void ReadDirListFile(const QString &fileName, QList<TListFileRec> &list, bool normalise)
{
    QFile f(fileName);
    // An empty name or a file that cannot be opened leaves list as it was.
    if (fileName.isEmpty() || !f.open(QIODevice::ReadOnly))
        return;
    const QString text = TIniFile::decodeText(TIniFile::readAtMost(f, MaxDirListBytes), nullptr, nullptr, TIniFile::Decoding::Text);
    for (const RawEntry &e : parseSections(text)) {
        // The brackets added by WriteDirListFile are removed only after parseSections has trimmed
        // the line, so spaces inside them survive.
        QString value = TIniFile::unbound(e.value);
        if (normalise)
            value = NormaliseDirListValue(value);
        // Sections with no Value key are dropped here too, since their value is empty.
        if (value.isEmpty())
            continue;
        bool active = true;
        if (e.hasActive) {
            int n = 0;
            // Text that is no number reads as the default, as an INI integer does.
            active = TIniFile::parseInteger(e.active, n) ? n != 0 : true;
        }
        list.append(TListFileRec{active, value});
    }
}

bool WriteDirListFile(const QString &fileName, const QList<TListFileRec> &list, bool withEncodingLine, bool normalise,
                      const QString &comment)
{
    const QString eol = QStringLiteral("\r\n");
    QString text;
    if (withEncodingLine)
        text += QStringLiteral(";Encoding: UTF-8") + eol;
    if (!comment.isEmpty())
        text += QLatin1Char(';') + comment + eol;
    // Numbers count only the entries written, so a skipped value leaves no gap in the section
    // names.
    int number = 0;
    for (const TListFileRec &r : list) {
        const QString value = normalise ? NormaliseDirListValue(r.ItemValue) : r.ItemValue;
        // The test runs on the normalised value. A line break would split it into further lines
        // when the file is read back.
        if (value.contains(QLatin1Char('\n')) || value.contains(QLatin1Char('\r')))
            continue;
        text += QLatin1Char('[') + DirListSectionName(++number) + QLatin1Char(']') + eol;
        text += QStringLiteral("Active=") + (r.Active ? QLatin1Char('1') : QLatin1Char('0')) + eol;
        text += QStringLiteral("Value=[") + value + QLatin1Char(']') + eol;
        text += eol;
    }
    QSaveFile f(fileName);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    // UTF-8 byte-order mark ahead of the text.
    f.write("\xEF\xBB\xBF");
    f.write(text.toUtf8());
    // The old file is replaced only when the commit succeeds; if it fails, the old file stays.
    return f.commit();
}

void RemoveDirListDuplicates(QList<TListFileRec> &list, bool ignoreCase)
{
    if (list.isEmpty() || list.size() > MaxDuplicateCheck)
        return;
    QSet<QString> seen;
    QList<TListFileRec> kept;
    // From the last to the first: the last of each group survives.
    for (qsizetype i = list.size() - 1; i >= 0; --i) {
        const QString key = comparisonKey(list.at(i).ItemValue, ignoreCase);
        if (seen.contains(key))
            continue;
        seen.insert(key);
        // Prepending while walking backwards keeps the survivors in their original order.
        kept.prepend(list.at(i));
    }
    list = kept;
}

int AddDirListEntry(QList<TListFileRec> &list, bool active, const QString &value)
{
    list.append(TListFileRec{active, value});
    return int(list.size()) - 1;
}

QStringList ActiveDirListValues(const QList<TListFileRec> &list)
{
    QStringList out;
    for (const TListFileRec &r : list)
        if (r.Active)
            out << r.ItemValue;
    return out;
}
