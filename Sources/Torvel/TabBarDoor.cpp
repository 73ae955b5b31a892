/*
 * Forwards the count to TabFace, so both give one text.
 */
#include "TabBarDoor.h"

#include "TabFace.h"

namespace torvel {

std::string TabBarDoor::countText(long long count) { return TabFace::countText(count); }

} // namespace torvel
