/*
 * Turns the desktop app's decoded query cache into a sorted list of cloud tasks and a log line of
 * counts. The entry point passes a decoded cache to the list builder, which picks the task list
 * queries, accepts two shapes of data and makes a task of each row it can. Ids are normalised
 * first, because they are the key under which copies of a task from several queries are merged,
 * the latest fetch winning. Rows and lists that cannot be used are counted rather than failing the
 * read. An absent cache is an empty, unsaved list, while other undecoded readings are silent.
 */
#include "TorvelCore/Cowork/CoworkCloudTaskReader.h"

#include "TorvelCore/Claudechat/ReactQueryDecoding.h"
#include "TorvelCore/Cowork/CoworkAuditState.h"
#include "TorvelCore/Support/InternetDateTime.h"
#include "TorvelCore/Support/SecondsSince1970.h"
#include "TorvelCore/Text/Text.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace torvel::CoworkCloudTaskReader {

namespace {

constexpr std::string_view listQueryName = "cowork-remote-sessions";
constexpr std::size_t modelMaxCharacters = 64;
constexpr std::size_t idRestMaxCharacters = 64;
// Larger numbers are milliseconds: as seconds they would lie past the year 5000.
constexpr double millisecondsFrom = 100'000'000'000;

const V8Value* member(const V8Value* value, std::string_view key) { return value ? value->member(key) : nullptr; }

std::optional<TimePoint> isoWhole(std::string_view text) { return InternetDateTime::parse(text, false); }

std::optional<TimePoint> isoFractional(std::string_view text) { return InternetDateTime::parse(text, true); }

// Any number of fraction digits, cut to the millisecond as the chat rows' stamps are.
std::optional<TimePoint> isoDate(std::string_view text) {
    // Text without a fraction is tried first; only what fails there has its fraction normalised
    // and is parsed again.
    if (const auto whole = isoWhole(text)) return whole;
    return isoFractional(ReactQueryNavigator::normalizeFraction(text));
}

std::optional<std::string> trimmedModel(std::string_view text) {
    const std::string trimmed = Text::trimmed(text);
    // Blank text counts as no model, so the field is never an empty string.
    if (trimmed.empty()) return std::nullopt;
    return Text::graphemePrefix(trimmed, modelMaxCharacters);
}

// A key of one or two elements, or whose third element is true, names the whole list.
bool isListQuery(const V8Value& entry) {
    const V8Value* key = entry.member("queryKey");
    const V8Value::Elements* elements = key ? key->arrayElements() : nullptr;
    if (!elements || elements->empty()) return false;
    const std::string* name = elements->front().stringValue();
    if (!name || *name != listQueryName) return false;
    // With the name as first element, [name], [name, x] and [name, x, true] pass; [name, x, false]
    // does not.
    return elements->size() < 3 || (*elements)[2] == V8Value::boolean(true);
}

} // namespace

std::optional<std::string> normalisedId(std::string_view id) {
    std::string_view rest;
    if (id.starts_with("cse_")) {
        rest = id.substr(4);
    } else if (id.starts_with("session_")) {
        rest = id.substr(8);
    } else {
        return std::nullopt;
    }
    // The length and character tests run on what follows "staging_", whose underscore would fail
    // them, but the result keeps that part: "session_staging_ab12" becomes "cse_staging_ab12".
    std::string_view tested = rest;
    if (tested.starts_with("staging_")) tested.remove_prefix(8);
    if (tested.empty() || tested.size() > idRestMaxCharacters || !std::all_of(tested.begin(), tested.end(), Text::isASCIIAlphanumeric)) {
        return std::nullopt;
    }
    return "cse_" + std::string(rest);
}

std::optional<TimePoint> date(const V8Value& value) {
    if (const std::string* text = value.stringValue()) return isoDate(*text);
    const std::optional<double> number = value.numberValue();
    // The negated comparison also turns away NaN, which a plain "<= 0" would let by.
    if (!number || !(*number > 0) || !std::isfinite(*number)) return std::nullopt;
    // 1'700'000'000'000 is above the limit and becomes 1'700'000'000 seconds; 1'700'000'000 is
    // below it and is taken as it is.
    return saturatingTimePointFromSeconds(*number > millisecondsFrom ? *number / 1000 : *number);
}

std::optional<CoworkCloudTask> task(const V8Value& from, std::optional<TimePoint> fetchedAt) {
    const auto text = [&](std::string_view key) -> const std::string* {
        const V8Value* value = from.member(key);
        return value ? value->stringValue() : nullptr;
    };
    const std::string* idText = text("sessionId");
    // The id is the one member a row must have; a missing or mistyped value elsewhere leaves its
    // field at the default.
    if (!idText) return std::nullopt;
    std::optional<std::string> id = normalisedId(*idText);
    if (!id) return std::nullopt;
    CoworkCloudTask task;
    task.sessionId = std::move(*id);
    if (const std::string* status = text("liveStatus")) {
        // Status text that is not recognised leaves the status empty, and "isRunning" is then not
        // consulted; it counts only when "liveStatus" is missing or not a string.
        task.liveStatus = fromRaw<CoworkCloudTask::LiveStatus>(*status);
    } else if (const V8Value* running = from.member("isRunning"); running && running->boolValue()) {
        task.liveStatus = *running->boolValue() ? CoworkCloudTask::LiveStatus::running : CoworkCloudTask::LiveStatus::idle;
    }
    if (const std::string* title = text("title")) task.title = CoworkAuditState::sanitizedQuestionHeader(*title);
    if (const std::string* model = text("model")) task.model = trimmedModel(*model);
    const V8Value* archived = from.member("isArchived");
    // Only a true boolean archives the task; a number or the text "true" does not.
    task.isArchived = archived && *archived == V8Value::boolean(true);
    if (const V8Value* created = from.member("createdAt")) task.createdAt = date(*created);
    if (const V8Value* active = from.member("lastActivityAt")) task.lastActivityAt = date(*active);
    if (const std::string* uuid = text("attachedChatUuid"); uuid && !uuid->empty()) {
        task.attachedChatId = Text::lowercased(*uuid);
    }
    task.fetchedAt = fetchedAt;
    return task;
}

