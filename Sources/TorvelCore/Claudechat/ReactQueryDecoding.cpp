#include "TorvelCore/Claudechat/ReactQueryDecoding.h"

#include "TorvelCore/Support/InternetDateTime.h"
#include "TorvelCore/Support/SecondsSince1970.h"
#include "TorvelCore/Text/Text.h"

#include <algorithm>
#include <limits>
#include <set>

namespace torvel::ReactQueryNavigator {

namespace {

// The K of X, for X that may itself be absent.
const V8Value* member(const V8Value* value, std::string_view key) { return value ? value->member(key) : nullptr; }

const std::string* text(const V8Value* value) { return value ? value->stringValue() : nullptr; }

const V8Value::Elements* list(const V8Value* value) { return value ? value->arrayElements() : nullptr; }

std::optional<double> number(const V8Value* value) { return value ? value->numberValue() : std::nullopt; }

bool isTrue(const V8Value* value) { return value && value->boolValue() == true; }

std::optional<TimePoint> timestamp(const V8Value* value) {
    const std::string* raw = text(value);
    return raw ? parseTimestamp(*raw) : std::nullopt;
}

void keepLatest(std::optional<TimePoint>& latest, std::optional<TimePoint> candidate) {
    if (candidate && (!latest || *candidate > *latest)) latest = candidate;
}

// The hub transcript formats this reader knows.
const std::set<double>& acceptedHubVersions() {
    static const std::set<double> versions{1, 2};
    return versions;
}

bool isAcceptedHubVersion(const V8Value* value) {
    const std::optional<double> version = number(value);
    return version && acceptedHubVersions().contains(*version);
}

std::optional<TimePoint> isoWithFractionalSeconds(std::string_view text) { return InternetDateTime::parse(text, true); }

std::optional<TimePoint> isoWholeSeconds(std::string_view text) { return InternetDateTime::parse(text, false); }

MessageRole messageRole(const std::string* sender) {
    if (!sender) return MessageRole::other;
    if (*sender == "human") return MessageRole::human;
    if (*sender == "assistant") return MessageRole::assistant;
    return MessageRole::other;
}

bool hasStopReason(const V8Value& message) {
    const V8Value* reason = message.member("stop_reason");
    return reason && reason->kind() != V8Value::Kind::undefined && reason->kind() != V8Value::Kind::null;
}

bool endsWithQuestionMark(std::string_view body) { return Text::trimmed(body).ends_with('?'); }

std::optional<TimePoint> messageClock(const V8Value* message) {
    if (!message || !message->isObject()) return std::nullopt;
    std::optional<TimePoint> latest;
    keepLatest(latest, timestamp(message->member("created_at")));
    keepLatest(latest, timestamp(message->member("updated_at")));
    return latest;
}

TimePoint hubFreshness(const V8Value* last) { return messageClock(last).value_or(distantPast()); }

TimePoint freshness(const V8Value* state, const V8Value* data, const V8Value::Elements& messages) {
    std::optional<TimePoint> latest;
    if (const std::optional<double> fetched = number(member(state, "dataUpdatedAt"))) {
        keepLatest(latest, saturatingTimePointFromSeconds(*fetched / 1000));
    }
    keepLatest(latest, timestamp(member(data, "updated_at")));
    if (!messages.empty()) keepLatest(latest, timestamp(messages.back().member("updated_at")));
    return latest.value_or(distantPast());
}

struct MessageSignals {
    MessageRole role = MessageRole::other;
    bool complete = true;
    bool endsWithQuestion = false;
};

MessageSignals lastMessageSignals(const V8Value::Elements& messages) {
    if (messages.empty()) return {};
    const V8Value& last = messages.back();
    const MessageRole role = messageRole(text(last.member("sender")));
    if (role != MessageRole::assistant) return {role, true, false};
    const std::string* body = text(last.member("text"));
    return {role, hasStopReason(last), endsWithQuestionMark(body ? *body : std::string_view())};
}

const V8Value* lastHubMessage(const V8Value::Elements& messages) {
    if (messages.empty()) return nullptr;
    const V8Value* best = nullptr;
    double bestIndex = 0;
    for (const V8Value& message : messages) {
        const std::optional<double> index = number(message.member("index"));
        if (!index) continue;
        if (!best || *index >= bestIndex) {
            best = &message;
            bestIndex = *index;
        }
    }
    return best ? best : &messages.back();
}

std::string hubMessageText(const V8Value& message) {
    if (!message.isObject()) return {};
    if (const V8Value::Elements* content = list(message.member("content")); content && !content->empty()) {
        for (auto block = content->rbegin(); block != content->rend(); ++block) {
            const std::string* type = text(block->member("type"));
            if (!block->isObject() || !type || *type != "text") continue;
            const std::string* body = text(block->member("text"));
            return body ? *body : std::string();
        }
    }
    const std::string* body = text(message.member("text"));
    return body ? *body : std::string();
}

// The role and question of a chosen message; these decoders take every message as complete.
MessageSignals chosenMessageSignals(const V8Value* message) {
    if (!message) return {};
    const MessageRole role = messageRole(text(message->member("sender")));
    return {role, true, role == MessageRole::assistant && endsWithQuestionMark(hubMessageText(*message))};
}

Transcript fromChosenMessage(std::string id, Transcript::Kind kind, std::string title, const V8Value* chosen,
                             std::optional<double> dataUpdatedAt, bool putAway) {
    const MessageSignals signals = chosenMessageSignals(chosen);
    return Transcript{std::move(id),    kind,           std::move(title),          hubFreshness(chosen),
                      dataUpdatedAt,    signals.role,   signals.complete,          signals.endsWithQuestion,
                      messageClock(chosen), putAway};
}

std::vector<std::string> sessionLinks(const V8Value& item) {
    std::vector<std::string> links;
    for (const char* key : {"workspace_session_id", "session_id"}) {
        const std::string* raw = text(item.member(key));
        if (!raw) continue;
        std::string_view link = *raw;
        if (link.starts_with("local_")) link.remove_prefix(6);
        if (link.empty() || std::find(links.begin(), links.end(), link) != links.end()) continue;
        links.emplace_back(link);
    }
    return links;
}

std::optional<PromptKind> awaitingInput(const V8Value& item) {
    if (!isTrue(item.member("needs_input"))) return std::nullopt;
    const std::string* kind = text(item.member("needs_input_kind"));
    return kind && *kind == "question" ? PromptKind::question : PromptKind::permission;
}

} // namespace

std::string normalizeFraction(std::string_view text) {
    const std::size_t dot = text.find('.');
    if (dot == std::string_view::npos) return std::string(text);
    std::size_t end = dot + 1;
    while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
    if (end == dot + 1) return std::string(text);
    std::string digits(text.substr(dot + 1, std::min<std::size_t>(3, end - dot - 1)));
    digits.resize(3, '0');
    return std::string(text.substr(0, dot + 1)) + digits + std::string(text.substr(end));
}

std::optional<TimePoint> parseTimestamp(std::string_view text) {
    if (text.find('.') != std::string_view::npos) {
        if (const auto parsed = isoWithFractionalSeconds(normalizeFraction(text))) return parsed;
    }
    if (const auto parsed = isoWholeSeconds(text)) return parsed;
    return isoWithFractionalSeconds(normalizeFraction(text));
}

std::optional<Transcript> decodeTree(const V8Value& from) {
    const V8Value* state = from.member("state");
    const V8Value* data = member(state, "data");
    if (!data) return std::nullopt;
    const std::string* id = text(data->member("uuid"));
    const V8Value::Elements* messages = list(data->member("chat_messages"));
    if (!id || !messages) return std::nullopt;
    const std::string* name = text(data->member("name"));
    const MessageSignals signals = lastMessageSignals(*messages);
    return Transcript{*id,
                      Transcript::Kind::tree,
                      name ? *name : std::string(),
                      freshness(state, data, *messages),
                      number(state->member("dataUpdatedAt")),
                      signals.role,
                      signals.complete,
                      signals.endsWithQuestion,
                      messages->empty() ? std::nullopt : messageClock(&messages->back()),
                      false};
}

std::optional<Transcript> decodeHub(const V8Value& from) {
    const V8Value::Elements* key = list(from.member("queryKey"));
    if (!key || key->size() <= 2) return std::nullopt;
    const std::string* id = text((*key)[2].member("uuid"));
    if (!id || id->empty()) return std::nullopt;
    const V8Value* state = from.member("state");
    const V8Value* data = member(state, "data");
    if (!data || !isAcceptedHubVersion(data->member("v"))) return std::nullopt;
    const V8Value::Elements* messages = list(data->member("messages"));
    if (!messages || !number(data->member("treeSize"))) return std::nullopt;
    return fromChosenMessage(*id, Transcript::Kind::hub, std::string(), lastHubMessage(*messages),
                             number(state->member("dataUpdatedAt")), false);
}

std::optional<Transcript> decodeStoreRecord(const V8Value& record) {
    const std::string* id = text(record.member("conversationUuid"));
    const V8Value* tree = record.member("tree");
    if (!id || id->empty() || !tree) return std::nullopt;
    const std::optional<double> fetchedAt = number(record.member("fetchedAt"));
    const std::string* product = text(record.member("product"));
    const std::string_view kind = product ? std::string_view(*product) : std::string_view("chat");
    if (kind == "chat") {
        const V8Value::Elements* messages = list(tree->member("chat_messages"));
        if (!messages) return std::nullopt;
        if (const std::string* uuid = text(tree->member("uuid")); uuid && *uuid != *id) return std::nullopt;
        const V8Value* chosen = nullptr;
        if (const std::string* leaf = text(tree->member("current_leaf_message_uuid"))) {
            for (const V8Value& message : *messages) {
                const std::string* uuid = text(message.member("uuid"));
                if (message.isObject() && uuid && *uuid == *leaf) {
                    chosen = &message;
                    break;
                }
            }
        }
        if (!chosen) chosen = lastHubMessage(*messages);
        const std::string* name = text(tree->member("name"));
        const bool putAway = isTrue(tree->member("is_archived")) || isTrue(tree->member("is_temporary"));
        return fromChosenMessage(*id, Transcript::Kind::store, name ? *name : std::string(), chosen, fetchedAt,
                                 putAway);
    }
    if (kind == "hub") {
        if (!isAcceptedHubVersion(tree->member("v"))) return std::nullopt;
        const V8Value::Elements* messages = list(tree->member("messages"));
        if (!messages || !number(tree->member("treeSize"))) return std::nullopt;
        if (const std::string* uuid = text(tree->member("conversationUuid")); uuid && *uuid != *id) return std::nullopt;
        return fromChosenMessage(*id, Transcript::Kind::store, std::string(), lastHubMessage(*messages), fetchedAt,
                                 false);
    }
    return std::nullopt;
}

std::vector<ListRow> listRows(const V8Value& from) {
    std::vector<ListRow> rows;
    const V8Value* state = from.member("state");
    if (!state || !state->isObject()) return rows;
    const V8Value* data = state->member("data");
    if (!data) return rows;
    const double snapshotAt =
        number(state->member("dataUpdatedAt")).value_or(-std::numeric_limits<double>::infinity());
    const auto take = [&](const V8Value& item) {
        const std::string* id = text(item.member("uuid"));
        if (!id || id->empty()) return;
        const std::string* name = text(item.member("name"));
        const std::string* liveStatus = text(item.member("live_status"));
        rows.push_back(ListRow{*id,
                               name ? *name : std::string(),
                               isTrue(item.member("is_archived")),
                               isTrue(item.member("is_temporary")),
                               liveStatus && *liveStatus == "running",
                               timestamp(item.member("updated_at")),
                               timestamp(item.member("last_settled_at")),
                               timestamp(item.member("live_status_started_at")),
                               sessionLinks(item),
                               awaitingInput(item),
                               snapshotAt});
    };
    if (const V8Value::Elements* pages = list(data->member("pages"))) {
        for (const V8Value& page : *pages) {
            if (const V8Value::Elements* items = list(page.member("data"))) {
                for (const V8Value& item : *items) take(item);
            }
        }
    }
    if (const V8Value::Elements* items = list(data->member("data"))) {
        for (const V8Value& item : *items) take(item);
    }
    return rows;
}

} // namespace torvel::ReactQueryNavigator
