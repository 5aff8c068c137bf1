/*
 * Builds the conversion engine's entries, either for one file name or for the checked rows of the
 * file list, and stamps each held analysis with the file's size and modification time.
 * SetEntryAnalysis records that stamp and EntryAnalysisIsCurrent compares it with the disk.
 * EntriesFromFileList copies each row's values and passes any cache hit through SetEntryAnalysis.
 */
#include "core/conversion/ConversionJob.h"

#include "core/filelist/FileListModel.h"
#include "core/media/FileInfoCache.h"
#include "core/filelist/FileListRows.h"

#include <QFileInfo>

TConversionEntry EntryForFile(const QString &fileName)
{
    TConversionEntry e;
    // Relative names are made absolute against the current directory, so the entry no longer
    // depends on it.
    e.Source.FullFileName = QFileInfo(fileName).absoluteFilePath();
    return e;
}

void SetEntryAnalysis(TConversionEntry &entry, const TVideoFileInfo &info)
{
    const QFileInfo fi(entry.Source.FullFileName);
    entry.Info = info;
    entry.HasAnalysis = true;
    // A missing file is stamped -1 and an invalid time, which EntryAnalysisIsCurrent always reads
    // as out of date.
    entry.AnalysedSize = fi.exists() ? fi.size() : -1;
    entry.AnalysedModified = fi.exists() ? fi.lastModified() : QDateTime();
}

bool EntryAnalysisIsCurrent(const TConversionEntry &entry)
{
    if (!entry.HasAnalysis || entry.AnalysedSize < 0 || !entry.AnalysedModified.isValid())
        return false;
    const QFileInfo fi(entry.Source.FullFileName);
    // isFile fails for a directory or a removed file; any change of size or time, even to an
    // earlier time, makes the analysis stale.
    return fi.isFile() && fi.size() == entry.AnalysedSize && fi.lastModified() == entry.AnalysedModified;
}

QList<TConversionEntry> EntriesFromFileList(const TFileListModel &model, const TFileInfoCache *cache)
{
    QList<TConversionEntry> entries;
    for (int r = 0; r < model.rowCount(); ++r) {
        // Unchecked rows get no entry, so an entry's list index and its Row can differ.
        if (!model.isChecked(r))
            continue;
        TConversionEntry e;
        e.Row = r;
        e.Source.FullFileName = GetNgFullFileName(model, r);
        if (IsChapterRow(model, r)) {
            e.Source.IsChapter = true;
            // An empty or non-numeric cell reads as 0.
            e.Source.ChapterNo = int(model.value(r, colChapterNo).toLongLong());
            e.Source.ChapterTitle = model.value(r, colChapterTitle).toString();
            e.Source.ChapterStartMs = int(model.value(r, colChapterStart).toLongLong());
            e.Source.ChapterEndMs = int(model.value(r, colChapterEnd).toLongLong());
            e.Source.CueSheet = model.value(r, colCueSheet).toString();
            e.Source.TrackTotal = int(model.value(r, colTrackTotal).toLongLong());
            e.Source.Performer = model.value(r, colPerformer).toString();
            e.Source.AlbumTitle = model.value(r, colAlbumTitle).toString();
            e.Source.AlbumPerformer = model.value(r, colAlbumPerformer).toString();
        }
        e.Source.SourceRoot = model.value(r, colSourceRoot).toString();
        e.Source.ErrorText = model.value(r, colErrorText).toString();
        TVideoFileInfo known;
        // SetEntryAnalysis stamps the hit with the file's size and time as they are now.
        if (cache && cache->lookup(e.Source.FullFileName, known))
            SetEntryAnalysis(e, known);
        entries << e;
    }
    return entries;
}
