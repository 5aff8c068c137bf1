/*
 * Keeps the failure log as a list of text lines and renders it for display or saving.
 * AddErrorEntry appends one block per call; savedBytes ends every line with CR LF and encodes the
 * whole in the system encoding. save writes those bytes through QSaveFile, which replaces the
 * target only on commit, so a failed write leaves an earlier file in place.
 */
#include "core/conversion/ErrorLog.h"

#include <QLocale>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStringEncoder>

void TErrorLog::AddErrorEntry(const QString &text, int number, const QDateTime &moment)
{
    if (number > 0) {
        m_lines << QStringLiteral("Error # ") + QString::number(number);
        m_lines << QStringLiteral("----------");
    }
    const QLocale locale = QLocale::system();
    m_lines << QStringLiteral("Date & Time: ") + locale.toString(moment.date(), QLocale::ShortFormat)
                   + QStringLiteral(" / ") + locale.toString(moment.time(), QLocale::LongFormat);
    static const QRegularExpression breaks(QStringLiteral("\r\n|\n|\r"));
    QStringList lines = text.split(breaks);
    // Splitting "a\r\n" gives "a" and an empty tail, which is dropped; a text that is only a line
    // break still keeps one empty line.
    if (lines.size() > 1 && lines.last().isEmpty())
        lines.removeLast(); // a closing line break makes no empty line
    m_lines << lines;
    m_lines << QString(69, QLatin1Char('-'));
}

QByteArray TErrorLog::savedBytes() const
{
    QString all;
    for (const QString &l : m_lines)
        all += l + QStringLiteral("\r\n");
    QStringEncoder enc(QStringEncoder::System);
    return enc.encode(all);
}

bool TErrorLog::save(const QString &fileName, QString *error) const
{
    QSaveFile f(fileName);
    if (!f.open(QIODevice::WriteOnly) || f.write(savedBytes()) < 0 || !f.commit()) {
        if (error)
            *error = f.errorString();
        return false;
    }
    return true;
}

QString TErrorLog::exitCodeEntryText(int exitCode, const QStringList &filteredOutput)
{
    return QStringLiteral("ExitCode: ") + QString::number(exitCode) + QStringLiteral("\r\n")
           + filteredOutput.join(QLatin1Char('\n'));
}
