#include "app/AppPaths.h"
#include "app/MainWindow.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Wavelore"));
    QApplication::setApplicationVersion(QStringLiteral(WAVELORE_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("wavelore"));

    TFormMain w(GetAppDir());
    w.show();
    return app.exec();
}
