#pragma once

// The application's parameters, by concern: tool paths, folders and files, list
// behaviour, look, and run options.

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

// Where the tools are. As the user sets them, an empty entry asks for the lookup (in
// ToolsDir, then a shared tools folder, then the system); once resolved, each names the
// file found, or is empty.
struct TToolLocations {
    QString ToolsDir; // empty: the "tools" folder beside the program
    QString ffmpeg;
    QString ffplay;
    QString ffprobe;
    QString MediaInfoDll;

    bool operator==(const TToolLocations &) const = default;
};

// The program's folders and the files it keeps.
struct TAppFiles {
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
    QString BatPreview;
    QString ListFile_Directories;
    QList<TListFileRec> ArrListOutputDirectories;
    // The user's files live beside the program (see LocateAppFolders).
    bool Portable = true;
};

// How the list takes files.
struct TListBehaviour {
    bool DragAcceptDirectories = false;
    bool OpenFileAfterIconClick = false;
    TFileAnalysis FileAnalysis = faNone;
    bool SplitChapters = false;
    bool RecurseSubdirectories = false;
};

// The program's look and language.
struct TLookParams {
    QString LanguageIni;
    QString StyleName;
    bool DarkStyle = false;
    TColor ColorProgressDark = 0;
    TColor ColorProgressLight = 0;
    TColor ColorOK = 0;
    TColor ColorError = 0;
    TPanelProfileInfo PanelProfile;
    TFontParams MonospaceFont;
    bool ScrollProgressToBottom = false;
};

// All of the above, as the settings file and the start-up fill them. A function that
// needs one concern takes that part alone (a TAppParams passes as any of them).
struct TAppParams : TToolLocations, TAppFiles, TListBehaviour, TLookParams {
    TRunParams RunParams;
    bool DeleteIncomplete = false;
    // Address of the update check's version file (settings key "UpdateCheckUrl").
    QString UpdateCheckUrl = AppLinks::updateCheckAddress();
};
