#pragma once

#include "TorvelCore/Theme/ThemeColor.h"

namespace torvel::CoworkStageArt {

// The three opaque folder colours of a Cowork card's pixel art.
const ThemeColor& folderYellow();
const ThemeColor& folderShade();
const ThemeColor& folderLight();

} // namespace torvel::CoworkStageArt
