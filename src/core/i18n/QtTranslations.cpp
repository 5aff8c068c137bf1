/*
 * Maps the English name of a language file to a QLocale language and installs Qt's own translation
 * catalogue for it. InstallQtTranslations keeps the translator it installed in a function-static
 * guarded pointer. Each call first removes and deletes that translator, even when the new name
 * leaves Qt in English.
 */
#include "core/i18n/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QPointer>
#include <QRegularExpression>
#include <QTranslator>

QLocale::Language LanguageOfEnglishName(const QString &englishName)
{
    // "Portuguese (Brazil)", "Portuguese_BR": the language is the first word.
    QString name = englishName.trimmed();
    // For "Portuguese (Brazil)" the first non-letter is at 10, leaving "Portuguese"; a cut at 0
    // keeps the whole text, which then matches no language.
    const qsizetype cut = name.indexOf(QRegularExpression(QStringLiteral("[^A-Za-z]")));
    if (cut > 0)
        name.truncate(cut);
    if (name.isEmpty())
        return QLocale::AnyLanguage;
    for (int l = QLocale::C + 1; l <= QLocale::LastLanguage; ++l) {
        const auto language = QLocale::Language(l);
        if (QLocale::languageToString(language).compare(name, Qt::CaseInsensitive) == 0)
            return language;
    }
    return QLocale::AnyLanguage;
}

bool InstallQtTranslations(const QString &englishName)
{
    static QPointer<QTranslator> installed;
    auto *app = QCoreApplication::instance();
    if (!app)
        return false;
    if (installed) {
        QCoreApplication::removeTranslator(installed);
        delete installed;
    }
    const QLocale::Language language = LanguageOfEnglishName(englishName);
    if (language == QLocale::AnyLanguage || language == QLocale::English)
        return false;
    auto *t = new QTranslator(app);
    // "qt" gathers the modules' catalogues (qtbase and the others) of one language.
    const QString dir = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    // The combined "qt" catalogue is tried first, then qtbase alone; when both fail the translator
    // is deleted and none stays installed.
    if (!t->load(QLocale(language), QStringLiteral("qt"), QStringLiteral("_"), dir)
        && !t->load(QLocale(language), QStringLiteral("qtbase"), QStringLiteral("_"), dir)) {
        delete t;
        return false;
    }
    QCoreApplication::installTranslator(t);
    installed = t;
    return true;
}
