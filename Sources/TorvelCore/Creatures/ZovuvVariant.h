#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The two looks of the Rivad mascot. A look is stored as "classic" or "starlight"; as a member of
// the collections it is named by the ids of its collections.
namespace torvel {

enum class ZovuvVariant : std::uint8_t { classic, starlight };

namespace ZovuvVariants {

inline constexpr std::string_view classicID = "zovuv-classic";
inline constexpr std::string_view starlightID = "zovuv-starlight";

// "classic" or "starlight" exactly; none for any other text.
std::optional<ZovuvVariant> fromRaw(std::string_view raw);
std::string rawValue(ZovuvVariant variant);

// None for any id but the two looks'.
std::optional<ZovuvVariant> fromID(std::string_view id);
std::string id(ZovuvVariant variant);
bool isRivadID(std::string_view id);

} // namespace ZovuvVariants

} // namespace torvel
