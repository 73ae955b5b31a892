/*
 * Turns the printed desktop picture setting into a file path and builds the ordered list of
 * pictures to try. The path is found by trimming, removing quotes, removing the scheme and then
 * decoding percent escapes, each step relying on the one before. The optional result has the type
 * candidates() takes, and without a value only the system pictures are listed.
 */
#include "TorvelCore/SettingsUI/NotchPreviewWallpaperSource.h"

namespace torvel::NotchPreviewWallpaperSource {

namespace {

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\n' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\n' || text.back() == '\t' || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

} // namespace

std::optional<std::string> pathFromPictureURI(std::string_view printed) {
    std::string_view text = trimmed(printed);
    // Trimming has to come first, since a trailing newline would hide the closing quote.
    if (text.size() >= 2 && text.front() == '\'' && text.back() == '\'') text = text.substr(1, text.size() - 2);
    constexpr std::string_view scheme = "file://";
    if (text.substr(0, scheme.size()) != scheme) return std::nullopt;
    text.remove_prefix(scheme.size());
    if (text.empty() || text.front() != '/') return std::nullopt;
    std::string path;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // An escape counts only with two hex digits after it; otherwise the percent sign is kept
        // as it stands, as in "100%.jpg".
        if (text[i] == '%' && i + 2 < text.size() && hexDigit(text[i + 1]) >= 0 && hexDigit(text[i + 2]) >= 0) {
            // For %20 this is 2 × 16 + 0 = 32, a space.
            const char decoded = static_cast<char>(hexDigit(text[i + 1]) * 16 + hexDigit(text[i + 2]));
            // A path never holds a NUL; a setting that spells one names no file.
            if (decoded == '\0') return std::nullopt;
            path += decoded;
            // Skips the two digits; the loop's own step skips the percent sign.
            i += 2;
        } else {
            path += text[i];
        }
    }
    return path;
}

std::vector<std::string> candidates(const std::optional<std::string>& desktopPicture) {
    std::vector<std::string> list;
    if (desktopPicture && !desktopPicture->empty()) list.push_back(*desktopPicture);
    for (const std::string_view path : systemCandidates) list.emplace_back(path);
    return list;
}

} // namespace torvel::NotchPreviewWallpaperSource
