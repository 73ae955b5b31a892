/*
 * Keeps one control-socket connection at a time, runs its handshake and RPCs, and sends the user's
 * answers back. checkConnection resets, builds a transport and asks it to connect; then come
 * initialize, the initialized notice and, once that is written, the connected state and a listing
 * of loaded threads. Asynchronous callbacks hold a weak pointer and compare the generation they
 * were made under, so leftovers of a dropped connection change nothing. Disconnects and handshake
 * failures go through reset, which empties the connection's tables before it tells the holder what
 * was cut off.
 */
#include "TorvelCore/CodexQuestions/CodexCLIQuestionCoordinator.h"

#include "TorvelCore/CodexRPC/CodexControlSocketTransport.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace torvel {

namespace {

constexpr std::int64_t fullInventoryBudget = 256;

} // namespace

std::shared_ptr<CodexCLIQuestionCoordinator> CodexCLIQuestionCoordinator::make(
    std::string socketURL, MainExecutor& main, std::function<bool(const std::string&)> canResumeThread,
    TransportFactory transportFactory) {
    // Shared ownership is required from the start, because the callbacks rely on weak_from_this.
    return std::shared_ptr<CodexCLIQuestionCoordinator>(
        new CodexCLIQuestionCoordinator(std::move(socketURL), main, std::move(canResumeThread), std::move(transportFactory)));
}

CodexCLIQuestionCoordinator::CodexCLIQuestionCoordinator(std::string socketURL, MainExecutor& main,
                                                         std::function<bool(const std::string&)> canResumeThread,
                                                         TransportFactory transportFactory)
    : main(main),
      socketURL(std::move(socketURL)),
      canResumeThread(std::move(canResumeThread)),
      factory(transportFactory ? std::move(transportFactory) : TransportFactory([executor = &main](const std::string& url) {
          // The default factory keeps the executor's address, so the executor must outlive any use
          // of it.
          return std::static_pointer_cast<CodexControlSocketTransporting>(CodexControlSocketTransport::make(url, *executor));
      })) {}

CodexCLIQuestionCoordinator::~CodexCLIQuestionCoordinator() {
    for (auto& [id, deadline] : deadlines) deadline.cancel();
}

