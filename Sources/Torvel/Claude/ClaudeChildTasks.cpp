/*
 * Decides which events and cards of child Claude runs belong on a parent session's card, and
 * rewrites such events so that they arrive there. At intake the hook's pid leads to a parent link,
 * the link to a single matching card, and the card to a folded event. The list pass starts from
 * agent records instead: claudeParkedJobVerdict adds folds to a pass, and
 * finishClaudeChildFoldPass puts them in place of the profile's old ones. Both paths share the
 * folds object, whose process memos hold for one generation only.
 */
#include "Torvel/Claude/ClaudeChildTasks.h"

#include "Torvel/Claude/ClaudeAgentListRules.h"
#include "Torvel/Claude/ClaudeChildTasksHost.h"
#include "Torvel/Claude/ClaudeSessionRegistry.h"
#include "Torvel/Done/Reminders.h"
#include "Torvel/Store/Asks/CarriedAsks.h"
#include "Torvel/Store/StoreCards.h"
#include "Torvel/Transcripts/TranscriptTailer.h"
#include "TorvelCore/AccountUsage/Readers/ClaudeConfigPaths.h"
#include "TorvelCore/Claude/ClaudeChildLink.h"
#include "TorvelCore/Claude/ClaudeChildLinkKeys.h"
#include "TorvelCore/Claude/ClaudeChildLinkRegistry.h"
#include "TorvelCore/Session/HeadlessRun.h"
#include "TorvelCore/Session/HookMetadata.h"
#include "TorvelCore/Status/PermissionRequest.h"
#include "TorvelCore/Status/QuestionRequest.h"
#include "TorvelCore/Status/Driver/StatusDriverRouting.h"
#include "TorvelCore/Status/Driver/StatusReplies.h"
#include "TorvelCore/Support/JSONWriting.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace torvel {

namespace ListRules = ClaudeAgentListRules;

namespace {

constexpr const char* printChildType = "claude -p";
constexpr const char* backgroundJobType = "claude --bg";

// A local Claude event with a real session id: the only kind a child fold looks at.
bool isClaudeEvent(const HookEvent& event) {
    if (!event.rawJSON.is_object() || event.member("_remote_host_id")) return false;
    if (event.agentSource() != "claude") return false;
    using namespace std::string_view_literals;
    // An id of "default" is refused like a missing one. Callers rely on this test when they
    // dereference sessionId without a check of their own.
    return event.sessionId && !event.sessionId->empty() && *event.sessionId != "default"sv;
}

std::optional<std::string> configuredProfile(const HookEvent& event) {
    return ListRules::nativeListProfile(event.string("_claude_config_dir"));
}

// The event's profile, the default Claude folder's when the payload names none.
std::optional<std::string> eventProfile(const HookEvent& event) {
    if (std::optional<std::string> named = configuredProfile(event)) return named;
    return ListRules::nativeListProfile(ClaudeConfigPaths::configDir());
}

std::optional<std::string> capturedEntrypoint(const HookEvent& event) {
    const JSON* captured = event.member("_captured_env");
    if (!captured || !captured->is_object()) return std::nullopt;
    return JSONReading::string(*captured, HeadlessRun::environmentKey);
}

std::optional<std::string> cardProfile(const SessionSnapshot& card) {
    // The store named on the card wins over the identity from the agent list. No value means that
    // the profile is unknown, which claudeChildParentCard does not hold against the card.
    if (std::optional<std::string> store = ListRules::nativeListProfile(card.claudeStore)) return store;
    if (card.claudeAgentListIdentity) return card.claudeAgentListIdentity->profile;
    return std::nullopt;
}

bool nonEmptyText(const JSON& payload, const char* key) {
    const auto value = payload.find(key);
    // A member that is missing, null or not a string counts as empty, so foldedChildEvent fills it
    // in.
    return value != payload.end() && value->is_string() && !value->get<std::string>().empty();
}

} // namespace

// ----- processes

std::optional<std::int32_t> ClaudeChildTasks::claudeChildHookPid(const HookEvent& event) {
    // 0 and 1 never name a child.
    const std::optional<std::int32_t> pid = hookProcessId(event);
    if (!pid || *pid < 2) return std::nullopt;
    return pid;
}

