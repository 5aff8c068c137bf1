// Opening the hex view of a 4 GB sparse file against a 1 KB file opened in the same
// run: the first page should show within 200 ms and the process's resident memory
// should grow by less than 50 MB, however far the view is moved.

#include "BenchMedia.h"
#include "gui/controls/HexView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

namespace {

qint64 residentBytes()
{
    QFile f(QStringLiteral("/proc/self/statm"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> parts = f.readAll().split(' ');
    return parts.size() > 1 ? parts.at(1).toLongLong() * 4096 : -1;
}

// Time from handing the file over to the first page drawn.
double firstPageMs(THexView &view, const QString &file)
{
    QElapsedTimer t;
    t.start();
    view.setFile(file);
    view.grab();
    return double(t.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const double targetMs = 200.0;
    const qint64 targetGrowth = qint64(50) << 20;

    QTemporaryDir dir;
    const QString small = dir.filePath(QStringLiteral("small.bin"));
    const QString huge = dir.filePath(QStringLiteral("huge.bin"));
    QFile s(small), h(huge);
    if (!s.open(QIODevice::WriteOnly) || s.write(QByteArray(1024, 'x')) != 1024 || !h.open(QIODevice::WriteOnly)
        || !h.resize(qint64(4) << 30)) {
        benchOut(QStringLiteral("could not make the files (a 4 GB sparse file is needed)"));
        return 2;
    }
    s.close();
    h.close();

    THexView view;
    view.resize(900, 700);
    firstPageMs(view, small); // fonts and the paint path warmed for both
    const double baseMs = firstPageMs(view, small);
    view.clear();
    const qint64 before = residentBytes();
    const double hugeMs = firstPageMs(view, huge);
    // Move through the whole file; every place drawn reads its pages.
    for (qint64 at = 0; at < view.fileSize(); at += qint64(64) << 20) {
        view.setCursorOffset(at);
        view.grab();
    }
    view.setCursorOffset(view.fileSize() - 1);
    view.grab();
    const qint64 growth = residentBytes() - before;

    benchOut(QStringLiteral("1 KB file, first page:  %1 ms").arg(baseMs, 0, 'f', 2));
    benchOut(QStringLiteral("4 GB file, first page:  %1 ms (%2x the 1 KB file; target <= %3 ms): %4")
                 .arg(hugeMs, 0, 'f', 2)
                 .arg(hugeMs / qMax(baseMs, 0.001), 0, 'f', 2)
                 .arg(targetMs, 0, 'f', 0)
                 .arg(hugeMs <= targetMs ? QStringLiteral("met") : QStringLiteral("NOT met")));
    benchOut(QStringLiteral("resident memory growth after moving through the file: %1 MB (target < 50 MB): %2")
                 .arg(double(growth) / 1048576.0, 0, 'f', 2)
                 .arg(growth < targetGrowth ? QStringLiteral("met") : QStringLiteral("NOT met")));
    return hugeMs <= targetMs && growth < targetGrowth ? 0 : 1;
}
