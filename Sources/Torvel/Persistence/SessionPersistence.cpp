/*
 * Writes the cards to one JSON file and reads them back at the next start. On a save each card is
 * turned into a record, or left out, and the array of records replaces the file as a whole, so
 * whatever a record lacks is gone after a restart. On a load the records that decode are returned,
 * and a file that did not decode whole is first set aside under another name. That must happen
 * before the next save, which would otherwise overwrite the damaged file. Both directions take the
 * path from the same directory lookup, where an override wins over the shipped folder.
 */
#include "Torvel/Persistence/SessionPersistence.h"

#include "TorvelCore/Cowork/CoworkAuditState.h"
#include "TorvelCore/Process/CapturedEnvironment.h"
#include "TorvelCore/Session/HostInput.h"
#include "TorvelCore/Settings/SettingsStore.h"
#include "TorvelCore/Support/AtomicFile.h"
#include "TorvelCore/Support/FileContents.h"
#include "TorvelCore/Support/ISO8601.h"
#include "TorvelCore/Log/Log.h"
#include "TorvelCore/Support/PathString.h"
#include "TorvelCore/Text/Text.h"
#include "TorvelCore/Support/TorvelHome.h"

#include <algorithm>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace torvel::SessionPersistence {

namespace {

const Log& log() {
    static const Log instance("SessionPersistence");
    return instance;
}

HostInput<std::optional<std::string>>& overrideInput() {
    // Never deleted, so the override can still be read while static objects are being destroyed at
    // exit.
    static auto* input = new HostInput<std::optional<std::string>>(std::nullopt);
    return *input;
}

std::optional<PersistedAccountObservation> persisted(const std::optional<SessionAccountObservation>& observation) {
    if (!observation) return std::nullopt;
    return PersistedAccountObservation{observation->accountUuid, observation->store, observation->observedAt};
}

// An empty environment is left out; one that holds only uncaptured variables is written empty.
std::optional<std::map<std::string, std::string>> persisted(const CapturedEnvironment::Environment& environment) {
    if (environment.empty()) return std::nullopt;
    return CapturedEnvironment::filter(environment);
}

// Keeps a file that did not decode whole under a name of its own, never replacing an earlier kept
// copy, so the first save over it loses nothing.
void keepAside(const std::string& path, TimePoint now) {
    // Drops the colons of the time, so 03:04:05 becomes 030405 in the file name.
    std::string stamp = ISO8601::format(now);
    std::erase(stamp, ':');
    const std::string base = path + ".bad-" + stamp;
    // Tries the plain name, then the suffixes -1 to -99, so two copies with the same stamp do not
    // collide.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string aside = attempt == 0 ? base : base + "-" + std::to_string(attempt);
        // A hard link fails with EEXIST instead of replacing an earlier copy, and it leaves the
        // sessions file at its own path. ENOENT means there is nothing to keep.
        bool kept = ::link(path.c_str(), aside.c_str()) == 0;
        if (!kept && errno == EEXIST) continue;
        if (!kept && errno == ENOENT) return;
        if (!kept) {
            // No hard links here (or the path is a folder): move it aside instead.
            struct stat info {};
            // Unlike link, rename can replace what is already at the target, so a taken name is
            // skipped first.
            if (::lstat(aside.c_str(), &info) == 0) continue;
            kept = ::rename(path.c_str(), aside.c_str()) == 0;
        }
        if (kept) log().info("🗃️ sessions file did not decode whole, kept as " + PathString::lastPathComponent(aside));
        return;
    }
}

struct DecodedDocument {
    std::vector<PersistedSession> records;  // every record that decodes, in file order
    bool whole = false;                     // the file was an array and every record decoded
};

