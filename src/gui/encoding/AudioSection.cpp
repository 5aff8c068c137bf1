#include "gui/encoding/AudioSection.h"

#include "gui/controls/CollapsibleGroup.h"
#include "gui/controls/HtmlLabel.h"
#include "gui/controls/MultiColumnCombo.h"
#include "core/encoding/OutputFormats.h"
#include "gui/encoding/PanelBinder.h"
#include "core/i18n/AppStrings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QStackedWidget>
#include <QToolButton>

namespace {

using Member = QString TMainModuleStrings::*;

QLabel *makeLabel(TPanelBinder *b, Member m, QWidget *parent = nullptr)
{
    auto *l = new QLabel(parent);
    l->setWordWrap(false);
    b->text([l, m](const TAppStrings &t) { l->setText(LabelText(t.Main.*m)); });
    return l;
}

QCheckBox *makeCheck(TPanelBinder *b, Member m, bool EncoderSettings::*field)
{
    auto *c = new QCheckBox;
    b->text([c, m](const TAppStrings &t) { c->setText(LabelText(t.Main.*m)); });
    b->check(c, field);
    return c;
}

QSpinBox *makeSpin(TPanelBinder *b, TIntRange range, int EncoderSettings::*field, const QString &suffix = {},
                   int step = 1)
{
    auto *s = new QSpinBox;
    s->setRange(range.Min, range.Max);
    s->setSingleStep(step);
    if (!suffix.isEmpty())
        s->setSuffix(suffix);
    s->setAccelerated(true);
    b->spin(s, field);
    return s;
}

QFormLayout *newForm(QWidget *w)
{
    auto *f = new QFormLayout(w);
    f->setRowWrapPolicy(QFormLayout::WrapLongRows);
    f->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    f->setLabelAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    f->setContentsMargins(6, 4, 6, 6);
    f->setHorizontalSpacing(8);
    f->setVerticalSpacing(5);
    return f;
}

QList<QStringList> rowsOf(TSettingList list)
{
    QList<QStringList> out;
    for (const TListRow &r : SettingListRows(list))
        out << QStringList{r.Value, r.Description, r.Column3, r.Column4};
    return out;
}

QWidget *hbox(std::initializer_list<QWidget *> widgets, int stretchAfter = -1)
{
    auto *w = new QWidget;
    auto *l = new QHBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(4);
    int i = 0;
    for (QWidget *x : widgets) {
        l->addWidget(x);
        if (i++ == stretchAfter)
            l->addStretch(1);
    }
    return w;
}

// A stack as tall as its shown page, not as its tallest one.
class TCurrentPageStack : public QStackedWidget
{
public:
    TCurrentPageStack()
    {
        // The stacked layout would pin the minimum height to the tallest page.
        layout()->setSizeConstraint(QLayout::SetNoConstraint);
        connect(this, &QStackedWidget::currentChanged, this, [this] { updateGeometry(); });
    }
    QSize sizeHint() const override { return currentWidget() ? currentWidget()->sizeHint() : QSize(); }
    QSize minimumSizeHint() const override
    {
        return currentWidget() ? currentWidget()->minimumSizeHint() : QSize();
    }
    bool hasHeightForWidth() const override { return false; }
};

} // namespace

