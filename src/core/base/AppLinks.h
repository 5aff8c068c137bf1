#pragma once

// The program's addresses. Nobody on this project holds a web address, so each one is
// a build setting (see the top-level CMakeLists.txt), empty unless a packager names it.
// An empty address hides the command that would open it.

#include <QString>

namespace AppLinks {

// Web pages opened by "Home page", "Facebook" and "Twitter"; empty when not set.
QString homePage();
QString facebook();
QString twitter();

// The version file the update check reads unless the settings file names another, and
// the page its "Download..." opens; empty when not set.
QString updateCheckAddress();
QString downloadPage();

// False in a build without the update check (for distributions that update the program
// themselves): the command is hidden and no address, not even the settings file's, is asked.
bool updateCheckBuilt();

// The quick-start page opened by "Help", relative to the folder of the shipped documents.
inline QString quickStartPage() { return QStringLiteral("docs/quickstart.html"); }

// Archive named by the FFmpeg-not-found message.
inline QString portableArchive() { return QStringLiteral("Wavelore_PORTABLE.zip"); }

} // namespace AppLinks
