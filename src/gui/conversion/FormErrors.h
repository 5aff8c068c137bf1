#pragma once

// The error log window: the lines of a batch's log, which the user can clear or save.

#include "core/settings/VisualStyleRules.h"
#include "gui/controls/SecondaryForm.h"

#include <QStringList>

#include <functional>

class QPlainTextEdit;
class TErrorLog;
class QPushButton;
struct TFontParams;

// The dialogs the window uses, replaceable for tests.
struct TFormErrorsUi {
    // The file to save to, or empty when the user cancels. startFile names the folder
    // and the suggested name.
    std::function<QString(QWidget *parent, const QString &caption, const QString &startFile, const QString &filter)>
        chooseSaveFile;
    std::function<void(QWidget *parent, const QString &text)> showError;
};

// Writes the lines as UTF-8, each ended by a line feed, atomically.
bool SaveLogLines(const QString &fileName, const QStringList &lines, QString *error = nullptr);

class TFormErrors : public TSecondaryForm
{
    Q_OBJECT
public:
    TFormErrors(QWidget *owner, const TAppStrings &strings);
    void SetLang() override;
    // Shows the batch's log; with errorCount above 0 the caption says how many failed.
    void setLog(const TErrorLog &log, int errorCount);
    // The memo's font (the program's monospace setting).
    void setMonospaceFont(const TFontParams &font);
    // Where the save dialog starts; the program's folder until a log was saved.
    void setSaveFolder(const QString &folder) { m_saveFolder = folder; }
    QString saveFolder() const { return m_saveFolder; }
    void setUi(const TFormErrorsUi &ui);
    // The log's colours: the file list's cells of a visual style's colour set.
    void SetStyleColors(const TColorSet &set);
    void SetStyleColors(const QString &styleName, const TColorSet &set) override;

    QStringList lines() const { return m_lines; }
    void actClearLogExecute();
    // Asks for a file and writes the lines; false when cancelled or not written.
    bool actSaveLogExecute();

    static constexpr auto DefaultLogName = "WaveLore_Errors.log";

    QPlainTextEdit *me;
    QPushButton *btnClearLog;
    QPushButton *btnSaveLog;

private:
    void updateCaption();

    QPushButton *m_btnClose = nullptr;
    QStringList m_lines;
    int m_errorCount = 0;
    QString m_saveFolder;
    TFormErrorsUi m_ui;
};
