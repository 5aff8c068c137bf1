#pragma once

// Analyses already made, kept while their file is unchanged (same size and
// modification time), so selecting a row and converting it, or converting the
// chapters of one file, read FFmpeg's report on it once.

#include "core/media/MediaRecords.h"

#include <QDateTime>
#include <QHash>
#include <QString>

class TFileInfoCache
{
public:
    // Stamped with the file's present size and time; nothing is kept for a missing file.
    void store(const QString &fileName, const TVideoFileInfo &info);
    // True, with info filled, while the file is still the one that was analysed.
    bool lookup(const QString &fileName, TVideoFileInfo &info) const;
    void clear() { m_items.clear(); }
    int size() const { return int(m_items.size()); }

    // More files than this and the oldest knowledge is dropped at once; a list of
    // that many files is analysed again rather than kept in memory.
    static constexpr int MaxFiles = 5000;

private:
    struct Item {
        TVideoFileInfo Info;
        qint64 Size = -1;
        QDateTime Modified;
    };
    QHash<QString, Item> m_items;
};
