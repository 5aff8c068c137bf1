/*
 * The error log window keeps its lines in m_lines and shows them joined in a read-only, unwrapped
 * monospace memo. Clearing empties both. Saving asks for a file through chooseSaveFile, writes
 * m_lines with SaveLogLines, and reports a failure through showError. Both dialogs default to a
 * file dialog and a warning box, and setUi can replace either one. The caption shows the count of
 * failures when setLog receives a count above 0.
 */
#include "gui/conversion/FormErrors.h"

#include "core/base/AppParams.h"
#include "core/base/ColorMath.h"
#include "core/conversion/ErrorLog.h"
#include "core/i18n/AppStrings.h"
#include "gui/controls/TextAreaColors.h"
#include "gui/conversion/MonospaceFont.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QVBoxLayout>

bool SaveLogLines(const QString &fileName, const QStringList &lines, QString *error)
{
    QByteArray bytes;
    for (const QString &l : lines) {
        // Every line, the last one included, ends in a line feed; an empty list gives an empty
        // file.
        bytes += l.toUtf8();
        bytes += '\n';
    }
    QSaveFile f(fileName);
    // QSaveFile writes to a temporary file and replaces the target only at commit, so a failed
    // write leaves an existing file as it was. The error text is taken from the save file.
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit()) {
        if (error)
            *error = f.errorString();
        return false;
    }
    return true;
}

namespace {

QString defaultChooseSaveFile(QWidget *parent, const QString &caption, const QString &startFile, const QString &filter)
{
    QFileDialog dlg(parent, caption);
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    dlg.setFileMode(QFileDialog::AnyFile);
    // The suffix is added when the chosen name has none.
    dlg.setDefaultSuffix(QStringLiteral("log"));
    dlg.setNameFilter(filter);
    // The start file is split into the folder the dialog opens in and the name it suggests.
    dlg.setDirectory(QFileInfo(startFile).absolutePath());
    dlg.selectFile(QFileInfo(startFile).fileName());
    if (dlg.exec() != QDialog::Accepted)
        return QString();
    // Empty on cancel; otherwise the first selected file.
    return dlg.selectedFiles().value(0);
}

void defaultShowError(QWidget *parent, const QString &text)
{
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Wavelore"), text, QMessageBox::Ok, parent);
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    box.exec();
}

} // namespace

TFormErrors::TFormErrors(QWidget *owner, const TAppStrings &strings)
    : TSecondaryForm(owner, strings, QSize(786, 430), QSize(400, 200))
{
    setObjectName(QStringLiteral("FormErrors"));
    me = new QPlainTextEdit(this);
    me->setReadOnly(true);
    me->setUndoRedoEnabled(false);
    me->setLineWrapMode(QPlainTextEdit::NoWrap);
    me->setFrameShape(QFrame::NoFrame);
    // Default font parameters until setMonospaceFont is called.
    me->setFont(MonospaceFont(TFontParams{}));
    btnClearLog = new QPushButton(this);
    btnSaveLog = new QPushButton(this);
    m_btnClose = makeCloseButton();
    // Enter closes the window; it must never clear the log.
    btnClearLog->setAutoDefault(false);
    btnSaveLog->setAutoDefault(false);
    m_btnClose->setDefault(true);
    connect(btnClearLog, &QPushButton::clicked, this, &TFormErrors::actClearLogExecute);
    connect(btnSaveLog, &QPushButton::clicked, this, &TFormErrors::actSaveLogExecute);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(me, 1);
    // 120x27 is each button's least size; longer texts widen it.
    layout->addLayout(buttonRow({btnClearLog, btnSaveLog, m_btnClose}, QSize(120, 27)));
    // The program's folder is the starting folder; setSaveFolder or a successful save changes it.
    m_saveFolder = QCoreApplication::applicationDirPath();
    m_ui.chooseSaveFile = defaultChooseSaveFile;
    m_ui.showError = defaultShowError;
    // Called last, because it sets texts on the buttons created above.
    SetLang();
}

void TFormErrors::SetLang()
{
    const TErrorsModuleStrings &t = strings().Errors;
    updateCaption();
    btnClearLog->setText(t.actClearLog);
    btnSaveLog->setText(t.actSaveLog);
    m_btnClose->setText(t.actClose);
}

void TFormErrors::updateCaption()
{
    // Example: with 3 errors the caption is the main window's Errors text followed by " (3)"; with
    // 0 it is the window's own caption.
    setWindowTitle(m_errorCount > 0
                       ? strings().Main.Errors + QStringLiteral(" (") + QString::number(m_errorCount) + QLatin1Char(')')
                       : strings().Errors.Caption);
}

void TFormErrors::setLog(const TErrorLog &log, int errorCount)
{
    m_lines = log.lines();
    m_errorCount = errorCount;
    // m_lines is kept apart from the memo's text, and saving writes m_lines.
    me->setPlainText(m_lines.join(QLatin1Char('\n')));
    updateCaption();
}

void TFormErrors::setMonospaceFont(const TFontParams &font)
{
    me->setFont(MonospaceFont(font));
}

void TFormErrors::SetStyleColors(const TColorSet &set)
{
    // Converts a TColor into a QColor through its red, green and blue parts.
    const auto q = [](TColor c) { return QColor(ColorRed(c), ColorGreen(c), ColorBlue(c)); };
    const TColor base = set[csGridColumnsBackground];
    // The text colour goes through ReadableShade against the base. The selected text colour goes
    // through ReadableTextColor with the selection colour.
    SetTextAreaColors(me, q(base), q(ReadableShade(set[csGridFont], base)), q(set[csGridSelection]),
                      q(ReadableTextColor(set[csGridSelectedText], set[csGridSelection], set[csGridSelection])));
}

void TFormErrors::SetStyleColors(const QString &styleName, const TColorSet &set)
{
    // The base class keeps the style name; the set then colours the memo.
    TSecondaryForm::SetStyleColors(styleName, set);
    SetStyleColors(set);
}

void TFormErrors::setUi(const TFormErrorsUi &ui)
{
    // Only the dialogs given are replaced; an empty function keeps the one in use.
    if (ui.chooseSaveFile)
        m_ui.chooseSaveFile = ui.chooseSaveFile;
    if (ui.showError)
        m_ui.showError = ui.showError;
}

void TFormErrors::actClearLogExecute()
{
    m_lines.clear();
    me->clear();
}

bool TFormErrors::actSaveLogExecute()
{
    const TErrorsModuleStrings &t = strings().Errors;
    QString folder = m_saveFolder;
    // An installed program's folder is seldom writable; the home folder is the next best start.
    if (folder.isEmpty() || !QFileInfo(folder).isDir() || !QFileInfo(folder).isWritable())
        folder = QDir::homePath();
    QString caption = t.actSaveLog;
    // Example: a caption of "Save log..." is shown in the dialog as "Save log".
    caption.remove(QStringLiteral("..."));
    const QString file = m_ui.chooseSaveFile(this, caption.trimmed(), QDir(folder).filePath(QLatin1String(DefaultLogName)),
                                             t.dlgSaveLogFilter + QStringLiteral(" (*.log)"));
    // Cancelling writes nothing and keeps the start folder.
    if (file.isEmpty())
        return false;
    QString why;
    if (!SaveLogLines(file, m_lines, &why)) {
        m_ui.showError(this, FormatMsg(strings().Own.msgCannotSaveLog, QDir::toNativeSeparators(file), why));
        return false;
    }
    // Only a successful save moves the start folder, to the saved file's folder.
    m_saveFolder = QFileInfo(file).absolutePath();
    return true;
}
