#pragma once

#include <optional>
#include <string>
#include <string_view>

// The update-signing public key the build carries.
namespace torvel::UpdaterPublicKey {

// The key the build was given (TORVEL_UPDATE_PUBLIC_KEY), or none.
std::optional<std::string> raw();

// Usable only when present, not empty, standard padded Base64 and exactly 32 bytes once decoded.
bool isUsable(const std::optional<std::string>& rawKey);

} // namespace torvel::UpdaterPublicKey
