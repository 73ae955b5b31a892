#include "Torvel/Persistence/PersistedSession.h"

#include "TorvelCore/Support/ISO8601.h"
#include "TorvelCore/Support/StoredRecordReader.h"

#include <string_view>
#include <utility>

namespace torvel {

namespace {

namespace Key {
constexpr std::string_view sessionId = "sessionId";
constexpr std::string_view cwd = "cwd";
constexpr std::string_view source = "source";
constexpr std::string_view model = "model";
constexpr std::string_view sessionTitle = "sessionTitle";
constexpr std::string_view sessionTitleSource = "sessionTitleSource";
constexpr std::string_view providerSessionId = "providerSessionId";
constexpr std::string_view lastUserPrompt = "lastUserPrompt";
constexpr std::string_view lastAssistantMessage = "lastAssistantMessage";
constexpr std::string_view termApp = "termApp";
constexpr std::string_view itermSessionId = "itermSessionId";
constexpr std::string_view ttyPath = "ttyPath";
constexpr std::string_view kittyWindowId = "kittyWindowId";
constexpr std::string_view tmuxPane = "tmuxPane";
constexpr std::string_view tmuxClientTty = "tmuxClientTty";
constexpr std::string_view tmuxEnv = "tmuxEnv";
constexpr std::string_view termBundleId = "termBundleId";
constexpr std::string_view cmuxSurfaceId = "cmuxSurfaceId";
constexpr std::string_view cmuxWorkspaceId = "cmuxWorkspaceId";
constexpr std::string_view zellijPaneId = "zellijPaneId";
constexpr std::string_view zellijSessionName = "zellijSessionName";
constexpr std::string_view weztermPaneId = "weztermPaneId";
constexpr std::string_view cliPid = "cliPid";
constexpr std::string_view cliStartTime = "cliStartTime";
constexpr std::string_view startTime = "startTime";
constexpr std::string_view lastActivity = "lastActivity";
constexpr std::string_view transcriptPath = "transcriptPath";
constexpr std::string_view closedSubagentIds = "closedSubagentIds";
constexpr std::string_view capturedEnvironment = "capturedEnvironment";
constexpr std::string_view entrypoint = "entrypoint";
constexpr std::string_view failureReason = "failureReason";
constexpr std::string_view failureRecoveryHint = "failureRecoveryHint";
constexpr std::string_view failureOccurredAt = "failureOccurredAt";
constexpr std::string_view promptDrafts = "promptDrafts";
constexpr std::string_view turnEndSeen = "turnEndSeen";
constexpr std::string_view interrupted = "interrupted";
constexpr std::string_view manuallyDone = "manuallyDone";
constexpr std::string_view sealVetoed = "sealVetoed";
constexpr std::string_view subagentProgress = "subagentProgress";
constexpr std::string_view projectAssociation = "projectAssociation";
constexpr std::string_view doneActivityFrontier = "doneActivityFrontier";
constexpr std::string_view monitorTaskIds = "monitorTaskIds";
constexpr std::string_view backgroundLedger = "backgroundLedger";
constexpr std::string_view runningSince = "runningSince";
constexpr std::string_view parked = "parked";
constexpr std::string_view reminderDueAt = "reminderDueAt";
constexpr std::string_view reminderFiredAt = "reminderFiredAt";
constexpr std::string_view manualRestPhase = "manualRestPhase";
constexpr std::string_view archived = "archived";
constexpr std::string_view archivedAt = "archivedAt";
constexpr std::string_view archivedByTidy = "archivedByTidy";
constexpr std::string_view archivedAppTitle = "archivedAppTitle";
constexpr std::string_view limitStall = "limitStall";
constexpr std::string_view serverWait = "serverWait";
constexpr std::string_view lastRealInteractionAt = "lastRealInteractionAt";
constexpr std::string_view reappearedAt = "reappearedAt";
constexpr std::string_view lastStirAt = "lastStirAt";
constexpr std::string_view claudeStore = "claudeStore";
constexpr std::string_view accountFirst = "accountFirst";
constexpr std::string_view accountLatest = "accountLatest";
constexpr std::string_view accountSignedOut = "accountSignedOut";
constexpr std::string_view codexAppBundleIsProcessGuess = "codexAppBundleIsProcessGuess";
constexpr std::string_view codexAppHookProvenance = "codexAppHookProvenance";
constexpr std::string_view inheritedEnvironment = "inheritedEnvironment";
constexpr std::string_view inheritedEnvironmentIsProcessGuess = "inheritedEnvironmentIsProcessGuess";
constexpr std::string_view claudeAgentListOnly = "claudeAgentListOnly";
constexpr std::string_view claudeAgentListIdentity = "claudeAgentListIdentity";
constexpr std::string_view claudeAgentListGone = "claudeAgentListGone";
constexpr std::string_view codexParentThreadId = "codexParentThreadId";
constexpr std::string_view coworkAuditDriven = "coworkAuditDriven";
constexpr std::string_view codexDaemonHosted = "codexDaemonHosted";
constexpr std::string_view codexOriginator = "codexOriginator";
constexpr std::string_view declaredDone = "declaredDone";
} // namespace Key

// ---- Writing: absent values and false flags leave their key out ----

void put(JSON& json, std::string_view key, const std::optional<std::string>& value) {
    if (value) json[key] = *value;
}

void putDate(JSON& json, std::string_view key, const std::optional<TimePoint>& value) {
    if (value) json[key] = ISO8601::format(*value);
}

void putFlag(JSON& json, std::string_view key, bool value) {
    if (value) json[key] = true;
}

void put(JSON& json, std::string_view key, const std::optional<std::vector<std::string>>& value) {
    if (value) json[key] = *value;
}

void put(JSON& json, std::string_view key, const std::optional<std::map<std::string, std::string>>& value) {
    if (!value) return;
    JSON object = JSON::object();  // an empty map stays an object, never null
    for (const auto& [name, text] : *value) object[name] = text;
    json[key] = std::move(object);
}

template <typename Record>
void putRecord(JSON& json, std::string_view key, const std::optional<Record>& value) {
    if (value) json[key] = value->toJSON();
}

// ---- Reading: a present value that does not read fails the whole record ----

std::optional<std::string> stringValue(const JSON& value) {
    if (!value.is_string()) return std::nullopt;
    return value.get<std::string>();
}

std::optional<std::vector<std::string>> readStrings(StoredRecordReader& reader, std::string_view key) {
    const JSON* value = reader.optionalMember(key);
    if (!value) return std::nullopt;
    if (!value->is_array()) {
        reader.fail();
        return std::nullopt;
    }
    std::vector<std::string> strings;
    strings.reserve(value->size());
    for (const JSON& element : *value) {
        auto text = stringValue(element);
        if (!text) {
            reader.fail();
            return std::nullopt;
        }
        strings.push_back(std::move(*text));
    }
    return strings;
}

template <typename Record>
std::optional<Record> readRecord(StoredRecordReader& reader, std::string_view key) {
    const JSON* value = reader.optionalMember(key);
    if (!value) return std::nullopt;
    auto record = Record::fromJSON(*value);
    if (!record) reader.fail();
    return record;
}

template <typename Record>
std::optional<std::vector<Record>> readRecords(StoredRecordReader& reader, std::string_view key) {
    const JSON* value = reader.optionalMember(key);
    if (!value) return std::nullopt;
    if (!value->is_array()) {
        reader.fail();
        return std::nullopt;
    }
    std::vector<Record> records;
    records.reserve(value->size());
    for (const JSON& element : *value) {
        auto record = Record::fromJSON(element);
        if (!record) {
            reader.fail();
            return std::nullopt;
        }
        records.push_back(std::move(*record));
    }
    return records;
}

bool readFlag(StoredRecordReader& reader, std::string_view key) { return reader.optionalBoolean(key).value_or(false); }

} // namespace

JSON PersistedSession::toJSON() const {
    JSON json = JSON::object();
    json[Key::sessionId] = sessionId;
    put(json, Key::cwd, cwd);
    json[Key::source] = source;
    put(json, Key::model, model);
    put(json, Key::sessionTitle, sessionTitle);
    if (sessionTitleSource) json[Key::sessionTitleSource] = rawValue(*sessionTitleSource);
    put(json, Key::providerSessionId, providerSessionId);
    put(json, Key::lastUserPrompt, lastUserPrompt);
    put(json, Key::lastAssistantMessage, lastAssistantMessage);
    put(json, Key::termApp, termApp);
    put(json, Key::itermSessionId, itermSessionId);
    put(json, Key::ttyPath, ttyPath);
    put(json, Key::kittyWindowId, kittyWindowId);
    put(json, Key::tmuxPane, tmuxPane);
    put(json, Key::tmuxClientTty, tmuxClientTty);
    put(json, Key::tmuxEnv, tmuxEnv);
    put(json, Key::termBundleId, termBundleId);
    put(json, Key::cmuxSurfaceId, cmuxSurfaceId);
    put(json, Key::cmuxWorkspaceId, cmuxWorkspaceId);
    put(json, Key::zellijPaneId, zellijPaneId);
    put(json, Key::zellijSessionName, zellijSessionName);
    put(json, Key::weztermPaneId, weztermPaneId);
    if (cliPid) json[Key::cliPid] = *cliPid;
    putDate(json, Key::cliStartTime, cliStartTime);
    json[Key::startTime] = ISO8601::format(startTime);
    json[Key::lastActivity] = ISO8601::format(lastActivity);
    put(json, Key::transcriptPath, transcriptPath);
    put(json, Key::closedSubagentIds, closedSubagentIds);
    put(json, Key::capturedEnvironment, capturedEnvironment);
    put(json, Key::entrypoint, entrypoint);
    put(json, Key::failureReason, failureReason);
    put(json, Key::failureRecoveryHint, failureRecoveryHint);
    putDate(json, Key::failureOccurredAt, failureOccurredAt);
    if (promptDrafts) {
        JSON drafts = JSON::object();
        for (const auto& [name, draft] : *promptDrafts) drafts[name] = draft.toJSON();
        json[Key::promptDrafts] = std::move(drafts);
    }
    putFlag(json, Key::turnEndSeen, turnEndSeen);
    putFlag(json, Key::interrupted, interrupted);
    putFlag(json, Key::manuallyDone, manuallyDone);
    putFlag(json, Key::sealVetoed, sealVetoed);
    putRecord(json, Key::subagentProgress, subagentProgress);
    putRecord(json, Key::projectAssociation, projectAssociation);
    putRecord(json, Key::doneActivityFrontier, doneActivityFrontier);
    put(json, Key::monitorTaskIds, monitorTaskIds);
    if (backgroundLedger) {
        JSON ledger = JSON::array();
        for (const PersistedBackgroundTask& task : *backgroundLedger) ledger.push_back(task.toJSON());
        json[Key::backgroundLedger] = std::move(ledger);
    }
    putDate(json, Key::runningSince, runningSince);
    putFlag(json, Key::parked, parked);
    putDate(json, Key::reminderDueAt, reminderDueAt);
    putDate(json, Key::reminderFiredAt, reminderFiredAt);
    put(json, Key::manualRestPhase, manualRestPhase);
    putFlag(json, Key::archived, archived);
    putDate(json, Key::archivedAt, archivedAt);
    putFlag(json, Key::archivedByTidy, archivedByTidy);
    put(json, Key::archivedAppTitle, archivedAppTitle);
    putRecord(json, Key::limitStall, limitStall);
    putRecord(json, Key::serverWait, serverWait);
    putDate(json, Key::lastRealInteractionAt, lastRealInteractionAt);
    putDate(json, Key::reappearedAt, reappearedAt);
    putDate(json, Key::lastStirAt, lastStirAt);
    put(json, Key::claudeStore, claudeStore);
    putRecord(json, Key::accountFirst, accountFirst);
    putRecord(json, Key::accountLatest, accountLatest);
    putFlag(json, Key::accountSignedOut, accountSignedOut);
    putFlag(json, Key::codexAppBundleIsProcessGuess, codexAppBundleIsProcessGuess);
    putFlag(json, Key::codexAppHookProvenance, codexAppHookProvenance);
    put(json, Key::inheritedEnvironment, inheritedEnvironment);
    putFlag(json, Key::inheritedEnvironmentIsProcessGuess, inheritedEnvironmentIsProcessGuess);
    putFlag(json, Key::claudeAgentListOnly, claudeAgentListOnly);
    putRecord(json, Key::claudeAgentListIdentity, claudeAgentListIdentity);
    putFlag(json, Key::claudeAgentListGone, claudeAgentListGone);
    put(json, Key::codexParentThreadId, codexParentThreadId);
    if (coworkAuditDriven) json[Key::coworkAuditDriven] = *coworkAuditDriven;
    if (codexDaemonHosted) json[Key::codexDaemonHosted] = *codexDaemonHosted;
    put(json, Key::codexOriginator, codexOriginator);
    putFlag(json, Key::declaredDone, declaredDone);
    return json;
}

std::optional<PersistedSession> PersistedSession::fromJSON(const JSON& json) {
    StoredRecordReader reader(json);
    PersistedSession record;
    record.sessionId = reader.requiredString(Key::sessionId);
    record.cwd = reader.optionalString(Key::cwd);
    record.source = reader.requiredString(Key::source);
    record.model = reader.optionalString(Key::model);
    record.sessionTitle = reader.optionalString(Key::sessionTitle);
    record.sessionTitleSource = reader.optionalRaw<SessionTitleSource>(Key::sessionTitleSource);
    record.providerSessionId = reader.optionalString(Key::providerSessionId);
    record.lastUserPrompt = reader.optionalString(Key::lastUserPrompt);
    record.lastAssistantMessage = reader.optionalString(Key::lastAssistantMessage);
    record.termApp = reader.optionalString(Key::termApp);
    record.itermSessionId = reader.optionalString(Key::itermSessionId);
    record.ttyPath = reader.optionalString(Key::ttyPath);
    record.kittyWindowId = reader.optionalString(Key::kittyWindowId);
    record.tmuxPane = reader.optionalString(Key::tmuxPane);
    record.tmuxClientTty = reader.optionalString(Key::tmuxClientTty);
    record.tmuxEnv = reader.optionalString(Key::tmuxEnv);
    record.termBundleId = reader.optionalString(Key::termBundleId);
    record.cmuxSurfaceId = reader.optionalString(Key::cmuxSurfaceId);
    record.cmuxWorkspaceId = reader.optionalString(Key::cmuxWorkspaceId);
    record.zellijPaneId = reader.optionalString(Key::zellijPaneId);
    record.zellijSessionName = reader.optionalString(Key::zellijSessionName);
    record.weztermPaneId = reader.optionalString(Key::weztermPaneId);
    record.cliPid = reader.optionalInt32(Key::cliPid);
    record.cliStartTime = reader.optionalDate(Key::cliStartTime);
    record.startTime = reader.requiredDate(Key::startTime);
    record.lastActivity = reader.requiredDate(Key::lastActivity);
    record.transcriptPath = reader.optionalString(Key::transcriptPath);
    record.closedSubagentIds = readStrings(reader, Key::closedSubagentIds);
    record.capturedEnvironment = reader.optionalMap<std::string>(Key::capturedEnvironment, stringValue);
    record.entrypoint = reader.optionalString(Key::entrypoint);
    record.failureReason = reader.optionalString(Key::failureReason);
    record.failureRecoveryHint = reader.optionalString(Key::failureRecoveryHint);
    record.failureOccurredAt = reader.optionalDate(Key::failureOccurredAt);
    record.promptDrafts = reader.optionalMap<PromptDraft>(Key::promptDrafts, PromptDraft::fromJSON);
    record.turnEndSeen = readFlag(reader, Key::turnEndSeen);
    record.interrupted = readFlag(reader, Key::interrupted);
    record.manuallyDone = readFlag(reader, Key::manuallyDone);
    record.sealVetoed = readFlag(reader, Key::sealVetoed);
    record.subagentProgress = readRecord<SubagentProgress>(reader, Key::subagentProgress);
    record.projectAssociation = readRecord<ProjectAssociation>(reader, Key::projectAssociation);
    record.doneActivityFrontier = readRecord<DoneActivityFrontier>(reader, Key::doneActivityFrontier);
    record.monitorTaskIds = readStrings(reader, Key::monitorTaskIds);
    record.backgroundLedger = readRecords<PersistedBackgroundTask>(reader, Key::backgroundLedger);
    record.runningSince = reader.optionalDate(Key::runningSince);
    record.parked = readFlag(reader, Key::parked);
    record.reminderDueAt = reader.optionalDate(Key::reminderDueAt);
    record.reminderFiredAt = reader.optionalDate(Key::reminderFiredAt);
    record.manualRestPhase = reader.optionalString(Key::manualRestPhase);
    record.archived = readFlag(reader, Key::archived);
    record.archivedAt = reader.optionalDate(Key::archivedAt);
    record.archivedByTidy = readFlag(reader, Key::archivedByTidy);
    record.archivedAppTitle = reader.optionalString(Key::archivedAppTitle);
    record.limitStall = readRecord<LimitStall>(reader, Key::limitStall);
    record.serverWait = readRecord<ServerWait>(reader, Key::serverWait);
    record.lastRealInteractionAt = reader.optionalDate(Key::lastRealInteractionAt);
    record.reappearedAt = reader.optionalDate(Key::reappearedAt);
    record.lastStirAt = reader.optionalDate(Key::lastStirAt);
    record.claudeStore = reader.optionalString(Key::claudeStore);
    record.accountFirst = readRecord<PersistedAccountObservation>(reader, Key::accountFirst);
    record.accountLatest = readRecord<PersistedAccountObservation>(reader, Key::accountLatest);
    record.accountSignedOut = readFlag(reader, Key::accountSignedOut);
    record.codexAppBundleIsProcessGuess = readFlag(reader, Key::codexAppBundleIsProcessGuess);
    record.codexAppHookProvenance = readFlag(reader, Key::codexAppHookProvenance);
    record.inheritedEnvironment = reader.optionalMap<std::string>(Key::inheritedEnvironment, stringValue);
    record.inheritedEnvironmentIsProcessGuess = readFlag(reader, Key::inheritedEnvironmentIsProcessGuess);
    record.claudeAgentListOnly = readFlag(reader, Key::claudeAgentListOnly);
    record.claudeAgentListIdentity = readRecord<ClaudeAgentList::Identity>(reader, Key::claudeAgentListIdentity);
    record.claudeAgentListGone = readFlag(reader, Key::claudeAgentListGone);
    record.codexParentThreadId = reader.optionalString(Key::codexParentThreadId);
    record.coworkAuditDriven = reader.optionalBoolean(Key::coworkAuditDriven);
    record.codexDaemonHosted = reader.optionalBoolean(Key::codexDaemonHosted);
    record.codexOriginator = reader.optionalString(Key::codexOriginator);
    record.declaredDone = readFlag(reader, Key::declaredDone);
    if (!reader.ok()) return std::nullopt;
    return record;
}

} // namespace torvel
