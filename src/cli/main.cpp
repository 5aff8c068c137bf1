#include "cli/CliCommand.h"
#include "core/settings/AppContext.h"
#include "core/settings/AppPaths.h"

#include <QCoreApplication>

#include <QFile>

#include <algorithm>
#include <csignal>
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
        text += QStringLiteral("  %1\n      %2\n").arg(cliSynopsis(c), QString::fromUtf8(c.summary));
    text += QStringLiteral("\nOptions:\n  -h, --help       show this help\n  -v, --version    show the program's version\n"
                           "\nEach command's --help tells its options. A usage error (an unknown\n"
                           "command or option, an option without its value, a value it does not take) is exit\n"
                           "status %1 in every command.\n")
                .arg(CliUsageErrorStatus);
    cliOut(text);
}

// Does nothing: a write to a closed pipe then fails with EPIPE instead of ending the
// program, and a child started later gets the default action back on exec.
static void ignorePipeSignal(int) {}

int main(int argc, char *argv[])
{
    // The arguments as the system gave them, before anything reads or reorders argv.
    QList<QByteArray> native;
    for (int i = 1; i < argc; ++i)
        native << QByteArray(argv[i]);

    // A reader that goes away (wavelore-cli convert ... | head -1) must not stop a batch.
    struct sigaction pipeAction {};
    pipeAction.sa_handler = ignorePipeSignal;
    sigemptyset(&pipeAction.sa_mask);
    ::sigaction(SIGPIPE, &pipeAction, nullptr);

    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Wavelore"));
    QCoreApplication::setApplicationVersion(QStringLiteral(WAVELORE_VERSION));

    QStringList args;
    for (const QByteArray &a : std::as_const(native))
        args << QFile::decodeName(a);
    if (args.isEmpty()) {
        printHelp();
        return CliUsageErrorStatus;
    }
    const QString first = args.takeFirst();
    native.removeFirst();
    if (first == QLatin1String("--version") || first == QLatin1String("-v")) {
        cliOut(QStringLiteral("Wavelore %1\n").arg(QStringLiteral(WAVELORE_VERSION)));
        return 0;
    }
    if (first == QLatin1String("--help") || first == QLatin1String("-h") || first == QLatin1String("help")) {
        printHelp();
        return 0;
    }
    // Not listed: what man pages and shell completions are made from.
    if (first == QLatin1String("help-dump")) {
        cliOut(QStringLiteral("\t--help -h\t\t\tshow the commands\n\t--version -v\t\t\tshow the program's version\n")
               + cliOptionDump());
        return 0;
    }
    for (const CliCommand &c : cliCommands()) {
        if (first == QLatin1String(c.name)) {
            const CliArgs parsed(c, args, native);
            if (parsed.helpAsked()) {
                cliOut(cliCommandHelp(c));
                return 0;
            }
            if (!parsed.error().isEmpty())
                return parsed.usageError(parsed.error());
            // The same start as the program's window, except that nothing on disk changes.
            TAppContextOptions options;
            options.ReadOnly = true;
            return c.run(LoadAppContext(GetAppDir(), options), parsed);
        }
    }
    cliErr(QStringLiteral("wavelore-cli: unknown command \"%1\". Try --help.\n").arg(first));
    return CliUsageErrorStatus;
}
