// ReplayGain tags written into a file, apart from the test itself: the tag writer and the
// ReplayGain writer each name their result TTagWriteResult, so one source cannot see both.

#include "core/loudness/ReplayGainTags.h"

bool WriteSomeReplayGain(const QString &file)
{
    TReplayGainValues v;
    v.HasTrack = true;
    v.TrackLoudness = -23;
    v.TrackPeak = 0.5;
    return WriteReplayGainTags(file, v).ok();
}
