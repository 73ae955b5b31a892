// Codex's own verdict on the app's hooks, from its app-server's "hooks/list".

#include "TorvelCore/CodexTrust/CodexHookTrustDetector.h"

#include "TorvelCore/Text/Text.h"

#include <algorithm>
#include <set>

namespace torvel::CodexHookTrustDetector {

namespace {

std::optional<std::string> text(const AnyCodableLike& object, std::string_view name) {
    const AnyCodableLike* member = object.member(name);
    return member ? member->asString() : std::nullopt;
}

std::optional<bool> flag(const AnyCodableLike& object, std::string_view name) {
    const AnyCodableLike* member = object.member(name);
    return member ? member->asBool() : std::nullopt;
}

std::optional<CodexListedHook> listedHook(const AnyCodableLike& element) {
    if (!element.asObject()) return std::nullopt;
    std::optional<std::string> key = text(element, "key");
    std::optional<std::string> eventName = text(element, "eventName");
    std::optional<std::string> sourcePath = text(element, "sourcePath");
    std::optional<std::string> currentHash = text(element, "currentHash");
    std::optional<std::string> trustStatus = text(element, "trustStatus");
    if (!key || key->empty() || !eventName || !sourcePath || !currentHash || !trustStatus) return std::nullopt;
    return CodexListedHook{std::move(*key),
                           std::move(*eventName),
                           text(element, "handlerType").value_or(""),
                           text(element, "command"),
                           text(element, "source").value_or(""),
                           std::move(*sourcePath),
                           flag(element, "enabled").value_or(true),
                           flag(element, "isManaged").value_or(false),
                           std::move(*currentHash),
                           std::move(*trustStatus)};
}

} // namespace

std::vector<CodexListedHook> listedHooks(const AnyCodableLike& fromReply) {
    std::vector<CodexListedHook> hooks;
    const AnyCodableLike* data = fromReply.member("data");
    const AnyCodableLike::Array* groups = data ? data->asArray() : nullptr;
    if (!groups) return hooks;
    for (const AnyCodableLike& group : *groups) {
        const AnyCodableLike* members = group.member("hooks");
        const AnyCodableLike::Array* elements = members ? members->asArray() : nullptr;
        if (!elements) continue;
        for (const AnyCodableLike& element : *elements) {
            std::optional<CodexListedHook> hook = listedHook(element);
            if (!hook) continue;
            const auto kept = std::find_if(hooks.begin(), hooks.end(), [&](const auto& other) { return other.key == hook->key; });
            if (kept == hooks.end()) {
                hooks.push_back(std::move(*hook));
            } else if (hook->source == "user" && kept->source != "user") {
                *kept = std::move(*hook);
            }
        }
    }
    return hooks;
}

std::vector<CodexListedHook> ourListedHooks(const std::vector<CodexListedHook>& listed,
                                            const CodexHookTrustDetection& detection) {
    std::vector<CodexListedHook> ours;
    std::set<std::string> suffixes;
    for (const CodexHookPosition& position : detection.positions) {
        suffixes.insert(position.eventLabel + ":" + std::to_string(position.groupIndex) + ":" +
                        std::to_string(position.handlerIndex));
    }
    if (suffixes.empty()) return ours;
    const std::string hooksJSON = resolvedPath(detection.hooksJSONPath);
    const std::string expected = expectedCommand();
    for (const CodexListedHook& hook : listed) {
        if (hook.source != "user" || hook.isManaged || hook.handlerType != "command") continue;
        if (resolvedPath(hook.sourcePath) != hooksJSON) continue;
        if (Text::trimmed(hook.command.value_or("")) != expected) continue;
        const std::optional<std::string> label = eventLabel(hook.eventName);
        if (!label) continue;
        // Codex's own spelling of the path is taken from the listing; only the position must match.
        const std::string prefix = hook.sourcePath + ":";
        if (!hook.key.starts_with(prefix)) continue;
        const std::string rest = hook.key.substr(prefix.size());
        if (!rest.starts_with(*label + ":") || !suffixes.contains(rest)) continue;
        ours.push_back(hook);
    }
    return ours;
}

CodexHookTrustDetection refine(const CodexHookTrustDetection& detection, const std::vector<CodexListedHook>& withListed) {
    using Kind = CodexHookTrustState::Kind;
    const Kind kind = detection.state.kind;
    if (kind == Kind::unknown || kind == Kind::notInstalled || kind == Kind::featureOff) return detection;
    const std::vector<CodexListedHook> ours = ourListedHooks(withListed, detection);
    if (ours.empty()) return detection;

    CodexHookTrustDetection refined = detection;
    refined.verifiedByCodex = true;
    refined.pendingKeys.clear();
    if (std::any_of(ours.begin(), ours.end(), [](const auto& hook) { return !hook.enabled; })) {
        refined.state = CodexHookTrustState::turnedOffInCodex();
        return refined;
    }
    std::vector<std::string> modified;
    for (const CodexListedHook& hook : ours) {
        if (hook.trustStatus == "untrusted") refined.pendingKeys.push_back(hook.key);
        if (hook.trustStatus == "modified") modified.push_back(hook.key);
    }
    const auto untrusted = static_cast<std::int64_t>(refined.pendingKeys.size());
    refined.pendingKeys.insert(refined.pendingKeys.end(), modified.begin(), modified.end());
    const auto pending = static_cast<std::int64_t>(refined.pendingKeys.size());
    if (untrusted > 0) refined.state = CodexHookTrustState::needsTrust(pending);
    else if (pending > 0) refined.state = CodexHookTrustState::changed(pending);
    else refined.state = CodexHookTrustState::trusted();
    return refined;
}

} // namespace torvel::CodexHookTrustDetector