TAudioSection::TAudioSection(TPanelBinder *binder, QWidget *parent) : QWidget(parent), m_b(binder)
{
    setObjectName(QStringLiteral("AudioSection"));
    auto *form = newForm(this);
    form->setContentsMargins(0, 0, 0, 0);

    lblEncoderWarning = new QLabel(this);
    lblEncoderWarning->setObjectName(QStringLiteral("lblEncoderWarning"));
    lblEncoderWarning->setWordWrap(true);
    lblEncoderWarning->setStyleSheet(QStringLiteral("QLabel { color: rgb(190, 30, 30); }"));
    lblEncoderWarning->setVisible(false);
    form->addRow(lblEncoderWarning);

    // Output format: the sixteen formats, first cell shaded by kind.
    cbOutputFormat = new TMultiColumnCombo(this);
    cbOutputFormat->setObjectName(QStringLiteral("cbOutputFormat"));
    {
        QList<QStringList> rows;
        QList<int> kinds;
        for (int f = 0; f < OutputFormatCount; ++f) {
            const TOutputFormat &of = OutputFormatInfo(f);
            rows << QStringList{QString::fromLatin1(of.Column1), QString::fromLatin1(of.Column2)};
            kinds << int(of.Kind);
        }
        cbOutputFormat->setRows(rows, kinds);
        cbOutputFormat->setMaxVisibleItems(OutputFormatCount);
    }
    m_b->combo(cbOutputFormat, &EncoderSettings::OutputFormat);
    m_b->text([this](const TAppStrings &t) { cbOutputFormat->setCell(ofExtract, 1, t.Main.ExtractAudioStream); });
    form->addRow(makeLabel(m_b, &TMainModuleStrings::lblOutputFormat), cbOutputFormat);

    cbAudioTrack = new QComboBox(this);
    cbAudioTrack->setObjectName(QStringLiteral("cbAudioTrack"));
    cbAudioTrack->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cbAudioTrack->setMinimumContentsLength(10);
    cbAudioTrack->addItem(QString());
    m_b->combo(cbAudioTrack, &EncoderSettings::AudioTrackNo);
    auto *lblTrack = makeLabel(m_b, &TMainModuleStrings::gbAudioTrackNo);
    form->addRow(lblTrack, cbAudioTrack);
    govern(TPanelControl::AudioTrack, {cbAudioTrack, lblTrack});

    // Bitrate: editable, the user may type any text.
    cbAudioBitrate = new QComboBox(this);
    cbAudioBitrate->setObjectName(QStringLiteral("cbAudioBitrate"));
    cbAudioBitrate->setEditable(true);
    cbAudioBitrate->setInsertPolicy(QComboBox::NoInsert);
    cbAudioBitrate->setMaxVisibleItems(20);
    cbAudioBitrate->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cbAudioBitrate->setMinimumContentsLength(6);
    m_b->custom([this] {
        const EncoderSettings &s = m_b->settings();
        cbAudioBitrate->clear();
        cbAudioBitrate->addItem(m_autoWord);
        cbAudioBitrate->addItems(s.AudioBitrateItems);
        cbAudioBitrate->setEditText(s.AudioBitrate);
    });
    connect(cbAudioBitrate, &QComboBox::currentTextChanged, this,
            [this](const QString &t) { m_b->commit([t](EncoderSettings &s) { s.AudioBitrate = t; }); });
    btnAudioBitrateInfo = new QToolButton(this);
    btnAudioBitrateInfo->setObjectName(QStringLiteral("btnAudioBitrateInfo"));
    btnAudioBitrateInfo->setText(QStringLiteral("Info"));
    connect(btnAudioBitrateInfo, &QToolButton::clicked, this, &TAudioSection::bitrateInfoRequested);
    auto *lblBitrate = makeLabel(m_b, &TMainModuleStrings::lblAudioBitrate);
    auto *lblKbit = new QLabel(QStringLiteral("kbit/s"));
    form->addRow(lblBitrate, hbox({cbAudioBitrate, lblKbit, btnAudioBitrateInfo}, 1));
    govern(TPanelControl::AudioBitrate, {cbAudioBitrate, lblBitrate, lblKbit});

    cbAudioSampling = new QComboBox(this);
    cbAudioSampling->setObjectName(QStringLiteral("cbAudioSampling"));
    cbAudioSampling->setEditable(true);
    cbAudioSampling->setInsertPolicy(QComboBox::NoInsert);
    cbAudioSampling->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cbAudioSampling->setMinimumContentsLength(6);
    m_b->custom([this] {
        const EncoderSettings &s = m_b->settings();
        cbAudioSampling->clear();
        cbAudioSampling->addItem(m_autoWord);
        cbAudioSampling->addItems(s.AudioSamplingItems);
        cbAudioSampling->setEditText(s.AudioSampling);
    });
    connect(cbAudioSampling, &QComboBox::currentTextChanged, this,
            [this](const QString &t) { m_b->commit([t](EncoderSettings &s) { s.AudioSampling = t; }); });
    auto *lblSampling = makeLabel(m_b, &TMainModuleStrings::lblAudioSampling);
    auto *lblHz = new QLabel(QStringLiteral("Hz"));
    form->addRow(lblSampling, hbox({cbAudioSampling, lblHz}, 1));
    govern(TPanelControl::AudioSampling, {cbAudioSampling, lblSampling, lblHz});

    cbAudioChannels = listCombo(TSettingList::AudioChannels, &EncoderSettings::AudioChannels);
    cbAudioChannels->setObjectName(QStringLiteral("cbAudioChannels"));
    auto *lblChannels = makeLabel(m_b, &TMainModuleStrings::lblAudioChannels);
    form->addRow(lblChannels, cbAudioChannels);
    govern(TPanelControl::AudioChannels, {cbAudioChannels, lblChannels});

    tbVolume = new QSlider(Qt::Horizontal, this);
    tbVolume->setObjectName(QStringLiteral("tbVolume"));
    tbVolume->setRange(VolumeRange.Min, VolumeRange.Max);
    tbVolume->setPageStep(10);
    tbVolume->setTickPosition(QSlider::TicksBelow);
    tbVolume->setTickInterval(50);
    m_b->slider(tbVolume, &EncoderSettings::Volume);
    lblVolumeFactor = new QLabel(this);
    lblVolumeFactor->setObjectName(QStringLiteral("lblVolumeFactor"));
    lblVolumeFactor->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("3.00x")) + 4);
    lblVolumeFactor->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    connect(tbVolume, &QSlider::valueChanged, lblVolumeFactor,
            [this](int v) { lblVolumeFactor->setText(VolumeFactorText(v)); });
    auto *lblVolume = makeLabel(m_b, &TMainModuleStrings::lblAudioVolume);
    form->addRow(lblVolume, hbox({tbVolume, lblVolumeFactor}));
    govern(TPanelControl::Volume, {tbVolume, lblVolume, lblVolumeFactor});

    cbAudioResampler = listCombo(TSettingList::AudioResampler, &EncoderSettings::AudioResampler);
    cbAudioResampler->setObjectName(QStringLiteral("cbAudioResampler"));
    auto *lblResampler = makeLabel(m_b, &TMainModuleStrings::lblAudioResampler);
    form->addRow(lblResampler, cbAudioResampler);
    govern(TPanelControl::AudioResampler, {cbAudioResampler, lblResampler});

    pcEncoders = new TCurrentPageStack;
    pcEncoders->setObjectName(QStringLiteral("pcEncoders"));
    form->addRow(pcEncoders);
    buildMp3();
    buildOgg();
    buildAac();
    buildOpus();
    buildFlac();
    buildWavPack();
    buildAlac();
    buildWav();
    buildExtract();
    buildNone();
    showPage(TEncoderPage::MP3, 0);
}

