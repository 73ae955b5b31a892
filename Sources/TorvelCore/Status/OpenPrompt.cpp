/*
 * Stores an open ask as a JSON object and rebuilds it. Kind and origin travel as their raw text
 * names, so renaming one in `rawValue` would make stored prompts that use the old name unreadable.
 */
#include "TorvelCore/Status/OpenPrompt.h"

#include "TorvelCore/Support/ISO8601.h"
#include "TorvelCore/Support/StoredRecordReader.h"

namespace torvel {

namespace {
constexpr std::string_view idKey = "id";
constexpr std::string_view kindKey = "kind";
constexpr std::string_view originKey = "origin";
constexpr std::string_view openedAtKey = "openedAt";
} // namespace

JSON OpenPrompt::toJSON() const {
    JSON json = JSON::object();
    json[idKey] = id;
    json[kindKey] = rawValue(kind);
    json[originKey] = rawValue(origin);
    json[openedAtKey] = ISO8601::format(openedAt);
    return json;
}

std::optional<OpenPrompt> OpenPrompt::fromJSON(const JSON& json) {
    StoredRecordReader reader(json);
    OpenPrompt prompt;
    prompt.id = reader.requiredString(idKey);
    // The second argument only fills the field when no value can be read; the key is required, so
    // the prompt is then dropped below.
    prompt.kind = reader.requiredRaw<PromptKind>(kindKey, PromptKind::question);
    prompt.origin = reader.requiredRaw<PromptOrigin>(originKey, PromptOrigin::socket);
    prompt.openedAt = reader.requiredDate(openedAtKey);
    if (!reader.ok()) return std::nullopt;
    return prompt;
}

} // namespace torvel
