#pragma once

// The desktop notification at the end of a batch: whether one is due and what it says.
// The window sends it; nobody is told of a batch they are looking at.

#include "core/conversion/ConversionState.h"
#include "core/platform/DesktopNotification.h"

class TAppStrings;

struct TBatchEndSituation {
    bool ScriptOnly = false; // only a script was written: nothing was converted
    int Silent = 0;          // the run's -SILENT level: an unattended run shows nothing
    bool InFront = false;    // one of the program's windows is the active one
};

bool WantsBatchEndNotice(const TBatchResult &result, const TBatchEndSituation &situation);

// Summary "Conversion finished" (or aborted), body "3 converted, 1 error" in the
// language in force; the icon is iconName.
TDesktopNotification BatchEndNotice(const TBatchResult &result, const TAppStrings &strings, const QString &iconName);
