/*
 * Free functions over TFileListModel: they rebuild a row's full path without the chapter indent,
 * derive file identity keys to find files already listed, count and set check states, and take
 * rows out with enough saved for RestoreRows to put them back. They also turn an analysed file or
 * cue sheet into a block of rows that appendBlock places, and map row states to colours and status
 * texts to another language. A file row has file type 0, a chapter or cue track 1, and a chapter's
 * name begins with ChapterNameIndent blanks.
 */
#include "core/filelist/FileListRows.h"

#include "core/base/Procs.h"
#include "core/platform/FileIdentity.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <limits>

QString ChapterNamePrefix()
{
    // GetNgFullFileName and RestoreRows strip this same prefix again.
    return QString(ChapterNameIndent, QLatin1Char(' '));
}

bool IsValidRowIndex(const TFileListModel &m, int row)
{
    return m.isValidRow(row);
}

bool IsChapterRow(const TFileListModel &m, int row)
{
    return m.isChapterRow(row);
}

int GetNgCheckedCount(const TFileListModel &m)
{
    return m.checkedCount();
}

QString GetNgDirectory(const TFileListModel &m, int row)
{
    // Out-of-range rows give an empty string rather than reading the model.
    return IsValidRowIndex(m, row) ? m.value(row, colDirectory).toString() : QString();
}

QString GetNgShortFileName(const TFileListModel &m, int row)
{
    return IsValidRowIndex(m, row) ? m.value(row, colFileName).toString() : QString();
}

QString JoinFolderAndName(const QString &folder, const QString &name)
{
    // "/music//" with "a.flac" gives "/music/a.flac", "/" gives "/a.flac", and an empty folder
    // gives the name alone.
    if (folder.isEmpty())
        return name;
    QString d = folder;
    // Stops at one character so a lone "/" survives.
    while (d.size() > 1 && d.endsWith(QLatin1Char('/')))
        d.chop(1);
    if (d == QLatin1String("/"))
        return d + name;
    return d + QLatin1Char('/') + name;
}

QString FolderOfPath(const QString &fullName)
{
    // "/m/a.flac" gives "/m", "/a.flac" gives "/", and "a.flac" with no slash gives an empty
    // folder.
    const qsizetype slash = fullName.lastIndexOf(QLatin1Char('/'));
    if (slash < 0)
        return QString();
    if (slash == 0)
        return QStringLiteral("/");
    return fullName.left(slash);
}

QString GetNgFullFileName(const TFileListModel &m, int row)
{
    if (!IsValidRowIndex(m, row))
        return QString();
    QString name = m.value(row, colFileName).toString();
    // Only the indent of a chapter row is dropped: a file name may itself begin or end
    // with blanks on this system, and trimming would name another file.
    if (IsChapterRow(m, row) && name.startsWith(ChapterNamePrefix()))
        name.remove(0, ChapterNameIndent);
    return JoinFolderAndName(m.value(row, colDirectory).toString(), name);
}

QString FileListKey(const QString &fullName)
{
    // Files are compared by these keys rather than by raw path text.
    return Platform::fileIdentityKey(fullName);
}

bool IsFileOnList(const TFileListModel &m, const QString &fileName)
{
    const QString key = FileListKey(fileName);
    // A chapter row yields its file's path, so a file's chapters match the file; each row's key is
    // computed again per call, while FileListKeys builds a set once.
    for (int r = 0; r < m.rowCount(); ++r)
        if (FileListKey(GetNgFullFileName(m, r)) == key)
            return true;
    return false;
}

QSet<QString> FileListKeys(const TFileListModel &m)
{
    QSet<QString> keys;
    keys.reserve(m.rowCount());
    for (int r = 0; r < m.rowCount(); ++r)
        keys.insert(FileListKey(GetNgFullFileName(m, r)));
    return keys;
}

