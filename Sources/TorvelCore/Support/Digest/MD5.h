#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

// MD5 of our own (RFC 1321): Kimi names its per-folder session folders by the digest of the
// folder's path. Not for anything that needs a secure digest.
namespace torvel::MD5 {

std::array<std::uint8_t, 16> digest(std::string_view bytes);
// The digest as 32 lower-case hexadecimal characters.
std::string md5Hash(std::string_view of);

} // namespace torvel::MD5
