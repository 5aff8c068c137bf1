#pragma once

// One conversion job's parameters, and how a profile shows in the profile list.

#include "core/base/Colors.h"

#include <QString>
#include <QtGlobal>

// Where the user's two command-line parts go relative to the program's own.
enum TParamOrder : quint8 {
    poApp_User1_User2,
    poUser1_App_User2,
    poUser1_User2_App,
    poApp_User2_User1,
    poUser2_App_User1,
    poUser2_User1_App
};

enum TMP3BitrateMode : quint8 { bmCbr, bmAbr, bmPreset };

struct TEncodingParams {
    QString AudioCodec;
    int AudioBitrate = 0;
    int AudioQuality = 0;
    int AudioSampling = 0;
    QString AudioFilters;
    int AudioChannels = 0;
    int AudioVolume = 0;
    int AudioTrack = 0;
    TMP3BitrateMode MP3BitrateMode = bmCbr;
    int LamePreset = 0;
    QString ParamsAudio;
    QString ParamsAdditional;
    QString ParamsUserCL1;
    QString ParamsUserCL2;
    QString ParamsALL;
    TParamOrder ParamOrder = poApp_User1_User2;
    QString ffmpeg;
    QString ffplay;
    QString fIn;
    QString fOut;
    bool DisableSubtitles = false;
    QString Params_OnePass;
    QString ParamsFFplay;
    QString ParamsPreviewEncoding;
    int StartOffsetMs = 0;
    int EndOffsetMs = 0;
    int DurationMs = 0;
    int StartOffsetQuickMs = 0;
    int StartOffsetSlowMs = 0;
    QString OutputExt;
    // The loudness gain ("volume=-3.21dB"), last in the audio filters; empty for none.
    QString LoudnessFilter;
};

struct TProfileInfo {
    QString ShortFileName;
    QString FileName; // with its folder: the user's and the shipped profiles are listed together
    QString DisplayName;
    double SortIndex = -1;
    QString ProfileType;
    TColor BgColor = 0;
    TColor FontColor = 0;
    bool Extract = false;
};
