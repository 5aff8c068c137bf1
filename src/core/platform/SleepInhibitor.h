#pragma once

// Keeps the machine awake while a batch runs: logind's Inhibit ("sleep:idle", blocking)
// hands out a file descriptor that holds the lock until it is closed. Without a system
// bus or logind nothing happens; the answer is awaited off the caller's way, so a slow
// bus never holds up the start of a batch.

#include <QDBusUnixFileDescriptor>
#include <QObject>
#include <QString>

class TSleepInhibitor : public QObject
{
    Q_OBJECT
public:
    explicit TSleepInhibitor(QObject *parent = nullptr);
    ~TSleepInhibitor() override;

    // Asks for the lock (once; a second call while held or asked does nothing).
    void acquire(const QString &why);
    // Closes the lock, or drops it as soon as a pending answer arrives.
    void release();
    bool isHeld() const { return m_fd.isValid(); }
    bool isAsked() const { return m_asked; }

Q_SIGNALS:
    // logind's answer arrived: held or not.
    void answered(bool held);

private:
    QDBusUnixFileDescriptor m_fd;
    bool m_asked = false;
    quint64 m_generation = 0;
};
