/*
 * Shows the command a conversion would run, in a read-only wrapping text box coloured by
 * TCmdLineHighlighter. The highlighter applies the base parameter colours, then lays bold encoder
 * names over them where the text is not quoted. SetStyleColors switches it between its light and
 * dark schemes. SetMemoText assembles the quoted ffmpeg path, the parameters and the quoted output
 * name, with optional measuring and FFplay lines.
 */
#include "gui/windows/FormCmdLine.h"

#include "core/base/AppParams.h"
#include "core/i18n/AppStrings.h"
#include "gui/controls/ParamsHighlighter.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QVBoxLayout>

// The parameters' colours, with FFmpeg's encoder names in bold on top.
class TCmdLineHighlighter : public TParamsHighlighter
{
public:
    using TParamsHighlighter::TParamsHighlighter;

    void setDarkScheme(bool dark)
    {
        // The format is rebuilt before setDark, so the next highlighting pass uses the encoder
        // colour of the chosen scheme.
        m_encoder = QTextCharFormat();
        m_encoder.setFontWeight(QFont::Bold);
        m_encoder.setForeground(dark ? QColor(150, 230, 150) : QColor(0, 120, 40));
        setDark(dark);
    }
    QTextCharFormat encoderFormat() const { return m_encoder; }

protected:
    void highlightBlock(const QString &text) override
    {
        TParamsHighlighter::highlightBlock(text);
        // The look-arounds reject names that are part of a longer word, path or file name: aac
        // inside libfdk_aac or out.aac does not match.
        static const QRegularExpression encoders(QStringLiteral(
            "(?<![\\w\"'/.\\-])(libmp3lame|libvorbis|libfdk_aac|wmav2|libopus|ac3|eac3|flac|alac|wavpack|pcm_s16le|"
            "pcm_s16be|pcm_s24le|pcm_s32le|pcm_s64le|pcm_u8|pcm_mulaw|pcm_f32le|pcm_f64le|aac)(?![\\w\"'.])"));
        for (auto it = encoders.globalMatch(text); it.hasNext();) {
            const auto m = it.next();
            // Quoted text is recognised by the background the base highlighter gave it; a match
            // starting where no brush was set gets the encoder format.
            if (QSyntaxHighlighter::format(int(m.capturedStart())).background().style() == Qt::NoBrush) // not inside quotes
                setFormat(int(m.capturedStart()), int(m.capturedLength()), m_encoder);
        }
    }

private:
    QTextCharFormat m_encoder;
};

TFormCmdLine::TFormCmdLine(QWidget *owner, const TAppStrings &strings)
    : TSecondaryForm(owner, strings, QSize(853, 176), QSize(500, 150))
{
    setObjectName(QStringLiteral("FormCmdLine"));
    me = new QPlainTextEdit(this);
    me->setObjectName(QStringLiteral("me"));
    me->setReadOnly(true);
    me->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    me->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    me->setContextMenuPolicy(Qt::NoContextMenu);
    // Read-only text still takes the keyboard: select and copy with the usual keys.
    me->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(me);
    m_highlighter = new TCmdLineHighlighter(me->document(), false);
    m_highlighter->setDarkScheme(false);
    SetLang(); // Esc closes: the dialog's own reject
}

void TFormCmdLine::SetLang()
{
    setWindowTitle(strings().Main.CommandLineInfo);
}

void TFormCmdLine::SetStyleColors(bool dark)
{
    m_dark = dark;
    m_highlighter->setDarkScheme(dark);
}

void TFormCmdLine::SetStyleColors(const QString &styleName, const TColorSet &set)
{
    TSecondaryForm::SetStyleColors(styleName, set);
    // The dark scheme follows from the style's name alone; the colour set goes to the base form.
    SetStyleColors(IsDarkStyleName(styleName));
}

void TFormCmdLine::setMonospaceFont(const TFontParams &font)
{
    // An empty name leaves the current font unchanged; a size of zero or less keeps the font's
    // default size.
    if (font.Name.isEmpty())
        return;
    QFont f(font.Name);
    if (font.Size > 0)
        f.setPointSize(font.Size);
    f.setStyleHint(QFont::Monospace);
    me->setFont(f);
}

void TFormCmdLine::SetMemoText(const QString &ffmpeg, const QString &params, const QString &outputName,
                               const QString &ffplayLine, const QString &measureLine)
{
    QString p = params;
    p.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    // Example: path p, parameters -c:a flac and output o.flac give "p", -c:a flac and "o.flac" on
    // three lines. A measuring line comes first, followed by a blank line.
    QString text = measureLine.isEmpty() ? QString() : measureLine + QStringLiteral("\n\n");
    text += QLatin1Char('"') + ffmpeg + QStringLiteral("\"\n") + p + QStringLiteral("\n\"") + outputName
                   + QLatin1Char('"');
    if (!ffplayLine.isEmpty())
        text += QStringLiteral("\n\n") + ffplayLine;
    me->setPlainText(text);
}

void TFormCmdLine::copyAll()
{
    if (QClipboard *c = QGuiApplication::clipboard())
        c->setText(me->toPlainText());
}
