#include "core/platform/TerminationSignals.h"

#include <QSocketNotifier>

#include <atomic>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <unistd.h>

namespace {

// The handler may only touch these: a pipe write end and plain lock-free values.
int g_pipe[2] = {-1, -1};
std::atomic<long long> g_firstSignalMs{-1}; // monotonic time of the first signal
std::atomic<long long> g_forceAfterMs{TTerminationSignals::DefaultForceAfterMs};
static_assert(std::atomic<long long>::is_always_lock_free, "the signal handler needs lock-free values");

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

long long monotonicMs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts); // async-signal-safe
    return static_cast<long long>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

extern "C" void onTerminationSignal(int sig)
{
    // The three signals block each other while this runs, so first and later ones
    // cannot mix.
    const long long now = monotonicMs();
    const long long first = g_firstSignalMs.load();
    if (first >= 0) {
        // A duplicate of the request being handled, unless the close seems stuck.
        if (now - first >= g_forceAfterMs.load())
            _exit(128 + sig);
        return;
    }
    g_firstSignalMs.store(now);
    const unsigned char byte = static_cast<unsigned char>(sig);
    const ssize_t written = ::write(g_pipe[1], &byte, 1);
    (void)written; // nothing useful can be done here on failure
}

} // namespace

TTerminationSignals::TTerminationSignals(QObject *parent, int forceAfterMs)
    : QObject(parent), m_forceAfterMs(forceAfterMs)
{
}

TTerminationSignals::~TTerminationSignals()
{
    if (!m_notifier)
        return;
    struct sigaction sa = {};
    sa.sa_handler = SIG_DFL;
    sigemptyset(&sa.sa_mask);
    for (int sig : kSignals)
        ::sigaction(sig, &sa, nullptr);
}

bool TTerminationSignals::install()
{
    if (m_notifier)
        return true;
    if (g_pipe[0] < 0 && ::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return false;
    g_forceAfterMs.store(m_forceAfterMs);
    m_notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &TTerminationSignals::readPending);

    struct sigaction sa = {};
    sa.sa_handler = onTerminationSignal;
    sigemptyset(&sa.sa_mask);
    for (int sig : kSignals)
        sigaddset(&sa.sa_mask, sig);
    sa.sa_flags = SA_RESTART;
    bool ok = true;
    for (int sig : kSignals)
        ok = ::sigaction(sig, &sa, nullptr) == 0 && ok;
    return ok;
}

void TTerminationSignals::readPending()
{
    unsigned char byte = 0;
    while (::read(g_pipe[0], &byte, 1) == 1)
        Q_EMIT terminationRequested(int(byte));
}