// Gives equal thread ids one spelling, so they can serve as set and map keys: a UUID ending in
// "AB" comes back ending in "ab". Text that is not a UUID gives nothing.
std::optional<std::string> CodexCLIQuestionCoordinator::canonicalThreadID(std::string_view text) {
    const auto parsed = UUID::fromString(text);
    if (!parsed) return std::nullopt;
    std::string canonical = parsed->uuidString();
    std::transform(canonical.begin(), canonical.end(), canonical.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return canonical;
}

void CodexCLIQuestionCoordinator::send(const CodexCLIQuestionEvent& event) {
    // The copy keeps the handler alive while it runs, even if it replaces or clears onEvent.
    const auto sink = onEvent;
    if (sink) sink(event);
}

void CodexCLIQuestionCoordinator::checkConnection() {
    // An established connection is left alone, but calling this during an attempt drops that
    // attempt and starts another.
    if (state == CodexCLIConnectionState::connected) return;
    reset(CodexCLIConnectionState::disconnected);
    // This token ties the transport's callbacks to the attempt; reset clears generation, after
    // which they no longer match.
    const UUID attempt = UUID::random();
    generation = attempt;
    transport = factory(socketURL);
    if (!transport) {
        reset(CodexCLIConnectionState::unavailable);
        return;
    }
    const std::weak_ptr<CodexCLIQuestionCoordinator> weakSelf = weak_from_this();
    transport->onConnected = [weakSelf, attempt] {
        const auto self = weakSelf.lock();
        // The state test keeps a repeated onConnected from starting a second handshake once the
        // connection is up.
        if (self && self->generation == attempt && self->state == CodexCLIConnectionState::connecting) self->handshake();
    };
    transport->onEnvelope = [weakSelf, attempt](const CodexJSONRPCMessage& message) {
        const auto self = weakSelf.lock();
        if (self && self->generation == attempt) self->receive(message);
    };
    transport->onClosed = [weakSelf, attempt] {
        const auto self = weakSelf.lock();
        if (self && self->generation == attempt) self->reset(CodexCLIConnectionState::unavailable);
    };
    if (state != CodexCLIConnectionState::connecting) {
        state = CodexCLIConnectionState::connecting;
        send(CodexCLIQuestionEvent::connection(state));
    }
    // The holder may have disconnected from inside the event.
    if (const auto current = transport; current && generation == attempt) current->connect();
}

void CodexCLIQuestionCoordinator::handshake() {
    // Needs a generation to be set, which onConnected has just checked.
    const UUID attempt = *generation;
    const std::weak_ptr<CodexCLIQuestionCoordinator> weakSelf = weak_from_this();
    AnyCodableLike::Object params{
        {"clientInfo", AnyCodableLike::Object{{"name", "skerrow_cli_questions"}, {"version", "1"}}},
        {"capabilities", AnyCodableLike::Object{{"experimentalApi", true}}},
    };
    rpc("initialize", std::move(params), [weakSelf, attempt](std::optional<AnyCodableLike> result) {
        const auto self = weakSelf.lock();
        if (!self || self->generation != attempt) return;
        if (!result) {
            self->reset(CodexCLIConnectionState::unavailable);
            return;
        }
        const auto current = self->transport;
        if (!current) return;
        // This message has no id and so gets no reply; the write's outcome is the signal that the
        // handshake is over.
        current->sendEnvelope({{"method", "initialized"}}, [weakSelf, attempt](CodexCLIWriteOutcome outcome) {
            const auto self = weakSelf.lock();
            if (!self || self->generation != attempt) return;
            if (outcome != CodexCLIWriteOutcome::written) {
                self->reset(CodexCLIConnectionState::unavailable);
                return;
            }
            if (self->state != CodexCLIConnectionState::connected) {
                self->state = CodexCLIConnectionState::connected;
                self->send(CodexCLIQuestionEvent::connection(self->state));
            }
            // The holder may have disconnected from inside the event.
            if (self->state == CodexCLIConnectionState::connected) self->inventory(std::nullopt, std::nullopt, {}, fullInventoryBudget);
        });
    });
}

void CodexCLIQuestionCoordinator::disconnect() { reset(CodexCLIConnectionState::disconnected); }

void CodexCLIQuestionCoordinator::rpc(const std::string& method, AnyCodableLike::Object params, RPCCompletion completion) {
    // The complete list of methods this class may call. Anything else, or a call without a
    // connection, completes with nothing before rpc returns, so callers must be ready for their
    // completion to run at once.
    static const std::set<std::string, std::less<>> sent = {"initialize", "thread/loaded/list", "thread/read", "thread/resume"};
    if (!sent.contains(method) || !transport || !generation) {
        completion(std::nullopt);
        return;
    }
    const UUID attempt = *generation;
    // Ids keep counting across resets, so a new connection does not reuse the number of an old
    // call.
    const CodexRequestID id = CodexRequestID::integer(++nextRPC);
    // The callback and its deadline are stored before the send, so that a reply or a failed write
    // reported during it finds them.
    callbacks.insert_or_assign(id, std::move(completion));
    const std::weak_ptr<CodexCLIQuestionCoordinator> weakSelf = weak_from_this();
    deadlines.insert_or_assign(id, main.postAfter(requestTimeout, [weakSelf, attempt, id] {
        const auto self = weakSelf.lock();
        if (self && self->generation == attempt) self->completeRPC(id, std::nullopt);
    }));
    // A local copy keeps the transport alive if something called during the send resets the
    // coordinator.
    const auto current = transport;
    current->sendEnvelope({{"id", id.jsonValue()}, {"method", method}, {"params", std::move(params)}},
                          [weakSelf, attempt, id](CodexCLIWriteOutcome outcome) {
                              if (outcome == CodexCLIWriteOutcome::written) return;
                              const auto self = weakSelf.lock();
                              if (self && self->generation == attempt) self->completeRPC(id, std::nullopt);
                          });
}

// Replies, deadlines and failed writes all end here. The first to arrive removes the callback, so
// the others find nothing and the completion runs once.
void CodexCLIQuestionCoordinator::completeRPC(const CodexRequestID& id, std::optional<AnyCodableLike> result) {
    if (const auto deadline = deadlines.find(id); deadline != deadlines.end()) {
        deadline->second.cancel();
        deadlines.erase(deadline);
    }
    const auto found = callbacks.find(id);
    if (found == callbacks.end()) return;
    // Moved out and erased before the call, because the completion may start another RPC or reset
    // the coordinator and so change the map.
    const RPCCompletion completion = std::move(found->second);
    callbacks.erase(found);
    completion(std::move(result));
}

// Checks the whole submission before anything is sent, and a refusal reports failedBeforeWrite.
// Leaving a question unanswered is allowed; answering one that was not asked is not.
void CodexCLIQuestionCoordinator::submit(const std::map<std::string, std::vector<std::string>>& answers,
                                         const CodexCLIRequestIdentity& identity,
                                         std::function<void(CodexCLIWriteOutcome)> completion) {
    const auto refuse = [&completion] {
        if (completion) completion(CodexCLIWriteOutcome::failedBeforeWrite);
    };
    const auto open = requests.find(identity);
    // The connection id is compared as well, so an answer to a question from an earlier connection
    // is not sent on this one.
    if (!generation || identity.connectionID != *generation || open == requests.end() || !transport ||
        unavailable.contains(identity) || submitted.contains(identity) || answers.empty()) {
        refuse();
        return;
    }
    AnyCodableLike::Object written;
    for (const auto& answer : answers) {
        // Named outside a structured binding, which a lambda may not capture in clang 14.
        const auto& questionID = answer.first;
        const auto& texts = answer.second;
        const auto& items = open->second.questions;
        const bool asked = std::any_of(items.begin(), items.end(), [&](const auto& item) { return item.id == questionID; });
        // One bad entry refuses everything: with questions "a" and "b", answers for "a" and "c"
        // send nothing, and so does an empty text for "b".
        if (!asked || texts.empty() ||
            std::any_of(texts.begin(), texts.end(), [](const std::string& text) { return text.empty(); })) {
            refuse();
            return;
        }
        AnyCodableLike::Array list(texts.begin(), texts.end());
        written.emplace(questionID, AnyCodableLike::Object{{"answers", std::move(list)}});
    }

    // Set before the send and kept after a successful write, so a second submit is refused until
    // the request is retired or the connection reset.
    submitted.insert(identity);
    writes.insert_or_assign(identity, std::move(completion));
    const std::weak_ptr<CodexCLIQuestionCoordinator> weakSelf = weak_from_this();
    const auto current = transport;
    current->sendEnvelope({{"id", identity.requestID.jsonValue()},
                           {"result", AnyCodableLike::Object{{"answers", std::move(written)}}}},
                          [weakSelf, identity](CodexCLIWriteOutcome outcome) {
                              const auto self = weakSelf.lock();
                              if (!self || self->generation != identity.connectionID) return;
                              const auto waiting = self->writes.find(identity);
                              // A missing entry means that retire already reported the outcome as
                              // uncertain, so the completion is not called twice.
                              if (waiting == self->writes.end()) return;
                              const auto done = std::move(waiting->second);
                              self->writes.erase(waiting);
                              // A failed write also withdraws the question, and the holder hears
                              // of that before its own completion runs.
                              if (outcome != CodexCLIWriteOutcome::written) self->loseCapability(identity);
                              if (done) done(outcome);
                          });
}

// The request stays in the tables until the server ends it, but submit refuses it from now on, and
// its fact is not accepted again on this connection.
void CodexCLIQuestionCoordinator::abandonPresentation(const CodexCLIRequestIdentity& identity) {
    if (generation != identity.connectionID || !requests.contains(identity)) return;
    abandoned.insert(factOf(identity));
    loseCapability(identity);
}

void CodexCLIQuestionCoordinator::loseCapability(const CodexCLIRequestIdentity& identity) {
    // Each request loses its capability once, so the holder gets no second event for it.
    if (!requests.contains(identity) || unavailable.contains(identity)) return;
    unavailable.insert(identity);
    send(CodexCLIQuestionEvent::capabilityLost(identity));
}

void CodexCLIQuestionCoordinator::reset(CodexCLIConnectionState to) {
    // Cleared first, so that a callback arriving during the rest of the reset no longer matches a
    // generation.
    generation.reset();
    if (const auto detached = std::move(transport)) {
        transport.reset();
        // The handlers are detached before close, which therefore cannot come back into reset
        // through onClosed.
        detached->onConnected = nullptr;
        detached->onEnvelope = nullptr;
        detached->onClosed = nullptr;
        detached->close();
    }
    for (auto& [id, deadline] : deadlines) deadline.cancel();
    deadlines.clear();
    // Pending RPC completions are dropped without being called; the checking entries they would
    // have released are cleared below.
    callbacks.clear();

    // In-flight completions and lost identities are collected before the tables are emptied and
    // used only afterwards, so holder code that calls back in sees no remains of the old
    // connection.
    auto inFlight = std::move(writes);
    writes.clear();
    std::vector<CodexCLIRequestIdentity> lost;
    for (const auto& [identity, question] : requests) {
        // Requests already reported as lost are left out.
        if (!unavailable.contains(identity)) lost.push_back(identity);
    }
    joined.clear();
    replayWindow.clear();
    checking.clear();
    requests.clear();
    reverse.clear();
    facts.clear();
    retired.clear();
    resolvedAddresses.clear();
    completedTurns.clear();
    currentTurns.clear();
    abandoned.clear();
    unavailable.clear();
    submitted.clear();

    for (auto& [identity, completion] : inFlight) {
        if (completion) completion(CodexCLIWriteOutcome::deliveryUncertain);
    }
    for (const auto& identity : lost) send(CodexCLIQuestionEvent::capabilityLost(identity));
    // An unchanged state sends no event, so disconnecting twice in a row announces it once.
    if (state != to) {
        state = to;
        send(CodexCLIQuestionEvent::connection(state));
    }
}

} // namespace torvel
