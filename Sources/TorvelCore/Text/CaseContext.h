#pragma once

#include <cstdint>

namespace torvel {

// How a scalar counts when lower-casing decides whether a capital sigma ends a word. A scalar
// that is both cased and case-ignorable counts as ignorable.
enum class CaseContext : std::uint8_t {
    none,
    cased,
    ignorable,
};

} // namespace torvel
