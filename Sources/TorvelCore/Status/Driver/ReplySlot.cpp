#include "TorvelCore/Status/Driver/ReplySlot.h"

#include "TorvelCore/Log/Log.h"

#include <utility>

namespace torvel {

struct ReplySlot::Shared {
    Deliver deliver;
    std::string bodyIfDropped;
    bool resolved = false;

    Shared(Deliver deliver, std::string bodyIfDropped)
        : deliver(std::move(deliver)), bodyIfDropped(std::move(bodyIfDropped)) {}
    Shared(const Shared&) = delete;
    Shared& operator=(const Shared&) = delete;

    ~Shared() {
        if (resolved) return;
        resolved = true;
        try {
            Log("PermissionDeny").error("reply slot released without a reply reason=replySlotDropped");
            if (deliver) deliver(std::move(bodyIfDropped));
        } catch (...) {
            // A destructor must not throw; the connection then ends at the server's time limit.
        }
    }
};

ReplySlot::ReplySlot(Deliver deliver, std::string bodyIfDropped)
    : shared(std::make_shared<Shared>(std::move(deliver), std::move(bodyIfDropped))) {}

ReplySlot::SendResult ReplySlot::send(std::string body) const {
    if (shared->resolved) {
        Log("HookServer").error("second reply body ignored: a connection takes one reply");
        return SendResult::alreadyReplied;
    }
    // Marked first, so a delivery that re-enters the slot cannot reply twice.
    shared->resolved = true;
    if (shared->deliver) shared->deliver(std::move(body));
    return SendResult::delivered;
}

bool ReplySlot::isResolved() const { return shared->resolved; }

} // namespace torvel
