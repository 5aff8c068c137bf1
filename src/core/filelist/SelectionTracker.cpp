/*
 * Follows the file list's selected row and refreshes the caption, the play button, the audio-track
 * list and the information window for it. ngSelectCell restarts a single-shot timer, so a burst of
 * selections leads to a single update for the last row. Each update or audio-list request takes a
 * new m_request number. Files are analysed on a pool of at most two threads, or answered from the
 * cache. Every answer comes back queued on the tracker's thread, and one whose number is no longer
 * current is dropped. Every hook is optional and is tested before it is called.
 */
#include "core/filelist/SelectionTracker.h"

#include "core/base/AppCaption.h"
#include "core/filelist/FileListModel.h"
#include "core/filelist/FileListRows.h"
#include "core/i18n/AppStrings.h"
#include "core/media/FFmpegInfo.h"
#include "core/media/FileInfoCache.h"

#include <QTimer>

#include <algorithm>
#include <memory>

// The first item is the automatic choice. After it comes one item per stream, counted from
// NumberOfAudioStreams clamped to 0..MaxAudioStreams rather than from the list's length.
QStringList AudioTrackItems(const TVideoFileInfo &info, const TMainModuleStrings &t)
{
    QStringList items{t.Auto + QLatin1Char(' ') + t.FirstAudioTrack};
    const int n = std::clamp(info.NumberOfAudioStreams, 0, MaxAudioStreams);
    for (int i = 0; i < n; ++i) {
        const TAudioStreamInfo &a = ElementOrEmpty(info.AudioStreams, i);
        // Any codec text containing "(MP3)" is shown as plain "MP3".
        const QString codec = a.Codec.contains(QLatin1String("(MP3)")) ? QStringLiteral("MP3") : a.Codec;
        const QString language = a.Language.isEmpty() ? t.AudioLanguageUndefined : a.Language;
        QString item = QString::number(i + 1) + QStringLiteral(": ") + codec + QStringLiteral(" - ")
                       + QString::number(a.Bitrate) + QStringLiteral(" kbit/s") + QStringLiteral(" - ") + t.AudioChannels
                       + QLatin1Char(' ') + QString::number(a.Channels) + QStringLiteral(" - ") + t.AudioLanguage
                       + QLatin1Char(' ') + language;
        // A bitrate of 0 means unknown, so its part is removed: "1: FLAC - 0 kbit/s - …" becomes
        // "1: FLAC - …".
        const QString unknownRate = QStringLiteral(" - 0 kbit/s");
        const qsizetype at = item.indexOf(unknownRate);
        if (at >= 0)
            item.remove(at, unknownRate.size());
        items << item;
    }
    return items;
}

int KeptAudioTrackIndex(int previous, int itemCount)
{
    // The earlier choice survives only if the new list still has it. With previous 3 and 2 items,
    // the result is 0, the automatic item.
    return (previous < 0 || previous >= itemCount) ? 0 : previous;
}

TSelectionTracker::TSelectionTracker(TFileListModel *model, const TMainModuleStrings *strings, QObject *parent)
    : QObject(parent), m_model(model), m_strings(strings), m_timer(new QTimer(this))
{
    m_timer->setObjectName(QStringLiteral("tmUpdateLastSelectedRow"));
    m_timer->setSingleShot(true);
    // Each ngSelectCell restarts this single-shot timer, so only the row last selected before it
    // fires gets updated.
    m_timer->setInterval(DelayMs);
    connect(m_timer, &QTimer::timeout, this, [this] { ngUpdateRowFileInfo(m_lastSelectedRow); });
    m_pool.setMaxThreadCount(2);
}

TSelectionTracker::~TSelectionTracker()
{
    // Pool tasks post back to this object, so they must finish before its members are destroyed.
    m_pool.waitForDone();
}

void TSelectionTracker::setTools(const QString &ffmpeg, const QString &mediaInfoDll)
{
    m_ffmpeg = ffmpeg;
    m_mediaInfoDll = mediaInfoDll;
}

void TSelectionTracker::ngSelectCell(int row)
{
    m_lastSelectedRow = row;
    m_timer->start();
}

