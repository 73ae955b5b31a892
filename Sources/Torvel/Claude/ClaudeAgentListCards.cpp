/*
 * Turns Claude Code's agent list into cards and keeps existing cards in step with it.
 * integrateClaudeAgentList takes one profile's list, matches each record to cards, sets aside
 * spares, headless runs and folded jobs, writes single matches and new cards through
 * updateClaudeAgentListCard, then withdraws what went unconfirmed. The identity stored on a card
 * is the shared state: carrier lookup, jump checks, hook adoption and transcript discovery all
 * read it. Only a read that covers the whole list may mark unlisted cards gone or remove them.
 */
#include "Torvel/Claude/ClaudeAgentListCards.h"

#include "Torvel/Claude/ClaudeAgentListCardsHost.h"
#include "Torvel/Claude/ClaudeAgentListRules.h"
#include "Torvel/Claude/ClaudeBackgroundJobFile.h"
#include "Torvel/Claude/ClaudeChildTasks.h"
#include "Torvel/Claude/ClaudeSessionRegistry.h"
#include "Torvel/Claude/SystemClaudeAgentListProbe.h"
#include "Torvel/Claude/ClaudeTwinFold.h"
#include "Torvel/Done/Reminders.h"
#include "Torvel/Herdr/HerdrWitness.h"
#include "Torvel/Process/ProcessQueries.h"
#include "Torvel/Store/StoreCards.h"
#include "Torvel/Store/StoreOperation.h"
#include "TorvelCore/AccountUsage/Readers/ClaudeConfigPaths.h"
#include "TorvelCore/Discovery/DiscoveredSession.h"
#include "TorvelCore/Installer/ConfigInstaller+AgentTable.h"
#include "TorvelCore/Installer/InstallerHost.h"
#include "TorvelCore/Log/Log.h"
#include "TorvelCore/Process/ProcessReader.h"
#include "TorvelCore/Session/HookMetadata.h"
#include "TorvelCore/Status/Driver/StatusDriverRouting.h"

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QThreadPool>

#include <algorithm>
#include <filesystem>
#include <unistd.h>

