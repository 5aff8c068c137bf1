#pragma once

// The Profile section: the list of encoder profiles.

#include "gui/controls/ProfileCombo.h"

#include <QWidget>

class TProfileSection : public QWidget
{
    Q_OBJECT
public:
    explicit TProfileSection(QWidget *parent = nullptr);
    TProfileCombo *cbProfile;
};
