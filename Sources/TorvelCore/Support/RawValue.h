#pragma once

#include <optional>
#include <string_view>

namespace torvel {

// Enumerations stored as their raw text pair `rawValue(E)` (an overload per enum) with
// an explicit specialisation of `fromRaw<E>`, which accepts exactly the raw values.
template <typename E>
std::optional<E> fromRaw(std::string_view raw);

} // namespace torvel
