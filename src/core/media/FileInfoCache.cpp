/*
 * Keeps analyses by file name with the file's size and modification time at storing; lookup
 * returns one only while the file still matches that stamp.
 */
#include "core/media/FileInfoCache.h"

#include <QFileInfo>

void TFileInfoCache::store(const QString &fileName, const TVideoFileInfo &info)
{
    const QFileInfo fi(fileName);
    if (!fi.isFile() || !fi.lastModified().isValid()) {
        m_items.remove(fileName);
        return;
    }
    // A new name at the cap empties the whole cache; replacing a name already kept never does.
    if (m_items.size() >= MaxFiles && !m_items.contains(fileName))
        m_items.clear();
    m_items.insert(fileName, Item{info, fi.size(), fi.lastModified()});
}

bool TFileInfoCache::lookup(const QString &fileName, TVideoFileInfo &info) const
{
    const auto it = m_items.constFind(fileName);
    if (it == m_items.constEnd())
        return false;
    const QFileInfo fi(fileName);
    if (!fi.isFile() || fi.size() != it->Size || fi.lastModified() != it->Modified)
        return false;
    info = it->Info;
    return true;
}