void TAudioSection::govern(TPanelControl c, std::initializer_list<QWidget *> widgets)
{
    for (QWidget *w : widgets)
        m_governed[c] << w;
}

TMultiColumnCombo *TAudioSection::listCombo(TSettingList list, int EncoderSettings::*field)
{
    auto *c = new TMultiColumnCombo;
    c->setRows(rowsOf(list));
    c->setMaxVisibleItems(16);
    m_b->combo(c, field);
    return c;
}

QWidget *TAudioSection::buildPage(TEncoderPage p, QFormLayout *&form)
{
    auto *page = new QFrame;
    page->setObjectName(QStringLiteral("pnEncoder") + EncoderPageName(p));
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
    Member titleMember = nullptr;
    switch (p) {
    case TEncoderPage::MP3: titleMember = &TMainModuleStrings::pnEncoderMP3; break;
    case TEncoderPage::OGG: titleMember = &TMainModuleStrings::pnEncoderVorbis; break;
    case TEncoderPage::AAC: titleMember = &TMainModuleStrings::pnEncoderAAC; break;
    case TEncoderPage::OPUS: titleMember = &TMainModuleStrings::pnEncoderOpus; break;
    case TEncoderPage::FLAC: titleMember = &TMainModuleStrings::pnEncoderFLAC; break;
    case TEncoderPage::ALAC: titleMember = &TMainModuleStrings::pnEncoderALAC; break;
    case TEncoderPage::WAVPACK: titleMember = &TMainModuleStrings::pnEncoderWavPack; break;
    case TEncoderPage::WAV: titleMember = &TMainModuleStrings::pnEncoderWAV; break;
    case TEncoderPage::EXTRACT: titleMember = &TMainModuleStrings::pnEncoderExtract; break;
    case TEncoderPage::NONE: break;
    }
    if (titleMember)
        m_b->text([title, titleMember](const TAppStrings &t) { title->setText(LabelText(t.Main.*titleMember)); });
    if (p != TEncoderPage::EXTRACT && p != TEncoderPage::NONE) {
        auto *btn = new QPushButton(header);
        btn->setObjectName(QStringLiteral("btnDefault") + EncoderPageName(p));
        btn->setAutoDefault(false);
        m_b->text([btn](const TAppStrings &t) { btn->setText(LabelText(t.Main.btnSetDefaultEncoderSettings)); });
        connect(btn, &QPushButton::clicked, this, [this, p] { Q_EMIT defaultRequested(p); });
        hl->addWidget(btn);
        m_defaultButtons.insert(p, btn);
    }
    if (p == TEncoderPage::NONE)
        header->setVisible(false);
    outer->addWidget(header);

    auto *body = new QWidget(page);
    form = newForm(body);
    outer->addWidget(body);
    outer->addStretch(1);
    m_pages.insert(p, page);
    pcEncoders->addWidget(page);
    return page;
}

