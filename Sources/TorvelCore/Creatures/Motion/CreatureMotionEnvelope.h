#pragma once

#include "TorvelCore/Creatures/Motion/CreatureBounds.h"
#include "TorvelCore/Creatures/Motion/CreatureSceneFrame.h"
#include "TorvelCore/Creatures/SpeciesSpec.h"

#include <cstdint>
#include <span>

// Keeps every scene's motion inside the creature's drawing window: measures the pose a scene shows
// against the scene's window and scales the motion by what fits. The rest viewport and the limits
// are cached per species (and scene) and checked against the whole species value; the caches are
// used from the main thread only. Lengths are world units, times seconds.
namespace torvel::CreatureMotionEnvelope {

CreatureBounds artBounds(std::span<const CreatureRun> runs);
// The eyes grow about their centre by the factor 1 + eyeGrowth, vertically.
CreatureBounds faceBounds(const CreatureFace& face, double eyeGrowth);

// Wide for a resting pose that leaves the standard window, else standard.
CreatureViewportSpec restViewport(const SpeciesSpec& spec);
CreatureMotionLimits limits(CreatureScene scene, const SpeciesSpec& spec);
// The limits without the cache.
CreatureMotionLimits walkLimits(CreatureScene scene, const SpeciesSpec& spec);

CreatureSceneFrame sleepFrame(const SpeciesSpec& spec, double t);
CreatureSceneFrame atEaseFrame(const SpeciesSpec& spec, double t, std::uint64_t atEaseSeed);
CreatureSceneFrame waitingFrame(const SpeciesSpec& spec, double t);
// `t` counts from the start of the hop; outside 0 to 0.6975 s the rest frame.
CreatureSceneFrame joyHopFrame(const SpeciesSpec& spec, double t);
// The working scene as the view assembles it: the typing bounce and the blink.
CreatureSceneFrame workingFrame(const SpeciesSpec& spec, double t);

// Full computations so far (cache misses), for the process.
std::int64_t restViewportComputations();
std::int64_t limitsComputations();

} // namespace torvel::CreatureMotionEnvelope
