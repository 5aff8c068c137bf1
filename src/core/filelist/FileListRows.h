#pragma once

// Reading and writing the rows of the file list: the row helpers the other parts use,
// the cells of an analysed file and its chapter rows, the duplicate test, and the
// colour rules of the rows. No widgets here.

#include "core/base/AppParams.h"
#include "core/base/Colors.h"
#include "core/filelist/FileListRecords.h"
#include "core/media/CueSheet.h"
#include "core/media/MediaRecords.h"
#include "core/filelist/FileListModel.h"

#include <QList>
#include <QSet>
#include <QString>

// Chapter rows show their file's name behind this many blanks.
inline constexpr int ChapterNameIndent = TFileListModel::ChapterIndent;
QString ChapterNamePrefix();

bool IsValidRowIndex(const TFileListModel &m, int row);
bool IsChapterRow(const TFileListModel &m, int row);
int GetNgCheckedCount(const TFileListModel &m);
// The folder and the file-name cells as they are; empty for an invalid row.
QString GetNgDirectory(const TFileListModel &m, int row);
QString GetNgShortFileName(const TFileListModel &m, int row);
// The path of the row's file (a chapter row gives its file's path); empty for an invalid row.
QString GetNgFullFileName(const TFileListModel &m, int row);

// folder + one separator + name; a root folder keeps its single separator.
QString JoinFolderAndName(const QString &folder, const QString &name);
// The folder part of a full path without a trailing separator, except for the root.
QString FolderOfPath(const QString &fullName);

// The comparison key of the duplicate test: equal for two names of the same file
// (device and inode of an existing file, else the cleaned path; letter case counts
// where the file system tells it apart).
QString FileListKey(const QString &fullName);
bool IsFileOnList(const TFileListModel &m, const QString &fileName);
// Keys of every row, for callers that test many names at once.
QSet<QString> FileListKeys(const TFileListModel &m);

TGridInfo GetGridInfo(const TFileListModel &m, const QList<int> &selectedRows);

// colNo := 1, 2, 3 ... in row order.
void RenumNg(TFileListModel &m);
void SetAllChecked(TFileListModel &m, bool checked);
void InvertChecked(TFileListModel &m);
void SetRowsChecked(TFileListModel &m, const QList<int> &rows, bool checked);
// Rows taken off the list, kept so the removal can be undone.
struct TRemovedRows {
    QList<int> Rows; // where each row stood, ascending
    QList<TFileListModel::Row> Cells;
    bool Renumbered = false; // the rows left were renumbered
    QSet<QString> KeysLeft;  // files still on the list after the removal
    bool isEmpty() const { return Rows.isEmpty(); }
};
// Deletes the given rows; with renumber the rest are renumbered.
TRemovedRows TakeRows(TFileListModel &m, QList<int> rows, bool renumber);
// Puts removed rows back where they stood, with their cells and check boxes. A file that
// is on the list again meanwhile is not doubled. Returns the number of rows restored.
int RestoreRows(TFileListModel &m, const TRemovedRows &removed);

// Deletes the checked rows and renumbers the rest. Returns the number deleted.
int RemoveCheckedRows(TFileListModel &m, TRemovedRows *removed = nullptr);
// Full names of every row in order, for a list file. A cue sheet's track row gives its
// .cue file, so loading the list brings back the tracks and not the whole audio file.
QStringList FileListPaths(const TFileListModel &m);

// "AVC, 4 000 kbit/s, 1 920 x 1 080"
QString VideoSummary(const TVideoStreamInfo &v);

struct TAudioCells {
    QString Codec; // empty when the stream names none
    QString CodecID;
    QString Profile;
    QString Summary;
    int Bitrate = 0;
    int Channels = 0;
    int Sampling = 0;
    qint64 StreamSize = 0;
};
// channelsLabel is the information window's "Channels:".
TAudioCells AudioCells(const TAudioStreamInfo &a, const QString &channelsLabel);

// Size of a chapter estimated from its share of the file's duration; -1 when it cannot be.
qint64 ChapterSizeEstimate(double fileDurationMs, int chapterDurationMs, qint64 fileSize);

// What the analysis found for one file, ready to become rows.
struct TAnalysedFile {
    QString FileName; // full path
    qint64 Size = 0;
    bool Analysed = false; // false with faNone
    bool ForConversion = false; // the analysis a conversion makes, fit for its batch
    TVideoFileInfo Info;
    // The tracks of the cue sheet embedded in the file, read when chapters are split.
    QList<TCueEntry> CueTracks;
    QString SourceRoot; // the added folder the file came from; empty when named directly
};

// A .cue file, ready to become one row per track.
struct TAnalysedCueSheet {
    QString CueFile; // full path
    QList<TCueEntry> Tracks;
    QList<TAnalysedFile> Files; // each existing file the tracks are cut from, once
    QString SourceRoot;
};

// True for a name ending in ".cue" (any letter case).
bool IsCueSheetFile(const QString &fileName);

struct TRowTexts {
    QString Ready = QStringLiteral("Ready");
    QString ChannelsLabel = QStringLiteral("Channels:");
    QString ChapterNoLength = QStringLiteral("Chapter %s of the file ends where it starts, or before.");
};

// Appends the file's row and, when its chapters were read and there are more than one,
// one checked chapter row per chapter after it (the file row then unchecked); a file
// without such chapters whose embedded cue sheet was read gets one row per track
// instead. A chapter without length keeps ChapterNoLength as its error text (also shown
// as its status). Returns the index of the file row.
int AppendFileRows(TFileListModel &m, const TAnalysedFile &f, bool checked, int iconIndex, int chapterIconIndex,
                   const TRowTexts &texts);

// Appends one row per track of the sheet, shown like chapter rows: checked, with the
// track's number, title and times, and the sheet's values in the internal columns. A
// track that cannot be converted keeps its error text (also shown as its status).
// Returns the index of the first row, -1 when the sheet has no track.
int AppendCueSheetRows(TFileListModel &m, const TAnalysedCueSheet &sheet, int chapterIconIndex,
                       const TRowTexts &texts);

// The words of the Status column in one language.
struct TStatusWords {
    QString Ready, Converting, Done, Skipped, Aborted, Error, OK_Renamed, OK_Overwritten;
};
// Rewrites the Status cells written in the words from in the words to: a language
// switch leaves no cell in the old language. "Error (3)" keeps its number; a cell in
// neither language stays as it is. Returns how many cells changed.
int RetranslateStatusCells(TFileListModel &m, const TStatusWords &from, const TStatusWords &to);

// Text colour of a row that is not selected: the list's font colour when checked, else grey.
TColor RowTextColor(bool checked, bool darkStyle, TColor fontColor, TColor inactiveCaptionText);
// Lowers red, green and blue by 12 percent (26 with a dark style), clamped to 0..255.
TColor DarkenRowColor(TColor c, bool darkStyle);