void TAudioSection::buildMp3()
{
    QFormLayout *f = nullptr;
    buildPage(TEncoderPage::MP3, f);
    auto *mode = listCombo(TSettingList::Mp3BitrateMode, &EncoderSettings::Mp3BitrateMode);
    mode->setObjectName(QStringLiteral("cbMp3BitrateMode"));
    auto *lMode = makeLabel(m_b, &TMainModuleStrings::lblBitrateMode);
    f->addRow(lMode, mode);
    govern(TPanelControl::Mp3BitrateMode, {mode, lMode});

    auto *preset = listCombo(TSettingList::Mp3Preset, &EncoderSettings::Mp3Preset);
    preset->setObjectName(QStringLiteral("cbMp3Preset"));
    auto *lPreset = makeLabel(m_b, &TMainModuleStrings::lblLamePreset);
    f->addRow(lPreset, preset);
    govern(TPanelControl::Mp3Preset, {preset, lPreset});

    auto *quality = listCombo(TSettingList::Mp3AlgoQuality, &EncoderSettings::Mp3AlgoQuality);
    quality->setObjectName(QStringLiteral("cbMp3AlgoQuality"));
    auto *lQuality = makeLabel(m_b, &TMainModuleStrings::lblMp3AlgoQuality);
    f->addRow(lQuality, quality);
    govern(TPanelControl::Mp3AlgoQuality, {quality, lQuality});

    auto *chLow = makeCheck(m_b, &TMainModuleStrings::chLowpassFilter, &EncoderSettings::Mp3LowpassFilterEnabled);
    chLow->setObjectName(QStringLiteral("chMp3LowpassFilter"));
    auto *spLow = makeSpin(m_b, LowpassRangeWide, &EncoderSettings::Mp3LowpassFilter, QStringLiteral(" Hz"), 10);
    spLow->setObjectName(QStringLiteral("spMp3LowpassFilter"));
    f->addRow(chLow, spLow);
    govern(TPanelControl::Mp3LowpassCheck, {chLow});
    govern(TPanelControl::Mp3Lowpass, {spLow});

    auto *stereo = listCombo(TSettingList::Mp3StereoMode, &EncoderSettings::Mp3StereoMode);
    stereo->setObjectName(QStringLiteral("cbMp3StereoMode"));
    auto *lStereo = makeLabel(m_b, &TMainModuleStrings::lblStereoMode);
    f->addRow(lStereo, stereo);
    govern(TPanelControl::Mp3StereoMode, {stereo, lStereo});

    auto *reservoir = listCombo(TSettingList::Mp3BitReservoir, &EncoderSettings::Mp3BitReservoir);
    reservoir->setObjectName(QStringLiteral("cbMp3BitReservoir"));
    f->addRow(makeLabel(m_b, &TMainModuleStrings::lblMp3BitReservoir), reservoir);
}

void TAudioSection::buildOgg()
{
    QFormLayout *f = nullptr;
    buildPage(TEncoderPage::OGG, f);
    auto *mode = listCombo(TSettingList::OggBitrateMode, &EncoderSettings::OggBitrateMode);
    mode->setObjectName(QStringLiteral("cbOggBitrateMode"));
    f->addRow(makeLabel(m_b, &TMainModuleStrings::lblBitrateMode), mode);

    auto *preset = listCombo(TSettingList::OggPreset, &EncoderSettings::OggPreset);
    preset->setObjectName(QStringLiteral("cbOggPreset"));
    auto *lPreset = makeLabel(m_b, &TMainModuleStrings::lblVbrPreset);
    f->addRow(lPreset, preset);
    govern(TPanelControl::OggPreset, {preset, lPreset});

    // Rate boxes with a menu of common rates beside each.
    const auto rateRow = [this, f](Member label, int EncoderSettings::*field, const char *name, QSpinBox *&spin,
                                   QToolButton *&button) {
        spin = makeSpin(m_b, OggBitrateRange, field, QStringLiteral(" kbit/s"));
        spin->setObjectName(QString::fromLatin1(name));
        button = new QToolButton;
        button->setObjectName(QStringLiteral("btn") + QString::fromLatin1(name).mid(2));
        button->setText(QStringLiteral("..."));
        button->setPopupMode(QToolButton::InstantPopup);
        auto *menu = new QMenu(button);
        const QList<int> rates = OggRateMenuItems();
        for (int i = 0; i < rates.size(); ++i) {
            // Separators after 96 and after 320.
            if (i > 0 && (rates.at(i - 1) == 96 || rates.at(i - 1) == 320))
                menu->addSeparator();
            QSpinBox *target = spin;
            const int rate = rates.at(i);
            menu->addAction(QStringLiteral("%1 kbit/s").arg(rate), target, [target, rate] { target->setValue(rate); });
        }
        button->setMenu(menu);
        auto *l = makeLabel(m_b, label);
        f->addRow(l, hbox({spin, button}));
        govern(TPanelControl::OggMinMaxBitrate, {spin, button, l});
    };
    rateRow(&TMainModuleStrings::lblMinBitrate, &EncoderSettings::OggMinBitrate, "spOggMinBitrate", spOggMinBitrate,
            btnOggMinBitrate);
    rateRow(&TMainModuleStrings::lblMaxBitrate, &EncoderSettings::OggMaxBitrate, "spOggMaxBitrate", spOggMaxBitrate,
            btnOggMaxBitrate);

    auto *chLow = makeCheck(m_b, &TMainModuleStrings::chLowpassFilter, &EncoderSettings::OggLowpassFilterEnabled);
    chLow->setObjectName(QStringLiteral("chOggLowpassFilter"));
    auto *spLow = makeSpin(m_b, LowpassRangeWide, &EncoderSettings::OggLowpassFilter, QStringLiteral(" Hz"), 10);
    spLow->setObjectName(QStringLiteral("spOggLowpassFilter"));
    f->addRow(chLow, spLow);
    govern(TPanelControl::OggLowpassCheck, {chLow});
    govern(TPanelControl::OggLowpass, {spLow});

    auto *ext = new TMultiColumnCombo;
    ext->setObjectName(QStringLiteral("cbOggVorbisOutputExt"));
    ext->setRows(rowsOf(TSettingList::OggVorbisOutputExt));
    m_b->custom([this, ext] { ext->setCurrentIndex(OggOutputExtension(m_b->settings()) == QLatin1String("oga") ? 1 : 0); });
    connect(ext, &QComboBox::currentIndexChanged, this, [this](int i) {
        m_b->commit([i](EncoderSettings &s) { s.OggVorbisOutputExt = i == 1 ? QStringLiteral("oga") : QStringLiteral("ogg"); });
    });
    auto *lExt = makeLabel(m_b, &TMainModuleStrings::lblOutputFileExt);
    f->addRow(lExt, ext);
    govern(TPanelControl::OggOutputExt, {ext, lExt});
}

