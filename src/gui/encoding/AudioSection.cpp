/*
 * Builds the Audio section from AudioRows, then EncoderPageRows into a stack with one page per
 * encoder, and exposes the made controls as public pointers found by object name. The builder's
 * governed controls, pages and per-page default buttons are kept for the panel. Default-button
 * clicks become defaultRequested with their page, and the bitrate Info button is forwarded as
 * bitrateInfoRequested. The auto word is held both by the binder and by every list marked
 * AutoWord, and item 0 of the audio-track list joins it with the first-track text.
 */
#include "gui/encoding/AudioSection.h"

#include "gui/controls/CollapsibleGroup.h"
#include "gui/controls/CurrentPageStack.h"
#include "gui/controls/MultiColumnCombo.h"
#include "gui/encoding/PageBuilder.h"
#include "gui/encoding/PanelBinder.h"

#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QToolButton>

TAudioSection::TAudioSection(TPanelBinder *binder, QWidget *parent) : QWidget(parent), m_b(binder)
{
    setObjectName(QStringLiteral("AudioSection"));
    auto *form = TPageBuilder::newForm(this);
    form->setContentsMargins(0, 0, 0, 0);

    // Hidden until the panel sets a missing-encoder text and shows it.
    lblEncoderWarning = new QLabel(this);
    lblEncoderWarning->setObjectName(QStringLiteral("lblEncoderWarning"));
    lblEncoderWarning->setWordWrap(true);
    lblEncoderWarning->setStyleSheet(QStringLiteral("QLabel { color: rgb(190, 30, 30); }"));
    lblEncoderWarning->setVisible(false);
    form->addRow(lblEncoderWarning);

    TPageBuilder b(m_b);
    b.build(AudioRows(), form);
    pcEncoders = new TCurrentPageStack;
    pcEncoders->setObjectName(QStringLiteral("pcEncoders"));
    form->addRow(pcEncoders);
    // The stack row is added after the AudioRows, so the encoder pages sit below the common audio
    // controls.
    b.build(EncoderPageRows(), form, pcEncoders);

    cbOutputFormat = b.find<TMultiColumnCombo>("cbOutputFormat");
    cbAudioTrack = b.find<QComboBox>("cbAudioTrack");
    cbAudioBitrate = b.find<QComboBox>("cbAudioBitrate");
    btnAudioBitrateInfo = b.find<QToolButton>("btnAudioBitrateInfo");
    cbAudioSampling = b.find<QComboBox>("cbAudioSampling");
    cbAudioChannels = b.find<TMultiColumnCombo>("cbAudioChannels");
    tbVolume = b.find<QSlider>("tbVolume");
    lblVolumeFactor = b.find<QLabel>("lblVolumeFactor");
    cbAudioResampler = b.find<TMultiColumnCombo>("cbAudioResampler");
    pcAacEncoders = b.find<QStackedWidget>("pcAacEncoders");
    cbAacEncoder = b.find<TMultiColumnCombo>("cbAacEncoder");
    lblAudioNoSpecificOptions = b.find<QLabel>("lblAudioNoSpecificOptions");
    gbFlacLpc = b.find<TCollapsibleGroup>("pnFlacLpc");
    gbFlacPredictionOrder = b.find<TCollapsibleGroup>("pnFlacPredictionOrder");
    gbFlacPartitionOrder = b.find<TCollapsibleGroup>("pnFlacPartitionOrder");
    // Lists whose rows carry AutoWord are kept so setAutoWord can rewrite their first cell.
    for (const TPanelRow &r : AudioRows())
        if (r.has(AutoWord))
            m_autoWordLists << b.find<TMultiColumnCombo>(r.Name);
    m_governed = b.governed();
    m_pages = b.pages();
    m_defaultButtons = b.defaultButtons();

    connect(btnAudioBitrateInfo, &QToolButton::clicked, this, &TAudioSection::bitrateInfoRequested);
    for (auto it = m_defaultButtons.cbegin(); it != m_defaultButtons.cend(); ++it) {
        const TEncoderPage p = it.key();
        // The page is captured by value, so each button reports its own page.
        connect(it.value(), &QPushButton::clicked, this, [this, p] { Q_EMIT defaultRequested(p); });
    }
    showPage(TEncoderPage::MP3, 0);
}

TEncoderPage TAudioSection::currentPage() const
{
    // A current widget that is not one of the pages gives NONE.
    return m_pages.key(pcEncoders->currentWidget(), TEncoderPage::NONE);
}

void TAudioSection::showPage(TEncoderPage p, int aacEncoder)
{
    // Only encoder 1 selects the second AAC sub-page; any other value selects the first.
    pcAacEncoders->setCurrentIndex(aacEncoder == 1 ? 1 : 0);
    pcEncoders->setCurrentWidget(m_pages.value(p));
}

void TAudioSection::setAutoWord(const QString &autoWord, const QString &firstAudioTrack)
{
    m_b->setAutoWord(autoWord);
    m_firstAudioTrack = firstAudioTrack;
    for (TMultiColumnCombo *c : std::as_const(m_autoWordLists))
        c->setCell(0, 0, autoWord);
    // With an empty list there is no item 0 yet; setAudioTrackItems adds it later from the stored
    // first-track text.
    if (cbAudioTrack->count() > 0)
        cbAudioTrack->setItemText(0, autoWord + QLatin1Char(' ') + firstAudioTrack);
}

void TAudioSection::setAudioTrackItems(const QStringList &items)
{
    // Signals are blocked while the list is rebuilt, so clearing does not reach the binder; item 0
    // is the automatic choice, so track number n sits at index n.
    const QSignalBlocker block(cbAudioTrack);
    cbAudioTrack->clear();
    cbAudioTrack->addItem(m_b->autoWord() + QLatin1Char(' ') + m_firstAudioTrack);
    cbAudioTrack->addItems(items);
}