bool ClaudeChildTasks::claudeHookProcessIsBackgroundJob(std::int32_t pid) {
    auto& memos = folds.claudeBackgroundJobProcesses;
    const std::optional<ClaudeChildLink::ProcessGeneration> live = host.processFacts().links.live(pid);
    if (!live) {
        memos.erase(pid);
        return false;
    }
    // The memo holds for one generation: a reused pid has another start time, fails the comparison
    // and is read anew.
    if (const auto memo = memos.find(pid); memo != memos.end() && memo->second.process == *live) {
        return memo->second.background;
    }
    const auto environment = host.processFacts().links.environment(pid);
    const auto value = [&](std::string_view key) -> std::optional<std::string> {
        // An unreadable environment gives no value for either key, so the process is remembered as
        // not being a background job.
        if (!environment) return std::nullopt;
        const auto found = environment->find(std::string(key));
        return found == environment->end() ? std::nullopt : std::optional<std::string>(found->second);
    };
    const bool background = value(ClaudeChildLink::sessionKindKey) == "bg";
    const bool spareBorn = background && value(ClaudeChildLink::backgroundSourceKey) == "spare";
    // A fresh memo starts with notParked false; claudeParkedJobFoldedEvent sets it once the
    // registry has answered.
    memos.insert_or_assign(pid, ClaudeBackgroundJobMemo{*live, background, false, spareBorn});
    return background;
}

ClaudePrintChildVerdict ClaudeChildTasks::claudePrintChildLink(std::int32_t pid, const HookEvent* event,
                                                       const std::optional<std::string>& entrypoint) {
    auto& memos = folds.claudePrintChildLinks;
    const ClaudeChildLink::ProcessFacts& facts = host.processFacts().links;
    const std::optional<ClaudeChildLink::ProcessGeneration> live = facts.live(pid);
    if (!live) {
        memos.erase(pid);
        return {};
    }
    std::optional<ClaudeChildLink::Parent> link;
    // The memo also keeps the answer that there is no parent, so an ordinary session is not
    // examined again at each event. The entrypoint therefore matters only on the first call for a
    // generation.
    if (const auto memo = memos.find(pid); memo != memos.end() && memo->second.child == *live) {
        link = memo->second.link;
    } else {
        // The caller's entrypoint comes first, then the one captured with the event.
        const std::optional<std::string> entry = entrypoint ? entrypoint : event ? capturedEntrypoint(*event) : std::nullopt;
        link = ClaudeChildLink::printChildParent(pid, entry ? std::optional<std::string_view>(*entry) : std::nullopt,
                                                 facts);
        memos.insert_or_assign(pid, ClaudePrintChildLinkMemo{*live, link});
    }
    if (!link) return {};
    // The link is remembered, but whether the parent still lives is checked on each call. The same
    // child can so turn from Linked to Orphan without a new memo. An empty verdict means that it
    // is no print child.
    if (facts.live(link->process.pid) == link->process) return {ClaudePrintChildVerdict::Linked{*link}};
    return {ClaudePrintChildVerdict::Orphan{link->sessionID}};
}

// ----- the parent's card

std::optional<std::string> ClaudeChildTasks::claudeChildParentCard(const std::string& sessionID,
                                                           const ClaudeChildLink::ProcessGeneration& process,
                                                           const std::optional<std::string>& profile,
                                                           const std::set<std::string>* censusSessionIDs) const {
    std::optional<std::string> found;
    for (const auto& [key, card] : host.cards().sessionMap()) {
        if (card.source != "claude" || card.isRemote() || card.isTombstone || card.exitSealed) continue;
        const std::optional<ClaudeAgentList::Identity>& identity = card.claudeAgentListIdentity;
        // The session may be known by the card's key, by the provider's session id or by the agent
        // list's identity; one match is enough.
        if (key != sessionID && card.providerSessionId != sessionID && !(identity && identity->sessionID == sessionID)) {
            continue;
        }
        // The profile rules a card out only when both sides are known and differ.
        if (profile) {
            if (const std::optional<std::string> own = cardProfile(card); own && *own != *profile) continue;
        }
        // When a census is given, a card that exists only through the agent list must still be in
        // it. Otherwise a card whose session has left the list could be taken for the parent.
        if (censusSessionIDs && card.claudeAgentListOnly) {
            const std::string censusID = identity && identity->sessionID ? *identity->sessionID : key;
            if (!censusSessionIDs->contains(censusID)) continue;
        }
        // A pid recorded on the card must match. Without one, a list-only card is held to the pid
        // from its list identity, and if that is missing too, the session id decides.
        if (card.cliPid) {
            if (*card.cliPid != process.pid) continue;
            // Start times may differ by less than a second: 10.0 and 10.9 match, 10.0 and 11.0 do
            // not. If either is unknown, the equal pid is enough.
            if (card.cliStartTime && process.start &&
                std::abs(secondsBetween(*card.cliStartTime, *process.start)) >= 1.0) {
                continue;
            }
        } else if (card.claudeAgentListOnly && identity && identity->pid && *identity->pid != process.pid) {
            continue;
        }
        if (found) return std::nullopt;   // two cards for one parent: neither is sure
        found = key;
    }
    return found;
}

