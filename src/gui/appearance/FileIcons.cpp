/*
 * Caches file-type icons in one list with a key-to-index map, so the file list can keep an int per
 * row and fetch the picture with icon(index). AddIcon registers named pictures such as the chapter
 * one. GetFileIconIndex builds a key from a file name and calls the lookup function, by default
 * DesktopFileIcon, only for keys not seen before.
 */
#include "gui/appearance/FileIcons.h"

#include <QFileIconProvider>
#include <QFileInfo>
#include <QMimeDatabase>

TFileIcons::TFileIcons(int maxIconCount) : m_maxIconCount(maxIconCount), m_lookup(&TFileIcons::DesktopFileIcon) {}

TFileIcons::~TFileIcons()
{
    ClearAll();
}

int TFileIcons::AddIcon(const QString &ext, const QIcon &icon)
{
    if (icon.isNull())
        return -1;
    // " mp4" and ".mp4" both become ".MP4", the form GetFileIconIndex builds, so a registered icon
    // answers files of that type.
    QString key = ext.trimmed().toUpper();
    if (!key.startsWith(QLatin1Char('.')))
        key.prepend(QLatin1Char('.'));
    const auto it = m_keys.constFind(key);
    if (it != m_keys.constEnd())
        return *it;
    m_images << icon;
    const int index = int(m_images.size()) - 1;
    m_keys.insert(key, index);
    return index;
}

int TFileIcons::GetFileIconIndex(const QString &fName)
{
    if (m_maxIconCount > 0 && m_keys.size() >= m_maxIconCount)
        return -1;
    const QString suffix = QFileInfo(fName).suffix();
    // "clip.mp4" gives ".MP4"; a name without a suffix gives an empty key that every such file
    // shares; .exe files are keyed by the whole name, so each gets its own lookup.
    QString key = suffix.isEmpty() ? QString() : (QLatin1Char('.') + suffix).toUpper().trimmed();
    if (key == QLatin1String(".EXE"))
        key = fName;
    const auto it = m_keys.constFind(key);
    if (it != m_keys.constEnd())
        return *it;
    // Stored first, so a failing lookup is never repeated.
    m_keys.insert(key, -1);
    if (!QFileInfo(fName).isFile() || !m_lookup)
        return -1;
    const QIcon icon = m_lookup(fName);
    if (icon.isNull())
        return -1;
    m_images << icon;
    const int index = int(m_images.size()) - 1;
    m_keys.insert(key, index);
    return index;
}

void TFileIcons::ClearAll()
{
    m_images.clear();
    m_keys.clear();
}

QIcon TFileIcons::DesktopFileIcon(const QString &fName)
{
    // Static, so the MIME database and the icon provider are built once and reused by every
    // lookup.
    static QMimeDatabase db;
    const QMimeType mime = db.mimeTypeForFile(fName);
    QIcon icon = QIcon::fromTheme(mime.iconName());
    if (icon.isNull())
        icon = QIcon::fromTheme(mime.genericIconName());
    if (icon.isNull()) {
        static QFileIconProvider provider;
        icon = provider.icon(QFileInfo(fName));
    }
    return icon;
}

static void initFileIconResources()
{
    Q_INIT_RESOURCE(fileicons);
}

QIcon TFileIcons::ChapterIcon()
{
    initFileIconResources();
    return QIcon(QStringLiteral(":/fileicons/chapter.svg"));
}
