#pragma once

// Adding files to the list. The analysis of each file runs on worker threads; the rows
// are appended on the owner's thread strictly in the order the files were given, each
// file together with its chapter rows, so a stop leaves only whole entries behind.

#include "core/base/AppParams.h"
#include "core/filelist/AddReport.h"
#include "core/filelist/FileListRows.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QThreadPool>

#include <atomic>
#include <deque>
#include <functional>
#include <memory>

class TFileListModel;
class TFileInfoCache;

// What the analysis of an added file needs.
struct TAddOptions {
    TFileAnalysis FileAnalysis = faNone;
    bool SplitChapters = false;
    bool RecurseSubdirectories = false;
    QString MediaInfoDll;
    QString FFmpeg;
    QString FFprobe;
    TCueTexts CueTexts; // why a cue sheet's track cannot be converted
    // Analyse as the conversion does (FFmpeg's stream layout and MediaInfo), whatever
    // FileAnalysis says, so a batch of these rows needs no analysis of its own.
    bool ForConversion = false;
    // Folders a walk below an added folder does not enter (an output folder inside it).
    QStringList SkipFolders;
};
TAddOptions AddOptionsFromParams(const TAppParams &p);
class TAppStrings;
// The cue sheet texts in the program's language.
TCueTexts CueTextsFrom(const TAppStrings &strings);

inline constexpr int MaxFolderDepth = 50;

// The files of folder, and with recurse those of its subfolders down to maxDepth levels.
// Folders are gathered level by level and sorted by path before their files are listed;
// files come sorted by name. A folder reached again through a link is skipped. stop,
// when given, ends the collection early. Names that are not valid UTF-8 cannot be given
// to the tools as they are: they are left out, and their full paths (as bytes), files and
// folders alike, go to badNames when given. Subfolders that are one of skipFolders (by
// their real path, so a link or another spelling counts) are not entered.
QStringList CollectFolderFiles(const QString &folder, bool recurse, const std::atomic<bool> *stop = nullptr,
                               int maxDepth = MaxFolderDepth, QList<QByteArray> *badNames = nullptr,
                               const QStringList &skipFolders = {});
// The names in folder that are not valid UTF-8, as bytes.
QList<QByteArray> UndecodableNames(const QString &folder);
// Keeps the files with an accepted extension.
QStringList FilterSupportedFiles(const QStringList &files);

// The full path of fileName when it may be added: an accepted extension (or a .cue
// sheet), an existing file; empty otherwise.
QString AcceptedFilePath(const QString &fileName);

// Runs the analysis the options ask for on one file (tools run here; any thread). With
// SplitChapters, a FLAC or WavPack file's embedded cue sheet is read as well.
TAnalysedFile AnalyseFile(const QString &fullName, const TAddOptions &options);

// Reads a .cue file and analyses each existing file its tracks are cut from (any
// thread). False when the sheet cannot be read or holds no track.
bool AnalyseCueSheet(const QString &cueFile, const TAddOptions &options, TAnalysedCueSheet &out);

// The sheet without the tracks of files whose list key is in keys (already listed).
void DropListedCueTracks(TAnalysedCueSheet &sheet, const QSet<QString> &keys);

// Adds one file at once, analysing it on the calling thread. False when it was skipped
// (unsupported, missing, already listed); report, when given, counts either way.
bool AddToList(TFileListModel &m, const QString &fileName, bool checked, const TAddOptions &options,
               const std::function<int(const QString &)> &iconIndexOf = {}, int chapterIconIndex = -1,
               const TRowTexts &texts = TRowTexts(), TAddReport *report = nullptr);

class TFileAdder : public QObject
{
    Q_OBJECT
public:
    explicit TFileAdder(TFileListModel *model, QObject *parent = nullptr);
    ~TFileAdder() override;

    void setOptions(const TAddOptions &o) { m_options = o; }
    const TAddOptions &options() const { return m_options; }
    void setTexts(const TRowTexts &t) { m_texts = t; }
    // Icon index for a file (called on the owner's thread) and the chapter rows' icon.
    void setIconIndexProvider(std::function<int(const QString &)> f) { m_iconIndexOf = std::move(f); }
    void setChapterIconIndex(int i) { m_chapterIcon = i; }
    void setMaxThreads(int n);
    // Where the analyses made for conversion are kept as their rows are added (not owned).
    void setAnalysisCache(TFileInfoCache *cache) { m_analysisCache = cache; }

    // Work is queued and done in the order it was given.
    void addFiles(const QStringList &files);
    void addFolder(const QString &folder);
    void addListFile(const QString &lstFile);
    // Runs f on the owner's thread once everything queued before it has been added.
    void addStep(std::function<void()> f);

    bool isBusy() const;
    // Drops everything not yet added; rows already added stay.
    void stop();
    // The same, taking effect before the next file; safe from a fileAdded handler.
    // Adding more files starts afresh.
    void requestStop() { m_stopRequested = true; }
    bool isStopRequested() const { return m_stopRequested; }
    // Waits (running the event loop) until the queue is empty; for tests and batch use.
    bool waitUntilIdle(int timeoutMs);

    int addedCount() const { return m_added; }
    // What the last finished run added and passed over (files named directly, list
    // lines and folder contents; a folder's files of other types are not counted).
    const TAddReport &lastReport() const { return m_lastReport; }

Q_SIGNALS:
    // Rows were appended (emitted for the 1st, 11th, 21st ... file of a run).
    void progress(int filesAdded);
    void fileAdded(int row);
    // A list file could not be read.
    void listFileError(const QString &fileName, const QString &error);
    // The queue ran empty, or was stopped.
    void finished(bool stopped);

private:
    struct Item {
        enum Kind { File, Step } kind = File;
        QString path;
        QString key;
        QString root; // the added folder it came from
        std::function<void()> step;
        bool done = false;
        std::shared_ptr<TAnalysedFile> result;
        std::shared_ptr<TAnalysedCueSheet> cue; // for a .cue file
    };
    struct Source {
        enum Kind { Files, Folder, ListFile, Step } kind = Files;
        QStringList paths;
        std::function<void()> step;
    };

    void enqueue(Source s);
    void pump();
    void dispatch();
    void flush();
    void finishIfIdle();
    bool appendItem(Item &item, int &row);
    void keepForConversion(const TAnalysedFile &file);
    bool stopRequested() const;
    void cancelAll();
    const QSet<QString> &listKeys();

    TFileListModel *m_model;
    TAddOptions m_options;
    TRowTexts m_texts;
    std::function<int(const QString &)> m_iconIndexOf;
    int m_chapterIcon = -1;
    TFileInfoCache *m_analysisCache = nullptr;
    bool m_stopRequested = false;

    QThreadPool m_pool;
    std::deque<Source> m_sources;
    std::deque<std::shared_ptr<Item>> m_items; // in order; analysis running or done
    std::deque<std::shared_ptr<Item>> m_waiting; // accepted, not yet dispatched
    QSet<QString> m_pendingKeys;
    QSet<QString> m_keys;
    bool m_keysValid = false;
    bool m_appending = false;
    bool m_collecting = false;
    quint64 m_generation = 0;
    std::shared_ptr<std::atomic<bool>> m_cancel;
    int m_inFlightLimit = 8;
    int m_added = 0;
    int m_runCount = 0; // files added since the queue was last empty
    TAddReport m_report;     // of the run going on
    TAddReport m_lastReport;
    bool m_active = false;
};
