#include "core/media/MediaRecords.h"

void ClearFileInfo(TVideoFileInfo &fi)
{
    // Member defaults are the empty state (chapter times -1, not 0), and the lists empty.
    fi = TVideoFileInfo{};
}
