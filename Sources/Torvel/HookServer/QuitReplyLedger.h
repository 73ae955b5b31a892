#pragma once

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace torvel {

// Lets quitting wait until the hook server has written the replies it was made to send.
// Completions are returned to the caller, which runs them in order on the main thread.
class QuitReplyLedger {
public:
    using Completion = std::function<void()>;

    struct Waiter {
        std::set<std::string> outstanding;  // prompt ids still unwritten
        Completion done;
    };

    // With no ids the completion is due at once; otherwise it waits for those ids.
    std::vector<Completion> whenRepliesWritten(std::set<std::string> promptIds, Completion completion);
    // One reply was written: the completions of every waiter it finished, in registration order.
    std::vector<Completion> replyWritten(const std::string& promptId);

    const std::vector<Waiter>& waiters() const { return waitersInOrder; }

private:
    std::vector<Waiter> waitersInOrder;
};

} // namespace torvel
