#pragma once

#include "TorvelCore/CodexRPC/AnyCodableLike.h"
#include "TorvelCore/CodexRPC/CodexAppServerError.h"
#include "TorvelCore/CodexRPC/CodexRequestID.h"

#include <functional>
#include <optional>
#include <string>

namespace torvel {

// How the Codex thread inventory sends its requests: the app-server client, or another requester
// put in its place. Held by reference to an object (the client is one).
class CodexInventoryRequesting {
public:
    virtual ~CodexInventoryRequesting() = default;

    // `params` is left out of the envelope when absent; a `timeout` above 0 arms a time limit.
    // `completion` runs exactly once; the id, or nothing when the request was not written.
    virtual std::optional<CodexRequestID> sendRequest(const std::string& method, std::optional<AnyCodableLike> params,
                                                      double timeout,
                                                      std::function<void(CodexRequestResult)> completion) = 0;
};

} // namespace torvel
