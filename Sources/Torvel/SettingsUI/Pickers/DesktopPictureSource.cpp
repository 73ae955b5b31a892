/*
 * Finds the desktop picture by asking gsettings, checks that a path can be read, and decodes it at
 * a reduced size. Each step reports failure as none or false.
 */
#include "Torvel/SettingsUI/Pickers/DesktopPictureSource.h"

#include "TorvelCore/Process/CommandRunner.h"
#include "TorvelCore/SettingsUI/NotchPreviewWallpaperSource.h"

#include <QImageReader>

#include <sys/stat.h>
#include <unistd.h>

namespace torvel {

DesktopPictureSource DesktopPictureSource::production() {
    DesktopPictureSource source;
    source.desktopPicture = []() -> std::optional<std::string> {
        CommandRequest request;
        request.executable = "gsettings";
        request.arguments = {"get", "org.gnome.desktop.background", "picture-uri"};
        // These limits keep a command that hangs or prints without end from holding the calling
        // thread.
        request.timeLimit = 3;
        request.outputLimit = 64 * 1024;
        const CommandResult result = CommandRunner().run(request);
        if (!result.succeeded()) return std::nullopt;
        return NotchPreviewWallpaperSource::pathFromPictureURI(result.standardOutput);
    };
    source.isReadable = [](const std::string& path) {
        struct stat info {};
        // stat follows symbolic links, so a link to a picture passes, while a directory fails.
        return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::access(path.c_str(), R_OK) == 0;
    };
    source.decode = decodeBand;
    return source;
}

std::optional<QImage> DesktopPictureSource::decodeBand(const std::string& path) {
    QImageReader reader(QString::fromStdString(path));
    reader.setAutoTransform(true);
    QSize size = reader.size();
    if (size.isValid() && std::max(size.width(), size.height()) > longerSide) {
        // 3840 x 2160 becomes 1600 x 900. The size is the one before auto-transform turns the
        // image, but the box is square, so swapped sides fit as well. When the format gives no
        // size, the picture is decoded whole and reduced below.
        size.scale(longerSide, longerSide, Qt::KeepAspectRatio);
        reader.setScaledSize(size);
    }
    QImage image = reader.read();
    if (image.isNull()) return std::nullopt;
    // A reader that cannot scale while decoding still hands back a reduced copy.
    if (std::max(image.width(), image.height()) > longerSide)
        image = image.scaled(longerSide, longerSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return image;
}

} // namespace torvel
