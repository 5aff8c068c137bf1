#pragma once

// The file list's commands: adding files, folders, dropped items and list files,
// checking and removing rows, list files, the selected row's folder and properties,
// the icon click and the enabling rules. The main window connects it and stays thin.

#include "core/base/AppParams.h"
#include "core/filelist/FileListRecords.h"
#include "core/filelist/FileAdder.h"
#include "core/filelist/FileListRows.h"
#include "gui/filelist/FileListActions.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class QAbstractItemView;
class QModelIndex;
class QTimer;
class QWidget;
class TAppStrings;
class TFileIcons;
class TFileListModel;
class TSelectionTracker;

// The dialogs and desktop calls the commands use; tests replace them. Each dialog gets
// its caption and the folder it starts in.
struct TFileListUi {
    using Caption = QString;
    std::function<QStringList(QWidget *, const Caption &, const QString &dir, const QString &filter)> chooseFiles;
    std::function<QString(QWidget *, const Caption &, const QString &dir)> chooseFolder;
    using TListFileChooser = std::function<QString(QWidget *, const Caption &, const QString &dir, const QString &filter)>;
    TListFileChooser chooseListToOpen;
    TListFileChooser chooseListToSave;
    std::function<void(QWidget *, const QString &caption, const QString &text)> warn;
    std::function<void(const QString &file)> revealFile;    // folder shown with the file selected
    std::function<void(const QString &folder)> openFolder;
    std::function<void(const QString &file)> showProperties;
    std::function<void(const QString &file)> openFile;      // the desktop's default program
    // The real ones. A desktop that does not answer is reported in a message box over
    // parent, with the string table's text.
    static TFileListUi desktop(QWidget *parent = nullptr, const TAppStrings *strings = nullptr);
};

// A dialog's caption from the text of the command that opens it: without the trailing
// "..." and without mnemonic marks.
QString DialogCaption(const QString &commandText);

// A Qt file-dialog filter from a string-table text such as "List files (*.LST)":
// the text without its own pattern, and the patterns given.
QString DialogFilter(const QString &text, const QString &patterns);

// Name, folder, size, type, dates and permissions of a file, as label/value pairs.
QList<QPair<QString, QString>> FilePropertyRows(const QString &fileName);

class TFileListCommands : public QObject
{
    Q_OBJECT
public:
    TFileListCommands(TFileListModel *model, QAbstractItemView *view, TAppStrings *strings, TAppParams *params,
                      QWidget *dialogParent, QObject *parent = nullptr);
    ~TFileListCommands() override;

    void setUi(const TFileListUi &ui) { m_ui = ui; }
    const TFileListUi &ui() const { return m_ui; }
    void setFileIcons(TFileIcons *icons, int chapterIconIndex);
    // The list's commands, owned, connected and enabled here.
    const TFileListActions &actions() const { return m_actions; }

    TFileAdder *adder() const { return m_adder; }
    TSelectionTracker *tracker() const { return m_tracker; }

    QList<int> selectedRows() const;
    int selectedRow() const; // the current row when it is selected, else -1
    TGridInfo gridInfo() const;

    // The enabling rules of the list's commands and the "Explore directory" caption.
    void InitControls();
    // Texts and tools may have changed (language, options).
    void refreshSettings();
    // Where outputs go now (empty: beside their inputs); a folder walk does not enter it,
    // so outputs of an earlier batch inside an added folder are no inputs.
    void setOutputFolderSource(std::function<QString()> source) { m_outputFolder = std::move(source); }

    void actCheckAllExecute();
    void actUncheckAllExecute();
    void actInvertSelectionExecute();
    void actCheckSelectedExecute();
    void actUncheckSelectedExecute();
    void actRemoveCheckedExecute();
    void actClearFileListExecute();
    void actRenumFilesExecute();
    void actLoadFileListExecute();
    void actSaveFileListExecute();
    void actExploreDirectoryExecute();
    void actShowSelectedFilePropertiesExecute();
    void actAddFilesExecute();
    void actAddFolderExecute();
    void actRemoveSelectedExecute();
    void actUndoRemoveExecute();
    bool canUndoRemove() const { return !m_lastRemoved.isEmpty(); }

    // The work behind the commands, for callers that already have the names.
    void addFiles(const QStringList &files);
    void addFolder(const QString &folder);
    void LoadFileList(const QString &lstFile);
    bool SaveFileList(const QString &lstFile, QString *error = nullptr);
    void dropPaths(const QStringList &paths);

    // The folder the dialogs start in is LastDir of the program's parameters (the
    // program's folder while that is empty); choosing files or a folder moves it.
    void UpdateInitialFolders(const QString &dir);
    QString initialFolder() const;
    // A list file from a dialog with the list files' filter; empty when cancelled.
    QString chooseListFile(const TFileListUi::TListFileChooser &choose, const QString &command,
                           const QString &filterName) const;

    // Files dropped on w from a file manager are added.
    void installDropTarget(QWidget *w);

Q_SIGNALS:
    // Rows or check boxes changed: the window applies its enabling rules.
    void listChanged();
    // A run of adding ended (stopped or not).
    void addingFinished();
    void initialFolderChanged(const QString &dir);
    // A run of adding ended: what it did in one line, and which files it passed over.
    void reportChanged(const QString &message, const QString &details);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void connectActions();
    void changed();
    void cellClicked(const QModelIndex &index);
    void startRun();
    void applyOwnTexts();
    void remember(TRemovedRows removed);
    void selectionGone();

    TFileListModel *m_model;
    QAbstractItemView *m_view;
    TAppStrings *m_strings;
    TAppParams *m_params;
    QWidget *m_dialogParent;
    TFileListActions m_actions;
    TFileIcons *m_icons = nullptr;
    TFileAdder *m_adder;
    TSelectionTracker *m_tracker;
    std::function<QString()> m_outputFolder;
    TFileListUi m_ui;
    TRemovedRows m_lastRemoved;
    QTimer *m_refreshTimer = nullptr; // one refresh per pass of the event loop
    // The Status column's words as last written, so a language switch can rewrite them.
    TStatusWords m_statusWords;
};
