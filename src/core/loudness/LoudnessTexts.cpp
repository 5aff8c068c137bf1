/*
 * Fills a TLoudnessTexts from the loaded string table, copying each loudness message and phase
 * text so the loudness code can take them as one value.
 */
#include "core/loudness/LoudnessTexts.h"

#include "core/i18n/AppStrings.h"

TLoudnessTexts LoudnessTextsFrom(const TAppStrings &s)
{
    TLoudnessTexts t;
    t.BadMode = s.Own.msgLoudnessBadMode;
    t.BadReplayGainTags = s.Own.msgLoudnessBadReplayGain;
    t.BadTarget = s.Own.msgLoudnessBadTarget;
    t.BadTruePeak = s.Own.msgLoudnessBadTruePeak;
    t.GainLowered = s.Own.msgLoudnessGainLowered;
    t.Silence = s.Own.msgLoudnessSilence;
    t.NotMeasurable = s.Own.msgLoudnessNotMeasurable;
    t.MeasureFailed = s.Own.msgLoudnessMeasureFailed;
    // The abort text is the main section's shared one, not a loudness message of its own.
    t.Aborted = s.Main.Aborted;
    t.NoTagsInFormat = s.Own.msgLoudnessNoTags;
    t.TagsNotWritten = s.Own.msgLoudnessTagsNotWritten;
    t.MeasuringPhase = s.Own.stLoudnessMeasuring;
    t.GainApplied = s.Own.msgLoudnessGain;
    t.CopyRefused = s.Own.msgLoudnessCopyRefused;
    t.NoTagsInScript = s.Own.msgLoudnessNoTagsInScript;
    t.AlbumNotWhole = s.Own.msgLoudnessAlbumNotWhole;
    t.ConvertedWithAlbum = s.Own.msgLoudnessConvertedWithAlbum;
    return t;
}
