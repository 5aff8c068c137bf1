#pragma once

// The Encoder menu's commands on the settings panel and the output folder buttons'
// commands. The encoder commands create, connect and enable them; the main window only
// places them.

#include <QList>

class QAction;
class QWidget;
struct TMainModuleStrings;

struct TEncoderActions {
    explicit TEncoderActions(QWidget *owner);

    QAction *actLoadProfile, *actSaveProfile, *actSetDefault_MP3, *actSetDefault_Vorbis, *actSetDefault_AAC,
        *actSetDefault_Opus, *actSetDefault_FLAC, *actSetDefault_ALAC, *actSetDefault_WavPack,
        *actSetDefault_AllEncoders, *actBrowseOutDir, *actExploreOutDir;

    // The seven "Set default" commands of single encoders, in menu order.
    QList<QAction *> setDefaultActions() const;
    void SetLang(const TMainModuleStrings &t) const;
};
