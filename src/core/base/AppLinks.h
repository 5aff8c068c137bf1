#pragma once

// The program's addresses, kept in one place.

#include <QString>

namespace AppLinks {

// Web pages opened by "Home page", "Facebook" and "Twitter".
inline QString homePage() { return QStringLiteral("https://wavelore.org/"); }
inline QString facebook() { return QStringLiteral("https://www.facebook.com/wavelore"); }
inline QString twitter() { return QStringLiteral("https://twitter.com/wavelore"); }

// The quick-start page opened by "Help", relative to the program's folder.
inline QString quickStartPage() { return QStringLiteral("docs/quickstart.html"); }

// The version file the update check reads, unless the settings file names another,
// and the page its "Download..." opens.
inline QString updateCheckAddress() { return QStringLiteral("https://update.wavelore.org/products/wavelore/ver.ini"); }
inline QString downloadPage() { return QStringLiteral("https://wavelore.org/download/"); }

// Archive named by the FFmpeg-not-found message.
inline QString portableArchive() { return QStringLiteral("Wavelore_PORTABLE.zip"); }

} // namespace AppLinks
