#pragma once

// The desktop's file manager through the freedesktop interface most Linux file managers
// offer (org.freedesktop.FileManager1 on the session bus).

#include <QString>

#include <functional>

enum class TFileManagerRequest {
    ShowItems,          // opens the file's folder with the file selected
    ShowItemProperties, // the file manager's properties dialog for the file
};

// The service runs on the session bus or can be started there.
bool FileManagerAvailable();

// Asks the file manager to act on a file, without waiting for it. fallback runs instead
// when there is no file manager, or later when it answers with an error.
void AskFileManager(TFileManagerRequest request, const QString &file, const std::function<void()> &fallback);