// ----- the folded event

std::optional<HookEvent> ClaudeChildTasks::foldedChildEvent(const HookEvent& event, const std::string& onto,
                                                    const std::string& childId, const std::string& agentType) {
    if (!event.rawJSON.is_object()) return std::nullopt;
    const JSON& original = event.rawJSON;
    JSON payload = original;
    // This has to come before session_id is overwritten, while the payload still holds the id that
    // was sent.
    StatusReplies::keepSentSessionId(payload);
    payload["session_id"] = onto;
    payload.erase("sessionId");
    // An event from a subagent inside the child keeps its own agent id. With child "c1" and no
    // agent id in the payload, agent_id becomes "c1". The child's id is stored under a key of its
    // own in both cases.
    if (!nonEmptyText(payload, "agent_id")) payload["agent_id"] = childId;
    if (!nonEmptyText(payload, "agent_type")) payload["agent_type"] = agentType;
    payload[std::string(StatusDriverRouting::foldedChildKey)] = true;
    payload[std::string(StatusDriverRouting::foldedChildSessionKey)] = childId;
    // The payload is a copy, so original still refers to the event as it came in, without the
    // changes made above.
    payload[std::string(StatusDriverRouting::foldedChildOriginalKey)] = original;
    // The parent's card keeps its own transcript and process.
    for (const char* key : {"transcript_path", "_ppid", "_hook_ppid"}) payload.erase(key);
    const std::optional<std::string> bytes = JSONWriting::write(payload);
    if (!bytes) return std::nullopt;
    // The event is built anew from the written JSON, so its session and agent ids come from the
    // changed payload and not from the child's event.
    return HookEvent::make(*bytes);
}

// ----- folding events at intake

bool ClaudeChildTasks::claudeChildCardIsAsking(const std::string& key) const {
    const auto found = host.cards().sessionMap().find(key);
    if (found == host.cards().sessionMap().end()) return false;
    // Any one of the three signs means that an answer may still be due at this card. The callers
    // then leave the card in place, because folding would withdraw it.
    return found->second.status == AgentActivity::needsInput || !found->second.openPrompts.empty() ||
           host.carriedAsks().holdsHeldAsks(key);
}

