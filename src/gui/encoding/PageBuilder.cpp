/*
 * Builds the encoding panel's widgets from a list of rows. build walks the rows and opens encoder
 * pages, collapsible groups and sub-page stacks as their container rows appear; it hands every
 * other row to make and then to place. make creates the control for the row's kind and adds the
 * widgets that go beside it. It also names the control into m_named, binds it through the binder
 * when the row has a field, and lists it under the row's rule. place puts the result into the
 * current form, except that a LabelsNext check box is held back to label the next row.
 */
#include "gui/encoding/PageBuilder.h"

#include "core/encoding/OutputFormats.h"
#include "core/i18n/AppStrings.h"
#include "gui/controls/CollapsibleGroup.h"
#include "gui/controls/CurrentPageStack.h"
#include "gui/controls/HtmlLabel.h"
#include "gui/controls/MultiColumnCombo.h"
#include "gui/controls/ParamOrderCombo.h"
#include "gui/encoding/ListTexts.h"
#include "gui/encoding/PanelBinder.h"

#include <QCheckBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QToolButton>

#include <functional>

namespace {

// Each list row becomes four cells in the order value, description, column 3, column 4.
QList<QStringList> rowsOf(TSettingList list)
{
    QList<QStringList> out;
    for (const TListRow &r : SettingListRows(list))
        out << QStringList{r.Value, r.Description, r.Column3, r.Column4};
    return out;
}

// Widgets side by side; a stretch follows the widget at stretchAfter.
QWidget *strip(const QList<QWidget *> &widgets, int stretchAfter = -1)
{
    // The strip has no parent until a layout takes it. With the default stretchAfter of -1, no
    // index matches, so no stretch is added.
    auto *w = new QWidget;
    auto *l = new QHBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(4);
    for (int i = 0; i < widgets.size(); ++i) {
        l->addWidget(widgets.at(i));
        if (i == stretchAfter)
            l->addStretch(1);
    }
    return w;
}

// Kinds whose caption is their own text, not a label beside them.
bool captionIsOwnText(TRowKind k)
{
    // These rows fill a whole form row, and make gives them no separate QLabel.
    return k == TRowKind::Check || k == TRowKind::Note || k == TRowKind::Message;
}

// The control shows its caption from the string table, now and after each language switch.
template <class W, class Setter>
W *captioned(TPanelBinder *binder, W *w, Setter set, TCaption text)
{
    // The lambda copies the widget pointer, setter and caption, so it stays usable after this
    // call. Each looked-up string passes through LabelText before the setter gets it.
    binder->text([w, set, text](const TAppStrings &t) { std::invoke(set, w, LabelText(text(t))); });
    return w;
}

} // namespace

TPageBuilder::TPageBuilder(TPanelBinder *binder) : m_b(binder) {}

QFormLayout *TPageBuilder::newForm(QWidget *w)
{
    auto *f = new QFormLayout(w);
    // A long row puts its field under the label instead of squeezing it, and every field that is
    // not fixed-size takes the spare width.
    f->setRowWrapPolicy(QFormLayout::WrapLongRows);
    f->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    f->setLabelAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    f->setContentsMargins(6, 4, 6, 6);
    f->setHorizontalSpacing(8);
    f->setVerticalSpacing(5);
    return f;
}

QLabel *TPageBuilder::caption(TCaption text)
{
    auto *l = new QLabel;
    l->setWordWrap(false);
    return captioned(m_b, l, &QLabel::setText, text);
}

void TPageBuilder::name(QWidget *w, const QString &objectName)
{
    w->setObjectName(objectName);
    // The widget is registered for widget() and find(). A second widget with the same name
    // replaces the first in the table, though both remain widgets.
    m_named.insert(objectName, w);
}

