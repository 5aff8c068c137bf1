#pragma once

// The program's command-line switches and file arguments, read into a record that the
// main window applies once its settings are loaded. Reading has no side effects beyond
// asking whether files exist.

#include "core/base/AppParams.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// Work that must happen in the order the arguments gave it.
struct TRunStep {
    enum Kind { LoadProfile, DefaultProfile, AddFile, LoadFileList };
    Kind kind = AddFile;
    QString path; // the profile, media file or list file (absolute); empty for DefaultProfile
    bool operator==(const TRunStep &o) const { return kind == o.kind && path == o.path; }
};

// Tool locations as they stand before and after the switches.
struct TRunTools {
    QString ffmpeg;
    QString ffplay;
    QString MediaInfoDll;
    QString ToolsDir;
};

struct TRunParamsResult {
    TRunParams Run;
    TRunTools Tools;
    QList<TRunStep> Steps;
    // Arguments that look like file names but name nothing (a switch's "-" and folders
    // excepted), absolute; a script learns of them through the exit status.
    QStringList MissingInputs;
};

// Where relative names are looked up and where profiles live.
struct TRunParamsContext {
    QString CurrentDir;  // relative file names and folders; empty: the process's current folder
    QString ProfilesDir; // "-PROFILE=name" without a folder falls back to this folder
    QString ShippedProfilesDir; // ... and then to this one
    TRunTools Tools;     // the locations found at start
    TRunParams Run;      // the values before the switches
};

// A folder value with a trailing "." and then one trailing separator removed
// ("/out/." and "/out/" give "/out"); the root folder stays.
QString CleanRunParamsFolder(const QString &value);

// The arguments after the program name, first to last; later switches replace earlier ones.
TRunParamsResult ParseRunParams(const QStringList &args, const TRunParamsContext &context);

// A start that names files only shares the window already running: the files it
// hands over (absolute, in order; list files too) and the names found nowhere. Nothing
// when an argument is a switch: such a run (a script's, or one with its own tools) is
// a process of its own.
struct TRunHandover {
    QStringList Files;
    QStringList MissingInputs;
};
std::optional<TRunHandover> RunParamsHandover(const QStringList &args, const QString &currentDir);

// One line per switch, for "--help".
QStringList RunParamsHelpLines();