TGridInfo GetGridInfo(const TFileListModel &m, const QList<int> &selectedRows)
{
    TGridInfo gi;
    gi.RowCount = m.rowCount();
    gi.CheckedCount = m.checkedCount();
    // Every row is either checked or not.
    gi.UncheckedCount = gi.RowCount - gi.CheckedCount;
    QList<int> sel = selectedRows;
    std::sort(sel.begin(), sel.end());
    // Duplicate and out-of-range selections are not counted.
    sel.erase(std::unique(sel.begin(), sel.end()), sel.end());
    for (int r : std::as_const(sel)) {
        if (!IsValidRowIndex(m, r))
            continue;
        ++gi.SelectedCount;
        if (m.isChecked(r))
            ++gi.SelectedCheckedCount;
        else
            ++gi.SelectedUncheckedCount;
    }
    return gi;
}

void RenumNg(TFileListModel &m)
{
    for (int r = 0; r < m.rowCount(); ++r)
        if (m.value(r, colNo).toLongLong() != r + 1 || !m.value(r, colNo).isValid())
            m.setValue(r, colNo, qint64(r + 1));
}

void SetAllChecked(TFileListModel &m, bool checked)
{
    for (int r = 0; r < m.rowCount(); ++r)
        if (m.isChecked(r) != checked)
            m.setChecked(r, checked);
}

void InvertChecked(TFileListModel &m)
{
    for (int r = 0; r < m.rowCount(); ++r)
        m.setChecked(r, !m.isChecked(r));
}

void SetRowsChecked(TFileListModel &m, const QList<int> &rows, bool checked)
{
    for (int r : rows)
        if (IsValidRowIndex(m, r) && m.isChecked(r) != checked)
            m.setChecked(r, checked);
}

TRemovedRows TakeRows(TFileListModel &m, QList<int> rows, bool renumber)
{
    TRemovedRows out;
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    // Ascending, unique and valid: RestoreRows relies on Rows being in this order.
    rows.erase(std::remove_if(rows.begin(), rows.end(), [&m](int r) { return !IsValidRowIndex(m, r); }), rows.end());
    if (rows.isEmpty())
        return out;
    out.Rows = rows;
    out.Renumbered = renumber;
    for (int r : std::as_const(rows)) {
        TFileListModel::Row cells;
        // The cells are copied before any row is removed.
        for (int c = 0; c < FileListColumnCount; ++c)
            cells[size_t(c)] = m.value(r, c);
        out.Cells << cells;
    }
    // Taking every row is one reset instead of many removals.
    if (rows.size() == m.rowCount()) {
        m.clear();
    } else {
        // From the end, removing runs of neighbouring rows at once.
        int i = int(rows.size()) - 1;
        // Rows [1, 2, 3, 7]: first row 7 alone, then 1–3 in one call; going from the end keeps the
        // lower indexes valid.
        while (i >= 0) {
            int first = i;
            while (first > 0 && rows.at(first - 1) == rows.at(first) - 1)
                --first;
            m.removeRows(rows.at(first), i - first + 1);
            i = first - 1;
        }
    }
    if (renumber)
        RenumNg(m);
    // Keys still listed after the removal, so RestoreRows can tell a file partly kept from one
    // added again.
    out.KeysLeft = FileListKeys(m);
    return out;
}

int RestoreRows(TFileListModel &m, const TRemovedRows &removed)
{
    // Taken once, before any row is put back.
    const QSet<QString> onList = FileListKeys(m);
    int restored = 0;
    for (int i = 0; i < removed.Rows.size(); ++i) {
        const TFileListModel::Row &cells = removed.Cells.at(i);
        const bool chapter = cells.at(colFileType).toLongLong() == 1;
        QString name = cells.at(colFileName).toString();
        // The indent is stripped as in GetNgFullFileName, so the key matches a listed row's key.
        if (chapter && name.startsWith(ChapterNamePrefix()))
            name.remove(0, ChapterNameIndent);
        const QString key = FileListKey(JoinFolderAndName(cells.at(colDirectory).toString(), name));
        // A file added again since: its rows are on the list already.
        if (onList.contains(key) && !removed.KeysLeft.contains(key))
            continue;
        // Ascending positions: each row goes back to where it stood among the rows
        // restored before it and those that stayed.
        const int at = std::min(removed.Rows.at(i), m.rowCount());
        // The new row is empty, then filled cell by cell, each through setValue's notification.
        m.insertRows(at, 1);
        for (int c = 0; c < FileListColumnCount; ++c)
            m.setValue(at, c, cells.at(size_t(c)));
        ++restored;
    }
    // Numbers are rebuilt only when the removal renumbered.
    if (restored > 0 && removed.Renumbered)
        RenumNg(m);
    return restored;
}