std::optional<HookEvent> ClaudeChildTasks::claudeParkedJobFoldedEvent(const HookEvent& event) {
    // An event that is already folded is refused, so one fold is never wrapped in another.
    if (!isClaudeEvent(event) || StatusDriverRouting::isFoldedChild(event)) return std::nullopt;
    const std::string& child = *event.sessionId;
    // Events of a child with a remembered fold are left to claudeChildFoldedEvent; this method
    // only makes new folds.
    if (folds.claudeFoldedChildren.contains(child)) return std::nullopt;
    const std::optional<std::int32_t> pid = claudeChildHookPid(event);
    if (!pid) return std::nullopt;
    auto& memos = folds.claudeBackgroundJobProcesses;
    // When the child's own card already names this pid, only a memo that says background lets the
    // event go on. Events of ordinary sessions so end here without a read of the process
    // environment.
    if (const auto own = host.cards().sessionMap().find(child); own != host.cards().sessionMap().end() && own->second.cliPid == pid) {
        const auto memo = memos.find(*pid);
        if (memo == memos.end() || !memo->second.background) return std::nullopt;
    }
    // This call also renews the memo, so the notParked flag read next belongs to the present
    // generation.
    if (!claudeHookProcessIsBackgroundJob(*pid)) return std::nullopt;
    // A job found not parked is looked at again only when typed into or when it notifies.
    if (const auto memo = memos.find(*pid); memo != memos.end() && memo->second.notParked) {
        const std::string& name = event.normalizedName();
        if (name != "UserPromptSubmit" && name != "Notification") return std::nullopt;
    }
    const std::optional<std::string> profile = eventProfile(event);
    if (!profile) return std::nullopt;

    std::vector<std::string> ownCards;
    for (const auto& [key, card] : host.cards().sessionMap()) {
        if (card.source != "claude" || card.isRemote()) continue;
        // The job's card may stand under the child's session id or under another key whose list
        // identity names the same session and profile. Both kinds are collected, because a
        // successful fold withdraws them all.
        const bool listed = card.claudeAgentListIdentity && card.claudeAgentListIdentity->sessionID == child &&
                            card.claudeAgentListIdentity->profile == *profile;
        if (key == child || listed) ownCards.push_back(key);
    }
    // An open ask needs its card, so the event stays with the child until the ask is settled.
    if (std::any_of(ownCards.begin(), ownCards.end(), [&](const std::string& key) { return claudeChildCardIsAsking(key); })) {
        return std::nullopt;
    }
    // The registry is read only after the cheaper tests. If the read fails, the memo stays as it
    // is and a later event tries again.
    const std::optional<std::vector<ClaudeChildLink::RegistryEntry>> registry = ClaudeSessionRegistry::readClaudeSessionRegistry(*profile);
    if (!registry) return std::nullopt;
    const ClaudeChildLink::ParkedJobReading reading =
        ClaudeChildLink::parkedJobReading(*pid, child, *registry, host.processFacts().links);
    // Only a clear NotParked is remembered. A reading that is neither this nor Parked returns
    // without a note, so the next event asks again.
    if (std::holds_alternative<ClaudeChildLink::ParkedJobReading::NotParked>(reading.value)) {
        if (const auto memo = memos.find(*pid); memo != memos.end()) memo->second.notParked = true;
        return std::nullopt;
    }
    const auto* parked = std::get_if<ClaudeChildLink::ParkedJobReading::Parked>(&reading.value);
    if (!parked) return std::nullopt;
    const std::optional<std::string> parentKey =
        claudeChildParentCard(parked->parent.sessionID, parked->parent.process, profile, nullptr);
    // A parent found among the job's own cards would be withdrawn below, and the folded event
    // would have no card to go to.
    if (!parentKey || *parentKey == child ||
        std::find(ownCards.begin(), ownCards.end(), *parentKey) != ownCards.end()) {
        return std::nullopt;
    }
    // All refusals lie above this point, so nothing is left half folded. The link lets
    // claudeParkedJobVerdict recognise the job when the registry gives no parent, and the fold
    // lets claudeChildFoldedEvent take later events without asking about the process.
    folds.claudeParkedJobLinks.insert_or_assign(ClaudeChildFolds::parkedJobLinkKey(*profile, parked->jobID),
                                                           parked->parent);
    folds.claudeFoldedChildren.insert_or_assign(child, ClaudeChildFoldPass::Fold{*profile, *parentKey, true});
    for (const std::string& key : ownCards) {
        // The reminder moves before its card goes. Passing no parent afterwards clears an orphan
        // mark the card may have had.
        host.reminders().transferReminder(key, *parentKey);
        host.cards().removeSession(key, StatusRemovalReason::cardWithdrawn);
        markOrphanChildTask(key, std::nullopt);
    }
    return foldedChildEvent(event, *parentKey, child, backgroundJobType);
}

