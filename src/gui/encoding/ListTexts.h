#pragma once

// The encoder lists' texts in the language in force. The lists are written in English
// (their values are what profiles and commands use); a text the string table knows
// under a "lst" key, or as "Auto", "Yes" or "No", is shown in the user's language.

#include <QString>

class TAppStrings;

// The shown text for a list cell written in English; the text itself when the table
// has no word for it. Keys whose English holds "%s" match any text there, which is
// carried over (e.g. the bit widths of "Signed %s, planar / Bit depth: %s").
QString ListText(const TAppStrings &strings, const QString &english);
