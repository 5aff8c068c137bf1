#include "core/conversion/OutputReservation.h"

#include "core/encoding/UpdateIfOlder.h"

#include <QDir>
#include <QFileInfo>

QString TOutputReservation::key(const QString &fileName)
{
    return QDir::cleanPath(QFileInfo(fileName).absoluteFilePath());
}

bool TOutputReservation::isTaken(const QString &fileName) const
{
    const QFileInfo fi(fileName);
    return fi.exists() || fi.isSymLink() || isClaimed(fileName);
}

QString TOutputReservation::numbered(const QString &fileName, bool againstDisk) const
{
    const auto taken = [&](const QString &n) { return againstDisk ? isTaken(n) : isClaimed(n); };
    if (!taken(fileName))
        return fileName;
    for (int n = 1; n <= 100000; ++n) {
        const QString candidate =
            AddToBaseName(fileName, QLatin1Char('_') + QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0')));
        if (!taken(candidate))
            return candidate;
    }
    return {};
}

QString TOutputReservation::unclaimed(const QString &fileName) const
{
    return numbered(fileName, false);
}

QString TOutputReservation::makeUnique(const QString &fileName) const
{
    return numbered(fileName, true);
}

void TOutputReservation::claim(const QString &fileName)
{
    if (!fileName.isEmpty())
        m_claimed.insert(key(fileName));
}

void TOutputReservation::clear()
{
    m_claimed.clear();
}

TChosenOutput ChooseOutputName(TOutputReservation &reservation, const TEncodingRow &row, const QString &ext,
                               const OutputSettings &out, int outputFormat, const TRunParams &run,
                               const TNamingTexts &texts, const QDateTime &moment, const TNameValues *values)
{
    // Asked with the policy "skip", the naming returns the name before any existence
    // rule; the batch's claims and then the policy are applied here.
    TRunParams plain = run;
    plain.bOverwriteParams = true;
    plain.Overwrite = opSkip;
    const TOutputNameResult named =
        GetOutputFileName(row, ext, row.IsChapter, out, outputFormat, plain, texts, moment, values);

    TChosenOutput r;
    if (!named.Error.isEmpty()) {
        r.Error = named.Error;
        return r;
    }
    if (!named.Message.isEmpty() && named.Message != QLatin1String("skip")) {
        r.Message = named.Message;
        return r;
    }
    QString name = reservation.unclaimed(named.FileName);
    if (name.isEmpty())
        return r;
    reservation.claim(name);
    r.Claimed << name;
    const QFileInfo fi(name);
    if (fi.exists() || fi.isSymLink()) {
        const TOverwriteParams policy = run.bOverwriteParams ? run.Overwrite : out.OutputExists;
        const bool sameAsInput = IsSameFile(name, row.FullFileName) || name == row.FullFileName;
        if (policy == opUpdate && !sameAsInput) {
            // Only a file older than its input is made again; the new one replaces it only
            // after success, so a failure keeps the old output.
            if (fi.isFile() && OutputUpToDate(RowSourceModified(row), fi.lastModified())) {
                r.Status = texts.UpToDate;
                r.Message = QStringLiteral("skip");
                r.UpToDate = true;
                r.FileName = name;
                return r;
            }
            if (fi.isFile()) {
                r.Status = texts.OK_Overwritten;
                r.Overwrite = true;
                r.FileName = name;
                return r;
            }
            // Not a file (a folder, a dangling link): never replaced, the new one gets a free name.
            name = reservation.makeUnique(name);
            r.Status = texts.OK_Renamed;
        } else if (policy == opSkip) {
            r.Status = texts.Skipped;
            r.Message = QStringLiteral("skip");
            r.FileName = name;
            return r;
        } else if (policy == opOverwrite || policy == opUpdate) {
            r.Status = texts.OK_Overwritten;
            if (sameAsInput)
                name = reservation.makeUnique(name);
            else
                r.Overwrite = true;
        } else {
            name = reservation.makeUnique(name);
            r.Status = texts.OK_Renamed;
        }
        if (!name.isEmpty() && !reservation.isClaimed(name)) {
            reservation.claim(name);
            r.Claimed << name;
        }
    }
    r.FileName = name;
    return r;
}

QDateTime RowSourceModified(const TEncodingRow &row)
{
    QDateTime newest = QFileInfo(row.FullFileName).lastModified();
    if (!row.CueSheet.isEmpty() && row.CueSheet != row.FullFileName) {
        const QDateTime sheet = QFileInfo(row.CueSheet).lastModified();
        if (sheet.isValid() && (!newest.isValid() || sheet > newest))
            newest = sheet;
    }
    return newest;
}
