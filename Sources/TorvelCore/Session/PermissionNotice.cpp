#include "TorvelCore/Session/PermissionNotice.h"

#include "TorvelCore/Support/PathString.h"
#include "TorvelCore/Text/Text.h"

#include <algorithm>
#include <array>

namespace torvel::PermissionNotice {

namespace {

struct NoticeForm {
    std::string_view source;
    std::string_view noticeEvent;
    // The notice's "notification_type", for a notice given as a notification.
    std::string_view notificationType;
    std::array<std::string_view, 2> endEvents;
};

constexpr std::array<NoticeForm, 2> forms{{
    {"kimi", "PermissionRequest", "", {"PermissionResult", ""}},
    // Gemini's dialog ends with the call: it runs (or fails) once allowed, and a refusal or a cancel
    // ends the turn, which its chat file tells where no hook does.
    {"gemini", "Notification", "ToolPermission", {"PostToolUse", "AgentTurnEnded"}},
}};

const NoticeForm* formOf(std::string_view source) {
    const auto found = std::find_if(forms.begin(), forms.end(), [source](const NoticeForm& form) { return form.source == source; });
    return found == forms.end() ? nullptr : &*found;
}

// A text member, trimmed; none when absent, not text or blank.
std::optional<std::string> trimmedText(const JSON& object, std::string_view key) {
    const std::optional<std::string> text = JSONReading::string(object, key);
    if (!text || Text::isBlank(*text)) return std::nullopt;
    return Text::trimmed(*text);
}

// Gemini's confirmation details, by their kind: the command to run, the file to edit, the MCP tool
// to call, the address to fetch; else the dialog's title.
std::optional<std::string> geminiCallDescription(const JSON& details) {
    const std::optional<std::string> kind = JSONReading::string(details, "type");
    std::optional<std::string> described;
    if (kind == "exec") {
        described = trimmedText(details, "command");
    } else if (kind == "edit") {
        described = trimmedText(details, "fileName");
        if (!described) {
            if (const std::optional<std::string> path = trimmedText(details, "filePath")) {
                described = PathString::lastPathComponent(*path);
            }
        }
    } else if (kind == "mcp") {
        described = trimmedText(details, "toolDisplayName");
        if (!described) described = trimmedText(details, "toolName");
    } else if (kind == "info") {
        if (const JSON* urls = JSONReading::member(details, "urls"); urls && urls->is_array() && !urls->empty() &&
                                                                    (*urls)[0].is_string()) {
            described = Text::trimmed((*urls)[0].get<std::string>());
        }
        if (!described || described->empty()) described = trimmedText(details, "prompt");
    }
    return described ? described : trimmedText(details, "title");
}

} // namespace

std::string_view noticeSource(const HookEvent& event, const std::string& cardSource) {
    const std::optional<std::string>& sent = event.supportedSource();
    return sent ? std::string_view(*sent) : std::string_view(cardSource);
}

bool announcesAsk(std::string_view source, std::string_view normalizedEventName, const JSON& payload) {
    const NoticeForm* form = formOf(source);
    if (!form || normalizedEventName != form->noticeEvent) return false;
    return form->notificationType.empty() || JSONReading::string(payload, "notification_type") == form->notificationType;
}

bool endsAsk(std::string_view source, std::string_view normalizedEventName) {
    const NoticeForm* form = formOf(source);
    if (!form || normalizedEventName.empty()) return false;
    return std::find(form->endEvents.begin(), form->endEvents.end(), normalizedEventName) != form->endEvents.end();
}

AskedCall askedCall(std::string_view source, const HookEvent& notice) {
    if (source == "gemini") {
        const JSON* details = notice.member("details");
        return {std::nullopt, details && details->is_object() ? geminiCallDescription(*details) : std::nullopt};
    }
    return {notice.toolName, notice.toolDescription()};
}

} // namespace torvel::PermissionNotice
