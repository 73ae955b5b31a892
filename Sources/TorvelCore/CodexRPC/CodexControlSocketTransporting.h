#pragma once

#include "TorvelCore/CodexQuestions/CodexCLIWriteOutcome.h"
#include "TorvelCore/CodexRPC/AnyCodableLike.h"
#include "TorvelCore/CodexRPC/CodexJSONRPCMessage.h"

#include <functional>

namespace torvel {

// How the question coordinator uses the control socket: one connection per object, on the main
// thread, every callback and completion there too. Held through a shared pointer.
class CodexControlSocketTransporting {
public:
    virtual ~CodexControlSocketTransporting() = default;

    // Once, when the upgrade has been accepted.
    std::function<void()> onConnected;
    // Every text message received, in order.
    std::function<void(const CodexJSONRPCMessage&)> onEnvelope;
    // Once, when the connection ends for any reason.
    std::function<void()> onClosed;

    virtual void connect() = 0;
    virtual void close() = 0;
    // Writes one envelope and reports whether its bytes certainly left.
    virtual void sendEnvelope(const AnyCodableLike::Object& envelope, std::function<void(CodexCLIWriteOutcome)> completion) = 0;
};

} // namespace torvel
