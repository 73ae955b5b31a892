#pragma once

#include "TorvelCore/Liveness/VisibilityRuleSettings.h"

#include <optional>
#include <set>
#include <string>

namespace torvel {

// The one-card hiding rule's inputs (the settings and the orphan marks), read once while a pass
// asks the rule of many cards in a row. Outside a pass every ask reads them afresh, so a change
// of the settings or the marks is seen by the next ask. The store holds one; nested passes share
// the outer one's inputs.
class VisibilityRuleMemo {
public:
    struct Inputs {
        VisibilityRuleSettings settings;
        std::set<std::string> orphanChildTaskIds;
    };

    // Holds the inputs from their first ask until the outermost pass ends.
    class Pass {
    public:
        explicit Pass(VisibilityRuleMemo& memo) : memo(memo) { ++memo.depth; }
        ~Pass() {
            if (--memo.depth == 0) memo.held.reset();
        }
        Pass(const Pass&) = delete;
        Pass& operator=(const Pass&) = delete;

    private:
        VisibilityRuleMemo& memo;
    };

    // Inside a pass, the inputs `read` read on the pass's first ask; outside one, none.
    template <typename Read>
    const Inputs* inputs(Read&& read) {
        if (depth == 0) return nullptr;
        if (!held) held = read();
        return &*held;
    }

private:
    int depth = 0;
    std::optional<Inputs> held;
};

} // namespace torvel
