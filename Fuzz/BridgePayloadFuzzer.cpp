// Feeds arbitrary bytes through the bridge's payload path: parse, fold, decide, serialise, and the
// Gemini rewrite of a reply. Any exception, crash or broken invariant is a finding.
#include "TorvelBridge/BlockingDecision.h"
#include "TorvelCore/Session/EventNormalizer.h"
#include "TorvelBridge/GeminiReply.h"
#include "TorvelBridge/HookPayloadNormalizer.h"
#include "TorvelCore/Support/JSON.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

using namespace torvel;

namespace {

const std::array<std::optional<std::string>, 8>& sourceTags() {
    static const auto* tags = new std::array<std::optional<std::string>, 8>{
        std::nullopt, "copilot", "cline", "gemini", "claude", " ", "", "codex"};
    return *tags;
}

const std::array<std::optional<std::string>, 4>& eventTags() {
    static const auto* tags = new std::array<std::optional<std::string>, 4>{std::nullopt, "", " Stop ", "bad\xff"};
    return *tags;
}

void require(bool condition) {
    if (!condition) __builtin_trap();
}

// Every key the agent sent keeps its value, except the tool fields copilot's folding overwrites.
void requireAgentKeysKept(const JSON& before, const JSON& after, const std::optional<std::string>& sourceTag) {
    for (const auto& [key, value] : before.items()) {
        if (sourceTag == "copilot" && (key == "tool_name" || key == "tool_input")) continue;
        const auto kept = after.find(key);
        require(kept != after.end() && *kept == value);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::optional<std::string>& sourceTag = sourceTags()[data[0] % sourceTags().size()];
    const std::optional<std::string>& eventTag = eventTags()[(data[0] / sourceTags().size()) % eventTags().size()];
    const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);

    const std::string gemini = GeminiReply::form(bytes);
    require(gemini == GeminiReply::allow || gemini == GeminiReply::deny);

    std::optional<JSON> parsed = JSONReading::parse(bytes);
    if (!parsed || !parsed->is_object()) return 0;
    JSON payload = *parsed;
    HookPayloadNormalizer::foldKeys(payload, sourceTag, eventTag);
    requireAgentKeysKept(*parsed, payload, sourceTag);

    JSON again = payload;
    HookPayloadNormalizer::foldKeys(again, sourceTag, eventTag);
    require(again == payload);

    if (std::optional<std::string> id = HookPayloadNormalizer::fallbackSessionId(payload, sourceTag, 4242)) {
        require(!payload.contains("session_id"));
        payload["session_id"] = *id;
    }
    const std::string eventName = HookPayloadNormalizer::eventName(payload);
    const std::string normalized = EventNormalizer::normalize(eventName);
    const BlockingDecision decision = BlockingDecision::decide(payload, sourceTag, sourceTag, eventName, normalized);
    require(!decision.isGeminiPermission() || decision.isBlocking());

    // The bridge serialises with invalid UTF-8 replaced; the app must be able to read what it sends.
    std::string body;
    try {
        body = payload.dump(-1, ' ', false, JSON::error_handler_t::replace);
    } catch (...) {
        __builtin_trap();
    }
    const std::optional<JSON> sent = JSONReading::parse(body);
    require(sent && sent->is_object());
    if (eventTag != eventTags()[3]) require(*sent == payload);
    return 0;
}