// Container kinds return an empty TControl; build handles them itself.
TPageBuilder::TControl TPageBuilder::make(const TPanelRow &row)
{
    TControl c;
    QList<QWidget *> followers; // widgets beside the control that follow its rule
    QList<QWidget *> beside;    // everything beside it, in order
    int stretchAfter = -1;      // a stretch after the unit pushes the rest to the right
    const TCaption text = row.Caption;

    switch (row.Kind) {
    case TRowKind::List:
    case TRowKind::Keyword: {
        auto *cb = new TMultiColumnCombo;
        // The English rows are kept inside the lambda, so each language switch translates from
        // them rather than from the previous translation.
        const QList<QStringList> english = rowsOf(row.List);
        cb->setRows(english);
        // A list's words follow the language; a keyword's own value stays as FFmpeg takes it.
        const int firstShown = row.Kind == TRowKind::Keyword ? 1 : 0;
        m_b->text([cb, english, firstShown](const TAppStrings &t) {
            for (int r = 0; r < english.size(); ++r)
                for (int col = firstShown; col < english.at(r).size(); ++col)
                    if (!english.at(r).at(col).isEmpty())
                        cb->setCell(r, col, ListText(t, english.at(r).at(col)));
        });
        c.Widget = cb;
        break;
    }
    case TRowKind::Formats: {
        auto *cb = new TMultiColumnCombo;
        QList<QStringList> rows;
        QList<int> kinds;
        // There is one row per output format, with each format's kind passed alongside, and all
        // formats are visible at once without scrolling.
        for (int f = 0; f < OutputFormatCount; ++f) {
            const TOutputFormat &of = OutputFormatInfo(f);
            rows << QStringList{QString::fromLatin1(of.Column1), QString::fromLatin1(of.Column2)};
            kinds << int(of.Kind);
        }
        cb->setRows(rows, kinds);
        cb->setMaxVisibleItems(OutputFormatCount);
        // Only the second column of the extract row is translated; the other format texts stay as
        // given.
        m_b->text([cb](const TAppStrings &t) { cb->setCell(ofExtract, 1, t.Main.ExtractAudioStream); });
        c.Widget = cb;
        break;
    }
    case TRowKind::Tracks: {
        auto *cb = new QComboBox;
        cb->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        cb->setMinimumContentsLength(10);
        cb->addItem(QString());
        c.Widget = cb;
        break;
    }
    case TRowKind::Editable: {
        auto *cb = new QComboBox;
        cb->setEditable(true);
        // Typed text is never added to the list as a new item.
        cb->setInsertPolicy(QComboBox::NoInsert);
        cb->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        cb->setMinimumContentsLength(6);
        c.Widget = cb;
        break;
    }
    case TRowKind::Check:
        c.Widget = captioned(m_b, new QCheckBox, &QCheckBox::setText, text);
        break;
    case TRowKind::Spin: {
        auto *sp = new QSpinBox;
        sp->setRange(row.Range.Min, row.Range.Max);
        sp->setSingleStep(row.Step);
        // A spin box shows its unit as a suffix. The unit label made further down skips spin
        // boxes, so the unit appears only once.
        if (row.Unit)
            sp->setSuffix(QString::fromLatin1(row.Unit));
        if (row.has(Accelerated))
            sp->setAccelerated(true);
        if (row.has(AlignRight))
            sp->setAlignment(Qt::AlignRight);
        c.Widget = sp;
        if (row.has(RateMenu)) {
            auto *button = new QToolButton;
            // The button's name replaces the first two characters of the row's name with "btn".
            // For example, a row named "xxRate" gives "btnRate".
            name(button, QStringLiteral("btn") + row.name().mid(2));
            button->setText(QStringLiteral("..."));
            button->setPopupMode(QToolButton::InstantPopup);
            auto *menu = new QMenu(button);
            const QList<int> rates = OggRateMenuItems();
            for (int i = 0; i < rates.size(); ++i) {
                // Separators after 96 and after 320.
                if (i > 0 && (rates.at(i - 1) == 96 || rates.at(i - 1) == 320))
                    menu->addSeparator();
                const int rate = rates.at(i);
                // Each action captures its rate by value and is tied to the spin box's lifetime.
                // Picking an action sets the spin box's value.
                menu->addAction(QStringLiteral("%1 kbit/s").arg(rate), sp, [sp, rate] { sp->setValue(rate); });
            }
            button->setMenu(menu);
            beside << button;
            // As a follower, the button is enabled and disabled by the row's rule together with
            // the spin box.
            followers << button;
        }
        break;
    }
    case TRowKind::Slider: {
        auto *sl = new QSlider(Qt::Horizontal);
        sl->setRange(row.Range.Min, row.Range.Max);
        sl->setPageStep(10);
        sl->setTickPosition(QSlider::TicksBelow);
        sl->setTickInterval(50);
        auto *factor = new QLabel;
        name(factor, QStringLiteral("lbl") + row.name().mid(2) + QStringLiteral("Factor"));
        // The label is made wide enough for "3.00x" plus 4 pixels, which keeps its width steady as
        // the factor text changes.
        factor->setMinimumWidth(factor->fontMetrics().horizontalAdvance(QStringLiteral("3.00x")) + 4);
        factor->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        QObject::connect(sl, &QSlider::valueChanged, factor, [factor](int v) { factor->setText(VolumeFactorText(v)); });
        beside << factor;
        followers << factor;
        c.Widget = sl;
        break;
    }
    case TRowKind::Lines: {
        auto *edit = new QPlainTextEdit;
        edit->setLineWrapMode(QPlainTextEdit::NoWrap);
        edit->setTabChangesFocus(true);
        const QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        edit->setFont(mono);
        // The height is four lines of the fixed-width font plus 12 pixels. For example, a line
        // spacing of 15 gives a height of 72.
        edit->setFixedHeight(QFontMetrics(mono).lineSpacing() * 4 + 12);
        c.Widget = edit;
        break;
    }
    case TRowKind::OrderList: {
        auto *cb = new TParamOrderCombo;
        QList<QStringList> orders;
        // Order lists take only the first three columns of each row.
        for (const TListRow &r : SettingListRows(row.List))
            orders << QStringList{r.Value, r.Description, r.Column3};
        cb->setOrders(orders);
        c.Widget = cb;
        break;
    }
    case TRowKind::Note:
        c.Widget = captioned(m_b, new THtmlLabel, &THtmlLabel::setHtml, text);
        break;
    case TRowKind::Message: {
        auto *l = new QLabel;
        l->setAlignment(Qt::AlignCenter);
        l->setMinimumHeight(60);
        l->setForegroundRole(QPalette::PlaceholderText);
        c.Widget = captioned(m_b, l, &QLabel::setText, text);
        break;
    }
    case TRowKind::Page:
    case TRowKind::Group:
    case TRowKind::SubPages:
    case TRowKind::SubPage:
        // Returning before name() keeps a null widget from being named, bound or governed.
        return c;
    }
    name(c.Widget, row.name());
    // A row's VisibleItems overrides any count set above, including the format list's
    // OutputFormatCount.
    if (row.VisibleItems > 0)
        if (auto *cb = qobject_cast<QComboBox *>(c.Widget))
            cb->setMaxVisibleItems(row.VisibleItems);

    if (row.Unit && row.Kind != TRowKind::Spin) {
        auto *unit = new QLabel(QString::fromLatin1(row.Unit));
        beside << unit;
        // stretchAfter is the unit's index in the strip, where the control sits at 0. With only
        // the unit beside the control, beside.size() is 1, so the stretch follows the unit and
        // pushes a later Info button to the right. With a slider, the factor label is at index 1,
        // so the stretch comes after the unit at index 2.
        stretchAfter = int(beside.size());
        followers << unit;
    }
    if (row.has(InfoButton)) {
        auto *info = new QToolButton;
        name(info, QStringLiteral("btn") + row.name().mid(2) + QStringLiteral("Info"));
        info->setText(QStringLiteral("Info"));
        // The Info button is not a follower, so the row's rule does not enable or disable it.
        beside << info;
    }
    // Without side widgets, the control itself is the field; otherwise the field is a strip
    // holding the control followed by its side widgets.
    c.Field = beside.isEmpty() ? c.Widget : strip(QList<QWidget *>{c.Widget} + beside, stretchAfter);
    // Check, note and message rows carry their caption in their own text, so only the other kinds
    // get a label, and only when the row has a caption.
    if (text && !captionIsOwnText(row.Kind))
        c.Caption = caption(text);

    // A row whose field holds monostate stays unbound.
    if (!std::holds_alternative<std::monostate>(row.Field))
        m_b->bind(c.Widget, row);
    if (row.Rule) {
        // The rule's list gets the control, its label and its followers, but not the Info button.
        QList<QWidget *> &g = m_governed[*row.Rule];
        g << c.Widget;
        if (c.Caption)
            g << c.Caption;
        g << followers;
    }
    return c;
}

