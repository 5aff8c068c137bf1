#pragma once

// The log of the files that failed in one conversion: numbered entries with the date,
// FFmpeg's exit code and its filtered output. Kept in memory; the error window shows
// lines() and saves them.

#include <QDateTime>
#include <QString>
#include <QStringList>

class TErrorLog
{
public:
    // Appends "Error # n", a rule of ten hyphens (both only for n > 0), the date and
    // time, the text's lines and a rule of 69 hyphens.
    void AddErrorEntry(const QString &text, int number, const QDateTime &moment = QDateTime::currentDateTime());
    void clear() { m_lines.clear(); }
    bool isEmpty() const { return m_lines.isEmpty(); }

    const QStringList &lines() const { return m_lines; }
    // The lines joined by line feeds (the text area's content).
    QString text() const { return m_lines.join(QLatin1Char('\n')); }
    // The lines each ended by CR LF, in the locale's encoding, as the log is saved.
    QByteArray savedBytes() const;
    bool save(const QString &fileName, QString *error = nullptr) const;

    // "ExitCode: N" CR LF and the filtered output: the text of a failed FFmpeg run.
    static QString exitCodeEntryText(int exitCode, const QStringList &filteredOutput);

private:
    QStringList m_lines;
};
