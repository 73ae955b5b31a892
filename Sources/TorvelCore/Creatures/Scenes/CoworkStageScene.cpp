/*
 * Derives seeds with the fnv1a64 hash, keeping no state between calls.
 */
#include "TorvelCore/Creatures/Scenes/CoworkStageScene.h"

#include "TorvelCore/Theme/FNV1a.h"

namespace torvel::CoworkStageScene {

std::uint64_t seedValue(std::string_view text) { return fnv1a64(text); }

} // namespace torvel::CoworkStageScene