std::optional<HookEvent> ClaudeChildTasks::claudeChildFoldedEvent(const HookEvent& event) {
    if (!isClaudeEvent(event) || StatusDriverRouting::isFoldedChild(event)) return std::nullopt;
    const std::string& child = *event.sessionId;
    // A child with a card of its own keeps its events unless its parent was lost.
    if (host.cards().sessionMap().contains(child) && !folds.claudeOrphanChildTasks().contains(child)) return std::nullopt;
    // A known fold needs no process lookup while the parent's card exists. If that card is gone,
    // the pid is asked below as for a new child.
    if (const auto fold = folds.claudeFoldedChildren.find(child);
        fold != folds.claudeFoldedChildren.end() && host.cards().sessionMap().contains(fold->second.parentKey)) {
        return foldedChildEvent(event, fold->second.parentKey, child, backgroundJobType);
    }
    const std::optional<std::int32_t> pid = claudeChildHookPid(event);
    if (!pid) return std::nullopt;
    const ClaudePrintChildVerdict verdict = claudePrintChildLink(*pid, &event, std::nullopt);
    if (const auto* linked = std::get_if<ClaudePrintChildVerdict::Linked>(&verdict.value)) {
        // The profile is passed only if the event names one. The default folder's is not filled in
        // here, so an event without a profile does not narrow the search.
        const std::optional<std::string> parentKey =
            claudeChildParentCard(linked->parent.sessionID, linked->parent.process, configuredProfile(event), nullptr);
        if (parentKey && *parentKey != child) return foldedChildEvent(event, *parentKey, child, printChildType);
        // The parent runs but has no single matching card. The child is marked, and the empty
        // result leaves the event under its own session.
        markOrphanChildTask(child, linked->parent.sessionID);
    } else if (const auto* orphan = std::get_if<ClaudePrintChildVerdict::Orphan>(&verdict.value)) {
        markOrphanChildTask(child, orphan->parentSessionID);
    }
    return std::nullopt;
}

bool ClaudeChildTasks::claudeAgentViewSpareEvent(const HookEvent& event) {
    // A prompt typed into a spare makes it a real session.
    if (!isClaudeEvent(event) || std::string_view(event.normalizedName()) == "UserPromptSubmit" ||
        host.cards().sessionMap().contains(*event.sessionId)) {
        return false;
    }
    const std::optional<std::int32_t> pid = claudeChildHookPid(event);
    if (!pid || !claudeHookProcessIsBackgroundJob(*pid)) return false;
    // The call above has just confirmed or written this memo, so spareBorn describes the process
    // that is running now.
    const auto memo = folds.claudeBackgroundJobProcesses.find(*pid);
    if (memo == folds.claudeBackgroundJobProcesses.end() || !memo->second.spareBorn) return false;
    const std::optional<std::string> profile = eventProfile(event);
    if (!profile) return false;
    const std::optional<std::vector<ClaudeChildLink::RegistryEntry>> registry = ClaudeSessionRegistry::readClaudeSessionRegistry(*profile);
    // If the registry cannot be read, the answer is false and the event is not taken for a
    // spare's.
    return registry && ClaudeChildLink::isUnclaimedSpare(*pid, event.sessionId, *registry);
}

void ClaudeChildTasks::foldedChildEventDoor(const HookEvent& event) {
    const std::string asker = StatusDriverRouting::foldedAsker(event).value_or(std::string());
    host.eventDoor(event);
    const std::string& name = event.normalizedName();
    if (name != "Stop" && name != "SessionEnd") return;
    // The parent's card is looked up after the door has handled the event, since it may no longer
    // be there.
    if (!event.sessionId || !host.cards().sessionMap().contains(*event.sessionId)) return;
    // A Stop of a subagent inside the child does not end the child's task.
    if (event.agentId && !event.agentId->empty() && *event.agentId != asker) return;
    // If the asker is "c1", an event with agent id "c1" or none arrives here, while one with "s7"
    // has returned above.
    host.cards().promptInput(StatusInput::childTaskEnded(asker), *event.sessionId);
}

// ----- orphan marks and the fold pass

void ClaudeChildTasks::markOrphanChildTask(const std::string& childKey, const std::optional<std::string>& parentSessionID) {
    // The host hears only of real changes, so setting the same mark again at each event stays
    // silent.
    if (folds.markOrphanChildTask(childKey, parentSessionID)) host.orphanChildTasksChanged();
}

std::set<std::string> ClaudeChildTasks::orphanChildTaskIds() const {
    std::set<std::string> ids;
    for (const auto& [child, parent] : folds.claudeOrphanChildTasks()) {
        // A mark can exist without a card, as for a discovered session that has none yet. Such
        // marks are left out.
        if (host.cards().sessionMap().contains(child)) ids.insert(child);
    }
    return ids;
}

