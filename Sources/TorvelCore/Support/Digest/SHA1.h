#pragma once

#include <array>
#include <cstdint>
#include <string_view>

// SHA-1 of our own, for the one place the wire needs it: the WebSocket upgrade's accept value.
// It is not used where a digest has to resist collisions.
namespace torvel::SHA1 {

std::array<std::uint8_t, 20> digest(std::string_view bytes);

} // namespace torvel::SHA1
