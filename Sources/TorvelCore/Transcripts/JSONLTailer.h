#pragma once

#include "TorvelCore/Support/Time.h"

#include <cstddef>
#include <optional>
#include <string_view>

namespace torvel {

// Follows the transcript files of agent sessions (one JSON object per line) as the agents append
// to them, and holds the line rules shared with one-shot reads of a transcript's tail.
class JSONLTailer {
public:
    // What the byte pre-filter makes of one line; only lines other than `skip` are parsed.
    enum class QuickTypeKind {
        user,
        assistant,
        codexEvent,
        codexResponseItem,
        cursorRole,
        queueOperation,
        attachment,
        skip,
    };

    // Classifies one line (without its newline) from its raw bytes, without parsing or copying.
    // `includeActivity` lets Codex tool-call lines through, for scans that collect done-origin
    // records.
    static QuickTypeKind quickTypeProbe(std::string_view lineBytes, bool includeActivity);

    // A record's time stamp: internet date-time with fractional seconds, else without them.
    static std::optional<TimePoint> recordTimestamp(std::optional<std::string_view> text);

private:
    // The value markers end with the closing quote, so a value matches only as a whole word.
    static constexpr std::string_view typeMarker = "\"type\":\"";
    static constexpr std::string_view roleMarker = "\"role\":\"";
    static constexpr std::string_view userBytes = "user\"";
    static constexpr std::string_view assistantBytes = "assistant\"";
    static constexpr std::string_view userInputBytes = "USER_INPUT\"";
    static constexpr std::string_view plannerResponseBytes = "PLANNER_RESPONSE\"";
    static constexpr std::string_view queueOperationBytes = "queue-operation\"";
    static constexpr std::string_view attachmentBytes = "attachment\"";
    static constexpr std::string_view eventMsgBytes = "event_msg\"";
    static constexpr std::string_view turnContextBytes = "turn_context\"";
    static constexpr std::string_view responseItemBytes = "response_item\"";
    static constexpr std::string_view requestUserInputBytes = "request_user_input";
    // The key as it reads inside a JSON-encoded string.
    static constexpr std::string_view codexAnswersBytes = "\\\"answers\\\"";
    static constexpr std::string_view requestPermissionsBytes = "request_permissions";
    static constexpr std::string_view nameKeyBytes = "\"name\":\"";
    static constexpr std::string_view functionCallBytes = "\"function_call\"";
    static constexpr std::string_view customToolCallBytes = "\"custom_tool_call\"";

    static bool containsMarker(const char* bytes, std::size_t total, std::string_view marker);
    static bool containsPermissionCall(const char* bytes, std::size_t total);
};

} // namespace torvel
