#pragma once

// The settings panel's four sections as one view of EncoderSettings and
// OutputSettings. Every user change writes the model; every change the program makes
// (defaults, profiles, language) refreshes the controls under the updating-controls
// flag; InitControls applies the enabling rules.

#include "core/base/AppParams.h"
#include "core/encoding/EnablingRules.h"
#include "core/encoding/EncoderSettings.h"
#include "core/encoding/OutputSettings.h"

#include <QObject>

#include <array>
#include <QPointer>
#include <QSet>

class TAdditionalSection;
class TAppStrings;
class TAudioSection;
class TOutputSection;
class TPanelBinder;
class TProfileSection;
class TWheelGuard;

// The records the panel shows and edits, owned by the caller and outliving the panel;
// one left null is the panel's own.
struct TEncoderPanelRecords {
    EncoderSettings *Encoder = nullptr;
    OutputSettings *Output = nullptr;
    bool *TrashOriginals = nullptr;
    // "Simultaneous conversions": FFmpeg processes a batch runs at once.
    int *SimultaneousConversions = nullptr;
};

class TEncoderPanel : public QObject
{
    Q_OBJECT
public:
    // app supplies the folders (profiles, data files); it must outlive the panel.
    explicit TEncoderPanel(const TAppParams *app, const TEncoderPanelRecords &records = {},
                           QObject *parent = nullptr);
    ~TEncoderPanel() override;

    // The sections; the caller places them (their parent is set then).
    TOutputSection *outputSection() const;
    TProfileSection *profileSection() const;
    TAudioSection *audioSection() const;
    TAdditionalSection *additionalSection() const;

    // What the settings file keeps of the panel's own look: whether the FLAC page's
    // groups are expanded, in the order of their keys.
    struct TPanelState {
        std::array<bool, 3> FlacGroupsExpanded{};
    };
    TPanelState panelState() const;
    void setPanelState(const TPanelState &state);

    const EncoderSettings &settings() const { return m_settings; }
    void setSettings(const EncoderSettings &s);
    const OutputSettings &output() const { return m_output; }
    void setOutput(const OutputSettings &o);
    int afterConversion() const { return m_afterConversion; }
    void setAfterConversion(int index);
    // After a checked conversion the original goes to the trash: a program setting of
    // the settings file, shown in the Output section, never part of a profile.
    bool trashOriginals() const { return m_trashOriginals; }
    void setTrashOriginals(bool on);
    int simultaneousConversions() const { return m_simultaneous; }
    // Clamped to the spin box's range.
    void setSimultaneousConversions(int count);
    // Empty, or why the output name pattern names nothing (an unknown placeholder).
    QString namePatternError() const;
    // The pattern's box takes the focus, so the user can mend it at once.
    void focusNamePattern();

    bool isUpdatingControls() const;
    QString autoWord() const { return m_autoWord; }

    // Start-up: fills the lists, then SetDefaultParams.
    void PrepareControls();
    void SetDefaultParams();
    // A page's "Default" (MP3, OGG, AAC, OPUS, FLAC, ALAC, WAVPACK, WAV).
    void SetDefault(TEncoderPage page, bool initControls = true);
    // "Set default parameters for all audio encoders": defaults, then profile item 1.
    void actSetDefault_AllEncodersExecute();

    bool LoadProfile(const QString &fileName);
    bool SaveProfile(const QString &fileName);
    // Rebuilds the profile list from ProfilesDir.
    void GetProfiles();
    // Applies a profile list item at once (0 last session, 1 defaults, n profile n - 2).
    void applyProfileItem(int index);
    int profileIndexOf(const QString &fileName) const;

    void InitControls();
    // "Info" of the FFmpeg parameters: the long help of the ffmpeg in use, written once
    // per ffmpeg build, opened on the desktop.
    void showFFmpegHelp();
    void SetLang(const TAppStrings &strings);
    void setStyleName(const QString &styleName);
    // Encoders of the ffmpeg in use; empty when unknown (then nothing is marked).
    void setAvailableEncoders(const QSet<QString> &encoders);
    // Items after the first of the audio-track list (filled from the selected file).
    void setAudioTrackItems(const QStringList &items);
    // The whole list as the file list builds it (its first item is the automatic
    // choice), with the item to select.
    void setAudioTrackList(const QStringList &allItems, int index);
    void setOutputDirectories(const QStringList &dirs);

    // As applied by the last InitControls.
    const TPanelControls &enabledControls() const { return m_enabled; }
    QString audioHeaderCaption() const;
    QString outputHeaderCaption() const;
    // Empty, or why the chosen encoder may not work with this ffmpeg.
    QString encoderWarning() const { return m_encoderWarning; }

Q_SIGNALS:
    // The user changed an encoder setting.
    void settingsChanged();
    void outputChanged();
    void afterConversionChanged(int index);
    // InitControls ran: headers, footer and actions may follow.
    void controlsInitialized();
    void editOutputDirListRequested();

private:
    void refreshControls();
    void onUserChange();
    void refreshEncoderNotes();
    bool fdkAvailable() const;

    const TAppParams *m_app;
    EncoderSettings m_ownSettings;
    OutputSettings m_ownOutput;
    bool m_ownTrashOriginals = false;
    int m_ownSimultaneous = 1;
    EncoderSettings &m_settings;
    OutputSettings &m_output;
    bool &m_trashOriginals;
    int &m_simultaneous;
    int m_afterConversion = 0;
    TPanelBinder *m_binder;
    QPointer<TOutputSection> m_outputSection;
    QPointer<TProfileSection> m_profileSection;
    QPointer<TAudioSection> m_audioSection;
    QPointer<TAdditionalSection> m_additionalSection;
    TWheelGuard *m_wheelGuard;
    QSet<QString> m_encoders;
    TPanelControls m_enabled;
    QString m_autoWord = DefaultAutoWord();
    QString m_firstAudioTrack = QStringLiteral("(first audio track)");
    QString m_extractText = QStringLiteral("Try extract original audio stream");
    QString m_lastSessionText = QStringLiteral("The last session settings");
    QString m_defaultsText = QStringLiteral("Encoder default settings");
    QString m_invalidMinMax = QStringLiteral("Max must be greater than or equal to Min");
    QString m_encoderWarning;
    QString m_cannotOpenText;
    QString m_helpFailedText;
    bool m_inInitControls = false;
};

// The program's monospace font: "Fira Mono" 9 when installed, else "Consolas" 10, else
// "Courier New" 9; families are the installed ones.
TFontParams PickMonospaceFont(const QStringList &families);

// Text marking a list row whose encoder the ffmpeg in use lacks.
inline QString NotAvailableText() { return QStringLiteral("not available in this FFmpeg"); }
