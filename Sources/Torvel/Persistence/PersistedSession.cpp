/*
 * Saves and restores a card by walking one table that pairs a JSON key with a member pointer.
 * Writing goes from toJSON through put to encoded, and reading from fromJSON through take to
 * readOptional and decoded. At each step the member's static type picks the branch at compile
 * time, so the type alone decides whether a key is required, optional or a flag. A member without
 * an entry in the table is neither saved nor read back. Read failures gather in the shared
 * StoredRecordReader, and its verdict is asked once after the walk.
 */
#include "Torvel/Persistence/PersistedSession.h"

#include "TorvelCore/Support/ISO8601.h"
#include "TorvelCore/Support/StoredRecordReader.h"

#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

namespace torvel {

namespace {

// Ties a key to a member and keeps the member's type in Value, which lets put and take choose
// their branch without a type tag in the table.
template <typename Value>
struct Field {
    std::string_view key;
    Value PersistedSession::*member;
};
// Deduces Value from the member pointer while the literal converts to string_view: the "cwd" entry
// becomes Field<std::optional<std::string>>.
template <typename Value>
Field(std::string_view, Value PersistedSession::*) -> Field<Value>;

// Every stored field of a card under its key: the one list that writing and reading walk.
const auto fields = std::tuple{
    Field{"sessionId", &PersistedSession::sessionId},
    Field{"cwd", &PersistedSession::cwd},
    Field{"source", &PersistedSession::source},
    Field{"model", &PersistedSession::model},
    Field{"sessionTitle", &PersistedSession::sessionTitle},
    Field{"sessionTitleSource", &PersistedSession::sessionTitleSource},
    Field{"providerSessionId", &PersistedSession::providerSessionId},
    Field{"lastUserPrompt", &PersistedSession::lastUserPrompt},
    Field{"lastAssistantMessage", &PersistedSession::lastAssistantMessage},
    Field{"termApp", &PersistedSession::termApp},
    Field{"itermSessionId", &PersistedSession::itermSessionId},
    Field{"ttyPath", &PersistedSession::ttyPath},
    Field{"kittyWindowId", &PersistedSession::kittyWindowId},
    Field{"tmuxPane", &PersistedSession::tmuxPane},
    Field{"tmuxClientTty", &PersistedSession::tmuxClientTty},
    Field{"tmuxEnv", &PersistedSession::tmuxEnv},
    Field{"termBundleId", &PersistedSession::termBundleId},
    Field{"cmuxSurfaceId", &PersistedSession::cmuxSurfaceId},
    Field{"cmuxWorkspaceId", &PersistedSession::cmuxWorkspaceId},
    Field{"zellijPaneId", &PersistedSession::zellijPaneId},
    Field{"zellijSessionName", &PersistedSession::zellijSessionName},
    Field{"weztermPaneId", &PersistedSession::weztermPaneId},
    Field{"cliPid", &PersistedSession::cliPid},
    Field{"cliStartTime", &PersistedSession::cliStartTime},
    Field{"startTime", &PersistedSession::startTime},
    Field{"lastActivity", &PersistedSession::lastActivity},
    Field{"transcriptPath", &PersistedSession::transcriptPath},
    Field{"closedSubagentIds", &PersistedSession::closedSubagentIds},
    Field{"capturedEnvironment", &PersistedSession::capturedEnvironment},
    Field{"entrypoint", &PersistedSession::entrypoint},
    Field{"failureReason", &PersistedSession::failureReason},
    Field{"failureRecoveryHint", &PersistedSession::failureRecoveryHint},
    Field{"failureOccurredAt", &PersistedSession::failureOccurredAt},
    Field{"promptDrafts", &PersistedSession::promptDrafts},
    Field{"turnEndSeen", &PersistedSession::turnEndSeen},
    Field{"interrupted", &PersistedSession::interrupted},
    Field{"manuallyDone", &PersistedSession::manuallyDone},
    Field{"sealVetoed", &PersistedSession::sealVetoed},
    Field{"subagentProgress", &PersistedSession::subagentProgress},
    Field{"projectAssociation", &PersistedSession::projectAssociation},
    Field{"doneActivityFrontier", &PersistedSession::doneActivityFrontier},
    Field{"monitorTaskIds", &PersistedSession::monitorTaskIds},
    Field{"backgroundLedger", &PersistedSession::backgroundLedger},
    Field{"runningSince", &PersistedSession::runningSince},
    Field{"parked", &PersistedSession::parked},
    Field{"reminderDueAt", &PersistedSession::reminderDueAt},
    Field{"reminderFiredAt", &PersistedSession::reminderFiredAt},
    Field{"manualRestPhase", &PersistedSession::manualRestPhase},
    Field{"archived", &PersistedSession::archived},
    Field{"archivedAt", &PersistedSession::archivedAt},
    Field{"archivedByTidy", &PersistedSession::archivedByTidy},
    Field{"archivedAppTitle", &PersistedSession::archivedAppTitle},
    Field{"limitStall", &PersistedSession::limitStall},
    Field{"serverWait", &PersistedSession::serverWait},
    Field{"lastRealInteractionAt", &PersistedSession::lastRealInteractionAt},
    Field{"reappearedAt", &PersistedSession::reappearedAt},
    Field{"lastStirAt", &PersistedSession::lastStirAt},
    Field{"claudeStore", &PersistedSession::claudeStore},
    Field{"accountFirst", &PersistedSession::accountFirst},
    Field{"accountLatest", &PersistedSession::accountLatest},
    Field{"accountSignedOut", &PersistedSession::accountSignedOut},
    Field{"codexAppBundleIsProcessGuess", &PersistedSession::codexAppBundleIsProcessGuess},
    Field{"codexAppHookProvenance", &PersistedSession::codexAppHookProvenance},
    Field{"inheritedEnvironment", &PersistedSession::inheritedEnvironment},
    Field{"inheritedEnvironmentIsProcessGuess", &PersistedSession::inheritedEnvironmentIsProcessGuess},
    Field{"claudeAgentListOnly", &PersistedSession::claudeAgentListOnly},
    Field{"claudeAgentListIdentity", &PersistedSession::claudeAgentListIdentity},
    Field{"claudeAgentListGone", &PersistedSession::claudeAgentListGone},
    Field{"codexParentThreadId", &PersistedSession::codexParentThreadId},
    Field{"coworkAuditDriven", &PersistedSession::coworkAuditDriven},
    Field{"codexDaemonHosted", &PersistedSession::codexDaemonHosted},
    Field{"codexOriginator", &PersistedSession::codexOriginator},
    Field{"declaredDone", &PersistedSession::declaredDone},
};

// Calls visit once per entry, in table order. The entries have different types, so visit must be a
// generic callable; it is compiled anew for each field type.
template <typename Visit>
void forEachField(Visit&& visit) {
    std::apply([&](const auto&... field) { (visit(field), ...); }, fields);
}

// These traits match on the exact template, so that the if constexpr chains below can tell a
// wrapper from the value inside it.
template <typename T>
struct IsOptional : std::false_type {};
template <typename T>
struct IsOptional<std::optional<T>> : std::true_type {};

template <typename T>
struct IsVector : std::false_type {};
template <typename T>
struct IsVector<std::vector<T>> : std::true_type {};

// Matches only maps keyed by std::string, since the keys become JSON member names directly.
template <typename T>
struct IsTextMap : std::false_type {};
template <typename T>
struct IsTextMap<std::map<std::string, T>> : std::true_type {};

// ---- Writing: absent values and false flags leave their key out ----

template <typename T>
JSON encoded(const T& value) {
    if constexpr (std::is_same_v<T, TimePoint>) {
        return ISO8601::format(value);
    } else if constexpr (std::is_enum_v<T>) {
        // The enum's raw value is stored; readOptional turns it back with optionalRaw.
        return rawValue(value);
    } else if constexpr (IsVector<T>::value) {
        // Starting from an explicit array makes an empty list come out as [] and not as null,
        // which readOptional would reject as no array.
        JSON array = JSON::array();
        for (const auto& element : value) array.push_back(encoded(element));
        return array;
    } else if constexpr (IsTextMap<T>::value) {
        JSON object = JSON::object();  // an empty map stays an object, never null
        for (const auto& [name, element] : value) object[name] = encoded(element);
        // Elements go through encoded again, so a map of drafts writes each draft by its own
        // toJSON and a map of strings writes plain text.
        return object;
    } else if constexpr (requires { value.toJSON(); }) {
        return value.toJSON();
    } else {
        return value;  // text, numbers and three-valued flags as they are
    }
}

// Decides whether a key is written at all; encoded decides only its form. The bool test looks at
// the member's declared type, so a plain flag that is false writes nothing, while an optional bool
// holding false falls to the next branch and is written as false. With parked and
// codexDaemonHosted both false, only "codexDaemonHosted": false appears.
template <typename T>
void put(JSON& json, std::string_view key, const T& value) {
    if constexpr (std::is_same_v<T, bool>) {
        if (value) json[key] = true;
    } else if constexpr (IsOptional<T>::value) {
        if (value) json[key] = encoded(*value);
    } else {
        // Plain strings and dates come here and are written even when empty or default, because
        // take requires their keys.
        json[key] = encoded(value);
    }
}

// ---- Reading: a present value that does not read fails the whole record ----

// One element of an array or a map.
template <typename T>
std::optional<T> decoded(const JSON& value) {
    if constexpr (std::is_same_v<T, std::string>) {
        if (!value.is_string()) return std::nullopt;
        return value.get<std::string>();
    } else {
        // Any other element type must offer a static fromJSON that returns an optional of itself.
        return T::fromJSON(value);
    }
}

// Gives nothing both for an absent key and for an unreadable value; the two differ only in the
// reader's state, which is marked failed in the second case. Callers must therefore check
// reader.ok() before they trust an empty result.
template <typename T>
std::optional<T> readOptional(StoredRecordReader& reader, std::string_view key) {
    if constexpr (std::is_same_v<T, std::string>) {
        return reader.optionalString(key);
    } else if constexpr (std::is_same_v<T, TimePoint>) {
        return reader.optionalDate(key);
    } else if constexpr (std::is_same_v<T, bool>) {
        return reader.optionalBoolean(key);
    } else if constexpr (std::is_same_v<T, std::int32_t>) {
        return reader.optionalInt32(key);
    } else if constexpr (std::is_enum_v<T>) {
        return reader.optionalRaw<T>(key);
    } else if constexpr (IsTextMap<T>::value) {
        using Element = typename T::mapped_type;
        // The element decoder is handed over as a function, so the reader can apply it to each
        // value of the map.
        return reader.optionalMap<Element>(key, decoded<Element>);
    } else {
        const JSON* value = reader.optionalMember(key);
        // Absence is allowed here, so it returns before the failure check below.
        if (!value) return std::nullopt;
        // Stays empty unless the value reads in full; a value that should be an array and is not
        // leaves it empty as well.
        std::optional<T> read;
        if constexpr (IsVector<T>::value) {
            if (value->is_array()) {
                // Made before the loop so that [] reads as a present, empty list, distinct from an
                // absent key.
                read.emplace();
                read->reserve(value->size());
                for (const JSON& element : *value) {
                    auto item = decoded<typename T::value_type>(element);
                    if (!item) {
                        // One bad element drops the whole list: ["a", 5] for closedSubagentIds
                        // fails the record and does not come back as ["a"].
                        read.reset();
                        break;
                    }
                    read->push_back(std::move(*item));
                }
            }
        } else {
            read = T::fromJSON(*value);
        }
        if (!read) reader.fail();
        return read;
    }
}

// The reading twin of put: plain flags default to false, plain strings and dates are required, and
// what remains must be an optional. A plain member of another type, such as an integer, has no
// value_type and will not compile until it gets a branch of its own.
template <typename T>
void take(StoredRecordReader& reader, std::string_view key, T& into) {
    if constexpr (std::is_same_v<T, bool>) {
        into = reader.optionalBoolean(key).value_or(false);
    } else if constexpr (std::is_same_v<T, std::string>) {
        into = reader.requiredString(key);
    } else if constexpr (std::is_same_v<T, TimePoint>) {
        into = reader.requiredDate(key);
    } else {
        // Unwraps the optional, so an optional bool is read as a bool and keeps absent apart from
        // false.
        into = readOptional<typename T::value_type>(reader, key);
    }
}

} // namespace

JSON PersistedSession::toJSON() const {
    JSON json = JSON::object();
    forEachField([&](const auto& field) { put(json, field.key, this->*field.member); });
    return json;
}

std::optional<PersistedSession> PersistedSession::fromJSON(const JSON& json) {
    StoredRecordReader reader(json);
    PersistedSession record;
    // The walk does not stop at a failure; later fields are still visited, and the half-filled
    // record is dropped below.
    forEachField([&](const auto& field) { take(reader, field.key, record.*field.member); });
    if (!reader.ok()) return std::nullopt;
    return record;
}

} // namespace torvel
