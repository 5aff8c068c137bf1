#pragma once

// The desktop launcher of "Create shortcut on the Desktop": a freedesktop desktop
// entry "Wavelore.desktop" in the desktop folder, executable, and marked trusted for
// desktops (GNOME's) that otherwise refuse to start it.

#include <QString>
#include <QStringList>

struct TDesktopShortcut {
    QString FileName = QStringLiteral("Wavelore.desktop");
    QString Target;      // the program's executable
    QString WorkingDir;  // its folder
    QString Description; // the caption, e.g. "Wavelore 2.11  [64-bit]"
    QString Icon = QStringLiteral("org.wavelore.Wavelore"); // the installed icon's name
};

// The "Exec" value that starts target with no arguments: quoted and escaped as desktop
// entries want it, so blanks, quotes, "$", "`", "\" and "%" in the path survive.
QString DesktopExecValue(const QString &target);

// The text of the entry.
QString DesktopEntryText(const TDesktopShortcut &shortcut);

// NoFolder: the desktop folder is not there; it is not made, since a folder the
// desktop does not show would only hide the launcher.
enum class TShortcutResult { Created, AlreadyThere, NoFolder, Failed };

// Writes the entry into desktopDir, which must exist, unless a file of that name is
// already there. The file is written atomically and made executable. trustTool is the
// "gio" to mark it trusted with (empty: not marked); it runs from an argument list and
// its failure does not matter, as some desktops have no such mark.
TShortcutResult CreateDesktopShortcut(const QString &desktopDir, const TDesktopShortcut &shortcut,
                                      const QString &trustTool);

// "gio" on the PATH, or empty.
QString FindTrustTool();

// The arguments given to the trust tool for a launcher file.
QStringList TrustToolArguments(const QString &launcherFile);
