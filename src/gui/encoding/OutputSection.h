#pragma once

// The Output section: where output files go, how they are named, what happens when one
// exists, and whether they keep the input's dates.

#include "core/encoding/OutputSettings.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QToolButton;
class TPanelBinder;

class TOutputSection : public QWidget
{
    Q_OBJECT
public:
    TOutputSection(TPanelBinder *binder, OutputSettings *output, QWidget *parent = nullptr);

    QComboBox *cbOutDirMode;
    QComboBox *cbOutDir;
    QToolButton *btnBrowseOutDir;
    QToolButton *btnExploreOutDir;
    QToolButton *btnEditOutputDirList;
    QComboBox *cbOutputFilePrefix;
    QComboBox *cbOutputFileSuffix;
    QComboBox *cbOutputExists;
    QCheckBox *chKeepFileDates;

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

    TPanelBinder *m_b;
    OutputSettings *m_out;
    QString m_fallbackFolder;
    QString m_browseCaption;
    QString m_noFolderText;
    QString m_cannotOpenText;
};

// Suggestion lines of a prefix or suffix file: every line that is not empty and does
// not begin with "//", unchanged; empty when the file does not exist.
QStringList ReadNameSuggestions(const QString &fileName, bool *exists = nullptr);
