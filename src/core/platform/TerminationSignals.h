#pragma once

// SIGTERM, SIGINT and SIGHUP (a logout, a kill, Ctrl+C) become a Qt signal on the event
// loop, so the program closes the normal way and keeps its settings. A second signal
// ends the program at once.

#include <QObject>

class QSocketNotifier;

class TTerminationSignals : public QObject
{
    Q_OBJECT
public:
    explicit TTerminationSignals(QObject *parent = nullptr);
    ~TTerminationSignals() override;

    // Installs the handlers; false when the system refused (the defaults stay).
    bool install();

Q_SIGNALS:
    void terminationRequested(int signalNumber);

private:
    void readPending();
    QSocketNotifier *m_notifier = nullptr;
};