void TPageBuilder::place(const TPanelRow &row, const TControl &c, QFormLayout *form)
{
    // The check box is not added yet. The early return keeps m_pendingLabel set, so the next
    // placed row uses the check box as its label.
    if (row.Kind == TRowKind::Check && row.has(LabelsNext)) {
        m_pendingLabel = c.Widget;
        return;
    }
    if (captionIsOwnText(row.Kind)) {
        form->addRow(c.Widget);
    } else if (row.has(CaptionAbove)) {
        form->addRow(c.Caption);
        form->addRow(c.Field);
    } else if (m_pendingLabel) {
        form->addRow(m_pendingLabel, c.Field);
    } else if (c.Caption) {
        form->addRow(c.Caption, c.Field);
    } else {
        // An empty label string keeps the field in the field column.
        form->addRow(QString(), c.Field);
    }
    // The pending label is cleared after every placed row, so a held check box labels only one
    // row.
    m_pendingLabel = nullptr;
}

QFormLayout *TPageBuilder::newPage(const TPanelRow &row, QStackedWidget *pages)
{
    const TEncoderPage p = row.Page;
    auto *page = new QFrame;
    name(page, QStringLiteral("pnEncoder") + EncoderPageName(p));
    page->setFrameShape(QFrame::StyledPanel);
    auto *outer = new QVBoxLayout(page);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    // Header: the page's title and its "Default" button.
    auto *header = new QFrame(page);
    header->setObjectName(QStringLiteral("pnEncoderHeader"));
    header->setAutoFillBackground(true);
    header->setBackgroundRole(QPalette::Midlight);
    header->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto *hl = new QHBoxLayout(header);
    hl->setContentsMargins(6, 3, 4, 3);
    auto *title = new QLabel(header);
    QFont f = title->font();
    f.setBold(true);
    title->setFont(f);
    hl->addWidget(title, 1);
    // A page row without a caption leaves the title empty.
    if (const TCaption text = row.Caption)
        captioned(m_b, title, &QLabel::setText, text);
    // The EXTRACT and NONE pages get no Default button, and the NONE page's header is also hidden.
    if (p != TEncoderPage::EXTRACT && p != TEncoderPage::NONE) {
        auto *btn = new QPushButton(header);
        btn->setObjectName(QStringLiteral("btnDefault") + EncoderPageName(p));
        btn->setAutoDefault(false);
        m_b->text([btn](const TAppStrings &t) { btn->setText(LabelText(t.Main.btnSetDefaultEncoderSettings)); });
        hl->addWidget(btn);
        m_defaultButtons.insert(p, btn);
    }
    if (p == TEncoderPage::NONE)
        header->setVisible(false);
    outer->addWidget(header);

    auto *body = new QWidget(page);
    QFormLayout *form = newForm(body);
    outer->addWidget(body);
    // The stretch keeps the form at the top when the page is taller than its rows.
    outer->addStretch(1);
    m_pages.insert(p, page);
    // The page is recorded under its page value, so a repeated value replaces the earlier entry in
    // m_pages, while both pages stay in the stack.
    pages->addWidget(page);
    return form;
}