void TAudioSection::buildAac()
{
    QFormLayout *f = nullptr;
    buildPage(TEncoderPage::AAC, f);
    cbAacEncoder = listCombo(TSettingList::AacEncoder, &EncoderSettings::AacEncoder);
    cbAacEncoder->setObjectName(QStringLiteral("cbAacEncoder"));
    f->addRow(makeLabel(m_b, &TMainModuleStrings::AacEncoder), cbAacEncoder);

    pcAacEncoders = new TCurrentPageStack;
    pcAacEncoders->setObjectName(QStringLiteral("pcAacEncoders"));
    f->addRow(pcAacEncoders);

    // FDK-AAC
    auto *fdk = new QWidget;
    fdk->setObjectName(QStringLiteral("LIBFDK"));
    auto *ff = newForm(fdk);
    ff->setContentsMargins(0, 0, 0, 0);
    auto *mode = listCombo(TSettingList::AacFdkBitrateMode, &EncoderSettings::AacFdkBitrateMode);
    mode->setObjectName(QStringLiteral("cbAacFdkBitrateMode"));
    ff->addRow(makeLabel(m_b, &TMainModuleStrings::lblBitrateMode), mode);
    auto *preset = listCombo(TSettingList::AacFdkPreset, &EncoderSettings::AacFdkPreset);
    preset->setObjectName(QStringLiteral("cbAacFdkPreset"));
    auto *lPreset = makeLabel(m_b, &TMainModuleStrings::lblVbrMode);
    ff->addRow(lPreset, preset);
    govern(TPanelControl::AacFdkPreset, {preset, lPreset});
    auto *profile = listCombo(TSettingList::AacFdkProfile, &EncoderSettings::AacFdkProfile);
    profile->setObjectName(QStringLiteral("cbAacFdkProfile"));
    auto *lProfile = makeLabel(m_b, &TMainModuleStrings::lblAudioProfile);
    ff->addRow(lProfile, profile);
    govern(TPanelControl::AacFdkProfile, {profile, lProfile});
    auto *chLow = makeCheck(m_b, &TMainModuleStrings::chLowpassFilter, &EncoderSettings::AacFdkLowpassFilterEnabled);
    chLow->setObjectName(QStringLiteral("chAacFdkLowpassFilter"));
    auto *spLow = makeSpin(m_b, LowpassRangeAac, &EncoderSettings::AacFdkLowpassFilter, QStringLiteral(" Hz"), 10);
    spLow->setObjectName(QStringLiteral("spAacFdkLowpassFilter"));
    ff->addRow(chLow, spLow);
    govern(TPanelControl::AacFdkLowpassCheck, {chLow});
    govern(TPanelControl::AacFdkLowpass, {spLow});
    auto *note = new THtmlLabel;
    note->setObjectName(QStringLiteral("lblAacVbrInfo"));
    m_b->text([note](const TAppStrings &t) { note->setHtml(LabelText(t.Main.lblAacVbrInfo)); });
    ff->addRow(note);
    pcAacEncoders->addWidget(fdk);

    // FFmpeg's own encoder
    auto *own = new QWidget;
    own->setObjectName(QStringLiteral("FFMPEG"));
    auto *of = newForm(own);
    of->setContentsMargins(0, 0, 0, 0);
    auto *method = listCombo(TSettingList::AacFFmpegEncodingMethod, &EncoderSettings::AacFFmpegEncodingMethod);
    method->setObjectName(QStringLiteral("cbAacFFmpegEncodingMethod"));
    of->addRow(makeLabel(m_b, &TMainModuleStrings::cbAacFFmpegEncodingMethod), method);
    auto *prof = listCombo(TSettingList::AacFFmpegProfile, &EncoderSettings::AacFFmpegProfile);
    prof->setObjectName(QStringLiteral("cbAacFFmpegProfile"));
    of->addRow(makeLabel(m_b, &TMainModuleStrings::cbAacFFmpegProfile), prof);
    auto *chQ = makeCheck(m_b, &TMainModuleStrings::chAacFFmpegQuality, &EncoderSettings::AacFFmpegQualityEnabled);
    chQ->setObjectName(QStringLiteral("chAacFFmpegQuality"));
    auto *q = listCombo(TSettingList::AacFFmpegQuality, &EncoderSettings::AacFFmpegQuality);
    q->setObjectName(QStringLiteral("cbAacFFmpegQuality"));
    of->addRow(chQ);
    of->addRow(QString(), q);
    govern(TPanelControl::AacFFmpegQuality, {q});
    auto *chLow2 = makeCheck(m_b, &TMainModuleStrings::chLowpassFilter, &EncoderSettings::AacFFmpegLowpassFilterEnabled);
    chLow2->setObjectName(QStringLiteral("chAacFFmpegLowpassFilter"));
    auto *spLow2 = makeSpin(m_b, LowpassRangeAac, &EncoderSettings::AacFFmpegLowpassFilter, QStringLiteral(" Hz"), 10);
    spLow2->setObjectName(QStringLiteral("spAacFFmpegLowpassFilter"));
    of->addRow(chLow2, spLow2);
    govern(TPanelControl::AacFFmpegLowpassCheck, {chLow2});
    govern(TPanelControl::AacFFmpegLowpass, {spLow2});
    pcAacEncoders->addWidget(own);
}

