#pragma once

// Whether two names reach the same file. Linux file systems tell "Song.mp3" and
// "song.mp3" apart while some mounted ones (FAT, NTFS, case-folding folders) do not;
// the device and inode of an existing file settle it either way.

#include <QString>

namespace Platform {

// A key that is equal for two names of the same file: "#device:inode" for an existing
// file, else the cleaned absolute path (in capitals where names ignore letter case).
QString fileIdentityKey(const QString &fileName);

// File names of this system ignore letter case (Windows, macOS).
bool fileNamesIgnoreCase();

} // namespace Platform
