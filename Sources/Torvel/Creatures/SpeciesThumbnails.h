#pragma once

#include "TorvelCore/Creatures/SpeciesSpec.h"
#include "TorvelCore/Creatures/ZovuvVariant.h"

#include <QImage>

#include <optional>
#include <string>

// The small still pictures a menu gives its creatures: the mascot asleep at time 0, 18 points square
// at two pixels a point, drawn once per creature for the rest of the process. Main thread only.
namespace torvel::SpeciesThumbnails {

inline constexpr int points = 18;
inline constexpr double pixelRatio = 2;

// A species, else the Rivad rabbit in the look (the look is ignored for a species). A null image when
// drawing gave none, which a later call tries again.
QImage image(const SpeciesSpec* species, ZovuvVariant zovuv);
// The cache key: the species' id, else "zovuv-starlight" or "zovuv".
std::string cacheKey(const SpeciesSpec* species, ZovuvVariant zovuv);
// Pictures drawn so far, for tests.
int renderCount();

} // namespace torvel::SpeciesThumbnails
