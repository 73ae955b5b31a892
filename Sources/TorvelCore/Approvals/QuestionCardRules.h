#pragma once

#include "TorvelCore/Approvals/QuestionKey.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace torvel {

// The question card's key row, tags and delivery status; the answers themselves follow the card's state.
namespace QuestionCardRules {

// Where the card stands, as far as its keys are concerned.
struct KeyRowInput {
    bool multiQuestion = false;  // an item of a multi-question ask is shown
    int currentQuestionIndex = 0;
    bool multiSelect = false;  // the current item
    bool hasOptions = false;   // the current item, or the legacy question
    bool showOtherInput = false;
    bool returnToCodex = false;
    bool mayAnswer = true;
};

// Left to right; a flexible space sits before the first key that is not Back.
std::vector<QuestionKey> keyRow(const KeyRowInput& input);

// "2/3" for the second of three items; none with fewer than two. The queue tag is the approval
// card's.
std::optional<std::string> positionTag(int currentQuestionIndex, int itemCount);

// The wording key of a native question's status line; none when it shows nothing.
std::optional<std::string_view> nativeDeliveryStatusKey(bool isSubmitting, bool deliveryUncertain, bool answerEnabled,
                                                        bool answerInChatGPT, bool backgroundNote);
// Every text the status line can show, so it keeps the height of the tallest.
const std::vector<std::string_view>& nativeDeliveryStatusKeys();

// The question text as spoken, with the child-task word before it.
std::string spokenQuestion(const std::string& question, bool isChildTaskAsk, const std::string& childAskLabel);

} // namespace QuestionCardRules

} // namespace torvel
