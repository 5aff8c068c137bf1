#pragma once

// The warning shown when the FFmpeg executable cannot be found.

#include <QString>

class QMessageBox;
class QWidget;
class TAppStrings;

// The message: the string table's text with the archive's and the program's names, and
// on Linux how to install the tool.
QString FFmpegNotFoundText(const TAppStrings &strings);

// The message box (caption "Wavelore", warning icon, above every window), not yet shown.
QMessageBox *CreateFFmpegNotFoundBox(QWidget *owner, const TAppStrings &strings);

// Shows the box and waits for it to be closed.
void ShowFFmpegNotFound(QWidget *owner, const TAppStrings &strings);
