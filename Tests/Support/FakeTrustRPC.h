#pragma once

#include "TorvelCore/CodexTrust/CodexTrustRPC.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace torvel::testing {

// A client of Codex's app-server for trust tests: it keeps each request's completion until the
// test answers it.
class FakeTrustRPC final : public CodexTrustRPC {
public:
    struct Request {
        std::string method;
        std::optional<AnyCodableLike> params;
        double timeout = 0;
        std::function<void(CodexRequestResult)> completion;
    };

    std::optional<CodexRequestID> sendRequest(const std::string& method, std::optional<AnyCodableLike> params, double timeout,
                                              std::function<void(CodexRequestResult)> completion) override {
        requests.push_back({method, std::move(params), timeout, std::move(completion)});
        return CodexRequestID::integer(static_cast<std::int64_t>(requests.size()));
    }

    // Answers the oldest request not yet answered.
    void answer(CodexRequestResult result) {
        ASSERT_LT(answered, requests.size());
        auto completion = std::move(requests[answered++].completion);
        completion(std::move(result));
    }
    std::size_t unanswered() const { return requests.size() - answered; }

    std::vector<Request> requests;
    std::size_t answered = 0;
};

} // namespace torvel::testing
