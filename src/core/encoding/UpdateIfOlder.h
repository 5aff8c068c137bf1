#pragma once

// "Update if older": an output is converted again only when it is older than its input,
// so a second run over a converted library converts only what changed. Equal times
// count as up to date, so outputs that keep the original's dates are not redone.

#include <QDateTime>
#include <QString>

// True when an output modified at outputModified is up to date for an input modified at
// inputModified (not older). An invalid time is never up to date.
bool OutputUpToDate(const QDateTime &inputModified, const QDateTime &outputModified);

// The same for files; a missing output or input is not up to date.
bool OutputFileUpToDate(const QString &input, const QString &output);
