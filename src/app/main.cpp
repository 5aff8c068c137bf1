#include "core/settings/AppPaths.h"
#include "core/settings/CloseSequence.h"
#include "core/settings/RunParams.h"
#include "gui/mainwindow/MainWindow.h"
#include "core/platform/SingleInstance.h"
#include "core/platform/TerminationSignals.h"

#include <QApplication>
#include <QDir>

#include <cstdio>
#include <algorithm>
#include <cstring>

namespace {

void printOut(const QString &text)
{
    const QByteArray bytes = text.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    std::fflush(stdout);
}

void printErr(const QString &text)
{
    const QByteArray bytes = text.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
    std::fflush(stderr);
}

QString helpText()
{
    QString text = QStringLiteral("Usage: wavelore [switches] [files]\n"
                                  "Extracts and converts the audio of media files with FFmpeg.\n"
                                  "Switch names are not case-sensitive; a value follows \"=\" without blanks.\n\n");
    for (const QString &line : RunParamsHelpLines())
        text += line + QLatin1Char('\n');
    text += QStringLiteral("\nExample: wavelore -AUTOCONVERT -AUTOCLOSE -SILENT=2 -OUTDIR=/music/out a.mkv b.mp4\n"
                           "\nExit status with -AUTOCLOSE: 0 nothing failed, 2 a file failed or was missing,\n"
                           "3 FFmpeg missing, 130 interrupted; 1 for an unknown \"--\" option.\n");
    return text;
}

} // namespace

int main(int argc, char *argv[])
{
    // Answered before any window system is needed, as a script expects.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0) {
            printOut(helpText());
            return 0;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            printOut(QStringLiteral("wavelore %1\n").arg(QStringLiteral(WAVELORE_VERSION)));
            return 0;
        }
    }

    // An unknown "--" option is a usage error also where no display can be opened: the
    // options Qt takes itself are left to it.
    static const char *const qtOptions[] = {
        "platform", "platformpluginpath", "platformtheme", "plugin", "qmljsdebugger", "qwindowgeometry",
        "qwindowicon", "qwindowtitle", "reverse", "session", "style", "stylesheet", "widgetcount", "geometry",
        "title", "icon", "display", "name", "nograb", "dograb", "sync", "visual", "ncols", "cmap", "fn", "font",
        "bg", "background", "fg", "foreground", "btn", "button", "im", "inputstyle", "testability"};
    for (int i = 1; i < argc; ++i) {
        const QByteArray a(argv[i]);
        if (!a.startsWith("--") || a.size() <= 2)
            continue;
        const QByteArray name = a.mid(2).split('=').first();
        if (std::none_of(std::begin(qtOptions), std::end(qtOptions), [&](const char *o) { return name == o; })) {
            printErr(QStringLiteral("wavelore: unknown option \"%1\". Try --help.\n").arg(QString::fromLocal8Bit(a)));
            return esUsage;
        }
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Wavelore"));
    QApplication::setApplicationVersion(QStringLiteral(WAVELORE_VERSION));
    // The installed desktop entry, so the desktop matches windows to its launcher and icon.
    QApplication::setDesktopFileName(QStringLiteral("org.wavelore.Wavelore"));

    // Qt has taken its own options out; any other "--" option is a mistake, not a file.
    const QStringList args = QCoreApplication::arguments().mid(1);
    for (const QString &a : args)
        if (a.startsWith(QLatin1String("--")) && a.size() > 2) {
            printErr(QStringLiteral("wavelore: unknown option \"%1\". Try --help.\n").arg(a));
            return esUsage;
        }

    // A start that only names files (a file manager's "Open with") hands them to the
    // window already open on the same settings and ends; otherwise this one listens.
    // Starts with switches are runs of their own and do neither.
    std::unique_ptr<TSingleInstance> instance;
    if (const std::optional<TRunHandover> handover = RunParamsHandover(args, QDir::currentPath())) {
        instance = std::make_unique<TSingleInstance>(LocateAppFolders(GetAppDir()).ConfigDir);
        if (instance->claim(handover->Files) == TSingleInstance::Role::HandedOver) {
            for (const QString &missing : handover->MissingInputs)
                printErr(QStringLiteral("wavelore: input not found: %1\n").arg(missing));
            return esOk;
        }
    }

    // The tray and the secondary windows must not end the program; the close sequence does.
    QApplication::setQuitOnLastWindowClosed(false);

    // Installed before anything else, so a signal that arrives during start-up waits
    // for the event loop and then closes the normal way.
    TTerminationSignals termination;
    termination.install();

    TFormMain w(GetAppDir());
    w.setRunArguments(args);
    w.createSecondaryForms();
    QObject::connect(&w, &TFormMain::closed, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    if (instance && instance->isServing())
        QObject::connect(instance.get(), &TSingleInstance::filesReceived, &w, &TFormMain::addHandedFiles);
    // A running conversion is aborted first, without asking.
    QObject::connect(&termination, &TTerminationSignals::terminationRequested, &w, [&w] { w.requestTermination(); });
    w.show();
    const int loopStatus = app.exec();
    return loopStatus != 0 ? loopStatus : w.exitStatus();
}
