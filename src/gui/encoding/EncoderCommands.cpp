/*
 * Connects the encoder actions to the panel: each single-encoder default action resets its page,
 * the all-encoders action goes to the panel's own handler, the profile actions open file dialogs,
 * and the folder actions go to the output section. Browse and explore are enabled only while the
 * enabling rules allow the custom folder, and updateActions reruns after each controlsInitialized.
 * Saving a profile into the profiles folder rebuilds the profile list and selects the saved file.
 */
#include "gui/encoding/EncoderCommands.h"

#include "core/base/AppParams.h"
#include "core/encoding/EnablingRules.h"
#include "gui/encoding/AdditionalSection.h"
#include "gui/encoding/AudioSection.h"
#include "gui/encoding/EncoderPanel.h"
#include "gui/encoding/OutputSection.h"
#include "gui/encoding/PanelBinder.h"
#include "gui/encoding/ProfileSection.h"
#include "core/i18n/AppStrings.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QVBoxLayout>

// Compares the file's folder with dir after both are made absolute and cleaned, without letter
// case. Traced: "C:/P/a.ini" against "c:/p/" gives "C:/P" and "c:/p", so true; a file in
// "C:/P/sub" gives false. Empty input gives false.
bool IsInFolder(const QString &fileName, const QString &dir)
{
    if (fileName.isEmpty() || dir.isEmpty())
        return false;
    const QString a = QDir::cleanPath(QFileInfo(fileName).absolutePath());
    const QString b = QDir::cleanPath(QFileInfo(dir).absoluteFilePath());
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

TEncoderCommands::TEncoderCommands(TEncoderPanel *panel, const TAppParams *app, const TAppStrings *strings,
                                   QWidget *dialogParent)
    : QObject(panel), m_panel(panel), m_actions(dialogParent), m_app(app), m_strings(strings), m_parent(dialogParent)
{
    const TEncoderActions *actions = &m_actions;
    // The panel is the connection's context, so the connection ends with the panel.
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
    // Run once now, because the panel may have emitted controlsInitialized before this object
    // connected.
    updateActions();
}

void TEncoderCommands::updateActions()
{
    const bool custom = m_panel->enabledControls().contains(TPanelControl::OutputCustomFolder);
    m_actions.actBrowseOutDir->setEnabled(custom);
    m_actions.actExploreOutDir->setEnabled(custom);
}

QString TEncoderCommands::dialogFolder() const
{
    // Without app parameters the dialogs start in their own default folder.
    return m_app ? m_app->ProfilesDir : QString();
}

QString TEncoderCommands::dialogFilter() const
{
    // The English caption is used when no strings were given.
    const QString caption = m_strings ? LabelText(m_strings->Main.dlgOpenProfile_Filter) : QStringLiteral("Ini files (*.INI)");
    // The caption names the pattern; the filter itself matches both cases.
    return caption + QStringLiteral(" (*.ini *.INI)");
}

void TEncoderCommands::actLoadProfileExecute()
{
    // The '&' mnemonic marker is removed so the dialog title reads as plain text.
    const QString file = QFileDialog::getOpenFileName(m_parent, m_actions.actLoadProfile->text().remove(QLatin1Char('&')),
                                                      dialogFolder(), dialogFilter());
    if (file.isEmpty())
        return;
    m_panel->LoadProfile(file);
}

void TEncoderCommands::actSaveProfileExecute()
{
    QFileDialog dlg(m_parent, m_actions.actSaveProfile->text().remove(QLatin1Char('&')), dialogFolder(), dialogFilter());
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    // A typed name without an extension gets ".ini".
    dlg.setDefaultSuffix(QStringLiteral("ini"));
    dlg.setFileMode(QFileDialog::AnyFile);
    // A cancelled dialog or an empty selection writes nothing.
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return;
    saveProfileTo(dlg.selectedFiles().constFirst());
}

bool TEncoderCommands::saveProfileTo(const QString &fileName)
{
    const bool ok = m_panel->SaveProfile(fileName);
    // The list is rebuilt whenever the target lies in ProfilesDir, even when writing failed.
    if (m_app && IsInFolder(fileName, m_app->ProfilesDir)) {
        m_panel->GetProfiles();
        QComboBox *cb = m_panel->profileSection()->cbProfile;
        const QSignalBlocker block(cb);
        // Signals are blocked so selecting the item runs no change handlers; profileIndexOf gives
        // 0 for a name that is not listed.
        cb->setCurrentIndex(m_panel->profileIndexOf(fileName));
    }
    return ok;
}

