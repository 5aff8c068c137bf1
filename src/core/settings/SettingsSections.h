#pragma once

// The features whose keys each section of the settings file holds, bound to the records
// given. A new key is a row in its feature's list; a new feature's list is named here.

#include "core/base/SettingsRows.h"
#include "core/settings/SettingsFile.h"

// A null record of records keeps its features' keys out of reading and writing.
QList<TBoundSettingsRow> MainSectionRows(const TMainRecords &records);
QList<TBoundSettingsRow> ProgressSectionRows(TProgressSettings &s);
QList<TBoundSettingsRow> FileInfoSectionRows(TFileInfoSettings &s);
