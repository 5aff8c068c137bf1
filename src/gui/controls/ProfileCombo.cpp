/*
 * A profile drop-down whose two leading fixed items are followed by one item per profile, so row n
 * maps to profile n - 2. Each item is painted from a look that ProfileItemLook computes from the
 * style name, row, text, profile and hover or selection state. The open list gets the look's
 * gradient and top line, plus a frame and check mark on the current row. The closed box keeps the
 * button colour and borrows the item's text colour only when it contrasts enough.
 */
#include "gui/controls/ProfileCombo.h"

#include "core/base/ColorMath.h"
#include "core/encoding/ProfileItemLook.h"
#include "core/encoding/Profiles.h"

#include <QLinearGradient>
#include <QPainter>
#include <QTextOption>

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
void paintLook(QPainter *p, const QRect &r, const TProfileItemLook &look, const QFont &font, bool inList,
               const QColor *closedBackground, bool current = false)
{
    p->save();
    // A given closed background replaces the look's vertical gradient.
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
    QRect tr = r.adjusted(8, 3, -6, -3);
    if (current) {
        // The chosen profile: a frame and a check mark in the text colour, so it stands
        // out from items that have colours of their own.
        QPen pen(toQColor(look.TextColor));
        pen.setWidth(TProfileCombo::CurrentFrameWidth);
        p->setPen(pen);
        // Half the pen width inset keeps the wide frame inside the item; with a width of 2 the
        // rect shrinks by 2 at the top and left and by 3 at the bottom and right.
        const int inset = TProfileCombo::CurrentFrameWidth / 2;
        p->drawRect(r.adjusted(inset + 1, inset + 1, -inset - 2, -inset - 2));
        const QString mark = QStringLiteral("\u2713");
        const int markWidth = QFontMetrics(f).horizontalAdvance(mark) + 6;
        p->drawText(QRect(r.right() - markWidth - 4, r.top(), markWidth, r.height()), Qt::AlignCenter, mark);
        // The text area gives up the mark's width, so long text is elided before the mark.
        tr.setRight(tr.right() - markWidth);
    }
    if (look.MultiLine) {
        QTextOption o(Qt::AlignLeft | Qt::AlignTop);
        o.setWrapMode(QTextOption::WordWrap);
        // Tab stops every eight space widths, matching the eight-space replacement used for
        // single-line items.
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

TProfileCombo::TProfileCombo(QWidget *parent) : TOwnerDrawCombo(parent)
{
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setMinimumContentsLength(10);
    setMaxVisibleItems(14);
}

void TProfileCombo::setProfiles(const QString &lastSession, const QString &defaults, const QList<TProfileInfo> &profiles,
                                const QString &extractText)
{
    // Signals are blocked while the list is rebuilt and index 0 selected, so listeners see no
    // intermediate index changes.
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
    // Rows 0 and 1 are the fixed items and give null, as do rows past the last profile.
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

void TProfileCombo::paintItem(QPainter *p, const QRect &r, int row, QStyle::State state, bool inList) const
{
    const TColor windowText = fromQColor(palette().color(QPalette::WindowText));
    if (inList) {
        const TProfileItemLook look = ProfileItemLook(m_styleName, windowText, row, itemText(row), profileAt(row),
                                                      state & (QStyle::State_Selected | QStyle::State_MouseOver));
        paintLook(p, r, look, font(), true, nullptr, row == currentIndex());
        return;
    }
    TProfileItemLook look = ProfileItemLook(m_styleName, windowText, row, itemText(row), profileAt(row), false);
    // The closed box keeps its own colour, with the item's text colour where that stays readable.
    const QColor base = palette().color(QPalette::Button);
    const TColor baseColor = fromQColor(base);
    // Below a contrast ratio of 4.5 the item's text colour is replaced by one readable against the
    // button colour.
    if (ContrastRatio(look.TextColor, baseColor) < 4.5)
        look.TextColor = ReadableTextColor(fromQColor(palette().color(QPalette::ButtonText)), baseColor, baseColor);
    paintLook(p, r, look, font(), false, &base);
}

QSize TProfileCombo::itemSizeHint(int row) const
{
    const int lines = int(itemText(row).count(QLatin1Char('\n'))) + 1;
    // One line per newline plus one, at least ItemHeight tall; e.g. two lines at a line spacing of
    // 16 give the larger of ItemHeight and 40.
    return {width(), qMax(ItemHeight, lines * fontMetrics().lineSpacing() + 8)};
}
