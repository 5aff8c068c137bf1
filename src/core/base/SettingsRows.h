#pragma once

// The rows of the settings file: one row names a key, its place in its section, how its
// value is written and read, and where in a record the value lives. Each feature
// declares the rows of its own record beside that record; the settings file binds them
// to the records it is given and reads or writes them in order (core/settings).
//
// Order: a section's keys are read and written in ascending `order`, the numbers unique
// within the section. Keys only read by the program take the lowest numbers when their
// reading must come first; a new key takes the number after the section's highest, so
// it is written after every key a file already holds.

#include "core/base/IniFile.h"

#include <QList>
#include <QSize>
#include <QString>

#include <algorithm>
#include <functional>
#include <limits>
#include <type_traits>

// The screen the window opens on: "Left" and "Top" are checked against primary; the
// window size is kept within desktop (all screens together). Empty sizes check nothing.
struct TScreenInfo {
    QSize primary;
    QSize desktop;
};

// What a row may look at besides its record.
struct TSettingsEnv {
    TScreenInfo screen;
    QString appDir; // the tool lookup's start
    bool writeStyleName = true;
};

// How a value is written, and read unless the row reads it its own way.
enum class TKeyKind {
    Flag,     // Boolean
    Number,   // integer, clamped to the row's limits on reading
    Text,     // string
    KeptText, // string; an empty value keeps the one in force
    Bounded,  // string in "[...]", so outer blanks survive
    Word,     // a keyword the row reads and writes itself
};

enum class TKeyUse { ReadWrite, ReadOnly, WriteOnly };

template <class R>
using TKeyReadFn = void (*)(const TIniFile &, const QString &section, const QString &key, R &, const TSettingsEnv &);

// One key over the record R. The accessors serve both directions; writing only reads
// through them.
template <class R>
struct TSettingsRow {
    int order;
    const char *name;
    TKeyKind kind;
    bool &(*flag)(R &) = nullptr;
    int &(*number)(R &) = nullptr;
    QString &(*text)(R &) = nullptr;
    QString (*word)(R &) = nullptr;
    TKeyReadFn<R> read = nullptr;
    int min = std::numeric_limits<int>::min();
    int max = std::numeric_limits<int>::max();
    TKeyUse use = TKeyUse::ReadWrite;
    // Null: written whenever the key is written at all.
    bool (*writeIf)(R &, const TSettingsEnv &) = nullptr;
};

template <class R>
using TSettingsRows = QList<TSettingsRow<R>>;

template <class R>
TSettingsRow<R> FlagKey(int order, const char *name, bool &(*f)(R &))
{
    TSettingsRow<R> k{order, name, TKeyKind::Flag};
    k.flag = f;
    return k;
}

template <class R>
TSettingsRow<R> NumberKey(int order, const char *name, int &(*f)(R &), int min = std::numeric_limits<int>::min(),
                          int max = std::numeric_limits<int>::max())
{
    TSettingsRow<R> k{order, name, TKeyKind::Number};
    k.number = f;
    k.min = min;
    k.max = max;
    return k;
}

template <class R>
TSettingsRow<R> TextKey(int order, const char *name, TKeyKind kind, QString &(*f)(R &))
{
    TSettingsRow<R> k{order, name, kind};
    k.text = f;
    return k;
}

template <class R>
TSettingsRow<R> WordKey(int order, const char *name, QString (*write)(R &), std::type_identity_t<TKeyReadFn<R>> read)
{
    TSettingsRow<R> k{order, name, TKeyKind::Word};
    k.word = write;
    k.read = read;
    return k;
}

template <class R>
TSettingsRow<R> WithRead(TSettingsRow<R> k, std::type_identity_t<TKeyReadFn<R>> read)
{
    k.read = read;
    return k;
}

template <class R>
TSettingsRow<R> OnlyUsed(TSettingsRow<R> k, TKeyUse use)
{
    k.use = use;
    return k;
}

template <class R>
TSettingsRow<R> WrittenIf(TSettingsRow<R> k, std::type_identity_t<bool (*)(R &, const TSettingsEnv &)> when)
{
    k.writeIf = when;
    return k;
}

template <class R>
void ReadRow(const TSettingsRow<R> &k, const TIniFile &ini, const QString &section, R &r, const TSettingsEnv &env)
{
    const QString name = QString::fromLatin1(k.name);
    if (k.read) {
        k.read(ini, section, name, r, env);
        return;
    }
    switch (k.kind) {
    case TKeyKind::Flag:
        k.flag(r) = ini.readBool(section, name, k.flag(r));
        break;
    case TKeyKind::Number:
        k.number(r) = std::clamp(ini.readInteger(section, name, k.number(r)), k.min, k.max);
        break;
    case TKeyKind::Text:
        k.text(r) = ini.readString(section, name, k.text(r));
        break;
    case TKeyKind::KeptText: {
        const QString value = ini.readString(section, name, k.text(r));
        if (!value.isEmpty())
            k.text(r) = value;
        break;
    }
    case TKeyKind::Bounded:
        k.text(r) = ini.readBoundedString(section, name, k.text(r));
        break;
    case TKeyKind::Word:
        break; // every keyword row reads itself
    }
}

template <class R>
void WriteRow(const TSettingsRow<R> &k, TIniFile &ini, const QString &section, R &r, const TSettingsEnv &env)
{
    if (k.writeIf && !k.writeIf(r, env))
        return;
    const QString name = QString::fromLatin1(k.name);
    switch (k.kind) {
    case TKeyKind::Flag:
        ini.writeBool(section, name, k.flag(r));
        break;
    case TKeyKind::Number:
        ini.writeInteger(section, name, k.number(r));
        break;
    case TKeyKind::Text:
    case TKeyKind::KeptText:
        ini.writeString(section, name, k.text(r));
        break;
    case TKeyKind::Bounded:
        ini.writeBoundedString(section, name, k.text(r));
        break;
    case TKeyKind::Word:
        ini.writeString(section, name, k.word(r));
        break;
    }
}

// A row bound to the record that holds its value, so rows over different records can
// stand in one section.
struct TBoundSettingsRow {
    int order = 0;
    QString name;
    TKeyUse use = TKeyUse::ReadWrite;
    std::function<void(const TIniFile &, const QString &, const TSettingsEnv &)> read;
    std::function<void(TIniFile &, const QString &, const TSettingsEnv &)> write;
};

// Appends rows bound to record, which must outlive the bound rows.
template <class R>
void BindRows(QList<TBoundSettingsRow> &out, const TSettingsRows<R> &rows, R &record)
{
    R *r = &record;
    for (const TSettingsRow<R> &k : rows)
        out << TBoundSettingsRow{
            k.order, QString::fromLatin1(k.name), k.use,
            [k, r](const TIniFile &ini, const QString &section, const TSettingsEnv &env) {
                ReadRow(k, ini, section, *r, env);
            },
            [k, r](TIniFile &ini, const QString &section, const TSettingsEnv &env) {
                WriteRow(k, ini, section, *r, env);
            }};
}
