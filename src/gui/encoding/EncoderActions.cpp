/*
 * Creates the twelve actions of the Encoder menu and the output-folder buttons on the owner
 * widget, gives profile loading and saving their shortcuts and three actions their icons. SetLang
 * sets the texts of every action from the main module strings. Enabling and connecting are done by
 * TEncoderCommands.
 */
#include "gui/encoding/EncoderActions.h"

#include "core/i18n/AppStrings.h"
#include "gui/appearance/AppIcons.h"
#include "gui/controls/ActionMaker.h"

#include <QAction>

TEncoderActions::TEncoderActions(QWidget *owner)
{
    // The two profile actions carry shortcuts; the default actions and the folder actions have
    // none.
    actLoadProfile = MakeAction(owner, "actLoadProfile", QStringLiteral("Ctrl+P"));
    actSaveProfile = MakeAction(owner, "actSaveProfile", QStringLiteral("Ctrl+S"));
    actSetDefault_MP3 = MakeAction(owner, "actSetDefault_MP3");
    actSetDefault_Vorbis = MakeAction(owner, "actSetDefault_Vorbis");
    actSetDefault_AAC = MakeAction(owner, "actSetDefault_AAC");
    actSetDefault_Opus = MakeAction(owner, "actSetDefault_Opus");
    actSetDefault_FLAC = MakeAction(owner, "actSetDefault_FLAC");
    actSetDefault_ALAC = MakeAction(owner, "actSetDefault_ALAC");
    actSetDefault_WavPack = MakeAction(owner, "actSetDefault_WavPack");
    actSetDefault_AllEncoders = MakeAction(owner, "actSetDefault_AllEncoders");
    actBrowseOutDir = MakeAction(owner, "actBrowseOutDir");
    actExploreOutDir = MakeAction(owner, "actExploreOutDir");

    AppIcons::setIcons({{actLoadProfile, TAppIcon::LoadProfile},
                        {actSaveProfile, TAppIcon::SaveProfile},
                        {actSetDefault_AllEncoders, TAppIcon::SetDefaults}});
}

QList<QAction *> TEncoderActions::setDefaultActions() const
{
    // WavPack comes last here as in the menu, after ALAC.
    return {actSetDefault_MP3,  actSetDefault_Vorbis, actSetDefault_AAC,    actSetDefault_Opus,
            actSetDefault_FLAC, actSetDefault_ALAC,   actSetDefault_WavPack};
}

void TEncoderActions::SetLang(const TMainModuleStrings &t) const
{
    // Each action gets its texts from the field of the same name.
    SetActionTexts(actLoadProfile, t.actLoadProfile);
    SetActionTexts(actSaveProfile, t.actSaveProfile);
    SetActionTexts(actSetDefault_MP3, t.actSetDefault_MP3);
    SetActionTexts(actSetDefault_Vorbis, t.actSetDefault_Vorbis);
    SetActionTexts(actSetDefault_AAC, t.actSetDefault_AAC);
    SetActionTexts(actSetDefault_Opus, t.actSetDefault_Opus);
    SetActionTexts(actSetDefault_FLAC, t.actSetDefault_FLAC);
    SetActionTexts(actSetDefault_ALAC, t.actSetDefault_ALAC);
    SetActionTexts(actSetDefault_WavPack, t.actSetDefault_WavPack);
    SetActionTexts(actSetDefault_AllEncoders, t.actSetDefault_AllEncoders);
    SetActionTexts(actBrowseOutDir, t.actBrowseOutDir);
    SetActionTexts(actExploreOutDir, t.actExploreOutDir);
}
