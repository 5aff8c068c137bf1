/*
 * Turns build-time macros into the program's addresses, each defaulting to empty when the build
 * sets none, and the update check to built.
 */
#include "core/base/AppLinks.h"

// The values come from the build's cache variables, set in one place.
#ifndef WL_HOME_PAGE_URL
#define WL_HOME_PAGE_URL ""
#endif
#ifndef WL_FACEBOOK_URL
#define WL_FACEBOOK_URL ""
#endif
#ifndef WL_TWITTER_URL
#define WL_TWITTER_URL ""
#endif
#ifndef WL_UPDATE_URL
#define WL_UPDATE_URL ""
#endif
#ifndef WL_DOWNLOAD_URL
#define WL_DOWNLOAD_URL ""
#endif
#ifndef WL_UPDATE_CHECK
#define WL_UPDATE_CHECK 1
#endif

namespace AppLinks {

// Trimmed, so an address of blanks alone counts as empty.
static QString address(const char *text)
{
    return QString::fromUtf8(text).trimmed();
}

QString homePage() { return address(WL_HOME_PAGE_URL); }
QString facebook() { return address(WL_FACEBOOK_URL); }
QString twitter() { return address(WL_TWITTER_URL); }
// Without the update check built, no address is given even when the macro names one.
QString updateCheckAddress() { return updateCheckBuilt() ? address(WL_UPDATE_URL) : QString(); }
QString downloadPage() { return address(WL_DOWNLOAD_URL); }
bool updateCheckBuilt() { return WL_UPDATE_CHECK != 0; }

} // namespace AppLinks
