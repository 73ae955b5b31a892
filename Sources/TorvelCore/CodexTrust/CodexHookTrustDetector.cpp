#include "TorvelCore/CodexTrust/CodexHookTrustDetector.h"

#include "TorvelCore/Installer/ConfigInstaller+CommandLine.h"
#include "TorvelCore/Support/FileContents.h"
#include "TorvelCore/Support/JSON.h"
#include "TorvelCore/Support/PathString.h"
#include "TorvelCore/Support/TorvelHome.h"
#include "TorvelCore/Text/Text.h"

#include <sys/stat.h>

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace torvel::CodexHookTrustDetector {

namespace {

CodexHookTrustDetection made(const std::string& codexHome, CodexHookTrustState state, bool appInstalled,
                             std::vector<CodexHookPosition> positions = {}, std::vector<std::string> pendingKeys = {}) {
    return {codexHome, codexHome + "/hooks.json", std::move(positions), std::move(pendingKeys), state, false, appInstalled};
}

// The text of a file that exists; none when it is missing. `unreadable` is set for a file that
// is there but cannot be read or is not UTF-8.
std::optional<std::string> readText(const std::string& path, bool& unreadable) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return std::nullopt;
    const std::optional<Bytes> bytes = FileContents::read(path);
    if (!bytes || !Text::isValidUTF8(asStringView(*bytes))) {
        unreadable = true;
        return std::nullopt;
    }
    return std::string(asStringView(*bytes));
}

std::string suffix(const CodexHookPosition& position) {
    return position.eventLabel + ":" + std::to_string(position.groupIndex) + ":" + std::to_string(position.handlerIndex);
}

} // namespace

const std::map<std::string, std::string>& eventLabels() {
    static const auto* labels = new std::map<std::string, std::string>{
        {"PreToolUse", "pre_tool_use"},   {"PermissionRequest", "permission_request"},
        {"PostToolUse", "post_tool_use"}, {"PreCompact", "pre_compact"},
        {"PostCompact", "post_compact"},  {"SessionStart", "session_start"},
        {"SessionEnd", "session_end"},    {"UserPromptSubmit", "user_prompt_submit"},
        {"SubagentStart", "subagent_start"}, {"SubagentStop", "subagent_stop"},
        {"Stop", "stop"},                 {"Interrupt", "interrupt"},
    };
    return *labels;
}

std::string expectedCommand() {
    return ConfigInstaller::bridgeHookCommand("codex", TorvelHome::current().path + "/.torvel/torvel-bridge");
}

std::string resolvedPath(const std::string& path) {
    const auto real = [](const std::string& location) -> std::optional<std::string> {
        char* resolved = ::realpath(location.c_str(), nullptr);
        if (!resolved) return std::nullopt;
        std::string result = resolved;
        std::free(resolved);
        return result;
    };
    const std::string standardized = PathString::standardized(path, TorvelHome::current().path);
    if (std::optional<std::string> resolved = real(standardized)) return *resolved;
    // A file not there yet still resolves through the links of its folder.
    const std::size_t slash = standardized.rfind('/');
    if (slash != std::string::npos && slash > 0) {
        if (std::optional<std::string> folder = real(standardized.substr(0, slash))) return *folder + standardized.substr(slash);
    }
    return standardized;
}

std::optional<std::string> eventLabel(std::string_view forListedEventName) {
    if (forListedEventName.empty()) return std::nullopt;
    const std::vector<std::string> characters = Text::graphemes(forListedEventName);
    std::string name = Text::uppercased(characters.front());
    name += forListedEventName.substr(characters.front().size());
    const auto found = eventLabels().find(name);
    if (found == eventLabels().end()) return std::nullopt;
    return found->second;
}

