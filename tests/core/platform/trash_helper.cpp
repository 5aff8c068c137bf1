// Runs one move to the trash in a process of its own, so the trash test can run it as
// another user (under setpriv) and see it end. Prints the result as three lines: "moved" or
// "kept", where the file went, and why it was kept.

#include "core/platform/Trash.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 2)
        return 2;
    const Platform::TTrashResult r = Platform::moveToTrash(args.at(1));
    QTextStream out(stdout);
    out << (r.Moved ? "moved" : "kept") << '\n' << r.TrashedPath << '\n' << QString(r.Error).replace('\n', ' ') << '\n';
    return 0;
}
