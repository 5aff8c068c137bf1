#pragma once

// The columns of the file list, written once: their keys, kinds, sorting, designed
// layout, column-toggle commands, and the rules that turn a cell's value into its text.

#include "core/filelist/FileListRecords.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

struct TMainModuleStrings;

enum TFileListColumn : int {
    colNo,
    colActive,
    colIcon,
    colFileName,
    colDirectory,
    colFullFileName,
    colSize,
    colDuration,
    colAudio,
    colAudioCodec,
    colAudioCodecID,
    colAudioProfile,
    colAudioBitrate,
    colAudioChannels,
    colAudioSampling,
    colAudioStreamSize,
    colVideo,
    colMenu,
    colChapterCount,
    colChapterNo,
    colChapterTitle,
    colChapterStart,
    colChapterEnd,
    colStatus,
    colFileType,
    colStatusInt,
    // Internal: what a cue sheet's track row and a row from an added folder carry on.
    colCueSheet,       // the sheet a track row came from (the FLAC itself for an embedded one)
    colTrackTotal,     // tracks in that sheet, or chapters of the file
    colPerformer,      // the track's performer, else the sheet's
    colAlbumTitle,     // the sheet's title
    colAlbumPerformer, // the sheet's performer
    colSourceRoot,     // the added folder a row came from; empty when named directly
    colErrorText,      // why the row cannot be converted; empty when it can
    FileListColumnCount
};

// What a cell holds: Num a qint64, Text a QString, CheckBox a bool, Picture an int index.
enum class TColumnKind { Num, Text, CheckBox, Picture };
enum class TColumnSort { Numeric, Alphabetic, Boolean };

enum class TDisplayRule {
    Plain,           // text as it is
    Grouped,         // IntToStrGrouped of any value
    GroupedPositive, // IntToStrGrouped above 0, else empty
    FileSize,        // FileSizeToStr above 0, else empty
    Duration,        // MsToTimeStr without milliseconds above 0, else empty
    TimeFromZero,    // MsToTimeStr without milliseconds from 0 on, else empty
    YesFlag,         // the "Yes" text from 1 on, else empty
    None             // shown by a picture or a check box, not by text
};

// Columns marked internal carry this tag: never shown, never offered, never saved.
inline constexpr int InternalColumnTag = 100;
inline constexpr int DefaultColumnWidth = 80;

struct TFileListColumnDef {
    TFileListColumn Id;
    const char *Name;         // also the settings key
    const char *ToggleAction; // name of the show/hide command; nullptr when not offered
    TColumnKind Kind;
    TColumnSort Sort;
    TDisplayRule Rule;
    bool Centred;
    bool Bold;
    bool Visible; // designed visibility
    int Width;    // designed width; 0 for the grid's default
    int Tag;
};

const TFileListColumnDef &FileListColumn(int col);
bool IsValidFileListColumn(int col);

// The designed layout of every column (Position = column index).
QList<TColumnInfo> DesignedColumnLayout();

// The cell's text by its column's display rule. yesText is the string table's "Yes".
QString FileListCellText(int col, const QVariant &value, const QString &yesText);

// The column header texts of the string table, in column order. "File" and
// "Directory" get a leading blank, the bitrate and sampling headers their units.
QStringList FileListHeaderTexts(const TMainModuleStrings &strings);

// The caption of a column's show/hide command ("Icon" for the icon column).
QString FileListToggleCaption(int col, const TMainModuleStrings &strings);

// The show/hide commands in their menu order, and the columns after which the menus
// put a separator.
const QList<int> &FileListToggleOrder();
bool FileListToggleStartsGroup(int col);
