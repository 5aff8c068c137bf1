/*
 * Runs console tools as child processes, either blocking until they end (RunConsoleAppWait) or
 * driven by the event loop (TConsoleRunner), and cuts their merged output into entries with
 * TConsoleLineAssembler. Both paths feed every chunk they read to the assembler, which calls a
 * sink that applies each line to a QStringList through AddConsoleLine. After the child has ended,
 * finish() is called once to flush what is pending. Children start in the program's folder unless
 * a working folder is given, and each is tied to its parent's lifetime by a parent-death signal.
 * TerminateApp works apart from both runners and finds this process's children by executable path
 * under /proc.
 */
#include "core/process/ConRun.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>

#include <csignal>
#include <cstring>
#include <sys/prctl.h>
#include <sys/types.h>
#include <unistd.h>

namespace {

// A waited run keeps at most this much output; analysis output is a few kilobytes, so
// more means a tool gone wrong.
constexpr qsizetype MaxWaitOutputBytes = 16 * 1024 * 1024;

QString defaultWorkingDir()
{
    // The program's folder, as for every tool run; the filesystem root when unknown.
    const QString dir = QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString();
    // applicationDirPath needs an application object, so without one the folder stays empty and
    // children start in the filesystem root.
    return dir.isEmpty() ? QDir::rootPath() : dir;
}

// The child dies with its parent: a converter that is killed leaves no FFmpeg running.
// The signal follows the thread that started the child, so children are started from
// threads that outlive them (the owner's thread, or a thread that waits for its child).
void dieWithParent(QProcess &p)
{
    // The pid is taken in the parent before the fork, so the child compares its parent against the
    // process that started it.
    const pid_t parent = ::getpid();
    // The modifier runs in the child between fork and exec. The death signal is armed first, and
    // then getppid catches a parent that died before prctl ran, because a signal armed after that
    // death would never arrive.
    p.setChildProcessModifier([parent] {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != parent)
            ::_exit(127); // the parent was already gone
    });
}

QString startErrorText(const QString &exe, const QProcess &p)
{
    return QStringLiteral("Cannot start \"%1\": %2").arg(exe, p.errorString());
}

} // namespace

// ---------------------------------------------------------------------------

void TConsoleLineAssembler::reset()
{
    // The buffer keeps its capacity. Otherwise the state equals a fresh assembler's: the next
    // delivery opens a new entry and no CR is pending.
    m_line.truncate(0);
    m_newLine = true;
    m_lastWasCr = false;
}

void TConsoleLineAssembler::deliver(const Sink &sink)
{
    // A zero byte ends the stored text. The buffer keeps its capacity for the next line.
    const char *data = m_line.constData();
    const auto *zero = static_cast<const char *>(std::memchr(data, '\0', size_t(m_line.size())));
    const qsizetype length = zero ? zero - data : m_line.size();
    // The flag is read before it is cleared, so later deliveries overwrite this entry until a line
    // feed or a cut sets the flag again.
    const bool newEntry = m_newLine;
    m_newLine = false;
    const QString text = QString::fromUtf8(data, length);
    m_line.truncate(0);
    // With no sink the line is still consumed, and the state moves on as if it had been delivered.
    if (sink)
        sink(text, newEntry);
}

