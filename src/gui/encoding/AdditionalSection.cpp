#include "gui/encoding/AdditionalSection.h"

#include "gui/encoding/PanelBinder.h"
#include "core/i18n/AppStrings.h"

#include <QCheckBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QStylePainter>
#include <QVBoxLayout>

// ---- highlighter

TParamsHighlighter::TParamsHighlighter(QTextDocument *doc, bool dark) : QSyntaxHighlighter(doc)
{
    setDark(dark);
}

void TParamsHighlighter::setDark(bool dark)
{
    QTextCharFormat option, quoted, number, comment;
    option.setForeground(dark ? QColor(120, 190, 255) : QColor(0, 70, 170));
    option.setFontWeight(QFont::Bold);
    quoted.setForeground(dark ? QColor(230, 200, 120) : QColor(150, 60, 0));
    quoted.setBackground(dark ? QColor(70, 60, 30) : QColor(255, 244, 214));
    number.setForeground(dark ? QColor(240, 140, 200) : QColor(170, 0, 120));
    comment.setForeground(dark ? QColor(140, 150, 140) : QColor(110, 120, 110));
    comment.setFontItalic(true);
    m_formats = {{Option, option}, {Quoted, quoted}, {Number, number}, {Comment, comment}};
    rehighlight();
}

void TParamsHighlighter::highlightBlock(const QString &text)
{
    static const QRegularExpression option(QStringLiteral("(?<![\\w\"'])-{1,2}[A-Za-z_][\\w:.\\-]*"));
    static const QRegularExpression number(QStringLiteral("(?<![\\w.\\-])-?\\d+(?:\\.\\d+)?[kKmMG]?(?![\\w])"));
    // Quoted parts first: nothing inside them is an option, a number or a comment.
    QList<std::pair<int, int>> quotes;
    int comment = -1;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            const int end = text.indexOf(c, i + 1);
            const int stop = end < 0 ? text.size() - 1 : end;
            quotes.append({i, stop - i + 1});
            i = stop;
        } else if (c == QLatin1Char('#')) {
            comment = i;
            break;
        }
    }
    const auto inQuotes = [&quotes](int pos) {
        for (const auto &q : quotes)
            if (pos >= q.first && pos < q.first + q.second)
                return true;
        return false;
    };
    const int limit = comment < 0 ? text.size() : comment;
    for (auto it = number.globalMatch(text.left(limit)); it.hasNext();) {
        const auto m = it.next();
        if (!inQuotes(m.capturedStart()))
            setFormat(int(m.capturedStart()), int(m.capturedLength()), m_formats.value(Number));
    }
    for (auto it = option.globalMatch(text.left(limit)); it.hasNext();) {
        const auto m = it.next();
        if (!inQuotes(m.capturedStart()))
            setFormat(int(m.capturedStart()), int(m.capturedLength()), m_formats.value(Option));
    }
    for (const auto &q : quotes)
        setFormat(q.first, q.second, m_formats.value(Quoted));
    if (comment >= 0)
        setFormat(comment, int(text.size()) - comment, m_formats.value(Comment));
}

TUserParamsColors UserParamsColors(int memo, bool dark)
{
    if (memo == 1)
        return dark ? TUserParamsColors{QColor(53, 104, 77), QColor(225, 240, 230)}
                    : TUserParamsColors{QColor(179, 215, 194), QColor(25, 70, 45)};
    return dark ? TUserParamsColors{QColor(60, 80, 120), QColor(225, 232, 245)}
                : TUserParamsColors{QColor(190, 207, 235), QColor(30, 50, 100)};
}

// ---- parameter order list

class TParamOrderDelegate : public QStyledItemDelegate
{
public:
    explicit TParamOrderDelegate(TParamOrderCombo *c) : QStyledItemDelegate(c), m_c(c) {}
    void paint(QPainter *p, const QStyleOptionViewItem &o, const QModelIndex &i) const override
    {
        m_c->paintRow(p, o.rect, i.row(), o.state & QStyle::State_Selected);
    }
    QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        return {m_c->width(), m_c->fontMetrics().height() + 8};
    }

private:
    TParamOrderCombo *m_c;
};

TParamOrderCombo::TParamOrderCombo(QWidget *parent) : QComboBox(parent)
{
    setObjectName(QStringLiteral("cbParamOrder"));
    setItemDelegate(new TParamOrderDelegate(this));
    for (const TListRow &r : SettingListRows(TSettingList::ParamOrder))
        addItem(QStringList{r.Value, r.Description, r.Column3}.join(QLatin1Char(' ')),
                QStringList{r.Value, r.Description, r.Column3});
}

void TParamOrderCombo::setDark(bool dark)
{
    m_dark = dark;
    update();
}

std::pair<QColor, QColor> TParamOrderCombo::cellColors(const QString &part) const
{
    if (part == QLatin1String("A"))
        return {QColor(100, 100, 100), QColor(250, 250, 250)};
    const TUserParamsColors c = UserParamsColors(part == QLatin1String("CL1") ? 1 : 2, m_dark);
    return {c.Background, c.Label};
}

