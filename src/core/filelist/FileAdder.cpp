/*
 * Turns file names, folders and list files into file-list rows. The free functions each do one
 * step: walk a folder, accept a path, or analyse a file or cue sheet. AddToList chains these steps
 * synchronously for a single name. TFileAdder does the same work asynchronously. Sources queue in
 * m_sources, pump turns them into Items in m_waiting (folder walks run on the pool), dispatch
 * hands analyses to the pool up to m_inFlightLimit, and flush appends finished items to the model
 * in queue order. Pool results return through queued calls and are dropped when m_generation has
 * changed since they started, while m_pendingKeys and the cached m_keys keep one file from being
 * queued or appended twice.
 */
#include "core/filelist/FileAdder.h"

#include "core/i18n/AppStrings.h"

#include "core/filelist/FileListModel.h"
#include "core/filelist/ListFiles.h"
#include "core/media/CodecTables.h"
#include "core/media/FFmpegInfo.h"
#include "core/media/FFprobe.h"
#include "core/media/FileInfoCache.h"
#include "core/media/MediaInfo.h"
#include "core/tags/TagReader.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <QTimer>

#include <algorithm>

#include <dirent.h>
#include <sys/stat.h>

// Fields not set here, such as ForConversion, SkipFolders and CueTexts, keep their default values.
TAddOptions AddOptionsFromParams(const TAppParams &p)
{
    TAddOptions o;
    o.FileAnalysis = p.FileAnalysis;
    o.SplitChapters = p.SplitChapters;
    o.RecurseSubdirectories = p.RecurseSubdirectories;
    o.MediaInfoDll = p.MediaInfoDll;
    o.FFmpeg = p.ffmpeg;
    o.FFprobe = p.ffprobe;
    return o;
}

TCueTexts CueTextsFrom(const TAppStrings &s)
{
    TCueTexts t;
    t.FileMissing = s.Own.msgCueFileMissing;
    t.NoStart = s.Own.msgCueNoStart;
    t.BadOrder = s.Own.msgCueBadOrder;
    t.NamesCueSheet = s.Own.msgCueNamesCueSheet;
    return t;
}

// Reads the raw entries with POSIX readdir, because names whose bytes do not survive a UTF-8 round
// trip are the ones Qt's listing leaves out. A folder that cannot be opened gives an empty list.
// The names are sorted bytewise.
QList<QByteArray> UndecodableNames(const QString &folder)
{
    QList<QByteArray> names;
    DIR *d = ::opendir(QFile::encodeName(folder).constData());
    if (!d)
        return names;
    while (const dirent *e = ::readdir(d)) {
        const QByteArray name(e->d_name);
        if (name != "." && name != ".." && QString::fromUtf8(name).toUtf8() != name)
            names << name;
    }
    ::closedir(d);
    std::sort(names.begin(), names.end());
    return names;
}

namespace {

void noteUndecodable(const QString &folder, QList<QByteArray> *badNames)
{
    if (!badNames)
        return;
    // For the root folder, the prefix is "/" rather than "//".
    const QByteArray prefix = QFile::encodeName(folder == QLatin1String("/") ? QString() : folder) + '/';
    for (const QByteArray &n : UndecodableNames(folder))
        badNames->append(prefix + n);
}

} // namespace

