/*
 * Supplies the key compiled in through a macro and checks its form by decoding it and comparing
 * the length.
 */
#include "Torvel/Shell/UpdaterPublicKey.h"

#include "TorvelCore/Support/Base64.h"

#include <cstddef>

namespace torvel::UpdaterPublicKey {
namespace {

constexpr std::size_t signingKeyLength = 32;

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
    // Thirty-two bytes take 44 Base64 characters, the last one padding.
    const auto key = Base64::decoded(*rawKey);
    return key && key->size() == signingKeyLength;
}

} // namespace torvel::UpdaterPublicKey
