#pragma once

// Small file-type icons for the file list, cached per key: the extension in capitals
// (".MP4"), the full name for ".EXE" files, or a registered name such as ".CHAPTER".
// An icon is looked up at most once per key, failures included.

#include <QHash>
#include <QIcon>
#include <QList>
#include <QString>

#include <functional>

class TFileIcons
{
public:
    // maxIconCount above 0 caps the number of keys; 0 or less means no cap.
    explicit TFileIcons(int maxIconCount = -1);
    ~TFileIcons();

    // Registers an icon under a name; the index of the key when it is known already,
    // -1 for a null icon.
    int AddIcon(const QString &ext, const QIcon &icon);
    int GetFileIconIndex(const QString &fName);
    void ClearAll();
    void SetMaxIconCount(int value) { m_maxIconCount = value; }

    QIcon icon(int index) const { return m_images.value(index); }
    int imageCount() const { return int(m_images.size()); }
    int keyCount() const { return int(m_keys.size()); }

    // How an icon is found for an existing file; the desktop's by default.
    void setLookup(std::function<QIcon(const QString &)> f) { m_lookup = std::move(f); }

    // The icon the desktop shows for a file: its MIME type's icon from the icon theme,
    // then the generic one, then the platform's file icon.
    static QIcon DesktopFileIcon(const QString &fName);
    // The bundled chapter picture, registered as ".CHAPTER".
    static QIcon ChapterIcon();
    static QString ChapterKey() { return QStringLiteral(".CHAPTER"); }

private:
    QHash<QString, int> m_keys; // FIconList
    QList<QIcon> m_images;      // FImageList
    int m_maxIconCount;
    std::function<QIcon(const QString &)> m_lookup;
};
