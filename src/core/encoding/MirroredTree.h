#pragma once

// Keeping the folder structure: an entry that came from an added folder keeps its path
// below that folder under the output folder, with a name pattern's folders below that.

#include <QString>

// The folder of file below root as a relative path ("" when the file lies in root
// itself). False, with relative empty, when the file does not lie below root.
bool RelativeFolderBelow(const QString &root, const QString &file, QString &relative);

// True when path, once cleaned, lies below folder (not folder itself).
bool PathLiesBelow(const QString &folder, const QString &path);

// outputFolder, then the mirrored folder, then relativeName (a pattern's path with the
// extension, or a plain file name). Empty when the result would not lie below
// outputFolder or either relative part is absolute.
QString ComposeOutputPath(const QString &outputFolder, const QString &mirroredFolder, const QString &relativeName);

// A full output name with relativeFolder put between its folder and its file name:
// "/out/song.mp3" with "a/b" gives "/out/a/b/song.mp3". Empty when that would leave the
// name's folder.
QString InsertFolder(const QString &fullName, const QString &relativeFolder);
