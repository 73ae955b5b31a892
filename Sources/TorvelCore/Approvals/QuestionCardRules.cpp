/*
 * Decides the question card's keys, position tag, status line and spoken text from its arguments
 * alone. The key row runs from an optional Back, through one refusing key and Dismiss, to at most
 * one lit key that sends the answer. When answering is not allowed, Back and the sending key stay
 * in the row but are disabled, while the refusing key and Dismiss still work.
 */
#include "TorvelCore/Approvals/QuestionCardRules.h"

#include "TorvelCore/Approvals/ApprovalCardRules.h"
#include "TorvelCore/Theme/TorvelTheme.h"

namespace torvel::QuestionCardRules {

namespace {

// The sending keys share one look, lit and primary, and differ only in role, label and whether
// they are enabled.
QuestionKey sendKey(QuestionKey::Role role, std::string labelKey, bool mayAnswer) {
    return QuestionKey{role, std::move(labelKey), ApprovalKey::Lamp::lit, TorvelTheme::needsYou, true, mayAnswer};
}

} // namespace

std::vector<QuestionKey> keyRow(const KeyRowInput& input) {
    std::vector<QuestionKey> keys;
    // The index counts from 0, and the first question has nothing before it to go back to.
    if (input.multiQuestion && input.currentQuestionIndex >= 1) {
        keys.push_back({QuestionKey::Role::back, "back", ApprovalKey::Lamp::none, ThemeColor(), false, input.mayAnswer});
    }
    // The return key takes the place of Deny, so the row holds exactly one of the two.
    if (input.returnToCodex) {
        keys.push_back(
            {QuestionKey::Role::returnToCodex, "codex_cli_answers_return", ApprovalKey::Lamp::none, ThemeColor(), false, true});
    } else {
        keys.push_back({QuestionKey::Role::deny, "deny", ApprovalKey::Lamp::ring, TorvelTheme::alert, false, true});
    }
    keys.push_back({QuestionKey::Role::dismiss, "dismiss", ApprovalKey::Lamp::none, ThemeColor(), false, true});
    if (input.multiQuestion) {
        // Multiple choice comes first, so it gets Confirm whatever the other flags say. A single
        // choice with its Other field closed gets no sending key at all.
        if (input.multiSelect) {
            keys.push_back(sendKey(QuestionKey::Role::confirm, "confirm", input.mayAnswer));
        } else if (input.hasOptions && input.showOtherInput) {
            keys.push_back(sendKey(QuestionKey::Role::submitOther, "submit", input.mayAnswer));
        } else if (!input.hasOptions) {
            keys.push_back(sendKey(QuestionKey::Role::submitTyped, "submit", input.mayAnswer));
        }
    } else if (!input.hasOptions) {
        // For a lone question only hasOptions matters here; multiSelect and showOtherInput are not
        // consulted, and a question with options gets no sending key.
        keys.push_back(sendKey(QuestionKey::Role::submitTyped, "submit", input.mayAnswer));
    }
    return keys;
}

std::optional<std::string> positionTag(int currentQuestionIndex, int itemCount) {
    // Turns the index from 0 into a position from 1: index 1 of 3 items gives "2/3".
    return ApprovalCardRules::queueTag(currentQuestionIndex + 1, itemCount);
}

std::optional<std::string_view> nativeDeliveryStatusKey(bool isSubmitting, bool deliveryUncertain, bool answerEnabled,
                                                        bool answerInChatGPT, bool backgroundNote) {
    // The order is the precedence: a submission under way hides an uncertain delivery, which in
    // turn hides the hint that answering is off. The background note shows only when none of these
    // applies.
    if (isSubmitting) return "codex_cli_answers_waiting";
    if (deliveryUncertain) return "codex_cli_answers_delivery_unknown";
    if (!answerEnabled) return answerInChatGPT ? "codex_question_answer_hint_chatgpt" : "codex_question_answer_hint";
    if (backgroundNote) return "codex_question_background_note";
    return std::nullopt;
}

const std::vector<std::string_view>& nativeDeliveryStatusKeys() {
    // Must list every key nativeDeliveryStatusKey can return; one added there but not here would
    // be left out when the line's height is measured. The list is built once, so the returned
    // reference stays valid.
    static const std::vector<std::string_view> keys{"codex_cli_answers_waiting", "codex_cli_answers_delivery_unknown",
                                                    "codex_question_answer_hint", "codex_question_answer_hint_chatgpt",
                                                    "codex_question_background_note"};
    return keys;
}

std::string spokenQuestion(const std::string& question, bool isChildTaskAsk, const std::string& childAskLabel) {
    // With the label "Task", the question "Ready?" is spoken as "Task, Ready?".
    return isChildTaskAsk ? childAskLabel + ", " + question : question;
}

} // namespace torvel::QuestionCardRules
