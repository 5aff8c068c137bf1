#include "gui/encoding/ProfileSection.h"

#include "core/encoding/ProfileItemLook.h"
#include "core/encoding/Profiles.h"

#include <QAbstractItemView>
#include <QLinearGradient>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QStylePainter>
#include <QTextOption>
#include <QVBoxLayout>

namespace {

QColor toQColor(TColor c)
{
    return QColor(ColorRed(c), ColorGreen(c), ColorBlue(c));
}

TColor fromQColor(const QColor &c)
{
    return RGBColor(c.red(), c.green(), c.blue());
}

// Paints one item as the look says; the open list adds the line at the item's top.
void paintItem(QPainter *p, const QRect &r, const TProfileItemLook &look, const QFont &font, bool inList,
               const QColor *closedBackground)
{
    p->save();
    if (closedBackground) {
        p->fillRect(r, *closedBackground);
    } else {
        QLinearGradient g(r.topLeft(), r.bottomLeft());
        g.setColorAt(0, toQColor(look.GradientTop));
        g.setColorAt(1, toQColor(look.GradientBottom));
        p->fillRect(r, g);
    }
    if (inList) {
        p->setPen(toQColor(look.TopLine));
        p->drawLine(r.topLeft(), r.topRight());
    }
    QFont f = font;
    f.setBold(look.Bold);
    p->setFont(f);
    p->setPen(toQColor(look.TextColor));
    const QRect tr = r.adjusted(8, 3, -6, -3);
    if (look.MultiLine) {
        QTextOption o(Qt::AlignLeft | Qt::AlignTop);
        o.setWrapMode(QTextOption::WordWrap);
        o.setTabStopDistance(QFontMetrics(f).horizontalAdvance(QLatin1Char(' ')) * 8);
        p->drawText(tr, look.Text, o);
    } else {
        QString t = look.Text;
        t.replace(QLatin1Char('\t'), QStringLiteral("        "));
        p->drawText(tr, Qt::AlignLeft | Qt::AlignVCenter, QFontMetrics(f).elidedText(t, Qt::ElideRight, tr.width()));
    }
    p->restore();
}

} // namespace

class TProfileItemDelegate : public QStyledItemDelegate
{
public:
    explicit TProfileItemDelegate(TProfileCombo *combo) : QStyledItemDelegate(combo), m_combo(combo) {}

    void paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const int row = index.row();
        const TProfileItemLook look =
            ProfileItemLook(m_combo->m_styleName, fromQColor(m_combo->palette().color(QPalette::WindowText)), row,
                            index.data(Qt::DisplayRole).toString(), m_combo->profileAt(row),
                            option.state & (QStyle::State_Selected | QStyle::State_MouseOver));
        paintItem(p, option.rect, look, m_combo->font(), true, nullptr);
    }
    QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &index) const override
    {
        const QString text = index.data(Qt::DisplayRole).toString();
        const int lines = int(text.count(QLatin1Char('\n'))) + 1;
        const int h = qMax(TProfileCombo::ItemHeight, lines * m_combo->fontMetrics().lineSpacing() + 8);
        return {m_combo->width(), h};
    }

private:
    TProfileCombo *m_combo;
};

TProfileCombo::TProfileCombo(QWidget *parent) : QComboBox(parent)
{
    setObjectName(QStringLiteral("cbProfile"));
    setItemDelegate(new TProfileItemDelegate(this));
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setMinimumContentsLength(10);
    setMaxVisibleItems(14);
}

void TProfileCombo::setProfiles(const QString &lastSession, const QString &defaults, const QList<TProfileInfo> &profiles,
                                const QString &extractText)
{
    const QSignalBlocker block(this);
    m_profiles = profiles;
    clear();
    addItem(lastSession);
    addItem(defaults);
    for (const TProfileInfo &p : profiles)
        addItem(ProfileItemText(p, extractText));
    setCurrentIndex(0);
}

void TProfileCombo::setStyleName(const QString &name)
{
    m_styleName = name;
    update();
}

const TProfileInfo *TProfileCombo::profileAt(int index) const
{
    const int i = index - 2;
    return (i >= 0 && i < m_profiles.size()) ? &m_profiles.at(i) : nullptr;
}

QSize TProfileCombo::sizeHint() const
{
    return {200, ItemHeight};
}

QSize TProfileCombo::minimumSizeHint() const
{
    return {80, ItemHeight};
}

void TProfileCombo::paintEvent(QPaintEvent *)
{
    QStylePainter p(this);
    QStyleOptionComboBox opt;
    initStyleOption(&opt);
    opt.currentText.clear();
    p.drawComplexControl(QStyle::CC_ComboBox, opt);
    const int row = currentIndex();
    if (row < 0)
        return;
    const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, this);
    TProfileItemLook look = ProfileItemLook(m_styleName, fromQColor(palette().color(QPalette::WindowText)), row,
                                            itemText(row), profileAt(row), false);
    // The closed box keeps its own colour, with the item's text colour where that stays readable.
    const QColor base = palette().color(QPalette::Button);
    const QColor text = toQColor(look.TextColor);
    if (qAbs(text.lightness() - base.lightness()) < 90)
        look.TextColor = fromQColor(palette().color(QPalette::ButtonText));
    p.setClipRect(field);
    paintItem(&p, field, look, font(), false, &base);
}

TProfileSection::TProfileSection(QWidget *parent) : QWidget(parent), cbProfile(new TProfileCombo(this))
{
    setObjectName(QStringLiteral("ProfileSection"));
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(2, 0, 2, 0);
    l->addWidget(cbProfile);
}
