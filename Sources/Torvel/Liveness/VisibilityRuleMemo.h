#pragma once

#include "TorvelCore/Liveness/VisibilityRuleSettings.h"

#include <optional>
#include <set>
#include <string>

namespace torvel {

// The one-card hiding rule's inputs (the settings and the orphan marks), read once while a pass
// asks the rule of many cards in a row. Outside a pass every ask reads them afresh, so a change
// of the settings or the marks is seen by the next ask. A pass belongs to one store and lives
// on its thread's stack; nested passes of the same store share the outer one's inputs.
class VisibilityRuleMemo {
public:
    struct Inputs {
        VisibilityRuleSettings settings;
        std::set<std::string> orphanChildTaskIds;
    };

    explicit VisibilityRuleMemo(const void* owner) : owner(owner), outer(current) {
        current = this;
    }
    ~VisibilityRuleMemo() { current = outer; }
    VisibilityRuleMemo(const VisibilityRuleMemo&) = delete;
    VisibilityRuleMemo& operator=(const VisibilityRuleMemo&) = delete;

    // The pass of `owner` this thread is in, if any.
    static VisibilityRuleMemo* passOf(const void* owner) {
        VisibilityRuleMemo* pass = current;
        while (pass && pass->owner != owner) pass = pass->outer;
        return pass;
    }

    // The pass's inputs, read by `read` on its first ask.
    template <typename Read>
    const Inputs& inputs(Read&& read) {
        if (!held) held = read();
        return *held;
    }

private:
    const void* owner;
    VisibilityRuleMemo* outer;
    std::optional<Inputs> held;
    static inline thread_local VisibilityRuleMemo* current = nullptr;
};

} // namespace torvel
