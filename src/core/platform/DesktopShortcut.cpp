#include "core/platform/DesktopShortcut.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>

namespace {

// A string value of a desktop entry: "\" itself, and line breaks, must be escaped.
QString entryString(const QString &value)
{
    QString out;
    for (const QChar c : value) {
        if (c == QLatin1Char('\\'))
            out += QLatin1String("\\\\");
        else if (c == QLatin1Char('\n'))
            out += QLatin1String("\\n");
        else if (c == QLatin1Char('\r'))
            out += QLatin1String("\\r");
        else if (c == QLatin1Char('\t'))
            out += QLatin1String("\\t");
        else
            out += c;
    }
    return out;
}

} // namespace

QString DesktopExecValue(const QString &target)
{
    // Inside the quotes of an Exec argument, '"', '`', '$' and '\' take a backslash;
    // '%' starts a field code and is doubled.
    QString quoted = QStringLiteral("\"");
    for (const QChar c : target) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        if (c == QLatin1Char('%'))
            quoted += QLatin1Char('%');
        quoted += c;
    }
    quoted += QLatin1Char('"');
    // Then the whole value is a string value, whose own escape doubles every "\".
    return entryString(quoted);
}

QString DesktopEntryText(const TDesktopShortcut &s)
{
    QString t;
    t += QStringLiteral("#!/usr/bin/env xdg-open\n");
    t += QStringLiteral("[Desktop Entry]\n");
    t += QStringLiteral("Type=Application\n");
    t += QStringLiteral("Version=1.0\n");
    t += QStringLiteral("Name=Wavelore\n");
    t += QStringLiteral("Comment=") + entryString(s.Description) + QLatin1Char('\n');
    t += QStringLiteral("Exec=") + DesktopExecValue(s.Target) + QLatin1Char('\n');
    if (!s.WorkingDir.isEmpty())
        t += QStringLiteral("Path=") + entryString(s.WorkingDir) + QLatin1Char('\n');
    if (!s.Icon.isEmpty())
        t += QStringLiteral("Icon=") + entryString(s.Icon) + QLatin1Char('\n');
    t += QStringLiteral("Terminal=false\n");
    t += QStringLiteral("Categories=AudioVideo;Audio;\n");
    return t;
}

QStringList TrustToolArguments(const QString &launcherFile)
{
    return {QStringLiteral("set"), launcherFile, QStringLiteral("metadata::trusted"), QStringLiteral("true")};
}

QString FindTrustTool()
{
    return QStandardPaths::findExecutable(QStringLiteral("gio"));
}

TShortcutResult CreateDesktopShortcut(const QString &desktopDir, const TDesktopShortcut &shortcut,
                                      const QString &trustTool)
{
    if (desktopDir.isEmpty() || shortcut.FileName.isEmpty() || shortcut.Target.isEmpty())
        return TShortcutResult::Failed;
    const QString file = QDir(desktopDir).filePath(shortcut.FileName);
    // Whatever the user keeps under that name is left as it is.
    if (QFileInfo::exists(file) || QFileInfo(file).isSymLink())
        return TShortcutResult::AlreadyThere;
    if (!QFileInfo(desktopDir).isDir())
        return TShortcutResult::NoFolder;
    QSaveFile f(file);
    if (!f.open(QIODevice::WriteOnly))
        return TShortcutResult::Failed;
    f.write(DesktopEntryText(shortcut).toUtf8());
    if (!f.commit())
        return TShortcutResult::Failed;
    QFile::setPermissions(file, QFile::permissions(file) | QFileDevice::ExeOwner | QFileDevice::ExeGroup
                                    | QFileDevice::ExeOther);
    if (!trustTool.isEmpty()) {
        QProcess gio;
        gio.setProgram(trustTool);
        gio.setArguments(TrustToolArguments(file));
        gio.setStandardInputFile(QProcess::nullDevice());
        gio.start();
        // A desktop without the trusted mark answers with an error at once; the
        // launcher is there either way.
        if (gio.waitForStarted(3000) && !gio.waitForFinished(5000))
            gio.kill(), gio.waitForFinished(1000);
    }
    return TShortcutResult::Created;
}
