#pragma once

// SIGTERM, SIGINT and SIGHUP (a logout, a kill, Ctrl+C) become a Qt signal on the event
// loop, so the program closes the normal way and keeps its settings. The same request
// often arrives twice (timeout(1) and session managers signal the process and then its
// group): further signals are ignored while the close runs, and only one that comes
// after forceAfterMs ends the program at once.

#include <QObject>

class QSocketNotifier;

class TTerminationSignals : public QObject
{
    Q_OBJECT
public:
    static constexpr int DefaultForceAfterMs = 5000;

    explicit TTerminationSignals(QObject *parent = nullptr, int forceAfterMs = DefaultForceAfterMs);
    ~TTerminationSignals() override;

    // Installs the handlers; false when the system refused (the defaults stay).
    bool install();

Q_SIGNALS:
    // Once per run: the first of the signals.
    void terminationRequested(int signalNumber);

private:
    void readPending();
    QSocketNotifier *m_notifier = nullptr;
    int m_forceAfterMs;
};
