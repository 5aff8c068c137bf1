#pragma once

// One FFplay at a time, run without blocking: started from an argument vector, its
// output kept line by line, stopped by "q" and then at once by force.

#include <QObject>
#include <QString>
#include <QStringList>

class TConsoleRunner;

class TPlaybackProcess : public QObject
{
    Q_OBJECT
public:
    explicit TPlaybackProcess(QObject *parent = nullptr);
    ~TPlaybackProcess() override; // a playing FFplay is stopped

    // Stops a running playback first. False when FFplay is missing or cannot be
    // started; errorText() says why and missingTool() tells the first case.
    bool start(const QString &ffplay, const QStringList &args);
    // ClosePreview: "q", then the child is ended without waiting for it to react.
    void stop();
    // The child is gone but was not waited for (closing after a stop): drop it.
    void forget();

    bool isPlaying() const;
    QString errorText() const { return m_errorText; }
    bool missingTool() const { return m_missing; }
    QString program() const { return m_program; }
    QStringList arguments() const { return m_args; }
    // FFplay's output of the current or last playback.
    QStringList lines() const;
    int exitCode() const { return m_exitCode; }

Q_SIGNALS:
    void started();
    // exitCode is -1 when FFplay was stopped or crashed.
    void finished(int exitCode, bool stoppedByUs);
    void lineReceived(const QString &line);

private:
    TConsoleRunner *m_runner;
    QString m_errorText;
    QString m_program;
    QStringList m_args;
    bool m_missing = false;
    bool m_stopping = false;
    int m_exitCode = -1;
};
