#pragma once

#include <cstdint>
#include <string_view>

namespace torvel {

// The 64-bit FNV-1a hash of the bytes (UTF-8): the core's stable string hash, the same on every
// machine and in every run, unlike std::hash.
std::uint64_t fnv1a64(std::string_view text);

} // namespace torvel
