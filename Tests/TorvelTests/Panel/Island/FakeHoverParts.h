/*
 * Gives tests hand-driven replacements for the hover gate's clock, surroundings and haptics. The
 * gate owns the fakes, while the test keeps shared pointers to the time, the state and the list of
 * calls behind them. A change made through those pointers is therefore seen at the fake's next
 * read, and haptic calls can be checked afterwards.
 */
#pragma once

#include "Torvel/Panel/Island/HapticPerformer.h"
#include "Torvel/Panel/Island/NotchHoverClock.h"
#include "Torvel/Panel/Island/NotchHoverSurroundings.h"
#include "Torvel/Panel/Window/NotchPanelViewParameters.h"
#include "TorvelCore/Support/Time.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace torvel::testing {

// The root view's inputs on a 1440-point screen without a notch: a 200-point gap, a 32-point band
// unless told otherwise.
inline NotchPanelViewParameters islandInputs(AppState& appState, double notchHeight = 32) {
    NotchPanelViewParameters inputs;
    // Only the address is stored, so appState must outlive the returned inputs.
    inputs.appState = &appState;
    inputs.notchHeight = notchHeight;
    inputs.notchW = 200;
    inputs.screenWidth = 1440;
    return inputs;
}

// The gate's time in the test's hands: `advance` moves the shared now and fires what fell due.
class FakeHoverClock final : public NotchHoverClock {
public:
    explicit FakeHoverClock(std::shared_ptr<TimePoint> now) : current(std::move(now)) {}

    TimePoint now() const override { return *current; }
    void arm(double seconds, std::function<void()> action) override {
        // There is one slot, so arming again replaces the pending action. armedSeconds keeps every
        // requested wait, even after a cancel.
        slot = Pending{addingSeconds(*current, seconds), std::move(action)};
        armedSeconds.push_back(seconds);
    }
    void cancel() override { slot.reset(); }
    bool armed() const override { return slot.has_value(); }
    void later(double seconds, std::function<void()> action) override {
        // These actions are independent of the slot: cancel() leaves them waiting.
        laters.push_back(Pending{addingSeconds(*current, seconds), std::move(action)});
    }

    // Moves time forward in small steps, so what falls due fires in order.
    void advance(double seconds) {
        // The end is fixed before any action runs. If an action due at 0.2 s arms another 0.05 s,
        // advance(0.3) fires both.
        const TimePoint end = addingSeconds(*current, seconds);
        while (true) {
            std::optional<TimePoint> next;
            if (slot) next = slot->due;
            for (const Pending& pending : laters) {
                if (!next || pending.due < *next) next = pending.due;
            }
            // An action due exactly at the end still fires, so advance(0) runs what is due now.
            if (!next || *next > end) break;
            *current = std::max(*current, *next);
            // On a tie the slot fires before the later actions.
            if (slot && slot->due == *next) {
                std::function<void()> action = std::move(slot->action);
                // Emptied before the call, so a timer that the action arms isn't wiped afterwards.
                slot.reset();
                action();
                continue;
            }
            for (auto it = laters.begin(); it != laters.end(); ++it) {
                if (it->due != *next) continue;
                std::function<void()> action = std::move(it->action);
                // Erased before the call, since the action may add to laters and invalidate the
                // iterator. The break then starts a new search.
                laters.erase(it);
                action();
                break;
            }
        }
        *current = end;
    }

    std::vector<double> armedSeconds;

private:
    struct Pending {
        TimePoint due;
        std::function<void()> action;
    };
    std::shared_ptr<TimePoint> current;
    std::optional<Pending> slot;
    std::vector<Pending> laters;
};

struct FakeSurroundingsState {
    bool active = true;
    std::optional<QPointF> pointer;
    bool host = true;
    // The centre is 410 + 620 / 2 = 720, the middle of the 1440-point screen.
    std::optional<QRectF> frame = QRectF(410, 0, 620, 300);
    // The frame goes after the first read: the window left while the gate looked.
    bool frameGoesAfterFirstRead = false;
    bool visible = true;
    std::optional<bool> underPointer;
    bool pressMoved = false;
    int frameReads = 0;
};

class FakeHoverSurroundings final : public NotchHoverSurroundings {
public:
    explicit FakeHoverSurroundings(std::shared_ptr<FakeSurroundingsState> state) : state(std::move(state)) {}

    bool applicationActive() const override { return state->active; }
    std::optional<QPointF> pointerLocation() const override { return state->pointer; }
    bool hasPanelHost() const override { return state->host; }
    std::optional<QRectF> panelFrame() const override {
        // Reads are counted only while the flag is set. The first sees 0 and gets the frame, later
        // ones get nothing, so reset frameReads before reusing the state.
        if (state->frameGoesAfterFirstRead && state->frameReads++ > 0) return std::nullopt;
        return state->frame;
    }
    bool panelVisible() const override { return state->visible; }
    std::optional<bool> panelUnderPointer() const override { return state->underPointer; }
    bool pressMovedPanel() const override { return state->pressMoved; }

private:
    std::shared_ptr<FakeSurroundingsState> state;
};

class RecordingHaptics final : public HapticPerformer {
public:
    explicit RecordingHaptics(std::shared_ptr<std::vector<std::pair<Pattern, bool>>> calls) : calls(std::move(calls)) {}
    bool perform(Pattern pattern, bool immediate) override {
        calls->emplace_back(pattern, immediate);
        return true;
    }
    bool isAvailable() const override { return true; }

private:
    std::shared_ptr<std::vector<std::pair<Pattern, bool>>> calls;
};

} // namespace torvel::testing
