#pragma once

#include <array>
#include <cstdint>
#include <string_view>

// HMAC (RFC 2104) over our own SHA-256, for identifiers that must not be guessable from what
// they name.
namespace torvel::HMACSHA256 {

std::array<std::uint8_t, 32> authenticationCode(std::string_view message, std::string_view key);

} // namespace torvel::HMACSHA256
