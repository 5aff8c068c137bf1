#pragma once

// The window that shows the FFmpeg command a conversion of the selected file would run:
// the quoted FFmpeg path, the parameters and the quoted output name, highlighted,
// selectable and copyable.

#include "gui/controls/SecondaryForm.h"

class QPlainTextEdit;
class TCmdLineHighlighter;
struct TFontParams;

class TFormCmdLine : public TSecondaryForm
{
    Q_OBJECT
public:
    TFormCmdLine(QWidget *owner, const TAppStrings &strings);
    void SetLang() override;
    // The dark highlighting scheme for a dark visual style.
    void SetStyleColors(bool dark);
    void SetStyleColors(const QString &styleName, const TColorSet &set) override;
    void setMonospaceFont(const TFontParams &font);
    // Replaces the memo's text in one update: the FFmpeg path, the parameters and the
    // output name, each on its own line; then, after an empty line, FFplay's command.
    // measureLine: the first pass when normalising, shown above the conversion.
    void SetMemoText(const QString &ffmpeg, const QString &params, const QString &outputName,
                     const QString &ffplayLine = QString(), const QString &measureLine = QString());
    // The whole text to the clipboard.
    void copyAll();
    bool isDark() const { return m_dark; }
    QPlainTextEdit *me;

private:
    TCmdLineHighlighter *m_highlighter = nullptr;
    bool m_dark = false;
};
