#pragma once

// What follows the selection of a row: after the selection has stayed on a row for
// half a second, the row's file is analysed (on a worker thread) and the audio-track
// list, the caption and the windows that show the selected file are refreshed.

#include "core/media/MediaRecords.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QThreadPool>

#include <functional>

class QTimer;
class TFileListModel;
struct TMainModuleStrings;

// The items of the audio-track list for a file: the automatic choice, then one item per
// audio stream (at most 98).
QStringList AudioTrackItems(const TVideoFileInfo &info, const TMainModuleStrings &strings);
// The item chosen after a refill: the earlier choice when it still exists, else 0.
int KeptAudioTrackIndex(int previous, int itemCount);

// Where the tracker reaches the windows; an empty hook is skipped.
struct TSelectionHooks {
    std::function<int()> selectedRow; // the grid's selected row, -1 for none
    std::function<void(const QString &)> setCaption;
    std::function<int()> audioTrackIndex;
    // Refills the list (the caller marks itself as setting controls meanwhile).
    std::function<void(const QStringList &, int)> setAudioTrackItems;
    std::function<bool()> isCmdLineVisible;
    std::function<void()> refreshCmdLine;
    std::function<void(bool)> setPlayEnabled;
    std::function<bool()> isFileInfoVisible;
    std::function<void(const QString &)> setExploreFolder;
    std::function<void(const TVideoFileInfo &)> showFileInfo;
};

class TFileInfoCache;
class TSelectionTracker : public QObject
{
    Q_OBJECT
public:
    static constexpr int DelayMs = 500;

    TSelectionTracker(TFileListModel *model, const TMainModuleStrings *strings, QObject *parent = nullptr);
    ~TSelectionTracker() override;

    void setHooks(const TSelectionHooks &h) { m_hooks = h; }
    const TSelectionHooks &hooks() const { return m_hooks; }
    void setTools(const QString &ffmpeg, const QString &mediaInfoDll);
    // Analyses are taken from and kept in cache (not owned; may be null).
    void setAnalysisCache(TFileInfoCache *cache) { m_cache = cache; }

    // A row was selected: remembered, and the update postponed by another half second.
    void ngSelectCell(int row);
    int LastSelectedRow() const { return m_lastSelectedRow; }
    QTimer *tmUpdateLastSelectedRow() const { return m_timer; }

    // The update itself (the timer's end calls it for LastSelectedRow).
    void ngUpdateRowFileInfo(int row);
    // Refills the audio-track list for the grid's selected row.
    void UpdateCbAudioTrackNo();

    bool isBusy() const { return m_pending > 0; }

Q_SIGNALS:
    // An update's analysis arrived and the windows were refreshed.
    void updated(int row);

private:
    void analyse(const QString &fileName, std::function<void(const TVideoFileInfo &)> done);

    TFileListModel *m_model;
    const TMainModuleStrings *m_strings;
    TSelectionHooks m_hooks;
    QString m_ffmpeg;
    QString m_mediaInfoDll;
    TFileInfoCache *m_cache = nullptr;
    QTimer *m_timer;
    QThreadPool m_pool;
    int m_lastSelectedRow = -1;
    quint64 m_request = 0;
    int m_pending = 0;
};
