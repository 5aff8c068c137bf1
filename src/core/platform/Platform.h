#pragma once

// The few places where the program meets the operating system. Everything else
// calls these functions, so a port touches only this folder.

#include <QLocale>
#include <QString>
#include <QStringList>

namespace Platform {

enum class Tool { FFmpeg, FFplay, FFprobe, MediaInfo };

// File of a tool relative to the tools folder, e.g. "FFmpeg/ffmpeg".
QString toolRelativePath(Tool tool);
// File name of a tool inside a shared tools folder, e.g. "ffmpeg" or "libmediainfo.so.0".
QString toolFileName(Tool tool);
// The tool as the system installs it (PATH, or the system's MediaInfo library); empty if absent.
QString findSystemTool(Tool tool);
// What a user of this system installs to get the tool, e.g. "ffmpeg (sudo apt install ffmpeg)".
QString toolInstallHint(Tool tool);

QString tempDir();
QString desktopDir();
QString musicDir();
QString documentsDir();

// The user's folders of the desktop (XDG user directories).
enum class UserFolder { Desktop, Music, Documents };
// The folder as the desktop reports it; empty when it reports none: XDG reads a user
// directory set to the home folder itself as switched off.
QString userFolder(UserFolder folder);

// Where file dialogs start before the user has chosen a folder: the user's music
// folder when the desktop reports one that exists, else the home folder.
QString startFolder();

// Script files the program writes for the user: ".bat" on Windows, ".sh" elsewhere.
QString scriptExtension();

// Primary language identifier (the low 10 bits of a Windows locale id) of a language,
// so one table maps both systems' languages to language files; 0 when unknown.
int primaryLanguageId(QLocale::Language language);
int systemPrimaryLanguageId();

// Libraries that turn wide file names into bytes with the C library (MediaInfo) follow
// LC_CTYPE, and under "C" or "POSIX" (cron, systemd units, ssh without a locale) a name
// such as "Café" has no bytes at all. Qt hands file names over as UTF-8 whatever the
// locale, so while this lives the calling thread converts as UTF-8 too. Thread-local:
// the process's locale and other threads are left alone.
class Utf8CtypeScope
{
public:
    Utf8CtypeScope();
    ~Utf8CtypeScope();
    Utf8CtypeScope(const Utf8CtypeScope &) = delete;
    Utf8CtypeScope &operator=(const Utf8CtypeScope &) = delete;

private:
    void *m_previous = nullptr; // locale_t, kept opaque so callers need no C headers
};

} // namespace Platform