std::optional<std::vector<CodexHookPosition>> positions(std::string_view hooksJSON, const std::string& hooksJSONPath) {
    const std::optional<JSON> root = JSONReading::parse(hooksJSON);
    if (!root || !root->is_object()) return std::nullopt;
    std::vector<CodexHookPosition> found;
    const JSON* hooks = JSONReading::member(*root, "hooks");
    if (!hooks || !hooks->is_object()) return found;
    const std::string expected = expectedCommand();
    for (const auto& [event, groups] : hooks->items()) {
        const auto label = eventLabels().find(event);
        if (label == eventLabels().end() || !groups.is_array()) continue;
        for (std::size_t group = 0; group < groups.size(); ++group) {
            const JSON* handlers = groups[group].is_object() ? JSONReading::member(groups[group], "hooks") : nullptr;
            if (!handlers || !handlers->is_array()) continue;
            for (std::size_t handler = 0; handler < handlers->size(); ++handler) {
                const JSON& entry = (*handlers)[handler];
                if (!entry.is_object()) continue;
                if (JSONReading::string(entry, "type").value_or("command") != "command") continue;
                const std::optional<std::string> command = JSONReading::string(entry, "command");
                if (!command || Text::trimmed(*command) != expected) continue;
                CodexHookPosition position{event, label->second, static_cast<std::int64_t>(group),
                                           static_cast<std::int64_t>(handler), ""};
                position.key = hooksJSONPath + ":" + suffix(position);
                found.push_back(std::move(position));
            }
        }
    }
    std::sort(found.begin(), found.end(), [](const auto& left, const auto& right) { return left.key < right.key; });
    return found;
}

CodexHookTrustDetection detect(const std::string& codexHome, bool appInstalled) {
    bool unreadable = false;
    const std::optional<std::string> hooksJSON = readText(codexHome + "/hooks.json", unreadable);
    if (unreadable) return made(codexHome, CodexHookTrustState::unknown(), appInstalled);
    bool ignored = false;
    return detect(codexHome, hooksJSON, readText(codexHome + "/config.toml", ignored), appInstalled);
}

CodexHookTrustDetection detect(const std::string& codexHome, const std::optional<std::string>& hooksJSON,
                               const std::optional<std::string>& configTOML, bool appInstalled) {
    const std::string hooksJSONPath = codexHome + "/hooks.json";
    if (!hooksJSON) return made(codexHome, CodexHookTrustState::notInstalled(), appInstalled);
    std::optional<std::vector<CodexHookPosition>> found = positions(*hooksJSON, hooksJSONPath);
    if (!found) return made(codexHome, CodexHookTrustState::unknown(), appInstalled);
    if (found->empty()) return made(codexHome, CodexHookTrustState::notInstalled(), appInstalled);

    const HookStates states = hookStates(configTOML.value_or(""));
    if (states.featureOff) return made(codexHome, CodexHookTrustState::featureOff(), appInstalled, std::move(*found));

    // Codex may have keyed the record by the path with its links resolved.
    const std::string resolved = resolvedPath(hooksJSONPath);
    std::vector<const CodexHookStateEntry*> records;
    for (const CodexHookPosition& position : *found) {
        auto record = states.states.find(position.key);
        if (record == states.states.end()) record = states.states.find(resolved + ":" + suffix(position));
        records.push_back(record == states.states.end() ? nullptr : &record->second);
    }
    if (std::any_of(records.begin(), records.end(), [](const auto* record) { return record && record->enabled == false; })) {
        return made(codexHome, CodexHookTrustState::turnedOffInCodex(), appInstalled, std::move(*found));
    }
    std::vector<std::string> pending;
    for (std::size_t index = 0; index < found->size(); ++index) {
        const CodexHookStateEntry* record = records[index];
        if (!record || !record->trustedHash || Text::trimmedWhitespace(*record->trustedHash).empty()) {
            pending.push_back((*found)[index].key);
        }
    }
    const CodexHookTrustState state =
        pending.empty() ? CodexHookTrustState::trusted() : CodexHookTrustState::needsTrust(static_cast<std::int64_t>(pending.size()));
    return made(codexHome, state, appInstalled, std::move(*found), std::move(pending));
}

} // namespace torvel::CodexHookTrustDetector
