#include "TorvelCore/Creatures/ZovuvVariant.h"

namespace torvel::ZovuvVariants {

std::optional<ZovuvVariant> fromID(std::string_view id) {
    if (id == classicID) return ZovuvVariant::classic;
    if (id == starlightID) return ZovuvVariant::starlight;
    return std::nullopt;
}

std::string id(ZovuvVariant variant) {
    return std::string(variant == ZovuvVariant::starlight ? starlightID : classicID);
}

std::optional<ZovuvVariant> rotationSeat(std::string_view rotationID, std::string_view activeCollectionID) {
    if (fromID(activeCollectionID)) return std::nullopt;
    return fromID(rotationID);
}

} // namespace torvel::ZovuvVariants
