// How long one event handler of the main window holds the event loop while a batch of
// files converts with four jobs and the list scrolls, against the same scrolling with
// no conversion, in the same run. Every event delivered from the loop is timed: wall time,
// the GUI thread's CPU time, and the time it waited for a core (from the scheduler's
// statistics). A handler's own time is its wall time less that wait, so other programs
// loading the machine do not count against the window; the longest must stay under 100 ms.

#include "BenchMedia.h"
#include "core/conversion/ConversionEngine.h"
#include "core/filelist/FileListModel.h"
#include "gui/encoding/AdditionalSection.h"
#include "gui/encoding/EncoderPanel.h"
#include "gui/filelist/FileGrid.h"
#include "gui/filelist/FileListCommands.h"
#include "gui/mainwindow/MainActions.h"
#include "gui/mainwindow/MainWindow.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QHeaderView>
#include <QMessageBox>
#include <QScrollBar>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include <ctime>

namespace {

qint64 threadCpuNs()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return qint64(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

// Nanoseconds this thread has waited on a run queue (second field of schedstat).
qint64 runQueueWaitNs()
{
    QFile f(QStringLiteral("/proc/thread-self/schedstat"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = f.readAll().simplified().split(' ');
    return fields.size() >= 2 ? fields.at(1).toLongLong() : 0;
}

struct Slowest {
    qint64 ownNs = 0;  // wall time less the wait for a core
    qint64 wallNs = 0;
    qint64 cpuNs = 0;
    QString what;
    qint64 maxWallNs = 0;
    qint64 events = 0;
};

// Times each event the loop hands out (nested deliveries count towards their caller).
class TimedApplication : public QApplication
{
public:
    using QApplication::QApplication;
    bool recording = false;
    Slowest slowest;

    bool notify(QObject *receiver, QEvent *event) override
    {
        if (!recording || m_depth > 0)
            return QApplication::notify(receiver, event);
        ++m_depth;
        const QString what = QString::fromLatin1(receiver->metaObject()->className()) + QLatin1Char('/')
                             + QString::number(int(event->type()));
        const qint64 wait0 = runQueueWaitNs();
        QElapsedTimer t;
        t.start();
        const qint64 cpu0 = threadCpuNs();
        const bool r = QApplication::notify(receiver, event);
        const qint64 wall = t.nsecsElapsed();
        const qint64 cpu = threadCpuNs() - cpu0;
        const qint64 own = qMax<qint64>(cpu, wall - (runQueueWaitNs() - wait0));
        --m_depth;
        ++slowest.events;
        slowest.maxWallNs = qMax(slowest.maxWallNs, wall);
        if (own > slowest.ownNs) {
            slowest.ownNs = own;
            slowest.wallNs = wall;
            slowest.cpuNs = cpu;
            slowest.what = what;
        }
        return r;
    }

private:
    int m_depth = 0;
};

QString ms(qint64 ns) { return QString::number(double(ns) / 1e6, 'f', 1) + QStringLiteral(" ms"); }

// Scrolls the list one step every 15 ms, up and down, until stopped; every step repaints.
class Scroller : public QObject
{
public:
    explicit Scroller(TFileGrid *grid) : m_grid(grid)
    {
        m_timer.setInterval(15);
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] {
            QScrollBar *bar = m_grid->view()->verticalScrollBar();
            if (bar->value() >= bar->maximum())
                m_step = -1;
            else if (bar->value() <= bar->minimum())
                m_step = 1;
            bar->setValue(bar->value() + m_step * 3);
            m_grid->view()->viewport()->update();
            ++steps;
        });
    }
    void start() { m_timer.start(); }
    void stop() { m_timer.stop(); }
    int steps = 0;

private:
    TFileGrid *m_grid;
    QTimer m_timer;
    int m_step = 1;
};

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    TimedApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    const qint64 targetNs = 100 * 1000000LL;
    const int files = 40;

    const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
    if (ffmpeg.isEmpty()) {
        benchOut(QStringLiteral("needs ffmpeg"));
        return 2;
    }
    QTemporaryDir appDir, media;
    if (!appDir.isValid() || !media.isValid())
        return 2;
    const QString first = QDir(media.path()).filePath(QStringLiteral("00.wav"));
    if (!benchRunTool(ffmpeg, {"-y", "-hide_banner", "-loglevel", "error", "-f", "lavfi", "-i",
                               "sine=frequency=440:duration=8", "-ac", "2", first})) {
        benchOut(QStringLiteral("cannot make the input"));
        return 2;
    }
    QStringList inputs{first};
    for (int i = 1; i < files; ++i) {
        const QString name = QDir(media.path()).filePath(QStringLiteral("%1.wav").arg(i, 2, 10, QLatin1Char('0')));
        if (!QFile::copy(first, name))
            return 2;
        inputs << name;
    }

    TFormMain w(appDir.path());
    TAppParams params = w.appParams();
    params.BatPreview = appDir.filePath(QStringLiteral("preview.sh"));
    w.setAppParams(params);
    w.createSecondaryForms();
    w.resize(1200, 800);
    w.show();

    {
        QEventLoop loop;
        QObject::connect(w.listCommands(), &TFileListCommands::addingFinished, &loop, &QEventLoop::quit);
        w.listCommands()->addFiles(inputs);
        QTimer::singleShot(120000, &loop, &QEventLoop::quit);
        loop.exec();
    }
    if (w.listModel()->rowCount() != files) {
        benchOut(QStringLiteral("the list holds %1 of %2 files").arg(w.listModel()->rowCount()).arg(files));
        return 2;
    }
    w.encoderPanel()->additionalSection()->spedSimultaneousConversions->setValue(4);
    // Short rows make the list long enough to scroll.
    w.grid()->view()->verticalHeader()->setDefaultSectionSize(w.grid()->view()->verticalHeader()->minimumSectionSize());

    Scroller scroller(w.grid());

    // Baseline: the same scrolling for two seconds with nothing converting.
    app.recording = true;
    scroller.start();
    {
        QEventLoop loop;
        QTimer::singleShot(2000, &loop, &QEventLoop::quit);
        loop.exec();
    }
    scroller.stop();
    app.recording = false;
    const Slowest baseline = app.slowest;
    const int baselineSteps = scroller.steps;

    // The batch, started by the command as a click would, while the list scrolls.
    app.slowest = Slowest();
    scroller.steps = 0;
    QElapsedTimer wall;
    bool finished = false;
    QObject::connect(&w, &TFormMain::conversionFinished, &app, [&] { finished = true; });
    app.recording = true;
    scroller.start();
    wall.start();
    QTimer::singleShot(0, &w, [&] { w.actions()->actConvert->trigger(); });
    {
        QEventLoop loop;
        QObject::connect(&w, &TFormMain::conversionFinished, &loop, &QEventLoop::quit);
        QTimer::singleShot(600000, &loop, &QEventLoop::quit);
        loop.exec();
    }
    scroller.stop();
    app.recording = false;
    const Slowest converting = app.slowest;
    const TBatchResult result = w.conversionEngine()->result();
    for (QMessageBox *box : w.findChildren<QMessageBox *>())
        box->done(QMessageBox::No);

    if (!finished || result.ErrorCount != 0) {
        benchOut(QStringLiteral("the batch did not end cleanly (%1 errors)").arg(result.ErrorCount));
        return 2;
    }
    const auto describe = [](const Slowest &s) {
        return QStringLiteral("longest handler %1 of its own (wall %2, CPU %3): %4; longest wall time %5")
            .arg(ms(s.ownNs), ms(s.wallNs), ms(s.cpuNs), s.what, ms(s.maxWallNs));
    };
    benchOut(QStringLiteral("scrolling alone:  %1 events, %2 scroll steps in 2 s, %3")
                 .arg(baseline.events).arg(baselineSteps).arg(describe(baseline)));
    benchOut(QStringLiteral("4 jobs, %1 files: %2 events, %3 scroll steps in %4 s, %5")
                 .arg(files).arg(converting.events).arg(scroller.steps)
                 .arg(QString::number(wall.elapsed() / 1000.0, 'f', 1), describe(converting)));
    const bool ok = converting.ownNs <= targetNs;
    benchOut(QStringLiteral("longest handler while converting: %1 (target <= 100 ms; %2x the longest while only scrolling): %3")
                 .arg(ms(converting.ownNs))
                 .arg(QString::number(double(converting.ownNs) / double(qMax<qint64>(baseline.ownNs, 1)), 'f', 2),
                      ok ? QStringLiteral("met") : QStringLiteral("MISSED")));
    return ok ? 0 : 1;
}
