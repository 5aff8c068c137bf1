#pragma once

// Console tools (ffmpeg, ffprobe, ffplay) run as child processes from an argument
// vector, never through a shell. Standard output and standard error are joined and
// cut into lines on raw bytes: a carriage return delivers the line, a lone line feed
// only marks that the next delivery starts a new entry (so FFmpeg's progress report,
// ended by a bare CR, overwrites its own entry), a line is cut every 10240 bytes, and
// whatever is left is delivered once more when the tool has ended.
//
// Tools on this system end their text lines with a bare line feed where a Windows tool's
// C runtime writes CR LF; in the default mode a line feed that does not follow a carriage
// return is read as CR LF, so the rules see the same bytes on both systems. The raw mode
// applies the rules to the bytes exactly as written.

#include <QByteArray>
#include <QObject>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <functional>

enum class TConsoleLineMode {
    ToolText, // a lone LF counts as CR LF (the tool's text line end)
    Raw       // bytes as written: only CR delivers
};

// Outcome of one waited run.
struct TConsoleRunResult {
    bool Started = false;
    bool TimedOut = false;
    int ExitCode = -1; // -1 when the tool did not start, crashed or was killed
    QStringList Lines;
    QString ErrorText;
    bool OutputTruncated = false; // the tool wrote more than the run keeps; it was stopped
};

// Runs exe with args (no shell), waits, lines assembled by the runner's rules; kills the
// child after timeoutMs. Standard input is closed, so a tool that asks for input ends.
TConsoleRunResult RunConsoleAppWait(const QString &exe, const QStringList &args, int timeoutMs = 30000,
                                    TConsoleLineMode mode = TConsoleLineMode::ToolText);

// Splits one command-line text into arguments with double-quote grouping.
QStringList SplitCommandLine(const QString &commandLine);

// Kills every child of this process whose executable is exePath (via /proc: parent pid
// equals ours and /proc/PID/exe is that file). True when at least one was killed.
bool TerminateApp(const QString &exePath);

// The byte-level line rules, shared by both runners.
class TConsoleLineAssembler
{
public:
    static constexpr int MaxLineLength = 10240;

    explicit TConsoleLineAssembler(TConsoleLineMode mode = TConsoleLineMode::ToolText)
        : m_mode(mode)
    {
    }
    void setMode(TConsoleLineMode mode) { m_mode = mode; }
    TConsoleLineMode mode() const { return m_mode; }

    // text: the line's bytes up to the first zero byte, decoded as UTF-8;
    // newEntry: append it as a new entry, else it replaces the last entry.
    using Sink = std::function<void(const QString &text, bool newEntry)>;

    void feed(const char *data, qsizetype size, const Sink &deliver);
    void feed(const QByteArray &bytes, const Sink &deliver) { feed(bytes.constData(), bytes.size(), deliver); }
    // The delivery after the tool has ended. It never blanks an entry already made:
    // with nothing pending and no line feed since the last delivery it delivers nothing.
    void finish(const Sink &deliver);
    void reset();

private:
    void deliver(const Sink &sink);

    TConsoleLineMode m_mode;
    QByteArray m_line;
    bool m_newLine = true;
    bool m_lastWasCr = false;
};

// Applies one delivered line to a list of entries.
void AddConsoleLine(QStringList &lines, const QString &text, bool newEntry);

// What is known about the running child: zero/false while none runs.
struct TRunningChild {
    qint64 ProcessId = 0;
    bool InputOpen = false;
    bool isRunning() const { return ProcessId != 0; }
};

// Runs one tool at a time without blocking: each line first updates lines() and then
// is signalled, in output order, on the thread that owns the runner.
class TConsoleRunner : public QObject
{
    Q_OBJECT
public:
    explicit TConsoleRunner(QObject *parent = nullptr);
    ~TConsoleRunner() override; // kills a child that still runs

    // False (see errorText()) when a child already runs or the tool cannot be started;
    // then finished() is not emitted. workingDir defaults to the program's folder.
    bool start(const QString &exe, const QStringList &args, const QString &workingDir = QString());
    // For the next start(); ToolText by default.
    void setLineMode(TConsoleLineMode mode) { m_lineMode = mode; }

    // Writes text to the child's standard input, one byte per character.
    bool SendToConsoleApp(const QString &text);
    // Hard stop of the child (finished() follows with a non-zero code).
    void kill();

    TRunningChild RunningChild() const;
    bool isRunning() const { return RunningChild().isRunning(); }

    const QStringList &lines() const { return m_lines; }
    void clearLines() { m_lines.clear(); }
    QString errorText() const { return m_errorText; }
    int exitCode() const { return m_exitCode; }
    QString program() const { return m_program; }

    // Blocks until the child has ended (for callers without an event loop); false on timeout.
    bool waitForFinished(int msecs = 30000);

Q_SIGNALS:
    void lineReceived(const QString &line, bool newEntry);
    void finished(int exitCode);

private:
    void readOutput();
    void onFinished(int exitCode, QProcess::ExitStatus status);
    void onLine(const QString &text, bool newEntry);

    QProcess *m_process = nullptr;
    TConsoleLineAssembler m_assembler;
    QStringList m_lines;
    QString m_errorText;
    QString m_program;
    int m_exitCode = -1;
    bool m_finishing = false;
    TConsoleLineMode m_lineMode = TConsoleLineMode::ToolText;
};
