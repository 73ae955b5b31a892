#pragma once

#include "TorvelCore/Session/HookEvent.h"
#include "TorvelCore/Status/AskUserQuestionItem.h"
#include "TorvelCore/Support/JSON.h"

#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

// The reply bodies a held hook connection gets, in the agents' hook output form, and the
// questions about an event that decide which body an ask gets. A body is the exact bytes the
// bridge prints; built bodies are compact JSON whose member order no consumer relies on.
namespace torvel::StatusReplies {

// Agents that fall back to their own permission gate when a reply carries no decision.
const std::set<std::string>& sourcesWhoseGateRunsOnNoDecision();

// Payload key that keeps the session id the bridge sent before folding rewrites it.
inline constexpr std::string_view sentSessionIdKey = "_sent_session_id";

// Fixed bodies, built once and shared.
const std::string& allow();
const std::string& deny();
const std::string& notificationSkipped();
const std::string& noDecision();
// A call the app does not hold, or no longer holds, is let go with this body: an ask whose agent
// has since dropped it (the user interrupted the turn in the agent's own terminal), or a Gemini CLI
// call that Gemini's own policy runs without asking or that an "Always" the app keeps covers. The
// bridge prints nothing for it, in any agent's form, so no answer reaches a call that no longer
// stands and Gemini goes on as its policy says. To an agent that reads it as it stands it is an
// object it ignores.
inline constexpr std::string_view notHeld = R"({"_torvel_withdrawn":true})";
// The body of an event answered at once, with no decision: "{}", but `notHeld` for the Gemini
// family's pre-tool hook, whose bridge reads "{}" as a refusal, so that the agent goes on by its
// own policy.
std::string_view answeredAtOnce(const HookEvent& event);
// The body of a call that an "Always" the app keeps for the session covers: the allow, but
// `notHeld` for Gemini CLI's pre-tool hook, which reads no allow, so that Gemini goes on by its own
// policy as it does after the card's Allow.
std::string_view alwaysAllowedAtOnce(const HookEvent& event);

// Allow and add a session rule for the whole tool as Claude Code keeps one, the tool's name alone
// (a rule with the content "*" it drops); a body that cannot be built gives `noDecision`.
std::string claudeAlwaysAllow(const std::optional<std::string>& toolName);
// The same in the form the other agents that read Claude Code's reply have been given: the content
// "*" beside the name of a tool that is not an MCP tool's; `noDecision` if it cannot be built.
std::string wildcardAlwaysAllow(const std::optional<std::string>& toolName);
// The always-allow body of an ask that is not Codex's: ZCode's form, Claude Code's, or the older
// form for every other agent.
std::string alwaysAllow(const HookEvent& event);
// Allow and add a rule in ZCode's form; without a tool name, or if it cannot be built, `allow`.
std::string zcodeAlwaysAllow(const std::optional<std::string>& toolName);

// The AskUserQuestion tool input with the user's answers folded in; other members stay.
JSON askUserQuestionUpdatedInput(const HookEvent& event, const std::map<std::string, std::string>& answers,
                                 const std::optional<std::string>& answer,
                                 const std::optional<std::vector<JSON>>& originalQuestions);
// Allow with the updated tool input; `noDecision` if it cannot be built.
std::string askUserQuestionAllow(const JSON& updatedInput);

// The user's answer to a Notification question; `noDecision` if it cannot be built.
std::string notificationAnswer(std::string_view answer);

// The questions of an AskUserQuestion tool input. Malformed input falls back to one item under
// the key "answer"; only an empty question text gives no items.
std::vector<AskUserQuestionItem> askUserQuestionItems(const HookEvent& event);

// Whether the agent runs its own permission gate when it gets no decision.
bool gateRunsOnNoDecision(const HookEvent& event);
// Whether the agent's turn goes on after the deny body: Gemini CLI hands the refusal to its model,
// which answers on; other agents end the turn there.
bool turnGoesOnAfterDeny(const HookEvent& event);

bool isZcodeEvent(const HookEvent& event);

// Keeps a "pi-" or "openclaw-" session id under `sentSessionIdKey` before the payload's
// session id is rewritten, so `gateRunsOnNoDecision` still recognises the agent.
void keepSentSessionId(JSON& payload);

} // namespace torvel::StatusReplies