void TSelectionTracker::analyse(const QString &fileName, std::function<void(const TVideoFileInfo &)> done)
{
    // Copied now, so a setTools call while the task waits does not change the tools it uses.
    const QString ffmpeg = m_ffmpeg;
    const QString dll = m_mediaInfoDll;
    // m_pending counts answers not yet delivered; both the cached and the analysed path decrement
    // it just before calling done.
    ++m_pending;
    if (m_cache) {
        auto known = std::make_shared<TVideoFileInfo>();
        // Even a cache hit is answered through the event loop and never inside this call, so done
        // always runs after analyse returns.
        if (m_cache->lookup(fileName, *known)) {
            // Answered later all the same, so callers see one order of events.
            QMetaObject::invokeMethod(
                this,
                [this, known, done] {
                    --m_pending;
                    done(*known);
                },
                Qt::QueuedConnection);
            return;
        }
    }
    // ffmpeg runs on a pool thread. The cache store and done run back on the tracker's thread via
    // the queued call.
    m_pool.start([this, fileName, ffmpeg, dll, done = std::move(done)] {
        auto info = std::make_shared<TVideoFileInfo>();
        ClearFileInfo(*info);
        GetFileInfo_FFmpeg(fileName, ffmpeg, dll, *info);
        QMetaObject::invokeMethod(
            this,
            [this, fileName, info, done] {
                --m_pending;
                if (m_cache)
                    m_cache->store(fileName, *info);
                done(*info);
            },
            Qt::QueuedConnection);
    });
}

void TSelectionTracker::UpdateCbAudioTrackNo()
{
    const int row = m_hooks.selectedRow ? m_hooks.selectedRow() : -1;
    if (!IsValidRowIndex(*m_model, row) || !m_hooks.setAudioTrackItems)
        return;
    const QString f = GetNgFullFileName(*m_model, row);
    // Any later request raises m_request, which makes this answer stale.
    const quint64 request = ++m_request;
    analyse(f, [this, request](const TVideoFileInfo &info) {
        if (request != m_request)
            return;
        // The combo's current index is read when the answer arrives, so a choice made while
        // waiting is kept if it still fits.
        const int k = m_hooks.audioTrackIndex ? m_hooks.audioTrackIndex() : 0;
        const QStringList items = AudioTrackItems(info, *m_strings);
        m_hooks.setAudioTrackItems(items, KeptAudioTrackIndex(k, int(items.size())));
    });
}

void TSelectionTracker::ngUpdateRowFileInfo(int row)
{
    if (!IsValidRowIndex(*m_model, row)) {
        // The row is gone (removed, list cleared): the caption names no file any more.
        if (m_hooks.setCaption)
            m_hooks.setCaption(MainCaption());
        return;
    }
    const QString d = GetNgDirectory(*m_model, row);
    const QString f = GetNgFullFileName(*m_model, row);
    if (m_hooks.setCaption)
        m_hooks.setCaption(SelectedFileCaption(f));
    // Play follows the current selection, which may differ from the row the timer carried.
    if (m_hooks.setPlayEnabled) {
        const int sel = m_hooks.selectedRow ? m_hooks.selectedRow() : -1;
        m_hooks.setPlayEnabled(IsValidRowIndex(*m_model, sel));
    }

    // One analysis serves the audio-track list and the information window; without
    // either there is nothing to run ffmpeg for.
    const bool wanted = m_hooks.setAudioTrackItems || (m_hooks.isCmdLineVisible && m_hooks.isCmdLineVisible())
                        || (m_hooks.isFileInfoVisible && m_hooks.isFileInfoVisible());
    // The number is raised even when nothing is wanted, so answers still on their way for an older
    // row are dropped.
    const quint64 request = ++m_request;
    if (!wanted) {
        Q_EMIT updated(row);
        return;
    }
    analyse(f, [this, request, row, d, f](const TVideoFileInfo &info) {
        if (request != m_request)
            return; // a newer selection is on its way
        const int sel = m_hooks.selectedRow ? m_hooks.selectedRow() : -1;
        // The audio list is only replaced while the selection still names the file that was
        // analysed.
        if (m_hooks.setAudioTrackItems && IsValidRowIndex(*m_model, sel) && GetNgFullFileName(*m_model, sel) == f) {
            const int k = m_hooks.audioTrackIndex ? m_hooks.audioTrackIndex() : 0;
            const QStringList items = AudioTrackItems(info, *m_strings);
            m_hooks.setAudioTrackItems(items, KeptAudioTrackIndex(k, int(items.size())));
        }
        const bool cmdLine = m_hooks.isCmdLineVisible && m_hooks.isCmdLineVisible();
        if (cmdLine && m_hooks.refreshCmdLine)
            m_hooks.refreshCmdLine();
        const bool fileInfo = m_hooks.isFileInfoVisible && m_hooks.isFileInfoVisible();
        if (fileInfo || cmdLine) {
            if (m_hooks.setExploreFolder)
                m_hooks.setExploreFolder(d);
            if (m_hooks.showFileInfo)
                m_hooks.showFileInfo(info);
        }
        // Emitted only for a current answer; a stale one ends without a signal.
        Q_EMIT updated(row);
    });
}