namespace torvel {

namespace ListRules = ClaudeAgentListRules;

namespace {

bool isBackground(const ClaudeAgentList::Record& record) { return record.kind == "background"; }

bool isLocalClaudeCard(const SessionSnapshot& card) { return card.source == "claude" && !card.isRemote(); }

std::string statusWord(AgentActivity status) { return std::string(rawValue(status)); }

} // namespace

// ----- the census

ClaudeAgentListCards::ClaudeAgentListCards(ClaudeAgentListCardsHost& host) : host(host) {
    // Asked again at each call; the answer is not kept here.
    claudeSourceIsEnabled = [] { return ConfigInstaller::isEnabled("claude", InstallerHost::current(std::nullopt, nullptr)); };
    ClaudeAgentListCensus& census = claudeAgentListCensus;
    census.claudeAgentListProbe = ListRules::sharedClaudeAgentListProbe();
    census.claudeAgentListLiveProfilesReader = &ListRules::liveClaudeProfiles;
    // Both roster readers go through the host at call time, so the census sees the roster as it
    // stands then. They capture this, so they must not be called once this object is gone.
    census.herdrRoster = [this] { return this->host.herdrWitness().herdrRoster(); };
    census.herdrRosterByPane = [this] { return this->host.herdrWitness().herdrRosterByPane(); };
    census.runOffMainThread = [](std::function<void()> work) { QThreadPool::globalInstance()->start(std::move(work)); };
    // The queued connection runs the work from the event loop of the context object's thread, so
    // it never runs inside the caller, even when the caller is already on that thread. Work handed
    // over after the context is gone is dropped.
    census.runOnMainThread = [guarded = QPointer<QObject>(&host.context())](std::function<void()> work) {
        if (!guarded) return;
        QMetaObject::invokeMethod(guarded.data(), std::move(work), Qt::QueuedConnection);
    };
}

ClaudeAgentListCards::~ClaudeAgentListCards() = default;

// ----- the census's side

bool ClaudeAgentListCards::claudeSourceEnabled() const { return claudeSourceIsEnabled(); }

std::vector<std::string> ClaudeAgentListCards::claudeAgentListProfiles() const {
    return claudeAgentListProfiles(ClaudeConfigPaths::configDir());
}

bool ClaudeAgentListCards::islandIsCollapsed() const {
    return host.cards().surface().kind() == IslandSurface::Kind::collapsed;
}

void ClaudeAgentListCards::withdrawEveryClaudeAgentListCard() {
    StoreCards& cards = host.cards();
    // The keys are gathered first because removing a card while walking the map would upset the
    // walk. Cards with more than the list behind them stay, along with the identity they carry.
    std::vector<std::string> listOnly;
    for (const auto& [key, card] : cards.sessionMap()) {
        if (card.claudeAgentListOnly) listOnly.push_back(key);
    }
    for (const std::string& key : listOnly) cards.removeSession(key, StatusRemovalReason::cardWithdrawn);
    ClaudeChildTasks& children = host.claudeChildTasks();
    if (!children.folds.claudeFoldedChildren.empty() || !children.claudeOrphanChildTasks().empty()) {
        children.withdrawClaudeChildFolds(std::nullopt);
    }
}

void ClaudeAgentListCards::withdrawClaudeAgentListObservations(const std::string& profile, TimePoint now) {
    // The empty set exempts no card: each list-only card of this profile falls back to unknown
    // activity, but none is removed here.
    withdrawUnconfirmedClaudeAgentListObservations(profile, {});
    // The folds of the profile are judged again without the list.
    ClaudeChildTasks& children = host.claudeChildTasks();
    const auto& folded = children.folds.claudeFoldedChildren;
    if (std::any_of(folded.begin(), folded.end(), [&](const auto& entry) { return entry.second.profile == profile; })) {
        ClaudeChildFoldPass empty;
        empty.profile = profile;
        children.finishClaudeChildFoldPass(empty, now);
    }
}

void ClaudeAgentListCards::claudeAgentListFlightEnded() { host.settlePanelOrganizationMigrationIfReady(); }

// ----- the headless rows' side

const std::map<std::string, SessionSnapshot>& ClaudeAgentListCards::headlessCensusCards() const {
    return host.cards().sessionMap();
}

std::set<std::string> ClaudeAgentListCards::headlessCensusHiddenIds() const { return host.hiddenSessionIds(); }

std::int32_t ClaudeAgentListCards::headlessCensusOwnPid() const { return ::getpid(); }

void ClaudeAgentListCards::putHeadlessSubagent(const std::string& cardKey, const SubagentState& state) {
    SessionSnapshot* card = host.cards().writableSession(cardKey);
    // Rows are keyed by agentId, so putting the same run again replaces its row instead of adding
    // a second one.
    if (card) card->subagents.insert_or_assign(state.agentId, state);
}

void ClaudeAgentListCards::dropHeadlessSubagent(const std::string& cardKey, const std::string& agentId) {
    if (SessionSnapshot* card = host.cards().writableSession(cardKey)) card->subagents.erase(agentId);
}

// ----- profiles

std::vector<std::string> ClaudeAgentListCards::claudeAgentListProfiles(const std::string& configured) const {
    // When the configured folder yields no profile its raw text is used, so the result has a
    // primary entry at the front in either case.
    const std::string primary = ListRules::nativeListProfile(configured).value_or(configured);
    std::set<std::string> others(claudeAgentListCensus.claudeAgentListLiveProfiles);
    for (const auto& [key, card] : host.cards().sessionMap()) {
        if (!isLocalClaudeCard(card)) continue;
        // A card can add two profiles, its own store and the one in its identity, since the two
        // may differ after a session is resumed elsewhere.
        if (std::optional<std::string> store = ListRules::nativeListProfile(card.claudeStore)) others.insert(*store);
        if (card.claudeAgentListIdentity) others.insert(card.claudeAgentListIdentity->profile);
    }
    // The primary is taken out of the set so it is not listed twice. With primary /a and cards
    // under /c, /a and /b, the result is /a, /b, /c: primary first, the rest sorted.
    others.erase(primary);
    std::vector<std::string> profiles{primary};
    profiles.insert(profiles.end(), others.begin(), others.end());
    return profiles;
}

// ----- identities and processes

// ----- carriers and jumps

std::vector<HerdrWitnessAgent> ClaudeAgentListCards::claudeAgentListRoster() const {
    std::vector<HerdrWitnessAgent> roster = claudeAgentListCensus.herdrRoster();
    // The by-pane view is a fallback for an empty list; the two are not merged, so an agent known
    // to both is not counted from each.
    if (!roster.empty()) return roster;
    for (auto& [pane, agent] : claudeAgentListCensus.herdrRosterByPane()) roster.push_back(std::move(agent));
    return roster;
}

// Walks all the cards instead of asking agentListIdentities, whose carriers() is not const while
// this method is. The result is a set, so a card that is keyed by the session id and also carries
// it appears once.
std::set<std::string> ClaudeAgentListCards::claudeAgentListCarrierKeys(const std::string& sessionId) const {
    std::set<std::string> keys;
    if (host.cards().sessionMap().contains(sessionId)) keys.insert(sessionId);
    for (const auto& [key, card] : host.cards().sessionMap()) {
        if (card.claudeAgentListIdentity && card.claudeAgentListIdentity->sessionID == sessionId &&
            isLocalClaudeCard(card)) {
            keys.insert(key);
        }
    }
    return keys;
}

// Names the one card that stands for the session, or none when several cards cannot be shown to be
// the same running process. Callers read none as ambiguous, so each doubt below ends in none
// rather than a guess.
std::optional<std::string> ClaudeAgentListCards::claudeAgentListLiveCarrier(const std::set<std::string>& among,
                                                                const std::string& sessionId) const {
    // With no key or one key there is nothing to settle; a single key is returned without any
    // process check.
    if (among.size() < 2) return among.empty() ? std::nullopt : std::optional<std::string>(*among.begin());
    std::optional<ProcessIdentity> shared;
    for (const std::string& key : among) {
        const auto found = host.cards().sessionMap().find(key);
        if (found == host.cards().sessionMap().end()) return std::nullopt;
        const SessionSnapshot& card = found->second;
        // Several cards count as one only if each has a process id and a start time of its own and
        // all of them agree. Two cards with pid 410 and the same start pass; 410 and 522 give
        // none, and so does a single list-only card among them.
        if (card.claudeAgentListOnly || !card.cliPid || !card.cliStartTime) return std::nullopt;
        const ProcessIdentity process{*card.cliPid, card.cliStartTime};
        if (shared && *shared != process) return std::nullopt;
        shared = process;
    }
    // The cards may agree on one process while the census or the roster shows the session running
    // somewhere else as well; then no card can speak for it.
    if (ListRules::claudeAgentListUUIDRunsInTwoPlaces(sessionId, claudeAgentListCensus.claudeAgentListCensusProcesses,
                                           claudeAgentListRoster())) {
        return std::nullopt;
    }
    std::string pick = *among.begin();
    for (auto next = std::next(among.begin()); next != among.end(); ++next) {
        // at() relies on the loop above, which returned early if a key had no card.
        const SessionSnapshot& picked = host.cards().sessionMap().at(pick);
        const SessionSnapshot& candidate = host.cards().sessionMap().at(*next);
        const bool pickStale = ListRules::claudeAgentListIdentityIsStale(picked);
        const bool candidateStale = ListRules::claudeAgentListIdentityIsStale(candidate);
        // Staleness outranks activity: a card with a current identity active at 11:00 beats a
        // stale one active at 12:00. When both are stale or both current the later activity wins,
        // and a tie keeps the earlier key in set order.
        if (pickStale != candidateStale) {
            if (pickStale) pick = *next;
        } else if (candidate.lastActivity > picked.lastActivity) {
            pick = *next;
        }
    }
    return pick;
}

bool ClaudeAgentListCards::canJumpFromNativeListCard(const std::string& sessionId) const {
    const auto found = host.cards().sessionMap().find(sessionId);
    // An id without a card is not refused here; only a known card can speak against the jump.
    if (found == host.cards().sessionMap().end()) return true;
    const SessionSnapshot& card = found->second;
    if (isLocalClaudeCard(card)) {
        // A card may be keyed by its list token instead of its session id, so the identity's
        // session id is preferred and the key is the fallback.
        const std::string session =
            card.claudeAgentListIdentity && card.claudeAgentListIdentity->sessionID
                ? *card.claudeAgentListIdentity->sessionID
                : sessionId;
        // The carrier set holds at least this card, so the test can fail only when two or more
        // cards carry the session and no single one can be picked.
        if (!claudeAgentListLiveCarrier(claudeAgentListCarrierKeys(session), session)) return false;
    }
    // From here on the card has nothing but the list behind it, so a jump needs a known place to
    // land: a herdr agent, a terminal or a desktop host.
    if (!card.claudeAgentListOnly) return true;
    if (card.claudeAgentListIdentity && card.claudeAgentListIdentity->sessionID) {
        const std::string& listed = *card.claudeAgentListIdentity->sessionID;
        // The list alone: a pane only the by-pane view still holds may be gone.
        const std::vector<HerdrWitnessAgent> roster = claudeAgentListCensus.herdrRoster();
        const bool inHerdr = std::any_of(roster.begin(), roster.end(),
                                         [&](const HerdrWitnessAgent& agent) { return agent.sessionID == listed; });
        return inHerdr || card.claudeAgentListTerminal || card.claudeAgentListDesktopHost;
    }
    // Without a session id the roster cannot be searched for this card, so no jump is offered.
    return false;
}

std::optional<std::string> ClaudeAgentListCards::claudeAgentListAnswerHintKey(const std::string& sessionId) const {
    const auto found = host.cards().sessionMap().find(sessionId);
    if (found == host.cards().sessionMap().end()) return std::nullopt;
    return ListRules::claudeAgentListAnswerHintKey(found->second, canJumpFromNativeListCard(sessionId));
}

// ----- adoption of hook events

std::optional<HookEvent> ClaudeAgentListCards::claudeAgentListAdoptedEvent(const HookEvent& event) {
    // None means the event keeps its own address. Remote events, other sources and events without
    // a session id end here, before the process id is recorded.
    if (!event.rawJSON.is_object() || event.member("_remote_host_id")) return std::nullopt;
    if (event.agentSource() != "claude") return std::nullopt;
    if (!event.sessionId) return std::nullopt;
    // Comes before the matching, so the headless rules learn of the process even when the event is
    // not readdressed.
    if (const std::optional<std::int32_t> pid = hookProcessId(event)) claudeCensusHeadless().recordHookProcess(*pid);
    std::optional<std::string> profile;
    // An event that names no config folder leaves the profile empty, and the loop below then
    // filters by session id alone.
    if (const std::string* folder = event.text("_claude_config_dir")) profile = ListRules::nativeListProfile(*folder);
    std::vector<std::string> matches;
    for (const std::string& key :
         agentListIdentities.carriers(*event.sessionId, host.cards().sessionMap(), host.cards().cardRevisions())) {
        const SessionSnapshot& card = host.cards().sessionMap().at(key);
        if (!isLocalClaudeCard(card)) continue;
        // The identity is dereferenced unchecked: a key is a carrier only because its card has an
        // identity naming this session.
        if (profile && card.claudeAgentListIdentity->profile != *profile) continue;
        matches.push_back(key);
    }
    // Only one unambiguous carrier adopts the event. For session s1, a lone card under another key
    // takes it; if the card keyed s1 carries s1 too, there are two matches and the event stays as
    // it is. A lone match keyed s1 needs no new address.
    if (matches.size() != 1 || matches.front() == *event.sessionId) return std::nullopt;
    return StatusDriverRouting::readdressed(event, matches.front());
}

// ----- discovered transcripts

std::optional<std::string> ClaudeAgentListCards::claudeAgentListDiscoveredKey(const DiscoveredSession& session) const {
    if (session.source != "claude" || !session.transcriptPath) return std::nullopt;
    // Normalizing is purely textual: dots and double slashes go, but links are not followed. That
    // comes further down, and only when the plain path settles nothing.
    const std::filesystem::path transcript = std::filesystem::path(*session.transcriptPath).lexically_normal();
    if (transcript.filename() != session.sessionId + ".jsonl") return std::nullopt;
    // The pointers lead into the live cards; they hold because nothing in this method changes the
    // map.
    std::vector<std::pair<std::string, const ClaudeAgentList::Identity*>> bySession;
    for (const auto& [key, card] : host.cards().sessionMap()) {
        if (card.claudeAgentListIdentity && card.claudeAgentListIdentity->sessionID == session.sessionId &&
            isLocalClaudeCard(card)) {
            bySession.emplace_back(key, &*card.claudeAgentListIdentity);
        }
    }
    const std::string standard = transcript.string();
    std::vector<std::string> byProfile;
    for (const auto& [key, identity] : bySession) {
        // The slash and folder name after the profile keep a similar folder from matching:
        // /h/.claude takes /h/.claude/projects/x/s1.jsonl but not
        // /h/.claude-work/projects/x/s1.jsonl.
        if (standard.starts_with(identity->profile + "/projects/")) byProfile.push_back(key);
    }
    // A path match is final. Two cards in the same profile give none, and the process is not
    // consulted to break the tie.
    if (!byProfile.empty()) return byProfile.size() == 1 ? std::optional<std::string>(byProfile.front()) : std::nullopt;
    if (bySession.empty() || !session.pid || !ListRules::answersSignalZero(*session.pid)) return std::nullopt;

    // Through the process, a transcript reached by a link into the profile's folder counts too.
    const std::optional<TimePoint> liveStart = getProcessStartTime(*session.pid);
    std::error_code error;
    const std::filesystem::path resolved = std::filesystem::weakly_canonical(transcript, error);
    if (error) return std::nullopt;
    std::vector<std::string> byProcess;
    for (const auto& [key, identity] : bySession) {
        if (identity->pid != session.pid) continue;
        // Guards against a reused process id: an identity started at 10:00 cannot be the process
        // that started at 10:05. If the live start cannot be read, an identity that has a start is
        // refused, while one without a start passes.
        if (identity->startedAt && (!liveStart || *identity->startedAt < *liveStart)) continue;
        const std::filesystem::path projects =
            std::filesystem::weakly_canonical(std::filesystem::path(identity->profile + "/projects"), error);
        // A projects folder that cannot be resolved rules out this card alone; the others are
        // still tried.
        if (error) continue;
        if (resolved.string().starts_with(projects.string() + "/")) byProcess.push_back(key);
    }
    return byProcess.size() == 1 ? std::optional<std::string>(byProcess.front()) : std::nullopt;
}

// ----- integration of one list

bool ClaudeAgentListCards::claudeAgentListRecordMatches(const ClaudeAgentList::Record& record,
                                            const ClaudeAgentList::Identity& identity, const std::string& key,
                                            const SessionSnapshot& card, const std::string& profile) const {
    if (!isLocalClaudeCard(card)) return false;
    // Once a card has an identity, that alone decides. The session id comparison below serves
    // cards the list has not yet marked.
    if (card.claudeAgentListIdentity) return identity.matches(*card.claudeAgentListIdentity);
    // The record's id is known to be set when the second comparison runs, so a card without a
    // provider session id cannot match by both being empty.
    if (!record.sessionID || (*record.sessionID != key && record.sessionID != card.providerSessionId)) return false;
    const std::optional<std::string> current = ListRules::nativeListProfile(card.claudeStore);
    // A card whose store gives no profile is accepted for any profile.
    return !current || *current == profile;
}

// Works on a copy of the card, or on a fresh list-only one, and stores it at the end. The return
// value reports only that a gone mark was lifted; a new card or a new activity does not show in
// it.
bool ClaudeAgentListCards::updateClaudeAgentListCard(const std::string& key, const ClaudeAgentList::Record& record,
                                         const std::string& profile, TimePoint now) {
    bool changed = false;
    SessionSnapshot card = [&] {
        if (const SessionSnapshot* found = host.cards().card(key)) return *found;
        SessionSnapshot fresh(record.startedAt.value_or(now), TorvelClock::system());
        fresh.claudeAgentListOnly = true;
        fresh.source = "claude";
        fresh.cwd = record.cwd;
        fresh.providerSessionId = record.sessionID;
        return fresh;
    }();
    // Kept because the engine input below may change the status, and the manual done mark is
    // lifted by comparing the two.
    const AgentActivity before = card.status;
    if (record.name) card.claudeAgentListName = record.name;

    ClaudeAgentList::Identity identity = record.identifiers(profile);
    // What the record leaves out is filled from the old identity, but only within the same
    // profile; ids from another profile are not mixed in.
    if (card.claudeAgentListIdentity && card.claudeAgentListIdentity->profile == profile) {
        const ClaudeAgentList::Identity& old = *card.claudeAgentListIdentity;
        if (!identity.sessionID) identity.sessionID = old.sessionID;
        if (!identity.backgroundID) identity.backgroundID = old.backgroundID;
        // Pid and start time are kept as a pair. A record without a pid keeps both old values. One
        // with a pid but no start keeps the old start if the pid is unchanged; going from 410 to
        // 522 clears both, so the old start is never tied to another process.
        if (!record.pid) {
            identity.pid = old.pid;
            identity.startedAt = old.startedAt;
        } else if (!record.startedAt) {
            const bool samePid = old.pid == record.pid;
            identity.pid = samePid ? old.pid : std::nullopt;
            identity.startedAt = samePid ? old.startedAt : std::nullopt;
        }
    }
    card.claudeAgentListIdentity = identity;
    // Only fills a gap; a provider session id the card already has is not overwritten by the list.
    if (!card.providerSessionId) card.providerSessionId = record.sessionID;
    if (card.claudeAgentListGone) {
        card.claudeAgentListGone = false;
        changed = true;
    }

    ClaudeAgentList::Activity input = record.activity;
    // Only a card with nothing but the list behind it takes its folder, activity and last activity
    // time from the record. For other cards the branch further down merely compares and logs.
    if (card.claudeAgentListOnly) {
        card.claudeAgentListActivity = record.activity;
        card.claudeAgentListCheckedAt = now;
        card.lastActivity = now;
        if (record.cwd) card.cwd = record.cwd;
        card.claudeAgentListBackground = isBackground(record);
        if (card.claudeAgentListBackground) {
            card.claudeAgentListTerminal.reset();
            card.claudeAgentListDesktopHost.reset();
        } else {
            // An earlier reader result is reused only while its process is the one in the identity
            // and still answers, which saves a new read at each pass.
            const auto standsFor = [&](std::int32_t pid) {
                return identity.pid == pid && ListRules::answersSignalZero(pid);
            };
            const bool keepsTerminal = card.claudeAgentListTerminal && card.claudeAgentListTerminal->processStart &&
                                       standsFor(card.claudeAgentListTerminal->pid);
            if (!keepsTerminal) {
                card.claudeAgentListTerminal = claudeAgentListCensus.claudeAgentListTerminalReader(identity);
            }
            // A terminal wins over a desktop host: finding one clears the other, and the desktop
            // host is looked for only when there is no terminal.
            if (card.claudeAgentListTerminal) {
                card.claudeAgentListDesktopHost.reset();
            } else if (!(card.claudeAgentListDesktopHost && standsFor(card.claudeAgentListDesktopHost->pid))) {
                card.claudeAgentListDesktopHost = claudeAgentListCensus.claudeAgentListDesktopHostReader(identity);
            }
        }
    } else if (record.activity != ClaudeAgentList::Activity::unknown) {
        const bool cardWorks = card.status == AgentActivity::working;
        const bool listWorks = record.activity == ClaudeAgentList::Activity::working;
        // Only working against not working counts as a disagreement, so a card that needs input
        // and a list that says waiting agree.
        if (cardWorks != listWorks) {
            const std::string pair = statusWord(card.status) + ":" + std::string(rawValue(record.activity));
            // insert() reports whether the pair is new, so the same disagreement is logged once
            // and not again at each pass.
            if (claudeAgentListCensus.claudeAgentListDisagreements.insert(pair).second) {
                ListRules::nativeListLog().info("Native census disagrees with live session evidence (" + pair +
                                     "); keeping live evidence");
            }
        }
    }
    // The order matters: the engine input settles the new status, the manual mark is judged
    // against the old one, the tidy step sees both results, and only then does the copy replace
    // the stored card.
    host.applyEngineInput(StatusInput::claudeAgentListObserved(input), card);
    card.liftManualDoneOnTurnStart(before);
    host.applyTidyCensusDoor(card, now);
    host.putSession(key, std::move(card));
    return changed;
}

void ClaudeAgentListCards::integrateClaudeAgentList(const ClaudeAgentList::Snapshot& listed, const std::string& rawProfile,
                                        TimePoint now, bool firstRead) {
    if (!claudeSourceIsEnabled()) return;
    const std::optional<std::string> normalized = ListRules::nativeListProfile(rawProfile);
    if (!normalized) return;
    const std::string& profile = *normalized;
    StoreOperation operation(host.cards());
    ClaudeAgentListCensus& census = claudeAgentListCensus;

    const ClaudeAgentList::Snapshot snapshot = listed.restingDormantJobs(
        [&profile](const std::string& jobID) { return ClaudeBackgroundJobFile::readClaudeBackgroundJob(profile, jobID); });
    const bool complete = snapshot.isComplete;
    // Two grades of trust in the read. The complete flag is the list's own word and governs the
    // process tables and headless rows; covered also drops to false when a record can be tied to
    // no card, and governs marking cards gone and removing them.
    bool covered = complete;

    const auto registry = ClaudeSessionRegistry::claudeChildRegistry(snapshot, profile);
    const std::set<std::int32_t> spares = ClaudeSessionRegistry::claudeUnclaimedSparePids(snapshot, profile, registry);
    ClaudeChildFoldPass pass;
    pass.profile = profile;
    pass.registry = registry;
    pass.firstRead = firstRead;
    // All session ids are gathered before the main loop, so the verdict on the first record can
    // already take the later ones into account.
    for (const ClaudeAgentList::Record& record : snapshot.records) {
        if (record.sessionID) pass.censusSessionIDs.insert(*record.sessionID);
    }

    // Two kinds of standing: a listed key is kept from being marked gone or removed, while a
    // confirmed key also keeps its observed activity. A record that matches two cards makes both
    // listed but neither confirmed.
    std::set<std::string> listedKeys;
    std::set<std::string> confirmed;
    std::set<std::string> headlessKeys;
    std::map<std::string, std::set<std::int32_t>> localCensus;
    bool changed = false;

    for (const ClaudeAgentList::Record& record : snapshot.records) {
        // A spare agent-view process stays invisible until it is typed into.
        if (isBackground(record) && record.pid && spares.contains(*record.pid)) continue;
        if (record.pid && census.isOwnChild(*record.pid)) continue;
        // Twins are folded before the matching, so the keys gathered below are those of the cards
        // that remain.
        if (!isBackground(record) && record.sessionID) host.claudeTwinFold().foldClaudeTwinCards(*record.sessionID, profile, record.pid);
        const ClaudeAgentList::Identity identity = record.identifiers(profile);
        std::vector<std::string> matches;
        for (const auto& [key, card] : host.cards().sessionMap()) {
            if (claudeAgentListRecordMatches(record, identity, key, card, profile)) matches.push_back(key);
        }
        if (record.pid) {
            // A headless run shows as a row of the card above it, never as a card.
            const std::string censusKey = profile + ":pid:" + std::to_string(*record.pid);
            // A record seen as headless is set aside only if its process is on file; otherwise it
            // goes on like any other. The key joins profile and pid, as in /h/.claude:pid:410.
            if (headless.observeClaudeCensusHeadless(record, censusKey, profile)) {
                if (const auto run = headless.claudeCensusHeadlessProcesses.find(censusKey);
                    run != headless.claudeCensusHeadlessProcesses.end()) {
                    headlessKeys.insert(censusKey);
                    const ProcessIdentity process = run->second.process;
                    for (const std::string& key : matches) {
                        const SessionSnapshot& card = host.cards().sessionMap().at(key);
                        // A list-only card for this very process gives way to the row. Any other
                        // matching card stays and counts as listed, so the clean-up at the end
                        // leaves it alone.
                        if (card.claudeAgentListOnly && ListRules::censusProcess(card.claudeAgentListIdentity, process)) {
                            host.cards().removeSession(key, StatusRemovalReason::cardWithdrawn);
                        } else {
                            listedKeys.insert(key);
                        }
                    }
                    continue;
                }
            }
        }
        // Only processes that still answer and agree with the identity on their start time are
        // counted. The lower bound matters because pid 0 and negative ids address process groups,
        // not one process.
        if (!isBackground(record) && record.sessionID && record.pid && *record.pid >= 1 &&
            ListRules::answersSignalZero(*record.pid) &&
            ListRules::censusProcess(identity, ProcessIdentity{*record.pid, getProcessStartTime(*record.pid)})) {
            localCensus[*record.sessionID].insert(*record.pid);
        }
        const ClaudeParkedJobVerdict verdict = host.claudeChildTasks().claudeParkedJobVerdict(record, profile, matches, pass);
        if (std::holds_alternative<ClaudeParkedJobVerdict::Folded>(verdict.value)) continue;
        const auto* orphan = std::get_if<ClaudeParkedJobVerdict::Orphan>(&verdict.value);
        const std::optional<std::string> token = record.identity(profile);
        if (!token) continue;

        // A session resumed under another profile matches no card by identity. A card qualifies
        // only if its identity is stale, its old process is gone, it holds this session id and its
        // store is the profile being read.
        if (matches.empty() && !isBackground(record) && record.sessionID) {
            std::vector<std::string> resumed;
            for (const auto& [key, card] : host.cards().sessionMap()) {
                if (!isLocalClaudeCard(card) || !ListRules::claudeAgentListIdentityIsStale(card)) continue;
                if (key != *record.sessionID && card.providerSessionId != record.sessionID) continue;
                // Stricter than the ordinary match: a card whose store gives no profile is refused
                // here, since an empty value differs from any profile.
                if (ListRules::nativeListProfile(card.claudeStore) != profile) continue;
                if (!ListRules::claudeAgentListIdentityProcessIsGone(*card.claudeAgentListIdentity)) continue;
                resumed.push_back(key);
            }
            // The process table is passed empty, so only the herdr roster can show the session
            // running in two places.
            if (!resumed.empty() &&
                !ListRules::claudeAgentListUUIDRunsInTwoPlaces(*record.sessionID, {}, claudeAgentListRoster())) {
                ListRules::nativeListLog().info(
                    "Native census joined a hook card resumed under another profile; its identity follows this profile");
                matches = std::move(resumed);
            }
        }
        // Several cards fit and none can be chosen, so none is updated. They still count as listed
        // and lose a gone mark, because the session is plainly there.
        if (matches.size() >= 2) {
            for (const std::string& key : matches) {
                listedKeys.insert(key);
                if (host.cards().sessionMap().at(key).claudeAgentListGone) {
                    host.cards().writableSession(key)->claudeAgentListGone = false;
                    changed = true;
                }
            }
            continue;
        }
        std::string key;
        if (matches.size() == 1) {
            if (record.sessionID) host.forgetSweptSession(*record.sessionID);
            key = matches.front();
        } else {
            // Without a session id and without a match no card is made. The read no longer covers
            // the whole list, since one of the unlisted cards might be this very session.
            if (!record.sessionID) {
                covered = false;
                continue;
            }
            // A swept session is passed over before it is counted as listed, so no card comes back
            // for it.
            if (host.sweptSessionStaysAway(record, *record.sessionID)) continue;
            key = *token;
        }
        // The call stands on the left of the or on purpose: with changed first, a true value would
        // skip the update of each later card.
        changed = updateClaudeAgentListCard(key, record, profile, now) || changed;
        confirmed.insert(key);
        listedKeys.insert(key);
        if (orphan) {
            host.claudeChildTasks().markOrphanChildTask(key, orphan->parentSessionID);
        } else if (isBackground(record)) {
            host.claudeChildTasks().markOrphanChildTask(key, std::nullopt);
        }
    }

    ClaudeAgentListCensus::SessionProcesses& processes = census.claudeAgentListCensusProcesses[profile];
    // A complete read replaces the table; a partial one only adds. If session s1 had pid 410 and
    // this read finds 522, a complete read leaves 522 alone and a partial one leaves both.
    if (complete) {
        processes = localCensus;
    } else {
        for (const auto& [session, pids] : localCensus) processes[session].insert(pids.begin(), pids.end());
    }
    std::set<std::string>& keptKeys = census.claudeCensusListedKeys[profile];
    // The kept keys follow the same rule, but by coverage: a read that falls short adds its keys
    // and takes the profile off the integrated ones.
    if (covered) {
        keptKeys = listedKeys;
        census.claudeCensusIntegratedProfiles.insert(profile);
    } else {
        keptKeys.insert(listedKeys.begin(), listedKeys.end());
        census.claudeCensusIntegratedProfiles.erase(profile);
    }

    if (complete) headless.pruneAfterCompleteRead(profile, headlessKeys);
    // Runs after partial reads too. Unconfirmed list-only cards lose their activity but stay, as
    // removal needs coverage.
    withdrawUnconfirmedClaudeAgentListObservations(profile, confirmed);

    if (covered) {
        const auto unlisted = [&](const std::string& key, const SessionSnapshot& card) {
            return card.claudeAgentListOnly && card.claudeAgentListIdentity &&
                   card.claudeAgentListIdentity->profile == profile && !listedKeys.contains(key);
        };
        // Walks a copy because the body writes to the live cards; the card tested here is
        // therefore the state before this loop.
        for (const auto& [key, card] : StoreCards::Sessions(host.cards().sessionMap())) {
            if (!unlisted(key, card) || !ListRules::claudeAgentListIdentityProcessIsGone(*card.claudeAgentListIdentity))
                continue;
            if (!card.claudeAgentListGone) {
                host.cards().writableSession(key)->claudeAgentListGone = true;
                changed = true;
            }
            if (card.reminderIsSet()) host.reminders().clearReminder(key);
        }
        // A second copy is taken so that the retention test sees the gone marks just set by the
        // first loop. Joining the two loops over one copy would judge cards by their old marks.
        for (const auto& [key, card] : StoreCards::Sessions(host.cards().sessionMap())) {
            if (unlisted(key, card) && !card.retainsMissingClaudeAgentListSession()) {
                host.cards().removeSession(key, StatusRemovalReason::cardWithdrawn);
            }
        }
    }
    if (changed) host.scheduleSave();
    // Comes after the updates and removals, so the folds are judged against the cards as this list
    // leaves them.
    host.claudeChildTasks().finishClaudeChildFoldPass(pass, now);
    // With no active session the first card in key order becomes active; an existing choice is not
    // touched.
    if (!host.activeSessionId() && !host.cards().sessionMap().empty()) {
        host.setActiveSessionId(host.cards().sessionMap().begin()->first);
    }
    // The listed cards carry herdr's rows: their names follow the carriers.
    host.herdrWitness().rebuildRosterNames(host.herdrWitness().rosterRowsBySession());
    host.refreshDerivedState(host.cards().clock()());
}

void ClaudeAgentListCards::withdrawUnconfirmedClaudeAgentListObservations(const std::string& profile,
                                                              const std::set<std::string>& confirmed) {
    // Keys are gathered first because the loop below writes to the cards and sends them input,
    // which could disturb a walk over the map.
    std::vector<std::string> withdrawn;
    for (const auto& [key, card] : host.cards().sessionMap()) {
        if (card.claudeAgentListOnly && card.claudeAgentListIdentity &&
            card.claudeAgentListIdentity->profile == profile && !confirmed.contains(key)) {
            withdrawn.push_back(key);
        }
    }
    for (const std::string& key : withdrawn) {
        // Handling an earlier key may have taken this card away, so its presence is tested again
        // before it is written to.
        if (!host.cards().sessionMap().contains(key)) continue;
        host.cards().writableSession(key)->claudeAgentListActivity = ClaudeAgentList::Activity::unknown;
        host.cards().promptInput(StatusInput::claudeAgentListObserved(ClaudeAgentList::Activity::unknown), key);
    }
}

} // namespace torvel
