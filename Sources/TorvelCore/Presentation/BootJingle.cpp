/*
 * Converts jingles to and from their stored words and derives their file names and wording keys.
 * Reading back searches BootJingles::allCases, so a jingle missing from that list would resolve to
 * the default even though rawValue can write it.
 */
#include "TorvelCore/Presentation/BootJingle.h"

namespace torvel {

std::string_view rawValue(BootJingle jingle) {
    switch (jingle) {
    case BootJingle::classic: return "classic";
    case BootJingle::sunrise: return "sunrise";
    case BootJingle::island: return "island";
    case BootJingle::torvel: return "torvel";
    case BootJingle::desk: return "desk";
    }
    // Reached only by a value outside the named cases, such as one made by a cast.
    return "sunrise";
}

template <>
std::optional<BootJingle> fromRaw<BootJingle>(std::string_view raw) {
    for (BootJingle jingle : BootJingles::allCases) {
        if (rawValue(jingle) == raw) return jingle;
    }
    return std::nullopt;
}

namespace BootJingles {

BootJingle resolve(const std::optional<std::string>& stored) {
    if (!stored) return defaultJingle;
    // "desk" gives desk, while "Desk" matches nothing and gives sunrise.
    return fromRaw<BootJingle>(*stored).value_or(defaultJingle);
}

std::string_view fileName(BootJingle jingle) {
    switch (jingle) {
    case BootJingle::classic: return "8bit_boot";
    case BootJingle::sunrise: return "boot_sunrise";
    case BootJingle::island: return "boot_island";
    case BootJingle::torvel: return "boot_torvel";
    case BootJingle::desk: return "boot_desk";
    }
    return "boot_sunrise";
}

// Built from the stored word, so changing that word changes this key too.
std::string l10nKey(BootJingle jingle) { return "boot_jingle_" + std::string(rawValue(jingle)); }

} // namespace BootJingles

} // namespace torvel
