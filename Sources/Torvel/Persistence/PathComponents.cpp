#include "Torvel/Persistence/PathComponents.h"

#include "TorvelCore/Text/Text.h"

namespace torvel {

std::string claudeProjectDirEncoded(std::string_view path) {
    std::string encoded;
    encoded.reserve(path.size());
    for (char32_t scalar : Text::scalars(path)) {
        if (scalar == U' ' || scalar == U'/' || scalar >= 0x80) encoded += '-';
        else encoded += static_cast<char>(scalar);
    }
    if (!encoded.empty() && !isSafePathComponent(encoded)) encoded.assign(encoded.size(), '-');
    return encoded;
}

} // namespace torvel
