/*
 * Translates a thread status object into changes on a session card, mostly by handing the status
 * engine prompt and turn events. An active thread either waits on an approval, waits on an answer
 * or is running, and the flags decide which, in that order. The other types end the turn. Prompts
 * opened here carry an id built from kind and session, whereas the desktop app's own questions are
 * recognised by their id prefix.
 */
#include "Torvel/CodexAppServer/CodexThreadStatusMapping.h"

#include "TorvelCore/Status/FailureInfo.h"

#include <algorithm>
#include <vector>

namespace torvel::CodexThreadStatusMapping {

namespace {

// A missing or non-array member gives no flags, so an active status then reads as a running turn;
// entries that aren't strings are skipped.
std::vector<std::string> activeFlags(const AnyCodableLike& status) {
    std::vector<std::string> flags;
    const AnyCodableLike* list = status.member("activeFlags");
    if (!list || !list->asArray()) return flags;
    for (const AnyCodableLike& flag : *list->asArray()) {
        if (std::optional<std::string> text = flag.asString()) flags.push_back(std::move(*text));
    }
    return flags;
}

// The list is emptied first, so the new prompt replaces whatever was open instead of joining it.
void openLegacyPrompt(SessionSnapshot& card, const std::string& sessionId, PromptKind kind, const StatusEngine& engine,
                      TimePoint now) {
    card.openPrompts.clear();
    engine.apply(StatusInput::promptOpened(
                     OpenPrompt{SessionSnapshot::legacyPromptId(kind, sessionId), kind, PromptOrigin::socket, now}),
                 card);
}

} // namespace

// For session "s1" this is "codex-app-server:s1:"; the closing colon keeps "s1" from matching
// prompts of "s10".
std::string questionPromptPrefix(std::string_view sessionId) {
    return "codex-app-server:" + std::string(sessionId) + ":";
}

void applyCodexThreadStatus(SessionSnapshot& card, const std::string& sessionId, const AnyCodableLike* status,
                            const StatusEngine& engine, TimePoint now) {
    if (!status || !status->asObject()) return;
    const AnyCodableLike* typeValue = status->member("type");
    const std::optional<std::string> type = typeValue ? typeValue->asString() : std::nullopt;
    if (type == "active") {
        const std::vector<std::string> flags = activeFlags(*status);
        const auto has = [&](std::string_view flag) { return std::find(flags.begin(), flags.end(), flag) != flags.end(); };
        // Approval wins when both waiting flags are set. With the dismiss latch on, the card stays
        // exactly as it is, and so it does for a wait on input.
        if (has("waitingOnApproval")) {
            if (!card.needsYouDismissLatch) openLegacyPrompt(card, sessionId, PromptKind::permission, engine, now);
        } else if (has("waitingOnUserInput")) {
            if (card.needsYouDismissLatch) return;
            const std::string prefix = questionPromptPrefix(sessionId);
            // An open question from the app must not be covered by a generic one, so look for it
            // before opening anything.
            const bool questionOpen = std::any_of(card.openPrompts.begin(), card.openPrompts.end(),
                                                  [&](const OpenPrompt& prompt) { return prompt.id.starts_with(prefix); });
            if (!questionOpen) {
                openLegacyPrompt(card, sessionId, PromptKind::question, engine, now);
                return;
            }
            // The desktop app's own question stands for the wait; every other prompt has gone.
            std::vector<std::string> others;
            // Ids are copied out before any is resolved, because resolving hands the engine the
            // same card whose prompt list is being walked here.
            for (const OpenPrompt& prompt : card.openPrompts) {
                if (!prompt.id.starts_with(prefix)) others.push_back(prompt.id);
            }
            for (const std::string& id : others) engine.apply(StatusInput::promptResolved(id), card);
        } else {
            // No waiting flag means nothing is pending any more, so prompts left from an earlier
            // wait go before the turn starts.
            card.openPrompts.clear();
            engine.applyTurnStart(card, true);
            card.currentTool.reset();
            card.toolDescription.reset();
        }
    } else if (type == "idle") {
        engine.applyTurnEnd(card, false);
        card.currentTool.reset();
        card.toolDescription.reset();
    } else if (type == "systemError") {
        // Read before the turn ends, since ending it may change the status. Only a card that was
        // working gets the failure; for others the error just ends the turn.
        const AgentActivity before = card.status;
        engine.applyTurnEnd(card, true);
        if (before == AgentActivity::working || before == AgentActivity::workingBackground) {
            engine.apply(StatusInput::failureDetected(FailureInfo{"system error", std::nullopt, now}, false), card);
        }
    } else if (type == "notLoaded") {
        engine.applyTurnEnd(card, true);
    }
}

} // namespace torvel::CodexThreadStatusMapping
