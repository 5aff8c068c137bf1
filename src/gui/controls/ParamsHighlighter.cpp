/*
 * Highlights one line at a time: a scan finds quoted spans and the first unquoted "#", then
 * numbers and option names before that "#" are coloured unless they start inside a quote. Quoted
 * spans and the comment are formatted last, so they override earlier formats. setDark rebuilds the
 * four formats and re-highlights the whole document.
 */
#include "gui/controls/ParamsHighlighter.h"

#include <QRegularExpression>

TParamsHighlighter::TParamsHighlighter(QTextDocument *doc, bool dark) : QSyntaxHighlighter(doc)
{
    setDark(dark);
}

void TParamsHighlighter::setDark(bool dark)
{
    QTextCharFormat option, quoted, number, comment;
    option.setForeground(dark ? QColor(120, 190, 255) : QColor(0, 70, 170));
    option.setFontWeight(QFont::Bold);
    quoted.setForeground(dark ? QColor(230, 200, 120) : QColor(150, 60, 0));
    quoted.setBackground(dark ? QColor(70, 60, 30) : QColor(255, 244, 214));
    number.setForeground(dark ? QColor(240, 140, 200) : QColor(170, 0, 120));
    comment.setForeground(dark ? QColor(140, 150, 140) : QColor(110, 120, 110));
    comment.setFontItalic(true);
    m_formats = {{Option, option}, {Quoted, quoted}, {Number, number}, {Comment, comment}};
    rehighlight();
}

void TParamsHighlighter::highlightBlock(const QString &text)
{
    static const QRegularExpression option(QStringLiteral("(?<![\\w\"'])-{1,2}[A-Za-z_][\\w:.\\-]*"));
    static const QRegularExpression number(QStringLiteral("(?<![\\w.\\-])-?\\d+(?:\\.\\d+)?[kKmMG]?(?![\\w])"));
    // Quoted parts first: nothing inside them is an option, a number or a comment.
    QList<std::pair<int, int>> quotes;
    int comment = -1;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            // An unclosed quote runs to the end of the line, and the scan resumes after the
            // closing quote, so a "#" inside quotes starts no comment.
            const int end = text.indexOf(c, i + 1);
            const int stop = end < 0 ? text.size() - 1 : end;
            quotes.append({i, stop - i + 1});
            i = stop;
        } else if (c == QLatin1Char('#')) {
            comment = i;
            break;
        }
    }
    const auto inQuotes = [&quotes](int pos) {
        for (const auto &q : quotes)
            if (pos >= q.first && pos < q.first + q.second)
                return true;
        return false;
    };
    const int limit = comment < 0 ? text.size() : comment;
    // Only the text before the comment is searched, and a match is skipped when its start lies
    // inside a quote.
    for (auto it = number.globalMatch(text.left(limit)); it.hasNext();) {
        const auto m = it.next();
        if (!inQuotes(m.capturedStart()))
            setFormat(int(m.capturedStart()), int(m.capturedLength()), m_formats.value(Number));
    }
    for (auto it = option.globalMatch(text.left(limit)); it.hasNext();) {
        const auto m = it.next();
        if (!inQuotes(m.capturedStart()))
            setFormat(int(m.capturedStart()), int(m.capturedLength()), m_formats.value(Option));
    }
    // Applied after numbers and options, so a match that began before a quote and ran into it is
    // overwritten there.
    for (const auto &q : quotes)
        setFormat(q.first, q.second, m_formats.value(Quoted));
    if (comment >= 0)
        setFormat(comment, int(text.size()) - comment, m_formats.value(Comment));
}
