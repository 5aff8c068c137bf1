#pragma once

// The Output section: where output files go, how they are named (prefix, suffix or a
// pattern from tags), what happens when one exists, what the output carries over, and
// what becomes of an original after a checked conversion.

#include "core/encoding/OutputSettings.h"

#include <QWidget>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QToolButton;
class TPanelBinder;

class TOutputSection : public QWidget
{
    Q_OBJECT
public:
    // trashOriginals is a program setting beside the output settings: no profile holds it.
    TOutputSection(TPanelBinder *binder, OutputSettings *output, bool *trashOriginals, QWidget *parent = nullptr);

    QComboBox *cbOutDirMode;
    QComboBox *cbOutDir;
    QToolButton *btnBrowseOutDir;
    QToolButton *btnExploreOutDir;
    QToolButton *btnEditOutputDirList;
    QComboBox *cbOutputFilePrefix;
    QComboBox *cbOutputFileSuffix;
    QComboBox *cbNamePattern;
    QComboBox *cbOutputExists;
    QCheckBox *chKeepFileDates;
    QCheckBox *chKeepTree;
    QCheckBox *chKeepCover;
    QCheckBox *chCopySameFormat;
    QComboBox *cbOriginals; // 0 keep the original, 1 move it to the trash

    // Why the pattern cannot be used (an unknown placeholder), in the window's language;
    // empty when it can.
    QString namePatternError() const;

    // The custom-folder box and its buttons (enabled only for the "Custom" mode).
    QList<QWidget *> customFolderControls() const;

    // Fills the controls from the settings (under the binder's updating flag).
    void refresh();
    // The active output folders offered by the custom-folder box.
    void setOutputDirectories(const QStringList &dirs);
    // Suggestions: the given ones, replaced by the file's lines when the file exists.
    void setNameSuggestions(const QString &prefixFile, const QString &suffixFile);
    // Where "Browse..." starts when the custom folder is no existing folder.
    void setFallbackFolder(const QString &dir) { m_fallbackFolder = dir; }
    QString browseStartFolder() const;
    QStringList modeCaptions() const;

    void browse();
    void explore();
    // The folder box shows where the chosen mode sends the output: the custom folder
    // to edit, or (greyed) the system folder the mode resolves to.
    void showModeFolder();

Q_SIGNALS:
    void outputChanged();
    void editOutputDirListRequested();

private:
    void commit(const std::function<void(OutputSettings &)> &write);
    // A pattern that cannot be used gets a red frame and says why in its tooltip.
    void markNamePattern();

    TPanelBinder *m_b;
    OutputSettings *m_out;
    bool *m_trashOriginals;
    QString m_fallbackFolder;
    QString m_browseCaption;
    QString m_noFolderText;
    QString m_cannotOpenText;
    QString m_unknownPlaceholderText;
    QString m_patternHint;
    QAction *m_patternWarning = nullptr;
};

// Suggestion lines of a prefix or suffix file: every line that is not empty and does
// not begin with "//", unchanged; empty when the file does not exist.
QStringList ReadNameSuggestions(const QString &fileName, bool *exists = nullptr);
