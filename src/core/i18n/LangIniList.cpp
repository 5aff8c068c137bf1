/*
 * Gathers a folder's language files into a list sorted by display name and finds entries by
 * position or by bare file name. AddIniFilesFromDir reads each matching file as text, takes the
 * display name from the section and key held in SectionWithDisplayName and DisplayNameID, and
 * reads both language names from fixed INFO keys. Items pile up across calls until Clear, and each
 * call re-sorts the whole list. GetItemByShortFileName passes the -1 from IndexOfShortFileName to
 * GetItem, which returns nullptr for it.
 */
#include "core/i18n/LangIniList.h"

#include "core/base/IniFile.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

void TLangIniList::AddIniFilesFromDir(const QString &Dir, const QString &Ext)
{
    const QDir dir(Dir);
    if (Dir.isEmpty() || !dir.exists())
        return;
    // Only one dot is dropped: ".ini" and "ini" both give the pattern "*.ini".
    QString ext = Ext;
    if (ext.startsWith(QLatin1Char('.')))
        ext.remove(0, 1);

    // Name filters match without regard to letter case, as the listing does on Windows.
    const QFileInfoList files =
        dir.entryInfoList({QStringLiteral("*.") + ext}, QDir::Files | QDir::Readable, QDir::Name);
    for (const QFileInfo &fi : files) {
        TIniFile ini;
        ini.load(fi.absoluteFilePath(), TIniFile::Decoding::Text);
        const QString displayName = ini.readString(SectionWithDisplayName, DisplayNameID);
        // A display name that reads empty drops the file entirely, so it cannot be found by short
        // file name either.
        if (displayName.isEmpty())
            continue;
        TLangIniListItem item;
        item.FileName = fi.absoluteFilePath();
        item.DisplayName = displayName;
        item.LangName_InEnglish = ini.readString(QStringLiteral("INFO"), QStringLiteral("LangName_InEnglish"));
        item.LangName_Native = ini.readString(QStringLiteral("INFO"), QStringLiteral("LangName_Native"));
        m_items.append(item);
    }

    // The folder listing's order differs between systems; the box should not.
    std::stable_sort(m_items.begin(), m_items.end(), [](const TLangIniListItem &a, const TLangIniListItem &b) {
        // Display names that differ only in case, such as "German" and "german", are ordered by
        // bare file name; stable sorting keeps insertion order for items equal on both, e.g. one
        // file name found in two folders.
        const int c = a.DisplayName.compare(b.DisplayName, Qt::CaseInsensitive);
        if (c != 0)
            return c < 0;
        return QFileInfo(a.FileName).fileName().compare(QFileInfo(b.FileName).fileName(), Qt::CaseInsensitive) < 0;
    });
}

const TLangIniListItem *TLangIniList::GetItem(int Index) const
{
    if (Index < 0 || Index >= m_items.size())
        return nullptr;
    return &m_items.at(Index);
}

int TLangIniList::IndexOfShortFileName(const QString &Name) const
{
    const QString wanted = Name.trimmed();
    for (qsizetype i = 0; i < m_items.size(); ++i) {
        // Because the list is sorted, the item earliest in display order wins when several share a
        // short name.
        const QString shortName = QFileInfo(m_items.at(i).FileName).fileName().trimmed();
        if (shortName.compare(wanted, Qt::CaseInsensitive) == 0)
            return int(i);
    }
    return -1;
}

const TLangIniListItem *TLangIniList::GetItemByShortFileName(const QString &Name) const
{
    return GetItem(IndexOfShortFileName(Name));
}
