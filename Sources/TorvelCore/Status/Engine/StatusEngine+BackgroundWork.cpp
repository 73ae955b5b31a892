/*
 * Keeps a card's ledger of background tasks in step with the agent's events. An explicit launch
 * opens an entry under its tool call's id, the call's result adds the background id or drops the
 * entry, a notification envelope in a prompt closes it, and a `background_tasks` list restates the
 * ledger. Ids of monitors gather in `monitorTaskIds`, and `flagKnownWatches` carries them over to
 * the entries, whichever was known first. Removal by id ends in `settleAfterLedgerRemoval`, which
 * may move the card on to its finished state; `restateLedger` does not take that step itself.
 */
#include "TorvelCore/Status/Engine/StatusEngine.h"

#include "TorvelCore/Claude/MachineStartedTurn.h"
#include "TorvelCore/Status/ProseIdPattern.h"
#include "TorvelCore/Text/Text.h"

#include <algorithm>

namespace torvel {

namespace {

constexpr std::string_view summaryTag = "summary";
constexpr std::string_view taskIdTag = "task-id";
constexpr std::string_view toolUseIdTag = "tool-use-id";
constexpr std::string_view monitorEventPrefix = "Monitor event: \"";
constexpr std::string_view promptKey = "prompt";
constexpr std::string_view backgroundTasksKey = "background_tasks";
constexpr std::string_view runInBackgroundKey = "run_in_background";
constexpr std::string_view descriptionKey = "description";
constexpr std::string_view commandKey = "command";
constexpr std::string_view taskStatusKey = "status";
constexpr std::string_view taskIdKey = "id";
constexpr std::string_view taskTypeKey = "type";
constexpr std::string_view runningStatus = "running";
constexpr std::string_view monitorType = "monitor";
constexpr std::string_view monitorToolName = "monitor";
constexpr std::string_view monitorResponseIdKey = "taskId";
constexpr std::string_view defaultDescription = "background task";

const ProseIdPattern& monitorStartedPattern() {
    static const ProseIdPattern pattern{"Monitor started (task", true, std::nullopt};
    return pattern;
}

// The value under `key` trimmed, when it is text with something in it.
std::optional<std::string> trimmedText(const JSON& object, std::string_view key) {
    const std::optional<std::string> raw = JSONReading::string(object, key);
    if (!raw) return std::nullopt;
    std::string text = Text::trimmed(*raw);
    if (text.empty()) return std::nullopt;
    return text;
}

// The trimmed prompt when it is a background task's notification envelope. Asked several times of
// every prompt, nearly all of them a person's: one without the envelope's tag anywhere is told
// before it is copied.
std::optional<std::string> notificationEnvelope(const HookEvent& event) {
    const std::string* sent = event.text(promptKey);
    if (!sent || !MachineStartedTurn::isTaskNotification(*sent)) return std::nullopt;
    return trimmedText(event.rawJSON, promptKey);
}

bool isMonitorWake(const std::string& envelope) {
    const std::optional<std::string> summary = StatusEngine::envelopeValue(envelope, summaryTag);
    // A starts-with test, as the search may only match at position 0. An envelope without a
    // summary is no wake, so `completeLedgerTaskFromEnvelope` takes it for the end of its task.
    return summary && summary->rfind(monitorEventPrefix, 0) == 0;
}

// A blank id counts as none, so two calls with blank ids are never taken for the same one.
std::optional<std::string> trimmedToolUseId(const HookEvent& event) {
    if (!event.toolUseId) return std::nullopt;
    std::string id = Text::trimmed(*event.toolUseId);
    if (id.empty()) return std::nullopt;
    return id;
}

// Gives the end iterator when no entry matches. Adding or removing entries can invalidate the
// result, so it must not be kept across such a change.
std::vector<BackgroundTask>::iterator entryWithToolUseId(SessionSnapshot& on, const std::string& id) {
    return std::find_if(on.backgroundTasks.begin(), on.backgroundTasks.end(),
                        [&id](const BackgroundTask& task) { return task.toolUseId == id; });
}

std::vector<BackgroundTask>::iterator entryWithBackgroundId(SessionSnapshot& on, const std::string& id) {
    return std::find_if(on.backgroundTasks.begin(), on.backgroundTasks.end(),
                        [&id](const BackgroundTask& task) { return task.backgroundTaskId == id; });
}

void learnMonitor(SessionSnapshot& on, std::string id) { on.monitorTaskIds.insert(std::move(id)); }

} // namespace

// A plain text search, not an XML parse: the first opening tag counts, and the first closing tag
// after it. For "<task-id> b12 </task-id>" the content starts at 9, the closing tag is found at
// 14, and the five characters between are trimmed to "b12". A missing tag or blank content gives
// nothing.
std::optional<std::string> StatusEngine::envelopeValue(std::string_view text, std::string_view tag) {
    const std::string opening = "<" + std::string(tag) + ">";
    const std::string closing = "</" + std::string(tag) + ">";
    const std::size_t open = text.find(opening);
    if (open == std::string_view::npos) return std::nullopt;
    const std::size_t contentStart = open + opening.size();
    const std::size_t close = text.find(closing, contentStart);
    if (close == std::string_view::npos) return std::nullopt;
    std::string value = Text::trimmed(text.substr(contentStart, close - contentStart));
    if (value.empty()) return std::nullopt;
    return value;
}

bool StatusEngine::isBackgroundTaskResume(const HookEvent& event) const {
    return notificationEnvelope(event).has_value();
}

void StatusEngine::learnMonitorFromWake(const HookEvent& event, SessionSnapshot& on, TimePoint) const {
    const std::optional<std::string> envelope = notificationEnvelope(event);
    if (!envelope || !isMonitorWake(*envelope)) return;
    std::optional<std::string> taskId = envelopeValue(*envelope, taskIdTag);
    if (!taskId) return;
    learnMonitor(on, std::move(*taskId));
    // The task may have been in the ledger before this wake showed it to be a monitor, so its
    // entry is marked now.
    flagKnownWatches(on);
}

void StatusEngine::completeLedgerTaskFromEnvelope(const HookEvent& event, SessionSnapshot& on, TimePoint at) const {
    const std::optional<std::string> envelope = notificationEnvelope(event);
    // A monitor that fires keeps running.
    if (!envelope || isMonitorWake(*envelope)) return;
    // Both ids are gathered because an entry may be known by only one of them: until the launch
    // result arrives it has just its tool use id.
    std::vector<std::string> ids;
    if (std::optional<std::string> taskId = envelopeValue(*envelope, taskIdTag)) ids.push_back(std::move(*taskId));
    if (std::optional<std::string> toolUseId = envelopeValue(*envelope, toolUseIdTag)) {
        ids.push_back(std::move(*toolUseId));
    }
    if (!ids.empty()) removeLedgerEntries(ids, on, at);
}

void StatusEngine::openLedgerEntryForExplicitLaunch(const HookEvent& event, SessionSnapshot& on, TimePoint at) const {
    if (!event.toolInput || !isTrue(JSONReading::member(*event.toolInput, runInBackgroundKey))) return;
    const std::optional<std::string> toolUseId = trimmedToolUseId(event);
    // Without an id the result could not be matched to the entry, so none is opened. The same
    // launch seen twice adds no second entry.
    if (!toolUseId || entryWithToolUseId(on, *toolUseId) != on.backgroundTasks.end()) return;
    // The background id is not known at launch; `applyLaunchResult` fills it in.
    on.backgroundTasks.emplace_back(*toolUseId, launchDescription(event), at, false, false, false);
}

// Blank text counts as missing, so a description of spaces beside the command "npm test" gives
// "npm test".
std::string StatusEngine::launchDescription(const HookEvent& event) {
    if (!event.toolInput) return std::string(defaultDescription);
    if (std::optional<std::string> description = trimmedText(*event.toolInput, descriptionKey)) return *description;
    if (std::optional<std::string> command = trimmedText(*event.toolInput, commandKey)) return *command;
    return std::string(defaultDescription);
}

void StatusEngine::applyLaunchResult(const HookEvent& event, SessionSnapshot& on, TimePoint at) const {
    const std::optional<std::string> backgroundId = backgroundTaskId(event);
    const std::optional<std::string> toolUseId = trimmedToolUseId(event);

    if (toolUseId) {
        if (const auto launched = entryWithToolUseId(on, *toolUseId); launched != on.backgroundTasks.end()) {
            // A result without a background id drops the entry only when no earlier result gave it
            // one.
            if (backgroundId) {
                launched->backgroundTaskId = backgroundId;
            } else if (!launched->backgroundTaskId) {
                // The call did not go to the background after all, or it failed.
                removeLedgerEntries({*toolUseId}, on, at);
            }
            // The removal above may have erased the entry, so `launched` must not be used past
            // this point.
            return;
        }
    }
    // From here on no entry was opened for this call, so without a background id there is nothing
    // to record.
    if (!backgroundId) return;

    // The entry may come from `restateLedger`, which has only the task's id and uses it as the
    // tool use id too. The real tool use id replaces it here, the description stays, and the
    // earlier of the two start times is kept.
    if (const auto known = entryWithBackgroundId(on, *backgroundId); known != on.backgroundTasks.end()) {
        *known = BackgroundTask(toolUseId.value_or(known->toolUseId), backgroundId, known->description,
                                std::min(known->startedAt, at), known->mintedFromPromotionProse,
                                known->survivedRestatement, known->isMonitor);
        return;
    }
    // With no tool use id the background id serves as both, so either lookup finds the entry. An
    // id that came without a task id field in the response is marked as taken from prose, which
    // earns it the grace in `restateLedger`.
    on.backgroundTasks.emplace_back(toolUseId.value_or(*backgroundId), backgroundId, launchDescription(event), at,
                                    !responseCarriesTaskIdField(event), false, false);
}

void StatusEngine::learnMonitorFromArm(const HookEvent& event, SessionSnapshot& on, TimePoint) const {
    if (!event.toolName || Text::lowercased(*event.toolName) != monitorToolName) return;
    std::optional<std::string> id;
    // The first response object with a non-blank `taskId` wins; the prose is searched only when
    // none has one.
    for (const JSON* response : toolResponse(event)) {
        id = trimmedText(*response, monitorResponseIdKey);
        if (id) break;
    }
    if (!id) id = monitorStartedPattern().firstId(toolResponseText(event));
    if (!id) return;
    learnMonitor(on, std::move(*id));
    flagKnownWatches(on);
}

void StatusEngine::restateLedger(const HookEvent& from, SessionSnapshot& on, TimePoint at) const {
    const JSON* listed = from.member(backgroundTasksKey);
    // A missing or malformed list says nothing, so the ledger stays as it is. An empty list does
    // speak: it says that nothing is running.
    if (listed == nullptr || !listed->is_array()) return;

    // These point into the event's own JSON, which outlives the call and is not changed here.
    std::vector<const JSON*> running;
    for (const JSON& element : *listed) {
        if (!element.is_object()) continue;
        const JSON* status = JSONReading::member(element, taskStatusKey);
        // An element that does not say otherwise is still running.
        if (status != nullptr && status->is_string() && status->get_ref<const std::string&>() != runningStatus) {
            continue;
        }
        running.push_back(&element);
    }
    std::set<std::string> runningIds;
    for (const JSON* element : running) {
        if (std::optional<std::string> id = JSONReading::string(*element, taskIdKey)) runningIds.insert(*id);
    }

    // A prose-minted entry may be one the agent does not list yet: it gets one restatement of grace.
    std::erase_if(on.backgroundTasks, [&runningIds](const BackgroundTask& task) {
        // An entry without a background id cannot be compared with the list, so it stays.
        if (!task.backgroundTaskId || runningIds.count(*task.backgroundTaskId) != 0) return false;
        return !(task.mintedFromPromotionProse && !task.survivedRestatement);
    });
    // This has to follow the removal. An unlisted prose entry passes its first restatement with
    // the flag false, gets it here, and is dropped at the second; setting the flag earlier would
    // take away that grace.
    for (BackgroundTask& task : on.backgroundTasks) task.survivedRestatement = true;

    // Monitors are learned before the next loop adds entries, so that a new entry can be marked as
    // one from the start.
    for (const JSON* element : running) {
        const std::optional<std::string> id = JSONReading::string(*element, taskIdKey);
        const std::optional<std::string> type = JSONReading::string(*element, taskTypeKey);
        if (id && !id->empty() && type && Text::lowercased(*type) == monitorType) learnMonitor(on, *id);
    }
    for (const JSON* element : running) {
        const std::optional<std::string> id = JSONReading::string(*element, taskIdKey);
        // The lookup sees entries added earlier in this loop, so an id listed twice gets one
        // entry.
        if (!id || id->empty() || entryWithBackgroundId(on, *id) != on.backgroundTasks.end()) continue;
        std::string description = trimmedText(*element, descriptionKey)
                                      .value_or(trimmedText(*element, commandKey).value_or(std::string(defaultDescription)));
        // The start time is that of this restatement, as no start is read from the list.
        on.backgroundTasks.emplace_back(*id, id, std::move(description), at, false, false,
                                        on.monitorTaskIds.count(*id) != 0);
    }
    // Entries that were already in the ledger may belong to monitors learned just now.
    flagKnownWatches(on);
}

void StatusEngine::removeLedgerEntries(const std::vector<std::string>& matching, SessionSnapshot& on,
                                       TimePoint at) const {
    const auto matches = [&matching](const std::string& id) {
        return std::find(matching.begin(), matching.end(), id) != matching.end();
    };
    const std::size_t removed = std::erase_if(on.backgroundTasks, [&matches](const BackgroundTask& task) {
        return matches(task.toolUseId) || (task.backgroundTaskId && matches(*task.backgroundTaskId));
    });
    // An id that matches no entry changes nothing, so it must not move the card either.
    if (removed > 0) settleAfterLedgerRemoval(on, at);
}

void StatusEngine::settleAfterLedgerRemoval(SessionSnapshot& on, TimePoint at) const {
    // Runs after the entries are erased, so a finished task no longer counts here. Work that is
    // still young by `backgroundWorkRestAfter`, 3600 seconds by default, keeps the card where it
    // is.
    if (on.holdsYoungBackgroundWork(at, constants().backgroundWorkRestAfter)) return;
    if (on.status != AgentActivity::workingBackground) return;
    // A witness that reports the agent working or blocked outranks the emptied ledger.
    if (on.witnessStatus == "working" || on.witnessStatus == "blocked") return;
    const bool suppressFlare = on.turnEndStamped && on.interrupted;
    // The end counts as reported only when the turn's end was stamped and nothing clouds it. A
    // stamped turn in a server wait, not interrupted, still flares, but as inferred.
    const bool cleanReportedEnd =
        on.turnEndStamped && !on.interrupted && !on.serverWait && !on.holdsUnseenFailure();
    move(AgentActivity::finishedFlare, on, at, suppressFlare,
         cleanReportedEnd ? FlareEvidence::reported : FlareEvidence::inferred);
}

// Only sets the mark and never clears it, so it can run again after every change to either side.
// An entry matches by its tool use id or its background id.
void StatusEngine::flagKnownWatches(SessionSnapshot& on) {
    if (on.monitorTaskIds.empty() || on.backgroundTasks.empty()) return;
    const auto known = [&on](const std::string& id) { return on.monitorTaskIds.count(id) != 0; };
    for (BackgroundTask& task : on.backgroundTasks) {
        if (task.isMonitor) continue;
        if (known(task.toolUseId) || (task.backgroundTaskId && known(*task.backgroundTaskId))) task.isMonitor = true;
    }
}

} // namespace torvel