void ClaudeChildTasks::finishClaudeChildFoldPass(const ClaudeChildFoldPass& pass, TimePoint now) {
    auto& folded = folds.claudeFoldedChildren;
    // The profile's old folds are copied first. They are needed to take rows down and to find the
    // former parents, after the shared map has been changed.
    std::map<std::string, ClaudeChildFoldPass::Fold> old;
    for (const auto& [child, fold] : folded) {
        if (fold.profile == pass.profile) old.emplace(child, fold);
    }
    // Rails that no longer stand come down; the rest go up or are touched.
    for (const auto& [child, fold] : old) {
        if (!fold.rail) continue;
        const auto kept = pass.folds.find(child);
        // A fold that differs in any way, such as by its parent, loses its row at the old parent
        // here; the next loop adds one at the new parent.
        if (kept != pass.folds.end() && kept->second == fold) continue;
        if (SessionSnapshot* parent = host.cards().writableSession(fold.parentKey)) parent->subagents.erase(child);
    }
    for (const auto& [child, fold] : pass.folds) {
        if (!fold.rail) continue;
        SessionSnapshot* parent = host.cards().writableSession(fold.parentKey);
        if (!parent) continue;
        auto& rows = parent->subagents;
        if (const auto row = rows.find(child); row != rows.end()) {
            row->second.recordEvent(now);
        } else {
            rows.insert_or_assign(child, SubagentState(child, backgroundJobType, host.cards().clock()));
        }
    }
    // Only entries of this profile are replaced, because each pass speaks for one profile and the
    // map holds the folds of all.
    std::erase_if(folded, [&](const auto& entry) { return entry.second.profile == pass.profile; });
    for (const auto& [child, fold] : pass.folds) folded.insert_or_assign(child, fold);

    std::set<std::string> told;
    for (const auto& [parent, observation] : pass.observations) told.insert(parent);
    for (const auto& [child, fold] : old) told.insert(fold.parentKey);
    // Prompt ids are gathered from the folds of all profiles, after the replacement. A child
    // prompt with no fold behind it is stale, and its card is told even if this pass never
    // mentions it.
    std::set<std::string> foldedPrompts;
    for (const auto& [child, fold] : folded) foldedPrompts.insert(SessionSnapshot::childTaskPromptId(child));
    for (const auto& [key, card] : host.cards().sessionMap()) {
        if (card.source != "claude") continue;
        const bool stale = std::any_of(card.openPrompts.begin(), card.openPrompts.end(), [&](const OpenPrompt& prompt) {
            return prompt.origin == PromptOrigin::childTask && !foldedPrompts.contains(prompt.id);
        });
        if (stale) told.insert(key);
    }
    for (const std::string& key : told) {   // ascending
        if (!host.cards().sessionMap().contains(key)) continue;
        if (pass.firstRead) host.transcriptTailer().shortcutLedger.markStanding(key);
        const auto observation = pass.observations.find(key);
        // A card without an observation in this pass receives an empty one. That is how a parent
        // whose last child has gone hears of it.
        host.cards().promptInput(StatusInput::childTasksObserved(observation != pass.observations.end() ? observation->second
                                                                                           : ChildTaskObservation{}),
                    key);
    }
    // A mark without a card lasts only until a pass finishes, so one set for a discovered session
    // is dropped here if its card has not come.
    if (folds.keepOrphansOf([&](const std::string& child) { return host.cards().sessionMap().contains(child); })) {
        host.orphanChildTasksChanged();
    }
    folds.pruneMemos(host.processFacts());
}

void ClaudeChildTasks::withdrawClaudeChildFolds(const std::optional<std::string>& profile) {
    std::set<std::string> profiles;
    if (profile) {
        profiles.insert(*profile);
    } else {
        // The profiles are copied out because finishing a pass changes claudeFoldedChildren.
        for (const auto& [child, fold] : folds.claudeFoldedChildren) profiles.insert(fold.profile);
    }
    for (const std::string& each : profiles) {
        // A pass without folds takes everything down: the profile's rows and folds go, and the
        // former parents receive an empty observation.
        ClaudeChildFoldPass empty;
        empty.profile = each;
        finishClaudeChildFoldPass(empty, host.claudeAgentListNow());
    }
    // Links, job memos and orphan marks are cleared only when all profiles are withdrawn; for a
    // single profile they stay. The print-child memos are kept in both cases, as they are compared
    // with the live generation when used.
    if (profile) return;
    folds.claudeParkedJobLinks.clear();
    folds.claudeBackgroundJobProcesses.clear();
    if (folds.clearOrphans()) host.orphanChildTasksChanged();
}

} // namespace torvel

