/*
 * Connects panel controls to EncoderSettings fields. Each bind call stores a refresher closure
 * that copies the field into its control, and connects the control's change signal to commit,
 * which writes the field through a small closure and emits changed. refresh and SetLang run their
 * stored closures under an Updating guard, so any control signals those closures provoke reach
 * commit while the flag is set and are dropped instead of being written back. Combo boxes bound to
 * a TSettingList translate between row index and value through the list's numbers or words; the
 * other row kinds use a check box, spin box, slider, plain text edit or editable combo box.
 */
#include "gui/encoding/PanelBinder.h"

#include "core/i18n/AppStrings.h"
#include "gui/encoding/PanelRows.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QSpinBox>

// Only the pointer is kept. Every refresher and commit made by bind dereferences it, so the
// settings object must outlive the binder.
TPanelBinder::TPanelBinder(EncoderSettings *settings, QObject *parent) : QObject(parent), m_s(settings) {}

namespace {

// Sets a combo box to a row, or to no selection for a row it lacks.
void showRow(QComboBox *cb, int row)
{
    // QComboBox treats -1 as no current item, so a negative row from a failed lookup or a row past
    // the end clears the selection instead of being passed on.
    cb->setCurrentIndex(row >= 0 && row < cb->count() ? row : -1);
}

// Overloaded on the field's value type, so bindRows can look up the stored number or the stored
// word with one call.
int rowOf(TSettingList list, int value)
{
    return SettingListRowOf(list, value);
}

int rowOf(TSettingList list, const QString &word)
{
    return SettingListRowOfWord(list, word);
}

// The pointer argument is never read; bindRows passes a null T* only so the overload for numbers
// or for words is picked at compile time.
const QList<int> &rowValues(TSettingList list, int *)
{
    return SettingListNumbers(list);
}

const QStringList &rowValues(TSettingList list, QString *)
{
    return SettingListWords(list);
}

} // namespace

void TPanelBinder::bindField(QWidget *w, const TSettingRef<int> &field)
{
    // Here the combo row index is the stored value itself, with no list in between: value 2
    // selects the third row.
    if (auto *cb = qobject_cast<QComboBox *>(w)) {
        // A format, a track: the row is the value.
        m_refreshers << [this, cb, field] { showRow(cb, field.get(*m_s)); };
        connect(cb, &QComboBox::currentIndexChanged, this, [this, field](int i) {
            // A combo box that is emptied or has no selection reports -1; skipping it keeps -1
            // from being stored in the setting.
            if (i >= 0)
                commit([field, i](EncoderSettings &s) { field.set(s, i); });
        });
    } else if (auto *sp = qobject_cast<QSpinBox *>(w)) {
        bindNumber(sp, field);
    } else if (auto *sl = qobject_cast<QAbstractSlider *>(w)) {
        bindNumber(sl, field);
    }
}

// Works for QSpinBox and QAbstractSlider alike, because both offer setValue(int) and a
// valueChanged signal carrying the new int.
template <class W>
void TPanelBinder::bindNumber(W *w, const TSettingRef<int> &field)
{
    // The control's own minimum and maximum still apply, so a stored value outside them is shown
    // clamped.
    m_refreshers << [this, w, field] { w->setValue(field.get(*m_s)); };
    connect(w, &W::valueChanged, this,
            [this, field](int v) { commit([field, v](EncoderSettings &s) { field.set(s, v); }); });
}

// The row and the value differ here: rowOf finds the row for the stored value, and a picked row i
// stores rowValues(...).at(i). If the list's values were {1, 2, 6}, picking row 2 would store 6.
template <class T>
void TPanelBinder::bindRows(QComboBox *cb, const TSettingRef<T> &field, TSettingList list)
{
    m_refreshers << [this, cb, field, list] { showRow(cb, rowOf(list, field.get(*m_s))); };
    connect(cb, &QComboBox::currentIndexChanged, this, [this, field, list](int i) {
        // T selects the source: an int field reads the list's numbers and a QString field reads
        // its words.
        const auto &values = rowValues(list, static_cast<T *>(nullptr));
        // The bounds check skips -1 (no selection) and any row the list has no value for.
        if (i >= 0 && i < values.size()) {
            const T v = values.at(i);
            commit([field, v](EncoderSettings &s) { field.set(s, v); });
        }
    });
}

// A field holding neither an int ref nor a QString ref binds nothing, and the combo box then stays
// unconnected.
void TPanelBinder::bindList(QComboBox *cb, const TSettingField &setting, TSettingList list)
{
    // The list's rows stand for values: a number (or enumerator) or one of its words.
    if (const auto *number = std::get_if<TSettingRef<int>>(&setting))
        bindRows(cb, *number, list);
    else if (const auto *word = std::get_if<TSettingRef<QString>>(&setting))
        bindRows(cb, *word, list);
}