void TParamOrderCombo::paintRow(QPainter *p, const QRect &r, int row, bool selected) const
{
    const QStringList cells = itemData(row).toStringList();
    if (cells.isEmpty())
        return;
    p->save();
    const int w = r.width() / int(cells.size());
    QFont f = font();
    f.setBold(true);
    p->setFont(f);
    for (int c = 0; c < cells.size(); ++c) {
        const QRect cell(r.left() + c * w, r.top(), c == cells.size() - 1 ? r.width() - c * w : w, r.height());
        auto [bg, fg] = cellColors(cells.at(c));
        if (selected) {
            bg = palette().color(QPalette::Highlight);
            fg = palette().color(QPalette::HighlightedText);
        }
        p->fillRect(cell.adjusted(1, 1, -1, -1), bg);
        p->setPen(fg);
        p->drawText(cell, Qt::AlignCenter, cells.at(c));
    }
    p->restore();
}

void TParamOrderCombo::paintEvent(QPaintEvent *)
{
    QStylePainter p(this);
    QStyleOptionComboBox opt;
    initStyleOption(&opt);
    opt.currentText.clear();
    p.drawComplexControl(QStyle::CC_ComboBox, opt);
    if (currentIndex() < 0)
        return;
    const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, this);
    paintRow(&p, field.adjusted(0, 1, 0, -1), currentIndex(), false);
}

// ---- section

namespace {

QSpinBox *timeSpin(TPanelBinder *b, TIntRange range, int EncoderSettings::*field, const char *name)
{
    auto *s = new QSpinBox;
    s->setObjectName(QString::fromLatin1(name));
    s->setRange(range.Min, range.Max);
    s->setAlignment(Qt::AlignRight);
    b->spin(s, field);
    return s;
}

} // namespace

TAdditionalSection::TAdditionalSection(TPanelBinder *binder, int *afterConversion, QWidget *parent)
    : QWidget(parent), m_b(binder), m_afterConversion(afterConversion)
{
    setObjectName(QStringLiteral("AdditionalSection"));
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(6);

    auto *after = new QFormLayout;
    after->setRowWrapPolicy(QFormLayout::WrapLongRows);
    auto *lblAfter = new QLabel;
    cbAfterConversion = new QComboBox;
    cbAfterConversion->setObjectName(QStringLiteral("cbAfterConversion"));
    for (int i = 0; i < 3; ++i)
        cbAfterConversion->addItem(QString());
    after->addRow(lblAfter, cbAfterConversion);
    v->addLayout(after);
    connect(cbAfterConversion, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (m_b->isUpdating() || i < 0)
            return;
        *m_afterConversion = i;
        Q_EMIT afterConversionChanged(i);
    });

    // Time range: a check box per offset, then its four fields under their captions.
    auto *gbTime = new QGroupBox;
    gbTime->setObjectName(QStringLiteral("gbTimeRange"));
    auto *g = new QGridLayout(gbTime);
    g->setHorizontalSpacing(6);
    g->setVerticalSpacing(2);
    chTimeStart = new QCheckBox;
    chTimeStart->setObjectName(QStringLiteral("chTimeStart"));
    chTimeEnd = new QCheckBox;
    chTimeEnd->setObjectName(QStringLiteral("chTimeEnd"));
    m_b->check(chTimeStart, &EncoderSettings::TimeStart);
    m_b->check(chTimeEnd, &EncoderSettings::TimeEnd);
    using S = EncoderSettings;
    const TIntRange ranges[4] = {HoursRange, MinutesRange, SecondsRange, MillisecondsRange};
    int S::*startFields[4] = {&S::TimeStartH, &S::TimeStartM, &S::TimeStartS, &S::TimeStartMs};
    int S::*endFields[4] = {&S::TimeEndH, &S::TimeEndM, &S::TimeEndS, &S::TimeEndMs};
    const char *startNames[4] = {"spTimeStartH", "spTimeStartM", "spTimeStartS", "spTimeStartMs"};
    const char *endNames[4] = {"spTimeEndH", "spTimeEndM", "spTimeEndS", "spTimeEndMs"};
    QString TMainModuleStrings::*captions[4] = {&TMainModuleStrings::lblTimeH, &TMainModuleStrings::lblTimeM,
                                                &TMainModuleStrings::lblTimeS, &TMainModuleStrings::lblTimeMs};
    const auto fieldsRow = [&](int row, QCheckBox *check, int S::*const *fields, const char *const *names,
                               TPanelControl id) {
        g->addWidget(check, row, 0, 1, 4);
        for (int i = 0; i < 4; ++i) {
            auto *cap = new QLabel;
            QString TMainModuleStrings::*m = captions[i];
            m_b->text([cap, m](const TAppStrings &t) { cap->setText(LabelText(t.Main.*m)); });
            auto *sp = timeSpin(m_b, ranges[i], fields[i], names[i]);
            g->addWidget(cap, row + 1, i);
            g->addWidget(sp, row + 2, i);
            m_governed[id] << sp << cap;
        }
    };
    fieldsRow(0, chTimeStart, startFields, startNames, TPanelControl::TimeStartFields);
    g->setRowMinimumHeight(3, 6);
    fieldsRow(4, chTimeEnd, endFields, endNames, TPanelControl::TimeEndFields);
    v->addWidget(gbTime);

    // User parameters and their order.
    auto *gbParams = new QGroupBox;
    gbParams->setObjectName(QStringLiteral("gbFFmpegParams"));
    auto *pv = new QVBoxLayout(gbParams);
    QLabel *cap1 = nullptr, *cap2 = nullptr;
    pv->addWidget(memoPanel(1, memoCL1, cap1));
    pv->addWidget(memoPanel(2, memoCL2, cap2));
    const auto memoBinding = [this](QPlainTextEdit *edit, QStringList EncoderSettings::*field) {
        m_b->custom([this, edit, field] {
            const QString text = (m_b->settings().*field).join(QLatin1Char('\n'));
            if (edit->toPlainText() != text)
                edit->setPlainText(text);
        });
        connect(edit, &QPlainTextEdit::textChanged, this, [this, edit, field] {
            const QString text = edit->toPlainText();
            m_b->commit([text, field](EncoderSettings &s) {
                s.*field = text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
            });
        });
    };
    memoBinding(memoCL1, &EncoderSettings::UserParamsCL1);
    memoBinding(memoCL2, &EncoderSettings::UserParamsCL2);

    auto *orderForm = new QFormLayout;
    orderForm->setRowWrapPolicy(QFormLayout::WrapLongRows);
    auto *lblOrder = new QLabel;
    cbParamOrder = new TParamOrderCombo;
    m_b->combo(cbParamOrder, &EncoderSettings::ParamOrder);
    orderForm->addRow(lblOrder, cbParamOrder);
    pv->addLayout(orderForm);
    QLabel *legend[3];
    for (auto *&l : legend) {
        l = new QLabel;
        l->setIndent(4);
        pv->addWidget(l);
    }
    v->addWidget(gbParams);

    m_b->text([=, this](const TAppStrings &s) {
        const TMainModuleStrings &t = s.Main;
        lblAfter->setText(LabelText(t.lblAfterConversion));
        cbAfterConversion->setItemText(0, LabelText(t.cbAfterConversion_DoNothing));
        cbAfterConversion->setItemText(1, LabelText(t.cbAfterConversion_CloseApplication));
        cbAfterConversion->setItemText(2, LabelText(t.cbAfterConversion_CloseWindows));
        gbTime->setTitle(LabelText(t.gbTimeRange));
        chTimeStart->setText(LabelText(t.chTimeStart));
        chTimeEnd->setText(LabelText(t.chTimeEnd));
        gbParams->setTitle(LabelText(t.gbFFmpegParams));
        lblOrder->setText(LabelText(t.cbParamOrder));
        legend[0]->setText(LabelText(t.lblParamOrder_App));
        legend[1]->setText(LabelText(t.lblParamOrder_CL1));
        legend[2]->setText(LabelText(t.lblParamOrder_CL2));
    });
    setDark(false);
}

