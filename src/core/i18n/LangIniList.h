#pragma once

// The language files available in a folder, for the options window's language box.

#include <QList>
#include <QString>

struct TLangIniListItem {
    QString FileName; // full path
    QString DisplayName;
    QString LangName_InEnglish;
    QString LangName_Native;
};

class TLangIniList
{
public:
    QString SectionWithDisplayName = QStringLiteral("INFO");
    QString DisplayNameID = QStringLiteral("LangName_InEnglish");

    // Adds every file "*.Ext" directly in Dir (one leading "." of Ext is dropped) that
    // names a display name; files without one are skipped. Nothing happens when Dir
    // does not exist. The list is kept sorted by display name.
    void AddIniFilesFromDir(const QString &Dir, const QString &Ext);

    int Count() const { return int(m_items.size()); }
    // nullptr when Index is out of range.
    const TLangIniListItem *GetItem(int Index) const;
    // The first item whose file name without folder equals Name, both trimmed and
    // compared case-insensitively; nullptr when none does.
    const TLangIniListItem *GetItemByShortFileName(const QString &Name) const;
    // Position of that item, -1 when none.
    int IndexOfShortFileName(const QString &Name) const;

    void Clear() { m_items.clear(); }

private:
    QList<TLangIniListItem> m_items;
};
