/*
 * Answers from the option rows, the free text field and the own-text field meet in
 * advanceWithAnswer, which records them by question index and then either moves to the next item
 * or sends the whole set through onAnswerMulti. Without a current item the card holds a legacy
 * question, and its answer goes straight to onAnswer. Text edits and steps between items report a
 * draft, unless one of the questions is secret. The shown call reads such a draft back into the
 * same fields.
 */
#include "Torvel/Approvals/QuestionCardState.h"

#include <algorithm>
#include <charconv>

namespace torvel {

namespace {

// The whole key must be a number: "12" gives 12, while "", "3x" and a value too large for int give
// nothing.
std::optional<int> decimalIndex(const std::string& key) {
    int value = 0;
    const char* end = key.data() + key.size();
    const auto [stop, error] = std::from_chars(key.data(), end, value);
    if (key.empty() || error != std::errc() || stop != end) return std::nullopt;
    return value;
}

} // namespace

QuestionCardState::QuestionCardState(Inputs inputs, Actions actions) : in(std::move(inputs)), act(std::move(actions)) {}

void QuestionCardState::setFlags(bool answerEnabled, bool isSubmitting) {
    in.answerEnabled = answerEnabled;
    in.isSubmitting = isSubmitting;
}

// restoreDraft writes the fields directly, so restoring does not report the draft back as a
// change.
void QuestionCardState::shown() {
    restoreDraft();
    setFocused(true);
}

// Null also stands for the legacy question, and callers branch on that. The pointer refers into
// the stored inputs, whose questions setFlags leaves alone.
const AskUserQuestionItem* QuestionCardState::currentItem() const {
    if (in.allQuestions.empty() || questionIndex < 0 || questionIndex >= static_cast<int>(in.allQuestions.size())) {
        return nullptr;
    }
    return &in.allQuestions[static_cast<std::size_t>(questionIndex)];
}

std::vector<std::string> QuestionCardState::currentOptions() const {
    if (const AskUserQuestionItem* item = currentItem()) return item->payload.options.value_or(std::vector<std::string>{});
    return in.options.value_or(std::vector<std::string>{});
}

bool QuestionCardState::currentIsSecret() const {
    const AskUserQuestionItem* item = currentItem();
    return item && item->payload.isSecret;
}

void QuestionCardState::chooseOption(int index) {
    const std::vector<std::string> labels = currentOptions();
    if (index < 0 || index >= static_cast<int>(labels.size()) || !mayAnswer()) return;
    const AskUserQuestionItem* item = currentItem();
    if (!item) {
        selected = index;
        act.onAnswer(labels[static_cast<std::size_t>(index)]);
        return;
    }
    if (item->multiSelect) {
        // erase returns 0 when the index was not ticked, so one call toggles: {0, 2} with index 2
        // becomes {0}, and again {0, 2}. Nothing is recorded before confirmMultiSelect.
        if (!checked.erase(index)) checked.insert(index);
        return;
    }
    selected = index;
    otherOpen = false;
    advanceWithAnswer(labels[static_cast<std::size_t>(index)]);
}

void QuestionCardState::toggleOther() {
    const AskUserQuestionItem* item = currentItem();
    if (!item || !item->allowsOther || !mayAnswer()) return;
    // In a single choice the own-text field only opens here and displaces the picked option;
    // chooseOption closes it again.
    if (!item->multiSelect) {
        otherOpen = true;
        selected.reset();
        return;
    }
    otherOpen = !otherOpen;
    // Closing goes through the setter, so the draft is reported without the discarded text.
    if (!otherOpen) setOtherText("");
}

void QuestionCardState::submitOtherByReturn() {
    const AskUserQuestionItem* item = currentItem();
    // Unlike submitOtherByKey this does not ask for otherOpen. Both leave the mayAnswer check to
    // advanceWithAnswer.
    if (!item || item->multiSelect || other.empty()) return;
    advanceWithAnswer(other);
}

void QuestionCardState::submitOtherByKey() {
    const AskUserQuestionItem* item = currentItem();
    if (!item || item->multiSelect || !otherOpen || other.empty()) return;
    advanceWithAnswer(other);
}

void QuestionCardState::submitTyped() {
    if (text.empty()) return;
    if (!currentItem()) {
        // onAnswer bypasses advanceWithAnswer, so mayAnswer has to be checked here.
        if (mayAnswer() && !currentHasOptions()) act.onAnswer(text);
        return;
    }
    if (!currentHasOptions()) advanceWithAnswer(text);
}

void QuestionCardState::confirmMultiSelect() {
    const AskUserQuestionItem* item = currentItem();
    if (!item || !item->payload.options) return;
    const std::vector<std::string>& labels = *item->payload.options;
    std::string joined;
    const auto append = [&joined](const std::string& part) {
        if (!joined.empty()) joined += ", ";
        joined += part;
    };
    bool any = false;
    // The set is sorted, so labels join in option order, not click order: labels A, B, C with 2
    // then 0 ticked and own text D give "A, C, D".
    for (const int index : checked) {
        if (index < 0 || index >= static_cast<int>(labels.size())) continue;
        append(labels[static_cast<std::size_t>(index)]);
        any = true;
    }
    if (otherOpen && !other.empty()) {
        append(other);
        any = true;
    }
    if (any) advanceWithAnswer(joined);
}

// The recorded answer stays until a new one overwrites it, but the fields come up blank.
void QuestionCardState::goBack() {
    if (questionIndex == 0) return;
    --questionIndex;
    resetQuestionState();
    reportDraft();
}

void QuestionCardState::setTextInput(const std::string& value) {
    if (value == text) return;
    text = value;
    reportDraft();
}

void QuestionCardState::setOtherText(const std::string& value) {
    if (value == other) return;
    other = value;
    reportDraft();
}

void QuestionCardState::setFocused(bool value) {
    if (value == focused) return;
    focused = value;
    reportFocus();
}

void QuestionCardState::setOtherFocused(bool value) {
    if (value == otherHasFocus) return;
    otherHasFocus = value;
    reportFocus();
}

// The answer is stored and the index raised before the draft goes out, so a restored card opens on
// the next item. With three questions, answers at index 0 and 1 step on and the one at index 2
// sends; the index then stays at 2.
void QuestionCardState::advanceWithAnswer(const std::string& answer) {
    if (in.allQuestions.empty() || questionIndex >= static_cast<int>(in.allQuestions.size())) return;
    if (!mayAnswer()) return;
    recorded[questionIndex] = answer;
    if (questionIndex + 1 < static_cast<int>(in.allQuestions.size())) {
        ++questionIndex;
        resetQuestionState();
        reportDraft();
        return;
    }
    // A native question stays queued while its answers travel; the card drawn again for it
    // restores the last item with its answer.
    if (in.returnToCodex) reportDraft();
    act.onAnswerMulti(answers(in.allQuestions.size()));
}

// Pairs follow question order and unanswered items are skipped: recorded 0 and 2 out of three give
// two pairs. Recorded indices outside the questions are ignored.
QuestionCardState::Answers QuestionCardState::answers(std::size_t through) const {
    Answers pairs;
    const std::size_t end = std::min(through, in.allQuestions.size());
    for (std::size_t index = 0; index < end; ++index) {
        const auto found = recorded.find(static_cast<int>(index));
        if (found != recorded.end()) pairs.emplace_back(in.allQuestions[index].payload.question, found->second);
    }
    return pairs;
}

PromptDraft QuestionCardState::currentDraft() const {
    PromptDraft draft;
    // A draft carries one text for both fields; restoreDraft picks the field again from whether
    // the item has options.
    draft.text = text.empty() ? other : text;
    for (const auto& [index, answer] : recorded) draft.answers[std::to_string(index)] = answer;
    draft.questionIndex = questionIndex;
    return draft;
}

// Recorded answers, the index and focus survive; only the entry fields of one item are cleared.
void QuestionCardState::resetQuestionState() {
    // One step reports its draft once, after the reset.
    selected.reset();
    checked.clear();
    otherOpen = false;
    other.clear();
    text.clear();
}

void QuestionCardState::restoreDraft() {
    const PromptDraft& draft = in.initialDraft;
    // The range is checked in 64 bits before narrowing to int. With three questions, 3 is refused
    // and the index stays as it was.
    if (draft.questionIndex > 0 && draft.questionIndex < static_cast<std::int64_t>(in.allQuestions.size())) {
        questionIndex = static_cast<int>(draft.questionIndex);
    }
    for (const auto& [key, answer] : draft.answers) {
        if (const std::optional<int> index = decimalIndex(key)) recorded[*index] = answer;
    }
    const AskUserQuestionItem* item = currentItem();
    if (in.returnToCodex && item && item->payload.options && !item->payload.options->empty()) {
        const std::vector<std::string>& labels = *item->payload.options;
        other = draft.text;
        const auto answered = draft.answers.find(std::to_string(questionIndex));
        // An answer equal to an option label marks that row again. One that matches no label falls
        // through, and the own-text field opens if the item allows it and the draft has text.
        if (!item->multiSelect && answered != draft.answers.end()) {
            const auto label = std::find(labels.begin(), labels.end(), answered->second);
            if (label != labels.end()) {
                selected = static_cast<int>(label - labels.begin());
                otherOpen = false;
                return;
            }
        }
        otherOpen = item->allowsOther && !draft.text.empty();
        return;
    }
    if (draft.text.empty()) return;
    const bool itemHasOptions = item && item->payload.options && !item->payload.options->empty();
    const bool legacyHasOptions = !item && in.options && !in.options->empty();
    if (itemHasOptions || legacyHasOptions) {
        other = draft.text;
        otherOpen = true;
    } else {
        text = draft.text;
    }
}

// Either field counts as focus for the card, so losing one while the other holds it still reports
// true.
void QuestionCardState::reportFocus() { act.onFocusChanged(focused || otherHasFocus); }

void QuestionCardState::reportDraft() {
    // What is typed for a secret never leaves the card.
    if (in.containsSecret()) return;
    act.onDraftChanged(currentDraft());
}

} // namespace torvel
