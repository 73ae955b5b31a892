#pragma once

#include "TorvelCore/Support/RawValue.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace torvel {

// The start-up sounds the user can choose from.
enum class BootJingle { classic, sunrise, island, torvel, desk };

std::string_view rawValue(BootJingle jingle);
// Exact, case-sensitive match of a stored value.
template <>
std::optional<BootJingle> fromRaw<BootJingle>(std::string_view raw);

namespace BootJingles {

// In the order the start-up sound picker lists them.
inline constexpr std::array<BootJingle, 5> allCases{BootJingle::classic, BootJingle::sunrise, BootJingle::island,
                                                    BootJingle::torvel, BootJingle::desk};

inline constexpr BootJingle defaultJingle = BootJingle::sunrise;

// The stored choice as a jingle: anything missing or unknown gives the default.
BootJingle resolve(const std::optional<std::string>& stored);

// The sound resource's name without extension. The classic jingle shares the 8-bit event
// sounds' file, hence its different stem.
std::string_view fileName(BootJingle jingle);
// "boot_jingle_" followed by the raw value.
std::string l10nKey(BootJingle jingle);

} // namespace BootJingles

} // namespace torvel
