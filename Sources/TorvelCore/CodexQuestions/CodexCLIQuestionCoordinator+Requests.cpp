/*
 * Routes incoming JSON-RPC messages: replies go to completeRPC, user-input requests become open
 * questions, and thread or turn notifications end them. An accepted request is entered in
 * requests, in reverse by request id and in facts by thread, turn and item; retire takes it out of
 * all three and leaves its fact in retired. Resolutions and finished turns are also recorded for
 * threads joined or being checked, so a request that arrives after its own end is refused.
 * Requests that fail a check are dropped without a reply.
 */
#include "TorvelCore/CodexQuestions/CodexCLIQuestionCoordinator.h"

#include <set>
#include <vector>

namespace torvel {

namespace {

constexpr std::size_t maximumQuestions = 32;
// A request is accepted only while at most this many are open, and this many facts retired.
constexpr std::size_t maximumOpenRequests = 511;
constexpr std::size_t maximumRetired = 4095;
// Past these the connection is reset: the server is sending more than any real session does.
constexpr std::size_t maximumResolutions = 4095;
constexpr std::size_t maximumCompletedTurns = 511;

// An absent key and a value that is not a string both give nothing, so callers cannot tell them
// apart.
std::optional<std::string> text(const AnyCodableLike::Object& object, std::string_view key) {
    const auto found = object.find(key);
    return found == object.end() ? std::nullopt : found->second.asString();
}

std::optional<std::string> nonEmptyText(const AnyCodableLike::Object& object, std::string_view key) {
    auto value = text(object, key);
    if (value && value->empty()) return std::nullopt;
    return value;
}

std::optional<bool> flag(const AnyCodableLike::Object& object, std::string_view key) {
    const auto found = object.find(key);
    return found == object.end() ? std::nullopt : found->second.asBool();
}

// The questions of a request as the server must send them, or nothing.
std::optional<std::vector<CodexCLIQuestionItem>> questionItems(const AnyCodableLike::Array& elements) {
    // One bad element rejects the whole list, so the user is not shown part of a request.
    std::vector<CodexCLIQuestionItem> items;
    std::set<std::string> ids;
    for (const AnyCodableLike& element : elements) {
        const AnyCodableLike::Object* question = element.asObject();
        if (question == nullptr) return std::nullopt;
        CodexCLIQuestionItem item;
        const auto id = nonEmptyText(*question, "id");
        const auto header = text(*question, "header");
        const auto body = text(*question, "question");
        const auto isOther = flag(*question, "isOther");
        const auto isSecret = flag(*question, "isSecret");
        // Ids must be non-empty and unique within the request, because submit matches answers to
        // questions by id. Header and body must be present but may be empty.
        if (!id || ids.contains(*id) || !header || !body || !isOther || !isSecret) return std::nullopt;
        // A null "options" is treated like an absent one and leaves the item's options at their
        // default; any other value that is not an array rejects the request.
        if (const auto options = question->find("options"); options != question->end() && !options->second.isNull()) {
            const AnyCodableLike::Array* list = options->second.asArray();
            if (list == nullptr) return std::nullopt;
            std::vector<CodexCLIQuestionOption> choices;
            for (const AnyCodableLike& option : *list) {
                const AnyCodableLike::Object* choice = option.asObject();
                const auto label = choice ? text(*choice, "label") : std::nullopt;
                const auto description = choice ? text(*choice, "description") : std::nullopt;
                if (!label || !description) return std::nullopt;
                choices.push_back({*label, *description});
            }
            item.options = std::move(choices);
        }
        ids.insert(*id);
        item.id = *id;
        item.header = *header;
        item.question = *body;
        item.isOther = *isOther;
        item.isSecret = *isSecret;
        items.push_back(std::move(item));
    }
    return items;
}

} // namespace

CodexCLIQuestionCoordinator::Fact CodexCLIQuestionCoordinator::factOf(const CodexCLIRequestIdentity& identity) {
    return {identity.threadID, identity.turnID, identity.itemID};
}

void CodexCLIQuestionCoordinator::receive(const CodexJSONRPCMessage& message) {
    if (const auto* response = std::get_if<CodexJSONRPCMessage::Response>(&message.kind)) {
        const AnyCodableLike* result = message.result();
        completeRPC(response->id, result ? std::optional<AnyCodableLike>(*result) : std::nullopt);
    } else if (const auto* error = std::get_if<CodexJSONRPCMessage::Error>(&message.kind)) {
        // An error without an id cannot be matched to a call, so that call is left to its
        // deadline.
        if (error->id) completeRPC(*error->id, std::nullopt);
    } else if (const auto* request = std::get_if<CodexJSONRPCMessage::Request>(&message.kind)) {
        // Every other server request goes unanswered.
        if (request->method != "item/tool/requestUserInput" || state != CodexCLIConnectionState::connected) return;
        const AnyCodableLike* params = message.params();
        acceptQuestion(params ? params->asObject() : nullptr, request->id);
    } else if (const auto* notification = std::get_if<CodexJSONRPCMessage::Notification>(&message.kind)) {
        receiveNotification(notification->method, message.params());
    }
}

void CodexCLIQuestionCoordinator::receiveNotification(const std::string& method, const AnyCodableLike* params) {
    const AnyCodableLike::Object* object = params ? params->asObject() : nullptr;
    const auto threadText = object ? text(*object, "threadId") : std::nullopt;
    const auto canonical = threadText ? canonicalThreadID(*threadText) : std::nullopt;
    if (!canonical) return;
    const std::string thread = *canonical;
    const bool resolved = method == "serverRequest/resolved";
    const bool closed = method == "thread/closed";
    const bool started = method == "turn/started";
    const bool completed = method == "turn/completed";
    // The window closes before the rest of the notification is checked, so even one without a
    // usable turn or request id shows that the thread has moved on.
    if (resolved || closed || started || completed) replayWindow.erase(thread);
    // Threads still being joined count, so that what ends during the join is remembered when a
    // late request for it arrives.
    const bool tracked = joined.contains(thread) || checking.contains(thread);

    if (resolved) {
        const auto found = object->find("requestId");
        if (found == object->end()) return;
        std::optional<CodexRequestID> request;
        if (const auto* number = std::get_if<std::int64_t>(&found->second.value)) request = CodexRequestID::integer(*number);
        else if (const auto* name = std::get_if<std::string>(&found->second.value)) request = CodexRequestID::text(*name);
        if (!request) return;
        const Resolution address{thread, *request};
        if (tracked && !resolvedAddresses.contains(address)) {
            // At 4095 stored addresses one more still fits; with 4096 held, the next new one
            // resets the connection. The return matters, since the reset has emptied these tables.
            if (resolvedAddresses.size() > maximumResolutions) {
                reset(CodexCLIConnectionState::unavailable);
                return;
            }
            resolvedAddresses.insert(address);
        }
        // The thread must match as well as the request id, so a resolution naming another thread
        // leaves the question open.
        if (const auto open = reverse.find(*request); open != reverse.end() && open->second.threadID == thread) {
            // Copied because retire erases this entry from reverse and goes on reading the
            // identity afterwards.
            const CodexCLIRequestIdentity identity = open->second;
            retire(identity);
        }
        return;
    }
    if (closed) {
        retireWhere([&thread](const CodexCLIRequestIdentity& identity) { return identity.threadID == thread; });
        // completedTurns keeps its entry for the thread, so turns finished before the close are
        // still refused if it is joined again on this connection.
        joined.erase(thread);
        checking.erase(thread);
        currentTurns.erase(thread);
        return;
    }
    if (!started && !completed) return;

    std::optional<std::string> turn;
    // The id inside "turn" is preferred; the flat "turnId" is read only when that gives no string.
    if (const auto found = object->find("turn"); found != object->end()) {
        if (const AnyCodableLike* id = found->second.member("id")) turn = id->asString();
    }
    if (!turn) turn = text(*object, "turnId");
    if (!turn || !tracked) return;
    if (completed) {
        auto& turns = completedTurns[thread];
        if (!turns.contains(*turn)) {
            // The limit is for each thread: 512 finished turns are held, and the next new one
            // resets the connection.
            if (turns.size() > maximumCompletedTurns) {
                reset(CodexCLIConnectionState::unavailable);
                return;
            }
            turns.insert(*turn);
        }
        // A late completion of an older turn must not clear the newer one: with B current,
        // completing A leaves B in place.
        if (const auto current = currentTurns.find(thread); current != currentTurns.end() && current->second == *turn) {
            currentTurns.erase(current);
        }
        retireWhere([&](const CodexCLIRequestIdentity& identity) { return identity.threadID == thread && identity.turnID == *turn; });
    } else {
        currentTurns.insert_or_assign(thread, *turn);
        // A new turn ends what the thread's other turns were asking: when B starts, an open
        // request of turn A is retired, while one already open for B stays.
        retireWhere([&](const CodexCLIRequestIdentity& identity) { return identity.threadID == thread && identity.turnID != *turn; });
    }
}

void CodexCLIQuestionCoordinator::acceptQuestion(const AnyCodableLike::Object* params, const CodexRequestID& requestID) {
    if (params == nullptr || !generation) return;
    const auto threadText = text(*params, "threadId");
    const auto canonical = threadText ? canonicalThreadID(*threadText) : std::nullopt;
    // Being checked is not enough here; the thread must have finished its join.
    if (!canonical || !joined.contains(*canonical)) return;
    const std::string thread = *canonical;
    const auto turn = nonEmptyText(*params, "turnId");
    const auto item = nonEmptyText(*params, "itemId");
    if (!turn || !item) return;
    const auto isBlocking = flag(*params, "isBlocking");
    if (!isBlocking) return;
    const auto questions = params->find("questions");
    const AnyCodableLike::Array* elements = questions == params->end() ? nullptr : questions->second.asArray();
    if (elements == nullptr || elements->empty() || elements->size() > maximumQuestions) return;
    // With 511 requests open a 512th is accepted, and at 512 new ones are refused until some
    // retire.
    if (requests.size() > maximumOpenRequests || retired.size() > maximumRetired) return;
    const Fact fact{thread, *turn, *item};
    // The same thread, turn and item is refused even under a new request id, whether it is open,
    // retired or abandoned.
    if (retired.contains(fact) || abandoned.contains(fact) || facts.contains(fact)) return;
    // A request id can be open once at a time, and a resolution that overtook its request is
    // honoured here.
    if (reverse.contains(requestID) || resolvedAddresses.contains(Resolution{thread, requestID})) return;
    if (const auto done = completedTurns.find(thread); done != completedTurns.end() && done->second.contains(*turn)) return;
    // With no turn recorded as current the request passes, since the thread may have been joined
    // in the middle of a turn.
    if (const auto current = currentTurns.find(thread); current != currentTurns.end() && current->second != *turn) return;
    auto items = questionItems(*elements);
    if (!items) return;

    const CodexCLIRequestIdentity identity{*generation, requestID, thread, *turn, *item};
    CodexCLIQuestion question{identity, std::move(*items), *isBlocking, replayWindow.contains(thread)};
    // All three tables are filled before the event goes out, so a holder that answers from inside
    // it finds the request open.
    requests.insert_or_assign(identity, question);
    reverse.insert_or_assign(requestID, identity);
    facts.insert_or_assign(fact, identity);
    send(CodexCLIQuestionEvent::question(std::move(question)));
}

void CodexCLIQuestionCoordinator::retireWhere(const std::function<bool(const CodexCLIRequestIdentity&)>& matches) {
    // Copied out first: each retirement tells the holder, who may change the tables.
    std::vector<CodexCLIRequestIdentity> chosen;
    for (const auto& [identity, question] : requests) {
        if (matches(identity)) chosen.push_back(identity);
    }
    for (const auto& identity : chosen) retire(identity);
}

void CodexCLIQuestionCoordinator::retire(const CodexCLIRequestIdentity& identity) {
    // Erasing first makes a repeated call harmless to the holder: the second finds nothing and
    // sends no further event. The identity must not be a reference into these tables, as it is
    // read after the erase.
    if (requests.erase(identity) == 0) return;
    const Fact fact = factOf(identity);
    reverse.erase(identity.requestID);
    facts.erase(fact);
    retired.insert(fact);
    unavailable.erase(identity);
    submitted.erase(identity);
    if (const auto waiting = writes.find(identity); waiting != writes.end()) {
        // The answer was handed to the transport but its outcome has not come back, hence the
        // uncertain result. Taking the completion out of writes keeps the transport's later report
        // from calling it again.
        const auto completion = std::move(waiting->second);
        writes.erase(waiting);
        if (completion) completion(CodexCLIWriteOutcome::deliveryUncertain);
    }
    send(CodexCLIQuestionEvent::resolved(identity));
}

} // namespace torvel
