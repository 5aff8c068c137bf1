#include "core/settings/AppPaths.h"
#include "gui/mainwindow/MainWindow.h"
#include "core/platform/TerminationSignals.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Wavelore"));
    QApplication::setApplicationVersion(QStringLiteral(WAVELORE_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("wavelore"));
    // The tray and the secondary windows must not end the program; the close sequence does.
    QApplication::setQuitOnLastWindowClosed(false);

    // Installed before anything else, so a signal that arrives during start-up waits
    // for the event loop and then closes the normal way.
    TTerminationSignals termination;
    termination.install();

    TFormMain w(GetAppDir());
    w.createSecondaryForms();
    QObject::connect(&w, &TFormMain::closed, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    // A running conversion is aborted first, without asking.
    QObject::connect(&termination, &TTerminationSignals::terminationRequested, &w, [&w] { w.requestTermination(); });
    w.show();
    return app.exec();
}
