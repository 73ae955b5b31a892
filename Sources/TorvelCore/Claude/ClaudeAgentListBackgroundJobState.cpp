/*
 * Reads a background job's state file and combines it with the job's list record to tell a resting
 * job from one that needs the user.
 */
#include "TorvelCore/Claude/ClaudeAgentListBackgroundJobState.h"

#include "TorvelCore/Claude/ClaudeChildLinkValues.h"

namespace torvel::ClaudeAgentList {

std::optional<BackgroundJobState> BackgroundJobState::decode(std::string_view bytes) {
    const std::optional<JSON> json = JSONReading::parse(bytes);
    if (!json || !json->is_object()) return std::nullopt;
    BackgroundJobState state;
    state.tempo = ClaudeChildLink::token(JSONReading::member(*json, "tempo"));
    const auto needs = json->find("needs");
    // A "needs" of another type, such as a number, leaves both flags false, so isDormant then
    // answers false.
    if (needs == json->end() || needs->is_null()) {
        state.namesNoNeed = true;
    } else if (needs->is_string()) {
        const std::string& text = needs->get_ref<const std::string&>();
        state.awaitsFirstPrompt = text == firstPromptNeeds;
        state.namesNoNeed = text.empty();
    }
    return state;
}

bool isDormant(const Record& record, const std::optional<BackgroundJobState>& state) {
    // All conditions must hold. Without a decoded state the job is not dormant, so an unreadable
    // file does not hide a waiting job.
    return record.kind == "background" && record.activity == Activity::waiting && !record.processWaiting && state &&
           state->tempo == "blocked" && (state->awaitsFirstPrompt || state->namesNoNeed);
}

} // namespace torvel::ClaudeAgentList
