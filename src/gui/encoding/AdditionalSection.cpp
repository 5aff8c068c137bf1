/*
 * Builds the Additional settings section: the after-conversion choice and the
 * simultaneous-conversion count, the loudness group, the time-range grid and the user-parameter
 * memos with their order list. The loudness controls are made here and bound by hand. A refresher
 * registered with the binder copies the settings into them, and their change signals commit edits
 * back through the binder. The time-range, memo and order controls come from TPageBuilder over
 * AdditionalRows and are placed by their row kind. All texts are set in one callback passed to the
 * binder's text(), which also reapplies the stream-copy tooltip, and setDark recolours the memo
 * panels, their highlighters and the order list's parts.
 */
#include "gui/encoding/AdditionalSection.h"

#include "core/i18n/AppStrings.h"
#include "gui/controls/ParamOrderCombo.h"
#include "gui/controls/ParamsHighlighter.h"
#include "gui/encoding/PageBuilder.h"
#include "gui/encoding/PanelBinder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

// Memo 1 gets the green pair and any other number, 2 included, gets the blue pair. Each pair is
// background then caption colour: a dark background with light text for dark styles, and the
// reverse for light ones.
TUserParamsColors UserParamsColors(int memo, bool dark)
{
    if (memo == 1)
        return dark ? TUserParamsColors{QColor(53, 104, 77), QColor(225, 240, 230)}
                    : TUserParamsColors{QColor(179, 215, 194), QColor(25, 70, 45)};
    return dark ? TUserParamsColors{QColor(60, 80, 120), QColor(225, 232, 245)}
                : TUserParamsColors{QColor(190, 207, 235), QColor(30, 50, 100)};
}

