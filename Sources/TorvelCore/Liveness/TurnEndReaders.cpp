#include "TorvelCore/Liveness/TurnEndReaders.h"

#include "TorvelCore/Support/InternetDateTime.h"
#include "TorvelCore/Support/JSON.h"
#include "TorvelCore/Transcripts/AgentTranscripts.h"

#include <functional>

namespace torvel::TurnEndReaders {

namespace {

std::optional<TimePoint> internetTime(const JSON& line) {
    const auto found = line.find("timestamp");
    if (found == line.end() || !found->is_string()) return std::nullopt;
    const std::string& text = found->get_ref<const std::string&>();
    if (std::optional<TimePoint> withFraction = InternetDateTime::parse(text, true)) return withFraction;
    return InternetDateTime::parse(text, false);
}

const std::string* stringAt(const JSON& object, const char* key) {
    const auto found = object.find(key);
    if (found == object.end() || !found->is_string()) return nullptr;
    return &found->get_ref<const std::string&>();
}

bool isExactly(const JSON& object, const char* key, std::string_view value) {
    const std::string* text = stringAt(object, key);
    return text && *text == value;
}

bool yieldsText(const JSON& object) {
    const auto found = object.find("content");
    return found != object.end() && AgentTranscripts::extractTextContent(&*found).has_value();
}

// The latest counting line's result; a later line replaces it only when strictly later.
template <typename Result>
std::optional<Result> latest(std::string_view text, const std::function<std::optional<Result>(const JSON&)>& reading,
                             const std::function<TimePoint(const Result&)>& timeOf) {
    std::optional<Result> kept;
    for (const JSON& line : AgentTranscripts::objectLines(text)) {
        std::optional<Result> result = reading(line);
        if (result && (!kept || timeOf(*result) > timeOf(*kept))) kept = std::move(result);
    }
    return kept;
}

std::optional<TimePoint> latestTime(std::string_view text,
                                    const std::function<std::optional<TimePoint>(const JSON&)>& reading) {
    return latest<TimePoint>(text, reading, [](const TimePoint& at) { return at; });
}

} // namespace

std::optional<CodexTurnEnd> codexLatestTerminalTurnEnd(std::string_view text) {
    return latest<CodexTurnEnd>(
        text,
        [](const JSON& line) -> std::optional<CodexTurnEnd> {
            if (!isExactly(line, "type", "event_msg")) return std::nullopt;
            const auto payload = line.find("payload");
            if (payload == line.end() || !payload->is_object() || payload->empty()) return std::nullopt;
            const std::string* kind = stringAt(*payload, "type");
            if (!kind || (*kind != "task_complete" && *kind != "turn_aborted" && *kind != "turn_failed")) {
                return std::nullopt;
            }
            const std::optional<TimePoint> at = internetTime(line);
            if (!at) return std::nullopt;
            return CodexTurnEnd{*at, *kind != "task_complete"};
        },
        [](const CodexTurnEnd& end) { return end.at; });
}

std::optional<TimePoint> qoderLatestTerminalTurnTimestamp(std::string_view text) {
    return latestTime(text, [](const JSON& line) -> std::optional<TimePoint> {
        const std::optional<TimePoint> at = internetTime(line);
        if (!at) return std::nullopt;
        const std::string* type = stringAt(line, "type");
        if (!type) return std::nullopt;
        if (*type == "progress") {
            const auto data = line.find("data");
            if (data == line.end() || !data->is_object()) return std::nullopt;
            const std::string* hook = stringAt(*data, "hookEvent");
            if (!hook) hook = stringAt(*data, "hookName");
            return hook && (*hook == "Stop" || *hook == "SessionEnd") ? at : std::nullopt;
        }
        if (*type != "assistant") return std::nullopt;
        const auto message = line.find("message");
        if (message == line.end() || !message->is_object()) return std::nullopt;
        return isExactly(*message, "role", "assistant") && yieldsText(*message) ? at : std::nullopt;
    });
}

std::optional<TimePoint> codeBuddyLatestTerminalTurnTimestamp(std::string_view text) {
    return latestTime(text, [](const JSON& line) -> std::optional<TimePoint> {
        if (!isExactly(line, "type", "message") || !isExactly(line, "role", "assistant") ||
            !isExactly(line, "status", "completed") || !yieldsText(line)) {
            return std::nullopt;
        }
        const auto stamp = line.find("timestamp");
        if (stamp == line.end() || !stamp->is_number()) return std::nullopt;
        return timePointFromSecondsSince1970(stamp->get<double>() / 1000.0);
    });
}

} // namespace torvel::TurnEndReaders
