#pragma once

// Originals to the freedesktop trash, never deleted. Written here rather than with
// QFile::moveToTrash (Qt 6.4), which writes the original path unescaped, loops forever when
// the info folder refuses writes, accepts another user's volume trash and reports success
// after an info file it could not write.
//
// A file goes to the home trash when it lies on the same device, else to its volume's
// trash ("<top>/.Trash/<uid>" under a sticky ".Trash", else a private "<top>/.Trash-<uid>").
// Its info file is written and synced first; the file is renamed only then, and the info
// file is taken back when that fails. Any other outcome leaves the original where it was.

#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace Platform {

struct TTrashResult {
    bool Moved = false;
    QString TrashedPath; // where the file is now, when moved
    QString Error;       // why it was not moved
};

struct TTrashTexts {
    QString SameFile = QStringLiteral("\"%s\" is also the output; it stays where it is.");
    QString NoOutput = QStringLiteral("The output of \"%s\" is missing or empty; the original stays where it is.");
    QString NotMoved = QStringLiteral("Couldn't move \"%s\" to the trash.");
};

// The user's data folder: $XDG_DATA_HOME, else $HOME/.local/share, else the same below the
// home folder of the user's account entry. Relative values are ignored; never "/" itself.
// Empty when there is none.
QString userDataHome();

// The home trash ("<data home>/Trash"), with its files and info folders made (mode 0700)
// when missing. Empty when they cannot be made.
QString prepareHomeTrash();

// True when path names an entry in the files folder of a trash: the home trash or a
// volume's ".Trash/<uid>" or ".Trash-<uid>".
bool pathLiesInTrash(const QString &path);

// The contents of an info file for the entry at path (the bytes the file system uses):
// the path percent-encoded byte by byte, so blanks, "%", line breaks and bytes that are no
// UTF-8 survive, and the deletion time in local time.
QByteArray trashInfoContents(const QByteArray &path, const QDateTime &deletedAt);

// Moves file to the trash. A symbolic link is moved itself, not what it points to.
TTrashResult moveToTrash(const QString &file, const TTrashTexts &texts = {});

// Moves the input of a finished conversion to the trash: never when the input is also
// the output, nor when the output is missing or empty.
TTrashResult moveOriginalToTrash(const QString &input, const QString &output, const TTrashTexts &texts = {});

} // namespace Platform
