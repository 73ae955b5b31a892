/*
 * Converts the result of an identity read, and its state, to JSON and back. State and scratch flag
 * are required, while the three identities are optional: an absent one stays empty, but one that
 * is present and malformed refuses the whole read.
 */
#include "TorvelCore/Organization/Projects/ProjectIdentityRead.h"

namespace torvel {

namespace ProjectReadStates {

std::string_view rawValue(ProjectReadState state) {
    return state == ProjectReadState::verified ? "verified" : "unknown";
}

// The match is exact. Other text gives nothing rather than `unknown`, so a misspelt state refuses
// the record instead of turning into a plausible read.
std::optional<ProjectReadState> fromRaw(std::string_view raw) {
    if (raw == "verified") return ProjectReadState::verified;
    if (raw == "unknown") return ProjectReadState::unknown;
    return std::nullopt;
}

} // namespace ProjectReadStates

JSON ProjectIdentityRead::toJSON() const {
    JSON json{{"state", std::string(ProjectReadStates::rawValue(state))}, {"isScratch", isScratch}};
    if (root) json["root"] = root->toJSON();
    if (commonRepository) json["commonRepository"] = commonRepository->toJSON();
    if (inputPath) json["inputPath"] = inputPath->toJSON();
    return json;
}

std::optional<ProjectIdentityRead> ProjectIdentityRead::fromJSON(const JSON& json) {
    if (!json.is_object()) return std::nullopt;
    const auto stateText = JSONReading::string(json, "state");
    const auto scratch = JSONReading::boolean(json, "isScratch");
    if (!stateText || !scratch) return std::nullopt;
    const auto state = ProjectReadStates::fromRaw(*stateText);
    if (!state) return std::nullopt;
    // The three empty values stand for root, common repository and input path, in field order;
    // they are filled below.
    ProjectIdentityRead read{*state, std::nullopt, std::nullopt, std::nullopt, *scratch};
    // Returns true for an absent key and leaves `into` empty; false means that the key is there
    // but its value does not decode.
    const auto identity = [&](std::string_view key, std::optional<ProjectPathIdentity>& into) {
        const JSON* value = JSONReading::member(json, key);
        if (!value) return true;
        into = ProjectPathIdentity::fromJSON(*value);
        return into.has_value();
    };
    if (!identity("root", read.root) || !identity("commonRepository", read.commonRepository) ||
        !identity("inputPath", read.inputPath)) {
        return std::nullopt;
    }
    return read;
}

} // namespace torvel
