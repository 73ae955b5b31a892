/*
 * Words the door's count through TabFace, as the tabs do.
 */
#include "Torvel/Chrome/TabBarDoor.h"

#include "Torvel/Chrome/TabFace.h"

namespace torvel {

std::string TabBarDoor::countText(long long count) { return TabFace::countText(count); }

} // namespace torvel
