/*
 * Connects main-window actions to the encoder panel: setting an encoder page's defaults, loading
 * and saving profiles through file dialogs, and browsing or exploring the output folder. The
 * browse and explore actions follow the panel's enabled controls through updateActions. That runs
 * once at construction and again each time the panel reports its controls initialised. Saving a
 * profile into the profiles folder also refreshes the panel's profile list and selects the saved
 * file. PlaceEncoderPanel moves the panel's four sections into the settings panel's layouts.
 */
#include "encoding/ui/EncoderCommands.h"

#include "app/MainActions.h"
#include "app/SettingsPanel.h"
#include "app/Types.h"
#include "controls/FlipPanel.h"
#include "encoding/EnablingRules.h"
#include "encoding/ui/AdditionalSection.h"
#include "encoding/ui/AudioSection.h"
#include "encoding/ui/EncoderPanel.h"
#include "encoding/ui/OutputSection.h"
#include "encoding/ui/PanelBinder.h"
#include "encoding/ui/ProfileSection.h"
#include "i18n/AppStrings.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QVBoxLayout>

// True only when the file sits directly in dir, compared case-insensitively. For example,
// "/p/a.ini" is in "/p", but "/p/sub/a.ini" is not. Either argument being empty gives false.
bool IsInFolder(const QString &fileName, const QString &dir)
{
    if (fileName.isEmpty() || dir.isEmpty())
        return false;
    const QString a = QDir::cleanPath(QFileInfo(fileName).absolutePath());
    const QString b = QDir::cleanPath(QFileInfo(dir).absoluteFilePath());
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The panel is the QObject parent, so these commands are destroyed together with it.
TEncoderCommands::TEncoderCommands(TEncoderPanel *panel, TMainActions *actions, const TAppParams *app,
                                   const TAppStrings *strings, QWidget *dialogParent)
    : QObject(panel), m_panel(panel), m_actions(actions), m_app(app), m_strings(strings), m_parent(dialogParent)
{
    // Each page action is enabled and made to reset the defaults of its own page. The panel as
    // connection context drops the connection when the panel goes away.
    const auto page = [this](QAction *a, TEncoderPage p) {
        a->setEnabled(true);
        connect(a, &QAction::triggered, m_panel, [this, p] { m_panel->SetDefault(p); });
    };
    page(actions->actSetDefault_MP3, TEncoderPage::MP3);
    page(actions->actSetDefault_Vorbis, TEncoderPage::OGG);
    page(actions->actSetDefault_AAC, TEncoderPage::AAC);
    page(actions->actSetDefault_Opus, TEncoderPage::OPUS);
    page(actions->actSetDefault_FLAC, TEncoderPage::FLAC);
    page(actions->actSetDefault_ALAC, TEncoderPage::ALAC);
    page(actions->actSetDefault_WavPack, TEncoderPage::WAVPACK);
    actions->actSetDefault_AllEncoders->setEnabled(true);
    connect(actions->actSetDefault_AllEncoders, &QAction::triggered, m_panel,
            &TEncoderPanel::actSetDefault_AllEncodersExecute);
    actions->actLoadProfile->setEnabled(true);
    actions->actSaveProfile->setEnabled(true);
    connect(actions->actLoadProfile, &QAction::triggered, this, &TEncoderCommands::actLoadProfileExecute);
    connect(actions->actSaveProfile, &QAction::triggered, this, &TEncoderCommands::actSaveProfileExecute);

    TOutputSection *out = panel->outputSection();
    connect(actions->actBrowseOutDir, &QAction::triggered, out, &TOutputSection::browse);
    connect(actions->actExploreOutDir, &QAction::triggered, out, &TOutputSection::explore);
    connect(panel, &TEncoderPanel::controlsInitialized, this, &TEncoderCommands::updateActions);
    // Called once directly so the actions are right even before the first controlsInitialized
    // signal.
    updateActions();
}

void TEncoderCommands::updateActions()
{
    // Browsing and exploring make sense only while the custom output folder control is enabled.
    const bool custom = m_panel->enabledControls().contains(TPanelControl::OutputCustomFolder);
    m_actions->actBrowseOutDir->setEnabled(custom);
    m_actions->actExploreOutDir->setEnabled(custom);
}

QString TEncoderCommands::dialogFolder() const
{
    // Without app parameters the folder is empty, and the dialog starts in its own default place.
    return m_app ? m_app->ProfilesDir : QString();
}

QString TEncoderCommands::dialogFilter() const
{
    // Falls back to a fixed English caption when no strings are given.
    const QString caption = m_strings ? LabelText(m_strings->Main.dlgOpenProfile_Filter) : QStringLiteral("Ini files (*.INI)");
    // The caption names the pattern; the filter itself matches both cases.
    return caption + QStringLiteral(" (*.ini *.INI)");
}

void TEncoderCommands::actLoadProfileExecute()
{
    // The '&' mnemonic marker is stripped so the action text reads cleanly as the dialog title.
    const QString file = QFileDialog::getOpenFileName(m_parent, m_actions->actLoadProfile->text().remove(QLatin1Char('&')),
                                                      dialogFolder(), dialogFilter());
    if (file.isEmpty())
        return;
    m_panel->LoadProfile(file);
}

void TEncoderCommands::actSaveProfileExecute()
{
    QFileDialog dlg(m_parent, m_actions->actSaveProfile->text().remove(QLatin1Char('&')), dialogFolder(), dialogFilter());
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    // A name typed without a suffix gets ".ini" added.
    dlg.setDefaultSuffix(QStringLiteral("ini"));
    dlg.setFileMode(QFileDialog::AnyFile);
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return;
    saveProfileTo(dlg.selectedFiles().constFirst());
}

bool TEncoderCommands::saveProfileTo(const QString &fileName)
{
    const bool ok = m_panel->SaveProfile(fileName);
    // The list is refreshed only for saves inside the profiles folder, since only files there
    // appear in the combo box.
    if (m_app && IsInFolder(fileName, m_app->ProfilesDir)) {
        m_panel->GetProfiles();
        QComboBox *cb = m_panel->profileSection()->cbProfile;
        // Blocking signals lets the selection move to the saved profile without firing the combo
        // box's change handlers.
        const QSignalBlocker block(cb);
        cb->setCurrentIndex(m_panel->profileIndexOf(fileName));
    }
    return ok;
}

// addWidget moves each section into the matching settings section's body layout.
void PlaceEncoderPanel(TEncoderPanel *panel, TSettingsPanel *settingsPanel)
{
    settingsPanel->section(TSettingsPanel::Output)->bodyLayout()->addWidget(panel->outputSection());
    settingsPanel->section(TSettingsPanel::Profile)->bodyLayout()->addWidget(panel->profileSection());
    settingsPanel->section(TSettingsPanel::Audio)->bodyLayout()->addWidget(panel->audioSection());
    settingsPanel->section(TSettingsPanel::Additional)->bodyLayout()->addWidget(panel->additionalSection());
}
