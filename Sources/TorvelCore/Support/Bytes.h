#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace torvel {

// Raw bytes, kept apart from text wherever the design distinguishes them.
using Bytes = std::vector<std::uint8_t>;

inline std::string_view asStringView(const Bytes& bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

inline Bytes bytesOf(std::string_view text) { return Bytes(text.begin(), text.end()); }

} // namespace torvel