void TAudioSection::buildOpus()
{
    QFormLayout *f = nullptr;
    buildPage(TEncoderPage::OPUS, f);
    const auto row = [this, f](Member label, TSettingList list, int EncoderSettings::*field, const char *name) {
        auto *c = listCombo(list, field);
        c->setObjectName(QString::fromLatin1(name));
        f->addRow(makeLabel(m_b, label), c);
    };
    row(&TMainModuleStrings::lblBitrateMode, TSettingList::OpusBitrateMode, &EncoderSettings::OpusBitrateMode,
        "cbOpusBitrateMode");
    row(&TMainModuleStrings::lblEncodingAlgoComplexity, TSettingList::OpusAlgoComplexity,
        &EncoderSettings::OpusAlgoComplexity, "cbOpusAlgoComplexity");
    row(&TMainModuleStrings::lblFrameDuration, TSettingList::OpusFrameDuration, &EncoderSettings::OpusFrameDuration,
        "cbOpusFrameDuration");
    row(&TMainModuleStrings::lblLowpassFilter, TSettingList::OpusLowpassFilter, &EncoderSettings::OpusLowpassFilter,
        "cbOpusLowpassFilter");
    row(&TMainModuleStrings::lblTune, TSettingList::OpusTune, &EncoderSettings::OpusTune, "cbOpusTune");
    auto *ch = makeCheck(m_b, &TMainModuleStrings::chExpectedPacketLoss, &EncoderSettings::OpusPacketLossEnabled);
    ch->setObjectName(QStringLiteral("chOpusPacketLoss"));
    auto *sp = makeSpin(m_b, OpusPacketLossRange, &EncoderSettings::OpusPacketLoss, QStringLiteral(" %"));
    sp->setObjectName(QStringLiteral("spOpusPacketLoss"));
    f->addRow(ch, sp);
    govern(TPanelControl::OpusPacketLoss, {sp});
}

