/*
 * Constructs the main window after preparing the settings folder and the application parameters,
 * then adds an Exit menu and status line.
 */
#include "app/MainWindow.h"

#include "app/AppPaths.h"
#include "platform/Platform.h"

#include <QApplication>
#include <QLabel>
#include <QMenuBar>
#include <QStatusBar>

TFormMain::TFormMain(const QString &appDir, QWidget *parent)
    : QMainWindow(parent), m_appDir(appDir)
{
    // The folder is prepared before InitAppParams receives it, and tool paths are resolved only
    // once the parameters exist.
    const QString configDir = Platform::settingsDir(appDir);
    PrepareConfigDir(appDir, configDir);
    InitAppParams(AppParams, appDir, configDir);
    ResolveAllTools(AppParams, appDir);
    AppParams.BatPreview = GetPreviewBatchFileName();

    setWindowTitle(QStringLiteral("Wavelore"));
    resize(1044, 734);
    QMenu *file = menuBar()->addMenu(tr("&File"));
    file->addAction(tr("E&xit"), QKeySequence::Quit, this, &QWidget::close);
    setCentralWidget(new QLabel(this));
    statusBar()->showMessage(QStringLiteral("Ready"));
}