void TConsoleLineAssembler::feed(const char *data, qsizetype size, const Sink &sink)
{
    const char *p = data;
    const char *const end = data + size;
    while (p < end) {
        // Ordinary bytes up to the next CR or LF, or up to the line's limit, in one step.
        const char *const limit = p + qMin<qsizetype>(end - p, MaxLineLength - m_line.size());
        const char *stop = p;
        while (stop < limit && *stop != '\r' && *stop != '\n')
            ++stop;
        if (stop > p) {
            m_line.append(p, stop - p);
            // Ordinary bytes break a CR LF pair, so in "\rx\n" the LF counts as bare.
            m_lastWasCr = false;
            p = stop;
            // The flag is set before delivering, so a line cut at the limit becomes a new entry
            // instead of overwriting the last one.
            if (m_line.size() >= MaxLineLength) {
                m_newLine = true;
                deliver(sink);
            }
            continue;
        }
        const char c = *p++;
        // lfAfterCr tells whether this LF completes a CR LF pair whose text the CR has already
        // delivered.
        const bool lfAfterCr = m_lastWasCr;
        // m_lastWasCr is a member, so a CR at the end of one chunk still pairs with an LF at the
        // start of the next.
        m_lastWasCr = c == '\r';
        if (c == '\n') {
            // In ToolText mode, "a\n" and "a\r\n" both deliver "a" once and open the next entry.
            // In Raw mode an LF only marks the next entry, and the pending text waits for a CR or
            // for finish().
            if (m_mode == TConsoleLineMode::ToolText && !lfAfterCr)
                deliver(sink); // the CR a Windows runtime would have written first
            m_newLine = true;
        } else {
            // A CR always delivers what is pending: "50%\r60%\r" shows 50% and then replaces it
            // with 60% in the same entry.
            deliver(sink);
        }
    }
}

void TConsoleLineAssembler::finish(const Sink &sink)
{
    // Delivering an empty text over the last entry would erase a line the tool ended
    // with a bare carriage return; there is nothing new to say then.
    if (m_line.isEmpty() && !m_newLine)
        return;
    // Pending bytes are delivered here even without a closing CR, for example a last line "done"
    // with no line end.
    deliver(sink);
}

void AddConsoleLine(QStringList &lines, const QString &text, bool newEntry)
{
    // An overwrite aimed at an empty list appends instead, so the first delivery always creates an
    // entry.
    if (newEntry || lines.isEmpty())
        lines.append(text);
    else
        lines.last() = text;
}

// ---------------------------------------------------------------------------

TConsoleRunResult RunConsoleAppWait(const QString &exe, const QStringList &args, int timeoutMs, TConsoleLineMode mode)
{
    TConsoleRunResult r;
    QProcess p;
    // With the channels merged, standard output and standard error reach the assembler as one
    // stream in the order they were written.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.setWorkingDirectory(defaultWorkingDir());
    p.setProgram(exe);
    p.setArguments(args);
    // The modifier must be set before start(), because it runs at fork time.
    dieWithParent(p);
    p.start(QIODevice::ReadWrite);
    // The start wait gets at least one second even when timeoutMs is short; the run's own deadline
    // begins only after the start.
    if (!p.waitForStarted(qMax(timeoutMs, 1000))) {
        r.ErrorText = startErrorText(exe, p);
        p.kill();
        p.waitForFinished(1000);
        return r;
    }
    r.Started = true;
    // Closing standard input gives the tool end of file, so a tool that waits for input ends
    // instead of hanging until the timeout.
    p.closeWriteChannel();

    TConsoleLineAssembler assembler(mode);
    const auto sink = [&r](const QString &text, bool newEntry) { AddConsoleLine(r.Lines, text, newEntry); };
    qsizetype received = 0;
    // A negative timeout makes the deadline never expire; remainingTime() is then -1, and the loop
    // polls in 100 ms steps.
    const QDeadlineTimer deadline(timeoutMs);
    bool killed = false;
    while (p.state() != QProcess::NotRunning) {
        const qint64 left = deadline.remainingTime();
        if (left == 0) {
            r.TimedOut = true;
            killed = true;
            break;
        }
        // Each wait lasts at most 100 ms so that the process state and the deadline are checked
        // often.
        p.waitForReadyRead(int(left < 0 ? 100 : qBound(qint64(1), left, qint64(100))));
        const QByteArray chunk = p.readAll();
        received += chunk.size();
        assembler.feed(chunk, sink);
        // The count includes the chunk just fed, so up to one chunk beyond the limit is kept
        // before the tool is stopped.
        if (received > MaxWaitOutputBytes) {
            r.OutputTruncated = true;
            killed = true;
            break;
        }
    }
    if (killed) {
        p.kill();
        p.waitForFinished(5000);
        r.ErrorText = r.TimedOut
            ? QStringLiteral("\"%1\" did not end within %2 ms and was stopped").arg(exe).arg(timeoutMs)
            : QStringLiteral("\"%1\" wrote more than %2 bytes and was stopped").arg(exe).arg(MaxWaitOutputBytes);
    } else {
        // After a normal end, bytes still buffered since the last read are fed before the final
        // flush.
        assembler.feed(p.readAll(), sink);
    }
    // The flush also runs after a kill, so a partial last line is kept.
    assembler.finish(sink);
    // After a kill, ExitCode stays -1 and the timeout or size message stands; a crash gets its own
    // message.
    if (!killed && p.exitStatus() == QProcess::NormalExit)
        r.ExitCode = p.exitCode();
    else if (!killed)
        r.ErrorText = QStringLiteral("\"%1\" ended abnormally").arg(exe);
    return r;
}

