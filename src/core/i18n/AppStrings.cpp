/*
 * Derives the runtime side of the string table from the macro lists. It builds a type-indexed
 * accessor for each group record and two static row tables, each row returning a reference to its
 * member. It also supplies the English defaults and the INI reader and writer that walk the keyed
 * rows. FormatMsg and FormatPlural expand a stored text into what is shown, turning escapes into
 * characters and splicing arguments in by position.
 */
#include "core/i18n/AppStrings.h"

#include "core/base/IniFile.h"

#include <QFileInfo>

#include <QStringList>

#include <algorithm>
#include <vector>

namespace {

// Maps a record type to the TAppStrings member that holds it, so a row lambda written once with G
// reaches its own group's member; each record type appears once in WL_STRING_GROUPS, so each gets
// exactly one specialisation.
template <typename Group>
Group &groupOf(TAppStrings &s);
#define WL_GROUP_OF(group, type, section, keyed, builtin) \
    template <>                                            \
    type &groupOf<type>(TAppStrings & s) { return s.group; }
WL_STRING_GROUPS(WL_GROUP_OF)
#undef WL_GROUP_OF

// Each group's list is expanded inside a block where G names the group's record and
// sec its section, so one row macro serves every group.
#define WL_KEYED_ROW(member, key, english) \
    rows.push_back({sec, key, #member, english, [](TAppStrings &s) -> QString & { return groupOf<G>(s).member; }});
#define WL_BUILTIN_ROW(member, english) \
    rows.push_back({sec, nullptr, #member, english, [](TAppStrings &s) -> QString & { return groupOf<G>(s).member; }});

std::vector<TAppStringEntry> makeKeyedTable()
{
    std::vector<TAppStringEntry> rows;
    // The language name comes first so that keyedEntries starts with the INFO key; LoadFromIni and
    // toIni skip this row with subspan(1) and handle INFO themselves.
    rows.push_back({TAppStrings::InfoSection, TAppStrings::LangNameInEnglishKey, "LanguageName", "English",
                    [](TAppStrings &s) -> QString & { return s.LanguageName; }});
#define WL_GROUP_ROWS(group, type, section, keyed, builtin) \
    {                                                       \
        using G = type;                                     \
        const char *sec = section;                          \
        keyed(WL_KEYED_ROW)                                 \
    }
    WL_STRING_GROUPS(WL_GROUP_ROWS)
#undef WL_GROUP_ROWS
    return rows;
}

std::vector<TAppStringEntry> makeBuiltinTable()
{
    std::vector<TAppStringEntry> rows;
// Groups given WL_BUILTIN_NONE expand builtin to nothing, which leaves G and sec unused in their
// block.
#define WL_GROUP_ROWS(group, type, section, keyed, builtin) \
    {                                                       \
        using G [[maybe_unused]] = type;                    \
        [[maybe_unused]] const char *sec = section;         \
        builtin(WL_BUILTIN_ROW)                             \
    }
    WL_STRING_GROUPS(WL_GROUP_ROWS)
#undef WL_GROUP_ROWS
    return rows;
}

#undef WL_BUILTIN_ROW
#undef WL_KEYED_ROW

const std::vector<TAppStringEntry> &keyedTable()
{
    // Built once on first use; the spans returned by keyedEntries and builtinOnlyEntries point
    // into this vector and stay valid until exit.
    static const std::vector<TAppStringEntry> table = makeKeyedTable();
    return table;
}

const std::vector<TAppStringEntry> &builtinTable()
{
    static const std::vector<TAppStringEntry> table = makeBuiltinTable();
    return table;
}

#define WL_GROUP_SECTION(group, type, section, keyed, builtin) section,
// One entry per group, in WL_STRING_GROUPS order, which is also the order in which toIni writes
// the group sections after INFO.
constexpr const char *GroupSections[] = {WL_STRING_GROUPS(WL_GROUP_SECTION)};
#undef WL_GROUP_SECTION

} // namespace

TAppStrings::TAppStrings()
{
    SetEN();
}

void TAppStrings::SetEN()
{
#define WL_SET_KEYED(member, key, english) g.member = QStringLiteral(english);
#define WL_SET_BUILTIN(member, english) g.member = QStringLiteral(english);
#define WL_SET_GROUP(group, type, section, keyed, builtin) \
    {                                                      \
        type &g = group;                                   \
        keyed(WL_SET_KEYED) builtin(WL_SET_BUILTIN)        \
    }
    WL_STRING_GROUPS(WL_SET_GROUP)
#undef WL_SET_GROUP
#undef WL_SET_BUILTIN
#undef WL_SET_KEYED
    LanguageName = QStringLiteral("English");
}

void TAppStrings::LoadFromFile(const QString &fName)
{
    if (fName.isEmpty() || !QFileInfo(fName).isFile())
        return;
    TIniFile ini;
    if (!ini.load(fName, TIniFile::Decoding::Text))
        return; // unreadable: the texts in force stay
    LoadFromIni(ini);
}

void TAppStrings::LoadFromIni(const TIniFile &ini)
{
    // The language name has no fallback: a file without one names no language.
    LanguageName = ini.readString(QLatin1String(InfoSection), QLatin1String(LangNameInEnglishKey));
    for (const TAppStringEntry &e : keyedEntries().subspan(1)) {
        QString &v = e.value(*this);
        // The text in force is the fallback, so a key missing from the file keeps it.
        v = ini.readString(QLatin1String(e.section), QLatin1String(e.key), v);
    }
}

TIniFile TAppStrings::toIni() const
{
    TIniFile ini;
    ini.writeString(QLatin1String(InfoSection), QLatin1String(LangNameInEnglishKey), LanguageName);
    // Both INFO names get LanguageName, because only one name is kept; LoadFromIni reads only the
    // English key back.
    ini.writeString(QLatin1String(InfoSection), QLatin1String(LangNameNativeKey), LanguageName);
    for (const TAppStringEntry &e : keyedEntries().subspan(1))
        ini.writeString(QLatin1String(e.section), QLatin1String(e.key), e.value(*this));
    return ini;
}

bool TAppStrings::SaveToFile(const QString &fName) const
{
    return toIni().saveToFile(fName);
}

std::span<const TAppStringEntry> TAppStrings::keyedEntries()
{
    return keyedTable();
}

std::span<const TAppStringEntry> TAppStrings::builtinOnlyEntries()
{
    return builtinTable();
}

std::span<const char *const> TAppStrings::groupSections()
{
    return GroupSections;
}

QString FormatMsg(const QString &text, const QString &arg1, const QString &arg2)
{
    QString s = text;
    // Escapes are replaced before the arguments are spliced in, so a backslash-n inside an
    // argument such as a file path stays as it is.
    s.replace(QLatin1String("\\n"), QLatin1String("\r\n"));
    s.replace(QLatin1String("\\t"), QLatin1String("\t"));

    const QLatin1String placeholder("%s");
    const qsizetype first = s.indexOf(placeholder);
    if (first < 0)
        return s;
    // Example: the text "a %s b %s c" with arg1 "X%s" and arg2 "Y" gives "a X%s b Y c", because
    // the second position was found in the text before arg1 was added.
    const qsizetype second = s.indexOf(placeholder, first + placeholder.size());
    // Splice by position so that a "%s" inside arg1 is never taken for the second one.
    QString out = s.left(first) + arg1;
    if (second < 0)
        return out + s.mid(first + placeholder.size());
    out += QStringView(s).mid(first + placeholder.size(), second - first - placeholder.size());
    out += arg2;
    out += QStringView(s).mid(second + placeholder.size());
    return out;
}

int PluralFormIndex(qint64 n, const QString &rule)
{
    const qint64 a = n < 0 ? -n : n;
    // The rule is matched trimmed and case-insensitively; an empty or unknown rule falls through
    // to the one-other choice.
    const QString r = rule.trimmed().toLower();
    if (r == QLatin1String("one-few-many")) {
        // Polish: 1 plik, 2-4 pliki (not 12-14), 5 plików.
        if (a == 1)
            return 0;
        // Example: 22 gives 1, while 12, 112 and 25 give 2.
        if (a % 10 >= 2 && a % 10 <= 4 && !(a % 100 >= 12 && a % 100 <= 14))
            return 1;
        return 2;
    }
    if (r == QLatin1String("zero-one-other")) // French: 0 and 1 take the singular
        return a <= 1 ? 0 : 1;
    return a == 1 ? 0 : 1;
}

QString FormatPlural(const QString &text, qint64 n, const QString &rule, const QString &arg)
{
    const QStringList forms = text.split(QLatin1Char('|'));
    // A text with fewer forms than the rule uses its last one: "%n not media" under one-few-many
    // with n 5 gets index 2, clamped to 0. split always returns at least one part, so the index
    // never drops below 0.
    const int index = std::min(PluralFormIndex(n, rule), int(forms.size()) - 1);
    QString form = forms.at(index);
    // %n is filled before FormatMsg runs, so a "%n" inside arg stays as it is.
    form.replace(QLatin1String("%n"), QString::number(n));
    return FormatMsg(form, arg);
}
