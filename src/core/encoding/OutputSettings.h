#pragma once
#include "core/base/AppParams.h"
#include <QString>

struct OutputSettings {
    int OutDirMode = 0;            // 0 same as input, 1 Desktop, 2 My Music, 3 My Documents, 4 Custom
    QString OutDir;
    QString OutputFilePrefix;
    QString OutputFileSuffix;
    TOverwriteParams OutputExists = opRename;
    bool KeepFileDates = false;
};
