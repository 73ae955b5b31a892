/*
 * Plays the app-server's side for tests: JSON envelopes become messages through the client's own
 * parser, and inventory requests are held until the test answers them. Requests are appended to a
 * list while an index moves along it, so answers go out oldest first. A completion may send the
 * next request before answer() returns, which lets a test step through a whole poll.
 */
#pragma once

#include "TorvelCore/CodexRPC/CodexAppServerClient.h"
#include "TorvelCore/CodexRPC/CodexInventoryRequesting.h"
#include "TorvelCore/Support/JSON.h"

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace torvel::testing {

// A message the desktop app's app-server would send.
inline CodexJSONRPCMessage appServerMessage(const JSON& envelope) {
    // An envelope the parser rejects throws here with its text, so a mistake in a test can't pass
    // for a message the store ignored.
    std::optional<CodexJSONRPCMessage> parsed = CodexAppServerClient::parseMessage(envelope.dump());
    if (!parsed) throw std::invalid_argument("not a message: " + envelope.dump());
    return *parsed;
}

inline CodexJSONRPCMessage appServerNotification(const std::string& method, const JSON& params) {
    return appServerMessage({{"jsonrpc", "2.0"}, {"method", method}, {"params", params}});
}

// The inventory's requests, answered when the test says.
class RecordingInventoryRequester final : public CodexInventoryRequesting {
public:
    struct Sent {
        std::string method;
        JSON params;
        double timeout = 0;
        std::function<void(CodexRequestResult)> completion;
    };

    std::optional<CodexRequestID> sendRequest(const std::string& method, std::optional<AnyCodableLike> params,
                                              double timeout,
                                              std::function<void(CodexRequestResult)> completion) override {
        std::optional<JSON> json = params ? params->toJSON() : std::nullopt;
        // Missing params are recorded as JSON null, and the returned id is the new count, so the
        // first request gets 1.
        sent.push_back({method, json.value_or(JSON()), timeout, std::move(completion)});
        return CodexRequestID::integer(static_cast<std::int64_t>(sent.size()));
    }

    // Answers the oldest request not answered yet.
    void answer(const JSON& result) { next()(AnyCodableLike::from(result)); }
    void fail(CodexAppServerError error) { next()(std::move(error)); }
    std::size_t unanswered() const { return sent.size() - answered; }
    std::vector<std::string> requests() const {
        std::vector<std::string> texts;
        for (const Sent& each : sent) texts.push_back(each.method + " " + each.params.dump());
        return texts;
    }

    std::vector<Sent> sent;

private:
    std::function<void(CodexRequestResult)> next() {
        if (answered >= sent.size()) throw std::logic_error("nothing waits for an answer");
        // Returns a copy and advances first: the completion may call sendRequest, which can
        // reallocate the list it was stored in.
        return sent[answered++].completion;
    }
    std::size_t answered = 0;
};

} // namespace torvel::testing