void TPageBuilder::build(const QList<TPanelRow> &rows, QFormLayout *form, QStackedWidget *pages)
{
    // target moves into groups and sub-pages, while pageForm stays on the page. This way a new
    // group or sub-page stack lands on the page rather than inside the previous group.
    QFormLayout *pageForm = form; // the page's own form
    QFormLayout *target = form;   // where the next control goes
    QStackedWidget *subPages = nullptr;
    for (const TPanelRow &row : rows) {
        switch (row.Kind) {
        case TRowKind::Page:
            // Each Page row starts a fresh form; any control rows before the first Page row go
            // into form.
            pageForm = target = newPage(row, pages);
            subPages = nullptr;
            break;
        case TRowKind::Group: {
            auto *g = new TCollapsibleGroup;
            name(g, row.name());
            captioned(m_b, g, &TCollapsibleGroup::setCaption, row.Caption);
            pageForm->addRow(g);
            auto *inner = new QWidget;
            // Rows after a group go into its inner form until the next container row.
            target = newForm(inner);
            target->setContentsMargins(0, 0, 0, 0);
            g->bodyLayout()->addWidget(inner);
            subPages = nullptr;
            break;
        }
        case TRowKind::SubPages:
            // The stack sits on the page form, and rows that come before its first SubPage row
            // still go to the page form.
            subPages = new TCurrentPageStack;
            name(subPages, row.name());
            pageForm->addRow(subPages);
            target = pageForm;
            break;
        case TRowKind::SubPage: {
            auto *sub = new QWidget;
            name(sub, row.name());
            target = newForm(sub);
            target->setContentsMargins(0, 0, 0, 0);
            // A SubPage row needs an earlier SubPages row since the last Page or Group row,
            // because those rows reset subPages to null.
            subPages->addWidget(sub);
            break;
        }
        default:
            // Every other kind is a control row, which make builds and place lays out in the
            // current target form.
            place(row, make(row), target);
        }
    }
}