QWidget *TAdditionalSection::memoPanel(int memo, QPlainTextEdit *&edit, QLabel *&caption)
{
    auto *panel = new QWidget;
    panel->setObjectName(QStringLiteral("pnCL%1").arg(memo));
    panel->setAutoFillBackground(true);
    auto *l = new QVBoxLayout(panel);
    l->setContentsMargins(4, 2, 4, 4);
    l->setSpacing(2);
    caption = new QLabel(QStringLiteral("CL%1").arg(memo));
    QFont f = caption->font();
    f.setBold(true);
    caption->setFont(f);
    edit = new QPlainTextEdit;
    edit->setObjectName(QStringLiteral("memoCL%1").arg(memo));
    edit->setLineWrapMode(QPlainTextEdit::NoWrap);
    edit->setTabChangesFocus(true);
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    edit->setFont(mono);
    edit->setFixedHeight(QFontMetrics(mono).lineSpacing() * 4 + 12);
    l->addWidget(caption);
    l->addWidget(edit);
    m_memoPanels << panel;
    m_memoCaptions << caption;
    m_highlighters << new TParamsHighlighter(edit->document());
    return panel;
}

void TAdditionalSection::refreshAfterConversion()
{
    const TPanelBinder::Updating guard(m_b);
    const int i = *m_afterConversion;
    cbAfterConversion->setCurrentIndex(i >= 0 && i < cbAfterConversion->count() ? i : 0);
}

void TAdditionalSection::setDark(bool dark)
{
    for (int i = 0; i < m_memoPanels.size(); ++i) {
        const TUserParamsColors c = UserParamsColors(i + 1, dark);
        QPalette pal = m_memoPanels.at(i)->palette();
        pal.setColor(QPalette::Window, c.Background);
        m_memoPanels.at(i)->setPalette(pal);
        QPalette lp = m_memoCaptions.at(i)->palette();
        lp.setColor(QPalette::WindowText, c.Label);
        m_memoCaptions.at(i)->setPalette(lp);
        m_highlighters.at(i)->setDark(dark);
    }
    cbParamOrder->setDark(dark);
}