void TAudioSection::buildFlac()
{
    QFormLayout *f = nullptr;
    buildPage(TEncoderPage::FLAC, f);
    const auto row = [this](QFormLayout *form, Member label, TSettingList list, int EncoderSettings::*field,
                            const char *name) {
        auto *c = listCombo(list, field);
        c->setObjectName(QString::fromLatin1(name));
        auto *l = makeLabel(m_b, label);
        form->addRow(l, c);
        return std::pair<QWidget *, QWidget *>{c, l};
    };
    row(f, &TMainModuleStrings::lblBitDepth, TSettingList::FlacBitDepth, &EncoderSettings::FlacBitDepth, "cbFlacBitDepth");
    row(f, &TMainModuleStrings::lblCompressionLevel, TSettingList::FlacCompressionLevel,
        &EncoderSettings::FlacCompressionLevel, "cbFlacCompressionLevel");
    auto *chMode = makeCheck(m_b, &TMainModuleStrings::chChannelMode, &EncoderSettings::FlacChannelModeEnabled);
    chMode->setObjectName(QStringLiteral("chFlacChannelMode"));
    auto *mode = listCombo(TSettingList::FlacChannelMode, &EncoderSettings::FlacChannelMode);
    mode->setObjectName(QStringLiteral("cbFlacChannelMode"));
    f->addRow(chMode, mode);
    govern(TPanelControl::FlacChannelMode, {mode});
    row(f, &TMainModuleStrings::lblFlactExactRice, TSettingList::FlacExactRice, &EncoderSettings::FlacExactRice,
        "cbFlacExactRice");
    row(f, &TMainModuleStrings::lblFlacMultiDim, TSettingList::FlacMultiDim, &EncoderSettings::FlacMultiDim,
        "cbFlacMultiDim");

    const auto group = [this, f](Member caption, const char *name) {
        auto *g = new TCollapsibleGroup;
        g->setObjectName(QString::fromLatin1(name));
        m_b->text([g, caption](const TAppStrings &t) { g->setCaption(LabelText(t.Main.*caption)); });
        f->addRow(g);
        auto *inner = new QWidget;
        auto *form = newForm(inner);
        form->setContentsMargins(0, 0, 0, 0);
        g->bodyLayout()->addWidget(inner);
        return std::pair<TCollapsibleGroup *, QFormLayout *>{g, form};
    };

    auto [lpc, lpcForm] = group(&TMainModuleStrings::pnFlacLpc, "pnFlacLpc");
    gbFlacLpc = lpc;
    row(lpcForm, &TMainModuleStrings::lblFlacLpcPrecision, TSettingList::FlacLpcPrecision,
        &EncoderSettings::FlacLpcPrecision, "cbFlacLpcPrecision");
    row(lpcForm, &TMainModuleStrings::lblFlacLpcType, TSettingList::FlacLpcType, &EncoderSettings::FlacLpcType,
        "cbFlacLpcType");
    auto *chPasses = makeCheck(m_b, &TMainModuleStrings::chFlacLpcPasses, &EncoderSettings::FlacLpcPassesEnabled);
    chPasses->setObjectName(QStringLiteral("chFlacLpcPasses"));
    auto *spPasses = makeSpin(m_b, FlacLpcPassesRange, &EncoderSettings::FlacLpcPasses);
    spPasses->setObjectName(QStringLiteral("spFlacLpcPasses"));
    lpcForm->addRow(chPasses, spPasses);
    govern(TPanelControl::FlacLpcPassesCheck, {chPasses});
    govern(TPanelControl::FlacLpcPasses, {spPasses});

    auto [pred, predForm] = group(&TMainModuleStrings::pnFlacPredictionOrder, "pnFlacPredictionOrder");
    gbFlacPredictionOrder = pred;
    row(predForm, &TMainModuleStrings::lblFlacPredictionOrderMethod, TSettingList::FlacPredictionOrderMethod,
        &EncoderSettings::FlacPredictionOrderMethod, "cbFlacPredictionOrderMethod");
    auto *chPred = makeCheck(m_b, &TMainModuleStrings::chFlacPredictionOrder, &EncoderSettings::FlacPredictionOrderEnabled);
    chPred->setObjectName(QStringLiteral("chFlacPredictionOrder"));
    predForm->addRow(chPred);
    auto [pMin, lpMin] = row(predForm, &TMainModuleStrings::lblFlacPredictionOrderMin, TSettingList::FlacPredictionOrder,
                             &EncoderSettings::FlacPredictionOrderMin, "cbFlacPredictionOrderMin");
    auto [pMax, lpMax] = row(predForm, &TMainModuleStrings::lblFlacPredictionOrderMax, TSettingList::FlacPredictionOrder,
                             &EncoderSettings::FlacPredictionOrderMax, "cbFlacPredictionOrderMax");
    govern(TPanelControl::FlacPredictionOrderMinMax, {pMin, lpMin, pMax, lpMax});

    auto [part, partForm] = group(&TMainModuleStrings::pnFlacPartitionOrder, "pnFlacPartitionOrder");
    gbFlacPartitionOrder = part;
    auto *chPart = makeCheck(m_b, &TMainModuleStrings::chFlacPartitionOrder, &EncoderSettings::FlacPartitionOrderEnabled);
    chPart->setObjectName(QStringLiteral("chFlacPartitionOrder"));
    partForm->addRow(chPart);
    auto [qMin, lqMin] = row(partForm, &TMainModuleStrings::lblFlacPartitionOrderMin, TSettingList::FlacPartitionOrder,
                             &EncoderSettings::FlacPartitionOrderMin, "cbFlacPartitionOrderMin");
    auto [qMax, lqMax] = row(partForm, &TMainModuleStrings::lblFlacPartitionOrderMax, TSettingList::FlacPartitionOrder,
                             &EncoderSettings::FlacPartitionOrderMax, "cbFlacPartitionOrderMax");
    govern(TPanelControl::FlacPartitionOrderMinMax, {qMin, lqMin, qMax, lqMax});
}

