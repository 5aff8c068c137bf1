#include "core/platform/TerminationSignals.h"

#include <QSocketNotifier>

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

// The handler may only touch these: a pipe write end and a counter.
int g_pipe[2] = {-1, -1};
volatile sig_atomic_t g_received = 0;

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

extern "C" void onTerminationSignal(int sig)
{
    // The three signals block each other while this runs, so the count is exact.
    if (g_received > 0)
        _exit(128 + sig);
    g_received = 1;
    const unsigned char byte = static_cast<unsigned char>(sig);
    const ssize_t written = ::write(g_pipe[1], &byte, 1);
    (void)written; // nothing useful can be done here on failure
}

} // namespace

TTerminationSignals::TTerminationSignals(QObject *parent) : QObject(parent) {}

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
