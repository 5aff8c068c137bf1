/*
 * Answers the program's questions to the operating system: where each external tool lives (bundled
 * layout or system install), which user folders exist and which script extension to write. It also
 * maps a Qt language to a Windows primary language id and makes one thread's C library convert
 * names as UTF-8. Most answers come from per-OS compile-time branches and QStandardPaths; the only
 * shared state is the one UTF-8 locale object made on first use.
 */
#include "core/platform/Platform.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#ifdef Q_OS_UNIX
#include <dlfcn.h>
#include <langinfo.h>
#include <locale.h>
#include <cstring>
#endif

namespace Platform {

QString toolRelativePath(Tool tool)
{
    // Every enum value has a case in each OS branch, so the final return is reached only for a
    // value outside the enum.
    switch (tool) {
#ifdef Q_OS_WIN
    case Tool::FFmpeg: return QStringLiteral("FFmpeg/ffmpeg.exe");
    case Tool::FFplay: return QStringLiteral("FFmpeg/ffplay.exe");
    case Tool::FFprobe: return QStringLiteral("FFmpeg/ffprobe.exe");
    case Tool::MediaInfo: return QStringLiteral("MediaInfo/MediaInfo.dll");
#else
    case Tool::FFmpeg: return QStringLiteral("FFmpeg/ffmpeg");
    case Tool::FFplay: return QStringLiteral("FFmpeg/ffplay");
    case Tool::FFprobe: return QStringLiteral("FFmpeg/ffprobe");
    case Tool::MediaInfo: return QStringLiteral("MediaInfo/libmediainfo.so.0");
#endif
    }
    return {};
}

QString toolFileName(Tool tool)
{
    return QFileInfo(toolRelativePath(tool)).fileName();
}

#ifdef Q_OS_UNIX
// Asks the dynamic loader, which knows the system's library folders, where it finds
// the library.
static QString systemLibraryPath(const char *soname, const char *symbol)
{
    // RTLD_LOCAL keeps the library's symbols out of the global namespace; the handle only serves
    // to look up one symbol.
    void *handle = dlopen(soname, RTLD_LAZY | RTLD_LOCAL);
    if (!handle)
        return {};
    QString path;
    // dladdr on a symbol of the loaded library yields the file the loader actually mapped,
    // whatever folder it found the soname in.
    if (void *sym = dlsym(handle, symbol)) {
        Dl_info info{};
        if (dladdr(sym, &info) && info.dli_fname)
            path = QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absoluteFilePath();
    }
    dlclose(handle);
    return path;
}
#endif

QString findSystemTool(Tool tool)
{
    switch (tool) {
    case Tool::FFmpeg: return QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
    case Tool::FFplay: return QStandardPaths::findExecutable(QStringLiteral("ffplay"));
    case Tool::FFprobe: return QStandardPaths::findExecutable(QStringLiteral("ffprobe"));
    case Tool::MediaInfo:
#ifdef Q_OS_UNIX
        // A library is not found through PATH; a path is returned only when the library loads and
        // the symbol MediaInfo_New resolves in it.
        return systemLibraryPath("libmediainfo.so.0", "MediaInfo_New");
#else
        return {};
#endif
    }
    return {};
}

QString toolInstallHint(Tool tool)
{
#ifdef Q_OS_LINUX
    switch (tool) {
    case Tool::FFmpeg:
    case Tool::FFplay:
    case Tool::FFprobe:
        return QStringLiteral("Install the package \"ffmpeg\" with your package manager (Debian, Ubuntu: sudo apt install ffmpeg).");
    case Tool::MediaInfo:
        return QStringLiteral("Install the package \"libmediainfo0v5\" with your package manager (Debian, Ubuntu: sudo apt install libmediainfo0v5).");
    }
#endif
    // Outside Linux no hint is given, and tool would otherwise be unused.
    Q_UNUSED(tool);
    return {};
}

QString tempDir() { return QDir::tempPath(); }
QString desktopDir() { return QStandardPaths::writableLocation(QStandardPaths::DesktopLocation); }
QString musicDir() { return QStandardPaths::writableLocation(QStandardPaths::MusicLocation); }
QString documentsDir() { return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation); }

QString userFolder(UserFolder folder)
{
    QStandardPaths::StandardLocation where = QStandardPaths::DesktopLocation;
    switch (folder) {
    case UserFolder::Desktop: where = QStandardPaths::DesktopLocation; break;
    case UserFolder::Music: where = QStandardPaths::MusicLocation; break;
    case UserFolder::Documents: where = QStandardPaths::DocumentsLocation; break;
    }
    const QString dir = QStandardPaths::writableLocation(where);
    if (dir.isEmpty())
        return {};
    const QString clean = QDir::cleanPath(dir);
    // A desktop folder that is the home folder itself means "none" (xdg-user-dirs).
    if (folder != UserFolder::Desktop && clean == QDir::cleanPath(QDir::homePath()))
        return {};
    return clean;
}

