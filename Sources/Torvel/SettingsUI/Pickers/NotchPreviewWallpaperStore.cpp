/*
 * Finds and decodes the desktop picture on a pool thread, then hands the result back to the main
 * thread. The store's own fields are touched only there, so they need no lock.
 */
#include "Torvel/SettingsUI/Pickers/NotchPreviewWallpaperStore.h"

#include "TorvelCore/SettingsUI/NotchPreviewWallpaperSource.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThreadPool>

namespace torvel {

NotchPreviewWallpaperStore::NotchPreviewWallpaperStore(DesktopPictureSource source, QObject* parent)
    : QObject(parent), source(std::move(source)) {}

NotchPreviewWallpaperStore& NotchPreviewWallpaperStore::shared() {
    // Never deleted, so no destructor runs at exit.
    static NotchPreviewWallpaperStore* store = new NotchPreviewWallpaperStore(DesktopPictureSource::production());
    return *store;
}

void NotchPreviewWallpaperStore::load() {
    if (image || loading) return;
    loading = true;
    QPointer<NotchPreviewWallpaperStore> self(this);
    // The job works on its own copy of `source`, since the store may be destroyed meanwhile.
    QThreadPool::globalInstance()->start([self, source = source] {
        const std::vector<std::string> candidates =
            NotchPreviewWallpaperSource::candidates(source.desktopPicture ? source.desktopPicture() : std::nullopt);
        std::optional<QImage> found = NotchPreviewWallpaperSource::firstDecoded<QImage>(candidates, source.isReadable, source.decode);
        // The application is the context so that the worker never dereferences `self`; it is
        // checked on the main thread.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, found = std::move(found)] {
                if (!self) return;
                // Cleared before the result is looked at, so a failed load can be tried again.
                self->loading = false;
                if (!found) return;
                self->image = found;
                Q_EMIT self->pictureChanged();
            },
            Qt::QueuedConnection);
    });
}

} // namespace torvel
