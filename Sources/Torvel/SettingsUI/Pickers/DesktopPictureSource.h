#pragma once

#include <QImage>

#include <functional>
#include <optional>
#include <string>

namespace torvel {

// Where the island previews find the desktop picture and how they decode it. Every member may
// block, so the wallpaper store calls them off the main thread.
struct DesktopPictureSource {
    // The user's desktop picture: GNOME's "picture-uri" setting; none when it cannot be read.
    std::function<std::optional<std::string>()> desktopPicture;
    std::function<bool(const std::string& path)> isReadable;
    // A reduced copy, upright, at most 1600 pixels on its longer side; none when it does not decode.
    std::function<std::optional<QImage>(const std::string& path)> decode;

    static constexpr int longerSide = 1600;

    static DesktopPictureSource production();
    static std::optional<QImage> decodeBand(const std::string& path);
};

} // namespace torvel
