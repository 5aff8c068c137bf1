#pragma once

// The Audio section of the settings panel: output format, audio track, bitrate,
// sampling, channels, volume, resampler, and one page of encoder settings per format.
// Its controls are made from AudioRows and EncoderPageRows.

#include "core/encoding/EnablingRules.h"

#include <QHash>
#include <QWidget>

class QComboBox;
class QLabel;
class QPushButton;
class QSlider;
class QStackedWidget;
class QToolButton;
class TCollapsibleGroup;
class TMultiColumnCombo;
class TPanelBinder;

class TAudioSection : public QWidget
{
    Q_OBJECT
public:
    TAudioSection(TPanelBinder *binder, QWidget *parent = nullptr);

    TMultiColumnCombo *cbOutputFormat;
    QComboBox *cbAudioTrack;
    QComboBox *cbAudioBitrate;
    QToolButton *btnAudioBitrateInfo;
    QComboBox *cbAudioSampling;
    TMultiColumnCombo *cbAudioChannels;
    QSlider *tbVolume;
    QLabel *lblVolumeFactor;
    TMultiColumnCombo *cbAudioResampler;
    QLabel *lblEncoderWarning;
    QStackedWidget *pcEncoders;
    QStackedWidget *pcAacEncoders;
    TMultiColumnCombo *cbAacEncoder;
    QLabel *lblAudioNoSpecificOptions;
    TCollapsibleGroup *gbFlacLpc;
    TCollapsibleGroup *gbFlacPredictionOrder;
    TCollapsibleGroup *gbFlacPartitionOrder;

    // Controls (with their labels) governed by the enabling rules.
    const QHash<TPanelControl, QList<QWidget *>> &governed() const { return m_governed; }
    QWidget *page(TEncoderPage p) const { return m_pages.value(p); }
    QPushButton *defaultButton(TEncoderPage p) const { return m_defaultButtons.value(p); }
    TEncoderPage currentPage() const;
    void showPage(TEncoderPage p, int aacEncoder);

    // The word for automatic choices in the lists that show it.
    void setAutoWord(const QString &autoWord, const QString &firstAudioTrack);
    void setAudioTrackItems(const QStringList &items);

Q_SIGNALS:
    void defaultRequested(TEncoderPage page);
    void bitrateInfoRequested();

private:
    TPanelBinder *m_b;
    QHash<TPanelControl, QList<QWidget *>> m_governed;
    QHash<TEncoderPage, QWidget *> m_pages;
    QHash<TEncoderPage, QPushButton *> m_defaultButtons;
    QList<TMultiColumnCombo *> m_autoWordLists;
    QString m_firstAudioTrack;
};
