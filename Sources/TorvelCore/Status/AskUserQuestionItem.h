#pragma once

#include "TorvelCore/Session/QuestionPayload.h"

#include <string>

namespace torvel {

// One question of an AskUserQuestion ask, with the key its answer goes under in the reply.
struct AskUserQuestionItem {
    QuestionPayload payload;
    std::string answerKey;  // unique within one ask
    bool multiSelect = false;
    bool allowsOther = true;  // a free-text answer is allowed

    bool operator==(const AskUserQuestionItem&) const = default;
};

} // namespace torvel
