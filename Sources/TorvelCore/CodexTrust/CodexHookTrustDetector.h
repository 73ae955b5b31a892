#pragma once

#include "TorvelCore/CodexRPC/AnyCodableLike.h"
#include "TorvelCore/CodexTrust/CodexHookPosition.h"
#include "TorvelCore/CodexTrust/CodexHookStateEntry.h"
#include "TorvelCore/CodexTrust/CodexHookTrustDetection.h"
#include "TorvelCore/CodexTrust/CodexListedHook.h"

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Whether Codex trusts the app's hook handlers, read from hooks.json and config.toml in the Codex
// home, and refined by what Codex's app-server lists. Nothing here fails or logs: what cannot be
// read counts as missing.
namespace torvel::CodexHookTrustDetector {

// A value of config.toml as far as trust records need one.
struct TOMLValue {
    enum class Kind { string, boolean, inlineTable, other };
    Kind kind = Kind::other;
    std::string text;
    bool flag = false;
    std::vector<std::pair<std::string, TOMLValue>> members;  // `inlineTable`, each name once

    static TOMLValue string(std::string text) { return {Kind::string, std::move(text), false, {}}; }
    static TOMLValue boolean(bool flag) { return {Kind::boolean, {}, flag, {}}; }
    static TOMLValue other() { return {}; }

    const TOMLValue* member(std::string_view name) const;

    bool operator==(const TOMLValue&) const = default;
};

struct HookStates {
    bool featureOff = false;  // "[features] hooks = false"
    std::map<std::string, CodexHookStateEntry> states;  // by trust key

    bool operator==(const HookStates&) const = default;
};

// Codex's hook event names and the labels of its trust keys.
const std::map<std::string, std::string>& eventLabels();

// The command the installer writes for Codex: the bridge under the home's ".torvel" (quoted when
// the path holds a space), " --source codex".
std::string expectedCommand();

// Reads `<codexHome>/hooks.json` and `<codexHome>/config.toml`.
CodexHookTrustDetection detect(const std::string& codexHome, bool appInstalled);
CodexHookTrustDetection detect(const std::string& codexHome, const std::optional<std::string>& hooksJSON,
                               const std::optional<std::string>& configTOML, bool appInstalled);

// The app's handlers in hooks.json, sorted by key; none when the text is no JSON object.
std::optional<std::vector<CodexHookPosition>> positions(std::string_view hooksJSON, const std::string& hooksJSONPath);
HookStates hookStates(std::string_view configTOML);
// The label of an event as the app-server lists it ("preToolUse"); none outside the table.
std::optional<std::string> eventLabel(std::string_view forListedEventName);

TOMLValue parseValue(std::string_view text);
std::string stripComment(std::string_view line);
std::optional<std::vector<std::string>> splitDottedKey(std::string_view key);

// A location with dot segments removed and symbolic links resolved (as far as it exists).
std::string resolvedPath(const std::string& path);

// The hooks of a "hooks/list" result, each key once (a "user" hook takes the place of another).
std::vector<CodexListedHook> listedHooks(const AnyCodableLike& fromReply);
// The listed hooks that are the app's own handlers at the detection's positions, in order.
std::vector<CodexListedHook> ourListedHooks(const std::vector<CodexListedHook>& listed,
                                            const CodexHookTrustDetection& detection);
// The detection with Codex's own verdict on the app's handlers.
CodexHookTrustDetection refine(const CodexHookTrustDetection& detection, const std::vector<CodexListedHook>& withListed);

} // namespace torvel::CodexHookTrustDetector
