#pragma once

// List files of favourite folders ("directories.ini", and the list editor's
// ".dirlist" files): one INI section per entry with "Active" and "Value", UTF-8 with a
// byte-order mark and CR LF.

#include "core/base/AppParams.h"

#include <QList>
#include <QString>

// A folder value as the lists keep it: without a trailing "." that names the folder
// itself and without trailing separators; the root stays "/".
QString NormaliseDirListValue(const QString &value);

// "Item_" and the 1-based number with at least two digits.
QString DirListSectionName(int number);

// Appends every section of the file, in file order and whatever its name, as an entry:
// "Value" without one leading "[" and one trailing "]" (normalised when asked),
// "Active" non-zero or absent meaning active. Entries whose value ends up empty are
// left out. A missing or unreadable file leaves the list as it was.
void ReadDirListFile(const QString &fileName, QList<TListFileRec> &list, bool normalise);

// Writes the list atomically: the encoding line when asked, ";" + comment when the
// comment is not empty, then one section per entry followed by an empty line. Values
// that hold a line break cannot be kept in the file and are left out. False when the
// file could not be written (the old one then stays).
bool WriteDirListFile(const QString &fileName, const QList<TListFileRec> &list, bool withEncodingLine, bool normalise,
                      const QString &comment = QString());

// Keeps the last of every group of entries naming the same folder (trimmed, compared
// with a trailing separator, ignoring case when asked), each with its own flag, in
// their order. Lists over 1000 entries are left alone.
void RemoveDirListDuplicates(QList<TListFileRec> &list, bool ignoreCase);

// Appends an entry and returns its index.
int AddDirListEntry(QList<TListFileRec> &list, bool active, const QString &value);

// The values of the active entries, in list order: what the output-folder box offers.
QStringList ActiveDirListValues(const QList<TListFileRec> &list);
