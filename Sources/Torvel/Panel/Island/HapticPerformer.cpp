/*
 * Supplies a performer that reports no haptic support and answers false to each request, so
 * callers need no null check.
 */
#include "Torvel/Panel/Island/HapticPerformer.h"

namespace torvel {

namespace {

class UnavailableHapticPerformer final : public HapticPerformer {
public:
    bool perform(Pattern, bool) override { return false; }
    bool isAvailable() const override { return false; }
};

} // namespace

std::unique_ptr<HapticPerformer> HapticPerformer::unavailable() {
    return std::make_unique<UnavailableHapticPerformer>();
}

} // namespace torvel
