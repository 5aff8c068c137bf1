#include "core/conversion/OutputReservation.h"

#include <QDir>
#include <QFileInfo>

QString TOutputReservation::key(const QString &fileName)
{
    return QDir::cleanPath(QFileInfo(fileName).absoluteFilePath());
}

bool TOutputReservation::isTaken(const QString &fileName) const
{
    const QFileInfo fi(fileName);
    return fi.exists() || fi.isSymLink() || isHeld(fileName);
}

QString TOutputReservation::makeUnique(const QString &fileName) const
{
    if (!isTaken(fileName))
        return fileName;
    const qsizetype slash = fileName.lastIndexOf(QLatin1Char('/'));
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    const qsizetype at = dot > slash ? dot : -1;
    const QString stem = at < 0 ? fileName : fileName.left(at);
    const QString ext = at < 0 ? QString() : fileName.mid(at);
    for (int n = 1; n <= 100000; ++n) {
        const QString candidate = stem + QLatin1Char('_') + QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0')) + ext;
        if (!isTaken(candidate))
            return candidate;
    }
    return {};
}

void TOutputReservation::holdRunning(const QString &fileName)
{
    m_held.insert(key(fileName));
    m_running.insert(key(fileName));
}

void TOutputReservation::release(const QString &fileName, bool produced)
{
    m_running.remove(key(fileName));
    if (!produced)
        m_held.remove(key(fileName));
}

void TOutputReservation::clear()
{
    m_held.clear();
    m_running.clear();
}

TChosenOutput ChooseOutputName(TOutputReservation &reservation, const TEncodingRow &row, const QString &ext,
                               const OutputSettings &out, int outputFormat, const TRunParams &run,
                               const TNamingTexts &texts, const QDateTime &moment)
{
    // Asked with the policy "skip", the naming returns the name before any existence
    // rule; the policy is then applied here against the disk and the held names.
    TRunParams plain = run;
    plain.bOverwriteParams = true;
    plain.Overwrite = opSkip;
    const TOutputNameResult named = GetOutputFileName(row, ext, row.IsChapter, out, outputFormat, plain, texts, moment);

    TChosenOutput r;
    if (!named.Message.isEmpty() && named.Message != QLatin1String("skip")) {
        r.Message = named.Message;
        return r;
    }
    QString name = named.FileName;
    if (name.isEmpty()) {
        r.FileName = name;
        return r;
    }
    if (reservation.isTaken(name)) {
        const TOverwriteParams policy = run.bOverwriteParams ? run.Overwrite : out.OutputExists;
        if (policy == opSkip) {
            r.Status = texts.Skipped;
            r.Message = QStringLiteral("skip");
            r.FileName = name;
            return r;
        }
        if (policy == opOverwrite) {
            r.Status = texts.OK_Overwritten;
            if (IsSameFile(name, row.FullFileName) || name == row.FullFileName) {
                name = reservation.makeUnique(name);
            } else if (reservation.isRunning(name)) {
                // Replacing it now would race the job that writes it; one after the
                // other, this entry replaces that job's file.
                r.Wait = true;
                return r;
            } else {
                r.Overwrite = true;
            }
        } else {
            name = reservation.makeUnique(name);
            r.Status = texts.OK_Renamed;
        }
    }
    r.FileName = name;
    if (!name.isEmpty())
        reservation.holdRunning(name);
    return r;
}
