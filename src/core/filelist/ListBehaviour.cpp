/*
 * Converts the file-analysis choice to a settings word and back, and builds one static table of
 * the list-behaviour keys. The file-analysis row writes the word from FileAnalysisToKeyword and
 * reads it back through FileAnalysisFromKeyword; the other rows each hand out a reference to one
 * bool field of TListBehaviour.
 */
#include "core/filelist/ListBehaviour.h"

QString FileAnalysisToKeyword(TFileAnalysis fa)
{
    switch (fa) {
    case faNone:
        return QStringLiteral("None");
    case faQuick:
        return QStringLiteral("Quick");
    case faFull:
        // faFull falls through to the return below, which also answers any value outside the three
        // cases.
        break;
    }
    return QStringLiteral("Full");
}

TFileAnalysis FileAnalysisFromKeyword(const QString &word)
{
    // Trimming and upper-casing make " quick " give faQuick; an empty or unknown word gives
    // faFull.
    const QString up = word.trimmed().toUpper();
    if (up == QLatin1String("NONE"))
        return faNone;
    if (up == QLatin1String("QUICK"))
        return faQuick;
    return faFull;
}

const TSettingsRows<TListBehaviour> &ListBehaviourRows()
{
    using L = TListBehaviour;
    static const TSettingsRows<L> rows = {
        WordKey<L>(29, "FileAnalysis", [](L &s) { return FileAnalysisToKeyword(s.FileAnalysis); },
                   [](const TIniFile &ini, const QString &sec, const QString &key, L &s, const TSettingsEnv &) {
                       // An absent key leaves s.FileAnalysis as it was, so a settings file without
                       // it keeps the current choice.
                       if (ini.valueExists(sec, key))
                           s.FileAnalysis = FileAnalysisFromKeyword(ini.readString(sec, key));
                   }),
        FlagKey<L>(30, "OpenFileAfterIconClick", [](L &s) -> bool & { return s.OpenFileAfterIconClick; }),
        FlagKey<L>(32, "DragAcceptDirectories", [](L &s) -> bool & { return s.DragAcceptDirectories; }),
        FlagKey<L>(42, "SplitChapters", [](L &s) -> bool & { return s.SplitChapters; }),
        FlagKey<L>(45, "RecurseSubdirectories", [](L &s) -> bool & { return s.RecurseSubdirectories; }),
    };
    return rows;
}
