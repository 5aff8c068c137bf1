#pragma once
#include "core/base/AppParams.h"
#include "core/base/SettingsRows.h"
#include <QString>

struct OutputSettings {
    int OutDirMode = 0;            // 0 same as input, 1 Desktop, 2 My Music, 3 My Documents, 4 Custom
    QString OutDir;
    QString OutputFilePrefix;
    QString OutputFileSuffix;
    TOverwriteParams OutputExists = opRename;
    bool KeepFileDates = false;
    // Output names from tags ("<Artist>/<Album>/<Track> - <Title>"); empty keeps the usual naming.
    QString NamePattern;
    // An entry that came from an added folder keeps its path below that folder.
    bool KeepTree = false;
    // The input's cover (or a cover file beside it) goes into the output.
    bool KeepCover = true;
    // An input already in the output's codec is copied, not encoded again.
    bool CopySameFormat = false;
};

// Keywords of the output-folder modes 0 to 4; an unknown word gives mode 0.
QString OutDirModeToKeyword(int mode);
int OutDirModeFromKeyword(const QString &word);

// The Output section's keys of the settings file, section "MAIN".
const TSettingsRows<OutputSettings> &OutputSettingsRows();