int RemoveCheckedRows(TFileListModel &m, TRemovedRows *removed)
{
    QList<int> rows;
    // The checked rows are taken, renumbering those that remain.
    for (int r = 0; r < m.rowCount(); ++r)
        if (m.isChecked(r))
            rows << r;
    TRemovedRows taken = TakeRows(m, rows, true);
    const int n = int(taken.Rows.size());
    // Without a place for the removed rows they are dropped, but the count is still returned.
    if (removed)
        *removed = std::move(taken);
    return n;
}

QStringList FileListPaths(const TFileListModel &m)
{
    QStringList out;
    out.reserve(m.rowCount());
    for (int r = 0; r < m.rowCount(); ++r) {
        const QString cue = m.value(r, colCueSheet).toString();
        // A track from a separate .cue file gives the sheet's path; a track of an embedded sheet
        // names the audio file itself, so it gives its full file name.
        out << (IsChapterRow(m, r) && IsCueSheetFile(cue) ? cue : GetNgFullFileName(m, r));
    }
    return out;
}

bool IsCueSheetFile(const QString &fileName)
{
    // Case is ignored, but a name that is only ".cue" does not count.
    return fileName.endsWith(QLatin1String(".cue"), Qt::CaseInsensitive)
           && !fileName.endsWith(QLatin1String("/.cue"));
}

QString VideoSummary(const TVideoStreamInfo &v)
{
    QString s = v.Codec;
    // A negative bitrate is treated as 0, and a rate of "0" is not shown.
    const QString rate = IntToStrGrouped(std::max(0, v.Bitrate));
    if (rate != QLatin1String("0"))
        s += QStringLiteral(", ") + rate + QStringLiteral(" kbit/s");
    // The frame size only when both sides are known, as "codec, rate kbit/s, width x height".
    if (v.Width != 0 && v.Height != 0)
        s += QStringLiteral(", ") + IntToStrGrouped(v.Width) + QStringLiteral(" x ") + IntToStrGrouped(v.Height);
    return s;
}

TAudioCells AudioCells(const TAudioStreamInfo &a, const QString &channelsLabel)
{
    TAudioCells c;
    QString k = a.Codec;
    const QString wma = QStringLiteral("(Windows Media Audio)");
    const qsizetype at = k.indexOf(wma);
    // The "(Windows Media Audio)" text is cut out and the rest trimmed.
    if (at >= 0)
        k.remove(at, wma.size());
    k = k.trimmed();
    // MPEG Audio version 1 with profile "Layer 3", or any codec naming "(MP3)", is shown as "MP3".
    if ((k.contains(QLatin1String("MPEG Audio - Version 1")) && a.Profile == QLatin1String("Layer 3"))
        || k.contains(QLatin1String("(MP3)")))
        k = QStringLiteral("MP3");
    c.CodecID = a.CodecID;
    c.Profile = a.Profile;
    c.Codec = k;

    QString s = k;
    const QString rate = IntToStrGrouped(a.Bitrate);
    if (rate != QLatin1String("0")) {
        s += QStringLiteral(", ") + rate + QStringLiteral(" kbit/s");
        // The bitrate mode is added only after a shown bitrate.
        if (!a.BitrateMode.isEmpty())
            s += QLatin1Char(' ') + a.BitrateMode;
    }
    if (a.Channels != 0)
        s += QStringLiteral(", ") + channelsLabel + QLatin1Char(' ') + QString::number(a.Channels);
    // With an empty codec the summary would begin with ", "; 0 rate and 2 channels give just the
    // channels label and 2.
    if (s.startsWith(QLatin1String(", ")))
        s.remove(0, 2);
    if (s.endsWith(QLatin1String(", ")))
        s.chop(2);
    c.Summary = s;
    c.Bitrate = a.Bitrate;
    c.Channels = a.Channels;
    c.Sampling = a.SamplingRate;
    c.StreamSize = a.StreamSize;
    return c;
}

