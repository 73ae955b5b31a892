#pragma once

#include <cstddef>
#include <limits>

namespace torvel {

// The rank of an item that has no place in a list: after every ranked item.
inline constexpr std::size_t unranked = std::numeric_limits<std::size_t>::max();

} // namespace torvel
