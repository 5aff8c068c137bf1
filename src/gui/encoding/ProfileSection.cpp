/*
 * Wraps a single profile combo box in a vertical layout with small side margins and no top or
 * bottom margin.
 */
#include "gui/encoding/ProfileSection.h"

#include <QVBoxLayout>

TProfileSection::TProfileSection(QWidget *parent) : QWidget(parent), cbProfile(new TProfileCombo(this))
{
    setObjectName(QStringLiteral("ProfileSection"));
    cbProfile->setObjectName(QStringLiteral("cbProfile"));
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(2, 0, 2, 0);
    l->addWidget(cbProfile);
}