// The binder and the afterConversion int must outlive the section, because its lambdas call m_b
// and the after-conversion list writes through the pointer; the chosen action is not part of
// EncoderSettings.
TAdditionalSection::TAdditionalSection(TPanelBinder *binder, int *afterConversion, QWidget *parent)
    : QWidget(parent), m_b(binder), m_afterConversion(afterConversion)
{
    setObjectName(QStringLiteral("AdditionalSection"));
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(6);

    // The after-conversion action belongs to the conversion run, not to the settings.
    auto *after = new QFormLayout;
    after->setRowWrapPolicy(QFormLayout::WrapLongRows);
    auto *lblAfter = new QLabel;
    cbAfterConversion = new QComboBox;
    cbAfterConversion->setObjectName(QStringLiteral("cbAfterConversion"));
    // Three empty items are reserved here; the text callback fills items 0 to 2, so this count
    // must match those three setItemText calls.
    for (int i = 0; i < 3; ++i)
        cbAfterConversion->addItem(QString());
    after->addRow(lblAfter, cbAfterConversion);
    auto *lblSimultaneous = new QLabel;
    spedSimultaneousConversions = new QSpinBox;
    spedSimultaneousConversions->setObjectName(QStringLiteral("spedSimultaneousConversions"));
    // QSpinBox clamps setValue to this range, so a stored count of 0 shows and reports 1, and 100
    // shows and reports 64.
    spedSimultaneousConversions->setRange(1, 64);
    lblSimultaneous->setBuddy(spedSimultaneousConversions);
    after->addRow(lblSimultaneous, spedSimultaneousConversions);
    v->addLayout(after);
    // refreshAfterConversion sets the index while the binder is updating, so the handler neither
    // writes back nor emits then; i is -1 only when the list has no current item.
    connect(cbAfterConversion, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (m_b->isUpdating() || i < 0)
            return;
        *m_afterConversion = i;
        Q_EMIT afterConversionChanged(i);
    });

    // Loudness: normalising (its target and ceiling only when it is on) and ReplayGain tags.
    auto *gbLoudness = new QGroupBox;
    gbLoudness->setObjectName(QStringLiteral("gbLoudness"));
    auto *loudness = new QFormLayout(gbLoudness);
    loudness->setRowWrapPolicy(QFormLayout::WrapLongRows);
    loudness->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    // Each list gets three empty items, one per mode constant, whose texts the callback sets by
    // those constants (lmOff..lmAlbum, rgOff..rgAlbum).
    const auto list = [](const char *name) {
        auto *cb = new QComboBox;
        cb->setObjectName(QString::fromLatin1(name));
        for (int i = 0; i < 3; ++i)
            cb->addItem(QString());
        return cb;
    };
    // One decimal and a 0.1 step; acceleration lets a held arrow move through the range faster.
    const auto level = [](const char *name, double min, double max, const char *unit) {
        auto *sp = new QDoubleSpinBox;
        sp->setObjectName(QString::fromLatin1(name));
        sp->setDecimals(1);
        sp->setRange(min, max);
        sp->setSingleStep(0.1);
        sp->setSuffix(QString::fromLatin1(unit));
        sp->setAlignment(Qt::AlignRight);
        sp->setAccelerated(true);
        return sp;
    };
    cbLoudnessMode = list("cbLoudnessMode");
    spLoudnessTarget = level("spLoudnessTarget", LoudnessTargetMin, LoudnessTargetMax, " LUFS");
    spLoudnessTruePeak = level("spLoudnessTruePeak", TruePeakMin, TruePeakMax, " dBTP");
    cbReplayGainTags = list("cbReplayGainTags");
    m_lblLoudnessMode = new QLabel;
    auto *lblTarget = new QLabel;
    auto *lblTruePeak = new QLabel;
    auto *lblReplayGain = new QLabel;
    loudness->addRow(m_lblLoudnessMode, cbLoudnessMode);
    loudness->addRow(lblTarget, spLoudnessTarget);
    loudness->addRow(lblTruePeak, spLoudnessTruePeak);
    loudness->addRow(lblReplayGain, cbReplayGainTags);
    // The buddies let each label's mnemonic move focus to its field.
    for (auto [label, field] : {std::pair<QLabel *, QWidget *>{m_lblLoudnessMode, cbLoudnessMode},
                                {lblTarget, spLoudnessTarget},
                                {lblTruePeak, spLoudnessTruePeak},
                                {lblReplayGain, cbReplayGainTags}})
        label->setBuddy(field);
    v->addWidget(gbLoudness);

    // Stored values outside the list fall back to item 0: a mode of 5 with three items shows the
    // first item.
    m_b->addRefresher([this] {
        const TLoudnessSettings &l = m_b->settings().Loudness;
        cbLoudnessMode->setCurrentIndex(int(l.LoudnessMode) < cbLoudnessMode->count() ? int(l.LoudnessMode) : 0);
        spLoudnessTarget->setValue(l.LoudnessTarget);
        spLoudnessTruePeak->setValue(l.LoudnessTruePeak);
        cbReplayGainTags->setCurrentIndex(int(l.ReplayGainTags) < cbReplayGainTags->count() ? int(l.ReplayGainTags) : 0);
    });
    connect(cbLoudnessMode, &QComboBox::currentIndexChanged, this, [this](int i) {
        // Only indexes inside the enum range are committed, so the -1 of an emptied list changes
        // nothing.
        if (i >= lmOff && i <= lmAlbum)
            m_b->commit([i](EncoderSettings &s) { s.Loudness.LoudnessMode = TLoudnessMode(i); });
    });
    // Every step of the spin box commits at once, so the settings follow each click or keystroke.
    connect(spLoudnessTarget, &QDoubleSpinBox::valueChanged, this,
            [this](double v) { m_b->commit([v](EncoderSettings &s) { s.Loudness.LoudnessTarget = v; }); });
    connect(spLoudnessTruePeak, &QDoubleSpinBox::valueChanged, this,
            [this](double v) { m_b->commit([v](EncoderSettings &s) { s.Loudness.LoudnessTruePeak = v; }); });
    connect(cbReplayGainTags, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (i >= rgOff && i <= rgAlbum)
            m_b->commit([i](EncoderSettings &s) { s.Loudness.ReplayGainTags = TReplayGainTags(i); });
    });

    // Time range: a check box per offset, then its four fields under their captions.
    auto *gbTime = new QGroupBox;
    gbTime->setObjectName(QStringLiteral("gbTimeRange"));
    // The grid stays empty here and is filled by the row loop below.
    auto *g = new QGridLayout(gbTime);
    g->setHorizontalSpacing(6);
    g->setVerticalSpacing(2);
    v->addWidget(gbTime);

    // User parameters and their order.
    auto *gbParams = new QGroupBox;
    gbParams->setObjectName(QStringLiteral("gbFFmpegParams"));
    auto *pv = new QVBoxLayout(gbParams);
    btnFFmpegParamsInfo = new QToolButton;
    btnFFmpegParamsInfo->setObjectName(QStringLiteral("btnFFmpegParamsInfo"));
    btnFFmpegParamsInfo->setText(QStringLiteral("Info"));
    connect(btnFFmpegParamsInfo, &QToolButton::clicked, this, &TAdditionalSection::ffmpegHelpRequested);
    auto *infoRow = new QHBoxLayout;
    infoRow->setContentsMargins(0, 0, 0, 0);
    infoRow->addStretch(1);
    infoRow->addWidget(btnFFmpegParamsInfo);
    pv->addLayout(infoRow);
    auto *orderForm = new QFormLayout;
    orderForm->setRowWrapPolicy(QFormLayout::WrapLongRows);

    TPageBuilder b(m_b);
    // Starting at -4 puts the first check box in grid row 0. Each offset takes four rows: check
    // box, captions, fields, and a 6-pixel spacer before the next one. Traced: first check top=0,
    // captions row 1, fields row 2; second check top=4, row 3 gets the spacer, captions row 5,
    // fields row 6.
    int top = -4; // grid row of the current offset's check box
    int column = 0;
    for (const TPanelRow &row : AdditionalRows()) {
        const TPageBuilder::TControl c = b.make(row);
        switch (row.Kind) {
        case TRowKind::Check:
            top += 4;
            if (top > 0)
                g->setRowMinimumHeight(top - 1, 6);
            // The check box spans the four field columns, and column restarts at 0 so the offset's
            // spins start at the left.
            g->addWidget(c.Widget, top, 0, 1, 4);
            column = 0;
            break;
        case TRowKind::Spin:
            // Spin rows go left to right in the current offset's columns, caption above field.
            g->addWidget(c.Caption, top + 1, column);
            g->addWidget(c.Widget, top + 2, column);
            ++column;
            break;
        case TRowKind::Lines:
            // Lines rows are the memos; each is wrapped in its coloured panel in the order
            // AdditionalRows lists them.
            pv->addWidget(memoPanel(qobject_cast<QPlainTextEdit *>(c.Widget)));
            break;
        default:
            // Any other row kind, such as the order list, goes into the form that is added below
            // the memos.
            orderForm->addRow(c.Caption, c.Field);
            break;
        }
    }
    // The builder's governed map is extended with the hand-made loudness controls and their
    // labels, so the enabling rules grey the label together with its field.
    m_governed = b.governed();
    m_governed[TPanelControl::LoudnessMode] << cbLoudnessMode << m_lblLoudnessMode;
    m_governed[TPanelControl::LoudnessLevels] << spLoudnessTarget << lblTarget << spLoudnessTruePeak << lblTruePeak;
    // These are looked up by the object names given in AdditionalRows.
    chTimeStart = b.find<QCheckBox>("chTimeStart");
    chTimeEnd = b.find<QCheckBox>("chTimeEnd");
    memoCL1 = b.find<QPlainTextEdit>("memoCL1");
    memoCL2 = b.find<QPlainTextEdit>("memoCL2");
    cbParamOrder = b.find<TParamOrderCombo>("cbParamOrder");

    pv->addLayout(orderForm);
    // Three legend lines under the order list; the text callback fills them for the app part, CL1
    // and CL2.
    QLabel *legend[3];
    for (auto *&l : legend) {
        l = new QLabel;
        l->setIndent(4);
        pv->addWidget(l);
    }
    v->addWidget(gbParams);

    // The local widget pointers are captured by value, so the callback still reaches them after
    // the constructor returns; it runs on each language change.
    m_b->text([=, this](const TAppStrings &s) {
        const TMainModuleStrings &t = s.Main;
        lblAfter->setText(LabelText(t.lblAfterConversion));
        cbAfterConversion->setItemText(0, LabelText(t.cbAfterConversion_DoNothing));
        cbAfterConversion->setItemText(1, LabelText(t.cbAfterConversion_CloseApplication));
        cbAfterConversion->setItemText(2, LabelText(t.cbAfterConversion_CloseWindows));
        lblSimultaneous->setText(LabelText(s.Own.lblSimultaneousConversions));
        gbTime->setTitle(LabelText(t.gbTimeRange));
        gbParams->setTitle(LabelText(t.gbFFmpegParams));
        legend[0]->setText(LabelText(t.lblParamOrder_App));
        legend[1]->setText(LabelText(t.lblParamOrder_CL1));
        legend[2]->setText(LabelText(t.lblParamOrder_CL2));
        const TOwnModuleStrings &o = s.Own;
        gbLoudness->setTitle(LabelText(o.gbLoudness));
        m_lblLoudnessMode->setText(LabelText(o.lblLoudnessMode));
        lblTarget->setText(LabelText(o.lblLoudnessTarget));
        lblTruePeak->setText(LabelText(o.lblTruePeak));
        lblReplayGain->setText(LabelText(o.lblReplayGainTags));
        cbLoudnessMode->setItemText(lmOff, LabelText(o.cbLoudnessMode_Off));
        cbLoudnessMode->setItemText(lmTrack, LabelText(o.cbLoudnessMode_Track));
        cbLoudnessMode->setItemText(lmAlbum, LabelText(o.cbLoudnessMode_Album));
        cbReplayGainTags->setItemText(rgOff, LabelText(o.cbReplayGain_Off));
        cbReplayGainTags->setItemText(rgTrack, LabelText(o.cbReplayGain_Track));
        cbReplayGainTags->setItemText(rgAlbum, LabelText(o.cbReplayGain_Album));
        m_streamCopyHint = LabelText(o.hintLoudnessStreamCopy);
        // The hint text is stored and the tooltip rebuilt with the last stream-copy state, so a
        // language change while the audio is copied updates the tooltip in place.
        showStreamCopyHint(m_streamCopied);
    });
    // Runs last because the memo panels and cbParamOrder exist only after the row loop; light
    // colours hold until a style is applied.
    setDark(false);
}

