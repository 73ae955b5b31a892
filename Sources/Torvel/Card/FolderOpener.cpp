/*
 * Passes directory URLs to QDesktopServices through a single opener, created on first use and
 * shared by every caller of desktop().
 */
#include "Torvel/Card/FolderOpener.h"

#include <QDesktopServices>

namespace torvel {

namespace {

class DesktopFolderOpener final : public FolderOpener {
public:
    void openDirectory(const QUrl& directory) override { QDesktopServices::openUrl(directory); }
};

} // namespace

FolderOpener& FolderOpener::desktop() {
    static DesktopFolderOpener opener;
    return opener;
}

} // namespace torvel
