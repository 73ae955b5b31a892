#include "TorvelCore/Session/HeadlessRun.h"

#include "TorvelCore/Support/JSON.h"
#include "TorvelCore/Text/Text.h"

#include <algorithm>

namespace torvel::HeadlessRun {

namespace {

template <std::size_t N>
bool inSet(const std::array<std::string_view, N>& set, std::optional<std::string_view> text) {
    if (!text) return false;
    const std::string word = Text::trimmed(*text);
    return std::find(set.begin(), set.end(), word) != set.end();
}

} // namespace

bool isHeadlessEntrypoint(std::optional<std::string_view> entrypoint) {
    return inSet(headlessEntrypoints, entrypoint);
}

bool isHeadlessCodexOriginator(std::optional<std::string_view> codexOriginator) {
    return inSet(headlessCodexOriginators, codexOriginator);
}

bool isHeadless(const SessionSnapshot& session) {
    if (isHeadlessEntrypoint(session.entrypoint)) return true;
    return session.source == "codex" && isHeadlessCodexOriginator(session.codexOriginator);
}

std::optional<std::string> entrypoint(std::string_view inTranscriptText) {
    const std::string quotedKey = "\"" + std::string(transcriptKey) + "\"";
    for (const std::string& line : Text::split(inTranscriptText, '\n', true)) {
        // Most lines never name the key; only those that do are worth parsing.
        if (!Text::contains(line, quotedKey)) continue;
        const std::optional<JSON> json = JSONReading::parse(line);
        if (!json || !json->is_object()) continue;
        const std::optional<std::string> value = JSONReading::string(*json, transcriptKey);
        if (!value) continue;
        std::string trimmed = Text::trimmed(*value);
        if (!trimmed.empty()) return trimmed;
    }
    return std::nullopt;
}

} // namespace torvel::HeadlessRun