QString startFolder()
{
    const QString music = userFolder(UserFolder::Music);
    // The folder must also exist on disk, since a Music folder can be configured yet never
    // created.
    if (!music.isEmpty() && QFileInfo(music).isDir())
        return music;
    return QDir::homePath();
}

QString scriptExtension()
{
#ifdef Q_OS_WIN
    return QStringLiteral(".bat");
#else
    return QStringLiteral(".sh");
#endif
}

// Only the listed languages map to an id; any other language, including QLocale::C and
// AnyLanguage, gives 0.
int primaryLanguageId(QLocale::Language language)
{
    switch (language) {
    case QLocale::Arabic: return 0x01;
    case QLocale::Bulgarian: return 0x02;
    case QLocale::Catalan: return 0x03;
    case QLocale::Chinese: return 0x04;
    case QLocale::Czech: return 0x05;
    case QLocale::Danish: return 0x06;
    case QLocale::German: return 0x07;
    case QLocale::Greek: return 0x08;
    case QLocale::English: return 0x09;
    case QLocale::Spanish: return 0x0A;
    case QLocale::Finnish: return 0x0B;
    case QLocale::French: return 0x0C;
    case QLocale::Hebrew: return 0x0D;
    case QLocale::Hungarian: return 0x0E;
    case QLocale::Icelandic: return 0x0F;
    case QLocale::Italian: return 0x10;
    case QLocale::Japanese: return 0x11;
    case QLocale::Korean: return 0x12;
    case QLocale::Dutch: return 0x13;
    case QLocale::NorwegianBokmal:
    case QLocale::NorwegianNynorsk: return 0x14;
    case QLocale::Polish: return 0x15;
    case QLocale::Portuguese: return 0x16;
    case QLocale::Romanian: return 0x18;
    case QLocale::Russian: return 0x19;
    // Windows gives Croatian, Serbian and Bosnian one primary id.
    case QLocale::Croatian:
    case QLocale::Serbian:
    case QLocale::Bosnian: return 0x1A;
    case QLocale::Slovak: return 0x1B;
    case QLocale::Albanian: return 0x1C;
    case QLocale::Swedish: return 0x1D;
    case QLocale::Thai: return 0x1E;
    case QLocale::Turkish: return 0x1F;
    case QLocale::Ukrainian: return 0x22;
    case QLocale::Belarusian: return 0x23;
    case QLocale::Slovenian: return 0x24;
    case QLocale::Estonian: return 0x25;
    case QLocale::Latvian: return 0x26;
    case QLocale::Lithuanian: return 0x27;
    case QLocale::Vietnamese: return 0x2A;
    default: return 0;
    }
}

int systemPrimaryLanguageId()
{
    return primaryLanguageId(QLocale::system().language());
}

namespace {

// A UTF-8 LC_CTYPE for threads whose own is not UTF-8; null when the current one is
// UTF-8 already or the system has no C.UTF-8.
locale_t utf8Ctype()
{
    // Created once per process on first use (a function-local static, initialised thread-safely)
    // and never freed; null when newlocale fails, as when the system has no C.UTF-8.
    static const locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t(nullptr));
    return utf8;
}

bool threadCtypeIsUtf8()
{
    // nl_langinfo reads the thread's current locale, so a thread already switched by uselocale
    // counts as UTF-8; both spellings of the codeset are accepted.
    const char *codeset = nl_langinfo(CODESET); // the thread's own locale
    return codeset && (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
}

} // namespace

Utf8CtypeScope::Utf8CtypeScope()
{
    // Nothing changes when the thread already converts as UTF-8 or no UTF-8 locale exists;
    // m_previous stays null, so the destructor restores nothing.
    if (threadCtypeIsUtf8() || !utf8Ctype())
        return;
    // uselocale returns the thread's previous locale, which may be LC_GLOBAL_LOCALE; that value is
    // non-null and so is restored later.
    m_previous = uselocale(utf8Ctype());
}

Utf8CtypeScope::~Utf8CtypeScope()
{
    // Puts the thread back on its saved locale; the shared UTF-8 locale stays alive for later
    // scopes.
    if (m_previous)
        uselocale(static_cast<locale_t>(m_previous));
}

} // namespace Platform
