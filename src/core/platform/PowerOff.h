#pragma once

// Shutting the computer down after a conversion, behind an interface so the window can
// be tested with a stand-in that powers nothing off.

#include <QString>

class IPowerOff
{
public:
    virtual ~IPowerOff() = default;
    // Asks the system to power off. Empty when the request was accepted, otherwise
    // the system's reason for refusing it.
    virtual QString powerOff() = 0;
};

// Powering off through systemd-logind on the system bus, as a desktop's own shutdown
// does; the system's policy decides whether the user may.
class TLogindPowerOff : public IPowerOff
{
public:
    QString powerOff() override;
};