// One bad record costs that record only, even one the JSON reader cannot read (a number out of
// range, a byte that is not UTF-8): the others are the user's cards.
DecodedDocument decodeDocument(std::string_view bytes) {
    // `whole` starts out false, so each early return below reports a damaged file unless the array
    // was read.
    DecodedDocument decoded;
    // A rejected element clears `whole` but does not stop the loop: of three elements with a bad
    // second one, two records come back and the file counts as damaged.
    const auto take = [&decoded](const JSON& element) {
        if (auto record = PersistedSession::fromJSON(element)) {
            decoded.records.push_back(std::move(*record));
        } else {
            decoded.whole = false;
        }
    };
    if (const std::optional<JSON> document = JSONReading::parseLenient(bytes)) {
        if (!document->is_array()) return decoded;
        decoded.whole = true;
        decoded.records.reserve(document->size());
        for (const JSON& element : *document) take(element);
        return decoded;
    }
    // Reached when the text does not parse as one document. The elements are then read one by one
    // and the unreadable ones skipped; `whole` stays false even if all the others decode.
    const std::optional<std::vector<std::optional<JSON>>> elements = JSONReading::parseArrayElements(bytes);
    if (!elements) return decoded;
    for (const std::optional<JSON>& element : *elements) {
        if (element) take(*element);
    }
    return decoded;
}

} // namespace

// An unset key counts as enabled, so the key's presence is tested before its value. For the source
// "cowork" the key is "cli_enabled_cowork".
bool appIntegrationEnabled(const std::string& source, const UserDefaults& defaults) {
    const std::string key = "cli_enabled_" + source;
    if (defaults.objectForKey(key)) return defaults.boolForKey(key);
    return true;
}

std::optional<std::string> sanitizedAppTitle(std::string_view title) {
    return CoworkAuditState::sanitizedQuestionHeader(title);
}

std::string shippedDirectory() { return PathString::appendingPathComponent(TorvelHome::current().path, ".torvel"); }

std::optional<std::string> defaultDirectoryOverride() { return overrideInput().read(); }

void setDefaultDirectoryOverride(std::optional<std::string> directory) { overrideInput().write(std::move(directory)); }

// Looked up on each call and not cached, so a changed override moves the very next load or save.
// Changing it between the two makes them use different files.
std::string directory() { return defaultDirectoryOverride().value_or(shippedDirectory()); }

std::string filePath() { return PathString::appendingPathComponent(directory(), fileName); }

// An empty set becomes no value, so the record tells "none" in one way only.
std::optional<std::vector<std::string>> monitorTaskIds(const SessionSnapshot& snapshot) {
    if (snapshot.monitorTaskIds.empty()) return std::nullopt;
    return std::vector<std::string>(snapshot.monitorTaskIds.begin(), snapshot.monitorTaskIds.end());
}

// A task without a background task id is left out, as the restore would drop it anyway. Three
// tasks of which one has the id give a ledger of one; if none has it, there is no ledger.
std::optional<std::vector<PersistedBackgroundTask>> backgroundLedger(const SessionSnapshot& snapshot) {
    std::vector<PersistedBackgroundTask> ledger;
    for (const BackgroundTask& task : snapshot.backgroundTasks) {
        if (!task.backgroundTaskId) continue;
        ledger.push_back({task.toolUseId, task.backgroundTaskId, task.startedAt, task.isMonitor});
    }
    if (ledger.empty()) return std::nullopt;
    return ledger;
}

// Gives a title just for archived cards of the two app sources, and only while that app's
// integration is on. Turning the integration off therefore removes the title from the file at the
// next save.
std::optional<std::string> archivedAppTitle(const SessionSnapshot& snapshot) {
    if (!snapshot.archived) return std::nullopt;
    std::optional<std::string> title;
    if (snapshot.source == "claudechat") {
        title = snapshot.claudechatTitle;
    } else if (snapshot.source == "cowork") {
        title = snapshot.coworkTitle;
    } else {
        return std::nullopt;
    }
    const auto defaults = SettingsStore::defaults();
    if (!defaults || !appIntegrationEnabled(snapshot.source, *defaults)) return std::nullopt;
    if (!title) return std::nullopt;
    return sanitizedAppTitle(*title);
}

