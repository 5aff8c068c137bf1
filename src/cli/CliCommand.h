#pragma once

// wavelore-cli commands register themselves here, one file per command, so the
// front end grows without a central switch. Each command declares its options once,
// as rows of CliOption: the parser, the help, the synopsis and the dump that a man
// page or a shell completion is made from all read the same rows.

#include <QByteArray>
#include <QList>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class QCommandLineParser;
struct TAppContext;

// One option of a command.
struct CliOption {
    QStringList names;      // the long name first, then a one-letter short name if any
    QString value {};       // what follows the option, e.g. "FILE"; empty for a switch
    QString description {}; // one sentence for the help
    QStringList choices {}; // the only values it takes, checked before the command runs
    int exclusive = 0;      // options of the same command with the same number exclude each other
};

// What a word that begins with "-" and is no option of the command is.
enum class CliDashWords {
    Unknown,       // an unknown option
    Operand,       // an operand, e.g. a file "-take 1.wav"
    OperandIfFile, // an operand when such a file exists, otherwise an unknown option
};

class CliArgs;

struct CliCommand {
    const char *name;
    const char *summary;               // one line for --help
    std::vector<CliOption> options;    // -h, --help comes with every command
    const char *operands = nullptr;    // e.g. "INPUT..."; none when null
    const char *operandsHelp = nullptr; // what the operands are
    // The context is the one every command starts from, loaded once before it runs.
    std::function<int(const TAppContext &context, const CliArgs &args)> run;
    const char *epilogue = nullptr;    // text after the options in "COMMAND --help"
    CliDashWords dashWords = CliDashWords::Unknown;
};

std::vector<CliCommand> &cliCommands();

struct CliCommandRegistrar {
    explicit CliCommandRegistrar(CliCommand cmd) { cliCommands().push_back(std::move(cmd)); }
};

// A command's arguments, parsed against its declarations.
class CliArgs
{
public:
    CliArgs(const CliCommand &command, const QStringList &args, const QList<QByteArray> &native);
    ~CliArgs();

    // Empty when the arguments fit the declarations; otherwise why not.
    const QString &error() const { return m_error; }
    bool helpAsked() const { return m_help; }

    bool isSet(const QString &name) const;
    QString value(const QString &name) const; // the last one given
    const QStringList &operands() const { return m_operands; }
    // The operands as the bytes the system passed, for names that are not valid UTF-8.
    const QList<QByteArray> &nativeOperands() const { return m_nativeOperands; }

    // Prints why, with the command's synopsis, to standard error; returns the usage-error status.
    int usageError(const QString &why) const;

private:
    const CliCommand &m_command;
    std::unique_ptr<QCommandLineParser> m_parser;
    QStringList m_operands;
    QList<QByteArray> m_nativeOperands;
    QString m_error;
    bool m_help = false;
};

// Exit status of every usage error, in both programs.
constexpr int CliUsageErrorStatus = 1;

// "convert [--profile FILE] [--output-dir DIR | --output FILE] ... INPUT..."
QString cliSynopsis(const CliCommand &command);
// The text of "wavelore-cli COMMAND --help".
QString cliCommandHelp(const CliCommand &command);
// Every command with its options, one a line, tab-separated: command, option names
// (long first, blank-separated), value, choices (|-separated), description. A command's
// own line has no option names; its value field holds its operands.
QString cliOptionDump();

// Text output that keeps non-ASCII file names intact.
void cliOut(const QString &text);
void cliErr(const QString &text);
