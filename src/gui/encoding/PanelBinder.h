#pragma once

// Ties the panel's controls to the EncoderSettings they show. Each binding knows how
// to fill its control from the model and how to write a user's change back; while the
// program itself fills the controls (the updating-controls flag) changes are ignored.

#include "core/encoding/EncoderSettings.h"

#include <QObject>

#include <functional>

class QComboBox;
class QWidget;
class TAppStrings;
struct TPanelRow;

class TPanelBinder : public QObject
{
    Q_OBJECT
public:
    explicit TPanelBinder(EncoderSettings *settings, QObject *parent = nullptr);

    EncoderSettings &settings() { return *m_s; }

    // Binds the control made from row to the row's setting, as the row's kind says: a
    // list's row standing for the value (a value no row stands for shows no selection),
    // a check box, a spin box, a slider, a word, typed text or lines of text.
    void bind(QWidget *w, const TPanelRow &row);
    // A control bound by hand, for fields no row can name: refresh fills it from the
    // model; its changes go through commit.
    void addRefresher(std::function<void()> refresh) { m_refreshers << std::move(refresh); }
    // Texts of the string table, applied by SetLang.
    void text(std::function<void(const TAppStrings &)> apply);
    // The localised word that typed-text boxes offer first.
    void setAutoWord(const QString &word) { m_autoWord = word; }
    QString autoWord() const { return m_autoWord; }

    // Fills every bound control from the model.
    void refresh();
    void SetLang(const TAppStrings &strings);

    // The updating-controls flag.
    bool isUpdating() const { return m_updating; }
    // Applies a user's change to the model and reports it, unless the program is
    // filling the controls.
    void commit(const std::function<void(EncoderSettings &)> &write);

    class Updating
    {
    public:
        explicit Updating(TPanelBinder *b) : m_b(b), m_was(b->m_updating) { b->m_updating = true; }
        ~Updating() { m_b->m_updating = m_was; }
        Updating(const Updating &) = delete;
        Updating &operator=(const Updating &) = delete;

    private:
        TPanelBinder *m_b;
        bool m_was;
    };

Q_SIGNALS:
    // The user changed the model through a control.
    void changed();

private:
    void bindField(QWidget *w, const TSettingRef<int> &field);
    template <class W>
    void bindNumber(W *w, const TSettingRef<int> &field);
    void bindList(QComboBox *cb, const TSettingField &setting, TSettingList list);
    template <class T>
    void bindRows(QComboBox *cb, const TSettingRef<T> &field, TSettingList list);

    EncoderSettings *m_s;
    bool m_updating = false;
    QString m_autoWord;
    QList<std::function<void()>> m_refreshers;
    QList<std::function<void(const TAppStrings &)>> m_texts;
};

// Text of the string table ready for a label: the stored escapes turned into line breaks.
QString LabelText(const QString &stored);
