/*
 * Keeps the output names of one batch free of each other and of the batch's inputs, and applies
 * the if-exists policy to each name. Claims are stored by cleaned absolute path and inputs by
 * platform file identity, in two sets that only clear() empties together. ChooseOutputName asks
 * GetOutputFileName for the plain name, steers it past other inputs and earlier claims, then
 * checks the disk, claiming each name it settles on. RowSourceModified supplies the source time
 * for the "update" check. WithoutEarlierOutputs runs the same naming over a whole list, before any
 * claim exists, to drop entries that look like another entry's earlier output.
 */
#include "core/conversion/OutputReservation.h"

#include "core/encoding/AudioParams.h"
#include "core/encoding/NamePattern.h"
#include "core/encoding/UpdateIfOlder.h"
#include "core/platform/FileIdentity.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>

namespace {

// isSymLink is checked as well because exists() follows a link, so a dangling link would otherwise
// look free and could be written through.
bool onDisk(const QString &fileName)
{
    const QFileInfo fi(fileName);
    return fi.exists() || fi.isSymLink();
}

// Sets name as the entry's output and claims it.
void take(TOutputReservation &reservation, TChosenOutput &r, const QString &name)
{
    // An empty name (from a failed makeUnique) is never claimed, and a name that is already
    // claimed is not added again, so Claimed lists only what this call added; FileName is set
    // either way, even when empty.
    if (!name.isEmpty() && !reservation.isClaimed(name)) {
        reservation.claim(name);
        r.Claimed << name;
    }
    r.FileName = name;
}

// "Update if older" on a name that is on disk: an output not older than the entry's
// sources is left as it is; an older file is replaced, only after success, so a failure
// keeps it; what is no file (a folder, a dangling link) is never replaced.
void updateExisting(TOutputReservation &reservation, TChosenOutput &r, const TEncodingRow &row,
                    const QString &name, const TNamingTexts &texts)
{
    const QFileInfo fi(name);
    if (fi.isFile() && OutputUpToDate(RowSourceModified(row), fi.lastModified())) {
        r.Status = texts.UpToDate;
        r.Message = QStringLiteral("skip");
        r.UpToDate = true;
        take(reservation, r, name);
    } else if (fi.isFile()) {
        r.Status = texts.OK_Overwritten;
        r.Overwrite = true;
        take(reservation, r, name);
    } else {
        r.Status = texts.OK_Renamed;
        // makeUnique also checks the disk, so the folder or dangling link is passed over for the
        // next free "_nnn" name; if none is free, FileName stays empty and nothing is claimed.
        take(reservation, r, reservation.makeUnique(name));
    }
}

} // namespace

QString TOutputReservation::key(const QString &fileName)
{
    // Claims compare by cleaned absolute path only ("dir/./a.mp3" and "dir/a.mp3" give the same
    // key), without resolving links, unlike inputs.
    return QDir::cleanPath(QFileInfo(fileName).absoluteFilePath());
}

void TOutputReservation::setInputs(const QStringList &fileNames)
{
    // Cleared first, so a second call replaces the input set rather than adding to it; empty names
    // are skipped.
    m_inputs.clear();
    for (const QString &f : fileNames)
        if (!f.isEmpty())
            m_inputs.insert(Platform::fileIdentityKey(f));
}

bool TOutputReservation::isInput(const QString &fileName) const
{
    // An empty input set answers false without computing an identity key.
    return !m_inputs.isEmpty() && !fileName.isEmpty() && m_inputs.contains(Platform::fileIdentityKey(fileName));
}

bool TOutputReservation::isOtherInput(const QString &fileName, const TEncodingRow &row) const
{
    if (!isInput(fileName))
        return false;
    const QString id = Platform::fileIdentityKey(fileName);
    // The row's own media file and its own cue sheet are not "other" inputs: a track of album.cue
    // whose name resolves to album.flac, its own media, gets false here.
    if (id == Platform::fileIdentityKey(row.FullFileName))
        return false;
    return row.CueSheet.isEmpty() || id != Platform::fileIdentityKey(row.CueSheet);
}

bool TOutputReservation::isTaken(const QString &fileName) const
{
    return onDisk(fileName) || isClaimed(fileName) || isInput(fileName);
}