qint64 ChapterSizeEstimate(double fileDurationMs, int chapterDurationMs, qint64 fileSize)
{
    // -1 when no estimate fits: both lengths and the size must be positive, and the chapter
    // shorter than the file; a NaN length fails the first test.
    if (!(fileDurationMs > 0) || chapterDurationMs <= 0 || !(fileDurationMs > chapterDurationMs) || fileSize <= 0)
        return -1;
    // A share of the file's size by length: 50,000 of 200,000 ms of an 8,000,000 byte file gives
    // 2,000,000.
    const double share = double(chapterDurationMs) * 100.0 / fileDurationMs;
    return qint64(std::llround(double(fileSize) * share / 100.0));
}

namespace {

void setAudioCells(TFileListModel::Row &row, const TVideoFileInfo &info, const TRowTexts &texts)
{
    // Without an audio stream the audio cells stay empty.
    if (info.NumberOfAudioStreams <= 0)
        return;
    // Only the first audio stream fills the cells.
    const TAudioCells a = AudioCells(ElementOrEmpty(info.AudioStreams, 0), texts.ChannelsLabel);
    row[colAudioCodecID] = a.CodecID;
    row[colAudioProfile] = a.Profile;
    // An empty codec leaves the cell empty; the other audio cells are set even when empty.
    if (!a.Codec.isEmpty())
        row[colAudioCodec] = a.Codec;
    row[colAudio] = a.Summary;
    row[colAudioBitrate] = qint64(a.Bitrate);
    row[colAudioChannels] = qint64(a.Channels);
    row[colAudioSampling] = qint64(a.Sampling);
    row[colAudioStreamSize] = a.StreamSize;
}

// One track of a cue sheet as a chapter-like row; file is the analysis of the file it is
// cut from, or null when that file is missing.
TFileListModel::Row cueTrackRow(const TCueEntry &e, const TAnalysedFile *file, const QString &cueSheet, qint64 no,
                                int iconIndex, const TRowTexts &texts, const QString &root)
{
    TFileListModel::Row h{};
    h[colFileType] = qint64(1);
    h[colNo] = no;
    h[colActive] = true;
    // The audio file's own name and folder, so GetNgFullFileName names the file the track is cut
    // from.
    h[colFileName] = ChapterNamePrefix() + QFileInfo(e.FileName).fileName();
    h[colFullFileName] = ChapterNamePrefix() + e.FileName;
    h[colDirectory] = FolderOfPath(e.FileName);
    h[colChapterTitle] = e.Title;
    h[colChapterNo] = qint64(e.TrackNo);
    // The file's length counts only when it was analysed.
    const double fileMs = file && file->Analysed ? file->Info.Duration : 0.0;
    qint64 end = e.EndMs;
    // The last track runs to the end of its file: its length, when known and after the start.
    if (end < 0 && fileMs > 0 && std::llround(fileMs) > e.StartMs)
        end = std::llround(fileMs);
    h[colChapterStart] = e.StartMs;
    // -1 when the end stays unknown.
    h[colChapterEnd] = end >= 0 ? end : qint64(-1);
    // Length and size only for a positive length that fits an int; the size also needs the file.
    if (end > e.StartMs && end - e.StartMs <= std::numeric_limits<int>::max()) {
        const int len = int(end - e.StartMs);
        h[colDuration] = qint64(len);
        const qint64 est = file ? ChapterSizeEstimate(fileMs, len, file->Size) : -1;
        if (est >= 0)
            h[colSize] = est;
    }
    h[colIcon] = iconIndex;
    // A track with an error shows it as its status; otherwise it is ready.
    h[colStatus] = e.Error.isEmpty() ? texts.Ready : e.Error;
    h[colCueSheet] = cueSheet;
    h[colTrackTotal] = qint64(e.TrackTotal);
    h[colPerformer] = e.Performer;
    h[colAlbumTitle] = e.AlbumTitle;
    h[colAlbumPerformer] = e.AlbumPerformer;
    h[colSourceRoot] = root;
    h[colErrorText] = e.Error;
    return h;
}

} // namespace

