#pragma once

// Output file names: folder, extension, prefix and suffix with their placeholders,
// chapter outputs, and what happens when the output already exists.

#include "core/base/AppParams.h"
#include "core/media/MediaRecords.h"
#include "core/encoding/EncoderSettings.h"
#include "core/encoding/EncodingRow.h"
#include "core/encoding/NamePattern.h"
#include "core/encoding/OutputSettings.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

// Texts from the string table, with English defaults.
struct TNamingTexts {
    QString CantCreateDirectory = QStringLiteral("Couldn't create directory \"%s\" !");
    QString Skipped = QStringLiteral("Skipped");
    QString OK_Overwritten = QStringLiteral("OK - Overwritten");
    QString OK_Renamed = QStringLiteral("OK - Renamed");
    QString OutputFolderNotAbsolute = QStringLiteral(
        "The output folder \"%s\" is not a complete folder path.\\nChoose the folder in the Output section.");
    QString OutputFolderNone = QStringLiteral("The desktop reports no such folder.");
    QString UpToDate = QStringLiteral("Up to date");
    QString OutputOutsideFolder = QStringLiteral("The output name would lie outside the output folder:\\n%s");
    QString ReplacesInput = QStringLiteral("The output would replace another input of this batch:\\n%s");
};

// The custom output folder's default: the user's Desktop.
QString DefaultCustomOutputFolder();
// The folder a folder mode sends the output to: 1 Desktop, 2 Music, 3 Documents as the
// desktop reports them, 4 the trimmed custom folder (its default when empty). Empty for
// mode 0 and for a system folder the desktop does not report.
QString OutputFolderForMode(int mode, const QString &customDir);

// The suggestions of the prefix and suffix boxes.
QStringList DefaultPrefixSuggestions();
QStringList DefaultSuffixSuggestions();
// Lines of a suggestion file (UTF-8): every line that is not empty and does not begin
// with "//". Returns the defaults' replacement only when the file exists.
bool ReadSuggestionFile(const QString &fileName, QStringList &items);

// Extension of the output for the settings and the file being converted.
QString GetExt(const EncoderSettings &s, const TVideoFileInfo &info, bool withDot);

// Replaces ? * : / \ < > | by replacement and, when replaceQuote, " by '.
QString ReplaceInvalidFileNameChars(const QString &text, const QString &replacement, bool replaceQuote);

// The name with its extension (after the last "/") replaced by ext, which carries its dot.
QString ChangeFileExt(const QString &name, const QString &ext);

// Prefix and suffix with <TIMESTAMP> and <OutputFormat> filled in, around the base name.
QString ProcessFileName(const QString &fileName, const QString &prefix, const QString &suffix, int outputFormat,
                        const QDateTime &moment = QDateTime::currentDateTime());

// The longest file name (without folder) the file systems in use take, in bytes.
constexpr int MaxFileNameBytes = 255;

// The name with addition put between its base name and its extension ("a.mp3" and
// "_001" give "a_001.mp3"). Where the file name would pass MaxFileNameBytes, the base
// name is shortened on a character boundary first.
QString AddToBaseName(const QString &name, const QString &addition);

// name itself when nothing of that name exists, else name + separator + n (at least
// digits wide) + extension for the first free n up to 100000; empty when all are taken.
QString MakeUniqueFileName(const QString &name, const QString &separator, int digits);

// True when both names lead to the same existing file.
bool IsSameFile(const QString &a, const QString &b);

struct TOutputNameResult {
    QString FileName;   // empty when none could be formed
    QString Message;    // empty, "skip", or a text to show before stopping
    QString Status;     // the row's final status when it is not the usual one
    bool CloseProgram = false; // an unattended run cannot go on
    QString Error;      // this row gets no name (and why); the others go on
};

// The output name for a row. ext carries its dot. The input file is never the output:
// when the output would replace it, the name is made unique whatever the policy ("OK -
// Renamed"); under "update" it is always the first numbered name, which the next run
// then finds as the output.
// With a name pattern in out, values fill it (no values: the usual name); with KeepTree,
// a row from an added folder keeps its folders below that one. Names from patterns and
// trees never leave the output folder. "Update if older" is decided by the caller.
TOutputNameResult GetOutputFileName(const TEncodingRow &row, const QString &ext, bool chapter,
                                    const OutputSettings &out, int outputFormat, const TRunParams &run,
                                    const TNamingTexts &texts = {},
                                    const QDateTime &moment = QDateTime::currentDateTime(),
                                    const TNameValues *values = nullptr);
