#pragma once

#include <array>
#include <cstdint>
#include <string_view>

// SHA-256 of our own: the bridge hashes a folder name on the status-line path, and linking
// libcrypto for that one call would make it several times its size.
namespace torvel::SHA256 {

std::array<std::uint8_t, 32> digest(std::string_view bytes);

} // namespace torvel::SHA256
