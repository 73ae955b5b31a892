#pragma once

#include "TorvelCore/CodexRPC/AnyCodableLike.h"
#include "TorvelCore/CodexRPC/CodexAppServerError.h"
#include "TorvelCore/CodexRPC/CodexRequestID.h"

#include <functional>
#include <optional>
#include <string>

namespace torvel {

// How the hook-trust code reaches Codex's app-server. The trust model holds it weakly, so it
// loses its client as soon as the Codex integration lets the client go.
class CodexTrustRPC {
public:
    virtual ~CodexTrustRPC() = default;

    // `completion` runs exactly once, with the result or the error; the id may be ignored.
    virtual std::optional<CodexRequestID> sendRequest(const std::string& method, std::optional<AnyCodableLike> params,
                                                      double timeout,
                                                      std::function<void(CodexRequestResult)> completion) = 0;
};

} // namespace torvel