// Dispatches on the row kind. The std::get calls below throw if a row's Field holds a different
// setting type, so the row tables must pair each kind with the matching field type.
void TPanelBinder::bind(QWidget *w, const TPanelRow &row)
{
    switch (row.Kind) {
    case TRowKind::List:
    case TRowKind::OrderList:
        // List and OrderList rows both map rows to values through row.List; a non-combo widget
        // would make this cast null.
        bindList(qobject_cast<QComboBox *>(w), row.Field, row.List);
        break;
    case TRowKind::Formats:
    case TRowKind::Tracks:
    case TRowKind::Spin:
    case TRowKind::Slider:
        // Formats and Tracks combos come through bindField, which selects by index, so for them
        // the row number is the value.
        bindField(w, std::get<TSettingRef<int>>(row.Field));
        break;
    case TRowKind::Keyword: {
        auto *cb = qobject_cast<QComboBox *>(w);
        const auto field = std::get<TSettingRef<QString>>(row.Field);
        const auto wordRow = row.WordRow;
        const TSettingList list = row.List;
        // Showing a stored word uses the row's WordRow function and not the list lookup, so the
        // mapping from word to row is decided per row.
        m_refreshers << [this, cb, field, wordRow] { cb->setCurrentIndex(wordRow(field.get(*m_s))); };
        connect(cb, &QComboBox::currentIndexChanged, this, [this, field, list](int i) {
            if (i >= 0 && i < SettingListSize(list)) {
                // The word is stored in lower case whatever case the list displays.
                const QString word = SettingListValue(list, i).toLower();
                commit([field, word](EncoderSettings &s) { field.set(s, word); });
            }
        });
        break;
    }
    case TRowKind::Editable: {
        auto *cb = qobject_cast<QComboBox *>(w);
        const auto field = std::get<TSettingRef<QString>>(row.Field);
        const auto items = row.Items;
        // The refresher rebuilds the items every time: the localised auto word first, then the
        // current items from the settings. It then sets the edit text to the stored text, which
        // need not match any item.
        m_refreshers << [this, cb, field, items] {
            cb->clear();
            cb->addItem(m_autoWord);
            cb->addItems(items.get(*m_s));
            cb->setEditText(field.get(*m_s));
        };
        // currentTextChanged fires both for typing and for picks. The clear, addItem and
        // setEditText calls in the refresher fire it too, but there the Updating guard makes
        // commit drop them.
        connect(cb, &QComboBox::currentTextChanged, this,
                [this, field](const QString &t) { commit([field, t](EncoderSettings &s) { field.set(s, t); }); });
        break;
    }
    case TRowKind::Check: {
        auto *b = qobject_cast<QAbstractButton *>(w);
        const auto field = std::get<TSettingRef<bool>>(row.Field);
        m_refreshers << [this, b, field] { b->setChecked(field.get(*m_s)); };
        connect(b, &QAbstractButton::toggled, this,
                [this, field](bool on) { commit([field, on](EncoderSettings &s) { field.set(s, on); }); });
        break;
    }
    case TRowKind::Lines: {
        auto *edit = qobject_cast<QPlainTextEdit *>(w);
        const auto field = std::get<TSettingRef<QStringList>>(row.Field);
        // The text is compared first, because setPlainText would otherwise reset the cursor and
        // the undo history even when nothing changed.
        m_refreshers << [this, edit, field] {
            const QString text = field.get(*m_s).join(QLatin1Char('\n'));
            if (edit->toPlainText() != text)
                edit->setPlainText(text);
        };
        connect(edit, &QPlainTextEdit::textChanged, this, [this, edit, field] {
            const QString text = edit->toPlainText();
            commit([text, field](EncoderSettings &s) {
                // An empty edit stores an empty list; split would give a list holding one empty
                // string instead.
                field.set(s, text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n')));
            });
        });
        break;
    }
    case TRowKind::Page:
    case TRowKind::Group:
    case TRowKind::SubPages:
    case TRowKind::SubPage:
    case TRowKind::Note:
    case TRowKind::Message:
        break;
    }
}

// The stored closures run only when SetLang is called, in the order they were added.
void TPanelBinder::text(std::function<void(const TAppStrings &)> apply)
{
    m_texts << std::move(apply);
}

void TPanelBinder::refresh()
{
    // The guard covers every refresher, so the change signals fired by filling controls never
    // reach the model.
    const Updating guard(this);
    for (const auto &r : std::as_const(m_refreshers))
        r();
}

void TPanelBinder::SetLang(const TAppStrings &strings)
{
    // Retranslating can also change item texts and so emit change signals, which is why SetLang
    // takes the guard as well.
    const Updating guard(this);
    for (const auto &t : std::as_const(m_texts))
        t(strings);
}

void TPanelBinder::commit(const std::function<void(EncoderSettings &)> &write)
{
    // Dropping the write here is what keeps refresh from writing the controls' values back into
    // the model it just read.
    if (m_updating)
        return;
    write(*m_s);
    Q_EMIT changed();
}

// The text from FormatMsg has each CR LF pair reduced to a single LF, so a label shows one line
// break where the stored text has a Windows line ending.
QString LabelText(const QString &stored)
{
    QString t = FormatMsg(stored);
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return t;
}