CoworkCloudTaskList list(const V8Value& in) {
    CoworkCloudTaskList out;
    const V8Value* queries = member(in.member("clientState"), "queries");
    const V8Value::Elements* entries = queries ? queries->arrayElements() : nullptr;
    if (!entries) return out;
    std::map<std::string, CoworkCloudTask> tasks;
    for (const V8Value& entry : *entries) {
        if (!entry.isObject() || !isListQuery(entry)) continue;
        // Set before the data is looked at, so a query of unknown shape still counts as a saved
        // list.
        out.isSaved = true;
        const V8Value* state = entry.member("state");
        const V8Value* data = state && state->isObject() ? state->member("data") : nullptr;
        const V8Value::Elements* rows = nullptr;
        // The rows are either the data itself or the array under its "sessions" member; anything
        // else leaves `rows` null and is counted below.
        if (data && data->isArray()) {
            rows = data->arrayElements();
        } else if (data && data->isObject()) {
            const V8Value* sessions = data->member("sessions");
            rows = sessions ? sessions->arrayElements() : nullptr;
        }
        if (!rows) {
            ++out.unrecognisedLists;
            continue;
        }
        // `state` cannot be null here, because rows are found only through it. The stamp belongs
        // to the query, so its rows share it.
        const V8Value* updated = state->member("dataUpdatedAt");
        const std::optional<TimePoint> fetchedAt = updated ? date(*updated) : std::nullopt;
        for (const V8Value& row : *rows) {
            std::optional<CoworkCloudTask> made = task(row, fetchedAt);
            if (!made) {
                ++out.rejectedRows;
                continue;
            }
            // For a repeated id the later fetch wins. A copy without a stamp ranks as the distant
            // past, and on a tie the first one met stays.
            const auto found = tasks.find(made->sessionId);
            if (found == tasks.end()) {
                // The key is copied first, since the same call moves the task that holds it.
                const std::string key = made->sessionId;
                tasks.emplace(key, std::move(*made));
            } else if (found->second.fetchedAt.value_or(distantPast()) < made->fetchedAt.value_or(distantPast())) {
                found->second = std::move(*made);
            }
        }
    }
    // The map's order is the ids' byte order, which is text order for these ASCII ids.
    for (auto& [id, kept] : tasks) out.tasks.push_back(std::move(kept));
    return out;
}

CoworkCloudReading reading(const ReactQueryCacheReading& from) {
    // A decoded cache without a task list gives a list with `isSaved` false, as an absent cache
    // does; both are logged as "not-saved".
    if (const V8Value* cache = from.decodedCache()) return CoworkCloudReading::list(list(*cache));
    if (from.is<ReactQueryCacheReading::Absent>()) return CoworkCloudReading::list(CoworkCloudTaskList{});
    return CoworkCloudReading::silent();
}

std::string summaryLine(const CoworkCloudReading& reading) {
    const CoworkCloudTaskList* tasks = reading.taskList();
    if (!tasks) return "cloud tasks read: list=unreadable";
    if (!tasks->isSaved) return "cloud tasks read: list=not-saved";
    std::int64_t running = 0, awaiting = 0, idle = 0, unknown = 0, archived = 0;
    for (const CoworkCloudTask& task : tasks->tasks) {
        if (!task.liveStatus) {
            ++unknown;
        } else if (*task.liveStatus == CoworkCloudTask::LiveStatus::running) {
            ++running;
        } else if (*task.liveStatus == CoworkCloudTask::LiveStatus::awaiting) {
            ++awaiting;
        } else {
            ++idle;
        }
        if (task.isArchived) ++archived;
    }
    // One unknown shape does not condemn the read: with one unrecognised list and three tasks from
    // another the line says "saved", and the count at its end shows the miss.
    const bool unrecognised = tasks->unrecognisedLists >= 1 && tasks->tasks.empty() && tasks->rejectedRows == 0;
    const auto n = [](std::int64_t value) { return std::to_string(value); };
    return "cloud tasks read: list=" + std::string(unrecognised ? "unrecognised" : "saved") +
           " tasks=" + n(static_cast<std::int64_t>(tasks->tasks.size())) + " running=" + n(running) +
           " awaiting=" + n(awaiting) + " idle=" + n(idle) + " unknown=" + n(unknown) + " inArchive=" + n(archived) +
           " rejected=" + n(tasks->rejectedRows) + " unrecognisedLists=" + n(tasks->unrecognisedLists);
}

} // namespace torvel::CoworkCloudTaskReader
