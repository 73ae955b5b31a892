#pragma once

#include <QUrl>

namespace torvel {

// Hands a directory's URL to the desktop's file browser; tests record instead.
class FolderOpener {
public:
    virtual ~FolderOpener() = default;
    virtual void openDirectory(const QUrl& directory) = 0;

    // The desktop's own open call.
    static FolderOpener& desktop();
};

} // namespace torvel