// None means the card is not saved: it is remote, sealed at exit, or known only from the agent
// list and not retained there. Since a save rewrites the whole file, such a card also loses any
// record it had.
std::optional<PersistedSession> persistedSession(const std::string& sessionId, const SessionSnapshot& snapshot,
                                                 const DraftsBySession& drafts) {
    if (snapshot.isRemote() || snapshot.exitSealed) return std::nullopt;
    if (snapshot.claudeAgentListOnly && !snapshot.retainsMissingClaudeAgentListSession()) return std::nullopt;

    PersistedSession record;
    record.sessionId = sessionId;
    record.cwd = snapshot.cwd;
    record.source = snapshot.source;
    record.model = snapshot.model;
    record.sessionTitle = snapshot.sessionTitle;
    record.sessionTitleSource = snapshot.sessionTitleSource;
    record.providerSessionId = snapshot.providerSessionId;
    record.lastUserPrompt = snapshot.lastUserPrompt;
    record.lastAssistantMessage = snapshot.lastAssistantMessage;
    record.termApp = snapshot.termApp;
    record.itermSessionId = snapshot.itermSessionId;
    record.ttyPath = snapshot.ttyPath;
    record.kittyWindowId = snapshot.kittyWindowId;
    record.tmuxPane = snapshot.tmuxPane;
    record.tmuxClientTty = snapshot.tmuxClientTty;
    record.tmuxEnv = snapshot.tmuxEnv;
    record.termBundleId = snapshot.termBundleId;
    record.cmuxSurfaceId = snapshot.cmuxSurfaceId;
    record.cmuxWorkspaceId = snapshot.cmuxWorkspaceId;
    record.zellijPaneId = snapshot.zellijPaneId;
    record.zellijSessionName = snapshot.zellijSessionName;
    record.weztermPaneId = snapshot.weztermPaneId;
    record.cliPid = snapshot.cliPid;
    record.cliStartTime = snapshot.cliStartTime;
    record.startTime = snapshot.startTime;
    record.lastActivity = snapshot.lastActivity;
    record.transcriptPath = snapshot.transcriptPath;
    if (!snapshot.closedSubagentIds.empty()) {
        record.closedSubagentIds.emplace(snapshot.closedSubagentIds.begin(), snapshot.closedSubagentIds.end());
    }
    record.capturedEnvironment = persisted(snapshot.capturedEnvironment);
    record.entrypoint = snapshot.entrypoint;
    // An acknowledged failure has been seen and does not come back after a restart.
    if (snapshot.holdsUnseenFailure()) {
        record.failureReason = snapshot.failure->reason;
        record.failureRecoveryHint = snapshot.failure->recoveryHint;
        record.failureOccurredAt = snapshot.failure->occurredAt;
    }
    // A card without an entry keeps the record's default drafts.
    if (const auto found = drafts.find(sessionId); found != drafts.end()) record.promptDrafts = found->second;
    record.turnEndSeen = snapshot.turnEndSeen;
    record.interrupted = snapshot.interrupted;
    record.manuallyDone = snapshot.manuallyDone;
    record.sealVetoed = snapshot.sealVetoed;
    record.subagentProgress = snapshot.subagentProgress;
    record.projectAssociation = snapshot.projectAssociation;
    record.doneActivityFrontier = snapshot.doneActivityFrontier;
    record.monitorTaskIds = monitorTaskIds(snapshot);
    record.backgroundLedger = backgroundLedger(snapshot);
    // The time is saved for this one status; in any other, the moment the card entered its bucket
    // does not say since when background work runs.
    if (snapshot.status == AgentActivity::workingBackground) record.runningSince = snapshot.enteredBucketAt;
    record.parked = snapshot.parked;
    record.reminderDueAt = snapshot.reminderDueAt;
    // A fired time without a due time would belong to a reminder that is gone, so it is not saved.
    if (snapshot.reminderDueAt) record.reminderFiredAt = snapshot.reminderFiredAt;
    if (snapshot.manualRestPhase) record.manualRestPhase = std::string(rawValue(*snapshot.manualRestPhase));
    // The time and the tidy mark are written only together with the flag, so leftovers on a card
    // no longer archived do not reach the file.
    if (snapshot.archived) {
        record.archived = true;
        record.archivedAt = snapshot.archivedAt;
        record.archivedByTidy = snapshot.archivedByTidy;
    }
    record.archivedAppTitle = archivedAppTitle(snapshot);
    record.limitStall = snapshot.limitStall;
    record.serverWait = snapshot.serverWait;
    record.lastRealInteractionAt = snapshot.lastRealInteractionAt;
    record.reappearedAt = snapshot.reappearedAt;
    record.lastStirAt = snapshot.lastStirAt;
    record.claudeStore = snapshot.claudeStore;
    record.accountFirst = persisted(snapshot.accountFirst);
    record.accountLatest = persisted(snapshot.accountLatest);
    record.accountSignedOut = snapshot.accountSignedOut;
    record.codexAppBundleIsProcessGuess = snapshot.codexAppBundleIsProcessGuess;
    record.codexAppHookProvenance = snapshot.codexAppHookProvenance;
    record.inheritedEnvironment = persisted(snapshot.inheritedEnvironment);
    record.inheritedEnvironmentIsProcessGuess = snapshot.inheritedEnvironmentIsProcessGuess;
    // The gone mark is saved only for a card known from the agent list alone, while the identity
    // below is saved for every card.
    if (snapshot.claudeAgentListOnly) {
        record.claudeAgentListOnly = true;
        record.claudeAgentListGone = snapshot.claudeAgentListGone;
    }
    record.claudeAgentListIdentity = snapshot.claudeAgentListIdentity;
    record.codexParentThreadId = snapshot.codexParentThreadId;
    if (snapshot.coworkAuditDriven) record.coworkAuditDriven = true;
    record.codexDaemonHosted = snapshot.codexDaemonHosted;
    record.codexOriginator = snapshot.codexOriginator;
    record.declaredDone = snapshot.declaredDone;
    return record;
}

