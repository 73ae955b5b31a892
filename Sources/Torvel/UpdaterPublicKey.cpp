#include "UpdaterPublicKey.h"

#include <cstddef>

namespace torvel::UpdaterPublicKey {
namespace {

constexpr std::size_t signingKeyLength = 32;

int sextet(char character) {
    if (character >= 'A' && character <= 'Z') return character - 'A';
    if (character >= 'a' && character <= 'z') return character - 'a' + 26;
    if (character >= '0' && character <= '9') return character - '0' + 52;
    if (character == '+') return 62;
    if (character == '/') return 63;
    return -1;
}

// Length of the data that strict standard Base64 text decodes to: whole quartets, padding only
// at the very end, no white space. None for any other text.
std::optional<std::size_t> decodedLength(std::string_view text) {
    if (text.size() % 4 != 0) return std::nullopt;
    std::size_t padding = 0;
    while (padding < 2 && padding < text.size() && text[text.size() - 1 - padding] == '=') ++padding;
    for (std::size_t index = 0; index < text.size() - padding; ++index) {
        if (sextet(text[index]) < 0) return std::nullopt;
    }
    return text.size() / 4 * 3 - padding;
}

} // namespace

std::optional<std::string> raw() {
#ifdef TORVEL_UPDATE_PUBLIC_KEY
    return std::string(TORVEL_UPDATE_PUBLIC_KEY);
#else
    return std::nullopt;
#endif
}

bool isUsable(const std::optional<std::string>& rawKey) {
    if (!rawKey || rawKey->empty()) return false;
    return decodedLength(*rawKey) == signingKeyLength;
}

} // namespace torvel::UpdaterPublicKey
