#pragma once

#include <functional>
#include <memory>
#include <string>

namespace torvel {

// The way back to one held hook connection: takes exactly one reply body. Every copy shares
// the one slot, so copying the record that holds it never makes a second way back. When the
// last copy goes without a body, the slot sends `bodyIfDropped`, so the agent is never left
// waiting for the server's time limit.
class ReplySlot {
public:
    // Writes the body to the connection (the connection may already be gone: the body then
    // goes nowhere). Called once, on the main thread, and must not throw.
    using Deliver = std::function<void(std::string body)>;

    enum class SendResult {
        delivered,
        alreadyReplied,  // the slot had taken a body before; this one was dropped
    };

    ReplySlot(Deliver deliver, std::string bodyIfDropped);

    // The first body wins; a later one is not delivered and is logged.
    SendResult send(std::string body) const;

    bool isResolved() const;

private:
    struct Shared;
    std::shared_ptr<Shared> shared;
};

} // namespace torvel