// A memo on a panel of its colour, under its caption ("CL1", "CL2").
QWidget *TAdditionalSection::memoPanel(QPlainTextEdit *edit)
{
    // The memo's object name less its first four letters gives the part: "memoCL1" becomes "CL1",
    // the panel "pnCL1" and its caption "CL1".
    const QString part = edit->objectName().mid(4);
    auto *panel = new QWidget;
    panel->setObjectName(QStringLiteral("pn") + part);
    panel->setAutoFillBackground(true);
    auto *l = new QVBoxLayout(panel);
    l->setContentsMargins(4, 2, 4, 4);
    l->setSpacing(2);
    auto *caption = new QLabel(part);
    QFont f = caption->font();
    f.setBold(true);
    caption->setFont(f);
    l->addWidget(caption);
    l->addWidget(edit);
    // The three lists grow in step, so index i of each belongs to the same memo; setDark relies on
    // that pairing.
    m_memoPanels << panel;
    m_memoCaptions << caption;
    m_highlighters << new TParamsHighlighter(edit->document());
    return panel;
}

void TAdditionalSection::showStreamCopyHint(bool copied)
{
    // The state is stored so the text callback can rebuild the tooltip in a new language.
    m_streamCopied = copied;
    // Rich text, so the long reason wraps in its tooltip.
    const QString hint = copied ? QStringLiteral("<qt>%1</qt>").arg(m_streamCopyHint.toHtmlEscaped()) : QString();
    cbLoudnessMode->setToolTip(hint);
    m_lblLoudnessMode->setToolTip(hint);
}

void TAdditionalSection::refreshAfterConversion()
{
    // The guard makes the list's change handler return, so restoring the index neither writes the
    // int back nor emits afterConversionChanged.
    const TPanelBinder::Updating guard(m_b);
    const int i = *m_afterConversion;
    // An index outside the list, such as -1 or 3, shows item 0.
    cbAfterConversion->setCurrentIndex(i >= 0 && i < cbAfterConversion->count() ? i : 0);
}

void TAdditionalSection::setDark(bool dark)
{
    // Panels are coloured in creation order as memo 1, 2 and so on; a third panel would get the
    // blue pair, since any number but 1 does.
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
    // "A" stays grey; each memo's part takes the colours of its panel and caption.
    cbParamOrder->setPartColors(QStringLiteral("A"), QColor(100, 100, 100), QColor(250, 250, 250));
    // The loop numbers match the parts "CL1" and "CL2" to the same pairs the memo panels use.
    for (int memo = 1; memo <= 2; ++memo) {
        const TUserParamsColors c = UserParamsColors(memo, dark);
        cbParamOrder->setPartColors(QStringLiteral("CL%1").arg(memo), c.Background, c.Label);
    }
}
