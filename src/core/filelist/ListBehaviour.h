#pragma once

// How the list takes files, as the settings file keeps it.

#include "core/base/AppParams.h"
#include "core/base/SettingsRows.h"

#include <QString>

// "None", "Quick" or "Full"; read in upper case, anything else is faFull.
QString FileAnalysisToKeyword(TFileAnalysis fa);
TFileAnalysis FileAnalysisFromKeyword(const QString &word);

// The list's keys of the settings file, section "MAIN".
const TSettingsRows<TListBehaviour> &ListBehaviourRows();
