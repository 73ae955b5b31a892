/*
 * Translates the mascot's two looks between the enum and two separate vocabularies, the stored
 * words and the collection ids; matching is exact, and a text from one vocabulary is not accepted
 * by the lookup of the other.
 */
#include "TorvelCore/Creatures/ZovuvVariant.h"

namespace torvel::ZovuvVariants {

std::optional<ZovuvVariant> fromRaw(std::string_view raw) {
    if (raw == "classic") return ZovuvVariant::classic;
    if (raw == "starlight") return ZovuvVariant::starlight;
    return std::nullopt;
}

std::string rawValue(ZovuvVariant variant) { return variant == ZovuvVariant::starlight ? "starlight" : "classic"; }

std::optional<ZovuvVariant> fromID(std::string_view id) {
    if (id == classicID) return ZovuvVariant::classic;
    if (id == starlightID) return ZovuvVariant::starlight;
    return std::nullopt;
}

std::string id(ZovuvVariant variant) {
    return std::string(variant == ZovuvVariant::starlight ? starlightID : classicID);
}

bool isRivadID(std::string_view id) { return id == classicID || id == starlightID; }

} // namespace torvel::ZovuvVariants
