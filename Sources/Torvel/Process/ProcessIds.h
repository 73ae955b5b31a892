#pragma once

#include <cstdint>
#include <vector>

namespace torvel {

// Process ids, in the order their source gave them.
using ProcessIds = std::vector<std::int32_t>;

} // namespace torvel
