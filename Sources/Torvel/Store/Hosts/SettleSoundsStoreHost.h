#pragma once

#include "Torvel/Done/SettleSounds.h"

namespace torvel {

class StoreCore;

// The settle sounds' host over the store; apart from the other hosts' factories, as its host is
// a value type that every includer of theirs would otherwise compile.
SettleSounds::Host makeSettleSoundsHost(StoreCore& store);

} // namespace torvel
