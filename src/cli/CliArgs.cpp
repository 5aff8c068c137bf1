// Parsing, help and dump of the commands' declared options.

#include "cli/CliCommand.h"

#include <QCommandLineParser>
#include <QFileInfo>

#include <algorithm>

namespace {

// One static row that every command shares. allOptions appends a copy of it, so the constructor
// finds help as the last row of its own vector, not by this address.
const CliOption &helpOption()
{
    static const CliOption help{{QStringLiteral("help"), QStringLiteral("h")}, QString(), QStringLiteral("show this help")};
    return help;
}

// The command's options with -h, --help last.
std::vector<CliOption> allOptions(const CliCommand &command)
{
    // This is a copy, so the command's own rows stay without help. That is why the synopsis, which
    // is built from command.options, never shows -h.
    std::vector<CliOption> all = command.options;
    all.push_back(helpOption());
    return all;
}

// Searches in order by any of an option's names and returns null when no row has the name. The
// pointer points into the vector it was given, so it is only good while that vector lives.
const CliOption *findOption(const std::vector<CliOption> &options, const QString &name)
{
    for (const CliOption &o : options)
        if (o.names.contains(name))
            return &o;
    return nullptr;
}

QString dashed(const QString &name)
{
    // One letter gets a single dash and anything longer gets two: "o" gives "-o", and "output-dir"
    // gives "--output-dir".
    return (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
}

// "--if-exists rename|overwrite|skip", "--jobs N|auto", "--keep-dates"
QString optionWithValue(const CliOption &o, const QString &name)
{
    if (o.value.isEmpty())
        return dashed(name);
    // When an option has choices, they take the place of the value name, so the help shows the
    // allowed words rather than "POLICY".
    return dashed(name) + QLatin1Char(' ') + (o.choices.isEmpty() ? o.value : o.choices.join(QLatin1Char('|')));
}

// "rename, overwrite or skip"
QString choiceList(const QStringList &choices)
{
    // No choice gives an empty string and one choice gives itself. Three give "off, track or
    // album": all but the last joined by commas, then "or" and the last one.
    if (choices.size() < 2)
        return choices.join(QString());
    return choices.mid(0, choices.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" or ") + choices.last();
}

// words joined by blanks into lines of at most width characters, each after indent but the first.
QString wrapped(const QStringList &words, int width, int indent)
{
    QString out;
    // The column starts at indent even on the first line, because the caller has already printed
    // that many characters before it. With words "a" and "bb", width 5 and indent 2: "a" ends at
    // column 3, then 3+1+2 = 6 > 5, so "bb" goes to a new line after two blanks.
    int column = indent;
    for (qsizetype i = 0; i < words.size(); ++i) {
        const QString &w = words.at(i);
        // The first word never breaks. A word longer than the width still gets a line of its own.
        if (i > 0 && column + 1 + w.size() > width) {
            out += QLatin1Char('\n') + QString(indent, QLatin1Char(' '));
            column = indent;
        } else if (i > 0) {
            out += QLatin1Char(' ');
            ++column;
        }
        out += w;
        column += int(w.size());
    }
    return out;
}

QString wrapped(const QString &text, int width, int indent)
{
    // Empty parts are skipped, so a run of blanks counts as one.
    return wrapped(text.split(QLatin1Char(' '), Qt::SkipEmptyParts), width, indent);
}

QString unknownOption(const CliCommand &command, const QString &word)
{
    QString why = QStringLiteral("unknown option \"%1\"").arg(word);
    // The hint about "--" is given only to commands that take operands, where a word after "--"
    // can be one.
    if (command.operands)
        why += QStringLiteral(" (a name that starts with \"-\" can follow \"--\")");
    return why;
}

QString oneLine(QString text)
{
    // Tabs and line feeds become blanks, so a description stays one field of one dump line.
    text.replace(QLatin1Char('\t'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text;
}

} // namespace

// Scans the words itself and hands only the option words to QCommandLineParser. It then checks the
// choices and the exclusive groups, which the parser does not know. Only the first error is kept,
// but the scan goes on, so helpAsked can be true while error() is set.
CliArgs::CliArgs(const CliCommand &command, const QStringList &args, const QList<QByteArray> &native)
    : m_command(command)
    , m_parser(std::make_unique<QCommandLineParser>())
{
    // options lives only while the constructor runs. findOption returns pointers into it, and
    // these are compared with options.back() to recognise help.
    const std::vector<CliOption> options = allOptions(command);
    for (const CliOption &o : options) {
        QCommandLineOption q(o.names, o.description, o.value);
        m_parser->addOption(q);
    }

    // Options go to the parser, operands are taken here, so that each keeps the bytes
    // it came as, and a word such as "-take 1.wav" can stay a file name.
    const bool haveNative = native.size() == args.size();
    // Decides what a single-dash word that is no option becomes. With Operand it is always an
    // operand, with OperandIfFile only when a file of that name exists, and with Unknown never.
    const auto isFileName = [&](const QString &a) {
        return command.dashWords == CliDashWords::Operand
               || (command.dashWords == CliDashWords::OperandIfFile && QFileInfo::exists(a));
    };
    // QCommandLineParser::parse takes the first word as the program name, so a name is put first.
    QStringList optionWords{QStringLiteral("wavelore-cli")};
    bool ended = false;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &a = args.at(i);
        const CliOption *o = nullptr;
        bool valueAttached = false;
        // After "--" every word is an operand, including a second "--" and words that start with
        // "-".
        if (!ended && a == QLatin1String("--")) {
            ended = true;
            continue;
        }
        if (!ended && a.startsWith(QLatin1String("--"))) {
            // The name ends at the first "=". "--jobs=4" gives "jobs" with the value attached;
            // "--jobs" takes the next word as its value instead.
            const QString name = a.mid(2).section(QLatin1Char('='), 0, 0);
            // One-letter names are short names only, so "--j" is unknown even though "-j" is
            // known.
            o = name.size() > 1 ? findOption(options, name) : nullptr;
            valueAttached = a.contains(QLatin1Char('='));
            // Only a file that exists can look like a long option.
            if (!o && !(command.dashWords == CliDashWords::OperandIfFile && QFileInfo::exists(a))) {
                // Under Operand, unlike OperandIfFile, an unknown word that starts with "--" is
                // still refused. Only the first such error is recorded.
                if (m_error.isEmpty())
                    m_error = unknownOption(command, QStringLiteral("--") + name);
                continue;
            }
        } else if (!ended && a.startsWith(QLatin1Char('-')) && a.size() > 1) {
            // The letter after the dash picks the option, and any further characters are its
            // attached value, as in "-j4".
            o = findOption(options, a.mid(1, 1));
            valueAttached = a.size() > 2;
            if (!o && !isFileName(a)) {
                if (m_error.isEmpty())
                    m_error = unknownOption(command, a);
                continue;
            }
        }
        if (o) {
            // Help is the last row of options, because allOptions put it there.
            if (o == &options.back())
                m_help = true;
            optionWords << a;
            // A value that is not attached takes the next word whatever it is, so "--output -x"
            // gives "-x" as the file. If there is no next word, that is an error.
            if (!o->value.isEmpty() && !valueAttached) {
                if (i + 1 < args.size())
                    optionWords << args.at(++i);
                else if (m_error.isEmpty())
                    m_error = QStringLiteral("%1 needs %2").arg(a, o->value);
            }
            continue;
        }
        if (!command.operands) {
            if (m_error.isEmpty())
                m_error = QStringLiteral("unexpected argument \"%1\"").arg(a);
            continue;
        }
        // Operands and their native bytes are appended together, so both lists keep the same
        // length and the same index.
        m_operands << a;
        // The native bytes are used only when the caller passed one entry per word. Otherwise the
        // word's UTF-8 encoding is taken.
        m_nativeOperands << (haveNative ? native.at(i) : a.toUtf8());
    }
    // After a scan error the later checks are skipped, so error() keeps the scan's reason.
    if (!m_error.isEmpty())
        return;
    if (!m_parser->parse(optionWords)) {
        m_error = m_parser->errorText();
        return;
    }
    for (const CliOption &o : options) {
        if (o.choices.isEmpty() || !m_parser->isSet(o.names.first()))
            continue;
        // Every value of a repeated option is checked, not only the last one, which is what
        // value() returns.
        for (const QString &v : m_parser->values(o.names.first())) {
            if (!o.choices.contains(v)) {
                m_error = QStringLiteral("--%1 takes %2").arg(o.names.first(), choiceList(o.choices));
                return;
            }
        }
    }
    for (const CliOption &a : options) {
        for (const CliOption &b : options) {
            // &a < &b compares positions in the same vector, so each pair is tested once and no
            // option is tested against itself. Exclusive 0 means the option belongs to no group.
            if (&a < &b && a.exclusive != 0 && a.exclusive == b.exclusive && m_parser->isSet(a.names.first())
                && m_parser->isSet(b.names.first())) {
                m_error = QStringLiteral("--%1 and --%2 exclude each other").arg(a.names.first(), b.names.first());
                return;
            }
        }
    }
}

CliArgs::~CliArgs() = default;

bool CliArgs::isSet(const QString &name) const
{
    return m_parser->isSet(name);
}

QString CliArgs::value(const QString &name) const
{
    return m_parser->value(name);
}

int CliArgs::usageError(const QString &why) const
{
    cliErr(QStringLiteral("wavelore-cli %1: %2\nUsage: wavelore-cli %3\nTry \"wavelore-cli %1 --help\".\n")
               .arg(QString::fromUtf8(m_command.name), why, cliSynopsis(m_command)));
    return CliUsageErrorStatus;
}

// The synopsis in pieces that a line break may not split: "[--if-exists rename|overwrite|skip]".
static QStringList synopsisParts(const CliCommand &command)
{
    QStringList parts{QString::fromUtf8(command.name)};
    // groupsDone makes each group print once, at the place of its first member. Output-dir and
    // output, both in group 1, give "[--output-dir DIR | --output FILE]".
    std::vector<int> groupsDone;
    for (const CliOption &o : command.options) {
        if (o.exclusive == 0) {
            parts << QStringLiteral("[%1]").arg(optionWithValue(o, o.names.first()));
            continue;
        }
        if (std::find(groupsDone.begin(), groupsDone.end(), o.exclusive) != groupsDone.end())
            continue;
        groupsDone.push_back(o.exclusive);
        QStringList group;
        for (const CliOption &g : command.options)
            if (g.exclusive == o.exclusive)
                group << optionWithValue(g, g.names.first());
        parts << QStringLiteral("[%1]").arg(group.join(QStringLiteral(" | ")));
    }
    if (command.operands)
        parts << QString::fromUtf8(command.operands);
    return parts;
}

QString cliSynopsis(const CliCommand &command)
{
    return synopsisParts(command).join(QLatin1Char(' '));
}

QString cliCommandHelp(const CliCommand &command)
{
    const int width = 100;
    const int column = 26;
    // 20 is the width of "Usage: wavelore-cli ", and one more is added for the blank after the
    // name. For "convert", wrapped synopsis lines therefore start at column 28, under the first
    // option.
    QString text = QStringLiteral("Usage: wavelore-cli %1\n%2\n\nOptions:\n")
                       .arg(wrapped(synopsisParts(command), width, 20 + int(qstrlen(command.name)) + 1), wrapped(QString::fromUtf8(command.summary), width, 0));
    const auto row = [&](const QString &left, const QString &description) {
        QString line = QStringLiteral("  ") + left;
        // A left side longer than 22 characters (26 minus the two-blank gap) puts the description
        // on the next line at column 26. A shorter one is padded out to 26.
        if (line.size() + 2 > column)
            line += QLatin1Char('\n') + QString(column, QLatin1Char(' '));
        else
            line = line.leftJustified(column);
        return line + wrapped(description, width, column) + QLatin1Char('\n');
    };
    if (command.operands && command.operandsHelp)
        text += row(QString::fromUtf8(command.operands), QString::fromUtf8(command.operandsHelp));
    for (const CliOption &o : allOptions(command)) {
        QStringList names;
        // Names are stored long first, so reversing them puts the short one first: "-o,
        // --output-dir".
        for (auto it = o.names.crbegin(); it != o.names.crend(); ++it)
            names << dashed(*it);
        QString left = names.join(QStringLiteral(", "));
        if (!o.value.isEmpty())
            left += QLatin1Char(' ') + (o.choices.isEmpty() ? o.value : o.choices.join(QLatin1Char('|')));
        text += row(left, o.description);
    }
    if (command.operands)
        text += row(QStringLiteral("--"), QStringLiteral("ends the options: what follows is %1").arg(QString::fromUtf8(command.operands)));
    if (command.epilogue)
        text += QLatin1Char('\n') + QString::fromUtf8(command.epilogue);
    return text;
}

QString cliOptionDump()
{
    QString out;
    const auto line = [&out](const QString &command, const QString &names, const QString &value, const QStringList &choices,
                             const QString &description) {
        // Fields are joined by tabs, while names are separated by blanks and choices by "|". A
        // reader can therefore split each line on tabs.
        out += QStringList{command, names, value, choices.join(QLatin1Char('|')), oneLine(description)}.join(QLatin1Char('\t'))
               + QLatin1Char('\n');
    };
    for (const CliCommand &c : cliCommands()) {
        const QString name = QString::fromUtf8(c.name);
        // The command's own row has empty names, its operands in the value field, and no choices.
        line(name, QString(), QString::fromUtf8(c.operands), {}, QString::fromUtf8(c.summary));
        for (const CliOption &o : allOptions(c)) {
            QStringList names;
            for (const QString &n : o.names)
                names << dashed(n);
            line(name, names.join(QLatin1Char(' ')), o.value, o.choices, o.description);
        }
    }
    return out;
}
