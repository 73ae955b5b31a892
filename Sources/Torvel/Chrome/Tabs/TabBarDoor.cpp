/*
 * Words the door's count through TabFace, as the tabs do.
 */
#include "Torvel/Chrome/Tabs/TabBarDoor.h"

#include "Torvel/Chrome/Tabs/TabFace.h"

namespace torvel {

std::string TabBarDoor::countText(long long count) { return TabFace::countText(count); }

} // namespace torvel
