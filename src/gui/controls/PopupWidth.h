#pragma once

// Drop-down lists as wide as their longest item: a list in a narrow column otherwise
// opens as narrow as its box and cuts its items ("CBR - Constant bitr").

class QComboBox;
class QWidget;

// Width the open list of combo needs to show every item whole.
int PopupWidthForItems(const QComboBox *combo);

// Keeps combo's open list at least that wide, also when its items or font change.
void KeepPopupWideEnough(QComboBox *combo);

// The same for every combo box below root that does not size its own list.
void KeepPopupsWideEnough(QWidget *root);
