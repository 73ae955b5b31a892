#pragma once

#include "TorvelCore/Status/AskUserQuestionItem.h"

#include <vector>

namespace torvel {

// Every question of one multi-question AskUserQuestion ask, in the agent's order.
struct AskUserQuestionState {
    std::vector<AskUserQuestionItem> items;

    bool operator==(const AskUserQuestionState&) const = default;
};

} // namespace torvel
