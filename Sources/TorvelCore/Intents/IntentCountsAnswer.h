#pragma once

#include "TorvelCore/Intents/IntentFeedModel.h"
#include "TorvelCore/Intents/IntentSessionState.h"
#include "TorvelCore/Intents/IntentWording.h"

#include <cstdint>
#include <string>
#include <vector>

namespace torvel {

// The answer of "Count Agents": the number, the sentence that says it, and the other states
// that have cards, for the counts card beside the sentence.
struct IntentCountsAnswer {
    struct Other {
        std::string word;
        std::int64_t count = 0;
        bool operator==(const Other&) const = default;
    };

    std::int64_t count = 0;
    std::string sentence;
    std::vector<Other> others;  // working, pending, done; never needs-you or reminder

    // The counts card's second line: "Working 3 · Done 4"; empty without others.
    std::string othersLine() const;

    bool operator==(const IntentCountsAnswer&) const = default;

    // Needs-you counts the rung reminders too.
    static IntentCountsAnswer countsAnswer(IntentSessionState asked, const IntentFeedModel::Counts& counts,
                                   const IntentWording& strings);
    // The state's word as the cards say it ("Working", "Reminder", "Needs you").
    static std::string stateWord(IntentSessionState state, const IntentWording& strings);
};

} // namespace torvel
