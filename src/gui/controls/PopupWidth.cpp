/*
 * Keeps the open list of ordinary combo boxes at least as wide as their widest item:
 * PopupWidthForItems measures the items, fit sets that as the view's minimum width, and
 * KeepPopupWideEnough refits on model changes and, through an event filter, on font or style
 * changes. Multi-column combos are skipped, and a property marks a handled combo so repeated calls
 * add no second set of connections.
 */
#include "gui/controls/PopupWidth.h"

#include "gui/controls/MultiColumnCombo.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <QScrollBar>
#include <QStyle>

namespace {

void fit(QComboBox *combo)
{
    combo->view()->setMinimumWidth(PopupWidthForItems(combo));
}

// Refits when the font or style changes.
class TPopupFitter : public QObject
{
public:
    explicit TPopupFitter(QComboBox *combo) : QObject(combo), m_combo(combo) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_combo && (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange))
            fit(m_combo);
        return false;
    }

private:
    QComboBox *m_combo;
};

} // namespace

int PopupWidthForItems(const QComboBox *combo)
{
    QFont bold = combo->font();
    bold.setBold(true); // owner-drawn lists may show an item in bold
    const QFontMetrics fm(bold);
    int widest = 0;
    for (int i = 0; i < combo->count(); ++i) {
        // A multi-line item is as wide as its widest line.
        const QStringList lines = combo->itemText(i).split(QLatin1Char('\n'));
        for (QString line : lines)
            widest = qMax(widest, fm.horizontalAdvance(line.replace(QLatin1Char('\t'), QStringLiteral("        "))));
    }
    // With no items or only empty texts the result is zero, which sets no useful minimum width.
    if (widest == 0)
        return 0;
    const QStyle *s = combo->style();
    const int frame = 2 * s->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, combo);
    const int scrollBar = s->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, combo);
    const int icon = combo->iconSize().width();
    // Item margins and the room owner-drawn items keep beside their text.
    const int margins = 2 * s->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, combo) + 40;
    // E.g. a widest line of 150 pixels, a 16-pixel icon, frame width 1, scroll bar 16 and focus
    // margin 2 give 150 + 16 + 2 + 16 + 44 = 228.
    return widest + icon + frame + scrollBar + margins;
}

void KeepPopupWideEnough(QComboBox *combo)
{
    if (!combo || qobject_cast<TMultiColumnCombo *>(combo) || combo->property("wlPopupFitted").toBool())
        return;
    combo->setProperty("wlPopupFitted", true);
    QAbstractItemModel *model = combo->model();
    const auto refit = [combo] { fit(combo); };
    QObject::connect(model, &QAbstractItemModel::rowsInserted, combo, refit);
    QObject::connect(model, &QAbstractItemModel::rowsRemoved, combo, refit);
    QObject::connect(model, &QAbstractItemModel::modelReset, combo, refit);
    QObject::connect(model, &QAbstractItemModel::dataChanged, combo, refit);
    combo->installEventFilter(new TPopupFitter(combo));
    fit(combo);
}

void KeepPopupsWideEnough(QWidget *root)
{
    if (!root)
        return;
    if (auto *c = qobject_cast<QComboBox *>(root))
        KeepPopupWideEnough(c);
    for (QComboBox *c : root->findChildren<QComboBox *>())
        KeepPopupWideEnough(c);
}
