#pragma once

#include <memory>

namespace torvel {

// The desktop's haptic feedback. Linux desktops have none: the production performer answers that
// it is unavailable and plays nothing.
class HapticPerformer {
public:
    enum class Pattern { alignment, levelChange };

    virtual ~HapticPerformer() = default;
    // False when nothing could be played. `immediate` asks for playback now rather than at the
    // next screen refresh.
    virtual bool perform(Pattern pattern, bool immediate) = 0;
    // Whether this desktop can play feedback at all; settings that choose it are greyed without.
    virtual bool isAvailable() const = 0;

    static std::unique_ptr<HapticPerformer> unavailable();
};

} // namespace torvel
