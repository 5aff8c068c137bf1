#pragma once

// Originals to the freedesktop trash, never deleted. Qt's QFile::moveToTrash (6.4) moves
// a file into "./files/" of the working folder and reports success when the data folder
// does not exist yet: the trash folders are made first, and the place Qt reports is
// checked to lie in a trash before the move counts.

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

// The user's data folder as Qt finds it ($XDG_DATA_HOME, else ~/.local/share); empty when
// that is no absolute path.
QString userDataHome();

// The home trash ("<data home>/Trash"), with its files and info folders made (mode 0700)
// when missing. Empty when they cannot be made.
QString prepareHomeTrash();

// True when path names an entry in the files folder of a trash: the home trash or a
// volume's ".Trash/<uid>" or ".Trash-<uid>".
bool pathLiesInTrash(const QString &path);

// Moves file to the trash.
TTrashResult moveToTrash(const QString &file, const TTrashTexts &texts = {});

// Moves the input of a finished conversion to the trash: never when the input is also
// the output, nor when the output is missing or empty.
TTrashResult moveOriginalToTrash(const QString &input, const QString &output, const TTrashTexts &texts = {});

} // namespace Platform
