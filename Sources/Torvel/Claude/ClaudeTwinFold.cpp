/*
 * Merges the cards that carry one listed session when they prove to belong to a single running
 * Claude process. foldClaudeTwinCards takes the carriers from the host, has claudeTwinGeneration
 * reduce each to a pid and start time, weighs their identities against the census, and lets
 * claudeTwinRank choose the survivor. Writing starts only after the last check, so a refusal
 * returns nullopt with the cards unchanged. Each absorbed card then hands over its content and
 * user marks before it is removed, and the survivor's transcript tailer comes last.
 */
#include "Torvel/Claude/ClaudeTwinFold.h"

#include "Torvel/Claude/ClaudeAgentListCensus.h"
#include "Torvel/Claude/ClaudeAgentListRules.h"
#include "Torvel/Claude/ClaudeTwinFoldHost.h"
#include "Torvel/Process/ProcessQueries.h"
#include "Torvel/Store/Cards/CarriedMarks.h"
#include "Torvel/Store/StoreCards.h"
#include "Torvel/Transcripts/TranscriptTailer.h"
#include "TorvelCore/Log/Log.h"

#include <algorithm>

namespace torvel {

namespace ListRules = ClaudeAgentListRules;

namespace {

const Log& twinFoldLog() {
    static const Log log("claude-agent-list");
    return log;
}

} // namespace

std::optional<ProcessIdentity> ClaudeTwinFold::claudeTwinGeneration(const SessionSnapshot& card) {
    // A card that is not list-only answers from its stored pid and start time without asking the
    // system; foldClaudeTwinCards checks the shared result against the running process afterwards.
    if (!card.claudeAgentListOnly) {
        if (!card.cliPid || !card.cliStartTime) return std::nullopt;
        return ProcessIdentity{*card.cliPid, card.cliStartTime};
    }
    const std::optional<ClaudeAgentList::Identity>& identity = card.claudeAgentListIdentity;
    // Signal zero sent to pid 0 or a negative pid addresses process groups, so such a pid cannot
    // identify one process.
    if (!identity || !identity->pid || !identity->startedAt || *identity->pid <= 0) return std::nullopt;
    if (!ListRules::answersSignalZero(*identity->pid)) return std::nullopt;
    const std::optional<TimePoint> start = getProcessStartTime(*identity->pid);
    // The listed session began during this process's life.
    if (!start || *identity->startedAt < *start) return std::nullopt;
    // The start time comes from the system, not from the list's startedAt, so it can equal the
    // stored start time of a card that is not list-only.
    return ProcessIdentity{*identity->pid, start};
}

ClaudeTwinFold::ClaudeTwinRank ClaudeTwinFold::claudeTwinRank(const std::string& key, const std::string& censusProfile) const {
    const SessionSnapshot* found = host.cards().card(key);
    // A missing card ranks below each card that exists, as those start at 0.
    if (!found) return {-1, TimePoint::min(), key};
    const SessionSnapshot& card = *found;
    const bool ownProfile = !card.claudeAgentListOnly && card.claudeStore &&
                            ListRules::nativeListProfile(card.claudeStore) == censusProfile &&
                            !ListRules::claudeAgentListIdentityIsStale(card);
    const bool listed = card.claudeAgentListIdentity && card.claudeAgentListIdentity->profile == censusProfile;
    // Own profile counts 2 and listed counts 1, so an unlisted card of its own profile (2) beats a
    // merely listed one (1) however recent that is. Equal ranks go to the later activity, then to
    // the greater key, which makes the choice the same on each run.
    return {(ownProfile ? 2 : 0) + (listed ? 1 : 0), card.lastActivity, key};
}

bool ClaudeTwinFold::claudeTwinRowReconciles(const SessionSnapshot& card, const std::string& censusProfile) const {
    // A listed identity decides alone; the store's profile is asked only without one, and a card
    // that yields no profile at all is accepted.
    if (card.claudeAgentListIdentity) return card.claudeAgentListIdentity->profile == censusProfile;
    const std::optional<std::string> store = ListRules::nativeListProfile(card.claudeStore);
    return !store || *store == censusProfile;
}

void ClaudeTwinFold::absorbClaudeTwinContent(const SessionSnapshot& from, const std::string& into) {
    SessionSnapshot* found = host.cards().writableSession(into);
    if (!found) return;
    SessionSnapshot& survivor = *found;
    // Only gaps are filled: what the survivor already has stays, so with several twins the first
    // one absorbed that has a value supplies it.
    if (!survivor.model && from.model && !from.model->empty()) survivor.model = from.model;
    // The title and its source move together, so the source keeps describing the title it came
    // with.
    if (!survivor.sessionTitle && from.sessionTitle) {
        survivor.sessionTitle = from.sessionTitle;
        survivor.sessionTitleSource = from.sessionTitleSource;
    }
    if (!survivor.transcriptPath && from.transcriptPath) survivor.transcriptPath = from.transcriptPath;
    if (!survivor.cwd && from.cwd) survivor.cwd = from.cwd;
    if (!survivor.entrypoint && from.entrypoint) survivor.entrypoint = from.entrypoint;
    // The last prompt and answer are taken only along with the message list; a survivor with
    // messages of its own does not get them from a twin.
    if (survivor.recentMessages.empty() && !from.recentMessages.empty()) {
        survivor.recentMessages = from.recentMessages;
        if (!survivor.lastUserPrompt) survivor.lastUserPrompt = from.lastUserPrompt;
        if (!survivor.lastAssistantMessage) survivor.lastAssistantMessage = from.lastAssistantMessage;
    }
}

std::optional<std::string> ClaudeTwinFold::foldClaudeTwinCards(const std::string& sessionID,
                                                         const std::string& censusProfile,
                                                         std::optional<std::int32_t> rowPid) {
    StoreCards& cards = host.cards();
    const std::set<std::string> carriers = host.claudeAgentListCarrierKeys(sessionID);   // ascending
    if (carriers.size() < 2) return std::nullopt;

    std::optional<ProcessIdentity> shared;
    for (const std::string& key : carriers) {
        const SessionSnapshot* found = cards.card(key);
        if (!found) return std::nullopt;
        const SessionSnapshot& card = *found;
        if (card.source != "claude" || card.isRemote() || card.isTombstone || card.exitSealed ||
            card.claudeAgentListBackground || host.claudeOrphanChildTasks().contains(key)) {
            return std::nullopt;
        }
        const std::optional<ProcessIdentity> generation = claudeTwinGeneration(card);
        // One carrier without a provable process, or with a different one, cancels the whole fold;
        // there is no partial fold of those that agree.
        if (!generation || (shared && *shared != *generation)) return std::nullopt;
        shared = generation;
    }
    // The same pid with another start time is a later process that reused the number, so both must
    // still match.
    if (!shared->startTime || !ListRules::answersSignalZero(shared->pid) ||
        getProcessStartTime(shared->pid) != shared->startTime) {
        return std::nullopt;
    }
    // The list's row belongs to another process that still runs.
    if (rowPid && *rowPid != shared->pid && ListRules::answersSignalZero(*rowPid)) return std::nullopt;

    const ClaudeAgentListCensus& census = host.claudeAgentListCensus();
    for (const std::string& key : carriers) {
        const std::optional<ClaudeAgentList::Identity>& identity = cards.sessionMap().at(key).claudeAgentListIdentity;
        if (!identity) continue;
        // The identity names the shared process when the pid matches and the session began no
        // earlier than the process. For a process started at 10:00, a startedAt of 10:05 fits and
        // 09:55 does not; a missing startedAt is accepted.
        const bool namesShared = identity->pid == shared->pid &&
                                 (!identity->startedAt || *identity->startedAt >= *shared->startTime);
        if (namesShared) {
            if (identity->profile != censusProfile) return std::nullopt;
            continue;
        }
        // Any other identity must be another profile's, of a process that is gone.
        if (identity->profile == censusProfile || !identity->pid || !identity->startedAt) return std::nullopt;
        // A pid that answers may have been reused. An identity started at 09:00 is gone if the
        // pid's process started at 09:30; one started at 09:30 under a process from 09:00 may
        // still run, and an unreadable start time also refuses the fold.
        if (*identity->pid > 0 && ListRules::answersSignalZero(*identity->pid)) {
            const std::optional<TimePoint> start = getProcessStartTime(*identity->pid);
            if (!start || *identity->startedAt >= *start) return std::nullopt;
        }
        // Absence from a profile's list counts only once that profile's census has been
        // integrated; before that, a missing key proves nothing.
        if (!census.claudeCensusIntegratedProfiles.contains(identity->profile)) return std::nullopt;
        if (const auto listed = census.claudeCensusListedKeys.find(identity->profile);
            listed != census.claudeCensusListedKeys.end() && listed->second.contains(key)) {
            return std::nullopt;
        }
    }
    if (ListRules::claudeAgentListUUIDRunsInTwoPlaces(sessionID, census.claudeAgentListCensusProcesses,
                                                      host.claudeAgentListRoster())) {
        return std::nullopt;
    }

    std::string survivor = *carriers.begin();
    for (const std::string& key : carriers) {
        if (claudeTwinRank(survivor, censusProfile) < claudeTwinRank(key, censusProfile)) survivor = key;
    }
    const SessionSnapshot& kept = cards.sessionMap().at(survivor);
    // Only the top-ranked card is tried; if it does not fit this profile, no lower-ranked card
    // takes its place.
    if (!claudeTwinRowReconciles(kept, censusProfile)) return std::nullopt;

    std::vector<std::string> absorbed;
    for (const std::string& key : carriers) {
        if (key != survivor) absorbed.push_back(key);
    }
    const auto& folded = host.claudeFoldedChildren();
    const auto& headlessParents = host.claudeCensusHeadlessParents();
    // Check each card to be absorbed before the first is touched, since a refusal halfway through
    // the removals could not be undone. An unarchived twin does not go into an archived survivor,
    // and a set reminder needs a survivor that can hold one.
    for (const std::string& key : absorbed) {
        const SessionSnapshot* found = cards.card(key);
        if (!found) return std::nullopt;
        const SessionSnapshot& card = *found;
        // A twin that needs the user or holds what would be lost keeps every card.
        if (!card.openPrompts.empty() || card.status == AgentActivity::needsInput || card.holdsUnseenFailure() ||
            card.limitStall || host.holdsPromptDrafts(key) ||
            std::any_of(folded.begin(), folded.end(), [&](const auto& entry) { return entry.second.parentKey == key; }) ||
            std::any_of(headlessParents.begin(), headlessParents.end(),
                        [&](const auto& entry) { return entry.second == key; }) ||
            (kept.archived && !card.archived) || (card.reminderIsSet() && !kept.canHoldReminder())) {
            return std::nullopt;
        }
    }

    for (const std::string& key : absorbed) {
        const SessionSnapshot* found = cards.card(key);
        if (!found) continue;
        // Work from a copy, so that writing to the survivor and carrying marks cannot change what
        // is read from the twin.
        const SessionSnapshot twin = *found;
        absorbClaudeTwinContent(twin, survivor);
        host.carriedMarks().carryUserMarks(twin, survivor, false);
        // Removal comes after both transfers, because the card is their source.
        cards.removeSession(key, StatusRemovalReason::cardWithdrawn);
    }
    // The survivor may have received its transcript path from a twin just now, so the tailer is
    // attached after the loop.
    host.transcriptTailer().attachTranscriptTailerIfNeeded(survivor);
    twinFoldLog().info("Folded " + std::to_string(absorbed.size()) + " twin card(s) of one Claude process into one");
    return survivor;
}

} // namespace torvel
