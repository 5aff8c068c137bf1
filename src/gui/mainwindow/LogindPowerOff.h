#pragma once

// Powering off through systemd-logind on the system bus, as a desktop's own shutdown
// does; the system's policy decides whether the user may.

#include "core/platform/PowerOff.h"

class TLogindPowerOff : public IPowerOff
{
public:
    QString powerOff() override;
};
