/*
 * Builds the texts that report one run of adding files from a TAddReport: a one-line message and a
 * longer list of details. The summary and AddReportDetails both walk the skip reasons in the fixed
 * order of kReasons. Notes are thinned as they are recorded, by comparing each new note only with
 * the one before it.
 */
#include "core/filelist/AddReport.h"
#include "core/filelist/FileListRows.h"

#include "core/i18n/AppStrings.h"
#include "core/media/CodecTables.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <array>

namespace {

// The order reasons take in the summary and the details. The summary's total comes from
// Skipped.size(), so a reason left out here would still be counted but never named.
constexpr std::array<TSkipReason, 3> kReasons{TSkipReason::Duplicate, TSkipReason::NotMedia, TSkipReason::Missing};

// The plural pattern for one reason's count. A value outside the enum falls through to an empty
// string.
QString countText(TSkipReason reason, const TOwnModuleStrings &t)
{
    switch (reason) {
    case TSkipReason::Duplicate:
        return t.stSkippedDuplicate;
    case TSkipReason::NotMedia:
        return t.stSkippedNotMedia;
    case TSkipReason::Missing:
        return t.stSkippedMissing;
    }
    return QString();
}

QString titleText(TSkipReason reason, const TOwnModuleStrings &t)
{
    switch (reason) {
    case TSkipReason::Duplicate:
        return t.stSkipDuplicateTitle;
    case TSkipReason::NotMedia:
        return t.stSkipNotMediaTitle;
    case TSkipReason::Missing:
        return t.stSkipMissingTitle;
    }
    return QString();
}

QString summary(const TAddReport &r, const TOwnModuleStrings &t)
{
    // With nothing skipped, only the added count is shown, through the plain pattern.
    if (r.Skipped.isEmpty())
        return FormatPlural(t.stFilesAdded, r.Added, t.PluralRule);
    QStringList parts;
    // Reasons with a zero count are left out. For example, 2 duplicates and 1 missing file give "3
    // (<2 duplicates>, <1 missing>)" with no NotMedia part.
    for (TSkipReason reason : kReasons) {
        const int n = r.count(reason);
        if (n > 0)
            parts << FormatPlural(countText(reason, t), n, t.PluralRule);
    }
    const QString skipped =
        QString::number(r.Skipped.size()) + QStringLiteral(" (") + parts.join(QStringLiteral(", ")) + QLatin1Char(')');
    // The skipped text goes in as the pattern's extra argument, and the plural form follows Added.
    return FormatPlural(t.stFilesAddedSkipped, r.Added, t.PluralRule, skipped);
}

} // namespace

int TAddReport::count(TSkipReason reason) const
{
    return int(std::count_if(Skipped.cbegin(), Skipped.cend(),
                             [reason](const TSkippedFile &f) { return f.Reason == reason; }));
}

void TAddReport::note(const QString &fileName, const QString &why)
{
    // A sheet's tracks come one after another: one note for each reason they share.
    const TAddNote n{fileName, why};
    // Empty reasons are never kept. Because a note is compared only with the last one, the errors
    // A, A, B, A give the notes A, B, A.
    if (!why.isEmpty() && (Notes.isEmpty() || !(Notes.constLast() == n)))
        Notes << n;
}

bool SkipReasonOf(const QString &fileName, TSkipReason *reason)
{
    // The extension is tested first, so a name with an unaccepted extension reports NotMedia even
    // when it does not exist. Only an accepted name that is an existing file returns false; a
    // folder reports Missing.
    TSkipReason why = TSkipReason::Missing;
    if (!IsSupportedFileExt(fileName) && !IsCueSheetFile(fileName))
        why = TSkipReason::NotMedia;
    else if (QFileInfo(fileName).isFile())
        return false;
    // reason may be null; the return value alone then answers.
    if (reason)
        *reason = why;
    return true;
}

QString AddReportMessage(const TAddReport &r, const TOwnModuleStrings &t)
{
    const QString s = summary(r, t);
    // Only the first note's reason is added to the message; the rest appear only in the details.
    return r.Notes.isEmpty() ? s : s + QStringLiteral(". ") + r.Notes.first().Why;
}

QString AddReportDetails(const TAddReport &r, const TOwnModuleStrings &t, int maxPerReason)
{
    QStringList lines;
    for (TSkipReason reason : kReasons) {
        QStringList names;
        for (const TSkippedFile &f : r.Skipped)
            if (f.Reason == reason)
                names << QDir::toNativeSeparators(f.FileName);
        if (names.isEmpty())
            continue;
        if (!lines.isEmpty())
            lines << QString();
        lines << titleText(reason, t);
        // A maxPerReason below 1 still shows one name. For example, 20 duplicates with a limit of
        // 15 list 15 names, then the "and more" line with 5.
        const int shown = std::min(int(names.size()), std::max(1, maxPerReason));
        for (int i = 0; i < shown; ++i)
            lines << QStringLiteral("  ") + names.at(i);
        if (names.size() > shown)
            lines << QStringLiteral("  ") + FormatMsg(t.stAndMore, QString::number(names.size() - shown));
    }
    // Notes are capped by the same limit, and each note is set apart by an empty line.
    const int notes = std::min(int(r.Notes.size()), std::max(1, maxPerReason));
    for (int i = 0; i < notes; ++i) {
        if (!lines.isEmpty())
            lines << QString();
        lines << QDir::toNativeSeparators(r.Notes.at(i).FileName) << QStringLiteral("  ") + r.Notes.at(i).Why;
    }
    if (r.Notes.size() > notes)
        lines << FormatMsg(t.stAndMore, QString::number(r.Notes.size() - notes));
    return lines.join(QLatin1Char('\n'));
}