int AppendCueSheetRows(TFileListModel &m, const TAnalysedCueSheet &sheet, int chapterIconIndex,
                       const TRowTexts &texts)
{
    QList<TFileListModel::Row> block;
    for (const TCueEntry &e : sheet.Tracks) {
        const TAnalysedFile *file = nullptr;
        // When several files share the name, the last one is used.
        for (const TAnalysedFile &f : sheet.Files)
            if (f.FileName == e.FileName)
                file = &f;
        // Numbers count on from the list's end.
        TFileListModel::Row h = cueTrackRow(e, file, sheet.CueFile, qint64(m.rowCount() + 1 + block.size()),
                                            chapterIconIndex, texts, sheet.SourceRoot);
        // No file row stands above these tracks: they show their file's audio values.
        if (file && file->Analysed)
            setAudioCells(h, file->Info, texts);
        block << h;
    }
    // A sheet with no tracks appends nothing and gives -1.
    return block.isEmpty() ? -1 : m.appendBlock(block);
}

int AppendFileRows(TFileListModel &m, const TAnalysedFile &f, bool checked, int iconIndex, int chapterIconIndex,
                   const TRowTexts &texts)
{
    const QString folder = FolderOfPath(f.FileName);
    const QString name = QFileInfo(f.FileName).fileName();
    const TVideoFileInfo &info = f.Info;

    TFileListModel::Row row{};
    row[colIcon] = -1;
    // A file row: type 0 and -1 in the chapter cells.
    row[colFileType] = qint64(0);
    row[colChapterStart] = qint64(-1);
    row[colChapterEnd] = qint64(-1);
    row[colChapterNo] = qint64(-1);
    row[colNo] = qint64(m.rowCount() + 1);
    row[colFullFileName] = f.FileName;
    row[colFileName] = name;
    row[colDirectory] = folder;
    row[colActive] = checked;
    if (f.Analysed) {
        // Duration is rounded to whole milliseconds.
        row[colDuration] = qint64(std::llround(info.Duration));
        if (info.NumberOfVideoStreams > 0)
            row[colVideo] = VideoSummary(ElementOrEmpty(info.VideoStreams, 0));
        setAudioCells(row, info, texts);
    }
    // The size is set even when the file was not analysed.
    row[colSize] = f.Size;
    row[colStatus] = texts.Ready;
    row[colIcon] = iconIndex;

    int chapters = 0;
    // Counts chapters up to the first missing one: ChapterCount 5 with chapter 2 missing gives 2.
    while (chapters < info.ChapterCount && ElementOrEmpty(info.Chapters, chapters).Exists)
        ++chapters;
    // Splitting needs more than one declared chapter and at least one that exists.
    const bool split = f.Analysed && info.ChapterCount > 1 && chapters > 0;
    // Chapters of its own win over a cue sheet the file carries.
    const bool cueSplit = !split && !f.CueTracks.isEmpty();
    row[colSourceRoot] = f.SourceRoot;
    if (split || cueSplit) {
        // A 1 here marks a file row with chapter or track rows below it.
        row[colMenu] = qint64(1);
        row[colActive] = false; // the chapters are converted, not the whole file
        row[colChapterCount] = qint64(split ? info.ChapterCount : int(f.CueTracks.size()));
    }
    QList<TFileListModel::Row> block{row};
    // An embedded sheet's tracks name the file itself as their sheet.
    for (int i = 0; cueSplit && i < f.CueTracks.size(); ++i)
        block << cueTrackRow(f.CueTracks.at(i), &f, f.FileName, qint64(m.rowCount() + 1 + block.size()),
                             chapterIconIndex, texts, f.SourceRoot);

    for (int i = 0; split && i < chapters; ++i) {
        const TMediaChapter &c = ElementOrEmpty(info.Chapters, i);
        TFileListModel::Row h{};
        h[colFileType] = qint64(1);
        h[colNo] = qint64(m.rowCount() + 1 + block.size());
        h[colActive] = true;
        h[colFileName] = ChapterNamePrefix() + name;
        h[colFullFileName] = ChapterNamePrefix() + f.FileName;
        h[colDirectory] = folder;
        h[colChapterTitle] = c.Title;
        h[colChapterNo] = qint64(i + 1);
        h[colDuration] = qint64(c.DurationMs);
        h[colChapterStart] = qint64(c.StartTimeMs);
        h[colChapterEnd] = qint64(c.EndTimeMs);
        h[colTrackTotal] = qint64(chapters); // "track n/N" of the chapter's output
        h[colIcon] = chapterIconIndex;
        h[colStatus] = texts.Ready;
        // A chapter without a positive length gets ChapterNoLength, with "%s" replaced by its
        // 1-based number, as both its status and its error.
        if (c.EndTimeMs <= c.StartTimeMs) {
            const QString error = QString(texts.ChapterNoLength).replace(QLatin1String("%s"), QString::number(i + 1));
            h[colStatus] = error;
            h[colErrorText] = error;
        }
        h[colSourceRoot] = f.SourceRoot;
        // The estimate uses the file's total duration, not the sum of its chapters.
        const qint64 est = ChapterSizeEstimate(info.Duration, c.DurationMs, f.Size);
        if (est >= 0)
            h[colSize] = est;
        block << h;
    }
    // The block always holds at least the file row, so this never returns -1.
    return m.appendBlock(block);
}