namespace torvel {

// ----- parked background jobs in the list

ClaudeParkedJobVerdict ClaudeChildTasks::claudeParkedJobVerdict(const ClaudeAgentList::Record& record,
                                                        const std::string& profile,
                                                        const std::vector<std::string>& existing,
                                                        ClaudeChildFoldPass& pass) {
    // An empty verdict, here and below, means neither folded nor orphaned, and leaves the cards in
    // existing as they are.
    if (record.kind != "background" || !record.backgroundID) return {};
    // Without a session id the child is named after its background id: "7f" becomes
    // "claude-bg:7f".
    const std::string child = record.sessionID ? *record.sessionID : "claude-bg:" + *record.backgroundID;
    const std::string linkKey = ClaudeChildFolds::parkedJobLinkKey(profile, *record.backgroundID);
    const ClaudeChildLink::ProcessFacts& facts = host.processFacts().links;
    auto& links = folds.claudeParkedJobLinks;

    std::optional<ClaudeChildLink::Parent> parent;
    if (pass.registry) {
        parent = ClaudeChildLink::parkedJobParent(*record.backgroundID, record.pid, record.startedAt, *pass.registry,
                                                  facts);
        // A parent found through the registry wins over the remembered link and replaces it.
        if (parent) links.insert_or_assign(linkKey, *parent);
    }
    if (!parent) {
        // Without the registry's word the remembered link stands, checked against the live processes.
        const auto remembered = links.find(linkKey);
        if (remembered == links.end()) return {};
        // This is a copy, because the erase calls below would end the map's entry.
        const ClaudeChildLink::Parent link = remembered->second;
        // The record's pid must still be the generation that was linked. A job without a pid, or
        // running in another process, makes the link worthless.
        if (!record.pid || facts.live(*record.pid) != link.child) {
            links.erase(remembered);
            return {};
        }
        // The link stays in the map, so later passes give the same orphan verdict while the job
        // itself lives.
        if (facts.live(link.process.pid) != link.process) return {ClaudeParkedJobVerdict::Orphan{link.sessionID}};
        // If the registry lists the parent's pid and session and still names no parent for the
        // job, the remembered link is out of date. If it does not list the parent, its silence
        // proves nothing and the link stands.
        if (pass.registry && std::any_of(pass.registry->begin(), pass.registry->end(), [&](const auto& entry) {
                return entry.pid == link.process.pid && entry.sessionID == link.sessionID;
            })) {
            links.erase(remembered);
            return {};
        }
        parent = link;
    }
    const std::optional<std::string> parentKey =
        claudeChildParentCard(parent->sessionID, parent->process, profile, &pass.censusSessionIDs);
    if (!parentKey) return {};
    // Reminders and cards are touched only after these refusals. The parent must not be one of the
    // job's own cards, and none of those cards may be asking.
    if (std::find(existing.begin(), existing.end(), *parentKey) != existing.end()) return {};
    for (const std::string& key : existing) {
        if (claudeChildCardIsAsking(key)) return {};
    }
    for (const std::string& key : existing) host.reminders().transferReminder(key, *parentKey);
    for (const std::string& key : existing) host.cards().removeSession(key, StatusRemovalReason::cardWithdrawn);
    const auto asksAs = [&](const auto& requests) {
        return std::any_of(requests.begin(), requests.end(), [&](const auto& request) {
            return StatusDriverRouting::foldedAsker(request.event) == child;
        });
    };
    // Requests still queued for the child are found in both queues by their folded asker, so the
    // pass learns of a waiting ask apart from the activity in the record.
    const bool askQueued = asksAs(host.permissions()) || asksAs(host.questions());
    pass.fold(child, *parentKey, record.activity, askQueued);
    return {ClaudeParkedJobVerdict::Folded{}};
}

} // namespace torvel
