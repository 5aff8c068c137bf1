#pragma once

// The main window's caption: the program, its version and word size, and the file
// selected in the list.

#include <QString>

// "Wavelore 2.11  [64-bit]", the caption while no file is selected
QString MainCaption();
// MainCaption() + " - " + fileName
QString SelectedFileCaption(const QString &fileName);
