/*
 * Builds the reply to a count question from a finished tally. `countsAnswer` picks the number and
 * sentence for the asked state, then collects the other states that have cards, and `othersLine`
 * joins those into one line. Wording is looked up by key in the `IntentWording` passed in.
 */
#include "TorvelCore/Intents/IntentCountsAnswer.h"

#include "TorvelCore/Panel/PanelFormat.h"

namespace torvel {

std::string IntentCountsAnswer::stateWord(IntentSessionState state, const IntentWording& strings) {
    switch (state) {
    case IntentSessionState::needsYou: return strings.text("status_waiting");
    case IntentSessionState::reminder: return strings.text("intents_state_reminder");
    case IntentSessionState::working: return strings.text("chip_working");
    case IntentSessionState::pending: return strings.text("chip_pending");
    case IntentSessionState::done: return strings.text("chip_done");
    }
    return strings.text("chip_pending");
}

IntentCountsAnswer IntentCountsAnswer::countsAnswer(IntentSessionState asked, const IntentFeedModel::Counts& counts,
                                            const IntentWording& strings) {
    IntentCountsAnswer answer;
    if (asked == IntentSessionState::needsYou) {
        // Two open asks and one rung reminder give 3. None and one have fixed sentences; only the
        // sentence for many takes the number.
        answer.count = counts.needYou();
        if (answer.count == 0) answer.sentence = strings.text("intents_count_none");
        else if (answer.count == 1) answer.sentence = strings.text("intents_count_needs_you_one");
        else answer.sentence = PanelFormat::format(strings.text("run_shortcut_input_many"), {std::to_string(answer.count)});
    } else {
        answer.count = counts.count(asked);
        answer.sentence = PanelFormat::format(strings.text("intents_count_state"),
                                              {stateWord(asked, strings), std::to_string(answer.count)});
    }
    for (const IntentSessionState other :
         {IntentSessionState::working, IntentSessionState::pending, IntentSessionState::done}) {
        // Asked for working with working 3, pending 0 and done 4, the count is 3 and the only
        // other entry is done 4.
        if (other == asked || counts.count(other) <= 0) continue;
        answer.others.push_back({stateWord(other, strings), counts.count(other)});
    }
    return answer;
}

std::string IntentCountsAnswer::othersLine() const {
    std::string line;
    for (const Other& other : others) {
        // The separator goes before each entry but the first, so none trails.
        if (!line.empty()) line += " \u00b7 ";
        line += other.word + " " + std::to_string(other.count);
    }
    return line;
}

} // namespace torvel