QStringList SplitCommandLine(const QString &commandLine)
{
    return QProcess::splitCommand(commandLine);
}

// ---------------------------------------------------------------------------

static qint64 parentPidOf(const QString &pidDir)
{
    QFile f(pidDir + QStringLiteral("/stat"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    // The stat line is short, and 4096 bytes cover it.
    const QByteArray stat = f.read(4096);
    // "pid (comm) state ppid ...": the name may hold blanks and parentheses.
    const qsizetype close = stat.lastIndexOf(')');
    if (close < 0)
        return -1;
    // After the last ")" come the state and then the parent pid, so ") S 1234 ..." yields 1234 as
    // field 1.
    const QList<QByteArray> fields = stat.mid(close + 1).simplified().split(' ');
    if (fields.size() < 2)
        return -1;
    bool ok = false;
    const qint64 ppid = fields.at(1).toLongLong(&ok);
    return ok ? ppid : -1;
}

bool TerminateApp(const QString &exePath)
{
    if (exePath.isEmpty())
        return false;
    const QFileInfo fi(QDir::current(), exePath);
    // The canonical path resolves symbolic links so it can be compared with the /proc exe link. A
    // path that does not exist falls back to its cleaned absolute form.
    const QString target = fi.canonicalFilePath().isEmpty() ? QDir::cleanPath(fi.absoluteFilePath())
                                                           : fi.canonicalFilePath();
    const qint64 self = qint64(::getpid());
    bool any = false;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &name : entries) {
        bool isPid = false;
        const qint64 pid = name.toLongLong(&isPid);
        if (!isPid || pid <= 0 || pid == self)
            continue;
        const QString dir = QStringLiteral("/proc/") + name;
        // Only direct children of this process qualify; grandchildren are not touched.
        if (parentPidOf(dir) != self)
            continue;
        const QString exe = QFileInfo(dir + QStringLiteral("/exe")).symLinkTarget();
        // An exe link that cannot be read gives an empty target, and that process is skipped.
        if (exe.isEmpty() || exe != target)
            continue;
        if (::kill(pid_t(pid), SIGKILL) == 0)
            any = true;
    }
    return any;
}

// ---------------------------------------------------------------------------

TConsoleRunner::TConsoleRunner(QObject *parent)
    : QObject(parent)
{
}

TConsoleRunner::~TConsoleRunner()
{
    if (m_process) {
        // Disconnecting first keeps onFinished from running on a runner that is being destroyed
        // while it waits below.
        m_process->disconnect(this);
        if (m_process->state() != QProcess::NotRunning) {
            m_process->kill();
            m_process->waitForFinished(3000);
        }
        delete m_process;
    }
}

bool TConsoleRunner::start(const QString &exe, const QStringList &args, const QString &workingDir)
{
    // m_finishing is set while onFinished flushes the last lines, so a slot on lineReceived cannot
    // start a new tool before finished() has been emitted.
    if (isRunning() || m_finishing) {
        m_errorText = QStringLiteral("Another tool is still running");
        return false;
    }
    if (m_process) {
        // deleteLater defers the deletion to the event loop, so a call from inside one of this
        // process's signals does not delete it underneath itself.
        m_process->deleteLater();
        m_process = nullptr;
    }
    m_errorText.clear();
    m_exitCode = -1;
    m_program = exe;
    // lines() is not cleared here, so entries from several runs accumulate until clearLines() is
    // called.
    m_assembler.reset();
    m_assembler.setMode(m_lineMode);

    auto *p = new QProcess(this);
    p->setProcessChannelMode(QProcess::MergedChannels);
    p->setWorkingDirectory(workingDir.isEmpty() ? defaultWorkingDir() : workingDir);
    p->setProgram(exe);
    p->setArguments(args);
    dieWithParent(*p);
    p->start(QIODevice::ReadWrite);
    // Starting blocks for up to 10 s. On failure the process is deleted before any signal is
    // connected, so finished() never comes for it.
    if (!p->waitForStarted(10000)) {
        m_errorText = startErrorText(exe, *p);
        p->kill();
        p->waitForFinished(1000);
        delete p;
        return false;
    }
    // The signals are connected only after a successful start, so readOutput and onFinished always
    // find m_process set.
    m_process = p;
    connect(p, &QProcess::readyRead, this, &TConsoleRunner::readOutput);
    connect(p, &QProcess::finished, this, &TConsoleRunner::onFinished);
    return true;
}

void TConsoleRunner::onLine(const QString &text, bool newEntry)
{
    AddConsoleLine(m_lines, text, newEntry);
    Q_EMIT lineReceived(text, newEntry);
}

void TConsoleRunner::readOutput()
{
    if (!m_process)
        return;
    const QByteArray chunk = m_process->readAll();
    m_assembler.feed(chunk, [this](const QString &t, bool n) { onLine(t, n); });
}

void TConsoleRunner::onFinished(int exitCode, QProcess::ExitStatus status)
{
    m_finishing = true;
    // Output still buffered when the process ends is read before the final flush, so nothing
    // written after the last readyRead is lost.
    readOutput();
    m_assembler.finish([this](const QString &t, bool n) { onLine(t, n); });
    m_exitCode = status == QProcess::NormalExit ? exitCode : -1;
    if (status != QProcess::NormalExit && m_errorText.isEmpty())
        m_errorText = QStringLiteral("\"%1\" ended abnormally").arg(m_program);
    QProcess *p = m_process;
    // m_process is cleared before finished() is emitted, so a slot may call start() at once. The
    // QProcess is deleted later because this code runs inside its own signal.
    m_process = nullptr;
    if (p) {
        p->disconnect(this);
        p->deleteLater();
    }
    m_finishing = false;
    Q_EMIT finished(m_exitCode);
}

bool TConsoleRunner::SendToConsoleApp(const QString &text)
{
    if (!m_process || m_process->state() != QProcess::Running || !m_process->isWritable())
        return false;
    // One byte per character; callers send single ASCII keys.
    QByteArray bytes;
    bytes.reserve(text.size());
    // Each character is cut to its low byte, so characters outside Latin-1 are not sent as UTF-8.
    for (const QChar c : text)
        bytes.append(char(c.unicode() & 0xFF));
    // A short write counts as failure. The wait afterwards only pushes the bytes out, and its
    // result is ignored.
    if (m_process->write(bytes) != bytes.size())
        return false;
    m_process->waitForBytesWritten(1000);
    return true;
}

void TConsoleRunner::kill()
{
    // The kill does not wait; onFinished follows through the process's finished signal.
    if (m_process && m_process->state() != QProcess::NotRunning)
        m_process->kill();
}

TRunningChild TConsoleRunner::RunningChild() const
{
    TRunningChild rc;
    if (m_process && m_process->state() != QProcess::NotRunning) {
        rc.ProcessId = m_process->processId();
        rc.InputOpen = m_process->isWritable();
    }
    return rc;
}

bool TConsoleRunner::waitForFinished(int msecs)
{
    if (!m_process)
        return true;
    // onFinished may run inside the wait and clear m_process, so the local QPointer is used. A
    // destroyed or ended process counts as finished.
    QPointer<QProcess> p = m_process;
    const bool ok = p->waitForFinished(msecs);
    return ok || !p || p->state() == QProcess::NotRunning;
}
