#include "gui/encoding/PanelBinder.h"

#include "core/i18n/AppStrings.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QComboBox>
#include <QSpinBox>

TPanelBinder::TPanelBinder(EncoderSettings *settings, QObject *parent) : QObject(parent), m_s(settings) {}

void TPanelBinder::combo(QComboBox *w, int EncoderSettings::*field)
{
    m_refreshers << [this, w, field] {
        const int v = m_s->*field;
        w->setCurrentIndex(v >= 0 && v < w->count() ? v : -1);
    };
    connect(w, &QComboBox::currentIndexChanged, this, [this, field](int i) {
        if (i >= 0)
            commit([field, i](EncoderSettings &s) { s.*field = i; });
    });
}

void TPanelBinder::check(QAbstractButton *w, bool EncoderSettings::*field)
{
    m_refreshers << [this, w, field] { w->setChecked(m_s->*field); };
    connect(w, &QAbstractButton::toggled, this,
            [this, field](bool on) { commit([field, on](EncoderSettings &s) { s.*field = on; }); });
}

void TPanelBinder::spin(QSpinBox *w, int EncoderSettings::*field)
{
    m_refreshers << [this, w, field] { w->setValue(m_s->*field); };
    connect(w, &QSpinBox::valueChanged, this,
            [this, field](int v) { commit([field, v](EncoderSettings &s) { s.*field = v; }); });
}

void TPanelBinder::slider(QAbstractSlider *w, int EncoderSettings::*field)
{
    m_refreshers << [this, w, field] { w->setValue(m_s->*field); };
    connect(w, &QAbstractSlider::valueChanged, this,
            [this, field](int v) { commit([field, v](EncoderSettings &s) { s.*field = v; }); });
}

void TPanelBinder::custom(std::function<void()> refresh)
{
    m_refreshers << std::move(refresh);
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