QString TOutputReservation::numbered(const QString &fileName, bool againstDisk) const
{
    // Numbers start at 1 and are padded to three digits: "a.mp3" gives "a_001.mp3", "a_002.mp3",
    // and after "a_999.mp3" comes "a_1000.mp3"; past 100000 tries the result is empty.
    for (int n = 1; n <= 100000; ++n) {
        const QString candidate =
            AddToBaseName(fileName, QLatin1Char('_') + QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0')));
        // With againstDisk false the result ignores what earlier runs left on disk, so the same
        // claims always give the same name.
        if (!isClaimed(candidate) && !isInput(candidate) && !(againstDisk && onDisk(candidate)))
            return candidate;
    }
    return {};
}

QString TOutputReservation::unclaimed(const QString &fileName) const
{
    return isClaimed(fileName) ? numbered(fileName, false) : fileName;
}

QString TOutputReservation::makeUnique(const QString &fileName) const
{
    return isTaken(fileName) ? numbered(fileName, true) : fileName;
}

QString TOutputReservation::firstNumbered(const QString &fileName) const
{
    return numbered(fileName, false);
}

void TOutputReservation::claim(const QString &fileName)
{
    // Empty names never enter the claim set, so isClaimed("") stays false.
    if (!fileName.isEmpty())
        m_claimed.insert(key(fileName));
}

void TOutputReservation::clear()
{
    m_claimed.clear();
    m_inputs.clear();
}

TChosenOutput ChooseOutputName(TOutputReservation &reservation, const TEncodingRow &row, const QString &ext,
                               const OutputSettings &out, int outputFormat, const TRunParams &run,
                               const TNamingTexts &texts, const QDateTime &moment, const TNameValues *values)
{
    // Asked with the policy "skip", the naming returns the name before any existence
    // rule; the batch's inputs and claims and then the policy are applied here.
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
    // The run's own override, when set, takes precedence over the output settings' policy.
    const TOverwriteParams policy = run.bOverwriteParams ? run.Overwrite : out.OutputExists;
    if (reservation.isOtherInput(named.FileName, row)) {
        // Another entry's input is never written over, nor taken for this entry's output.
        if (policy != opRename) {
            r.Error = ExpandMessage(texts.ReplacesInput, {named.FileName});
            return r;
        }
        r.Status = texts.OK_Renamed;
        // makeUnique can return an empty name; the entry then has no name and no error.
        take(reservation, r, reservation.makeUnique(named.FileName));
        return r;
    }
    // The disk is not consulted yet: if an earlier entry claimed "a.mp3", this entry gets
    // "a_001.mp3" even if such a file exists, and the policy below then decides about that file.
    QString name = reservation.unclaimed(named.FileName);
    // Every numbered name is claimed: the entry gets no name and no error.
    if (name.isEmpty())
        return r;
    // Claimed before any disk check, so later entries avoid this name even if this entry ends up
    // skipped.
    take(reservation, r, name);
    // Checked both by IsSameFile and by plain string equality.
    const bool sameAsInput = IsSameFile(name, row.FullFileName) || name == row.FullFileName;
    if (sameAsInput && policy == opUpdate) {
        // The entry's own output: one name on every run, so the next run finds it.
        const QString own = reservation.firstNumbered(name);
        if (own.isEmpty()) {
            r.FileName.clear();
            return r;
        }
        // An existing numbered output is judged by the update rule; a missing one is written fresh
        // under that name.
        if (onDisk(own)) {
            updateExisting(reservation, r, row, own, texts);
        } else {
            r.Status = texts.OK_Renamed;
            take(reservation, r, own);
        }
        return r;
    }
    // A name free on disk is used as it is, with the usual status.
    if (!onDisk(name))
        return r;
    if (policy == opUpdate) {
        updateExisting(reservation, r, row, name, texts);
    } else if (policy == opSkip) {
        r.Status = texts.Skipped;
        r.Message = QStringLiteral("skip");
    } else if (policy == opOverwrite && !sameAsInput) {
        r.Status = texts.OK_Overwritten;
        r.Overwrite = true;
    } else {
        // Renaming, or the output would be the input itself.
        r.Status = texts.OK_Renamed;
        take(reservation, r, reservation.makeUnique(name));
    }
    return r;
}

QDateTime RowSourceModified(const TEncodingRow &row)
{
    // lastModified is invalid when the media file is missing; a valid sheet time then takes its
    // place.
    QDateTime newest = QFileInfo(row.FullFileName).lastModified();
    if (!row.CueSheet.isEmpty() && row.CueSheet != row.FullFileName) {
        const QDateTime sheet = QFileInfo(row.CueSheet).lastModified();
        // Example: media modified at 10:00 and the sheet edited at 11:00 give 11:00, so an output
        // written at 10:30 is older.
        if (sheet.isValid() && (!newest.isValid() || sheet > newest))
            newest = sheet;
    }
    return newest;
}

namespace {

// The largest difference in length, in milliseconds, between an input and its output:
// encoders pad a few frames, while two different recordings seldom come this close.
constexpr double LengthToleranceMs = 1000;

// Both entries need an analysis and a positive duration; 180000 and 180900 ms differ by 900 and
// count as the same length, 180000 and 181500 do not.
bool sameLength(const TConversionEntry &a, const TConversionEntry &b)
{
    return a.HasAnalysis && b.HasAnalysis && a.Info.Duration > 0 && b.Info.Duration > 0
           && qAbs(a.Info.Duration - b.Info.Duration) <= LengthToleranceMs;
}

} // namespace

QList<TConversionEntry> WithoutEarlierOutputs(const QList<TConversionEntry> &entries, const EncoderSettings &encoder,
                                              const OutputSettings &out, const TRunParams &run)
{
    const TOverwriteParams policy = run.bOverwriteParams ? run.Overwrite : out.OutputExists;
    // Outputs named from tags cannot be predicted from the source name, so nothing is dropped
    // then, nor under any other policy.
    if (policy != opUpdate || !TNamePattern(out.NamePattern).isEmpty())
        return entries;
    // Only whole files found in a folder may turn out to be outputs.
    QHash<QString, int> found;
    // Maps each identity key to its entry's index; only entries with a SourceRoot that are not
    // chapters are candidates, and a later entry with the same identity replaces the earlier
    // index.
    for (int i = 0; i < entries.size(); ++i) {
        const TEncodingRow &row = entries.at(i).Source;
        if (!row.SourceRoot.isEmpty() && !row.IsChapter)
            found.insert(Platform::fileIdentityKey(row.FullFileName), i);
    }
    if (found.isEmpty())
        return entries;
    TRunParams plain = run;
    plain.bOverwriteParams = true;
    plain.Overwrite = opSkip;
    // Entries are visited in list order and a dropped entry names no outputs itself, so a.flac
    // drops a.mp3 before a.mp3 could claim anything.
    QList<bool> dropped(entries.size(), false);
    for (int i = 0; i < entries.size(); ++i) {
        const TConversionEntry &e = entries.at(i);
        if (dropped.at(i) || e.Source.IsChapter || !e.Source.ErrorText.isEmpty())
            continue;
        const QString ext = GetExt(encoder, e.Info, true);
        const TOutputNameResult named =
            GetOutputFileName(e.Source, ext, false, out, encoder.OutputFormat, plain, TNamingTexts{});
        if (named.FileName.isEmpty() || !named.Error.isEmpty())
            continue;
        QString output = named.FileName;
        // The entry's own file as output becomes its "_001" name, following the same-as-input case
        // of ChooseOutputName.
        if (IsSameFile(output, e.Source.FullFileName) || output == e.Source.FullFileName)
            output = AddToBaseName(output, QStringLiteral("_001"));
        const int at = found.value(Platform::fileIdentityKey(output), -1);
        // at != i keeps an entry from dropping itself, and sameLength keeps a different recording
        // with a matching name.
        if (at >= 0 && at != i && sameLength(e, entries.at(at)))
            dropped[at] = true;
    }
    // Kept entries keep their original order.
    QList<TConversionEntry> kept;
    for (int i = 0; i < entries.size(); ++i)
        if (!dropped.at(i))
            kept << entries.at(i);
    return kept;
}
