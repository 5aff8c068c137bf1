#pragma once

// wavelore-cli commands register themselves here, one file per command, so the
// front end grows without a central switch.

#include <QByteArray>
#include <QList>
#include <QStringList>

struct TAppContext;

#include <functional>
#include <vector>

struct CliCommand {
    const char *name;
    const char *usage;   // e.g. "info [--json] FILE..."
    const char *summary; // one line for --help
    // args are those after the command name; the context is the one every command
    // starts from, loaded once before the command runs.
    std::function<int(const TAppContext &context, const QStringList &args)> run;
    const char *options = nullptr; // lines that explain the options, for "COMMAND --help"
};

std::vector<CliCommand> &cliCommands();

struct CliCommandRegistrar {
    explicit CliCommandRegistrar(CliCommand cmd) { cliCommands().push_back(std::move(cmd)); }
};

// The command's arguments (those run() gets) as the bytes the system passed, for names
// that are not valid UTF-8.
const QList<QByteArray> &cliNativeArguments();

// Text output that keeps non-ASCII file names intact.
void cliOut(const QString &text);
void cliErr(const QString &text);
