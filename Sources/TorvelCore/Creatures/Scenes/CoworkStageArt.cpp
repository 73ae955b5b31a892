/*
 * Holds the folder colours as function-local statics: each is built on its first call, and later
 * calls return the same object by reference.
 */
#include "TorvelCore/Creatures/Scenes/CoworkStageArt.h"

namespace torvel::CoworkStageArt {

const ThemeColor& folderYellow() {
    static const ThemeColor colour(0.91, 0.75, 0.36, 1);
    return colour;
}

const ThemeColor& folderShade() {
    static const ThemeColor colour(0.72, 0.57, 0.25, 1);
    return colour;
}

const ThemeColor& folderLight() {
    static const ThemeColor colour(0.96, 0.84, 0.53, 1);
    return colour;
}

} // namespace torvel::CoworkStageArt
