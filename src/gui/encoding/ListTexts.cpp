/*
 * Translates the English texts of the encoder lists into the language in force. A table is built
 * once from every string entry whose key starts with "lst"; entries whose English holds "%s" also
 * get a regular expression. ListText settles "Auto", "Yes" and "No" from the main strings first.
 * It then walks the table in its order, so the first entry that matches wins.
 */
#include "gui/encoding/ListTexts.h"

#include "core/i18n/AppStrings.h"

#include <QList>
#include <QRegularExpression>

namespace {

struct TListWord {
    QString English;
    QRegularExpression Pattern; // for texts with "%s"
    const TAppStringEntry *Entry = nullptr;
};

const QList<TListWord> &listWords()
{
    // Built on the first call only; later calls reuse the same list, and each word points at its
    // entry for the translated value.
    static const QList<TListWord> words = [] {
        QList<TListWord> out;
        for (const TAppStringEntry &e : TAppStrings::keyedEntries()) {
            if (qstrncmp(e.key, "lst", 3) != 0)
                continue;
            TListWord w;
            w.English = QString::fromUtf8(e.english);
            w.Entry = &e;
            if (w.English.contains(QLatin1String("%s"))) {
                QString re = QRegularExpression::escape(w.English);
                re.replace(QLatin1String("%s"), QLatin1String("(.+?)"));
                w.Pattern = QRegularExpression(QLatin1Char('^') + re + QLatin1Char('$'));
            }
            out << w;
        }
        return out;
    }();
    return words;
}

} // namespace

QString ListText(const TAppStrings &strings, const QString &english)
{
    // An empty cell comes back empty without a walk through the table.
    if (english.isEmpty())
        return english;
    if (english == QLatin1String("Auto"))
        return strings.Main.Auto;
    if (english == QLatin1String("Yes"))
        return strings.Main.Yes;
    if (english == QLatin1String("No"))
        return strings.Main.No;
    for (const TListWord &w : listWords()) {
        // Entries without a usable pattern, such as those with no "%s", need the whole text to be
        // equal.
        if (!w.Pattern.isValid() || w.Pattern.pattern().isEmpty()) {
            if (w.English == english)
                return w.Entry->value(strings);
            continue;
        }
        const QRegularExpressionMatch m = w.Pattern.match(english);
        if (m.hasMatch()) {
            QString out = w.Entry->value(strings);
            // Each captured part fills the leftmost "%s" still left in the translation, in capture
            // order; the loop stops early when the translation has fewer slots than captures.
            for (int i = 1; i <= m.lastCapturedIndex(); ++i) {
                const qsizetype at = out.indexOf(QLatin1String("%s"));
                if (at < 0)
                    break;
                out.replace(at, 2, m.captured(i));
            }
            return out;
        }
    }
    // No entry matched: the English text is shown as it is.
    return english;
}
