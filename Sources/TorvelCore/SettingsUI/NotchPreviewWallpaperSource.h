#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Where the island previews look for the user's desktop picture, and in which order.
namespace torvel::NotchPreviewWallpaperSource {

// Pictures that ship with common Linux desktops, tried after the user's own.
inline constexpr std::array<std::string_view, 4> systemCandidates{
    "/usr/share/backgrounds/gnome/adwaita-l.jxl",
    "/usr/share/backgrounds/gnome/adwaita-l.jpg",
    "/usr/share/backgrounds/default.png",
    "/usr/share/images/desktop-base/desktop-background",
};

// The path a GNOME "picture-uri" setting names, as `gsettings get` prints it ('file:///a%20b.jpg'):
// none for an empty setting or anything but a local file.
std::optional<std::string> pathFromPictureURI(std::string_view printed);

// The desktop picture first, when there is one, then the system pictures.
std::vector<std::string> candidates(const std::optional<std::string>& desktopPicture);

// The first candidate that is a readable file and decodes; a readable file that does not decode
// is passed over like a missing one.
template <class Image>
std::optional<Image> firstDecoded(const std::vector<std::string>& candidates, const std::function<bool(const std::string&)>& isReadable,
                                  const std::function<std::optional<Image>(const std::string&)>& decode) {
    for (const std::string& path : candidates) {
        if (!isReadable(path)) continue;
        if (std::optional<Image> image = decode(path)) return image;
    }
    return std::nullopt;
}

} // namespace torvel::NotchPreviewWallpaperSource
