#pragma once

// Colours of FFmpeg parameters typed by the user: option names, quoted text, numbers
// and comments from "#" to the end of the line.

#include <QHash>
#include <QSyntaxHighlighter>
#include <QTextCharFormat>

class TParamsHighlighter : public QSyntaxHighlighter
{
    Q_OBJECT
public:
    enum Kind { Option, Quoted, Number, Comment };
    explicit TParamsHighlighter(QTextDocument *doc, bool dark = false);
    void setDark(bool dark);
    QTextCharFormat format(Kind k) const { return m_formats.value(k); }

protected:
    void highlightBlock(const QString &text) override;

private:
    QHash<int, QTextCharFormat> m_formats;
};
