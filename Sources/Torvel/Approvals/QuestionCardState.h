#pragma once

#include "Torvel/Persistence/PromptDraft.h"
#include "TorvelCore/Status/AskUserQuestionItem.h"

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace torvel {

// The answer state of one question card, one per prompt id: which item is current, what is
// recorded per item, when the card moves on, goes back or sends, and the draft it reports. It
// decides nothing about the ask: it calls the actions it was given. No Qt, main thread only.
class QuestionCardState {
public:
    using Answers = std::vector<std::pair<std::string, std::string>>;

    struct Inputs {
        std::optional<std::vector<std::string>> options;  // legacy option labels
        std::vector<AskUserQuestionItem> allQuestions;
        PromptDraft initialDraft;
        bool returnToCodex = false;
        bool answerEnabled = true;
        bool isSubmitting = false;
        bool legacySecret = false;  // a single question whose answer is a secret

        bool containsSecret() const {
            if (legacySecret) return true;
            for (const AskUserQuestionItem& item : allQuestions) {
                if (item.payload.isSecret) return true;
            }
            return false;
        }
    };

    struct Actions {
        std::function<void(const std::string& answer)> onAnswer = [](const std::string&) {};
        std::function<void(const Answers& answers)> onAnswerMulti = [](const Answers&) {};
        std::function<void(const PromptDraft& draft)> onDraftChanged = [](const PromptDraft&) {};
        std::function<void(bool focused)> onFocusChanged = [](bool) {};
    };

    QuestionCardState(Inputs inputs, Actions actions);

    // The flags follow the store while the card stays; the rest is fixed for the prompt id.
    void setFlags(bool answerEnabled, bool isSubmitting);
    const Inputs& inputs() const { return in; }

    // The card was shown: restores the draft and focuses the main answer field.
    void shown();

    const AskUserQuestionItem* currentItem() const;
    bool mayAnswer() const { return in.answerEnabled && !in.isSubmitting; }
    // The options the current item or the legacy question offers; empty for free text.
    std::vector<std::string> currentOptions() const;
    bool currentHasOptions() const { return !currentOptions().empty(); }
    bool currentIsSecret() const;

    // Rows and keys.
    void chooseOption(int index);
    void toggleOther();
    void submitOtherByReturn();
    void submitOtherByKey();
    void submitTyped();
    void confirmMultiSelect();
    void goBack();

    // Fields.
    void setTextInput(const std::string& text);
    void setOtherText(const std::string& text);
    void setFocused(bool focused);
    void setOtherFocused(bool focused);

    void advanceWithAnswer(const std::string& answer);
    Answers answers(std::size_t through) const;
    PromptDraft currentDraft() const;

    const std::string& textInput() const { return text; }
    const std::string& otherText() const { return other; }
    bool isFocused() const { return focused; }
    bool otherFocused() const { return otherHasFocus; }
    std::optional<int> selectedIndex() const { return selected; }
    int currentQuestionIndex() const { return questionIndex; }
    const std::map<int, std::string>& answersByIndex() const { return recorded; }
    const std::set<int>& selectedIndices() const { return checked; }
    bool showOtherInput() const { return otherOpen; }

private:
    void resetQuestionState();
    void restoreDraft();
    void reportFocus();
    void reportDraft();

    Inputs in;
    Actions act;
    std::string text;
    bool focused = false;
    std::optional<int> selected;
    int questionIndex = 0;
    std::map<int, std::string> recorded;
    std::set<int> checked;
    bool otherOpen = false;
    std::string other;
    bool otherHasFocus = false;
};

} // namespace torvel
