#include "gui/encoding/PanelBinder.h"

#include "core/i18n/AppStrings.h"
#include "gui/encoding/PanelRows.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QSpinBox>

TPanelBinder::TPanelBinder(EncoderSettings *settings, QObject *parent) : QObject(parent), m_s(settings) {}

void TPanelBinder::bind(QWidget *w, const TPanelRow &row)
{
    using S = EncoderSettings;
    switch (row.Kind) {
    case TRowKind::List:
    case TRowKind::Formats:
    case TRowKind::Tracks:
    case TRowKind::OrderList: {
        auto *cb = qobject_cast<QComboBox *>(w);
        const auto field = std::get<int S::*>(row.Field);
        m_refreshers << [this, cb, field] {
            const int v = m_s->*field;
            cb->setCurrentIndex(v >= 0 && v < cb->count() ? v : -1);
        };
        connect(cb, &QComboBox::currentIndexChanged, this, [this, field](int i) {
            if (i >= 0)
                commit([field, i](EncoderSettings &s) { s.*field = i; });
        });
        break;
    }
    case TRowKind::Keyword: {
        auto *cb = qobject_cast<QComboBox *>(w);
        const auto field = std::get<QString S::*>(row.Field);
        const auto wordRow = row.WordRow;
        const TSettingList list = row.List;
        m_refreshers << [this, cb, field, wordRow] { cb->setCurrentIndex(wordRow(m_s->*field)); };
        connect(cb, &QComboBox::currentIndexChanged, this, [this, field, list](int i) {
            if (i >= 0 && i < SettingListSize(list)) {
                const QString word = SettingListValue(list, i).toLower();
                commit([field, word](EncoderSettings &s) { s.*field = word; });
            }
        });
        break;
    }
    case TRowKind::Editable: {
        auto *cb = qobject_cast<QComboBox *>(w);
        const auto field = std::get<QString S::*>(row.Field);
        const auto items = row.Items;
        m_refreshers << [this, cb, field, items] {
            cb->clear();
            cb->addItem(m_autoWord);
            cb->addItems(m_s->*items);
            cb->setEditText(m_s->*field);
        };
        connect(cb, &QComboBox::currentTextChanged, this,
                [this, field](const QString &t) { commit([field, t](EncoderSettings &s) { s.*field = t; }); });
        break;
    }
    case TRowKind::Check: {
        auto *b = qobject_cast<QAbstractButton *>(w);
        const auto field = std::get<bool S::*>(row.Field);
        m_refreshers << [this, b, field] { b->setChecked(m_s->*field); };
        connect(b, &QAbstractButton::toggled, this,
                [this, field](bool on) { commit([field, on](EncoderSettings &s) { s.*field = on; }); });
        break;
    }
    case TRowKind::Spin: {
        auto *sp = qobject_cast<QSpinBox *>(w);
        const auto field = std::get<int S::*>(row.Field);
        m_refreshers << [this, sp, field] { sp->setValue(m_s->*field); };
        connect(sp, &QSpinBox::valueChanged, this,
                [this, field](int v) { commit([field, v](EncoderSettings &s) { s.*field = v; }); });
        break;
    }
    case TRowKind::Slider: {
        auto *sl = qobject_cast<QAbstractSlider *>(w);
        const auto field = std::get<int S::*>(row.Field);
        m_refreshers << [this, sl, field] { sl->setValue(m_s->*field); };
        connect(sl, &QAbstractSlider::valueChanged, this,
                [this, field](int v) { commit([field, v](EncoderSettings &s) { s.*field = v; }); });
        break;
    }
    case TRowKind::Lines: {
        auto *edit = qobject_cast<QPlainTextEdit *>(w);
        const auto field = std::get<QStringList S::*>(row.Field);
        m_refreshers << [this, edit, field] {
            const QString text = (m_s->*field).join(QLatin1Char('\n'));
            if (edit->toPlainText() != text)
                edit->setPlainText(text);
        };
        connect(edit, &QPlainTextEdit::textChanged, this, [this, edit, field] {
            const QString text = edit->toPlainText();
            commit([text, field](EncoderSettings &s) {
                s.*field = text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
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

void TPanelBinder::text(std::function<void(const TAppStrings &)> apply)
{
    m_texts << std::move(apply);
}

void TPanelBinder::refresh()
{
    const Updating guard(this);
    for (const auto &r : std::as_const(m_refreshers))
        r();
}

void TPanelBinder::SetLang(const TAppStrings &strings)
{
    const Updating guard(this);
    for (const auto &t : std::as_const(m_texts))
        t(strings);
}

void TPanelBinder::commit(const std::function<void(EncoderSettings &)> &write)
{
    if (m_updating)
        return;
    write(*m_s);
    Q_EMIT changed();
}

QString LabelText(const QString &stored)
{
    QString t = FormatMsg(stored);
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return t;
}
