#pragma once

#include <QString>
#include <QUrl>

class QWidget;

// Hands a file, folder or web address to the desktop. When nothing answers (no
// browser, no file manager), the user is told which path could not be opened
// instead of the click doing nothing. messageText is the string-table text with
// one "%s" for the path. Returns whether the desktop took it.
bool OpenOnDesktop(QWidget *parent, const QUrl &url, const QString &messageText);

// Same, for a local file or folder.
bool OpenLocalOnDesktop(QWidget *parent, const QString &path, const QString &messageText);
