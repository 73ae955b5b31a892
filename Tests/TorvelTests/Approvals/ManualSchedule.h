#pragma once

#include "Torvel/Approvals/ResolutionCenter.h"

#include <algorithm>
#include <functional>
#include <vector>

namespace torvel::testing {

// The after-glow's steps wait here, on a clock the test moves; a step runs once its time has come.
class ManualSchedule {
public:
    ResolutionCenter::Schedule schedule() {
        return [this](double delay, std::function<void()> work) { pending.push_back({now + delay, order++, std::move(work)}); };
    }

    // Runs every step due by `until` in time order, also steps that those schedule.
    void advanceTo(double until) {
        for (;;) {
            auto next = std::min_element(pending.begin(), pending.end(), [](const Step& a, const Step& b) {
                return a.at != b.at ? a.at < b.at : a.order < b.order;
            });
            if (next == pending.end() || next->at > until + 1e-9) break;
            now = std::max(now, next->at);
            std::function<void()> work = std::move(next->work);
            pending.erase(next);
            work();
        }
        now = until;
    }

    double now = 0;

private:
    struct Step {
        double at;
        int order;
        std::function<void()> work;
    };
    std::vector<Step> pending;
    int order = 0;
};

} // namespace torvel::testing
