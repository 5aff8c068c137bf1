#include "cli/CliCommand.h"
#include "core/settings/AppContext.h"
#include "core/settings/AppPaths.h"

#include <QCoreApplication>

#include <algorithm>
#include <cstdio>

std::vector<CliCommand> &cliCommands()
{
    static std::vector<CliCommand> commands;
    return commands;
}

void cliOut(const QString &text)
{
    const QByteArray b = text.toLocal8Bit();
    std::fwrite(b.constData(), 1, size_t(b.size()), stdout);
}

void cliErr(const QString &text)
{
    const QByteArray b = text.toLocal8Bit();
    std::fwrite(b.constData(), 1, size_t(b.size()), stderr);
}

static void printHelp()
{
    QString text = QStringLiteral("Usage: wavelore-cli COMMAND [OPTIONS]\n"
                                  "Wavelore's command-line front end: analyses media and builds FFmpeg commands\n"
                                  "without a display.\n\nCommands:\n");
    auto cmds = cliCommands();
    std::sort(cmds.begin(), cmds.end(), [](const CliCommand &a, const CliCommand &b) { return qstrcmp(a.name, b.name) < 0; });
    for (const CliCommand &c : cmds)
        text += QStringLiteral("  %1\n      %2\n").arg(QString::fromUtf8(c.usage), QString::fromUtf8(c.summary));
    text += QStringLiteral("\nOptions:\n  --help       show this help\n  --version    show the program's version\n");
    cliOut(text);
}

// "--help" or "-h" among a command's options; after "--" they are file names.
static bool asksForHelp(const QStringList &args)
{
    for (const QString &a : args) {
        if (a == QLatin1String("--"))
            return false;
        if (a == QLatin1String("--help") || a == QLatin1String("-h"))
            return true;
    }
    return false;
}

static void printCommandHelp(const CliCommand &c)
{
    QString text = QStringLiteral("Usage: wavelore-cli %1\n%2\n\nOptions:\n").arg(QString::fromUtf8(c.usage), QString::fromUtf8(c.summary));
    if (c.options)
        text += QString::fromUtf8(c.options);
    text += QStringLiteral("  -h, --help          show this help\n");
    cliOut(text);
}

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Wavelore"));
    QCoreApplication::setApplicationVersion(QStringLiteral(WAVELORE_VERSION));

    QStringList args = QCoreApplication::arguments();
    args.removeFirst();
    if (args.isEmpty()) {
        printHelp();
        return 1;
    }
    const QString first = args.takeFirst();
    if (first == QLatin1String("--version") || first == QLatin1String("-v")) {
        cliOut(QStringLiteral("Wavelore %1\n").arg(QStringLiteral(WAVELORE_VERSION)));
        return 0;
    }
    if (first == QLatin1String("--help") || first == QLatin1String("-h") || first == QLatin1String("help")) {
        printHelp();
        return 0;
    }
    for (const CliCommand &c : cliCommands()) {
        if (first == QLatin1String(c.name)) {
            if (asksForHelp(args)) {
                printCommandHelp(c);
                return 0;
            }
            // The same start as the program's window, except that nothing on disk changes.
            TAppContextOptions options;
            options.ReadOnly = true;
            return c.run(LoadAppContext(GetAppDir(), options), args);
        }
    }
    cliErr(QStringLiteral("wavelore-cli: unknown command \"%1\". Try --help.\n").arg(first));
    return 1;
}
