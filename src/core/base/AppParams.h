#pragma once

// The application's parameters: tool paths, folders, colours, run options and the
// choices kept in the settings file.

#include "core/base/AppLinks.h"
#include "core/base/Colors.h"

#include <QList>
#include <QString>
#include <QtGlobal>

// opUpdate: convert again only when the output is older than its input.
enum TOverwriteParams : quint8 { opRename, opOverwrite, opSkip, opUpdate };

// How much a file is analysed when it is added to the list.
enum TFileAnalysis : quint8 { faNone, faQuick, faFull };

struct TFontParams {
    QString Name;
    int Size = 0;
};

struct TListFileRec {
    bool Active = false;
    QString ItemValue;
};

struct TPanelProfileInfo {
    TColor ColorPanelBackground = 0;
    TColor ColorItem = 0;
    TColor ColorItemFocused = 0;
    TColor ColorFont = 0;
};

struct TRunParams {
    bool bAutoConvert = false;
    bool bAutoClose = false;
    TOverwriteParams Overwrite = opRename;
    bool bOverwriteParams = false;
    QString OutFile;
    QString OutDir;
    int Silent = 0;
    bool bSaveHtml = false;
};

struct TAppParams {
    bool DeleteIncomplete = false;
    QString LanguageIni;
    QString ffmpeg;
    QString ffplay;
    QString ffprobe;
    QString MediaInfoDll;
    QString ToolsDir;
    QString LangDir;
    QString DataDir;
    QString StylesDir;
    QString DirListFile;
    QString LastDir;
    QString IniName;
    QString LnkShortName;
    QString AudioBitratesFile;
    QString FileNamePrefixTxt;
    QString FileNameSuffixTxt;
    QString ProfilesDir;
    QString LastProfileFile;
    // The folder of the files the program ships (lang, styles, data, docs, profiles):
    // the program's own folder for a portable copy, else the installed data folder.
    QString ShareDir;
    // Profiles that come with the program, listed together with those in ProfilesDir;
    // the same folder as ProfilesDir for a portable copy.
    QString ShippedProfilesDir;
    QString LogDir;
    TColor ColorProgressDark = 0;
    TColor ColorProgressLight = 0;
    TColor ColorOK = 0;
    TColor ColorError = 0;
    bool DragAcceptDirectories = false;
    TPanelProfileInfo PanelProfile;
    QString BatPreview;
    TRunParams RunParams;
    bool OpenFileAfterIconClick = false;
    TFileAnalysis FileAnalysis = faNone;
    QString StyleName;
    bool SplitChapters = false;
    TFontParams MonospaceFont;
    QString ListFile_Directories;
    QList<TListFileRec> ArrListOutputDirectories;
    bool ScrollProgressToBottom = false;
    bool DarkStyle = false;
    bool RecurseSubdirectories = false;
    // Address of the update check's version file (settings key "UpdateCheckUrl").
    QString UpdateCheckUrl = AppLinks::updateCheckAddress();
    // The user's files live beside the program (see LocateAppFolders).
    bool Portable = true;
};
