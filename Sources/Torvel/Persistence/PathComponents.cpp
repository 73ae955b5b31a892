#include "Torvel/Persistence/PathComponents.h"

#include "TorvelCore/Text/Text.h"

#include <algorithm>

namespace torvel {

std::string claudeProjectDirEncoded(std::string_view path) {
    std::string encoded;
    if (std::all_of(path.begin(), path.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
        // Each byte of ASCII text is a scalar of its own: most folders are changed in place.
        encoded.assign(path);
        std::replace_if(encoded.begin(), encoded.end(), [](char c) { return c == ' ' || c == '/'; }, '-');
    } else {
        encoded.reserve(path.size());
        for (char32_t scalar : Text::scalars(path)) {
            if (scalar == U' ' || scalar == U'/' || scalar >= 0x80) encoded += '-';
            else encoded += static_cast<char>(scalar);
        }
    }
    if (!encoded.empty() && !isSafePathComponent(encoded)) encoded.assign(encoded.size(), '-');
    return encoded;
}

} // namespace torvel
