#pragma once

#include <optional>
#include <string>
#include <string_view>

// The two looks of the Rivad mascot, named by the ids of their collections.
namespace torvel {

enum class ZovuvVariant { classic, starlight };

namespace ZovuvVariants {

inline constexpr std::string_view classicID = "zovuv-classic";
inline constexpr std::string_view starlightID = "zovuv-starlight";

// None for any id but the two looks'.
std::optional<ZovuvVariant> fromID(std::string_view id);
std::string id(ZovuvVariant variant);

// The look that takes a seat in the rotation: none without one, or while the active collection is
// itself one of the looks.
std::optional<ZovuvVariant> rotationSeat(std::string_view rotationID, std::string_view activeCollectionID);

} // namespace ZovuvVariants

} // namespace torvel