// Records follow the map's order, by session id, so the same cards are written in the same order
// each time. With no cards the file becomes an empty array, which loads as whole and not as
// damaged.
AtomicFile::WriteResult save(const std::map<std::string, SessionSnapshot>& sessions, const DraftsBySession& drafts) {
    JSON document = JSON::array();
    for (const auto& [sessionId, snapshot] : sessions) {
        if (auto record = persistedSession(sessionId, snapshot, drafts)) document.push_back(record->toJSON());
    }
    // The text is completed before the file is touched, so a failure while building it returns
    // with the previous file unchanged.
    std::string bytes;
    try {
        // Text from agents may hold broken UTF-8; it must not stop every later save.
        bytes = document.dump(-1, ' ', false, JSON::error_handler_t::replace);
    } catch (const std::exception& error) {
        const AtomicFile::WriteResult failed{std::string("the cards could not be written as JSON: ") + error.what()};
        log().error("⚠️ sessions file not saved: " + *failed.failure);
        return failed;
    }
    // Missing folders are made owner-only; a failed write leaves the previous file whole.
    const AtomicFile::WriteResult result = AtomicFile::write(filePath(), bytes, 0600);
    if (!result.succeeded()) log().error("⚠️ sessions file not saved, cards kept in memory: " + *result.failure);
    return result;
}

// A missing file, as on a first start, gives an empty list and nothing is set aside. Any other
// stat error goes on to the read; if that yields no bytes, `whole` stays false and the file is
// treated like a damaged one.
LoadReading loadReading(const TorvelClock& clock) {
    const std::string path = filePath();
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 && errno == ENOENT) return {};
    DecodedDocument decoded;
    if (const std::optional<Bytes> bytes = FileContents::read(path)) decoded = decodeDocument(asStringView(*bytes));
    // Done before the records are returned, so the caller cannot save over the damaged file first.
    if (!decoded.whole) keepAside(path, clock());
    return LoadReading{std::move(decoded.records), decoded.whole};
}

// Drops the `whole` flag but still sets a damaged file aside.
std::vector<PersistedSession> load(const TorvelClock& clock) { return loadReading(clock).records; }

// Removes the sessions file alone; copies set aside have other names and stay. If there is no
// file, unlink fails and nothing changes.
void clear() { ::unlink(filePath().c_str()); }

} // namespace torvel::SessionPersistence
