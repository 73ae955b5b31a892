#pragma once

#include "Torvel/SettingsUI/Pickers/DesktopPictureSource.h"

#include <QImage>
#include <QObject>

#include <optional>

namespace torvel {

// The desktop picture the island previews sit on, decoded once per run off the main thread.
// Main thread only; a load that finds nothing leaves the store empty, so the next preview tries
// again.
class NotchPreviewWallpaperStore : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool hasPicture READ hasPicture NOTIFY pictureChanged)

public:
    explicit NotchPreviewWallpaperStore(DesktopPictureSource source, QObject* parent = nullptr);

    static NotchPreviewWallpaperStore& shared();

    const std::optional<QImage>& picture() const { return image; }
    bool hasPicture() const { return image.has_value(); }
    bool isLoading() const { return loading; }
    // Returns at once; does nothing while a picture is held or a load is under way.
    Q_INVOKABLE void load();

Q_SIGNALS:
    void pictureChanged();

private:
    DesktopPictureSource source;
    std::optional<QImage> image;
    bool loading = false;
};

} // namespace torvel
