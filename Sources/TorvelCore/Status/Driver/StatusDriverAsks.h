#pragma once

#include "TorvelCore/Codex/CodexTerminalRule+ProtectedAsk.h"
#include "TorvelCore/Session/HookEvent.h"
#include "TorvelCore/Status/PermissionRequest.h"
#include "TorvelCore/Status/QuestionRequest.h"
#include "TorvelCore/Support/JSON.h"

#include <optional>
#include <string>
#include <vector>

// Small rules on held asks that the driver's answer, door, card-action and tool-use topics share.
namespace torvel::StatusDriverAsks {

// The card an ask or event belongs to: its session id, or "default" without one.
inline std::string sessionKey(const HookEvent& event) { return event.sessionId.value_or("default"); }

// Log lines write an absent value as "nil".
inline std::string orNil(const std::optional<std::string>& text) { return text.value_or("nil"); }

// Asks of a Codex terminal run are answered in that terminal; the app never releases them itself.
inline bool isProtected(const PermissionRequest& permission) {
    return CodexTerminalRule::isProtectedAsk(permission.event);
}
inline bool isProtected(const QuestionRequest& question) {
    return !question.isCodexAppServer() && !question.isCodexCLI() &&
           CodexTerminalRule::isProtectedAsk(question.event);
}

// The tool input's "questions" when it is a list of JSON objects, so a reply can carry them back
// unchanged.
inline std::optional<std::vector<JSON>> originalAskUserQuestions(const HookEvent& event) {
    if (!event.toolInput) return std::nullopt;
    const JSON* questions = JSONReading::member(*event.toolInput, "questions");
    if (!questions || !questions->is_array()) return std::nullopt;
    std::vector<JSON> list;
    for (const JSON& element : *questions) {
        if (!element.is_object()) return std::nullopt;
        list.push_back(element);
    }
    return list;
}

} // namespace torvel::StatusDriverAsks
