#pragma once

// What was learnt by running a tool, kept per tool file for as long as the file keeps
// its size and modification time (a replaced tool is asked again).

#include <QDateTime>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QString>

#include <utility>

template <class V>
class TToolFileMemo
{
public:
    // Held by the callers around find and insert.
    QMutex &mutex() { return m_mutex; }

    // The value kept for the tool fi names, or null when there is none or the file changed.
    const V *find(const QFileInfo &fi) const
    {
        const auto it = m_entries.constFind(fi.canonicalFilePath());
        if (it == m_entries.constEnd() || it->size != fi.size() || it->modified != fi.lastModified())
            return nullptr;
        return &it->value;
    }
    void insert(const QFileInfo &fi, V value)
    {
        m_entries.insert(fi.canonicalFilePath(), Entry{fi.size(), fi.lastModified(), std::move(value)});
    }
    void clear() { m_entries.clear(); }

private:
    struct Entry {
        qint64 size = -1;
        QDateTime modified;
        V value;
    };
    QMutex m_mutex;
    QHash<QString, Entry> m_entries;
};
