/*
 * Supplies a cast whose prune callback does nothing with the keys.
 */
#include "CreatureCast.h"

namespace torvel {

CreatureCast CreatureCast::standIn() {
    return CreatureCast{[](const std::set<std::string>&) {}};
}

} // namespace torvel
