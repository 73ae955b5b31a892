/*
 * Maps a percentage to one of three theme colours; 50 and 80 themselves both take the middle one.
 */
#include "TorvelCore/AccountUsage/Display/UsageMeterLoad.h"

#include "TorvelCore/Theme/TorvelTheme.h"

namespace torvel {

ThemeColor UsageMeterLoad::hue(std::int64_t usedPercentage) {
    if (usedPercentage < amberAtOrAbove) return TorvelTheme::usageCalm;
    if (usedPercentage <= redAbove) return TorvelTheme::needsYou;
    return TorvelTheme::alert;
}

} // namespace torvel