// Breadth-first walk of the folder's subfolders, up to maxDepth levels, followed by a listing of
// the files in every folder found. Folders are tracked by canonical path to avoid visiting any
// twice. The stop flag is checked between folders, so a stop returns whatever files have been
// gathered so far.
QStringList CollectFolderFiles(const QString &folder, bool recurse, const std::atomic<bool> *stop, int maxDepth,
                               QList<QByteArray> *badNames, const QStringList &skipFolders)
{
    const auto stopped = [stop] { return stop && stop->load(); };
    const QFileInfo rootInfo(folder);
    if (folder.isEmpty() || !rootInfo.isDir())
        return {};
    const QString root = QDir::cleanPath(rootInfo.absoluteFilePath());
    QStringList folders{root};
    QSet<QString> seen{QFileInfo(root).canonicalFilePath()};
    // Taken as seen, so the walk never enters them; the added folder itself is walked.
    for (const QString &skip : skipFolders) {
        const QString canonical = QFileInfo(skip).canonicalFilePath();
        // Skip folders that do not resolve are ignored, and the added folder itself is never
        // skipped.
        if (!canonical.isEmpty() && canonical != QFileInfo(root).canonicalFilePath())
            seen.insert(canonical);
    }
    if (recurse) {
        QStringList level{root};
        // Depth 1 lists the root's direct subfolders. With maxDepth 2 the walk covers the root,
        // its children and its grandchildren; with maxDepth 0 only the root's own files are
        // collected.
        for (int depth = 1; depth <= maxDepth && !level.isEmpty() && !stopped(); ++depth) {
            QStringList next;
            for (const QString &d : std::as_const(level)) {
                if (stopped())
                    break;
                const QStringList subs = QDir(d).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
                for (const QString &s : subs) {
                    const QString p = d == QLatin1String("/") ? d + s : d + QLatin1Char('/') + s;
                    // A link back to a folder already seen would repeat it forever.
                    const QString canonical = QFileInfo(p).canonicalFilePath();
                    // An empty canonical path, such as that of a broken link, is passed over.
                    if (canonical.isEmpty() || seen.contains(canonical))
                        continue;
                    seen.insert(canonical);
                    next << p;
                }
            }
            folders += next;
            level = next;
        }
    }
    // Sorted by full path ignoring case, with exact comparison breaking ties so the order is
    // total. Subfolders' files therefore follow path order, not walk depth.
    std::sort(folders.begin(), folders.end(), [](const QString &a, const QString &b) {
        const int c = a.compare(b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
    QStringList files;
    for (const QString &d : std::as_const(folders)) {
        if (stopped())
            break;
        const QStringList names = QDir(d).entryList(QDir::Files, QDir::Name | QDir::IgnoreCase);
        for (const QString &n : names)
            files << (d == QLatin1String("/") ? d + n : d + QLatin1Char('/') + n);
        // Qt's listing leaves such names out without a word; the folder is read once more
        // for them only when someone wants to hear of them.
        noteUndecodable(d, badNames);
    }
    return files;
}

QStringList FilterSupportedFiles(const QStringList &files)
{
    QStringList out;
    out.reserve(files.size());
    for (const QString &f : files)
        if (IsSupportedFileExt(f))
            out << f;
    return out;
}

// Empty for an unaccepted extension, a missing name or anything that is not a file. Otherwise the
// cleaned absolute path, which is what FileListKey and the duplicate tests work from.
QString AcceptedFilePath(const QString &fileName)
{
    if (fileName.isEmpty() || (!IsSupportedFileExt(fileName) && !IsCueSheetFile(fileName)))
        return QString();
    const QFileInfo fi(fileName);
    if (!fi.isFile())
        return QString();
    return QDir::cleanPath(fi.absoluteFilePath());
}

TAnalysedFile AnalyseFile(const QString &fullName, const TAddOptions &o)
{
    TAnalysedFile r;
    r.FileName = fullName;
    TVideoFileInfo &info = r.Info;
    ClearFileInfo(info);
    // Analysis for conversion uses FFmpeg only. faQuick uses MediaInfo only. faFull adds FFmpeg
    // when MediaInfo found no duration, or when there are video streams and the first one lacks a
    // bitrate or frame rate. Any other mode leaves info cleared and Analysed false.
    if (o.ForConversion) {
        r.Analysed = r.ForConversion = true;
        GetFileInfo_FFmpeg(fullName, o.FFmpeg, o.MediaInfoDll, info);
    } else if (o.FileAnalysis == faQuick || o.FileAnalysis == faFull) {
        r.Analysed = true;
        GetFileInfo_MediaInfo(fullName, o.MediaInfoDll, info);
        if (o.FileAnalysis == faFull) {
            const bool noDuration = info.Duration == 0;
            const TVideoStreamInfo &v = ElementOrEmpty(info.VideoStreams, 0);
            // !(FPS > 0) also catches a frame rate that is NaN.
            const bool videoLacks = info.NumberOfVideoStreams > 0 && (v.Bitrate <= 0 || !(v.FPS > 0));
            if (noDuration || videoLacks)
                GetFileInfo_FFmpeg(fullName, o.FFmpeg, o.MediaInfoDll, info);
        }
    }
    const QFileInfo fi(fullName);
    // A missing file, or a negative size, counts as 0.
    r.Size = fi.exists() ? std::max<qint64>(0, fi.size()) : 0;
    // Chapters are read only after an analysis that found a menu.
    if (r.Analysed && info.MenuExists && o.SplitChapters)
        GetChapters_FFprobe(fullName, o.FFprobe, info);
    // Only these carry a CUESHEET tag; other formats are not opened a second time.
    const QString ext = fi.suffix().toLower();
    // An embedded sheet is read only when chapters are split and at most one chapter was found.
    if (o.SplitChapters && info.ChapterCount <= 1 && (ext == QLatin1String("flac") || ext == QLatin1String("wv")))
        r.CueTracks = ReadEmbeddedCueSheet(fullName, o.CueTexts);
    return r;
}

bool AnalyseCueSheet(const QString &cueFile, const TAddOptions &options, TAnalysedCueSheet &out)
{
    // out is reset first, so a sheet that cannot be read leaves only CueFile set.
    out = TAnalysedCueSheet();
    out.CueFile = QDir::cleanPath(QFileInfo(cueFile).absoluteFilePath());
    TCueSheet sheet;
    if (!ReadCueSheet(out.CueFile, sheet))
        return false;
    // Track files are resolved relative to the sheet's own folder.
    out.Tracks = CueSheetEntries(sheet, QFileInfo(out.CueFile).absolutePath(), options.CueTexts);
    // The files' own chapters and sheets do not count here: the sheet cuts them.
    TAddOptions o = options;
    o.SplitChapters = false;
    QSet<QString> seen;
    for (const TCueEntry &e : std::as_const(out.Tracks)) {
        // A sheet named as audio is never handed to the tools.
        if (!e.FileName.isEmpty() && !IsCueSheetFile(e.FileName) && QFileInfo(e.FileName).isFile()
            && !seen.contains(e.FileName)) {
            seen.insert(e.FileName);
            out.Files << AnalyseFile(e.FileName, o);
        }
    }
    // True whenever the sheet has tracks, even when none of their files exists.
    return !out.Tracks.isEmpty();
}

void DropListedCueTracks(TAnalysedCueSheet &sheet, const QSet<QString> &keys)
{
    sheet.Tracks.removeIf([&keys](const TCueEntry &e) { return keys.contains(FileListKey(e.FileName)); });
}

bool AddToList(TFileListModel &m, const QString &fileName, bool checked, const TAddOptions &options,
               const std::function<int(const QString &)> &iconIndexOf, int chapterIconIndex, const TRowTexts &texts,
               TAddReport *report)
{
    TSkipReason why;
    // The same tests TFileAdder::pump applies, done here synchronously for one name.
    if (SkipReasonOf(fileName, &why)) {
        if (report)
            report->skip(fileName, why);
        return false;
    }
    const QString f = AcceptedFilePath(fileName);
    if (!f.isEmpty() && IsCueSheetFile(f)) {
        TAnalysedCueSheet sheet;
        const bool read = AnalyseCueSheet(f, options, sheet);
        DropListedCueTracks(sheet, FileListKeys(m));
        // A sheet that cannot be read, or has no tracks, counts as NotMedia. One whose tracks are
        // all on the list already counts as a Duplicate.
        if (!read || sheet.Tracks.isEmpty()) {
            if (report)
                report->skip(f, read ? TSkipReason::Duplicate : TSkipReason::NotMedia);
            return false;
        }
        AppendCueSheetRows(m, sheet, chapterIconIndex, texts);
        if (report) {
            // A sheet counts as one added file, however many rows it produced. Each track's error
            // becomes a note, and empty errors are ignored by note().
            ++report->Added;
            for (const TCueEntry &e : std::as_const(sheet.Tracks))
                report->note(f, e.Error);
        }
        return true;
    }
    if (f.isEmpty() || IsFileOnList(m, f)) {
        if (report)
            report->skip(f.isEmpty() ? fileName : f, f.isEmpty() ? TSkipReason::Missing : TSkipReason::Duplicate);
        return false;
    }
    const TAnalysedFile a = AnalyseFile(f, options);
    AppendFileRows(m, a, checked, iconIndexOf ? iconIndexOf(f) : -1, chapterIconIndex, texts);
    if (report)
        ++report->Added;
    return true;
}

// ---------------------------------------------------------------------------

TFileAdder::TFileAdder(TFileListModel *model, QObject *parent)
    : QObject(parent), m_model(model), m_cancel(std::make_shared<std::atomic<bool>>(false))
{
    // MediaInfo reads one file at a time; more threads help the tool runs of the full
    // analysis and the chapter reading.
    m_pool.setMaxThreadCount(std::clamp(QThread::idealThreadCount(), 2, 4));
    // Up to twice as many analyses are handed to the pool as it has threads. A freed thread then
    // picks up a queued analysis without waiting for the adder's thread.
    m_inFlightLimit = m_pool.maxThreadCount() * 2;
    // Row changes made from outside mark m_keys stale. Changes made while m_appending is set are
    // not, because appendItem adds their keys itself.
    const auto invalidate = [this] {
        if (!m_appending)
            m_keysValid = false;
    };
    connect(m_model, &QAbstractItemModel::rowsInserted, this, invalidate);
    connect(m_model, &QAbstractItemModel::rowsRemoved, this, invalidate);
    connect(m_model, &QAbstractItemModel::modelReset, this, invalidate);
    connect(m_model, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex &tl, const QModelIndex &br) {
                // Only edits whose column span overlaps colFileName through colDirectory
                // invalidate the keys.
                if (!m_appending && tl.column() <= colDirectory && br.column() >= colFileName)
                    m_keysValid = false;
            });
}

TFileAdder::~TFileAdder()
{
    // The flag stops running folder walks early. waitForDone then blocks until every pool task has
    // returned, since each task captures this.
    m_cancel->store(true);
    m_pool.waitForDone();
}

void TFileAdder::setMaxThreads(int n)
{
    // At least one thread; the in-flight limit follows the new count.
    m_pool.setMaxThreadCount(std::max(1, n));
    m_inFlightLimit = m_pool.maxThreadCount() * 2;
}

void TFileAdder::addFiles(const QStringList &files)
{
    // Each add queues one source and pumps at once; further sources join the run in progress.
    enqueue(Source{Source::Files, files, {}});
}

void TFileAdder::addFolder(const QString &folder)
{
    enqueue(Source{Source::Folder, {folder}, {}});
}

void TFileAdder::addListFile(const QString &lstFile)
{
    enqueue(Source{Source::ListFile, {lstFile}, {}});
}

void TFileAdder::addStep(std::function<void()> f)
{
    enqueue(Source{Source::Step, {}, std::move(f)});
}

bool TFileAdder::isBusy() const
{
    return m_active;
}

bool TFileAdder::stopRequested() const
{
    return m_stopRequested;
}

void TFileAdder::stop()
{
    // Does nothing when no run is active; otherwise everything queued or in flight is dropped.
    if (m_active)
        cancelAll();
}

void TFileAdder::cancelAll()
{
    m_sources.clear();
    m_waiting.clear();
    m_items.clear();
    m_pendingKeys.clear();
    // Tasks still running compare their captured generation with this one, so their results are
    // ignored when they arrive.
    ++m_generation;
    m_cancel->store(true);
    // The old flag, still held by running walks, stays set, while new work gets a fresh flag that
    // is not cancelled.
    m_cancel = std::make_shared<std::atomic<bool>>(false);
    m_collecting = false;
    const bool wasActive = m_active;
    m_active = false;
    // finished(true) is emitted only when a run was active. The report is marked Stopped and kept
    // as m_lastReport.
    if (wasActive) {
        m_report.Stopped = true;
        m_lastReport = m_report;
        Q_EMIT finished(true);
    }
}

const QSet<QString> &TFileAdder::listKeys()
{
    // Rebuilt from the model only after something has invalidated it.
    if (!m_keysValid) {
        m_keys = FileListKeys(*m_model);
        m_keysValid = true;
    }
    return m_keys;
}

void TFileAdder::enqueue(Source s)
{
    // A step does not clear a pending stop request; every other source does.
    if (s.kind != Source::Step)
        m_stopRequested = false;
    // The first source of a run resets the run count and starts a new report.
    if (!m_active) {
        m_active = true;
        m_runCount = 0;
        m_report = TAddReport();
    }
    m_sources.push_back(std::move(s));
    pump();
}

void TFileAdder::pump()
{
    // For each path: dropped files named by a sheet, then SkipReasonOf, then AcceptedFilePath,
    // then a duplicate test against both queued and listed keys. A sheet's tracks are tested
    // against the list only later, in appendItem.
    const auto accept = [this](const QStringList &given) {
        // A sheet given with the file it cuts: its tracks, not the whole file as well.
        const QStringList paths = DropFilesNamedByCueSheets(given);
        for (const QString &p : paths) {
            if (p.isEmpty())
                continue;
            TSkipReason why;
            if (SkipReasonOf(p, &why)) {
                m_report.skip(p, why);
                continue;
            }
            const QString f = AcceptedFilePath(p);
            if (f.isEmpty()) {
                m_report.skip(p, TSkipReason::Missing);
                continue;
            }
            const QString key = FileListKey(f);
            if (m_pendingKeys.contains(key) || listKeys().contains(key)) {
                m_report.skip(f, TSkipReason::Duplicate);
                continue;
            }
            m_pendingKeys.insert(key);
            auto item = std::make_shared<Item>();
            item->path = f;
            item->key = key;
            m_waiting.push_back(std::move(item));
        }
    };

    // The loop halts while a folder walk runs. Sources queued after a folder therefore wait, and
    // their files come after the folder's files.
    while (!m_collecting && !m_sources.empty()) {
        if (stopRequested()) {
            cancelAll();
            return;
        }
        Source s = std::move(m_sources.front());
        m_sources.pop_front();
        switch (s.kind) {
        case Source::Files:
            accept(s.paths);
            break;
        case Source::ListFile: {
            QStringList lines;
            QString error;
            // An unreadable list file is reported through listFileError, not in the report.
            if (!ReadListFile(s.paths.value(0), lines, &error)) {
                Q_EMIT listFileError(s.paths.value(0), error);
                break;
            }
            for (QString &l : lines)
                l = ListFileLineToPath(l);
            accept(lines);
            break;
        }
        case Source::Folder: {
            // Set before the walk starts, so pump calls made in the meantime leave m_sources
            // alone.
            m_collecting = true;
            const quint64 gen = m_generation;
            const std::shared_ptr<std::atomic<bool>> cancel = m_cancel;
            const QString folder = s.paths.value(0);
            const bool recurse = m_options.RecurseSubdirectories;
            const QStringList skip = m_options.SkipFolders;
            // The task captures copies of the options and the shared cancel flag, which stays
            // alive even after cancelAll has replaced m_cancel.
            m_pool.start([this, gen, cancel, folder, recurse, skip] {
                QList<QByteArray> badNames;
                QStringList found;
                for (const QString &f : CollectFolderFiles(folder, recurse, cancel.get(), MaxFolderDepth, &badNames, skip))
                    if (IsSupportedFileExt(f) || IsCueSheetFile(f))
                        found << f;
                // A sheet's tracks stand for the file it cuts.
                found = DropFilesNamedByCueSheets(found);
                const QString root = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
                // Undecodable names of media files, and of folders whose files are out of
                // reach, are reported; those of other files are passed over as always.
                QList<QByteArray> unreachable;
                for (const QByteArray &b : std::as_const(badNames)) {
                    struct stat st {};
                    const bool isDir = ::stat(b.constData(), &st) == 0 && S_ISDIR(st.st_mode);
                    // Undecodable folders are reported only when recursing, and undecodable files
                    // only when their extension is supported.
                    if (isDir ? recurse : IsSupportedFileExt(QFile::decodeName(b)))
                        unreachable << b;
                }
                // Existence and the full path are settled here, off the window's thread.
                QStringList accepted;
                accepted.reserve(found.size());
                for (const QString &f : std::as_const(found)) {
                    const QString a = AcceptedFilePath(f);
                    if (!a.isEmpty())
                        accepted << a;
                }
                // Results are handed back to the adder's thread through a queued call.
                QMetaObject::invokeMethod(
                    this,
                    [this, gen, accepted, unreachable, root] {
                        // A walk finished after a cancel is dropped, and m_collecting was already
                        // reset by cancelAll.
                        if (gen != m_generation)
                            return;
                        m_collecting = false;
                        for (const QByteArray &b : unreachable)
                            m_report.Skipped << TSkippedFile{QFile::decodeName(b), TSkipReason::Missing, b};
                        for (const QString &a : accepted) {
                            const QString key = FileListKey(a);
                            if (m_pendingKeys.contains(key) || listKeys().contains(key)) {
                                m_report.skip(a, TSkipReason::Duplicate);
                                continue;
                            }
                            m_pendingKeys.insert(key);
                            auto item = std::make_shared<Item>();
                            item->path = a;
                            item->key = key;
                            item->root = root;
                            m_waiting.push_back(std::move(item));
                        }
                        // Resumes the sources that waited behind the walk.
                        pump();
                    },
                    Qt::QueuedConnection);
            });
            break;
        }
        case Source::Step: {
            auto item = std::make_shared<Item>();
            item->kind = Item::Step;
            item->step = std::move(s.step);
            // A step is done from the start, and flush runs it once every item queued before it
            // has been appended.
            item->done = true;
            m_waiting.push_back(std::move(item));
            break;
        }
        }
    }
    dispatch();
    flush();
    finishIfIdle();
}

void TFileAdder::dispatch()
{
    // Counts items handed to the pool that have not yet finished.
    int running = 0;
    for (const auto &i : m_items)
        if (!i->done)
            ++running;
    while (!m_waiting.empty() && running < m_inFlightLimit) {
        std::shared_ptr<Item> item = std::move(m_waiting.front());
        m_waiting.pop_front();
        m_items.push_back(item);
        // Steps move to m_items without taking a slot.
        if (item->done)
            continue; // a step: nothing to analyse
        ++running;
        const quint64 gen = m_generation;
        const TAddOptions opts = m_options;
        const QString path = item->path;
        m_pool.start([this, gen, opts, path, item] {
            std::shared_ptr<TAnalysedFile> result;
            std::shared_ptr<TAnalysedCueSheet> cue;
            if (IsCueSheetFile(path)) {
                cue = std::make_shared<TAnalysedCueSheet>();
                // Its return value is not needed; a sheet with no tracks is caught in appendItem.
                AnalyseCueSheet(path, opts, *cue);
            } else {
                result = std::make_shared<TAnalysedFile>(AnalyseFile(path, opts));
            }
            QMetaObject::invokeMethod(
                this,
                [this, gen, item, result, cue] {
                    if (gen != m_generation)
                        return;
                    // Results are written only on the adder's thread, which is also where flush
                    // reads them.
                    item->result = result;
                    item->cue = cue;
                    item->done = true;
                    dispatch();
                    flush();
                    finishIfIdle();
                },
                Qt::QueuedConnection);
        });
    }
}

void TFileAdder::flush()
{
    if (m_appending)
        return;
    // Only finished items at the head are appended. Rows therefore keep queue order, even when
    // later files finish first.
    while (!m_items.empty() && m_items.front()->done) {
        if (stopRequested()) {
            cancelAll();
            return;
        }
        std::shared_ptr<Item> item = std::move(m_items.front());
        m_items.pop_front();
        if (item->kind == Item::Step) {
            if (item->step)
                item->step();
            continue;
        }
        // The pending key is released whether or not the append succeeds.
        m_pendingKeys.remove(item->key);
        int row = -1;
        if (!appendItem(*item, row))
            continue;
        ++m_added;
        ++m_runCount;
        ++m_report.Added;
        Q_EMIT fileAdded(row);
        // Progress is signalled at the 1st, 11th, 21st and later files of the run.
        if ((m_runCount - 1) % 10 == 0)
            Q_EMIT progress(m_runCount);
        dispatch();
    }
}

bool TFileAdder::appendItem(Item &item, int &row)
{
    // The list may have changed meanwhile, and the file may have gone.
    if (listKeys().contains(item.key)) {
        m_report.skip(item.path, TSkipReason::Duplicate);
        return false;
    }
    // A file that has gone, or a task that produced nothing, counts as Missing.
    if (!QFileInfo(item.path).isFile() || (!item.result && !item.cue)) {
        m_report.skip(item.path, TSkipReason::Missing);
        return false;
    }
    if (item.cue) {
        TAnalysedCueSheet &sheet = *item.cue;
        if (sheet.Tracks.isEmpty()) {
            m_report.skip(item.path, TSkipReason::NotMedia);
            return false;
        }
        // Files on the list already are not cut again.
        DropListedCueTracks(sheet, listKeys());
        if (sheet.Tracks.isEmpty()) {
            m_report.skip(item.path, TSkipReason::Duplicate);
            return false;
        }
        sheet.SourceRoot = item.root;
        for (const TAnalysedFile &f : std::as_const(sheet.Files))
            keepForConversion(f);
        // While set, the model's signals do not invalidate m_keys; the new keys are added here
        // instead.
        m_appending = true;
        row = AppendCueSheetRows(*m_model, sheet, m_chapterIcon, m_texts);
        for (const TCueEntry &e : std::as_const(sheet.Tracks)) {
            // Each track's file key is added, so a later item for the same file counts as a
            // duplicate.
            m_keys.insert(FileListKey(e.FileName));
            m_report.note(item.path, e.Error);
        }
        m_appending = false;
        return true;
    }
    item.result->SourceRoot = item.root;
    keepForConversion(*item.result);
    m_appending = true;
    const int icon = m_iconIndexOf ? m_iconIndexOf(item.path) : -1;
    // Rows added by the adder always start checked.
    row = AppendFileRows(*m_model, *item.result, true, icon, m_chapterIcon, m_texts);
    m_keys.insert(item.key);
    m_appending = false;
    return true;
}

void TFileAdder::keepForConversion(const TAnalysedFile &file)
{
    // Stored only when a cache is set and the file was analysed for conversion.
    if (m_analysisCache && file.ForConversion)
        m_analysisCache->store(file.FileName, file.Info);
}

void TFileAdder::finishIfIdle()
{
    // Idle means no sources, no folder walk, and no waiting or unfinished items.
    if (m_active && m_sources.empty() && !m_collecting && m_waiting.empty() && m_items.empty()) {
        m_active = false;
        m_lastReport = m_report;
        Q_EMIT finished(false);
    }
}

bool TFileAdder::waitUntilIdle(int timeoutMs)
{
    if (!m_active)
        return true;
    // A nested event loop lets the queued results and finished arrive. It returns false if the
    // timeout comes first and the run is still active.
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    connect(this, &TFileAdder::finished, &loop, &QEventLoop::quit);
    timer.start(timeoutMs);
    loop.exec();
    return !m_active;
}