void TAudioSection::buildWavPack()
{
    QFormLayout *f = nullptr;
    buildPage(TEncoderPage::WAVPACK, f);
    auto *stereo = listCombo(TSettingList::WavPackStereoMode, &EncoderSettings::WavPackStereoMode);
    stereo->setObjectName(QStringLiteral("cbWavPackStereoMode"));
    auto *lStereo = makeLabel(m_b, &TMainModuleStrings::lblStereoMode);
    f->addRow(lStereo, stereo);
    govern(TPanelControl::WavPackStereoMode, {stereo, lStereo});
    auto *level = listCombo(TSettingList::WavPackCompressionLevel, &EncoderSettings::WavPackCompressionLevel);
    level->setObjectName(QStringLiteral("cbWavPackCompressionLevel"));
    auto *lLevel = makeLabel(m_b, &TMainModuleStrings::lblCompressionLevel);
    f->addRow(lLevel, level);
    govern(TPanelControl::WavPackCompressionLevel, {level, lLevel});
    auto *ch = makeCheck(m_b, &TMainModuleStrings::chWavpackBlockSize, &EncoderSettings::WavPackBlockSizeEnabled);
    ch->setObjectName(QStringLiteral("chWavPackBlockSize"));
    auto *sp = makeSpin(m_b, WavPackBlockSizeRange, &EncoderSettings::WavPackBlockSize);
    sp->setObjectName(QStringLiteral("spWavPackBlockSize"));
    f->addRow(ch, sp);
    govern(TPanelControl::WavPackBlockSizeCheck, {ch});
    govern(TPanelControl::WavPackBlockSize, {sp});
    auto *fmt = listCombo(TSettingList::WavPackSampleFormat, &EncoderSettings::WavPackSampleFormat);
    fmt->setObjectName(QStringLiteral("cbWavPackSampleFormat"));
    auto *lFmt = makeLabel(m_b, &TMainModuleStrings::lblSampleFormat);
    f->addRow(lFmt, fmt);
    govern(TPanelControl::WavPackSampleFormat, {fmt, lFmt});
}

void TAudioSection::buildAlac()
{
    QFormLayout *f = nullptr;
    buildPage(TEncoderPage::ALAC, f);
    auto *fmt = listCombo(TSettingList::AlacSampleFormat, &EncoderSettings::AlacSampleFormat);
    fmt->setObjectName(QStringLiteral("cbAlacSampleFormat"));
    f->addRow(makeLabel(m_b, &TMainModuleStrings::lblSampleFormat), fmt);
}

void TAudioSection::buildWav()
{
    QFormLayout *f = nullptr;
    buildPage(TEncoderPage::WAV, f);
    auto *codec = listCombo(TSettingList::WavCodec, &EncoderSettings::WavCodec);
    codec->setObjectName(QStringLiteral("cbWavCodec"));
    f->addRow(makeLabel(m_b, &TMainModuleStrings::lblWavEncoder), codec);
}

void TAudioSection::buildExtract()
{
    QFormLayout *f = nullptr;
    buildPage(TEncoderPage::EXTRACT, f);
    auto *fmt = new TMultiColumnCombo;
    fmt->setObjectName(QStringLiteral("cbAacExtractFormat"));
    fmt->setRows(rowsOf(TSettingList::AacExtractFormat));
    m_b->custom([this, fmt] { fmt->setCurrentIndex(AacExtractFormatIndex(m_b->settings().AacExtractFormat)); });
    connect(fmt, &QComboBox::currentIndexChanged, this, [this](int i) {
        static const char *const words[] = {"m4a", "aac", "mka"};
        if (i >= 0 && i < 3)
            m_b->commit([i](EncoderSettings &s) { s.AacExtractFormat = QString::fromLatin1(words[i]); });
    });
    auto *l = new QLabel;
    m_b->text([l](const TAppStrings &t) { l->setText(LabelText(t.Options.lblAacExtractFormat)); });
    f->addRow(l);
    f->addRow(fmt);
}

void TAudioSection::buildNone()
{
    QFormLayout *f = nullptr;
    buildPage(TEncoderPage::NONE, f);
    lblAudioNoSpecificOptions = new QLabel;
    lblAudioNoSpecificOptions->setObjectName(QStringLiteral("lblAudioNoSpecificOptions"));
    lblAudioNoSpecificOptions->setAlignment(Qt::AlignCenter);
    lblAudioNoSpecificOptions->setMinimumHeight(60);
    lblAudioNoSpecificOptions->setForegroundRole(QPalette::PlaceholderText);
    m_b->text([this](const TAppStrings &t) { lblAudioNoSpecificOptions->setText(LabelText(t.Main.lblAudioNoSpecificOptions)); });
    f->addRow(lblAudioNoSpecificOptions);
}

TEncoderPage TAudioSection::currentPage() const
{
    return m_pages.key(pcEncoders->currentWidget(), TEncoderPage::NONE);
}

void TAudioSection::showPage(TEncoderPage p, int aacEncoder)
{
    pcAacEncoders->setCurrentIndex(aacEncoder == 1 ? 1 : 0);
    pcEncoders->setCurrentWidget(m_pages.value(p));
}

void TAudioSection::setAutoWord(const QString &autoWord, const QString &firstAudioTrack)
{
    m_autoWord = autoWord;
    m_firstAudioTrack = firstAudioTrack;
    cbAudioChannels->setCell(0, 0, autoWord);
    cbAudioResampler->setCell(0, 0, autoWord);
    if (cbAudioTrack->count() > 0)
        cbAudioTrack->setItemText(0, autoWord + QLatin1Char(' ') + firstAudioTrack);
}

void TAudioSection::setAudioTrackItems(const QStringList &items)
{
    const QSignalBlocker block(cbAudioTrack);
    cbAudioTrack->clear();
    cbAudioTrack->addItem(m_autoWord + QLatin1Char(' ') + m_firstAudioTrack);
    cbAudioTrack->addItems(items);
}
