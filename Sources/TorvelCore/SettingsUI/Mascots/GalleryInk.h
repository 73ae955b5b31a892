#pragma once

#include "TorvelCore/Theme/ThemeColor.h"

// The colours around the mascot previews of the settings pages: tile names, collection rules and
// the selected tile's ground and ring, for the light and the dark look.
namespace torvel {

struct GalleryInk {
    enum class Scheme { light, dark };

    Scheme scheme = Scheme::dark;

    // A selected tile's name.
    ThemeColor name() const;
    // A resting tile's name and a collection header's title.
    ThemeColor nameResting() const;
    // A collection header's hairline.
    ThemeColor rule() const;
    ThemeColor previewGround() const;
    ThemeColor previewRing() const;
};

} // namespace torvel
