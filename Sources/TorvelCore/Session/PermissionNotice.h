#pragma once

#include "TorvelCore/Session/HookEvent.h"
#include "TorvelCore/Support/JSON.h"

#include <optional>
#include <string>
#include <string_view>

// Agents that put a permission ask to the user in their own terminal tell the app of it with a
// notice that reads no answer, and then of the ask's end: the card needs the user from the one to
// the other, and the answer is given in the agent. Kimi Code CLI tells of every ask so
// ("PermissionRequest", then "PermissionResult"); Gemini CLI of each ask of its own dialog (a
// "ToolPermission" notification, then the call's after-tool hook once it ran or failed, or the
// turn's end).
namespace torvel::PermissionNotice {

// The source a notice of the event is read by: the one the event names, else its card's. A view
// into either, living as long as they do.
std::string_view noticeSource(const HookEvent& event, const std::string& cardSource);

// The event, under its canonical name from this agent source, is such a notice: nothing waits for
// an answer to it.
bool announcesAsk(std::string_view source, std::string_view normalizedEventName, const JSON& payload);
// The event tells that the announced ask is over.
bool endsAsk(std::string_view source, std::string_view normalizedEventName);

// What the card shows of the call a notice asks about: its tool where the notice names it (else
// the card keeps the one its pre-tool hook named) and a description.
struct AskedCall {
    std::optional<std::string> tool;
    std::optional<std::string> description;
};
AskedCall askedCall(std::string_view source, const HookEvent& notice);

} // namespace torvel::PermissionNotice