TColor RowTextColor(bool checked, bool darkStyle, TColor fontColor, TColor inactiveCaptionText)
{
    // Checked rows keep the font colour; unchecked ones are grey in the dark style, else
    // inactiveCaptionText.
    if (checked)
        return fontColor;
    return darkStyle ? RGBColor(130, 130, 130) : inactiveCaptionText;
}

TColor DarkenRowColor(TColor c, bool darkStyle)
{
    // Each channel is scaled: 200 becomes 148 in the dark style and 176 otherwise.
    const double keep = darkStyle ? 0.74 : 0.88;
    const auto part = [keep](int v) { return std::clamp(int(v * keep), 0, 255); };
    return RGBColor(part(ColorRed(c)), part(ColorGreen(c)), part(ColorBlue(c)));
}

int RetranslateStatusCells(TFileListModel &m, const TStatusWords &from, const TStatusWords &to)
{
    const QList<std::pair<const QString *, const QString *>> words = {
        {&from.Ready, &to.Ready},     {&from.Converting, &to.Converting}, {&from.Done, &to.Done},
        {&from.Skipped, &to.Skipped}, {&from.Aborted, &to.Aborted},       {&from.OK_Renamed, &to.OK_Renamed},
        {&from.OK_Overwritten, &to.OK_Overwritten}, {&from.Error, &to.Error}};
    int changed = 0;
    for (int row = 0; row < m.rowCount(); ++row) {
        const QString cell = m.value(row, colStatus).toString();
        // Empty status cells are left alone.
        if (cell.isEmpty())
            continue;
        QString now;
        for (const auto &[old, fresh] : words) {
            // An empty old word is skipped, since it could not name a status.
            if (old->isEmpty())
                continue;
            if (cell == *old) {
                now = *fresh;
                break;
            }
            // "Error (1)": the word, then the exit code in brackets.
            if (old == &from.Error && cell.startsWith(*old + QStringLiteral(" (")) && cell.endsWith(QLatin1Char(')'))) {
                // The new word replaces the old one and the bracketed code is kept: "Error (1)"
                // becomes the new word followed by " (1)".
                now = *fresh + cell.mid(old->size());
                break;
            }
        }
        // Only cells whose text really changes are written and counted.
        if (!now.isEmpty() && now != cell) {
            m.setValue(row, colStatus, now);
            ++changed;
        }
    }
    return changed;
}
